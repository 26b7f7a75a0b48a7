#!/usr/bin/env bash
# The room check against small trees: a clean tree passes, and the faults
# fail it, each named on its own line of the report. The faults of one kind
# of report share a copy of the clean tree (so each kind is seen to fail the
# check), the build's spellings one small CMake project configured and
# built once, then checked with its build tree and again by hand without
# one (the check configures a tree of its own: the links and sources are
# named by their CMakeLists line; the headers an object read need the
# build). A process costs much on a loaded machine, and each check starts a
# dozen or more: so few checks, run at once, and the verdicts read with the
# shell's own means.
# Usage: tests/rooms/faults.sh <path to check-rooms.sh>
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# A clean tree: every room with one header that includes only what it may.
clean_tree() {
  local t=$1
  mkdir -p "$t"/{platform,core/drive,core/forms,links,links/msg,pages,scope,print,commissioning,flash,cam,vc1,vc2/pages,afe,app,tests}
  echo '#pragma once'                                         >"$t/platform/Base.h"
  printf '#include "platform/Base.h"\n'                         >"$t/core/Core.h"
  printf '#include "core/Core.h"\n'                             >"$t/links/Link.h"
  printf '#include "links/Link.h"\n'                            >"$t/pages/Page.h"
  printf '#include "links/Link.h"\n'                            >"$t/scope/Scope.h"
  printf '#include "pages/Page.h"\n'                            >"$t/print/Print.h"
  printf '#include "pages/Page.h"\n#include "scope/Scope.h"\n'  >"$t/commissioning/Proc.h"
  printf '#include "links/Link.h"\n'                            >"$t/flash/Flash.h"
  printf '#include "scope/Scope.h"\n#include "print/Print.h"\n' >"$t/cam/Cam.h"
  printf '#include "pages/Page.h"\n#include "vc1/Other.h"\n'    >"$t/vc1/Vc1Page.cpp"
  printf '#include "commissioning/Proc.h"\n'                    >"$t/vc2/Vc2Proc.cpp"
  printf '#include "print/Print.h"\n'                           >"$t/afe/AfePrint.cpp"
  printf '#include "vc1/Vc1Page.h"\n#include "vc2/Vc2.h"\n#include "afe/Afe.h"\n' >"$t/app/Wiring.cpp"
  printf '#include "vc2/Vc2.h"\n#include "afe/Afe.h"\n'         >"$t/tests/AnyTest.cpp"
  # What a shared room may say of the lines: a device type passed on or
  # bounded, two device types compared, a line record used, a line's name in
  # a comment; the units that choose the line by design and a line's own
  # unit reading its own line's record; a line reading any record.
  printf 'uint8_t* Live() { return Lines().Of(Settings.DeviceType)->image; }\n' >"$t/scope/Scope.cpp"
  printf 'bool In(uint8_t deviceType) { return deviceType < kDeviceTypeCount; }\n' >>"$t/scope/Scope.cpp"
  printf 'bool Switched() { return _VxCm.ActiveDeviceType != Settings.DeviceType; }\n' >>"$t/scope/Scope.cpp"
  printf '// under _VC2.ImageLock, as the DeviceType == 2 drive wants\n' >>"$t/scope/Scope.cpp"
  printf 'const char* kName = "_AFE.Status";\n'                  >>"$t/scope/Scope.cpp"
  printf 'int Of(uint8_t t) { switch (t) { case kDeviceVc1: return _VC1.Link; default: return 0; } }\n' >"$t/links/Debugx.cpp"
  printf 'bool Afe() { return Settings.DeviceType == kDeviceAfe; }\n' >"$t/core/forms/FormxMain.cpp"
  printf 'void Clear() { _VC2.Status.Flags = 0; }\n'              >"$t/links/msg/MessageRequests.cpp"
  printf 'void Clear() { _AFE.Status.Flags = _VC2.Status.Flags; }\n' >"$t/afe/AfeStatus.cpp"
  # A drive's state name that holds a line's letters is no line's name.
  printf '// state SAFEOP\n'                                   >>"$t/pages/Page.h"
  # A comment that shows an include is no include.
  printf '// as in #include "vc2/Vc2.h"\n'                      >>"$t/core/Core.h"
  # Other spellings the compiler takes: a name beside the including file, a
  # relative path into its own room or a lower one, angled from the root,
  # and a system header.
  printf '#pragma once\n'                                       >"$t/vc2/pages/Local.h"
  printf '#include "Local.h"\n#include "../Vc2.h"\n#include "../../pages/Page.h"\n' >"$t/vc2/pages/Vc2Page.cpp"
  # A VC2 page reaches the frame through its page entries; the frame's own
  # folder includes the frame's header, and a page's comment may name it.
  mkdir -p "$t"/vc2/{main,fieldbus/modbus,machine}
  printf '#pragma once\n'                                       >"$t/vc2/main/VC2FrmMain.h"
  printf '#pragma once\n'                                       >"$t/vc2/main/Vc2PageFrame.h"
  printf '#include "vc2/main/VC2FrmMain.h"\n#include "Vc2PageFrame.h"\n' >"$t/vc2/main/Vc2Diagram.cpp"
  printf '#include "vc2/main/Vc2PageFrame.h"\n// not VC2FrmMain.h\n' >>"$t/vc2/pages/Vc2Page.cpp"
  printf '#include "../../main/Vc2PageFrame.h"\n'              >"$t/vc2/fieldbus/modbus/Vc2Mdb.cpp"
  printf '#include <vc2/main/Vc2PageFrame.h>\n'                >"$t/vc2/machine/Vc2Press.cpp"
  printf '#include <core/Core.h>\n#include <vector>\n'          >"$t/core/drive/Drive.h"
  # Each room's libraries, linked as the rooms may include; a comment that
  # names a line's library links nothing.
  printf 'fvs_library(fvs_platform_sys DIR ${CMAKE_CURRENT_SOURCE_DIR}/sys)\n' >"$t/platform/CMakeLists.txt"
  printf 'fvs_library(fvs_core DEPS fvs_platform_sys fvs_dictrow Threads::Threads)\n' >"$t/core/CMakeLists.txt"
  printf 'fvs_library(fvs_core_drive DIR ${CMAKE_CURRENT_SOURCE_DIR}/drive DEPS fvs_core)\n' >>"$t/core/CMakeLists.txt"
  printf 'fvs_library(fvs_links DEPS fvs_core)\n'              >"$t/links/CMakeLists.txt"
  printf 'fvs_library(fvs_page_pattern DEPS fvs_links)\n'      >"$t/pages/CMakeLists.txt"
  printf 'fvs_library(fvs_scope_core DIR ${CMAKE_CURRENT_SOURCE_DIR}/core DEPS fvs_links)\n' >"$t/scope/CMakeLists.txt"
  printf 'fvs_library(fvs_print DEPS fvs_page_pattern)\n'      >"$t/print/CMakeLists.txt"
  printf 'fvs_library(fvs_cam DEPS fvs_print\n  fvs_scope_core)\n' >"$t/cam/CMakeLists.txt"
  printf 'fvs_library(fvs_vc2_main DIR ${CMAKE_CURRENT_SOURCE_DIR}/main DEPS fvs_page_pattern)\n' >"$t/vc2/CMakeLists.txt"
  printf 'fvs_library(fvs_vc2_pages DIR ${CMAKE_CURRENT_SOURCE_DIR}/pages DEPS fvs_vc2_main)\n' >>"$t/vc2/CMakeLists.txt"
  printf '# as fvs_vc2_pages does\nfvs_library(fvs_vc1_pages DIR ${CMAKE_CURRENT_SOURCE_DIR}/pages\n' >"$t/vc1/CMakeLists.txt"
  printf '  DEPS fvs_page_pattern) # not fvs_vc2_pages\ntarget_link_libraries(fvs_vc1_pages PUBLIC fvs_cam)\n' >>"$t/vc1/CMakeLists.txt"
  printf 'fvs_library(fvs_afe_main DIR ${CMAKE_CURRENT_SOURCE_DIR}/main DEPS fvs_print Qt6::Widgets)\n' >"$t/afe/CMakeLists.txt"
  printf 'fvs_library(fvs_program_wiring DIR ${CMAKE_CURRENT_SOURCE_DIR}/wiring DEPS fvs_vc1_pages\n' >"$t/app/CMakeLists.txt"
  printf '  fvs_vc2_pages fvs_afe_main)\nadd_executable(fvs-configurator main.cpp)\n' >>"$t/app/CMakeLists.txt"
  printf 'target_link_libraries(fvs-configurator PRIVATE fvs_program_wiring)\n' >>"$t/app/CMakeLists.txt"
}

