#!/usr/bin/env bash
# Starts the desktop app, or says plainly why it cannot and how to run it anyway.
set -euo pipefail
app="$1"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  cat >&2 <<'MSG'
There is no display to open the Flavour Tree window on (neither DISPLAY nor
WAYLAND_DISPLAY is set). To run it anyway:
  xvfb-run -a make run        (a virtual X display; apt-get install xvfb)
  make screenshot             (draws the app without a window into docs/screenshot.png)
  make run WEB=1              (serves the web app; open the address it prints in a browser)
MSG
  exit 1
fi
exec "$app"
