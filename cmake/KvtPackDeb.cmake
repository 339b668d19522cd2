# Debian packages with `cpack -G DEB` from a build configured with
# CMAKE_INSTALL_PREFIX=/usr (scripts/package.sh): the shared libraries, the
# files to build against them, and the Designer plugin. Dependencies on other
# packages come from the binaries (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME kvtpack)
set(CPACK_PACKAGE_VENDOR "The KvtPack authors")
set(CPACK_PACKAGE_CONTACT "The KvtPack authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL runtime development designer)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries, which the plugin links, are found in the build tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/platform ${PROJECT_BINARY_DIR}/components
    ${PROJECT_BINARY_DIR}/widgets)

set(KVT_DEB_RUNTIME libkvtpack${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${KVT_DEB_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# A shlibs file, so that packages built on the pack get their dependency on it.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "KVT component pack: shared libraries
 The progress bar TProgBar, the colour selector TColSel, the component
 framework they are written against with its Qt 6 backend, and the two as
 Qt widgets (KvtProgBarWidget, KvtColSelWidget).")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkvtpack-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${KVT_DEB_RUNTIME} (= ${PROJECT_VERSION}), qt6-base-dev")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "KVT component pack: development files
 Headers, the CMake package KvtPack (components platform, components and
 widgets) and the pkg-config files kvtpack and kvtpack-widgets.")

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME kvtpack-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${KVT_DEB_RUNTIME} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "KVT component pack: Qt Designer plugin
 KvtProgBarWidget and KvtColSelWidget in Qt Designer's widget box, and for
 QUiLoader.")
include(CPack)