# One check in the background of the tree <name>: its report and exit go to
# $work/<name>.report and $work/<name>.rc.
check_tree() {
  (bash "$check" "$work/$1" >"$work/$1.report" 2>&1; echo $? >"$work/$1.rc") &
}

# The faults, each added to its own file of the clean tree's copy for its
# kind (one copy for each kind of report, so that each kind's report is seen
# to fail the check; a process costs much on a loaded machine, and a check
# dozens of them). name|kind|file|line(s) to add|what the report names on
# one of its lines: the file and the number of the line added, unless said.
faults=()
add_fault() {
  local name=$1 kind=$2 file=$3 text=$4 named=$5 tree=$work/$2 lines=()
  [ -d "$tree" ] || cp -r "$work/clean" "$tree"
  [ -d "$tree/${file%/*}" ] || mkdir -p "$tree/${file%/*}"
  [ -f "$tree/$file" ] && mapfile -t lines <"$tree/$file"
  printf '%b\n' "$text" >>"$tree/$file"
  faults+=("$name|$kind|${named:-$file:$((${#lines[@]} + 1)):}")
}
# A file's text into the variable named $2 (no process of its own).
slurp() { IFS= read -r -d '' "$2" <"$1"; }
# The exit of the tree $1's check, expected $2; a failure is told as $3's.
tree_verdict() {
  local rc="" report=""
  slurp "$work/$1.rc" rc
  [ "${rc%$'\n'}" = "$2" ] && return 0
  slurp "$work/$1.report" report
  printf 'FAIL %s: exit %s, expected %s\n%s' "$3" "${rc%$'\n'}" "$2" "$report"
  fail=1
  return 1
}
# Each fault's verdict: its kind's tree fails and the report names it.
fault_verdicts() {
  local entry name kind named report=""
  for entry in "${faults[@]}"; do
    IFS='|' read -r name kind named <<<"$entry"
    tree_verdict "$kind" 1 "$name" || continue
    slurp "$work/$kind.report" report
    if [[ $report == *"$named"* ]]; then
      printf 'ok   %s\n' "$name"
    else
      printf 'FAIL %s: the report does not name %s\n%s' "$name" "$named" "$report"; fail=1
    fi
  done
}

