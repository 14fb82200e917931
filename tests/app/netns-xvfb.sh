#!/usr/bin/env bash
# Runs a GUI test program under a virtual X server of its own, inside the
# network namespace of tests/discovery/netns-dnssd.sh (which passes it as the
# program's launcher):
#
#   netns-dnssd.sh --service ... -- netns-xvfb.sh PROGRAM [ARG]...
#
# The X server lives in the namespace too: its socket folder is a private
# tmpfs (the namespace's mount namespace is its own, so the host's
# /tmp/.X11-unix is neither seen nor changed), it listens on no TCP port, and
# the program reaches no session bus or accessibility bus outside. Only the
# display lock file in /tmp is shared with the host, which keeps the display
# number apart from the host's servers.
#
# Exit status: the program's own; 77 (skipped) outside the namespace or
# without Xvfb.
set -u

[ -n "${TESSARA_NETNS_DIR:-}" ] || { echo "netns-xvfb: SKIP: run it inside netns-dnssd.sh"; exit 77; }
command -v xvfb-run >/dev/null 2>&1 || { echo "netns-xvfb: SKIP: 'xvfb-run' is not installed"; exit 77; }
command -v Xvfb >/dev/null 2>&1 || { echo "netns-xvfb: SKIP: 'Xvfb' is not installed"; exit 77; }

mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tessara-x11 /tmp/.X11-unix \
    || { echo "netns-xvfb: cannot mount a private X socket folder" >&2; exit 1; }

unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export NO_AT_BRIDGE=1
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="$TESSARA_NETNS_DIR/xdg-runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" "$@"
