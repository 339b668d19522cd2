# kvt_embed_form(<target> FORM <file.dfm> NAME <Identifier>)
#
# Compiles a stored form definition into <target> as the string constant
# `const char* const <Identifier>`, declared in the generated header
# <Identifier>.h on the target's include path. Register it as the resource of
# a form class with RegisterFormResource, or read it with
# CreateComponentFromText / ReadComponentText.
function(kvt_embed_form target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FORM;NAME" "")
  if(NOT arg_FORM OR NOT arg_NAME)
    message(FATAL_ERROR "kvt_embed_form(${target}) needs FORM <file.dfm> and NAME <Identifier>")
  endif()
  if(NOT arg_NAME MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "kvt_embed_form(${target}): NAME '${arg_NAME}' is no C++ identifier")
  endif()
  get_filename_component(input ${arg_FORM} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/kvt_embed_${target})
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KvtPackEmbedScript.cmake)
  add_custom_command(
    OUTPUT ${dir}/${arg_NAME}.cpp ${dir}/${arg_NAME}.h
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT_SOURCE=${dir}/${arg_NAME}.cpp
            -DOUTPUT_HEADER=${dir}/${arg_NAME}.h -DNAME=${arg_NAME} -P ${script}
    DEPENDS ${input} ${script}
    COMMENT "Embedding ${arg_FORM}")
  target_sources(${target} PRIVATE ${dir}/${arg_NAME}.cpp ${dir}/${arg_NAME}.h)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
