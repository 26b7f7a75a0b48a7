/*
 * Builds two tabs of six value rows, output and input, and keeps their captions in step with the
 * image fields. LoadPage writes every caption from the image; PageRefresh then compares each field
 * with its read-back bytes, copies a changed one into the image and rewrites that caption.
 * Loading, refreshing and changing language all format through ValueText, so a value reads the
 * same whichever path drew it. The tab and row numbers index the line's fields and the panels
 * alike, and the unit's lists follow the tab numbers, so these orders must stay in agreement.
 */
#include "pages/fieldbus/canopen/EcatSmSyncPage.h"

#include <cstring>
#include <string>

#include "core/ByteOrder.h"
#include "core/VarDescriptor.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "pages/CiA301Cells.h"
#include "pages/PageBlocks.h"
#include "pages/fieldbus/logic/EcatDecode.h"

namespace {

using Frame = TEcatSmSyncFrame;

const LangText4 kTitle = {{L"Sincronizzazione", L"Synchronization", L"Synchronisation", L"同步"}};

}  // namespace

// The mask keeps the index inside the two tabs, so a tab of 2 would yield the output list again.
// The items follow the Row order.
PageWatchList EcatSmSyncroList(const EcatSmSyncroLine& line, unsigned tab) {
  const DictImageField* f = line.fields[tab & 1u];
  return PageWatchList(*line.page,
                       {PageImg(f[0]), PageImg(f[1]), PageImg(f[2]), PageImg(f[3]), PageImg(f[4]), PageImg(f[5])});
}

TEcatSmSyncFrame::TEcatSmSyncFrame(TComponent* owner, uint8_t view,
                                                                   const EcatSmSyncroLine& line)
    : TPageFrame(owner, view, line.width, line.height, *line.page), sync_(line) {
  GroupBox_DS301_synchronization = NewTitleGroup(Panel_frm, 16);
  PageControl_smsyncro = new TPageControl(this);
  PageControl_smsyncro->Parent = GroupBox_DS301_synchronization;
  PageControl_smsyncro->Align = alClient;
  for (unsigned tab : {kOutput, kInput}) {
    // The same captions in every language.
    TTabSheet* t = NewSheet(this, PageControl_smsyncro, true, tab == kOutput ? L"Output" : L"Input");
    (tab == kOutput ? TabSheet_output : TabSheet_input) = t;
    for (unsigned r = 0; r < kRows; ++r) {
      Panel_str[tab][r] = NewRowPanel(t, 26);
      Panel_dat[tab][r] = NewValuePanel(this, Panel_str[tab][r], r == kSyncMode && tab == kOutput ? 150 : 110);
    }
    // Without this flag the fixed panel pointers stay null, so code using them must test for that.
    // Their captions are set here once and do not follow the language.
    if (line.sync0Rows)
      for (unsigned r = 0; r < 2; ++r) {
        Panel_fixed_str[tab][r] = NewRowPanel(t, 26);
        Panel_fixed_str[tab][r]->Caption = r == 0 ? L"Sync0 cycle time" : L"Cycle time small cnt";
        Panel_fixed_dat[tab][r] = NewValuePanel(this, Panel_fixed_str[tab][r], 110);
      }
  }
  PageControl_smsyncro->ActivePageIndex = 0;
}

// A null field or an index out of range gives the placeholder before a byte is read. Otherwise the
// field must hold two bytes for the two mode rows and four for the times.
UnicodeString TEcatSmSyncFrame::ValueText(unsigned tab, unsigned row, const uint8_t* field) const {
  if (!field || tab > kInput || row >= kRows) return kPageNoValue;
  switch (row) {
    case kSyncMode: {
      const uint16_t type = byteorder::Le16(field);
      // The output type by its text ("-----" outside the table), the
      // input type as its number in hexadecimal, on load and refresh alike.
      if (tab == kOutput) return EcatSyncTypeText(type, static_cast<uint8_t>(UiLang()));
      return PageHexWord(type);
    }
    case kSyncModeSupported: return PageHexWord(byteorder::Le16(field));
    default: {
      // Times in ns, signed or unsigned as the dictionary types them.
      const uint32_t time = byteorder::Le32(field);
      // The same four bytes read differently by type: FF FF FF FF shows as -1 for kTypeI32 and as
      // 4294967295 for another type.
      if (sync_.fields[tab][row].type == kTypeI32) return std::to_wstring(static_cast<int32_t>(time));
      return std::to_wstring(time);
    }
  }
}

void TEcatSmSyncFrame::LoadPage() {
  for (unsigned tab : {kOutput, kInput})
    for (unsigned r = 0; r < kRows; ++r)
      Panel_dat[tab][r]->Caption = ValueText(tab, r, Field<uint8_t>(sync_.fields[tab][r]));
}

void TEcatSmSyncFrame::TextsPage() {
  GroupBox_DS301_synchronization->Caption = Tx(kTitle);
  // Labels are looked up through the field's image address, and only while the control source uses
  // a CiA 301 bus; otherwise the row captions are left as they were.
  if (CiA301Bus(ViewControlSource()))
    for (unsigned tab : {kOutput, kInput})
      for (unsigned r = 0; r < kRows; ++r)
        ShowParamLabel(Field<uint8_t>(sync_.fields[tab][r]), Panel_str[tab][r], ViewIndex);
  // The output type's text follows the language.
  Panel_dat[kOutput][kSyncMode]->Caption = ValueText(kOutput, kSyncMode, Field<uint8_t>(sync_.fields[kOutput][kSyncMode]));
}

void TEcatSmSyncFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (ViewIndex != 0 || !gate.linkNormal) return;
  for (unsigned tab : {kOutput, kInput})
    for (unsigned r = 0; r < kRows; ++r) {
      uint8_t* shown = Field<uint8_t>(sync_.fields[tab][r]);
      const uint8_t size = sync_.fields[tab][r].size;
      const void* rb = ReadBack(shown);
      // A field without read-back data, or with bytes equal to the image, is skipped, so its
      // caption is not touched.
      if (!rb || std::memcmp(rb, shown, size) == 0) continue;
      // The copy comes before the caption because ValueText formats the image bytes. It also makes
      // the next comparison equal; without it the row would be rewritten at every refresh.
      std::memcpy(shown, rb, size);
      Panel_dat[tab][r]->Caption = ValueText(tab, r, shown);
    }
}

void TEcatSmSyncFrame::ResolveLists() {
  // The objects have a bus address under CANopen and EtherCAT only.
  if (!CiA301Bus(ViewControlSource())) return;
  for (PageWatchList* l : Unit()->Lists()) l->Resolve();
}

void TEcatSmSyncFrame::BuildCycle(PageRequestCycle& cycle) {
  // Only the list of the shown tab; the other tab keeps its last values.
  if (!CiA301Bus(ViewControlSource())) return;
  // Any page index other than 1, including -1 for no active page, selects the output list. The
  // unit's lists must therefore be stored output first, input second.
  cycle.List(*Unit()->Lists()[PageControl_smsyncro->ActivePageIndex == 1 ? kInput : kOutput]);
}