# Spellings only the build resolves, judged from a configured and built tree:
# a small CMake project of a few rooms, each one library of one source.
graph_tree() {
  local t=$1 room
  mkdir -p "$t"/{platform,core,pages,vc2,vc1,afe,app}
  # The objects are only preprocessed: the check reads which headers each
  # one read, and a compile or an archive would only cost time.
  printf '%s\n' 'cmake_minimum_required(VERSION 3.20)' 'project(rooms LANGUAGES CXX)' \
    'set(CMAKE_CXX_COMPILE_OBJECT "<CMAKE_CXX_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -E -o <OBJECT> <SOURCE>")' \
    'include_directories(${PROJECT_SOURCE_DIR})' >"$t/CMakeLists.txt"
  for room in platform core pages vc2 vc1 afe app; do
    printf 'add_subdirectory(%s)\n' "$room" >>"$t/CMakeLists.txt"
    printf 'add_library(fvs_%s STATIC %s.cpp)\n' "$room" "$room" >"$t/$room/CMakeLists.txt"
    printf '#pragma once\ninline int %s_unit() { return 1; }\n' "$room" >"$t/$room/$room.h"
  done
  printf '#include "platform/platform.h"\n' >"$t/core/core.cpp"
  printf 'target_link_libraries(fvs_core PUBLIC fvs_platform)\n' >>"$t/core/CMakeLists.txt"
  printf '#include "core/core.h"\n' >"$t/pages/pages.cpp"
  printf 'target_link_libraries(fvs_pages PUBLIC fvs_core)\n' >>"$t/pages/CMakeLists.txt"
  for room in vc1 vc2 afe; do
    printf '#include "pages/pages.h"\n#include "%s/%s.h"\n' "$room" "$room" >"$t/$room/$room.cpp"
    printf 'target_link_libraries(fvs_%s PUBLIC fvs_pages)\n' "$room" >>"$t/$room/CMakeLists.txt"
  done
  printf '#include "vc1/vc1.h"\n#include "vc2/vc2.h"\n#include "afe/afe.h"\n' >"$t/app/app.cpp"
  printf 'target_link_libraries(fvs_app PUBLIC fvs_vc1 fvs_vc2 fvs_afe)\n' >>"$t/app/CMakeLists.txt"
  echo 'int platform_source() { return 0; }' >"$t/platform/platform.cpp"
}

