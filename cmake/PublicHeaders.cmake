# The public headers: the ones a program includes, and every header they include.
#
#   htm_install_public_headers(<header> ...)
#
# Headers are named from the source root ("htmcombo/htmcombo.h"). Each named header is
# read, and so is every project header it includes ("surface/...", "htmcombo/...",
# "PictureContainer/..."), until none is left; all of them are installed under
# <prefix>/include/htmcombo with their paths, and nothing else is. A header reaching a
# new one is thus published with it; a header the build generates is looked up in
# HTM_GENERATED_INCLUDE_DIR. The list is written to public-headers.txt in the build
# directory, where the packaging test compiles each one alone against the installed tree.
function(htm_install_public_headers)
  set(pending ${ARGN})
  set(seen)
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${header})
    if(EXISTS "${PROJECT_SOURCE_DIR}/${header}")
      set(path "${PROJECT_SOURCE_DIR}/${header}")
    elseif(EXISTS "${HTM_GENERATED_INCLUDE_DIR}/${header}")
      set(path "${HTM_GENERATED_INCLUDE_DIR}/${header}")
    else()
      message(FATAL_ERROR "public header ${header} not found")
    endif()
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND pending ${included})
    endforeach()
    get_filename_component(dir "${header}" DIRECTORY)
    install(FILES "${path}" DESTINATION "${HTM_INSTALL_INCLUDE_DIR}/${dir}")
  endwhile()
  list(SORT seen)
  list(JOIN seen "\n" text)
  file(WRITE "${PROJECT_BINARY_DIR}/public-headers.txt" "${text}\n")
endfunction()
