#!/bin/sh
# Runs a GUI test program (with its arguments) beside a window manager, as a
# user's desktop has one: on an X server of its own (xvfb-run), openbox is
# started first, and the program only once openbox manages the screen (it
# has set the work area). The program's exit code is the result; openbox is
# ended after it.
#   run_beside_wm.sh <program> [<arguments>...]
# Meant to run under xvfb-run (the test entry does that).
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
i=0
until xprop -root _NET_WORKAREA 2>/dev/null | grep -q =; do
  if ! kill -0 "$wm" 2>/dev/null || [ "$i" -ge 300 ]; then
    echo "run_beside_wm: openbox did not come up on $DISPLAY" >&2
    kill "$wm" 2>/dev/null
    exit 1
  fi
  i=$((i + 1))
  sleep 0.1
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
