# Builds the first of TARGETS, which must build, and each of the others,
# which must fail on the private header planted in it.
list(POP_FRONT TARGETS plain)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${plain}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc)
  message(FATAL_ERROR "${plain}: the source does not build even without a private header:\n${out}")
endif()
foreach(planted IN LISTS TARGETS)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${planted}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc)
    message(FATAL_ERROR "${planted}: a source including a private header of the framework builds")
  endif()
  if(NOT out MATCHES "is private to the framework")
    message(FATAL_ERROR "${planted} failed, but not on its private header:\n${out}")
  endif()
endforeach()
message(STATUS "${plain}: the framework's private headers are out of reach, as they should be")
