# Cross-compiles the core to a WebAssembly module: Debian's clang with
# --target=wasm32-wasi, wasi-libc and libc++ for wasm32 (under /usr, the way
# Debian lays them out: headers in /usr/include/wasm32-wasi, libraries in
# /usr/lib/wasm32-wasi) and wasm-ld. No Emscripten.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)

# wasm-ld reads only static libraries that carry a symbol index, and GNU ar
# writes none for WebAssembly objects: the archiver is LLVM's. CMakeLists.txt
# applies these again after project(), over what an older build folder cached.
find_program(FT_WASM_AR NAMES llvm-ar-14 llvm-ar NO_CMAKE_FIND_ROOT_PATH)
find_program(FT_WASM_RANLIB NAMES llvm-ranlib-14 llvm-ranlib NO_CMAKE_FIND_ROOT_PATH)
if(NOT FT_WASM_AR OR NOT FT_WASM_RANLIB)
  message(FATAL_ERROR
          "The web build needs LLVM's archiver (llvm-ar and llvm-ranlib), which GNU ar cannot "
          "stand in for. Install Debian's llvm-14 package: apt-get install llvm-14 "
          "(make web installs it).")
endif()
set(CMAKE_AR "${FT_WASM_AR}" CACHE FILEPATH "Archiver that indexes WebAssembly objects" FORCE)
set(CMAKE_RANLIB "${FT_WASM_RANLIB}" CACHE FILEPATH "Indexer of WebAssembly archives" FORCE)

# Small code: no exceptions or run-time type information (the core uses
# neither), every function and datum in a section of its own so the linker
# drops what nothing reaches.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti -ffunction-sections -fdata-sections")
# Set as cache entries: CMake's own defaults for clang would come after them.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections")

# Build tools (rsvg-convert, pyftsubset, wasm-opt) are the host's; headers and
# libraries only the target's.
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
