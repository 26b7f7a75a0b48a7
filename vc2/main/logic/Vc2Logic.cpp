/*
 * Answers questions about a drive from its parameter image, reached through a view number: view 0
 * is backed by live status, view 1 by the settings stored in its image. The control source read
 * from the image decides which field holds the operating mode, and from it come the winder test
 * and the mode kind that the feedback rules take as input. Apart from that, it gives special names
 * to some parameters, interpolates two-sided tables and looks up drive sizes. The size lookups
 * sort their tables once, on first use.
 */
#include "vc2/main/logic/Vc2Logic.h"

#include <array>
#include <initializer_list>
#include <mutex>

#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Settings.h"
#include "core/SortRecords.h"

// ---- Views and image fields ---------------------------------------------------

uint8_t* Vc2ViewImage(int view) {
  // The other functions here rely on this null for an unknown view and turn it into their own
  // "none" value: 0xFFFF, 255 or false.
  if (view != 0 && view != 1) return nullptr;
  // The pointer leads straight into the shared image, not to a copy, and no lock is taken here.
  return _VC2.DriveImage[view];
}

// The model is held in bits 3 and 4 of the options: 0x10 gives 2 and 0x18 gives 3. The mask keeps
// the result within 0 to 3.
unsigned Vc2DriveModel() { return (Settings.DriveOptions >> 3) & 3u; }

uint16_t Vc2ViewControlSource(int view) {
  const uint8_t* img = Vc2ViewImage(view);
  // 0xFFFF matches no control source, so a switch over the result ends in its default branch for
  // an unknown view.
  return img ? ImgU16(img, kVc2OffControlSource) : 0xFFFF;
}

// ---- Firmware features ---------------------------------------------------------

bool Vc2FirmwareFeatureAvailable(uint8_t viewFlag) {
  // A nonzero flag skips the firmware test, so the identity of the connected drive matters for
  // flag 0 alone.
  if (viewFlag != 0) return true;
  const DriveIdentity& id = _VxCm._DrvAfeCm._Comx.Identity;
  unsigned minMinor;
  // The value found is the lowest minor version within major version 4. Device 787556 has the
  // feature from 4.14: 4.13 fails, while 4.14 and 5.0 pass. A device code not listed is refused.
  switch (id.DeviceCode) {
    case 787556: minMinor = 14; break;
    case 787587: minMinor = 17; break;
    case 787600:
    case 787603: minMinor = 13; break;
    default: return false;
  }
  // Compared as a pair: a later major version has every feature of 4.x.
  return FirmwareAtLeast(id.FwMajor, id.FwMinor, 4, static_cast<uint8_t>(minMinor));
}

// ---- Operating mode --------------------------------------------------------------

namespace {

// For the I/O and Modbus style sources the mode number is itself the kind. Other modes become 255,
// the value for "no kind".
uint8_t KindOfIoMode(int mode) { return (mode == 2 || mode == 3 || mode == 4 || mode == 6) ? mode : 255; }

}  // namespace

