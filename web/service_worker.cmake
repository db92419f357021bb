# Writes the page's service worker: cmake -DSOURCE=web/sw.js -DOUTPUT=FILE
# -DSITE=DIR -DVERSION=V -DFILES=A,B,... -DLATER=C,D,... -P service_worker.cmake
#
# FILES are the files it keeps before it takes over, LATER those it keeps
# afterwards, all relative to SITE. Each is named with the SHA-256 of its
# bytes, which the worker checks whatever it fetches against. The build it
# names is the version and the start of a SHA-256 over those names and
# digests, so that any change to any file makes a new worker with a cache
# of its own.
foreach(variable SOURCE OUTPUT SITE VERSION FILES LATER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "service_worker.cmake: -D${variable}= is missing")
  endif()
endforeach()

set(digests "")
foreach(group FILES LATER)
  string(REPLACE "," ";" files "${${group}}")
  set(entries "")
  foreach(file IN LISTS files)
    file(SHA256 "${SITE}/${file}" digest)
    string(APPEND digests "${file} ${digest}\n")
    list(APPEND entries "${file}=${digest}")
  endforeach()
  string(REPLACE ";" " " ${group}_ENTRIES "${entries}")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 digest)

set(TARNWICK_BUILD "${VERSION}-${digest}")
set(TARNWICK_PAGE_FILES "${FILES_ENTRIES}")
set(TARNWICK_LATER_FILES "${LATER_ENTRIES}")
configure_file("${SOURCE}" "${OUTPUT}" @ONLY)
