# Fails unless README.md names "KvtPack VERSION" and CHANGELOG.md has a
# "## [VERSION]" entry.
file(READ ${SOURCE_DIR}/README.md readme)
file(READ ${SOURCE_DIR}/CHANGELOG.md changelog)
string(REPLACE "." "\\." version_re ${VERSION})
if(NOT readme MATCHES "KvtPack ${version_re}[^0-9.]")
  message(FATAL_ERROR "README.md does not name KvtPack ${VERSION}")
endif()
if(NOT changelog MATCHES "\n## \\[${version_re}\\]")
  message(FATAL_ERROR "CHANGELOG.md has no entry ## [${VERSION}]")
endif()
