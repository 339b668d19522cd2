# Builds PROBE_plain, which must build, and PROBE_planted, which must fail on
# its planted include of HEADER (a Qt header, or a layer's above).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}_plain
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc)
  message(FATAL_ERROR "${PROBE}_plain: the source does not build even without the planted include:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}_planted
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc)
  message(FATAL_ERROR "${PROBE}_planted: a source including <${HEADER}> builds; it reaches this layer's include path")
endif()
if(NOT out MATCHES "${HEADER}")
  message(FATAL_ERROR "${PROBE}_planted failed, but not on its planted include:\n${out}")
endif()
message(STATUS "${PROBE}: <${HEADER}> is out of reach, as it should be")
