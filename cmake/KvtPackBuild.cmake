# How the pack's libraries are built: shared by default, as Qt add-on
# libraries are, each named with the project's major version (its SONAME) and
# showing only what its export header marks.
include(GenerateExportHeader)

set(KVT_EXPORT_HEADER_DIR ${PROJECT_BINARY_DIR}/export)

# kvt_library_version(target): the versioned file name and SONAME. Installed,
# the library finds the pack's other libraries beside it (RUNPATH $ORIGIN), in
# any prefix.
function(kvt_library_version target)
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                             INSTALL_RPATH "$ORIGIN")
endfunction()

# kvt_export_header(target header): the target's export header, with
# <TARGET>_EXPORT for its API and <TARGET>_INTERNAL for what the pack's own
# libraries and tests reach from headers that are not installed.
function(kvt_export_header target header)
  string(TOUPPER ${target} base)
  set(internal "\n/* For the pack's own libraries and tests only: declared in headers that\n   are not installed, and not part of the API. */\n#define ${base}_INTERNAL ${base}_EXPORT\n")
  generate_export_header(${target} BASE_NAME ${base} EXPORT_FILE_NAME ${KVT_EXPORT_HEADER_DIR}/${header}
                         CUSTOM_CONTENT_FROM_VARIABLE internal)
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL ${base}_BUILDING)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${KVT_EXPORT_HEADER_DIR}>)
  if(NOT BUILD_SHARED_LIBS)
    target_compile_definitions(${target} PUBLIC ${base}_STATIC_DEFINE)
  endif()
endfunction()

# kvt_library_objects(objects target): an object library compiled into
# target, with the target's export settings.
function(kvt_library_objects objects target)
  string(TOUPPER ${target} base)
  target_compile_definitions(${objects} PRIVATE ${base}_BUILDING)
  if(NOT BUILD_SHARED_LIBS)
    target_compile_definitions(${objects} PUBLIC ${base}_STATIC_DEFINE)
  endif()
endfunction()