# Each spelling gets its own target (and source) in one faulty copy of the
# tree, so one configure serves them all: the report must name each, and
# nothing of the sound rest of the tree (its own clean tree). A link or a
# source is named by the CMakeLists line that made it ({+k}: the number of
# the k-th line the case adds to its file); a header an object read only
# with the built tree ("built"); a case that adds nothing names one more
# line of the case before it.
# name|file|text to add|what the report names|built
graph_cases() {
  cat <<'CASES'
links-through-a-variable|vc1/CMakeLists.txt|set(more fvs_vc2)\nadd_library(fvs_vc1_variable STATIC vc1.cpp)\ntarget_link_libraries(fvs_vc1_variable PRIVATE ${more})|vc1/CMakeLists.txt:{+3}: target_link_libraries(fvs_vc1_variable links fvs_vc2)|
links-through-a-generator-expression|afe/CMakeLists.txt|add_library(fvs_afe_genex STATIC afe.cpp)\ntarget_link_libraries(fvs_afe_genex PRIVATE $<BUILD_INTERFACE:$<1:fvs_vc2>>)|afe/CMakeLists.txt:{+2}: target_link_libraries(fvs_afe_genex links fvs_vc2)|
compiles-another-lines-source|afe/CMakeLists.txt|add_library(fvs_afe_sources STATIC afe.cpp)\ntarget_sources(fvs_afe_sources PRIVATE ${PROJECT_SOURCE_DIR}/vc2/vc2.cpp)|afe/CMakeLists.txt:{+2}: target_sources(fvs_afe_sources compiles vc2/vc2.cpp)|
bare-include-through-a-folder|vc1/CMakeLists.txt|add_library(fvs_vc1_bare STATIC bare.cpp)\ntarget_include_directories(fvs_vc1_bare PRIVATE ${PROJECT_SOURCE_DIR}/vc2)|vc1/CMakeLists.txt:{+2}: target_include_directories(includes from vc2/)|
bare-include-through-a-folder|vc1/CMakeLists.txt||vc1/bare.cpp includes vc2/vc2.h|built
bare-include-through-a-folder|vc1/bare.cpp|#include "pages/pages.h"\n#include "vc2.h"||
include-through-a-macro|afe/CMakeLists.txt|add_library(fvs_afe_macro STATIC macro.cpp)|afe/macro.cpp includes vc2/vc2.h|built
include-through-a-macro|afe/macro.cpp|#define LINE_HEADER "vc2/vc2.h"\n#include LINE_HEADER||
shared-room-includes-through-a-macro|core/CMakeLists.txt|add_library(fvs_core_macro STATIC macro.cpp)|core/macro.cpp includes afe/afe.h|built
shared-room-includes-through-a-macro|core/macro.cpp|#define LINE_HEADER <afe/afe.h>\n#include LINE_HEADER||
vc2-page-includes-the-frame-through-a-macro|vc2/CMakeLists.txt|add_library(fvs_vc2_page STATIC pages/page.cpp)|vc2/pages/page.cpp includes vc2/main/VC2FrmMain.h|built
vc2-page-includes-the-frame-through-a-macro|vc2/main/VC2FrmMain.h|#pragma once||
vc2-page-includes-the-frame-through-a-macro|vc2/pages/page.cpp|#define FRAME_HEADER "vc2/main/VC2FrmMain.h"\n#include FRAME_HEADER||
links-through-link-libraries|vc1/CMakeLists.txt|link_libraries(fvs_vc2)\nadd_library(fvs_vc1_link_libraries STATIC vc1.cpp)|vc1/CMakeLists.txt:{+2}: add_library(fvs_vc1_link_libraries links fvs_vc2)|
CASES
}

