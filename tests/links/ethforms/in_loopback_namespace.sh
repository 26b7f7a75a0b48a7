#!/bin/sh
# Runs a command in a private network namespace that holds only loopback,
# up, with 127.0.0.2 beside 127.0.0.1 (the link does not list 127.0.0.1 as
# an adapter); with --bare as the first argument, 127.0.0.1 alone (no
# adapter listed). Nothing in it can reach another machine. Exits 77
# (skipped) where the namespace cannot be made: no unshare or ip, or not
# permitted.
extra=127.0.0.2/8
if [ "$1" = "--bare" ]; then
  extra=
  shift
fi
if ! command -v unshare >/dev/null 2>&1 || ! command -v ip >/dev/null 2>&1; then
  echo "skipped: unshare or ip missing (util-linux, iproute2)"
  exit 77
fi
if ! unshare -rn true 2>/dev/null; then
  echo "skipped: a private network namespace is not permitted here"
  exit 77
fi
exec unshare -rn sh -c '
  extra=$1
  shift
  if ! ip link set lo up || { [ -n "$extra" ] && ! ip addr add "$extra" dev lo; }; then
    echo "skipped: cannot set up loopback in the namespace"
    exit 77
  fi
  exec "$@"' sh "$extra" "$@"