uint8_t Vc2ActiveModeKind(int view) {
  const uint8_t* img = Vc2ViewImage(view);
  if (!img) return 255;
  // Winder mode is tested first because its mode numbers would otherwise go through the general
  // switch below. It counts as kind 3 when the winder mode word is 0 and flag 0x100 is set, else
  // as no kind.
  if (Vc2WinderModeActive(view)) {
    return (ImgU16(img, kVc2OffWinderMode) == 0 && (ImgU16(img, kVc2OffWinderFlags) & 0x100)) ? 3 : 255;
  }
  int statusMode;
  {
    // The status is the link thread's, refreshed by every poll.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The cast restores the sign of the byte: 0xFB becomes -5, which the cases below compare with.
    // Only this copy is made under the lock, so it is not held during the evaluation.
    statusMode = static_cast<int8_t>(_VC2.Status.Byte3);
  }
  switch (Vc2ViewControlSource(view)) {
    case 0:
      // View 0 uses the mode the drive reports, view 1 the mode configured in its image. The other
      // sources follow the same pattern with their own field.
      return KindOfIoMode(view == 0 ? statusMode : ImgU16(img, kVc2OffIoControlType));
    case 1:
    case 6:
      return KindOfIoMode(view == 0 ? statusMode : ImgU16(img, kVc2OffModbusControlType));
    case 2:
    case 3: {
      // The CiA mode is a signed byte, and the negative numbers are manufacturer-specific modes.
      // Mode 8 gives kind 3, mode -1 gives kind 2, and modes not listed give 255.
      const int m = view == 0 ? statusMode : static_cast<int8_t>(img[kVc2OffCiaModesOfOperation]);
      switch (m) {
        case 1: case 6: case 7: case 8: case 9: case 10: case -3: return 3;
        case -1: return 2;
        default: return 255;
      }
    }
    case 4:
    case 5: {
      const int m = view == 0 ? statusMode : ImgI16(img, kVc2OffPrfOperatingMode);
      if (m == 2 || m == -5) return 3;
      // The telegram decides when the mode does not: with mode 1, telegram 106 still gives kind 3,
      // while telegram 1 gives 255. It comes from the image for both views.
      const uint16_t telegram = ImgU16(img, kVc2OffPrfTelegram);
      return (telegram == 6 || telegram == 106) ? 3 : 255;
    }
    default:
      return 255;
  }
}

bool Vc2PosFeedbackChoiceAllowed(uint8_t kind, uint16_t choice, uint16_t fb) {
  // Expects a kind as Vc2ActiveModeKind returns it; its 255 for "no kind" is refused here, before
  // the model is looked at.
  if (kind != 2 && kind != 3 && kind != 4 && kind != 6) return false;
  // The sets below list the values of fb that rule a choice out, so the calls are negated.
  auto in = [fb](std::initializer_list<uint16_t> set) {
    for (uint16_t v : set)
      if (v == fb) return true;
    return false;
  };
  switch (Vc2DriveModel()) {
    case 0:
      // Models 0 and 1 accept choices 1 and 3 alone and differ in kind 6 and in fb = 5: for kind 3
      // and choice 1, fb 5 is refused on model 0 and accepted on model 1.
      return kind == 3 && (choice == 1 || choice == 3) && !in({5, 8, 9, 10, 11, 13});
    case 1:
      return (kind == 3 || kind == 6) && (choice == 1 || choice == 3) && !in({8, 9, 10, 11, 13});
    default:
      if (kind == 2 || kind == 4) {
        if (choice == 1) return false;
        // For kinds 2 and 4, choice 4 with fb 5 passes because 5 is not in the set, while fb 1 is
        // refused. Choice 17 is the reverse for fb 5. Choices not covered by these tests are
        // accepted whatever fb is.
        if (choice == 2 || (choice >= 4 && choice <= 16)) return !in({0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13});
        if (choice == 17) return fb != 5;
        return true;
      }
      // Kinds 3 and 6 split the choices into two groups with different exclusions: choice 10
      // passes with fb 1 and is refused with fb 8, while choice 4 is refused with fb 1 and passes
      // with fb 8.
      if (choice == 2 || (choice >= 4 && choice <= 7)) return !in({0, 1, 2, 3, 6, 7, 12});
      if (choice >= 8 && choice <= 17) return !in({2, 5, 8, 9, 10, 11, 13});
      return true;
  }
}

bool Vc2WinderModeActive(int view) {
  const uint8_t* img = Vc2ViewImage(view);
  if (!img) return false;
  switch (Vc2ViewControlSource(view)) {
    case 0: return ImgU16(img, kVc2OffIoControlType) == 7;
    case 1: return ImgU16(img, kVc2OffModbusControlType) == 7;
    case 2:
    // The byte is compared unsigned: 0xFC is -4 as a signed mode. Comparing the raw byte with -4
    // would not match.
    case 3: return img[kVc2OffCiaModesOfOperation] == 0xFC;
    case 4:
    case 5: return ImgI16(img, kVc2OffPrfOperatingMode) == -7;
    default: return false;
  }
}

