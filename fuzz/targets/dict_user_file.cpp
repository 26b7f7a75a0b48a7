// The user's dictionary tables (dict/*.dict in the home folder): the row
// parser and the merge into the four tables. Invariants: an accepted file
// leaves tables whose rows lie inside their blocks with sizes 1, 2 or 4 and
// keys of the user marked as such, the VC1 dictionaries in place order
// inside their regions; a refused file names itself and a line, and leaves
// the built-in tables in use.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Vc1Records.h"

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

void CheckVc1(const Vc1DictTable& t, uint32_t max) {
  if (t.count > max || (t.count && !t.rows)) std::abort();
  for (uint32_t r = 0; r < t.count; ++r) {
    const Vc1VarDescriptor& d = t.rows[r];
    const uint32_t size = d.Size();
    if (size != 1 && size != 2 && size != 4) std::abort();
    const uint32_t bytes = d.length ? d.length : size;
    if (Vc1PlaceIsImage(d.place) && d.place + bytes > 2412) std::abort();
    if (Vc1PlaceIsBus(d.place) && d.place - kVc1PlaceBus + bytes > sizeof(Vc1BusObjects)) std::abort();
    if (r && t.rows[r - 1].place >= d.place) std::abort();
    if (Vc1PlaceIsImage(d.place) && Vc1InGenericRange(d.place) != (t.number == 0)) std::abort();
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
    CheckVc1(Vc1DictionaryInUse(0), kVc1GenericRowsMax);
    CheckVc1(Vc1DictionaryInUse(1), kVc1ModbusRowsMax);
    CheckVc1(Vc1DictionaryInUse(2), kVc1CanOpenRowsMax);
  } else {
    if (error.rfind("dict/f.dict:", 0) != 0) std::abort();
    if (&Vc2MainTableInUse() != &Vc2VariableTable || &AfeMainTableInUse() != &AfeVariableTable) std::abort();
    if (&Vc1DictionaryInUse(1) != &Vc1ModbusDictionary) std::abort();
  }
  DevResetUserTables();
  return 0;
}
