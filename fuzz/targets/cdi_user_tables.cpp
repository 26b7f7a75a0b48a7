// .cdi files checked against the VC2 dictionary with a drive maker's tables
// merged in (dict/*.dict). The input is a user table, a line "====", then
// the .cdi text; without the separator a fixed user table is used (it gives
// our register 0x40EC to its own place and another of ours, 0x40DE, to a
// different place). Invariants: a line finds a row only by a key that is
// the drive's (given or the user's), never one of our own numbering; every
// register a user row gives is found; the load's report counts exactly the
// lines that name a register the tables do not give, with the first one's
// line number; line numbers rise.
#include <cstdint>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "fuzz/support/FuzzSupport.h"
#include "vc2/files/cdi/Vc2CdiFile.h"

namespace {

const char kSeparator[] = "\n====\n";
const std::string kDefaultTable =
    "at=236\tsize=2\ttype=UI16\tmin=1\tmax=65535\trw=1\tmb=0x40EC\tit=Kp\ten=Kp\tfr=Kp\tzh=Kp\n"
    "at=7230\tsize=2\ttype=UI16\tmin=0\tmax=9\trw=1\tmb=0x40DE\tit=X\ten=X\tfr=X\tzh=X\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  DevInitExtraRanges();  // the user's rows go to the main or extra table by place
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find(kSeparator);
  const std::string table = cut == std::string::npos ? kDefaultTable : input.substr(0, cut);
  const std::string cdi = cut == std::string::npos ? input : input.substr(cut + sizeof kSeparator - 1);

  std::string error;
  uint32_t rows = 0;
  DevResetUserTables();
  DevApplyUserTables({{"dict/f.dict", table}}, error, rows);
  Vc2BuildVariableIndexLists();
  const VariableTable& main = Vc2MainTableInUse();
  const std::vector<VarKeyEntry>& keys = Vc2Index().keys[kColModbus];

  const auto lines = CdiReadText(reinterpret_cast<const uint8_t*>(cdi.data()), cdi.size());
  uint32_t last = 0;
  for (const CdiLine& l : lines) {
    FUZZ_CHECK(l.line > last);
    last = l.line;
  }
  const std::vector<CdiEntry> entries = CdiCheckLines(lines, &main, keys);
  FUZZ_CHECK(entries.size() == lines.size());
  uint32_t unknown = 0, first = 0;
  for (const CdiEntry& e : entries) {
    FUZZ_CHECK((e.var == nullptr) == ((e.flags & kCdiIndexUnknown) != 0));
    if (e.var) {
      FUZZ_CHECK(e.var >= main.rows && e.var < main.rows + main.count);
      FUZZ_CHECK(e.var->key[kColModbus] == e.index && VarKeyIsBusAddress(*e.var, kColModbus));
    } else if (!(e.flags & kCdiIndexSyntax) && e.index != 0) {
      // Nothing the drive's or the user's tables give under this number.
      for (uint32_t r = 0; r < main.count; ++r)
        FUZZ_CHECK(main.rows[r].key[kColModbus] != e.index || !VarKeyIsBusAddress(main.rows[r], kColModbus));
    }
    if ((e.flags & kCdiIndexUnknown) && !(e.flags & kCdiIndexSyntax) && unknown++ == 0) first = e.line;
  }
  const CdiUnknownSummary s = CdiUnknownRegisters(entries);
  FUZZ_CHECK(s.count == unknown && s.firstLine == first);
  for (const CdiEntry* e : CdiSendQueue(entries)) FUZZ_CHECK(e->Valid() && e->var && VarKeyIsBusAddress(*e->var, 0));
  DevResetUserTables();
  return 0;
}
