#!/usr/bin/env bash
# Runs a program beside a real DNS-SD daemon, sealed off in a network
# namespace of its own.
#
#   netns-dnssd.sh [--service NAME TYPE PORT]... [--] PROGRAM [ARG]...
#
# What it builds (all of it private to one run, removed afterwards):
#   - a network namespace "tessara-dnssd-<pid>" holding only lo and a veth
#     pair: veth0 169.254.10.1/16 <-> veth1 169.254.10.2/16, both up;
#   - a private /run (tmpfs), so the avahi-daemon pid file and socket never
#     meet those of the host or of another run;
#   - a private D-Bus system bus and an avahi-daemon (IPv4 only, on veth0 and
#     veth1) on it;
#   - one avahi-publish per --service, each waited for until the daemon has
#     established it. A daemon publishes on every interface, so a browser in
#     the namespace sees each service twice: once on veth0, once on veth1.
#
# PROGRAM then runs inside the namespace with this environment:
#   DBUS_SYSTEM_BUS_ADDRESS   the private system bus (the Avahi client uses it)
#   TESSARA_NETNS_DIR         the run's private work folder
#   TESSARA_NETNS_AVAHI_CONF  the daemon's configuration file; a program that
#                             restarts the daemon runs "avahi-daemon -k" and
#                             "avahi-daemon -f $TESSARA_NETNS_AVAHI_CONF
#                             --no-drop-root --no-chroot --no-rlimits -D"
#   TESSARA_NETNS_PUBLISHERS  a file with one line per --service:
#                             "<pid><TAB><port><TAB><type><TAB><name>"; a
#                             program withdraws a service by sending SIGTERM
#                             to its pid
# The program may start processes of its own (avahi-publish, servers): they
# live in the namespace and end with it. Nothing reaches beyond the namespace.
#
# Exit status: the program's own; 77 (skipped) without root, without
# "ip netns" or without the daemons; 1 when the harness itself fails. The
# program runs under a time bound (TESSARA_NETNS_TIMEOUT seconds, default 150)
# so that the clean-up always runs before an outer test timeout.
#
# Example (a test registered through tests/discovery/NetnsTest.cmake):
#   netns-dnssd.sh --service "Hollins•Stage" _carillo._tcp 50001 -- ./my_test
set -u

readonly SKIP=77
readonly PREFIX=tessara-dnssd
readonly ADDR0=169.254.10.1 ADDR1=169.254.10.2

die() { echo "netns-dnssd: $*" >&2; exit 1; }
skip() { echo "netns-dnssd: SKIP: $*"; exit "$SKIP"; }

