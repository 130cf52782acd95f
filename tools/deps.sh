#!/usr/bin/env bash
# Installs what a part of the work needs on Debian 12, or, when not run as
# root, prints the one apt-get line that would. Say which parts:
#
#   tools/deps.sh desktop     the desktop app: compiler, CMake, SDL2, stb, the art tools, the fonts
#   tools/deps.sh native      desktop plus the C++ tests, benchmarks, format check, fuzzer, install check
#   tools/deps.sh web         desktop plus the WebAssembly toolchain and Node.js
#   tools/deps.sh browser     web plus Chromium, Firefox and WebKitGTK (under Xvfb), for the browser tests
#
# Several parts may be named at once; each brings what it builds on.
set -euo pipefail

# The oldest Node.js the web tests and the local server run on: Debian 12's own.
node_major_needed=18

desktop=(build-essential cmake pkg-config libsdl2-dev libstb-dev libzstd-dev librsvg2-bin fonts-inter
         fonts-noto-cjk fonttools)
# The screen reader tests run their own accessibility bus and AT-SPI registry.
native=(clang-format clang libclang-rt-14-dev libgtest-dev libbenchmark-dev desktop-file-utils
        dbus-daemon at-spi2-core)
# LLVM's archiver indexes WebAssembly archives for wasm-ld; GNU ar does not.
# pngquant and zopfli shrink the PNGs the browser downloads, esbuild its scripts.
web=(clang lld llvm-14 wasi-libc libc++-dev-wasm32 libclang-rt-dev-wasm32 binaryen fonttools
     pngquant zopfli esbuild)
browser=(chromium firefox-esr webkit2gtk-driver xvfb)

[[ $# -gt 0 ]] || set -- desktop
packages=()
need_node=0
for part in "$@"; do
  case "$part" in
    desktop) packages+=("${desktop[@]}") ;;
    native) packages+=("${desktop[@]}" "${native[@]}") ;;
    web) packages+=("${desktop[@]}" "${web[@]}"); need_node=1 ;;
    browser) packages+=("${desktop[@]}" "${web[@]}" "${browser[@]}"); need_node=1 ;;
    *) echo "deps.sh: '$part' is not one of desktop, native, web, browser" >&2; exit 2 ;;
  esac
done

# Node.js from Debian unless a recent enough one is already on PATH (with npm).
if [[ $need_node -eq 1 ]]; then
  if command -v node >/dev/null && command -v npm >/dev/null; then
    major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
    if (( major < node_major_needed )); then
      echo "Flavour Tree's web tests need Node.js $node_major_needed or newer;" \
           "$(command -v node) is $(node --version 2>/dev/null || echo 'unknown')." >&2
      echo "Remove it or put a newer one first on PATH (Debian 12's nodejs package is 18)." >&2
      exit 1
    fi
  else
    packages+=(nodejs npm)
  fi
fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++'); do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # apt's chatter is kept for when it fails.
  log=$(mktemp)
  if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
      >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "deps.sh: installing the packages failed (see apt's words above)" >&2
    exit 1
  fi
  rm -f "$log"
  echo "Installed."
else
  echo "Flavour Tree needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
