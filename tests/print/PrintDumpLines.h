// The print list as the engine's dump gives it, for the print tests of the
// three lines and of the parts they share: its lines, the lines holding a
// text, the first such line, and a line's value column.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "print/PrintFormat.h"

inline std::vector<std::wstring> PrintDumpLines() {
  std::vector<std::wstring> out;
  std::wstringstream s(PrintListDump());
  for (std::wstring l; std::getline(s, l);) out.push_back(l);
  return out;
}
// The lines that contain `part`.
inline std::vector<std::wstring> PrintDumpGrep(const std::wstring& part) {
  std::vector<std::wstring> out;
  for (auto& l : PrintDumpLines())
    if (l.find(part) != std::wstring::npos) out.push_back(l);
  return out;
}
// Index of the first line containing `part` at or after `from`; -1 if none.
inline int PrintDumpFind(const std::vector<std::wstring>& lines, const std::wstring& part, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].find(part) != std::wstring::npos) return i;
  return -1;
}
// The value column of a dump line.
inline std::wstring PrintDumpValueOf(const std::wstring& line) {
  size_t p = 0;
  for (int i = 0; i < 3; ++i) p = line.find(L'|', p) + 1;
  return line.substr(p, line.find(L'|', p) - p);
}
