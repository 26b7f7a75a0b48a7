#!/usr/bin/env bash
# Installs the build and test dependencies that are missing (Debian 12).
# Idempotent and quiet; uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libgl-dev libusb-1.0-0-dev
  libgtest-dev libgmock-dev libssl-dev
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei
  # the toolkit's own dialogs (files, printing) in Italian, French and Chinese
  qt6-translations-l10n
  # ip and unshare: the no-drive search test in a loopback-only network namespace
  iproute2 util-linux
  # the tests on a virtual X server (label xserver, scripts/on-xserver.sh)
  xvfb xauth
)

# The linker the build prefers (see CMakeLists.txt): it links the large test
# programs several times faster and packs their relocations. Optional: where
# the package is not offered, the build links with the system's linker.
OPTIONAL=(lld-16)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done
optional=()
for p in "${OPTIONAL[@]}"; do
  installed "$p" || optional+=("$p")
done

if [ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  # An optional package alone is not worth asking for a password.
  if [ ${#missing[@]} -eq 0 ]; then
    exit 0
  fi
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: missing packages (${missing[*]}) and no sudo; run as root." >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
for p in "${optional[@]}"; do
  if apt-cache show "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