// ---- Parameter names -------------------------------------------------------------

namespace {

struct Text4 {
  const wchar_t* t[4];
};

constexpr Text4 kPnuSpeedStep = {{L"Velocità step", L"Speed step", L"Vitesse step", L"步进速度"}};
constexpr Text4 kPnuCustomVelocity = {{L"Velocità custom", L"Custom velocity", L"Vitesse personnalisée", L"自定义速度"}};
constexpr Text4 kPnuSpeedReference = {{L"Riferimento Velocità", L"Speed Reference", L"Référence Vitesse", L"速度给定"}};
constexpr Text4 kPnuMaxPosition = {{L"Quota massima", L"Max position", L"Position max", L"最大位置"}};
constexpr Text4 kPnuSpeedPhaseShift = {{L"Velocità sfasa", L"Speed phase shift", L"Vitesse déphasage", L"相移速度"}};
constexpr Text4 kPnuJogSpeed = {{L"Velocità Jog", L"Jog Speed", L"Vitesse Jog", L"点动速度"}};
constexpr Text4 kPnuEncoderSpeed = {{L"Velocità encoder", L"Encoder speed", L"Vitesse codeur", L"编码器速度"}};
constexpr Text4 kPnuMinPosition = {{L"Quota minima", L"Min position", L"Position min", L"最小位置"}};
constexpr Text4 kTagWinder = {{L"Avvolgitore", L"Winder", L"Enrouleur", L"收卷机"}};
constexpr Text4 kTagWireGuide = {{L"Guidafilo", L"Wire-guide", L"Guide-fil", L"导丝器"}};

// Builds names such as "Jog Speed[Winder]". The language indexes both texts directly, so it must
// be 0 to 3.
UnicodeString Tagged(const Text4& name, const Text4& tag, unsigned lang) {
  return UnicodeString(name.t[lang]) + L"[" + tag.t[lang] + L"]";
}

}  // namespace

UnicodeString Vc2VariablePnuName(const VarDescriptor& d) {
  const unsigned lang = UiLang();
  // The descriptor's own name, or an empty string when it has no name list or no entry for the
  // language.
  auto own = [&]() -> UnicodeString {
    return (d.names && d.names[lang]) ? UnicodeString(d.names[lang]) : UnicodeString();
  };
  // The PNU: Profinet key, else the Profibus one (the same number where both exist).
  const uint32_t pnu = d.key[kColProfinet] ? d.key[kColProfinet] : d.key[kColProfibus];
  switch (pnu) {
    // Number 81 changes its meaning with the telegram configured in view 0: the step speed under
    // telegram 124, the descriptor's own name otherwise.
    case 81: return ImgU16(_VC2.DriveImage[0], kVc2OffPrfTelegram) == 124 ? kPnuSpeedStep.t[lang] : own();
    case 127: return kPnuCustomVelocity.t[lang];
    case 664: return Tagged(kPnuSpeedReference, kTagWinder, lang);
    case 675: return Tagged(kPnuMaxPosition, kTagWireGuide, lang);
    case 679: return kPnuSpeedPhaseShift.t[lang];
    // Numbers 685 and 702 share the jog speed text, so the tag is what tells the winder's
    // parameter from the wire guide's.
    case 685: return Tagged(kPnuJogSpeed, kTagWinder, lang);
    case 691: return UnicodeString(kPnuEncoderSpeed.t[lang]) + L"[mm/s]";
    case 701: return Tagged(kPnuMinPosition, kTagWireGuide, lang);
    case 702: return Tagged(kPnuJogSpeed, kTagWireGuide, lang);
    default: return own();
  }
}

