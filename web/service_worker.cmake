# Writes the page's service worker: cmake -DSOURCE=web/sw.js -DOUTPUT=FILE
# -DSITE=DIR -DVERSION=V -DFILES=A,B,... -P service_worker.cmake
#
# FILES are the files it keeps, relative to SITE ("./" is index.html as the
# site's address asks for it). The build it names is the version and the
# start of a SHA-256 over the names and contents of those files, so that any
# change to any of them makes a new worker with a cache of its own.
foreach(variable SOURCE OUTPUT SITE VERSION FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "service_worker.cmake: -D${variable}= is missing")
  endif()
endforeach()

string(REPLACE "," ";" files "${FILES}")
set(digests "")
foreach(file IN LISTS files)
  if(file STREQUAL "./")
    continue()
  endif()
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 digest)

set(TARNWICK_BUILD "${VERSION}-${digest}")
string(REPLACE ";" " " TARNWICK_CACHED_FILES "${files}")
configure_file("${SOURCE}" "${OUTPUT}" @ONLY)
