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
check 0 "$out/shots/opened.png: 1080 x 1920" -- "$shot" "$out/short.session" "$out/shots"
check 0 "$out/shots/last.png: 1169 x 2532" -- "$shot" "$out/tall.session" "$out/shots"

check 0 "usage: ft_replay SESSION" -- "$build/ft_replay" --help
check 2 "unknown argument '--fast'" -- "$build/ft_replay" "$out/short.session" --fast
check 1 "line 3: 'tap'" -- "$build/ft_replay" "$out/bad.session"
# Each stored session: its stored hash, over the frames its end line gives.
for s in "$src"/tests/sessions/*.session; do
  check 0 "hash $(cat "${s%.session}.hash") frames $(sed -n 's/^end //p' "$s")" \
    -- "$build/ft_replay" "$s"
done
check 0 '{"mark":"opened","frame":20,' "frames 20" -- "$build/ft_replay" "$out/short.session" --dump
check 0 "--dump-all" "64 MiB" -- "$build/ft_replay" --help

# A name marked again and again is drawn once, at the last frame it marks:
# the same picture as a session marking only that frame.
marks=$'display 1080 1920\n'
for f in $(seq 1 90); do marks+="$f mark a"$'\n'; ((f <= 45)) && marks+="$f mark b"$'\n'; done
session repeated "${marks}end 90"
session once $'display 1080 1920\n45 mark b\n90 mark a\nend 90'
check 0 "$out/repeated/a.png: 1080 x 1920" -- "$shot" "$out/repeated.session" "$out/repeated"
"$shot" "$out/once.session" "$out/once" >/dev/null 2>&1
"$shot" "$out/repeated.session" "$out/repeated" >"$out/repeated.log" 2>&1
[[ $(grep -c '\.png: ' "$out/repeated.log") -eq 2 ]] ||
  { failed=1; echo "FAILED: 135 marks of two names wrote $(grep -c "\.png: " "$out/repeated.log") pictures"; }
for name in a b; do
  cmp -s "$out/repeated/$name.png" "$out/once/$name.png" ||
    { failed=1; echo "FAILED: $name.png is not the picture of the last frame it marks"; }
done

# --dump prints at most 64 MiB and says where it stopped; --dump-all prints
# the lot. Five thousand names for one frame: 5000 copies of its draw list.
many=$'display 1080 1920\n'
for i in $(seq 1 5000); do many+="100 mark m$i"$'\n'; done
session many "${many}end 100"
"$build/ft_replay" "$out/many.session" --dump >"$out/dump.json" 2>"$out/dump.err"
status=$? size=$(stat -c %s "$out/dump.json")
if [[ $status -ne 1 || $size -gt $((64 << 20)) || $size -eq 0 ]] ||
  ! grep -qF "which would take it past 64 MiB; --dump-all prints it all" "$out/dump.err" ||
  grep -qv '^{"mark":"m[0-9]*","frame":100,.*]}$' "$out/dump.json"; then
  failed=1
  echo "FAILED: --dump of 5000 marks (exit $status, $size bytes)"
  sed 's/^/  | /' "$out/dump.err"
fi
"$build/ft_replay" "$out/many.session" --dump-all >"$out/dump.json" 2>"$out/dump.err"
status=$? size=$(stat -c %s "$out/dump.json")
if [[ $status -ne 0 || $size -le $((64 << 20)) || $(grep -c '^{"mark"' "$out/dump.json") -ne 5000 ]] ||
  [[ $(tail -n 1 "$out/dump.json") != "hash "*" frames 100" ]]; then
  failed=1
  echo "FAILED: --dump-all of 5000 marks (exit $status, $size bytes)"
  sed 's/^/  | /' "$out/dump.err"
fi
rm -f "$out/dump.json"

# SIGINT and SIGTERM stop a day-long session soon, with a short message, the
# status a shell gives that signal, and only whole files: each tool gets the
# signal once it has written something, and a minute to end.
long=$'display 1080 1920\n'
for f in $(seq 10 10 3000); do long+="$f mark at-$f"$'\n'; done
session long "${long}end 5184000"
# interrupt SIGNAL READY COMMAND...: runs COMMAND (stdout to $out/stopped.out,
# stderr to $out/stopped.err) until `eval READY` holds, then signals it;
# leaves its exit status in $status.
interrupt() {
  local signal=$1 ready=$2 pid n
  shift 2
  rm -f "$out/stopped.out" "$out/stopped.err"
  "$@" >"$out/stopped.out" 2>"$out/stopped.err" &
  pid=$!
  for ((n = 0; n < 600; n++)); do eval "$ready" && break; sleep 0.1; done
  kill -s "$signal" "$pid"
  for ((n = 0; n < 600; n++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "still running a minute after SIG$signal" >>"$out/stopped.err"
    kill -s KILL "$pid"
  fi
  wait "$pid"
  status=$?
}
whole_pngs() {
  local f
  for f in "$out/stopped"/*; do
    [[ $f == *.png && $(tail -c 12 "$f" | od -An -tx1 | tr -d ' \n') == 0000000049454e44ae426082 ]] ||
      return 1
  done
}
for signal in INT TERM; do
  want=$((128 + $(kill -l "$signal"))) said="SIG$signal"
  [[ $signal == INT ]] && said="an interrupt (SIGINT)"
  rm -rf "$out/stopped"
  interrupt "$signal" 'compgen -G "$out/stopped/*.png" >/dev/null' \
    "$shot" "$out/long.session" "$out/stopped"
  if [[ $status -ne $want ]] || ! grep -qF "ft_screenshot: stopped by $said at frame" \
    "$out/stopped.err" || ! whole_pngs; then
    failed=1
    echo "FAILED: ft_screenshot on SIG$signal (exit $status, wanted $want)"
    ls "$out/stopped" | sed 's/^/  | /'
    sed 's/^/  | /' "$out/stopped.err"
  fi
  interrupt "$signal" '[[ -s $out/stopped.out ]]' "$build/ft_replay" "$out/long.session" --dump
  if [[ $status -ne $want ]] || ! grep -qF "ft_replay: stopped by $said at frame" \
    "$out/stopped.err" || grep -qv '^{"mark":"at-[0-9]*",.*]}$' "$out/stopped.out"; then
    failed=1
    echo "FAILED: ft_replay on SIG$signal (exit $status, wanted $want)"
    sed 's/^/  | /' "$out/stopped.err"
  fi
done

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
