#!/bin/bash
# Runs a test program on an X display of its own (a fresh Xvfb), so that no
# other test's window takes the keyboard from it: tests run side by side, and
# on a shared display the window activated last holds the input focus, which
# a window asking for it back with an older timestamp does not regain.
# Without Xvfb, or with TESSARA_SHARED_DISPLAY set, the test runs on the
# current display. TESSARA_DISPLAY_SCREEN sets the screen (Xvfb's -screen 0
# form, e.g. 1024x768x24; 1920x1080x24 when unset).
set -u
if [ -n "${TESSARA_SHARED_DISPLAY:-}" ] || ! command -v Xvfb >/dev/null 2>&1; then
    exec "$@"
fi
# In a network namespace of its own (netns-loopback.sh) Xvfb does not see the
# machine's X servers, whose abstract sockets belong to the other network,
# and -displayfd writes no lock file: it takes display 0 whatever runs, and
# replaces the socket file of the machine's display 0 in /tmp/.X11-unix (and
# removes it when it ends) while that server runs on. There the server and
# the program get a mount namespace with a socket folder of their own.
if [ -n "${TESSARA_OWN_DISPLAY_SOCKETS:-}" ]; then
    unset TESSARA_OWN_DISPLAY_SOCKETS
elif [ -n "${TESSARA_PRIVATE_NETWORK:-}" ] && unshare --mount true 2>/dev/null; then
    mkdir -p /tmp/.X11-unix
    export TESSARA_OWN_DISPLAY_SOCKETS=1
    # shellcheck disable=SC2016 # expanded by the inner shell
    exec unshare --mount --propagation private -- bash -c \
        'mount -t tmpfs -o mode=1777 tessara-own-x11 /tmp/.X11-unix \
            || { echo "own-display.sh: cannot mount a private X socket folder" >&2; exit 1; }
         exec bash "$0" "$@"' "$0" "$@"
elif [ -n "${TESSARA_PRIVATE_NETWORK:-}" ]; then
    echo "own-display.sh: no mount namespace here; the X server's socket may replace another's" >&2
fi
folder=$(mktemp -d) || exit 1
# Xvfb picks a free display itself and writes its number once it listens.
# -noreset: a program's second connection must not meet the reset that the
# server makes when the first one closes.
Xvfb -displayfd 3 -screen 0 "${TESSARA_DISPLAY_SCREEN:-1920x1080x24}" -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/xvfb.log" &
server=$!
stop() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$folder"
}
for _ in $(seq 300); do
    [ -s "$folder/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$folder/display" ]; then
    echo "own-display.sh: Xvfb did not start:" >&2
    cat "$folder/xvfb.log" >&2
    stop
    exit 1
fi
DISPLAY=":$(tr -d '\n' <"$folder/display")" "$@"
result=$?
stop
exit $result
