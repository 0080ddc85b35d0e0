# The installed libraries.
#
#   htm_library(<target> EXPORT_NAME <name> OUTPUT_NAME <file name>)
#
# makes an existing library target one of the package's libraries: static by default,
# shared with -DBUILD_SHARED_LIBS=ON (with the project version and a SONAME of major and
# minor version, since a 0.x minor release may change the ABI), symbols hidden unless
# marked HTM_API (surface/core/Export.h), headers found as "surface/...", "htmcombo/..."
# from the source tree and from <prefix>/include/htmcombo once installed. The target is
# installed as lib<file name> and exported as htmcombo::<name>, which is also its alias
# inside this build.
function(htm_library target)
  cmake_parse_arguments(ARG "" "EXPORT_NAME;OUTPUT_NAME" "" ${ARGN})
  if(NOT ARG_EXPORT_NAME OR NOT ARG_OUTPUT_NAME)
    message(FATAL_ERROR "htm_library: EXPORT_NAME and OUTPUT_NAME are required")
  endif()
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${ARG_EXPORT_NAME}
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${HTM_GENERATED_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${HTM_INSTALL_INCLUDE_DIR}>)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    # Each library finds the ones below it beside itself, in whatever prefix they lie.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    if(NOT HTMCOMBO_SANITIZE)
      # A symbol that no library below provides is found here, not in a user's program.
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
  add_library(htmcombo::${ARG_EXPORT_NAME} ALIAS ${target})
  install(TARGETS ${target} EXPORT htmcomboTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY HTM_LIBRARIES ${target})
endfunction()

# The installed programs: the tools and the demonstration. Built against shared
# libraries they find them relative to themselves, wherever the prefix is.
function(htm_program target)
  if(BUILD_SHARED_LIBS)
    file(RELATIVE_PATH libdir "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir}")
  endif()
  install(TARGETS ${target} EXPORT htmcomboTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
