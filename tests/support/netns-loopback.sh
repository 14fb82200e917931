#!/usr/bin/env bash
# Runs a test program in a network namespace of its own that holds only a
# loopback interface, so that the ports it listens on (the mixers' fixed
# port 50001 on 127.0.0.1) are its own, whatever else runs on the machine:
#
#   netns-loopback.sh PROGRAM [ARG]...
#
# The program keeps the X server it was given (reached through its socket
# file, which a network namespace does not hide) and the system bus; the
# session and accessibility buses are left out, as an abstract socket of
# the machine's network is out of reach there. TESSARA_PRIVATE_NETWORK is
# set for it (own-display.sh then keeps its X server's socket file apart
# from the machine's). Where no namespace can be
# made (not root, no "unshare" or "ip"), the program runs as it is, in the
# machine's network.
#
# Exit status: the program's own.
set -u

if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1 \
    && unshare --net true 2>/dev/null; then
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
    export NO_AT_BRIDGE=1
    export TESSARA_PRIVATE_NETWORK=1
    exec unshare --net -- bash -c 'ip link set lo up || { echo "netns-loopback: no loopback" >&2; exit 1; }; exec "$@"' \
        netns-loopback "$@"
fi
echo "netns-loopback: no network namespace here; running in the machine's network"
exec "$@"
