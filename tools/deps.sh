#!/usr/bin/env bash
# Installs what building and testing Flavour Tree needs on Debian 12, or, when
# not run as root, prints the one apt-get line that would.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format clang libclang-rt-14-dev
  libsdl2-dev libstb-dev libgtest-dev libbenchmark-dev
  librsvg2-bin fonts-inter
  wasi-libc libc++-dev-wasm32 libclang-rt-dev-wasm32 lld binaryen fonttools
  chromium
)
# Node.js runs the web app's tests and its local server. Any install of it
# will do (Debian's, or one from elsewhere that already brings npm).
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Flavour Tree needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
