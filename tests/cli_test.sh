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

# Sessions for the tools: a short walk, one that ends the app, broken ones.
session() { printf 'flavour-tree-session 1\n%s\n' "$2" >"$out/$1.session"; }
session short $'display 1080 1920\n10 down 0 312 288\n11 up 0 312 288\n20 mark opened\nend 20'
session tall $'display 1170 2532\nend 5'
session quit $'30 key 8\nend 40'
session bad $'display 1080 1920\ntap 0 1 1\nend 5'
session sly $'5 mark ../../escaped\nend 5'

check 0 "usage: ft_screenshot SESSION OUT_DIR" -- "$shot" --help
check 2 "usage: ft_screenshot" -- "$shot"
check 2 "usage: ft_screenshot" -- "$shot" --fast "$out/never"
check 1 "bad.session: line 3: 'tap' is neither a header" -- "$shot" "$out/bad.session" "$out/never"
check 1 "sly.session: line 2: 'FRAME mark NAME' takes one name" -- "$shot" "$out/sly.session" "$out/never"
check 1 "cannot read $out/gone.session" -- "$shot" "$out/gone.session" "$out/never"
[[ -e "$out/never" || -e "$out/escaped.png" ]] && { failed=1; echo "FAILED: a refused session still wrote"; }
check 0 "$out/shots/opened.png: 720 x 1280" -- "$shot" "$out/short.session" "$out/shots"
check 0 "$out/shots/last.png: 720 x 1559" -- "$shot" "$out/tall.session" "$out/shots"

check 0 "usage: ft_replay SESSION" -- "$build/ft_replay" --help
check 2 "unknown argument '--fast'" -- "$build/ft_replay" "$out/short.session" --fast
check 1 "line 3: 'tap'" -- "$build/ft_replay" "$out/bad.session"
check 0 "hash $(cat "$src/tests/sessions/tour.hash") frames 900" \
  -- "$build/ft_replay" "$src/tests/sessions/tour.session"
check 0 '{"mark":"opened","frame":20,' "frames 20" -- "$build/ft_replay" "$out/short.session" --dump

# The desktop app replays a session, then is live: this one presses back on
# the root list, which ends the app. A recording ends when the window is
# closed (SDL turns the interrupt into that) and replays as a session.
offscreen=(env SDL_VIDEODRIVER=offscreen)
check 0 -- "${offscreen[@]}" "$app" --replay "$out/quit.session"
check 1 "bad.session: line 3" -- "${offscreen[@]}" "$app" --replay "$out/bad.session"
check 2 "--record and --replay go one at a time" \
  -- "$app" --record "$out/r.session" --replay "$out/quit.session"
check 0 -- timeout --preserve-status -s INT 2 "${offscreen[@]}" "$app" --record "$out/rec.session"
check 0 "hash " -- "$build/ft_replay" "$out/rec.session"
grep -q '^display 1080 1920$' "$out/rec.session" || { failed=1; echo "FAILED: the recording's display"; }

# --open names a screen as the web app's links do; the recording keeps it.
# One that names nothing opens the first list, and says so.
check 0 "--open SCREEN" "fruity/berry/blackberry" -- "$app" --help
check 0 "!no screen" -- timeout --preserve-status -s INT 2 "${offscreen[@]}" "$app" \
  --open fruity/berry/blackberry --record "$out/open.session"
grep -q '^open /fruity/berry/blackberry$' "$out/open.session" || { failed=1; echo "FAILED: --open's recording"; }
check 0 "no screen is at 'fruity/nowhere'; opening the first list" \
  -- timeout --preserve-status -s INT 2 "${offscreen[@]}" "$app" --open fruity/nowhere
check 2 "unknown argument '--open'" -- "$app" --open

exit $failed
