# Writes the service worker with a digest of every other file the app ships
# as its cache version, so that a build that changes any of them is a new
# service worker to the browser: it fetches the app afresh and drops the old
# copies. cmake -DIN=site/sw.js -DOUT=dist/sw.js -P stamp_service_worker.cmake
# (the folder of OUT holds the app's files).
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
get_filename_component(dir "${OUT}" DIRECTORY)
get_filename_component(self "${OUT}" NAME)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
list(REMOVE_ITEM files "${self}")
# With -DKEEP="a;b;..." (the files a build makes), whatever else an earlier
# build left in the folder is removed first: it is no longer the app's.
if(DEFINED KEEP)
  foreach(f IN LISTS files)
    if(NOT f IN_LIST KEEP)
      file(REMOVE "${dir}/${f}")
      list(REMOVE_ITEM files "${f}")
    endif()
  endforeach()
endif()
list(SORT files)
set(manifest "")
foreach(f IN LISTS files)
  file(SHA256 "${dir}/${f}" h)
  string(APPEND manifest "${f} ${h}\n")
endforeach()
string(SHA256 digest "${manifest}")
string(SUBSTRING "${digest}" 0 16 version)

file(READ "${IN}" text)
# The worker as written (const version = 'unbuilt';) or minified
# (const version="unbuilt").
set(placeholder "const version ?= ?['\"]unbuilt['\"]")
string(REGEX MATCH "${placeholder}" found "${text}")
if(NOT found)
  message(FATAL_ERROR "${IN} has no line \"const version = 'unbuilt';\" to stamp")
endif()
string(REPLACE "unbuilt" "${version}" stamped "${found}")
string(REPLACE "${found}" "${stamped}" text "${text}")
file(WRITE "${OUT}" "${text}")
