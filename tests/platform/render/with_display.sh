#!/bin/sh
# Runs a test program that opens windows: as it is where there is a display, else under a
# private Xvfb server that lives as long as the program.
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
