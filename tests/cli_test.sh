#!/usr/bin/env bash
# The desktop programs' command lines and what they say when they cannot
# start, one case a row: the command, its exit status, and text its output
# must (or, after !, must not) hold.
#
#   tests/cli_test.sh BUILD_DIR
set -uo pipefail
build=$1
src=$(cd "$(dirname "$0")/.." && pwd)
app=$build/flavour_tree shot=$build/ft_screenshot
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0

# check STATUS PATTERN... -- COMMAND...
check() {
  local want=$1 patterns=() got text
  shift
  while [[ $1 != -- ]]; do patterns+=("$1"); shift; done
  shift
  text=$("$@" 2>&1); got=$?
  local ok=1
  [[ $got -eq $want ]] || ok=0
  for p in "${patterns[@]}"; do
    if [[ $p == !* ]]; then grep -qF -- "${p#!}" <<<"$text" && ok=0
    else grep -qF -- "$p" <<<"$text" || ok=0; fi
  done
  if [[ $ok -eq 0 ]]; then
    failed=1
    echo "FAILED: $* (exit $got, wanted $want)"
    echo "$text" | sed 's/^/  | /'
  fi
}

# Pictures are drawn by SDL's own software renderer: GL drivers keep allocations
# past exit that the sanitizer build would report as leaks.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)

check 0 "Usage: flavour_tree" "FLAVOUR_TREE_DISPLAY" -- "$app" --help
check 0 "Flavour Tree, release 120" -- "$app" --version
check 2 "unknown argument '--fast'" "Usage: flavour_tree" -- "$app" --fast
check 1 "no display to open a window on" "xvfb-run" "!XDG_RUNTIME_DIR" "!offscreen" \
  -- "${no_display[@]}" "$app"
check 1 "There is no display" "xvfb-run -a make run" -- "${no_display[@]}" "$src/tools/run.sh" check

check 0 "usage: ft_screenshot OUT.png" "wait:N" -- "$shot" --help
check 2 "usage: ft_screenshot" -- "$shot"
check 2 "usage: ft_screenshot" -- "$shot" --fast
for step in wait:3601 wait:1e9 wait:-1 wait:2.5 wait:nan 1e30,5 inf,5 5 'x,y'; do
  check 2 "'$step' is not a step" -- "$shot" "$out/never.png" "$step"
done
[[ -e "$out/never.png" ]] && { failed=1; echo "FAILED: a refused step still wrote a picture"; }
check 0 "$out/waited.png: 720 x 1280" -- "$shot" "$out/waited.png" wait:0
check 0 "FLAVOUR_TREE_DISPLAY=2400x1080 is wider than tall" "$out/wide.png: 720 x 1280" \
  -- env FLAVOUR_TREE_DISPLAY=2400x1080 "$shot" "$out/wide.png"

exit $failed
