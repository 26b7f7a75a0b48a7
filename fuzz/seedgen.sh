#!/usr/bin/env bash
# Regenerates fuzz/seeds/<name>/ from fuzz/seedgen/<name>.py (all of them,
# or the names given). The seeds are committed; run this after changing a
# format or a script.
set -euo pipefail
cd "$(dirname "$0")"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for s in seedgen/*.py; do
    n=$(basename "$s" .py)
    [ "${n#_}" = "$n" ] && names+=("$n")
  done
fi
for n in "${names[@]}"; do
  rm -rf "seeds/$n"
  mkdir -p "seeds/$n"
  python3 "seedgen/$n.py" "seeds/$n"
  echo "seeds/$n: $(ls "seeds/$n" | wc -l) files"
done
