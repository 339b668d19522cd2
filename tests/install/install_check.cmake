# Installs the build into a fresh prefix and checks what a user of it meets:
# versioned SONAMEs, the Designer plugin in Qt's plugin layout with a RUNPATH
# to the libraries, the CMake package's version and component checks, and the
# consumers built with CMake, with g++ and pkg-config alone, and with qmake.
set(prefix ${WORK}/prefix)
set(libdir ${prefix}/${LIBDIR})
set(plugins ${prefix}/${PLUGIN_DIR})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# run(name command...): runs the command in WORK; its output goes to out.
macro(run name)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "${name} failed:\n${out}")
  endif()
endmacro()

run("installing" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Every library carries its major version in its SONAME (shared), or is an
# archive (static).
string(REGEX MATCH "^[0-9]+" major ${VERSION})
foreach(lib kvt_platform kvt_components kvt_widgets)
  if(SHARED)
    if(NOT EXISTS ${libdir}/lib${lib}.so.${VERSION} OR NOT IS_SYMLINK ${libdir}/lib${lib}.so)
      message(FATAL_ERROR "lib${lib}.so.${VERSION} and its link lib${lib}.so are not installed in ${libdir}")
    endif()
    run("readelf" ${READELF} -d ${libdir}/lib${lib}.so.${VERSION})
    if(NOT out MATCHES "\\(SONAME\\)[^\n]*\\[lib${lib}\\.so\\.${major}\\]")
      message(FATAL_ERROR "lib${lib}.so.${VERSION} has no SONAME lib${lib}.so.${major}:\n${out}")
    endif()
  elseif(NOT EXISTS ${libdir}/lib${lib}.a)
    message(FATAL_ERROR "lib${lib}.a is not installed in ${libdir}")
  endif()
endforeach()
file(GLOB stray ${libdir}/libkvt_platform_* ${libdir}/libkvt_*_qt*)
if(stray)
  message(FATAL_ERROR "libraries besides the three: ${stray}")
endif()

# The plugin finds the installed widgets library through its RUNPATH alone.
if(NOT EXISTS ${plugins}/libkvt_designer.so)
  message(FATAL_ERROR "the Designer plugin is not installed in ${plugins}")
endif()
if(SHARED)
  run("readelf" ${READELF} -d ${plugins}/libkvt_designer.so)
  if(NOT out MATCHES "\\(RUNPATH\\)[^\n]*\\[\\$ORIGIN/")
    message(FATAL_ERROR "the plugin has no RUNPATH from $ORIGIN:\n${out}")
  endif()
  run("ldd" ldd ${plugins}/libkvt_designer.so)
  file(REAL_PATH ${libdir} reallibdir)
  if(NOT out MATCHES "libkvt_widgets\\.so\\.${major} => (${libdir}|${reallibdir})/")
    message(FATAL_ERROR "the plugin does not find the installed widgets library:\n${out}")
  endif()
  set(one_copy one-copy)
endif()

# The package's version rule and its components.
function(find_fails what version components expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/find -B ${WORK}/find-${what} -DCMAKE_PREFIX_PATH=${prefix}
                          -DKVT_VERSION=${version} "-DKVT_COMPONENTS=${components}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")
  if(NOT rc OR NOT out MATCHES "${expected}")
    message(FATAL_ERROR "find_package(KvtPack ${version} COMPONENTS ${components}) should fail with '${expected}':\n${out}")
  endif()
endfunction()
math(EXPR next ${major}+1)
find_fails(unknown ${VERSION} "widgets;gauges" "no component 'gauges'; its components are: platform, components, widgets")
find_fails(next_major ${next}.0 widgets "version: ${VERSION}")

# CMake: asks for this version and every component.
run("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE}/consumer -B ${WORK}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DKVT_VERSION=${VERSION})
run("building the consumer" ${CMAKE_COMMAND} --build ${WORK}/build)
run("the consumer" ${WORK}/build/consumer)
run("the widgets consumer" ${WORK}/build/widgets_consumer ${plugins} ${one_copy})
run("the widgets consumer at ratio 2" ${CMAKE_COMMAND} -E env QT_SCALE_FACTOR=2 ${WORK}/build/widgets_consumer ${plugins})
if(NOT out MATCHES "ratio 2: ")
  message(FATAL_ERROR "the widgets consumer did not draw at device pixel ratio 2: ${out}")
endif()

# pkg-config: one g++ line, no flags of its own (a static pack needs --static).
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
set(static "")
if(NOT SHARED)
  set(static --static)
endif()
run("pkg-config" pkg-config ${static} --cflags --libs kvtpack-widgets Qt6UiTools)
separate_arguments(flags UNIX_COMMAND "${out}")
run("g++ with pkg-config" ${CXX} ${SOURCE}/consumer/widgets_main.cpp ${flags} -o ${WORK}/widgets_pkgconfig)
run("the pkg-config consumer" ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${WORK}/widgets_pkgconfig ${plugins}
    ${one_copy})

# qmake: PKGCONFIG += kvtpack-widgets.
if(QMAKE AND SHARED)
  file(MAKE_DIRECTORY ${WORK}/qmake)
  execute_process(COMMAND ${QMAKE} ${SOURCE}/qmake/widgets_consumer.pro WORKING_DIRECTORY ${WORK}/qmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "qmake failed:\n${out}")
  endif()
  execute_process(COMMAND make -s WORKING_DIRECTORY ${WORK}/qmake RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "building with qmake failed:\n${out}")
  endif()
  run("the qmake consumer" ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${WORK}/qmake/widgets_consumer ${plugins}
      ${one_copy})
endif()
set(imports ${prefix}/lib/qml)
if(NOT EXISTS ${imports}/KvtPack/qmldir)
  message(FATAL_ERROR "the QML module is not installed in ${imports}")
endif()
execute_process(COMMAND ${WORK}/build/qml_consumer ${imports} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(rc OR NOT out MATCHES "qml ok")
  message(FATAL_ERROR "the QML consumer failed: ${out}")
endif()