# A tree configured (with CMake's code model asked for) and built into
# <tree>-build (log beside it), then checked with it (the report goes to
# <tree>.report) and by hand without it (<tree>.hand.report; the check
# configures its own tree). The compiler is named rather than probed:
# CMake's probe compiles and links a dozen small programs, seconds on a
# loaded machine, and the tree only preprocesses.
configure_and_check() {
  local cxx forced
  cxx=$(command -v "${CXX:-c++}") || { printf 'FAIL %s: no C++ compiler\n' "${1##*/}"; return; }
  forced="-DCMAKE_CXX_COMPILER=$cxx -DCMAKE_CXX_COMPILER_ID=GNU -DCMAKE_CXX_COMPILER_ID_RUN=ON -DCMAKE_CXX_COMPILER_FORCED=ON"
  mkdir -p "$1-build/.cmake/api/v1/query" && : >"$1-build/.cmake/api/v1/query/codemodel-v2"
  # shellcheck disable=SC2086  # the arguments are words
  if { cmake -S "$1" -B "$1-build" -G Ninja $forced &&
    ninja -C "$1-build" -k 0 $(ninja -C "$1-build" -t targets all | sed -n 's/\(\.o\): .*/\1/p'); } >"$1-build.log" 2>&1; then
    bash "$check" "$1" "$1-build" >"$1.report" 2>&1
    echo $? >"$1.rc"
    FVS_ROOMS_CMAKE_ARGS=$forced bash "$check" "$1" >"$1.hand.report" 2>&1
    echo $? >"$1.hand.rc"
  else
    printf 'FAIL %s: the tree does not build\n' "${1##*/}"; cat "$1-build.log"
  fi
}