UnicodeString Vc2VariablePnuName(int row) {
  // The row number refers to the main table in use at the moment of the call. A row that is not
  // found gives an empty name.
  const VarDescriptor* d = DevRow(&Vc2MainTableInUse(), row);
  return d ? Vc2VariablePnuName(*d) : UnicodeString();
}

// ---- Two-sided piecewise tables ---------------------------------------------------

uint32_t PiecewiseTableSpan(const PiecewiseSegment* segments, uint16_t count) {
  if (!segments) return 0;
  uint32_t span = 0;
  // Adds up the width each segment covers. Segments of 4 steps of 16 and 2 steps of 64 give 64 +
  // 128 = 192. PiecewiseTableValue expects this sum as its span.
  for (uint16_t i = 0; i < count; ++i) span += static_cast<uint32_t>(segments[i].Count) * segments[i].Step;
  return span;
}

float PiecewiseTableValue(int16_t x, const int16_t* positive, const int16_t* negative,
                          const PiecewiseSegment* segments, uint32_t span, uint16_t count) {
  // Zero goes to the negative table, so that table's first point is the value at 0.
  const int16_t* p = x > 0 ? positive : negative;
  if (!p) return 0.0f;
  // Widened before the sign change, because the magnitude of -32768 does not fit in 16 bits.
  const int32_t a = x > 0 ? x : -static_cast<int32_t>(x);
  constexpr unsigned kLast = kPiecewisePoints - 1;
  if (!segments || count == 0) return p[kLast];
  const uint32_t lastStep = segments[count - 1].Step;
  // Magnitudes in the last step before the end of the span take the end point: with span 192 and a
  // last step of 64, everything from 128 up. The signed 64-bit subtraction keeps a span shorter
  // than the step from wrapping to a huge limit.
  if (static_cast<int64_t>(a) >= static_cast<int64_t>(span) - lastStep) return p[kLast];
  for (uint16_t s = 0; s < count; ++s) {
    const PiecewiseSegment& g = segments[s];
    if (a < g.Start || a >= g.End) continue;
    // The shift divides by the step width and First is the segment's first point. Masking the
    // shift count with 31 keeps it defined for a 32-bit value.
    const uint32_t k = (static_cast<uint32_t>(a - g.Start) >> (g.Shift & 31)) + g.First;
    // A point index past the table or a zero step would read outside the
    // points or divide by zero: the table is malformed, give its end value.
    if (k >= kLast || g.Step == 0) return p[k < kLast ? k : kLast];
    const double p0 = p[k];
    const double p1 = p[k + 1];
    // Linear interpolation between two neighbouring points. With Start 0, First 0, Shift 4, Mask
    // 15 and Step 16, a = 40 gives k = 2 and a remainder of 8, halfway: points 100 and 200 yield
    // 150. The mask is applied to a, not to its distance from Start, so a segment must start on a
    // multiple of its step.
    return static_cast<float>(p0 + (p1 - p0) * static_cast<double>(static_cast<uint32_t>(a) & g.Mask) / g.Step);
  }
  // Reached when the magnitude lies in a gap that no segment covers.
  return p[kLast];
}

// ---- Drive sizes -------------------------------------------------------------------

