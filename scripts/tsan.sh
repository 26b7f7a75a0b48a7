#!/bin/sh
# The link and frame tests under ThreadSanitizer in build-tsan/ (slow: not
# part of ./test.sh). Fails on any race report outside Qt's own threads.
set -e
cd "$(dirname "$0")/.."
if [ ! -f build-tsan/build.ninja ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFVS_TSAN=ON > /dev/null
fi
cmake --build build-tsan --parallel "${FVS_JOBS:-4}" --target test_links_usb test_links_eth test_vc2_frame
export TSAN_OPTIONS="suppressions=$(pwd)/scripts/tsan.supp halt_on_error=0 exitcode=66"
export QT_QPA_PLATFORM=offscreen
rc=0
for t in tests/links/usb/test_links_usb tests/links/eth/test_links_eth tests/vc2/main/frame/test_vc2_frame; do
  echo "== $t"
  ./build-tsan/$t || rc=1
done
exit $rc
