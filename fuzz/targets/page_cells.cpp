// The cells the shared pages of every line draw from drive bytes: the
// alarm memory list (the 17-byte alarm log: newest index, ring of sixteen
// entries) and the CiA 301 grids and texts (the 32-byte identity texts,
// the emergency history, the store record, a PDO map with its count, the
// NMT and node-guard states). Input: byte 0 bits 0..1 the line (0 VC2,
// 1 AFE, 2 VC1, 3 VC2), bits 2..3 the language, bit 4 the link answers,
// bit 5 the link runs; byte 1 the PDO map's count; then the alarm log (17),
// two texts (32 each), eight emergency entries, the store record (8), eight
// PDO entries (u32 little-endian each), the NMT state and the guard state.
// What the input lacks reads as zero.
//
// Checks: each alarm row names a ring entry, the sixteen rows each one
// once; a row's code and type columns agree with each other and with the
// entry (a code past the line's named ones, or an index past the ring
// where the line blanks, shows an empty row); the offline list is grey
// dashes. A text is the bytes up to the first zero, 32 at most, and two
// texts differ exactly when their texts do. An emergency entry is shown as
// its hexadecimal code, red only with an alarm name; a store bar never
// passes its maximum; a PDO entry is grey past the count, its name empty
// only for an empty entry; an NMT text names only states 4, 5 and 127.
#include <cstring>
#include <string>

#include "afe/fieldbus/canopen/AfeCiA301Parts.h"
#include "afe/pages/Afefrm_mem_alarm.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "fuzz/support/FuzzSupport.h"
#include "pages/AlarmMemoryPage.h"
#include "pages/CiA301Cells.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Emerg_Store.h"
#include "vc1/pages/VC1Frm_mem_alarm.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/pages/alarms/Vc2frm_mem_alarm.h"

