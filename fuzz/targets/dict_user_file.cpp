// The user's dictionary tables (dict/*.dict in the home folder): the row
// parser and the merge into the four tables. Invariants: an accepted file
// leaves tables whose rows lie inside their blocks with sizes 1, 2 or 4 and
// keys of the user marked as such; a refused file names itself and a line,
// and leaves the built-in tables in use.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/DevDict.h"
#include "core/DevUserDict.h"

namespace {

void CheckTable(const VariableTable& t, uint32_t liveSize) {
  if (t.count && !t.rows) std::abort();
  for (uint32_t r = 0; r < t.count; ++r) {
    const VarDescriptor& d = t.rows[r];
    const uint32_t size = VarSize(d.attr);
    if (size != 1 && size != 2 && size != 4) std::abort();
    if (PlaceIsImage(d.var) && d.var + size > kDictImageSize) std::abort();
    if (PlaceIsLive(d.var) && d.var - kPlaceLive + size > liveSize) std::abort();
    for (int c = 0; c < kBusColumns; ++c) {
      if ((d.key[c] == 0) != (d.src[c] == kKeyNone)) std::abort();
      if (d.key[c] > 0xFFFF) std::abort();
    }
    if (!d.names) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  uint32_t rows = 0;
  const bool ok = DevApplyUserTables({{"dict/f.dict", text}}, error, rows);
  if (ok) {
    if (!error.empty()) std::abort();
    CheckTable(Vc2MainTableInUse(), kVc2LiveBlockSize);
    CheckTable(Vc2ExtraTableInUse(), kVc2LiveBlockSize);
    CheckTable(AfeMainTableInUse(), kAfeLiveBlockSize);
    CheckTable(AfeExtraTableInUse(), kAfeLiveBlockSize);
    if (Vc2MainTableInUse().count > kVc2MainRowsMax || AfeMainTableInUse().count > kAfeMainRowsMax) std::abort();
    if (Vc2ExtraTableInUse().count > kVc2ExtraRowsMax || AfeExtraTableInUse().count > kAfeExtraRowsMax) std::abort();
  } else {
    if (error.rfind("dict/f.dict:", 0) != 0) std::abort();
    if (&Vc2MainTableInUse() != &Vc2VariableTable || &AfeMainTableInUse() != &AfeVariableTable) std::abort();
  }
  DevResetUserTables();
  return 0;
}
