/*
 * Adds to the telegram map page what the assembly maps need below each of the two lists: a row
 * with the length in bytes and a row with the assembly instance. Lengths are worked out from the
 * record at each call, while an instance is one byte among the line's live values.
 * EipInstanceWatch and InstanceByte both find that byte through InstanceField, so polling, display
 * and SyncInstances agree on its place.
 */
#include "pages/fieldbus/eip/EipMapPage.h"

#include <string>

#include "core/Globvar.h"
#include "pages/FieldBusTexts.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kTxtLength = {{L"Lunghezza [Bytes]", L"Length [Bytes]", L"Longueur [octets]", L"长度 [字节]"}};
const LangText4 kTxtOutputInstance = {
    {L"Istanza assembly output", L"Output assembly instance", L"Instance assembly de sortie", L"输出组件实例"}};
const LangText4 kTxtInputInstance = {
    {L"Istanza assembly input", L"Input assembly instance", L"Instance assembly d'entrée", L"输入组件实例"}};
const wchar_t* const kNone = L"---";

// Any list other than kMapSetList gets the input instance, so the loops over 0 and 1 can pass
// their index as it is.
const DictLiveField& InstanceField(const EipMapPageLine& line, int list) {
  return list == kMapSetList ? *line.outputInstance : *line.inputInstance;
}

}  // namespace

PageWatchField EipInstanceWatch(int list, const EipMapPageLine& line) {
  const DictLiveField& f = InstanceField(line, list);
  return PageLive(f.offset, 1, f.offset + 2);
}

// The pointer leads into the live values themselves: SyncInstances writes through it, although the
// method is const.
uint8_t* TEipMapFrame::InstanceByte(int list) const {
  return eipLine_->line->liveBytes() + InstanceField(*eipLine_, list).offset;
}

// Only the address of the line is kept, so the line must outlive the frame.
TEipMapFrame::TEipMapFrame(TComponent* owner, uint8_t view, int height, const EipMapPageLine& line)
    : TTelegramMapFrame(owner, view, height, *line.line), eipLine_(&line) {
  // Both group boxes are used as parents here, so they must exist once the base constructor is
  // done. The arrays below hold addresses of the panel members, which lets one loop fill both
  // sets.
  TGroupBox* groups[2] = {GroupBox_MapSet, GroupBox_MapMis};
  TPanel** sizeStr[2] = {&Panel_RifSize_str, &Panel_MisSize_str};
  TPanel** sizeDat[2] = {&Panel_RifSize_dat, &Panel_MisSize_dat};
  TPanel** instStr[2] = {&Panel_IstanceRif_str, &Panel_IstanceMis_str};
  TPanel** instDat[2] = {&Panel_IstanceRif_dat, &Panel_IstanceMis_dat};
  for (int list = 0; list < 2; ++list) {
    TPanel* rows = NewBlankPanel(this, groups[list], alBottom, 0, 56);
    *sizeStr[list] = NewPlainPanel(this, rows, 4, 1, 300, 24);
    *sizeDat[list] = NewTextPanel(this, *sizeStr[list], 220, 0, 70, true);
    *instStr[list] = NewPlainPanel(this, rows, 4, 28, 300, 24);
    *instDat[list] = NewTextPanel(this, *instStr[list], 220, 0, 70, true);
  }
}

UnicodeString TEipMapFrame::IdCell(uint16_t id) const { return EipIdText(id); }

UnicodeString TEipMapFrame::ActiveIdCell(uint16_t id) { return L"[" + EipIdText(id) + L"]"; }

// A null and an empty unit both leave the name bare; otherwise the unit follows without a space,
// as in "Speed[rpm]".
UnicodeString TEipMapFrame::WithUnit(UnicodeString name, const VarDescriptor& d) {
  if (d.unit && *d.unit) name += UnicodeString(L"[") + d.unit + L"]";
  return name;
}

// The mask keeps the language index within 0..3. A missing name table and a missing entry both
// show "---".
UnicodeString TEipMapFrame::NameCell(uint16_t, int, const VarDescriptor& d) const {
  const wchar_t* n = d.names ? d.names[UiLang() & 3] : nullptr;
  return n ? UnicodeString(n) : UnicodeString(kNone);
}

void TEipMapFrame::ShowLengths(bool values) {
  if (!values) {
    Panel_RifSize_dat->Caption = kNone;
    Panel_MisSize_dat->Caption = kNone;
    return;
  }
  const uint8_t* r = Record();
  Panel_RifSize_dat->Caption = std::to_wstring(EipMapListBytes(r, kMapSetList, *eipLine_->dict));
  Panel_MisSize_dat->Caption = std::to_wstring(EipMapListBytes(r, kMapActList, *eipLine_->dict));
}

// The live bytes are read only when values is true.
void TEipMapFrame::ShowInstances(bool values) {
  Panel_IstanceRif_dat->Caption = values ? UnicodeString(std::to_wstring(*InstanceByte(kMapSetList))) : kNone;
  Panel_IstanceMis_dat->Caption = values ? UnicodeString(std::to_wstring(*InstanceByte(kMapActList))) : kNone;
}

void TEipMapFrame::SyncInstances() {
  for (int list = 0; list < 2; ++list) {
    uint8_t* shown = InstanceByte(list);
    const auto* rb = static_cast<const uint8_t*>(ReadBack(shown));
    // Without a received byte, or with an equal one, byte and caption stay as they are. With 100
    // shown and 101 received, the live byte becomes 101 and the caption "101".
    if (!rb || *rb == *shown) continue;
    *shown = *rb;
    (list == kMapSetList ? Panel_IstanceRif_dat : Panel_IstanceMis_dat)->Caption = std::to_wstring(*shown);
  }
}

void TEipMapFrame::ListTexts() {
  GroupBox_MapSet->Caption = Tx(fieldbustext::kMapReferences);
  GroupBox_MapMis->Caption = Tx(fieldbustext::kMapActualValues);
  Panel_NumSet_str->Caption = Tx(fieldbustext::kMapReferenceCount);
  Panel_NumMis_str->Caption = Tx(fieldbustext::kMapActualValueCount);
  Panel_RifSize_str->Caption = Tx(kTxtLength);
  Panel_MisSize_str->Caption = Tx(kTxtLength);
  Panel_IstanceRif_str->Caption = Tx(kTxtOutputInstance);
  Panel_IstanceMis_str->Caption = Tx(kTxtInputInstance);
  ShowLists();
}
