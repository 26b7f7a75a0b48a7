#!/usr/bin/env bash
# The room check against small trees: a clean tree passes, and a tree with
# one fault of each kind fails and names that fault's file. The trees are
# checked at once (each check is short but starts many small processes); the
# trees the build's own graph is read from are configured and built at once.
# Usage: tests/rooms/faults.sh <path to check-rooms.sh>
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# A clean tree: every room with one header that includes only what it may.
clean_tree() {
  local t=$1
  mkdir -p "$t"/{platform,core,links,pages,scope,print,commissioning,flash,cam,vc1,vc2,afe,app,tests}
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
  # A drive's state name that holds a line's letters is no line's name.
  printf '// state SAFEOP\n'                                   >>"$t/pages/Page.h"
  # A comment that shows an include is no include.
  printf '// as in #include "vc2/Vc2.h"\n'                      >>"$t/core/Core.h"
  # Other spellings the compiler takes: a name beside the including file, a
  # relative path into its own room or a lower one, angled from the root,
  # and a system header.
  mkdir -p "$t/vc2/pages" "$t/core/drive"
  printf '#pragma once\n'                                       >"$t/vc2/pages/Local.h"
  printf '#include "Local.h"\n#include "../Vc2.h"\n#include "../../pages/Page.h"\n' >"$t/vc2/pages/Vc2Page.cpp"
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

# One check in the background: name, expected exit, file the report must
# name (or ""), and, for a fault, the file of the clean tree's copy to add
# a line to and that line. Its verdict goes to $work/<name>.verdict, read in
# order by verdicts. Everything a case does happens in its own process, as
# the processes a loaded machine starts slowly.
expect() {
  local name=$1 want=$2 names=$3 file=${4:-} text=${5:-}
  (
    if [ -n "$file" ]; then
      cp -r "$work/clean" "$work/$name"
      mkdir -p "$work/$name/${file%/*}"
      printf '%b\n' "$text" >>"$work/$name/$file"
    fi
    out=$(bash "$check" "$work/$name" 2>&1); rc=$?
    if [ "$rc" != "$want" ]; then
      printf 'FAIL %s: exit %s, expected %s\n%s\n' "$name" "$rc" "$want" "$out"
    elif [ -n "$names" ] && [[ $out != *"$names"* ]]; then
      printf 'FAIL %s: the report does not name %s\n%s\n' "$name" "$names" "$out"
    else
      printf 'ok   %s\n' "$name"
    fi
  ) >"$work/$name.verdict" 2>&1 &
  order+=("$name")
}
order=()
verdicts() {
  wait
  local name
  for name in "${order[@]}"; do
    cat "$work/$name.verdict"
    grep -q '^FAIL' "$work/$name.verdict" && fail=1
  done
  order=()
}

# Spellings only the build resolves, judged from a configured and built tree:
# a small CMake project of a few rooms, each one library of one source.
graph_tree() {
  local t=$1 room
  mkdir -p "$t"
  # The objects are only preprocessed: the check reads which headers each
  # one read, and a compile or an archive would only cost time.
  printf '%s\n' 'cmake_minimum_required(VERSION 3.20)' 'project(rooms LANGUAGES CXX)' \
    'set(CMAKE_CXX_COMPILE_OBJECT "<CMAKE_CXX_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -E -o <OBJECT> <SOURCE>")' \
    'include_directories(${PROJECT_SOURCE_DIR})' >"$t/CMakeLists.txt"
  for room in platform core pages vc2 vc1 afe app; do
    mkdir -p "$t/$room"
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
# nothing of the sound rest of the tree (its own clean tree).
# name|file|text to add|what the report names.
graph_cases() {
  cat <<'CASES'
links-through-a-variable|vc1/CMakeLists.txt|set(more fvs_vc2)\nadd_library(fvs_vc1_variable STATIC vc1.cpp)\ntarget_link_libraries(fvs_vc1_variable PRIVATE ${more})|vc1/libfvs_vc1_variable.a links vc2/
links-through-a-generator-expression|afe/CMakeLists.txt|add_library(fvs_afe_genex STATIC afe.cpp)\ntarget_link_libraries(fvs_afe_genex PRIVATE $<BUILD_INTERFACE:$<1:fvs_vc2>>)|afe/libfvs_afe_genex.a links vc2/
compiles-another-lines-source|afe/CMakeLists.txt|add_library(fvs_afe_sources STATIC afe.cpp)\ntarget_sources(fvs_afe_sources PRIVATE ${PROJECT_SOURCE_DIR}/vc2/vc2.cpp)|fvs_afe_sources.dir/__/vc2/vc2.cpp.o compiles vc2/vc2.cpp
bare-include-through-a-folder|vc1/CMakeLists.txt|add_library(fvs_vc1_bare STATIC bare.cpp)\ntarget_include_directories(fvs_vc1_bare PRIVATE ${PROJECT_SOURCE_DIR}/vc2)|vc1/bare.cpp includes vc2/vc2.h
bare-include-through-a-folder|vc1/bare.cpp|#include "pages/pages.h"\n#include "vc2.h"|
include-through-a-macro|afe/CMakeLists.txt|add_library(fvs_afe_macro STATIC macro.cpp)|afe/macro.cpp includes vc2/vc2.h
include-through-a-macro|afe/macro.cpp|#define LINE_HEADER "vc2/vc2.h"\n#include LINE_HEADER|
shared-room-includes-through-a-macro|core/CMakeLists.txt|add_library(fvs_core_macro STATIC macro.cpp)|core/macro.cpp includes afe/afe.h
shared-room-includes-through-a-macro|core/macro.cpp|#define LINE_HEADER <afe/afe.h>\n#include LINE_HEADER|
links-through-link-libraries|vc1/CMakeLists.txt|link_libraries(fvs_vc2)\nadd_library(fvs_vc1_link_libraries STATIC vc1.cpp)|vc1/libfvs_vc1_link_libraries.a links vc2/
CASES
}

# A tree configured and built into <tree>-build (log beside it), then
# checked with it: the report goes to <tree>.report.
configure_and_check() {
  if { cmake -S "$1" -B "$1-build" -G Ninja &&
    ninja -C "$1-build" -k 0 $(ninja -C "$1-build" -t targets all | sed -n 's/\(\.o\): .*/\1/p'); } >"$1-build.log" 2>&1; then
    bash "$check" "$1" "$1-build" >"$1.report" 2>&1
    echo $? >"$1.rc"
  else
    printf 'FAIL %s: the tree does not build\n' "${1##*/}"; cat "$1-build.log"
  fi
}

# The graph's tree first: its chain is the longest.
graph_tree "$work/graph-faults"
# link_libraries() reaches every target declared after it in its folder, so
# its case comes last.
while IFS='|' read -r name file text named; do
  printf '%b\n' "$text" >>"$work/graph-faults/$file"
done < <(graph_cases)
configure_and_check "$work/graph-faults" >"$work/graph-faults.built" &

clean_tree "$work/clean"
expect clean 0 ""

# Each fault on its own copy of the clean tree: name|file|line to add|what the
# report names (the file, unless said).
while IFS='|' read -r name file text named; do
  [ -z "$name" ] && continue
  expect "$name" 1 "${named:-$file}" "$file" "$text"
done <<'CASES'
vc1-includes-vc2|vc1/Vc1Page.cpp|#include "vc2/Vc2PageWidgets.h"
afe-includes-vc1|afe/AfePrint.cpp|#include "vc1/Vc1Page.h"
vc2-includes-afe|vc2/Vc2Proc.cpp|  #  include "afe/model/AfeImage.h"
core-includes-a-line|core/Core.h|#include "vc2/main/logic/Vc2Logic.h"
pages-includes-a-line|pages/Page.h|#include "afe/Afe.h"
print-includes-a-line|print/Print.h|#include "vc2/files/Vc2PrintFormat.h"
commissioning-includes-a-line|commissioning/Proc.h|#include "vc2/main/VC2FrmMain.h"
flash-includes-a-line|flash/forms/Window.cpp|#include "afe/main/AfeFrmMain.h"
cam-includes-a-line|cam/Cam.h|#include "vc2/files/Vc2LoadData.h"
links-includes-pages|links/forms/Form.h|#include "pages/PageUnitDecl.h"
flash-includes-cam|flash/Flash.h|#include "cam/Cam.h"
core-includes-links|core/Core.h|#include "links/Link.h"
vc1-includes-vc2-relative|vc1/pages/Vc1Homing.cpp|#include "../../vc2/pages/Vc2HomingPage.h"
afe-includes-vc2-relative-in-root|afe/AfePrint.cpp|#include "../vc2/Vc2.h"
core-includes-a-line-relative|core/drive/Drive.h|#include "../../afe/Afe.h"
links-includes-pages-relative|links/Link.h|#  include "../pages/Page.h"
vc1-includes-vc2-angled|vc1/Vc1Page.cpp|#include <vc2/pages/Vc2HomingPage.h>
pages-includes-print-angled|pages/Page.h|#include <print/Print.h>
vc1-links-vc2|vc1/CMakeLists.txt|target_link_libraries(fvs_vc1_pages PUBLIC fvs_vc2_pages)
afe-links-vc2-in-deps|afe/CMakeLists.txt|fvs_library(fvs_afe_pages DIR ${CMAKE_CURRENT_SOURCE_DIR}/pages DEPS fvs_page_pattern\n  fvs_vc2_main)|fvs_afe_pages links fvs_vc2_main
core-links-a-line|core/CMakeLists.txt|fvs_library(fvs_core_forms DIR ${CMAKE_CURRENT_SOURCE_DIR}/forms DEPS fvs_core fvs_vc2_main)|fvs_core_forms links fvs_vc2_main
links-links-pages|links/CMakeLists.txt|target_link_libraries(fvs_links PUBLIC fvs_page_pattern)|fvs_links links fvs_page_pattern
pages-names-a-line|pages/Page.h|// as the VC2 page does
pages-names-the-afe-line|pages/Page.h|// the AFE page's rows
a-vc1-unit-under-vc2|vc2/Vc1Twin.cpp|// nothing
an-unplaced-room|drive/Logic.h|#include "core/Core.h"|drive/
CASES

verdicts
[ -s "$work/graph-faults.built" ] && { cat "$work/graph-faults.built"; fail=1; }
out=$(cat "$work/graph-faults.report" 2>/dev/null)
rest=$(grep -v ':$' <<<"$out")
while IFS='|' read -r name file text named; do
  [ -z "$named" ] && continue
  if [[ $out == *"$named"* ]]; then printf 'ok   %s\n' "$name"
  else printf 'FAIL %s: the report does not name %s\n%s\n' "$name" "$named" "$out"; fail=1; fi
  rest=$(grep -vF "$named" <<<"$rest")
done < <(graph_cases)
if [ -z "$rest" ]; then printf 'ok   graph-sound-rest\n'
else printf 'FAIL graph-sound-rest: the report names more than the faults\n%s\n' "$rest"; fail=1; fi
exit $fail
