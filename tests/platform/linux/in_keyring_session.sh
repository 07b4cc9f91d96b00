#!/bin/sh
# Runs a command on the private session bus of dbus-run-session, with an unlocked keyring
# in a private HOME: dbus-run-session -- in_keyring_session.sh COMMAND...
set -eu
home=$(mktemp -d)
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'unlock' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
status=0
"$@" || status=$?
rm -rf "$home" 2>/dev/null || true
exit "$status"
