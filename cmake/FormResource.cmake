# Stored form data compiled into a program from the form's text.
#
#   htm_add_form_resource(TARGET <target> NAME <resource name> FORM <path/to/Form.txt>)
#
# At build time formconv (tools/formconv) turns the text into binary form data, which
# is embedded as resource NAME (upper-cased, RT_RCDATA) the way htm_add_resources
# embeds a file; a form is named after its class ("TFORM1"). The conversion runs
# again when the text or formconv changes; a text with an error fails the build with
# formconv's message naming the line. A relative FORM is taken from the calling
# directory.
function(htm_add_form_resource)
  cmake_parse_arguments(ARG "" "TARGET;NAME;FORM" "" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_NAME OR NOT ARG_FORM)
    message(FATAL_ERROR "htm_add_form_resource: TARGET, NAME and FORM are required")
  endif()
  if(NOT ARG_NAME MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "htm_add_form_resource: NAME '${ARG_NAME}' is not letters, digits and _")
  endif()
  string(TOUPPER "${ARG_NAME}" name)
  set(form "${ARG_FORM}")
  if(NOT IS_ABSOLUTE "${form}")
    set(form "${CMAKE_CURRENT_SOURCE_DIR}/${form}")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_forms")
  file(MAKE_DIRECTORY "${dir}")
  set(data "${dir}/${name}.bin")
  # formconv is a target of tools/, which may be read after the caller: both names
  # are resolved when the build is generated. Installed, the package names its
  # imported formconv in HTM_FORMCONV.
  set(formconv formconv)
  if(HTM_FORMCONV)
    set(formconv ${HTM_FORMCONV})
  endif()
  add_custom_command(
    OUTPUT "${data}"
    COMMAND $<TARGET_FILE:${formconv}> --to-binary "${form}" "${data}"
    DEPENDS "${form}" ${formconv}
    COMMENT "Converting form ${name} from ${ARG_FORM}"
    VERBATIM)
  htm_add_resources(TARGET ${ARG_TARGET} RESOURCES "${name}=${data}")
endfunction()
