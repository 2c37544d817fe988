# After a build, from DIR into OUT (the folder a server serves): the program's script and
# WebAssembly copied under names taken from their contents (krivon-<hash>.js, krivon-<hash>.wasm: a
# page and its cache can never mix two builds), index.html written from page.html to name them,
# and the page's service worker: the list of the page's files (index.html, the program and FILES,
# already in OUT) with the SHA-256 of each, and a cache name taken from them all.
#   cmake -DDIR=... -DOUT=... -DFILES=a,b -DTEMPLATE=.../service-worker.js.in -P write_service_worker.cmake
file(SHA256 "${DIR}/krivon.js" script_hash)
file(SHA256 "${DIR}/krivon.wasm" module_hash)
string(SHA256 program_hash "${script_hash}${module_hash}")
string(SUBSTRING "${program_hash}" 0 16 program_hash)
file(GLOB old_programs "${OUT}/krivon-*.js" "${OUT}/krivon-*.wasm")
if(old_programs)
  file(REMOVE ${old_programs})
endif()
configure_file("${DIR}/krivon.js" "${OUT}/krivon-${program_hash}.js" COPYONLY)
configure_file("${DIR}/krivon.wasm" "${OUT}/krivon-${program_hash}.wasm" COPYONLY)
file(READ "${DIR}/page.html" page)
string(REPLACE "\"krivon.js\"" "\"krivon-${program_hash}.js\"" page "${page}")
string(REPLACE "\"krivon.wasm\"" "\"krivon-${program_hash}.wasm\"" page "${page}")
file(WRITE "${OUT}/index.html" "${page}")

string(REPLACE "," ";" FILES "${FILES}")
set(contents "")
set(KRIVON_FILES_JS "")
file(SHA256 "${OUT}/index.html" hash)
string(APPEND contents "${hash}")
# The page is kept under both of its addresses: the folder, and index.html.
list(APPEND KRIVON_FILES_JS "['./', '${hash}']" "['index.html', '${hash}']")
foreach(file IN ITEMS "krivon-${program_hash}.js" "krivon-${program_hash}.wasm" ${FILES})
  file(SHA256 "${OUT}/${file}" hash)
  string(APPEND contents "${hash}")
  list(APPEND KRIVON_FILES_JS "['${file}', '${hash}']")
endforeach()
string(SHA256 KRIVON_FILES_HASH "${contents}")
string(SUBSTRING "${KRIVON_FILES_HASH}" 0 16 KRIVON_FILES_HASH)
list(JOIN KRIVON_FILES_JS ",\n  " KRIVON_FILES_JS)
configure_file("${TEMPLATE}" "${OUT}/service-worker.js" @ONLY)
