#!/usr/bin/env bash
# Starts the desktop app, or says plainly why it cannot and how to run it anyway.
#
#   tools/run.sh check   only says whether there is a display (before anything is installed or built)
#   tools/run.sh APP     starts APP
set -euo pipefail

# SDL_VIDEODRIVER names a display of another kind (kmsdrm on a console, say).
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  cat >&2 <<'MSG'
There is no display to open the Flavour Tree window on (neither DISPLAY nor
WAYLAND_DISPLAY is set). To see the app anyway:
  xvfb-run -a make run        (a virtual X display; apt-get install xvfb)
  make screenshot             (pictures of the app, drawn without a window, in build/screenshots)
  make run WEB=1              (serves the web app; open the address it prints in a browser)
MSG
  exit 1
fi
[[ "$1" == check ]] && exit 0
echo "Starting Flavour Tree ($1)"
exec "$1"
