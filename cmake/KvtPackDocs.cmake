# `docs`: the API reference of the components' and the widgets' public
# headers, built by Doxygen, which fails on any undocumented public name.
find_package(Doxygen QUIET)
set(KVT_DOCS_OUTPUT_DIR ${PROJECT_BINARY_DIR}/docs)
# The headers the two libraries install.
get_target_property(KVT_DOCS_HEADERS kvt_components HEADER_SET)
get_target_property(widget_headers kvt_widgets HEADER_SET)
list(APPEND KVT_DOCS_HEADERS ${widget_headers})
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
