# The package others install and use: the CMake package files (find_package(htmcombo)),
# htmcombo.pc for pkg-config, the CMake helpers that embed resources and forms into a
# program, the documentation, and the Debian package that cpack -G DEB makes.
#
# The dependencies written into these files are read from the installed libraries'
# own link lines: every PkgConfig::<NAME> target a library links is looked up as the
# pkg-config modules it was made from, so a dependency added in one place (a
# pkg_check_modules in the top CMakeLists.txt and a target_link_libraries) reaches
# the package files by itself.
include(CMakePackageConfigHelpers)

set(HTM_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/htmcombo)
get_property(htm_libraries GLOBAL PROPERTY HTM_LIBRARIES)

# ---- the libraries, each after everything that links it (the order of a link line) ----
set(htm_link_order)
function(htm_visit target)
  if(target IN_LIST htm_link_order OR target IN_LIST htm_visiting)
    return()
  endif()
  list(APPEND htm_visiting ${target})
  set(htm_visiting ${htm_visiting} PARENT_SCOPE)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link ${links})
    if(link IN_LIST htm_libraries)
      htm_visit(${link})
    endif()
  endforeach()
  list(PREPEND htm_link_order ${target})
  set(htm_link_order ${htm_link_order} PARENT_SCOPE)
endfunction()
foreach(lib ${htm_libraries})
  htm_visit(${lib})
endforeach()

# ---- the pkg-config modules and other packages the libraries link ----------------------
set(htm_pkg_prefixes)
set(htm_pkg_modules)
set(htm_needs_threads FALSE)
foreach(lib ${htm_libraries})
  get_target_property(links ${lib} LINK_LIBRARIES)
  foreach(link ${links})
    if(link MATCHES "^PkgConfig::(.+)$")
      set(prefix ${CMAKE_MATCH_1})
      if(prefix IN_LIST htm_pkg_prefixes)
        continue()
      endif()
      # pkg_check_modules keeps its arguments: the modules and its own keywords.
      set(arguments "${__pkg_config_arguments_${prefix}}")
      if(NOT arguments)
        message(FATAL_ERROR "${lib} links ${link}, which pkg_check_modules(${prefix} ...) did not make")
      endif()
      list(FILTER arguments EXCLUDE REGEX "^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH)$")
      list(APPEND htm_pkg_prefixes ${prefix})
      list(JOIN arguments " " modules)
      list(APPEND htm_pkg_modules "${prefix}=${modules}")
    elseif(link STREQUAL "Threads::Threads")
      set(htm_needs_threads TRUE)
    elseif(link MATCHES "::" AND NOT link IN_LIST htm_libraries)
      message(FATAL_ERROR "${lib} links ${link}: teach cmake/Package.cmake how a program finds it")
    endif()
  endforeach()
endforeach()

# ---- CMake package ----------------------------------------------------------------------
install(EXPORT htmcomboTargets NAMESPACE htmcombo:: DESTINATION ${HTM_CMAKE_PACKAGE_DIR})
# Static libraries bring their dependencies' link lines; shared ones carry them.
set(HTM_FIND_DEPENDENCIES "")
if(NOT BUILD_SHARED_LIBS)
  if(htm_needs_threads)
    string(APPEND HTM_FIND_DEPENDENCIES "find_dependency(Threads)\n")
  endif()
  if(htm_pkg_modules)
    string(APPEND HTM_FIND_DEPENDENCIES "find_dependency(PkgConfig)\n")
  endif()
  foreach(entry ${htm_pkg_modules})
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${entry}")
    string(APPEND HTM_FIND_DEPENDENCIES "htm_find_modules(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})\n")
  endforeach()
endif()
configure_package_config_file(cmake/htmcomboConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/htmcomboConfig.cmake
  INSTALL_DESTINATION ${HTM_CMAKE_PACKAGE_DIR} NO_SET_AND_CHECK_MACRO)
