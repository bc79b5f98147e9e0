#!/bin/sh
# run_on_desktop.sh <font dpi or 0> <scale> <program> [<arguments>...]
# Runs a GUI test program on a desktop set up the way a user's desktop sets
# it up: the fonts' resolution as the X resource Xft.dpi, which xrdb puts on
# the display as a session does at login (0 leaves it unset), and the
# toolkit's window scale through GDK_SCALE in the program's environment
# (1 leaves it unset). The X server must keep its resources once xrdb has
# left (Xvfb -noreset). The program learns what it runs on from
# VX_DESKTOP_PPI, the density the toolkit then draws text at (the given dpi,
# else 96), and VX_DESKTOP_SCALE.
set -eu
dpi=$1
scale=$2
shift 2
if [ "$dpi" != 0 ]; then
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
  VX_DESKTOP_PPI=$dpi
else
  VX_DESKTOP_PPI=96
fi
VX_DESKTOP_SCALE=$scale
export VX_DESKTOP_PPI VX_DESKTOP_SCALE
if [ "$scale" != 1 ]; then
  GDK_SCALE=$scale
  export GDK_SCALE
fi
exec "$@"
