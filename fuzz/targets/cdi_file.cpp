// .cdi parameter text files: the block-wise reader, the line parser and the
// check against the VC2 dictionary. Invariants: every line read is
// non-empty, shorter than the line buffer and holds no line end; a syntax
// error leaves its field 0; the file read in blocks gives the same lines as
// the text read at once, or none when it is no parameter list; an entry has a dictionary row exactly when it is
// not flagged unknown, and that row carries its register; only valid,
// writable entries are queued for sending.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/DevDict.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/sys/Str.h"
#include "vc2/files/cdi/Vc2CdiFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Vc2BuildVariableIndexLists();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<CdiLine> lines = CdiReadText(data, size);
  FUZZ_CHECK(lines.size() <= size);
  for (const CdiLine& l : lines) {
    FUZZ_CHECK(!l.text.empty() && l.text.size() < kCdiLineBuffer);
    FUZZ_CHECK(l.text.find('\r') == std::string::npos && l.text.find('\n') == std::string::npos);
    FUZZ_CHECK((l.errors & ~(kCdiIndexSyntax | kCdiValueSyntax)) == 0);
    if (l.errors & kCdiIndexSyntax) FUZZ_CHECK(l.index == 0);
    if (l.errors & kCdiValueSyntax) FUZZ_CHECK(l.value == 0);
    const CdiLine again = CdiParseLine(l.text.data(), l.text.size());
    FUZZ_CHECK(again.index == l.index && again.value == l.value && again.errors == l.errors);
  }

  // The file gives the text's lines, unless it is no parameter list: a NUL
  // byte, or not one line that reads an index and a value.
  std::vector<CdiLine> fromFile;
  const std::string path = FuzzWriteFile("input.cdi", data, size);
  const CdiRead read = CdiReadFile(Utf8ToWide(path), fromFile);
  const bool nul = size > 0 && std::memchr(data, 0, size) != nullptr;
  const bool anyParameter = std::any_of(lines.begin(), lines.end(), [](const CdiLine& l) {
    return (l.errors & (kCdiIndexSyntax | kCdiValueSyntax)) == 0;
  });
  if (lines.size() < kCdiMaxLines) FUZZ_CHECK((read == CdiRead::Lines) == (!nul && anyParameter));
  if (read == CdiRead::Lines) {
    FUZZ_CHECK(fromFile.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) FUZZ_CHECK(fromFile[i].text == lines[i].text);
  } else {
    FUZZ_CHECK(read == CdiRead::NoParameters && fromFile.empty());
  }

  const std::vector<VarKeyEntry>& keys = Vc2Index().keys[kColModbus];
  const std::vector<CdiEntry> entries = CdiCheckLines(lines, &Vc2VariableTable, keys);
  FUZZ_CHECK(entries.size() == lines.size());
  for (const CdiEntry& e : entries) {
    FUZZ_CHECK((e.var == nullptr) == ((e.flags & kCdiIndexUnknown) != 0));
    FUZZ_CHECK(!((e.flags & kCdiValueAboveMax) && (e.flags & kCdiValueBelowMin)));
    // Only a register the drive has is ever taken; ours never.
    if (e.var) FUZZ_CHECK(e.var->key[kColModbus] == e.index && VarKeyIsBusAddress(*e.var, kColModbus));
    (void)CdiLineState(e);
  }
  for (const CdiEntry* e : CdiSendQueue(entries)) {
    FUZZ_CHECK(e->Valid() && e->var && CdiWriteCondition(*e->var) != 3);
    FUZZ_CHECK(PlaceIsImage(e->var->var) || PlaceIsLive(e->var->var));
  }
  return 0;
}