# A 0.x minor release may break the API: only the same major and minor version fits.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/htmcomboConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/htmcomboConfig.cmake
  ${PROJECT_BINARY_DIR}/package/htmcomboConfigVersion.cmake
  cmake/Resources.cmake cmake/EmbedResource.cmake cmake/FormResource.cmake
  DESTINATION ${HTM_CMAKE_PACKAGE_DIR})

# ---- pkg-config -------------------------------------------------------------------------
# Relocatable: the prefix is found from where the file lies, so a tree unpacked
# anywhere (dpkg -x, a copied prefix) works as well as the one installed.
file(RELATIVE_PATH HTM_PC_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" HTM_PC_PREFIX "${HTM_PC_PREFIX}")
set(HTM_PC_LIBS "")
foreach(lib ${htm_link_order})
  get_target_property(name ${lib} OUTPUT_NAME)
  string(APPEND HTM_PC_LIBS " -l${name}")
endforeach()
set(HTM_PC_REQUIRES "")
if(NOT BUILD_SHARED_LIBS)
  # Linking the static libraries needs their dependencies' libraries, with or without
  # --static: they are plain requirements.
  set(modules)
  foreach(entry ${htm_pkg_modules})
    string(REGEX REPLACE "^[^=]+=" "" entry "${entry}")
    list(APPEND modules ${entry})
  endforeach()
  list(JOIN modules " " modules)
  string(REPLACE ";" " " modules "${modules}")
  set(HTM_PC_REQUIRES "Requires: ${modules}\n")
  if(htm_needs_threads)
    string(APPEND HTM_PC_LIBS " -pthread")
  endif()
endif()
configure_file(cmake/htmcombo.pc.in ${PROJECT_BINARY_DIR}/package/htmcombo.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/htmcombo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# ---- documentation and the consumer example ---------------------------------------------
install(FILES README.md docs/using-htmcombo.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/consumer DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(DIRECTORY docs/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/guide)

# ---- Debian package (cpack -G DEB in the build directory) -------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME htmcombo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "htmcombo")
set(CPACK_PACKAGE_CONTACT "htmcombo developers <htmcombo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rich-text drop-down control for C++ (library, headers, tools)")
set(CPACK_PACKAGE_DESCRIPTION
  "THTMLComboBox, a combo box whose items are snippets of a small HTML-like markup, with\n"
  "its markup engine, pictures and platform layer as C++ libraries, their headers, CMake\n"
  "and pkg-config files, the tools htmrender, formconv and comboexample, and the\n"
  "demonstration program htmcombo_demo.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Without debugging information, as Debian ships programs and libraries.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
# The programs' and shared libraries' own dependencies, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(NOT BUILD_SHARED_LIBS)
  # A program linking the static libraries links their dependencies too: it needs the
  # development packages that hold their .pc files and link libraries.
  set(dev_packages)
  find_program(HTM_DPKG_QUERY dpkg-query)
  foreach(prefix ${htm_pkg_prefixes})
    set(arguments "${__pkg_config_arguments_${prefix}}")
    list(FILTER arguments EXCLUDE REGEX "^[A-Z_]+$")
    foreach(module ${arguments})
      string(REGEX REPLACE "[<>=].*$" "" module "${module}")
      pkg_get_variable(pcdir ${module} pcfiledir)
      set(package "")
      if(HTM_DPKG_QUERY AND pcdir)
        execute_process(COMMAND ${HTM_DPKG_QUERY} -S "${pcdir}/${module}.pc"
          OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE failed)
        if(NOT failed AND owner MATCHES "^([^:, ]+)")
          set(package ${CMAKE_MATCH_1})
        endif()
      endif()
      if(package)
        list(APPEND dev_packages ${package})
      else()
        message(STATUS "No Debian package holds ${module}.pc: the .deb does not name it")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES dev_packages)
  list(JOIN dev_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
include(CPack)