namespace {

constexpr const wchar_t* kDashes = L"-----";

enum Line : uint8_t { kVc2 = 0, kAfe = 1, kVc1 = 2 };

AlarmLogCell AlarmCell(Line line, int col, int row, const uint8_t* block, bool live) {
  switch (line) {
    case kAfe: return AlarmLogCellOf(kAfeAlarmMemoryLine, col, row, block, live);
    case kVc1: return Vc1AlarmLogCellOf(col, row, block, live);
    default: return AlarmLogCellOf(kVc2AlarmMemoryLine, col, row, block, live);
  }
}

const CiA301Line& CiA301Of(Line line) {
  switch (line) {
    case kAfe: return kAfeCiA301Line;
    case kVc1: return kVc1CiA301Line;
    default: return kVc2CiA301Line;
  }
}

// "FA - [07]" or "F  - [07]": the code, and whether it is an alarm; 0 for
// any other text.
unsigned CodeOf(const std::wstring& s, bool& alarm) {
  if (s.size() != 9 || s[4] != L' ' || s[5] != L'[' || s[8] != L']') return 0;
  if (s.compare(0, 4, L"FA -") == 0)
    alarm = true;
  else if (s.compare(0, 4, L"F  -") == 0)
    alarm = false;
  else
    return 0;
  if (s[6] < L'0' || s[6] > L'9' || s[7] < L'0' || s[7] > L'9') return 0;
  return static_cast<unsigned>((s[6] - L'0') * 10 + (s[7] - L'0'));
}

void CheckAlarmLog(Line line, const uint8_t* block, bool live) {
  const uint8_t head = block[0];
  // The line's rules: VC2 and AFE blank the list for an index past the
  // ring; the VC1 takes it modulo 16 and names codes 1..32 only.
  const AlarmMemoryLine& shared = line == kAfe ? kAfeAlarmMemoryLine : kVc2AlarmMemoryLine;
  const bool blank = line == kVc1 ? false : shared.blankHeadPastRing;
  const unsigned named = line == kVc1 ? kVc1AlarmLogNamedCodes : shared.namedCodes;
  bool seen[16] = {};
  for (int col = 0; col < 4; ++col) FUZZ_CHECK(!AlarmCell(line, col, 0, block, live).Text.empty());
  for (int row = 1; row <= 16; ++row) {
    const unsigned at = AlarmLogEntryIndex(head, row);
    FUZZ_CHECK(at < 16);
    FUZZ_CHECK(!seen[at]);
    seen[at] = true;
    const AlarmLogCell number = AlarmCell(line, 0, row, block, live);
    const AlarmLogCell name = AlarmCell(line, 1, row, block, live);
    const AlarmLogCell code = AlarmCell(line, 2, row, block, live);
    const AlarmLogCell type = AlarmCell(line, 3, row, block, live);
    FUZZ_CHECK(number.Text == std::to_wstring(row));
    if (!live) {
      for (const AlarmLogCell* c : {&name, &code, &type}) FUZZ_CHECK(c->Text == kDashes && c->Colour == clGray);
      continue;
    }
    const uint8_t entry = block[1 + at];
    unsigned want = (blank && head >= 16) ? 0u : entry & 0x3Fu;
    if (named != 0 && want > named) want = 0;
    FUZZ_CHECK(!name.Text.empty());
    if (want == 0) {
      FUZZ_CHECK(code.Text == kDashes);
      FUZZ_CHECK(type.Text == kDashes && type.BoxFill == clWhite);
      FUZZ_CHECK(name.Text == kDashes);
      continue;
    }
    bool alarm = false;
    FUZZ_CHECK(CodeOf(code.Text, alarm) == want);
    FUZZ_CHECK(alarm == ((entry & 0x80) != 0));
    FUZZ_CHECK(type.Box && type.BoxFill == (alarm ? clRed : clYellow));
    FUZZ_CHECK(type.Text != kDashes);
  }
}

bool IsEntryText(const std::wstring& s, uint32_t v) {
  if (v == 0) return s == L"0h";
  if (s.size() != 9 || s[8] != L'h') return false;
  uint32_t parsed = 0;
  for (int i = 0; i < 8; ++i) {
    const wchar_t c = s[i];
    const int d = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
    if (d < 0) return false;
    parsed = parsed << 4 | static_cast<uint32_t>(d);
  }
  return parsed == v;
}

void CheckTexts(const uint8_t* a, const uint8_t* b) {
  for (const uint8_t* t : {a, b}) {
    const std::wstring s = CiA301Text(t);
    FUZZ_CHECK(s.size() <= kCiA301TextBytes);
    for (std::size_t i = 0; i < s.size(); ++i) FUZZ_CHECK(s[i] != 0 && s[i] == static_cast<wchar_t>(t[i]));
    FUZZ_CHECK(s.size() == kCiA301TextBytes || t[s.size()] == 0);
    FUZZ_CHECK(!CiA301TextDiffers(t, t));
  }
  const bool differ = CiA301TextDiffers(a, b);
  FUZZ_CHECK(differ == CiA301TextDiffers(b, a));
  FUZZ_CHECK(differ == (std::wstring(CiA301Text(a)) != std::wstring(CiA301Text(b))));
}

void CheckCiA301Grids(Line line, const uint32_t* emcy, const uint8_t* store, const uint32_t* pdo, uint8_t count,
                      bool live, bool running) {
  const CiA301Line& l = CiA301Of(line);
  for (int row = 1; row <= 8; ++row) {
    const CiA301Cell code = CiA301EmergencyCell(l, 1, row, emcy, live);
    const CiA301Cell alarm = CiA301EmergencyCell(l, 2, row, emcy, live);
    if (!live) {
      FUZZ_CHECK(code.Colour == clGray && alarm.Colour == clGray);
      continue;
    }
    FUZZ_CHECK(IsEntryText(code.Text, emcy[row - 1]));
    FUZZ_CHECK(!alarm.Text.empty());
    const bool named = alarm.Colour == clRed;
    FUZZ_CHECK(named == (emcy[row - 1] != 0 && !std::wstring(l.emcyAlarmName(emcy[row - 1])).empty()));
    if (!named) FUZZ_CHECK(alarm.Text == l.noAlarmText);
  }

  const CiA301StoreRecord r = CiA301StoreRecordOf(store);
  FUZZ_CHECK(r.Value == byteorder::Le32(store) && r.Progress == byteorder::Le16(store + 4) &&
             r.Maximum == byteorder::Le16(store + 6));
  const CiA301Cell value = CiA301StoreCell(1, 1, r, L"x", live, running);
  const CiA301Cell bar = CiA301StoreCell(3, 1, r, L"x", live, running);
  if (live) {
    FUZZ_CHECK(IsEntryText(value.Text, r.Value) || (r.Value == 0 && value.Text == L"00000000h"));
    FUZZ_CHECK(bar.Bar == running);
    if (running) {
      FUZZ_CHECK(bar.BarMaximum > 0 && bar.BarValue <= bar.BarMaximum);
      if (r.Maximum != 0) FUZZ_CHECK(bar.BarMaximum == r.Maximum);
    }
  } else {
    FUZZ_CHECK(!bar.Bar && bar.Colour == clGray);
  }

  for (int row = 1; row <= 8; ++row) {
    const CiA301Cell entry = CiA301PdoMapCell(l, 1, row, pdo, count);
    FUZZ_CHECK(IsEntryText(entry.Text, pdo[row - 1]));
    FUZZ_CHECK(entry.Colour == (row - 1 < count ? clBlack : clGray));
    if (!l.pdoEntryName) continue;
    const CiA301Cell name = CiA301PdoMapCell(l, 2, row, pdo, count);
    FUZZ_CHECK(name.Text.empty() == (pdo[row - 1] == 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  DevSelectVc2Dictionary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t mode = in.Byte();
  const Line line = static_cast<Line>((mode & 3) == 3 ? 0 : mode & 3);
  Settings.UiLanguage = static_cast<uint8_t>((mode >> 2) & 3);
  const bool live = (mode & 0x10) != 0;
  const bool running = (mode & 0x20) != 0;
  const uint8_t count = in.Byte();
  uint8_t log[kAlarmLogSize];
  for (uint8_t& b : log) b = in.Byte();
  uint8_t a[kCiA301TextBytes], b[kCiA301TextBytes];
  for (uint8_t& x : a) x = in.Byte();
  for (uint8_t& x : b) x = in.Byte();
  uint32_t emcy[8];
  for (uint32_t& e : emcy) e = static_cast<uint32_t>(in.Le16()) | static_cast<uint32_t>(in.Le16()) << 16;
  uint8_t store[8];
  for (uint8_t& x : store) x = in.Byte();
  uint32_t pdo[8];
  for (uint32_t& e : pdo) e = static_cast<uint32_t>(in.Le16()) | static_cast<uint32_t>(in.Le16()) << 16;
  const uint8_t nmt = in.Byte();
  const uint8_t guard = in.Byte();

  // A PDO entry is named from the dictionary of the line in force.
  if (line == kAfe)
    DevSelectAfeDictionary();
  else
    DevSelectVc2Dictionary();

  CheckAlarmLog(line, log, live);
  CheckTexts(a, b);
  CheckCiA301Grids(line, emcy, store, pdo, count, live, running);
  const std::wstring state = CiA301NmtStateText(nmt);
  FUZZ_CHECK((nmt == 4 || nmt == 5 || nmt == 127) ? state.rfind(L"[" + std::to_wstring(nmt) + L"] ", 0) == 0
                                                  : state == kDashes);
  FUZZ_CHECK(CiA301NodeGuardText(guard) != nullptr && *CiA301NodeGuardText(guard) != 0);
  return 0;
}
