# `docs`: the API reference of the components' and the widgets' public
# headers, built by Doxygen, which fails on any undocumented public name.
find_package(Doxygen QUIET)
set(KVT_DOCS_OUTPUT_DIR ${PROJECT_BINARY_DIR}/docs)
file(GLOB KVT_DOCS_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/components/*.h)
list(APPEND KVT_DOCS_HEADERS ${PROJECT_SOURCE_DIR}/widgets/KvtProgBarWidget.h ${PROJECT_SOURCE_DIR}/widgets/KvtColSelWidget.h)
list(JOIN KVT_DOCS_HEADERS " " KVT_DOCS_INPUT)
if(DOXYGEN_FOUND)
  configure_file(docs/api/Doxyfile.in ${KVT_DOCS_OUTPUT_DIR}/Doxyfile @ONLY)
  add_custom_target(docs COMMAND Doxygen::doxygen ${KVT_DOCS_OUTPUT_DIR}/Doxyfile
                    WORKING_DIRECTORY ${KVT_DOCS_OUTPUT_DIR}
                    DEPENDS ${KVT_DOCS_HEADERS} docs/api/Doxyfile.in docs/api/mainpage.md
                    COMMENT "API reference in ${KVT_DOCS_OUTPUT_DIR}/html" VERBATIM)
else()
  add_custom_target(docs COMMAND ${CMAKE_COMMAND} -E echo "The API reference needs Doxygen: bash scripts/deps.sh"
                    COMMAND ${CMAKE_COMMAND} -E false VERBATIM)
endif()
