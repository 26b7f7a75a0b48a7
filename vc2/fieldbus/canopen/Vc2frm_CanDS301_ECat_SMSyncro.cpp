#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_ECat_SMSyncro.h"

#include <cstring>
#include <string>

#include "core/ByteOrder.h"
#include "core/forms/ParamDisplay.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/main/logic/EcatDecode.h"

namespace {

using namespace Vc2Fields;
using Frame = TVC2Frame_CanDS301_ECat_SMSyncro;

const LangText4 kTitle = {{L"Sincronizzazione", L"Synchronization", L"Synchronisation", L"同步"}};

// The fields of each tab, in row order (sub-indices 1, 2, 4, 5, 6, 9).
const DictImageField kFields[2][Frame::kRows] = {
    {kSynchronizationType_6920, kCycleTime_6924, kSynchronizationTypesSupported_6928, kMinimumCycleTime_6932,
     kCalcAndCopyTime_6936, kDelayTime_6940},
    {kSynchronizationType_6952, kCycleTime_6956, kSynchronizationTypesSupported_6960, kMinimumCycleTime_6964,
     kCalcAndCopyTime_6968, kDelayTime_6972}};

#define SYNC_LIST(t)                                                                                                   \
  Vc2WatchList {                                                                                                       \
    Vc2Img(kFields[t][0]), Vc2Img(kFields[t][1]), Vc2Img(kFields[t][2]), Vc2Img(kFields[t][3]), Vc2Img(kFields[t][4]), \
        Vc2Img(kFields[t][5])                                                                                          \
  }
Vc2WatchList g_lists[2] = {SYNC_LIST(0), SYNC_LIST(1)};
#undef SYNC_LIST

Vc2PageUnit g_unit{"Vc2frm_CanDS301_ECat_SMSyncro", Vc2MakeFrame<Frame>, {&g_lists[0], &g_lists[1]}};

}  // namespace

TVC2Frame_CanDS301_ECat_SMSyncro::TVC2Frame_CanDS301_ECat_SMSyncro(TComponent* owner, uint8_t view)
    : TVC2PageFrame(owner, view, 427, 260) {
  GroupBox_DS301_synchronization = NewTitleGroup(Panel_frm, 16);
  PageControl_smsyncro = new TPageControl(this);
  PageControl_smsyncro->Parent = GroupBox_DS301_synchronization;
  PageControl_smsyncro->Align = alClient;
  for (unsigned tab : {kOutput, kInput}) {
    TTabSheet* t = new TTabSheet(this);
    t->PageControl = PageControl_smsyncro;
    // The same captions in every language.
    t->Caption = tab == kOutput ? L"Output" : L"Input";
    (tab == kOutput ? TabSheet_output : TabSheet_input) = t;
    for (unsigned r = 0; r < kRows; ++r) {
      Panel_str[tab][r] = NewRowPanel(t, 26);
      Panel_dat[tab][r] = Vc2NewValuePanel(this, Panel_str[tab][r], r == kSyncMode && tab == kOutput ? 150 : 110);
    }
  }
  PageControl_smsyncro->ActivePageIndex = 0;
}

UnicodeString TVC2Frame_CanDS301_ECat_SMSyncro::ValueText(unsigned tab, unsigned row, const uint8_t* field) {
  if (!field || tab > kInput || row >= kRows) return kVc2NoValue;
  switch (row) {
    case kSyncMode: {
      const uint16_t type = byteorder::Le16(field);
      // The output type by its text ("-----" outside the table), the
      // input type as its number in hexadecimal, on load and refresh alike.
      if (tab == kOutput) return EcatSyncTypeText(type, static_cast<uint8_t>(UiLang()));
      return Vc2HexWord(type);
    }
    case kSyncModeSupported: return Vc2HexWord(byteorder::Le16(field));
    default:
      // Times in ns, signed as the dictionary types them.
      return std::to_wstring(static_cast<int32_t>(byteorder::Le32(field)));
  }
}

void TVC2Frame_CanDS301_ECat_SMSyncro::LoadPage() {
  for (unsigned tab : {kOutput, kInput})
    for (unsigned r = 0; r < kRows; ++r)
      Panel_dat[tab][r]->Caption = ValueText(tab, r, Field<uint8_t>(kFields[tab][r]));
}

void TVC2Frame_CanDS301_ECat_SMSyncro::TextsPage() {
  GroupBox_DS301_synchronization->Caption = Tx(kTitle);
  if (Vc2CiA301Bus(ViewControlSource()))
    for (unsigned tab : {kOutput, kInput})
      for (unsigned r = 0; r < kRows; ++r)
        ShowParamLabel(Field<uint8_t>(kFields[tab][r]), Panel_str[tab][r], ViewIndex);
  // The output type's text follows the language.
  Panel_dat[kOutput][kSyncMode]->Caption = ValueText(kOutput, kSyncMode, Field<uint8_t>(kFields[kOutput][kSyncMode]));
}

void TVC2Frame_CanDS301_ECat_SMSyncro::PageRefresh(const Vc2RefreshGate& gate) {
  TVC2PageFrame::PageRefresh(gate);
  if (ViewIndex != 0 || !gate.linkNormal) return;
  for (unsigned tab : {kOutput, kInput})
    for (unsigned r = 0; r < kRows; ++r) {
      uint8_t* shown = Field<uint8_t>(kFields[tab][r]);
      const uint8_t size = kFields[tab][r].size;
      const void* rb = ReadBack(shown);
      if (!rb || std::memcmp(rb, shown, size) == 0) continue;
      std::memcpy(shown, rb, size);
      Panel_dat[tab][r]->Caption = ValueText(tab, r, shown);
    }
}

void TVC2Frame_CanDS301_ECat_SMSyncro::ResolveLists() {
  // The objects have a bus address under CANopen and EtherCAT only.
  if (!Vc2CiA301Bus(ViewControlSource())) return;
  for (Vc2WatchList& l : g_lists) l.Resolve();
}

void TVC2Frame_CanDS301_ECat_SMSyncro::BuildCycle(Vc2RequestCycle& cycle) {
  // Only the list of the shown tab; the other tab keeps its last values.
  if (!Vc2CiA301Bus(ViewControlSource())) return;
  cycle.List(g_lists[PageControl_smsyncro->ActivePageIndex == 1 ? kInput : kOutput]);
}

namespace Vc2frm_CanDS301_ECat_SMSyncro {
Vc2WatchList& List(unsigned tab) { return g_lists[tab & 1u]; }
}  // namespace Vc2frm_CanDS301_ECat_SMSyncro

VC2_PAGE_CALLBACKS(Vc2frm_CanDS301_ECat_SMSyncro, g_unit)
