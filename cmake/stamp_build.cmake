# Makes the app's folder from the files a build made, stamped with the
# build's number: a digest of every one of them (the service worker's own
# aside), so that a build that changes any file is a new build. In the page's
# text files @FT_BUILD@ becomes that number and @FT_RELEASE@ the release's;
# the service worker gets it as its version, and the list of the folder's
# files with the start of each one's SHA-256, which it checks what it keeps
# against.
#
#   cmake -DSTAGE=stage -DOUT=dist -DSW=sw.min.js [-DRELEASE=120]
#         [-DKEEP="a;b;..."] -P stamp_build.cmake
#
# With KEEP (the files a build makes), whatever else an earlier build left in
# either folder is removed first: it is no longer the app's. The compressed
# copies beside the app's files in OUT (NAME.br, NAME.gz) are neither listed
# nor counted, and stay.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
set(self sw.js)  # the worker, as it is served
if(NOT DEFINED RELEASE)
  set(RELEASE "")
endif()
file(MAKE_DIRECTORY "${OUT}")

# Writes text to path unless it holds that already, so that a server's tag
# for a file that did not change stays.
function(write_if_changed path text)
  set(was "")
  if(EXISTS "${path}")
    file(READ "${path}" was)
  endif()
  if(NOT was STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()

# The files of the build, as staged.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(REMOVE_ITEM files "${self}")
if(DEFINED KEEP)
  foreach(f IN LISTS files)
    if(NOT f IN_LIST KEEP)
      file(REMOVE "${STAGE}/${f}")
      list(REMOVE_ITEM files "${f}")
    endif()
  endforeach()
endif()
list(SORT files)
set(manifest "")
foreach(f IN LISTS files)
  file(SHA256 "${STAGE}/${f}" h)
  string(APPEND manifest "${f} ${h}\n")
endforeach()
string(SHA256 digest "${manifest}")
string(SUBSTRING "${digest}" 0 16 build)

# Into the app's folder, stamped. The compressed copies beside its files
# (NAME.br, NAME.gz, which tools/precompress.mjs brings up to date next)
# stay, those of files no longer the app's go.
set(stamped_types ".html" ".js" ".css" ".webmanifest")
file(GLOB_RECURSE old LIST_DIRECTORIES false RELATIVE "${OUT}" "${OUT}/*")
foreach(f IN LISTS old)
  set(of "${f}")
  if(f MATCHES "^(.+)\\.(br|gz)$")
    set(of "${CMAKE_MATCH_1}")
  endif()
  if(NOT of IN_LIST files AND NOT of STREQUAL self)
    file(REMOVE "${OUT}/${f}")
  endif()
endforeach()
set(listed "")
foreach(f IN LISTS files)
  get_filename_component(ext "${f}" LAST_EXT)
  get_filename_component(dir "${OUT}/${f}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")  # lang/ for the languages' packs
  if(ext IN_LIST stamped_types)
    file(READ "${STAGE}/${f}" text)
    string(REPLACE "@FT_BUILD@" "${build}" text "${text}")
    string(REPLACE "@FT_RELEASE@" "${RELEASE}" text "${text}")
    write_if_changed("${OUT}/${f}" "${text}")
  else()
    file(COPY_FILE "${STAGE}/${f}" "${OUT}/${f}" ONLY_IF_DIFFERENT)
  endif()
  file(SHA256 "${OUT}/${f}" h)
  string(SUBSTRING "${h}" 0 16 h)
  set(name "${f}")
  if(f STREQUAL "index.html")
    set(name "./")  # kept under the address the page is opened at
  endif()
  list(APPEND listed "${name}:${h}")
endforeach()
list(JOIN listed " " listed)

file(READ "${SW}" text)
# The worker as written (const version = 'unbuilt';) or minified
# (const version="unbuilt").
set(placeholder "const version ?= ?['\"]unbuilt['\"]")
string(REGEX MATCH "${placeholder}" found "${text}")
if(NOT found)
  message(FATAL_ERROR "${SW} has no line \"const version = 'unbuilt';\" to stamp")
endif()
string(REPLACE "unbuilt" "${build}" stamped "${found}")
string(REPLACE "${found}" "${stamped}" text "${text}")
string(FIND "${text}" "@FT_FILES@" at)
if(at LESS 0)
  message(FATAL_ERROR "${SW} has no @FT_FILES@ to list the app's files in")
endif()
string(REPLACE "@FT_FILES@" "${listed}" text "${text}")
write_if_changed("${OUT}/${self}" "${text}")