# The graph's tree first: its chain is the longest.
graph_tree "$work/graph-faults"
# link_libraries() reaches every target declared after it in its folder, so
# its case comes last.
graph_named=()
placeholder='\{\+([0-9]+)\}'
while IFS='|' read -r name file text named built; do
  lines=()
  [ -f "$work/graph-faults/$file" ] && mapfile -t lines <"$work/graph-faults/$file"
  [ -n "$text" ] && mkdir -p "$work/graph-faults/${file%/*}" && printf '%b\n' "$text" >>"$work/graph-faults/$file"
  while [[ $named =~ $placeholder ]]; do
    named=${named/"${BASH_REMATCH[0]}"/$((${#lines[@]} + BASH_REMATCH[1]))}
  done
  [ -n "$named" ] && graph_named+=("$name|$named|$built")
done < <(graph_cases)
configure_and_check "$work/graph-faults" >"$work/graph-faults.built" &

clean_tree "$work/clean"
check_tree clean

while IFS='|' read -r name kind file text named; do
  [ -z "$name" ] && continue
  add_fault "$name" "$kind" "$file" "$text" "$named"
done <<'CASES'
vc1-includes-vc2|line|vc1/Vc1Page.cpp|#include "vc2/Vc2PageWidgets.h"
afe-includes-vc1|line|afe/AfePrint.cpp|#include "vc1/Vc1Page.h"
vc2-includes-afe|line|vc2/Vc2Proc.cpp|  #  include "afe/model/AfeImage.h"
core-includes-a-line|line|core/Core.h|#include "vc2/main/logic/Vc2Logic.h"
pages-includes-a-line|line|pages/Page.h|#include "afe/Afe.h"
print-includes-a-line|line|print/Print.h|#include "vc2/files/Vc2PrintFormat.h"
commissioning-includes-a-line|line|commissioning/Proc.h|#include "vc2/main/VC2FrmMain.h"
flash-includes-a-line|line|flash/forms/Window.cpp|#include "afe/main/AfeFrmMain.h"
cam-includes-a-line|line|cam/Cam.h|#include "vc2/files/Vc2LoadData.h"
vc1-includes-vc2-relative|line|vc1/pages/Vc1Homing.cpp|#include "../../vc2/pages/Vc2HomingPage.h"
afe-includes-vc2-relative-in-root|line|afe/AfePrint.cpp|#include "../vc2/Vc2.h"
core-includes-a-line-relative|line|core/drive/Drive.h|#include "../../afe/Afe.h"
vc1-includes-vc2-angled|line|vc1/Vc1Page.cpp|#include <vc2/pages/position/Vc2HomingPage.h>
vc1-links-vc2|line|vc1/CMakeLists.txt|target_link_libraries(fvs_vc1_pages PUBLIC fvs_vc2_pages)
afe-links-vc2-in-deps|line|afe/CMakeLists.txt|fvs_library(fvs_afe_pages DIR ${CMAKE_CURRENT_SOURCE_DIR}/pages DEPS fvs_page_pattern\n  fvs_vc2_main)|fvs_afe_pages links fvs_vc2_main
core-links-a-line|line|core/CMakeLists.txt|fvs_library(fvs_core_forms DIR ${CMAKE_CURRENT_SOURCE_DIR}/forms DEPS fvs_core fvs_vc2_main)|fvs_core_forms links fvs_vc2_main
links-includes-pages|above|links/forms/Form.h|#include "pages/PageUnitDecl.h"
flash-includes-cam|above|flash/Flash.h|#include "cam/Cam.h"
core-includes-links|above|core/Core.h|#include "links/Link.h"
links-includes-pages-relative|above|links/Link.h|#  include "../pages/Page.h"
pages-includes-print-angled|above|pages/Page.h|#include <print/Print.h>
links-msg-includes-usb|above|links/msg/Queue.h|#include "links/usb/Usb.h"
links-usb-includes-serial|above|links/usb/Usb.cpp|#include "../serial/Serial.h"
links-usb-includes-the-facade|above|links/usb/Usb.cpp|#include "links/Facade.h"
vc2-pages-root-includes-a-family|above|vc2/pages/Vc2Base.h|#include "vc2/pages/motor/Vc2Motor.h"
vc2-pages-io-includes-position|above|vc2/pages/io/Vc2Inputs.cpp|#include "../position/Vc2Jog.h"
links-links-pages|above|links/CMakeLists.txt|target_link_libraries(fvs_links PUBLIC fvs_page_pattern)|fvs_links links fvs_page_pattern
pages-names-a-line|pages|pages/Page.h|// as the VC2 page does
pages-names-the-afe-line|pages|pages/Page.h|// the AFE page's rows
a-vc1-unit-under-vc2|stray|vc2/Vc1Twin.cpp|// nothing|vc2/Vc1Twin.cpp
an-unplaced-room|room|drive/Logic.h|#include "core/Core.h"|drive/
scope-tests-the-device-type|asks|scope/Capture.cpp|  if (Settings.DeviceType == kDeviceAfe) return;
flash-switches-on-the-device-type|asks|flash/Flash.cpp|  switch (deviceType) {
links-tests-the-device-type|asks|links/Link.cpp|  const bool wide = deviceType == 2;
links-tests-a-line-code-by-another-name|asks|links/Usb.cpp|  if (dt != kDeviceVc2Usb) return;
a-line-record-compared-by-its-address|asks|links/msg/PnIdentity.cpp|  if (&line == &kVc2PageLine) return 1;
core-reads-a-line-record|asks|core/PageNode.cpp|  return _VC2.CurrentPageNode;
print-reads-a-line-record|asks|print/Print.cpp|  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
a-vc2-unit-reads-the-afe-record|asks|links/msg/MessageRequests.cpp|  ReplyCounters& r = afe ? _AFE.Replies : _VC2.Replies;
the-line-switch-reads-a-line-record|asks|core/forms/FormxMain.cpp|  _VC1.CurrentPageNode[0] = nullptr;
a-vc2-page-includes-the-frame|frame|vc2/pages/Vc2Page.cpp|#include "vc2/main/VC2FrmMain.h"
a-vc2-fieldbus-page-includes-the-frame-relative|frame|vc2/fieldbus/modbus/Vc2Mdb.cpp|  #  include "../../main/VC2FrmMain.h"
a-vc2-machine-page-includes-the-frame-angled|frame|vc2/machine/Vc2Press.cpp|#include <vc2/main/VC2FrmMain.h>
a-vc2-page-header-includes-the-frame-bare|frame|vc2/pages/Local.h|#include "VC2FrmMain.h"
CASES
for kind in line above pages stray room asks frame; do check_tree "$kind"; done

wait
tree_verdict clean 0 clean && printf 'ok   clean\n'
fault_verdicts
built=""
slurp "$work/graph-faults.built" built
[ -n "$built" ] && { printf '%s' "$built"; fail=1; }
# A graph report against its faults: each fault it must name is named, and
# the report's lines but its headings (they end in a colon), less each line
# a fault accounts for, are none: the sound rest. $1: the report's name,
# $2: "built" when the faults that need the build count.
graph_verdicts() {
  local out="" rc="" entry name named built line rest=() i
  [ -f "$work/$1" ] && slurp "$work/$1" out
  [ -f "$work/${1%report}rc" ] && slurp "$work/${1%report}rc" rc
  [ "${rc%$'\n'}" = 1 ] || { printf 'FAIL %s: exit %s, expected 1\n%s' "$1" "${rc%$'\n'}" "$out"; fail=1; }
  while IFS= read -r line; do
    [[ -n $line && $line != *: ]] && rest+=("$line")
  done <<<"$out"
  for entry in "${graph_named[@]}"; do
    IFS='|' read -r name named built <<<"$entry"
    for i in "${!rest[@]}"; do [[ ${rest[$i]} == *"$named"* ]] && unset 'rest[i]'; done
    [ -n "$built" ] && [ "$2" != built ] && continue
    if [[ $out == *"$named"* ]]; then printf 'ok   %s (%s)\n' "$name" "$1"
    else printf 'FAIL %s: %s does not name %s\n%s\n' "$name" "$1" "$named" "$out"; fail=1; fi
  done
  if [ ${#rest[@]} -eq 0 ]; then printf 'ok   graph-sound-rest (%s)\n' "$1"
  else printf 'FAIL graph-sound-rest: %s names more than the faults\n' "$1"; printf '%s\n' "${rest[@]}"; fail=1; fi
}
graph_verdicts graph-faults.report built
graph_verdicts graph-faults.hand.report ""
exit $fail
