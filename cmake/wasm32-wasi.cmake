# Cross-compiles the core to a WebAssembly module: Debian's clang with
# --target=wasm32-wasi, wasi-libc and libc++ for wasm32 (under /usr, the way
# Debian lays them out: headers in /usr/include/wasm32-wasi, libraries in
# /usr/lib/wasm32-wasi) and wasm-ld. No Emscripten.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)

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
