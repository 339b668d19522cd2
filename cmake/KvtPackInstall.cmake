# What an install and the packages carry besides the libraries: the CMake
# package, the pkg-config files, the licence, and the Debian packages.
include(CMakePackageConfigHelpers)

# find_package(KvtPack <version> COMPONENTS platform components widgets).
install(EXPORT KvtPackTargets NAMESPACE KvtPack:: DESTINATION ${KVT_CMAKE_INSTALL_DIR} COMPONENT development)
set(KVT_STATIC_BUILD OFF)
if(NOT BUILD_SHARED_LIBS)
  set(KVT_STATIC_BUILD ON)
endif()
configure_package_config_file(cmake/KvtPackConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KvtPackConfig.cmake
  INSTALL_DESTINATION ${KVT_CMAKE_INSTALL_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KvtPackConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
# kvt_embed_form, for programs that compile stored form definitions in.
install(FILES ${PROJECT_BINARY_DIR}/KvtPackConfig.cmake ${PROJECT_BINARY_DIR}/KvtPackConfigVersion.cmake
  cmake/KvtPackEmbed.cmake cmake/KvtPackEmbedScript.cmake
  DESTINATION ${KVT_CMAKE_INSTALL_DIR} COMPONENT development)

# pkg-config: kvtpack (the framework and the components) and kvtpack-widgets.
# The prefix is found from the file's own place, so the files hold for any
# install prefix, including `cmake --install --prefix` of a build configured
# for another.
set(KVT_PKGCONFIG_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_INCLUDEDIR})
  set(KVT_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH to_prefix /prefix/${KVT_PKGCONFIG_INSTALL_DIR} /prefix)
  string(REGEX REPLACE "/$" "" to_prefix "${to_prefix}")
  set(KVT_PC_PREFIX "\${pcfiledir}/${to_prefix}")
endif()
set(KVT_PC_CFLAGS "-std=c++20")
# A static pack brings what its backend links (pkg-config --static).
set(KVT_PC_PRIVATE "")
set(KVT_PC_WIDGETS_CFLAGS "")
if(KVT_STATIC_BUILD)
  string(APPEND KVT_PC_CFLAGS " -DKVT_PLATFORM_STATIC_DEFINE -DKVT_COMPONENTS_STATIC_DEFINE")
  set(KVT_PC_WIDGETS_CFLAGS " -DKVT_WIDGETS_STATIC_DEFINE")
  set(KVT_PC_PRIVATE "Requires.private: Qt6Widgets fontconfig\nLibs.private: -lpthread\n")
endif()
foreach(pc kvtpack kvtpack-widgets)
  configure_file(cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${KVT_PKGCONFIG_INSTALL_DIR} COMPONENT development)
endforeach()

install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)

include(cmake/KvtPackDeb.cmake)
