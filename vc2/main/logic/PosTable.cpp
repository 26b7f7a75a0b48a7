/*
 * Turns raw position-table bytes into what a grid draws: decoded records, setting fields, row
 * groups, column layouts, texts and row looks. The grid variant is the key to most of it, as it
 * selects the column set, the titles and the way rows are marked. PosTableBuildGroups has to run
 * before PosGridRow is asked about a group marking, because PosGridRow reads the group bytes and
 * not the records; a changed end action therefore needs a rebuild. The functions share only
 * constant tables, and callers own every buffer.
 */
#include "vc2/main/logic/PosTable.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/ByteOrder.h"
#include "core/LinkRecords.h"
#include "vc2/main/logic/Vc2InputRules.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using P = PosGridColumn;

// Indexed by the numeric value of PosGridColumn, so the order must follow that enum. Velocity
// appears twice because Speed and TableSpeed are separate columns with the same title.
const LangText4 kTitles[] = {
    {{L"N°", L"N°", L"N°", L"序号"}},
    drivetext::kPosition,
    drivetext::kVelocity,
    {{L"Accel.", L"Accel.", L"Accél.", L"加速"}},
    {{L"Decel.", L"Decel.", L"Décél.", L"减速"}},
    drivetext::kTime,
    drivetext::kAbsoRela,
    {{L"Modo vel.", L"Vel. mode", L"Mode vit.", L"速度模式"}},
    {{L"Impost. pos.", L"Setting pos.", L"Réglage pos.", L"位置设置"}},
    treetext::kOutput,
    drivetext::kVelocity,
};
const LangText4 kIndexSelect = {{L"Index/N°", L"Index/N°", L"Index/N°", L"索引/序号"}};
const LangText4 kIndexSpeed = {{L"Indice", L"Index", L"Index", L"索引"}};
const LangText4 kSpeedSetting = {{L"Impost. vel.", L"Setting speed", L"Réglage vit.", L"速度设置"}};

const LangText4 kAbsRel[2] = {{{L"Assoluta", L"Absolute", L"Absolue", L"绝对"}},
                              {{L"Relativa", L"Relative", L"Relative", L"相对"}}};
const LangText4 kSpeedSource[2] = {{{L"Dati tab-rec", L"Tab-rec data", L"Données tab-rec", L"表记录数据"}},
                                   {{L"Da analogico 1", L"From analog 1", L"De l'analogique 1", L"来自模拟 1"}}};
// Indexed by the end-action field; its value 3 has no entry, so readers must test for less than 3
// first.
const LangText4 kEndAction[3] = {
    {{L"Stop posizione", L"Stop position", L"Arrêt position", L"停止位置"}},
    {{L"Unione pos succ.", L"Blend next pos.", L"Enchaîner pos. suiv.", L"衔接下一位置"}},
    {{L"Ritorna pos. iniziale", L"Return start pos.", L"Retour pos. initiale", L"返回起始位置"}}};

