#!/usr/bin/env bash
# A four-language text (four wide or Unicode literals in a row: Italian,
# English, French, Chinese; L"", u"", U"" and u8"" alike) is said once: a
# text that stands letter for letter in two line folders (vc1/, vc2/, afe/)
# belongs in a shared text unit (pages/ or core/), and a text a shared room
# says is used from there, never copied into a line, so a mend reaches every
# line. (Two shared units saying the same text are left alone: each serves
# every line.) Literals written next to each other
# count as one; a run of 8, 12, ... literals is a four-slot table and counts
# four by four; a run whose length is not a multiple of four is a list, not a
# text. Texts without a letter or digit (empty, dashes, signs) are not texts.
# Usage: scripts/check-texts.sh [tree]   (exit 1 and each text with its files)
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
export LC_ALL=C

dirs=()
lines=0
for d in vc1 vc2 afe; do [ -d "$d" ] && dirs+=("$d") && lines=$((lines + 1)); done
[ $lines -eq 0 ] && exit 0
for d in core links pages scope print commissioning flash cam; do [ -d "$d" ] && dirs+=("$d"); done

# The copies of shared texts the lines held when that rule came, each still
# to be said once (the list only shrinks); a tree without the list has none.
known=""
[ -f scripts/check-texts-copies.txt ] && known=scripts/check-texts-copies.txt

out=$(mktemp) || exit 2
# One line per text: the four literals joined by \034, a tab, file:line.
find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort |
  xargs -r awk '
  function endrun(   g, k, key, plain) {
    if (state == "lit") items[++n] = cur
    if (n >= 4 && n % 4 == 0) {
      for (g = 0; g < n; g += 4) {
        key = items[g + 1] SUBSEP items[g + 2] SUBSEP items[g + 3] SUBSEP items[g + 4]
        plain = items[g + 1] items[g + 2] items[g + 3] items[g + 4]
        gsub(/[ -~]/, "", plain)   # what is left is not ASCII: a Chinese text
        if (plain != "" || key ~ /[A-Za-z0-9]/) print key "\t" file ":" at[g + 1]
      }
    }
    n = 0; state = ""
  }
  FNR == 1 { if (NR > 1) endrun(); file = FILENAME; incomment = 0 }
  {
    line = $0
    if (!incomment && state == "" && line !~ /[LuU8]"/ && index(line, "/*") == 0) next
    len = length(line); i = 1
    while (i <= len) {
      c = substr(line, i, 1)
      if (incomment) {
        p = index(substr(line, i), "*/")
        if (p == 0) { i = len + 1; continue }
        i += p + 1; incomment = 0; continue
      }
      d = substr(line, i + 1, 1)
      if (c == " " || c == "\t" || c == "\r") { i++; continue }
      if (c == "/" && d == "/") break
      if (c == "/" && d == "*") { incomment = 1; i += 2; continue }
      if (c == "," ) {
        if (state == "lit") { items[++n] = cur; state = "comma" } else endrun()
        i++; continue
      }
      # The prefix of a wide or Unicode literal: L, u, U or u8.
      pre = 0
      if ((c == "L" || c == "u" || c == "U") && d == "\"") pre = 1
      else if (c == "u" && d == "8" && substr(line, i + 2, 1) == "\"") pre = 2
      if (pre && i > 1 && substr(line, i - 1, 1) ~ /[A-Za-z0-9_]/) pre = 0
      wide = (pre > 0)
      if (wide || c == "\"" || c == "\047") {
        q = wide ? "\"" : c
        j = i + pre + 1
        while (j <= len) {
          e = substr(line, j, 1)
          if (e == "\\") { j += 2; continue }
          if (e == q) break
          j++
        }
        if (wide) {
          s = substr(line, i + pre + 1, j - i - pre - 1)
          if (state == "lit") cur = cur s
          else { cur = s; state = "lit"; at[n + 1] = FNR }
        } else endrun()
        i = j + 1; continue
      }
      # any other token ends a run of literals
      endrun()
      i++
    }
  }
  END { endrun() }
' | sort | awk -F '\t' -v known="$known" '
  BEGIN {
    # The copies the tree held when the shared-unit rule came: "file<TAB>text"
    # lines, the text as the report shows it.
    while (known != "" && (getline k <known) > 0) {
      if (k == "" || k ~ /^#/) continue
      listed[k] = 1
    }
  }
  function flush(   k, nl, ns, folders, f, list, shown, fresh) {
    if (key == "") return
    nl = 0; ns = 0; list = ""; fresh = 0
    shown = key; gsub(SUBSEP, "\" | \"", shown); shown = "\"" shown "\""
    for (k = 1; k <= nf; k++) {
      split(where[k], f, "/")
      if (f[1] == "vc1" || f[1] == "vc2" || f[1] == "afe") {
        if (!(f[1] in folders)) { folders[f[1]] = 1; nl++ }
      } else ns++
      list = list "    " where[k] "\n"
    }
    if (nl >= 2) {
      printf "%s\n%s", shown, list >twice
      bad = 1
    } else if (nl == 1 && ns >= 1) {
      for (k = 1; k <= nf; k++) {
        split(where[k], f, ":")
        if (f[1] !~ /^(vc1|vc2|afe)\//) continue
        if ((f[1] "\t" shown) in listed) seen[f[1] "\t" shown] = 1
        else fresh = 1
      }
      if (fresh) {
        printf "%s\n%s", shown, list >copied
        bad = 1
      }
    }
  }
  $1 != key { flush(); key = $1; nf = 0 }
  { where[++nf] = $2 }
  END {
    flush()
    for (k in listed)
      if (!(k in seen)) { print "    " k >gone; bad = 1 }
    if (bad) exit 1
  }
' twice="$out.twice" copied="$out.copied" gone="$out.gone"
rc=$?
if [ $rc -ne 0 ]; then
  report() {
    [ -s "$2" ] || return 0
    echo "$1"
    cat "$2"
  }
  report "four-language texts standing letter for letter in two line folders (say each once in a shared text unit under pages/ or core/):" "$out.twice"
  report "four-language texts a shared room says and a line says again (use the shared unit's text from the line):" "$out.copied"
  if [ -s "$out.gone" ]; then
    echo "copies $known lists that the tree no longer holds (drop them from the list: it only shrinks):"
    sort "$out.gone"
  fi
fi
rm -f "$out" "$out.twice" "$out.copied" "$out.gone"
exit $rc