# ---------------------------------------------------------------------------
# Inner part: runs inside the namespace (and its own mount namespace, which
# "ip netns exec" creates), as "netns-dnssd.sh --inner WORK -- PROGRAM...".
# ---------------------------------------------------------------------------
inner() {
    local work=$1; shift
    [ "${1:-}" = "--" ] && shift

    # A private /run: avahi-daemon keeps its pid file and socket there.
    mount -t tmpfs -o mode=0755 tessara-run /run || die "cannot mount a private /run"

    local dbus_pid="" pubs=()
    inner_cleanup() {
        local p
        for p in "${pubs[@]}"; do kill "$p" 2>/dev/null; done
        avahi-daemon -k 2>/dev/null
        [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null
    }
    trap inner_cleanup EXIT
    trap 'exit 143' TERM INT HUP

    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/bus.sock"
    dbus-daemon --config-file="$work/bus.conf" --fork --print-pid >"$work/dbus.pid" \
        || die "dbus-daemon did not start"
    dbus_pid=$(head -n1 "$work/dbus.pid")

    avahi-daemon -f "$work/avahi.conf" --no-drop-root --no-chroot --no-rlimits -D \
        >"$work/avahi.log" 2>&1 || die "avahi-daemon did not start: $(cat "$work/avahi.log")"

    # Ready once the daemon answers on the bus with state 2 (running).
    local i state=""
    for i in $(seq 1 150); do
        state=$(dbus-send --system --print-reply=literal --dest=org.freedesktop.Avahi / \
                org.freedesktop.Avahi.Server.GetState 2>/dev/null | tr -d ' \n')
        [ "$state" = "int322" ] && break
        sleep 0.1
    done
    [ "$state" = "int322" ] || die "avahi-daemon did not become ready (state '$state')"

    : >"$work/publishers"
    local n=0 name type port out
    while IFS=$'\t' read -r port type name; do
        [ -n "$name" ] || continue
        n=$((n + 1))
        out="$work/publish.$n.log"
        avahi-publish -s "$name" "$type" "$port" >"$out" 2>&1 &
        pubs+=("$!")
        for i in $(seq 1 150); do
            grep -q 'Established under name' "$out" && break
            kill -0 "$!" 2>/dev/null || break
            sleep 0.1
        done
        grep -q 'Established under name' "$out" \
            || die "service '$name' was not established: $(cat "$out")"
        printf '%s\t%s\t%s\t%s\n' "$!" "$port" "$type" "$name" >>"$work/publishers"
    done <"$work/services"

    export TESSARA_NETNS_DIR="$work"
    export TESSARA_NETNS_AVAHI_CONF="$work/avahi.conf"
    export TESSARA_NETNS_PUBLISHERS="$work/publishers"
    # In the background: a signal trap runs during "wait", not only after
    # the program has ended.
    local rc=0
    timeout --kill-after=5 "${TESSARA_NETNS_TIMEOUT:-150}" "$@" <&0 &
    wait "$!" || rc=$?
    [ "$rc" -eq 124 ] && echo "netns-dnssd: '$1' exceeded ${TESSARA_NETNS_TIMEOUT:-150} s" >&2
    exit "$rc"
}

if [ "${1:-}" = "--inner" ]; then
    shift
    inner "$@"
fi

# ---------------------------------------------------------------------------
# Outer part: checks, namespace, configuration, clean-up.
# ---------------------------------------------------------------------------
services=()
while [ $# -gt 0 ]; do
    case "$1" in
    --service)
        [ $# -ge 4 ] || die "--service needs NAME TYPE PORT"
        case "$4" in ''|*[!0-9]*) die "bad port '$4' for service '$2'";; esac
        case "$2$3" in *$'\t'*|*$'\n'*) die "service names and types cannot hold tabs or newlines";; esac
        services+=("$4"$'\t'"$3"$'\t'"$2")
        shift 4 ;;
    --) shift; break ;;
    -*) die "unknown option '$1'" ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || die "usage: netns-dnssd.sh [--service NAME TYPE PORT]... [--] PROGRAM [ARG]..."

[ "$(id -u)" -eq 0 ] || skip "needs root to create a network namespace"
for tool in ip dbus-daemon dbus-send avahi-daemon avahi-publish mount timeout; do
    command -v "$tool" >/dev/null 2>&1 || skip "'$tool' is not installed"
done

# Namespaces and folders of earlier runs that were killed before their
# clean-up: recognisable by our prefix and a pid that no longer runs (or is
# now this very run's).
for old in $(ip netns list 2>/dev/null | awk '{print $1}' | grep "^$PREFIX-[0-9]*$"); do
    oldpid=${old##*-}
    if [ "$oldpid" = "$$" ] || [ ! -d "/proc/$oldpid" ]; then
        for p in $(ip netns pids "$old" 2>/dev/null); do kill -9 "$p" 2>/dev/null; done
        ip netns del "$old" 2>/dev/null
        rm -rf "/tmp/$old".* 2>/dev/null
    fi
done

ns="$PREFIX-$$"
work=$(mktemp -d "/tmp/$ns.XXXXXX") || die "cannot create a work folder"
created_ns=no

cleanup() {
    local p i
    if [ "$created_ns" = yes ]; then
        for p in $(ip netns pids "$ns" 2>/dev/null); do kill "$p" 2>/dev/null; done
        for i in $(seq 1 30); do
            [ -z "$(ip netns pids "$ns" 2>/dev/null)" ] && break
            sleep 0.1
        done
        for p in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$p" 2>/dev/null; done
        ip netns del "$ns" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

ip netns add "$ns" 2>/dev/null || skip "'ip netns add' is not permitted here"
created_ns=yes
ip netns exec "$ns" sh -e -c "
    ip link set lo up
    ip link add veth0 type veth peer name veth1
    ip addr add $ADDR0/16 dev veth0
    ip addr add $ADDR1/16 dev veth1
    ip link set veth0 up
    ip link set veth1 up" || die "cannot set up the veth pair in the namespace"

cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/bus.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_type="method_call"/>
    <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
  </policy>
</busconfig>
CONF

cat >"$work/avahi.conf" <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=veth0,veth1
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-workstation=no
publish-hinfo=no
CONF

printf '%s\n' "${services[@]+"${services[@]}"}" >"$work/services"

rc=0
ip netns exec "$ns" bash "$0" --inner "$work" -- "$@" <&0 &
wait "$!" || rc=$?
exit "$rc"