// Indexed by the numeric value of PosGridVariant, so a new variant needs its set at the matching
// place. Unlisted trailing entries are zero, which equals PosGridColumn::Index, so loops must stop
// at Count and not at the array size.
const PosGridColumnSet kSets[] = {
    // ModbusSelect
    {9,
     {P::Index, P::Position, P::Speed, P::Accel, P::Decel, P::Dwell, P::AbsRel, P::SpeedSource, P::EndAction},
     {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    // ModbusCyclicAuto
    {8,
     {P::Index, P::Position, P::Speed, P::Accel, P::Decel, P::Dwell, P::AbsRel, P::SpeedSource},
     {0, 1, 2, 3, 4, 5, 6, 7}},
    // ModbusCyclicManual: no dwell time, the setting columns take widths 6 and 7
    {7, {P::Index, P::Position, P::Speed, P::Accel, P::Decel, P::AbsRel, P::SpeedSource}, {0, 1, 2, 3, 4, 6, 7}},
    // ModbusInputStart
    {10,
     {P::Index, P::Position, P::Speed, P::Accel, P::Decel, P::Dwell, P::AbsRel, P::SpeedSource, P::EndAction,
      P::Output},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    // Profinet
    {8,
     {P::Index, P::Position, P::Speed, P::Accel, P::Decel, P::Dwell, P::AbsRel, P::EndAction},
     {0, 1, 2, 3, 4, 5, 6, 7}},
    // EtherNetIp
    {8,
     {P::Index, P::Position, P::Speed, P::Accel, P::Decel, P::Dwell, P::AbsRel, P::EndAction},
     {0, 1, 2, 3, 4, 5, 6, 7}},
    // SpeedTable
    {5, {P::Index, P::TableSpeed, P::Accel, P::Decel, P::SpeedSource}, {0, 1, 2, 3, 4}},
    // CylinderSelect
    {8,
     {P::Index, P::Position, P::Speed, P::Accel, P::Decel, P::Dwell, P::AbsRel, P::EndAction},
     {0, 1, 2, 3, 4, 5, 6, 7}},
    // CylinderStart
    {9,
     {P::Index, P::Position, P::Speed, P::Accel, P::Decel, P::Dwell, P::AbsRel, P::EndAction, P::Output},
     {0, 1, 2, 3, 4, 5, 6, 7, 8}},
};
// Catches a missing or extra set at compile time, but not two sets in the wrong order. The literal
// 9 in SetOf must change along with it.
static_assert(sizeof kSets / sizeof kSets[0] == 9, "one column set per variant");

// A value outside the enum falls back to the first set, so the returned reference is valid for any
// input.
const PosGridColumnSet& SetOf(PosGridVariant v) {
  const auto i = static_cast<unsigned>(v);
  return kSets[i < 9 ? i : 0];
}

}  // namespace

// Reached through DesignWidthIndex and not by column number: in the manual cyclic set, column 5
// has index 6 and so takes 104, skipping the dwell width 102.
const int kPosGridModbusDesignWidths[10] = {59, 105, 104, 104, 106, 102, 104, 115, 146, 77};
const LangText4 kPosTableTitle = {{L"Tabella Quote", L"Position table", L"Table des positions", L"位置表"}};
const LangText4 kPosBlendRefused = {
    {L"Impostazione non consentita!", L"Setting not permitted!", L"Réglage non autorisé !", L"不允许此设置！"}};

bool PosTableRead(const uint8_t* table, unsigned k, PosTableRecord& out) {
  // Cleared before the checks so that a refused read leaves no values of an earlier record in out.
  out = PosTableRecord{};
  if (!table || k >= kPosTableRecords) return false;
  // The pointer is to record 0 of the table, not to the start of the drive image; record 2, for
  // example, begins at byte 40.
  const uint8_t* r = table + kPosTableRecordSize * k;
  out.Position = static_cast<int32_t>(byteorder::Le32(r + kPosRecPosition));
  out.Speed = byteorder::Le32(r + kPosRecSpeed);
  out.Accel = byteorder::Le32(r + kPosRecAccel);
  out.Decel = byteorder::Le32(r + kPosRecDecel);
  out.Dwell = byteorder::Le16(r + kPosRecDwell);
  out.Setting = byteorder::Le16(r + kPosRecSetting);
  return true;
}

unsigned PosSettingShift(PosSettingField f) {
  switch (f) {
    case PosSettingField::AbsRel: return 0;
    case PosSettingField::SpeedSource: return 1;
    case PosSettingField::EndAction: return 2;
    case PosSettingField::Output: return 4;
  }
  return 0;
}

unsigned PosSettingWidth(PosSettingField f) {
  switch (f) {
    case PosSettingField::AbsRel:
    case PosSettingField::SpeedSource: return 1;
    case PosSettingField::EndAction: return 2;
    case PosSettingField::Output: return 3;
  }
  return 1;
}

unsigned PosSettingGet(uint16_t word, PosSettingField f) {
  // Shifts the field down to bit 0 and masks it to its width. Word 0x35 gives AbsRel 1,
  // SpeedSource 0, EndAction 1 and Output 3.
  return (word >> PosSettingShift(f)) & ((1u << PosSettingWidth(f)) - 1u);
}

// Clears the field, then inserts the value cut to the field's width, so an oversized value can't
// spill into its neighbours. Setting EndAction to 2 in 0x0083 uses mask 0x0C and yields 0x008B.
uint16_t PosSettingWith(uint16_t word, PosSettingField f, unsigned value) {
  const unsigned mask = ((1u << PosSettingWidth(f)) - 1u) << PosSettingShift(f);
  return static_cast<uint16_t>((word & ~mask) | ((value << PosSettingShift(f)) & mask));
}

// Walks the table once, deriving each row's group from the record above it. End actions stop,
// blend, stop on records 0 to 2 give entries 0 to 3 the group numbers 0, 1, 1, 2 and the flags
// 0x02, 0x00, 0x01, 0x02. The table must hold 1280 bytes and groups 129; neither pointer is
// checked.
void PosTableBuildGroups(const uint8_t* table, uint8_t* groups) {
  // Record 0 has no record above it, so it always starts group 0, with the parity bit set.
  groups[0] = 0;
  groups[1] = 0x02;
  unsigned parity = 1;
  unsigned count = 0;
  for (unsigned k = 1; k < kPosTableRecords; ++k) {
    // The end action of the record above decides whether row k + 1 starts
    // a group; the last record's is never looked at.
    const uint16_t above = byteorder::Le16(table + kPosTableRecordSize * (k - 1) + kPosRecSetting);
    const unsigned e = PosSettingGet(above, PosSettingField::EndAction);
    uint8_t flags = 0;
    // End action 3 joins rows just as blend does, although it has a different cell text.
    if (e == kPosEndBlend || e == 3) {
      flags = 0x01;
    } else {
      // Parity flips only when a group starts, so all rows of one group share a background.
      parity ^= 1u;
      ++count;
    }
    if (parity) flags |= 0x02;
    groups[2 * k] = static_cast<uint8_t>(count);
    groups[2 * k + 1] = flags;
  }
  // Group 0 isn't counted here, so the table has one group more than this byte says.
  groups[2 * kPosTableRecords] = static_cast<uint8_t>(count);
}

const PosGridColumnSet& PosGridColumns(PosGridVariant v) { return SetOf(v); }

// Returns -1 for Position on the speed table, whose set carries TableSpeed instead.
int PosGridColumnOf(PosGridVariant v, PosGridColumn c) {
  const PosGridColumnSet& s = SetOf(v);
  for (int i = 0; i < s.Count; ++i)
    if (s.Columns[i] == c) return i;
  return -1;
}

// An outside column yields the same value as column 0, so a caller that must tell them apart has
// to compare with Count.
PosGridColumn PosGridColumnAt(PosGridVariant v, int col) {
  const PosGridColumnSet& s = SetOf(v);
  return col >= 0 && col < s.Count ? s.Columns[col] : PosGridColumn::Index;
}

PosGridMarking PosGridMarkingOf(PosGridVariant v) {
  switch (v) {
    case PosGridVariant::ModbusCyclicAuto:
    case PosGridVariant::ModbusCyclicManual: return PosGridMarking::Cycle;
    case PosGridVariant::ModbusInputStart:
    case PosGridVariant::CylinderStart: return PosGridMarking::StartGroups;
    case PosGridVariant::SpeedTable: return PosGridMarking::Plain;
    default: return PosGridMarking::Groups;
  }
}

// Makes the speed table count from 0, while the other grids count from 1.
int PosGridRowLabel(PosGridVariant v, int r) { return v == PosGridVariant::SpeedTable ? r - 1 : r; }

PosGridVariant MdbPosTableVariant(uint16_t mode, uint16_t positionFlag2) {
  if (mode == 2) return PosGridVariant::ModbusSelect;
  if (mode == 4) return PosGridVariant::ModbusInputStart;
  return (positionFlag2 & 1u) ? PosGridVariant::ModbusCyclicAuto : PosGridVariant::ModbusCyclicManual;
}

UnicodeString PosGridTitle(PosGridVariant v, int col, unsigned lang) {
  // Keeps the index inside the four languages of a LangText4; 4 wraps to 0.
  lang &= 3u;
  const PosGridColumnSet& s = SetOf(v);
  if (col < 0 || col >= s.Count) return UnicodeString();
  const PosGridColumn c = s.Columns[col];
  if (c == PosGridColumn::Index) {
    switch (v) {
      case PosGridVariant::ModbusCyclicAuto:
      case PosGridVariant::ModbusCyclicManual: return kTitles[0].Text[lang];
      case PosGridVariant::SpeedTable: return kIndexSpeed.Text[lang];
      default: return kIndexSelect.Text[lang];
    }
  }
  // On the speed table this column chooses where the speed comes from, so it takes a title of its
  // own.
  if (v == PosGridVariant::SpeedTable && c == PosGridColumn::SpeedSource) return kSpeedSetting.Text[lang];
  return kTitles[static_cast<unsigned>(c)].Text[lang];
}

UnicodeString PosGridCellText(PosGridColumn c, const PosTableRecord& rec, unsigned lang) {
  lang &= 3u;
  switch (c) {
    case PosGridColumn::Position:
    // Both columns read the same signed field at offset 0; only the title differs.
    case PosGridColumn::TableSpeed: return std::to_wstring(rec.Position);
    case PosGridColumn::Speed: return std::to_wstring(rec.Speed);
    case PosGridColumn::Accel: return std::to_wstring(rec.Accel);
    case PosGridColumn::Decel: return std::to_wstring(rec.Decel);
    case PosGridColumn::Dwell: return std::to_wstring(rec.Dwell);
    case PosGridColumn::AbsRel: return kAbsRel[PosSettingGet(rec.Setting, PosSettingField::AbsRel)].Text[lang];
    case PosGridColumn::SpeedSource:
      return kSpeedSource[PosSettingGet(rec.Setting, PosSettingField::SpeedSource)].Text[lang];
    case PosGridColumn::EndAction: {
      // 3 is never written by the pages: it has no text of its own.
      const unsigned e = PosSettingGet(rec.Setting, PosSettingField::EndAction);
      return e < 3 ? UnicodeString(kEndAction[e].Text[lang]) : UnicodeString(L"-----");
    }
    case PosGridColumn::Output: {
      const unsigned o = PosSettingGet(rec.Setting, PosSettingField::Output);
      // Field value 0 means no output, so the number shown is one lower: 3 reads "Out2".
      return o == 0 ? UnicodeString(L"Null") : UnicodeString(L"Out" + std::to_wstring(o - 1));
    }
    case PosGridColumn::Index: break;
  }
  return UnicodeString();
}

bool PosGridIsCombo(PosGridColumn c) {
  return c == PosGridColumn::AbsRel || c == PosGridColumn::SpeedSource || c == PosGridColumn::EndAction ||
         c == PosGridColumn::Output;
}

// The output counts include the "Null" item, so model 0 offers Null, Out0 and Out1.
unsigned PosGridComboItemCount(PosGridColumn c, unsigned model) {
  switch (c) {
    case PosGridColumn::AbsRel:
    case PosGridColumn::SpeedSource: return 2;
    case PosGridColumn::EndAction: return 3;
    case PosGridColumn::Output: return model == 0 ? 3 : model == 1 ? 4 : 8;
    default: return 0;
  }
}

// Item numbers equal the field values stored in the setting word. The model isn't known here, so
// the caller limits the output items with PosGridComboItemCount; an item beyond the texts gives an
// empty string.
UnicodeString PosGridComboItem(PosGridColumn c, unsigned item, unsigned lang) {
  lang &= 3u;
  switch (c) {
    case PosGridColumn::AbsRel: return item < 2 ? kAbsRel[item].Text[lang] : L"";
    case PosGridColumn::SpeedSource: return item < 2 ? kSpeedSource[item].Text[lang] : L"";
    case PosGridColumn::EndAction: return item < 3 ? kEndAction[item].Text[lang] : L"";
    case PosGridColumn::Output:
      return item == 0 ? UnicodeString(L"Null") : item < 8 ? UnicodeString(L"Out" + std::to_wstring(item - 1)) : L"";
    default: return UnicodeString();
  }
}

// Columns without a setting field also map to AbsRel, so check PosGridIsCombo before writing
// through the result, or bit 0 would change.
PosSettingField PosGridSettingField(PosGridColumn c) {
  switch (c) {
    case PosGridColumn::SpeedSource: return PosSettingField::SpeedSource;
    case PosGridColumn::EndAction: return PosSettingField::EndAction;
    case PosGridColumn::Output: return PosSettingField::Output;
    default: return PosSettingField::AbsRel;
  }
}

unsigned PosTableStartInputCount(const uint8_t* image, uint16_t controlSource, unsigned model, uint16_t controlType) {
  if (!image) return 0;
  const unsigned inputs = Vc2InputLayout(model).Total;
  unsigned count = 0;
  // I/O control with a different control type doesn't end in 0 at once: it goes on to the Modbus
  // test below.
  if (controlSource == kBusIo && byteorder::Le16(image + 140) == controlType) {
    for (unsigned j = 0; j < inputs && j < kVc2MaxInputs; ++j)
      if (Vc2InputFields[j].Digital && byteorder::Le16(image + Vc2InputFields[j].Digital) == FUNC_SELECT_START) ++count;
  } else if (byteorder::Le16(image + 6404) == controlType) {
    for (unsigned j = 0; j < inputs && j < kVc2MaxInputs; ++j)
      if (Vc2InputFields[j].Modbus && byteorder::Le16(image + Vc2InputFields[j].Modbus) == BUS_FUNC_SELECT_START)
        ++count;
  }
  return count;
}

// Reads groups only for the two group markings. Row 0 and rows past the table get the default
// look, without even the active mark.
PosGridRowLook PosGridRow(const PosGridState& s, const uint8_t* groups, int r) {
  PosGridRowLook look;
  if (r < 1 || r > static_cast<int>(kPosTableRecords)) return look;
  const unsigned k = static_cast<unsigned>(r - 1);
  look.Active = s.ActiveRow == r;
  switch (s.Marking) {
    case PosGridMarking::Cycle:
      // With a cycle length of 5, rows 1 to 5 are yellow and row 6 onwards has grey text.
      look.Yellow = r <= s.CycleLength;
      look.GreyText = r > s.CycleLength;
      break;
    case PosGridMarking::Plain: break;
    case PosGridMarking::Groups:
    case PosGridMarking::StartGroups: {
      // Inverted parity: the first group keeps the window colour and the second is yellow.
      look.Yellow = !PosGroupParity(groups, k);
      look.Badge = PosGroupStarts(groups, k);
      look.BadgeNumber = PosGroupNumber(groups, k);
      // Group numbers start at 0, so a start count of 2 leaves groups 0 and 1 normal and greys
      // group 2 onwards; a count of 0 greys them all.
      const bool unselected = s.Marking == PosGridMarking::StartGroups && PosGroupNumber(groups, k) >= s.StartCount;
      look.GreyText = unselected;
      look.GreyBadge = unselected;
      break;
    }
  }
  // Comes after the marking so that it overrides it; badge and background stay as they were set.
  if (!s.Online) look.GreyText = true;
  return look;
}

// Compared while still unsigned, so a value such as 0xFFFFFFFF becomes 0 (no row) and not a
// negative row.
int PosGridRowOfIndex(uint32_t index) { return index < kPosTableRecords ? static_cast<int>(index) + 1 : 0; }

int PosGridRowOfNumber(uint32_t number) {
  return number >= 1 && number <= kPosTableRecords ? static_cast<int>(number) : 0;
}

// Full scale depends on the model: input 1024 with maximum speed 3000 gives 1500 on model 0, and
// so does 16384 on model 2. A negative input gives a negative speed.
int64_t SpeedTableAnalogReference(int16_t analogInput1, uint32_t maximumSpeed, unsigned model) {
  // Kept in single precision before the double product, so a maximum speed above 2^24 may be
  // rounded; changing the type can shift the truncated result.
  const float scale = static_cast<float>(maximumSpeed) / (model >= 2 ? 32768.0f : 2048.0f);
  return static_cast<int64_t>(std::trunc(static_cast<double>(analogInput1) * static_cast<double>(scale)));
}
