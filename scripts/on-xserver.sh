#!/bin/sh
# Runs a test program on a virtual X server of its own through the desktop's
# platform plugin (xcb) instead of the offscreen one: a fixed 1920x1080
# screen, a free server number from one the process id picks, no window
# manager (no window is made active again for the program). Skipped (77)
# where the server is not installed; scripts/install-deps.sh installs it.
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  echo "on-xserver: xvfb-run or xauth missing (scripts/install-deps.sh installs them)" >&2
  exit 77
fi
exec xvfb-run -a -n $((100 + $$ % 400)) -e /dev/stderr -s "-screen 0 1920x1080x24" \
  env QT_QPA_PLATFORM=xcb "$@"
