# Writes the page's service worker into DIR after a build: the list of the page's FILES, and a
# cache name taken from their contents.
#   cmake -DDIR=... -DFILES=a,b -DTEMPLATE=.../service-worker.js.in -P write_service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(contents "")
set(KRIVON_FILES_JS "")
foreach(file IN LISTS FILES)
  file(SHA256 "${DIR}/${file}" hash)
  string(APPEND contents "${hash}")
  list(APPEND KRIVON_FILES_JS "'${file}'")
endforeach()
string(SHA256 KRIVON_FILES_HASH "${contents}")
string(SUBSTRING "${KRIVON_FILES_HASH}" 0 16 KRIVON_FILES_HASH)
list(JOIN KRIVON_FILES_JS ", " KRIVON_FILES_JS)
configure_file("${TEMPLATE}" "${DIR}/service-worker.js" @ONLY)
