# Named raw-data resources compiled into a program.
#
#   htm_add_resources(TARGET <target> RESOURCES NAME=path [NAME=path ...])
#
# Each file is embedded under its upper-cased NAME (RT_RCDATA) and found at run
# time through FindResource(HInstance, name, RT_RCDATA) or a "RES://NAME"
# location. Relative paths are taken from the calling directory. The generated
# registration code runs as the program starts; to make sure the linker keeps it,
# an executable gets the generated sources itself, and a library passes them on as
# object files to everything that links it.
set(HTM_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake)

function(htm_add_resources)
  cmake_parse_arguments(ARG "" "TARGET" "RESOURCES" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_RESOURCES)
    message(FATAL_ERROR "htm_add_resources: TARGET and RESOURCES are required")
  endif()
  set(generated)
  foreach(entry ${ARG_RESOURCES})
    if(NOT entry MATCHES "^([A-Za-z0-9_]+)=(.+)$")
      message(FATAL_ERROR "htm_add_resources: '${entry}' is not NAME=path (NAME of letters, digits, _)")
    endif()
    string(TOUPPER "${CMAKE_MATCH_1}" name)
    set(path "${CMAKE_MATCH_2}")
    if(NOT IS_ABSOLUTE "${path}")
      set(path "${CMAKE_CURRENT_SOURCE_DIR}/${path}")
    endif()
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_resources/${name}.cpp")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${path} -DOUTPUT=${out} -P ${HTM_EMBED_SCRIPT}
      DEPENDS "${path}" ${HTM_EMBED_SCRIPT}
      COMMENT "Embedding resource ${name}"
      VERBATIM)
    list(APPEND generated "${out}")
  endforeach()

  get_target_property(type ${ARG_TARGET} TYPE)
  if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    target_sources(${ARG_TARGET} PRIVATE ${generated})
  else()
    set(objects ${ARG_TARGET}_resources)
    add_library(${objects} OBJECT ${generated})
    target_link_libraries(${objects} PRIVATE htmcombo::surface)
    target_link_libraries(${ARG_TARGET} INTERFACE $<TARGET_OBJECTS:${objects}>)
    add_dependencies(${ARG_TARGET} ${objects})
  endif()
endfunction()
