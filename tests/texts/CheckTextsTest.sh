#!/usr/bin/env bash
# The texts checker on two small trees: a text said in two line folders
# (once written on one line, once split and joined; wide, UTF-16, UTF-32 or
# UTF-8, each prefix against itself and against another) fails with both
# files; the same text said once in a shared unit passes, while lists,
# comments and dashes repeated in both lines are not texts.
set -u
check="$1/scripts/check-texts.sh"
trees="$1/tests/texts"
fail=0

out=$(bash "$check" "$trees/twice")
rc=$?
if [ $rc -ne 1 ]; then echo "twice: exit $rc, expected 1"; fail=1; fi
for want in '"Al primo start" | "At the first start" | "Au premier démarrage" | "首次启动时"' \
  'vc1/pages/Caption.cpp:2' 'vc2/pages/Caption.cpp:2' \
  '"Power on" | "Power on" | "Mise sous tension" | "上电"' 'afe/model/Inputs.cpp:4' 'vc2/main/Inputs.cpp:2' \
  '"Power" | "Power" | "Puissance" | "上电"' 'vc2/main/Inputs.cpp:3' \
  '"Arresto" | "Stop" | "Arrêt" | "停止"' 'afe/model/Inputs.cpp:6' 'vc2/main/Inputs.cpp:6' \
  '"Avvio" | "Start" | "Démarrage" | "启动"' 'vc1/main/Start.cpp:1' 'vc2/main/Start.cpp:1'; do
  grep -qF -- "$want" <<<"$out" || { echo "twice: no line with $want"; fail=1; }
done
if grep -qE 'giri|Ad ogni' <<<"$out"; then echo "twice: a list or a text of one line reported"; fail=1; fi

out=$(bash "$check" "$trees/once")
rc=$?
if [ $rc -ne 0 ]; then printf 'once: exit %s, expected 0\n%s\n' "$rc" "$out"; fail=1; fi
exit $fail