namespace {

constexpr DriveSizeRow kSizesModel0[6] = {
    {1007, 352, 705, {100, 10, 650, 700}, "2,5-5,0A"},
    {2013, 707, 1414, {100, 10, 750, 750}, "5,0-10,0A"},
    {2605, 1130, 2260, {100, 10, 750, 750}, "8,0-16,0A"},
    {2987, 1414, 2828, {100, 10, 850, 850}, "10,0-20,0A"},
    {4247, 1830, 3666, {100, 10, 850, 850}, "13,0-26,0A"},
    {5900, 2828, 5650, {100, 10, 650, 650}, "20,0-40,0A"},
};

constexpr DriveSizeRow kSizesModel1[6] = {
    {459, 212, 424, {100, 10, 700, 700}, "1,5-3,0A"},
    {612, 282, 564, {100, 10, 800, 800}, "2,0-4,0A"},
    {918, 424, 848, {100, 10, 750, 750}, "3,0-6,0A"},
    {1225, 564, 1128, {100, 10, 800, 800}, "4,0-8,0A"},
    {1838, 846, 1692, {100, 10, 850, 850}, "6,0-12,0A"},
    {3063, 846, 2546, {100, 10, 850, 850}, "6,0-18,0A"},
};

// Shared by models 2 and 3. The last row, 12-24A, stands out of ascending order, so do not take a
// row's position as its rank by current; the sorted copy is a separate array.
constexpr DriveSizeRow kSizesModel23[14] = {
    {489, 212, 424, {100, 10, 700, 750}, "1.5-3.0A"},
    {985, 424, 849, {100, 10, 700, 750}, "3.0-6.0A"},
    {1642, 707, 1414, {100, 10, 700, 750}, "5.0-10A"},
    {1833, 849, 1697, {100, 10, 700, 750}, "6.0-12A"},
    {3667, 1414, 2828, {100, 10, 700, 750}, "10-20A"},
    {6111, 2828, 5657, {100, 10, 700, 750}, "20-40A"},
    {10890, 4950, 9899, {50, 10, 700, 750}, "35-70A"},
    {14559, 6364, 12728, {50, 10, 700, 750}, "45-90A"},
    {23016, 10607, 21213, {50, 10, 700, 750}, "75-150A"},
    {38985, 14142, 35355, {50, 10, 850, 850}, "100-250A"},
    {59975, 21213, 53033, {40, 10, 850, 850}, "150-375A"},
    {78955, 28284, 70710, {25, 10, 850, 850}, "200-500A"},
    {78955, 42600, 70710, {25, 10, 850, 850}, "300-500A"},
    {3667, 1697, 3394, {80, 10, 700, 750}, "12-24A"},
};

// Filled by Vc2SortDriveSizeTables. The lengths must match the constant tables above and the row
// counts in g_sizeTables.
DriveSizeRecord g_sorted0[6];
DriveSizeRecord g_sorted1[6];
DriveSizeRecord g_sorted23[14];

DriveSizeTableDescriptor g_sizeTables[kVc2DriveSizeGroups] = {
    {kSizesModel0, g_sorted0, 6},
    {kSizesModel1, g_sorted1, 6},
    {kSizesModel23, g_sorted23, 14},
};

std::once_flag g_sortedOnce;

// call_once makes concurrent first callers wait until the sorting is finished.
// Vc2SortDriveSizeTables must therefore not call a function that comes back here, or it would wait
// for itself.
void EnsureSorted() { std::call_once(g_sortedOnce, [] { Vc2SortDriveSizeTables(); }); }

}  // namespace

void Vc2SortDriveSizeTables() {
  // Listed in the order of g_sizeTables, because one index g picks both the source table and its
  // destination. The constant tables are left as they are.
  DriveSizeRecord* sorted[kVc2DriveSizeGroups] = {g_sorted0, g_sorted1, g_sorted23};
  for (unsigned g = 0; g < kVc2DriveSizeGroups; ++g)
    SortDriveSizeRows(g_sizeTables[g].Table, sorted[g], g_sizeTables[g].Rows);
}

const DriveSizeTableDescriptor& Vc2DriveSizeTableOfModel(unsigned model) {
  EnsureSorted();
  // Sorting comes first, so the descriptor handed out refers to filled arrays. Models from 2 up
  // share the third table.
  return g_sizeTables[model == 0 ? 0 : model == 1 ? 1 : 2];
}

uint16_t Vc2FindDriveSizeRow(const DriveSizeTableDescriptor& desc, uint16_t code) {
  EnsureSorted();
  const int32_t p = DriveSizeRowPosition(desc, code);
  // 0xFFFF is the answer for "not found", so a position that would equal or exceed it is reported
  // the same way and cannot be mistaken for a row.
  return p < 0 || p >= 0xFFFF ? 0xFFFF : static_cast<uint16_t>(p);
}

