/*
 * Edits the filter time of each digital input, with eight or eleven rows depending on the control
 * source of the view. The source is looked up once when the frame is made, which settles the
 * editors and the polled list, and again at each layout, which settles the visible rows.
 */
#include "afe/pages/Afefrm_input_flt.h"

#include "core/DevDict.h"
#include "core/LinkRecords.h"

namespace {

using namespace AfeFields;

constexpr DictImageField kFilter[TAfeFrame_input_flt::kInputs] = {
    kFilterTimeInput0, kFilterTimeInput1, kFilterTimeInput2, kFilterTimeInput3,
    kFilterTimeInput4, kFilterTimeInput5, kFilterTimeInput6, kFilterTimeInput7,
    kFilterTimeInput8, kFilterTimeInput9, kFilterTimeInput10};

// Both lists start with the same eight words; the longer one adds I.8..I.10.
AfeWatchList g_list8{AfeImg(kFilter[0]), AfeImg(kFilter[1]), AfeImg(kFilter[2]), AfeImg(kFilter[3]),
                     AfeImg(kFilter[4]), AfeImg(kFilter[5]), AfeImg(kFilter[6]), AfeImg(kFilter[7])};
AfeWatchList g_list11{AfeImg(kFilter[0]), AfeImg(kFilter[1]), AfeImg(kFilter[2]), AfeImg(kFilter[3]),
                      AfeImg(kFilter[4]), AfeImg(kFilter[5]), AfeImg(kFilter[6]), AfeImg(kFilter[7]),
                      AfeImg(kFilter[8]), AfeImg(kFilter[9]), AfeImg(kFilter[10])};

AfePageUnit g_unit{"Afefrm_input_flt", MakePageFrame<TAfeFrame_input_flt>, {&g_list8, &g_list11}};

// I.8..I.10 are terminal inputs: only I/O and Modbus command them.
bool HighInputsUnder(uint8_t view) {
  const uint16_t bus = DevBusTypeOfSlot(view);
  return bus == kBusIo || bus == kBusModbus;
}

}  // namespace

TAfeFrame_input_flt::TAfeFrame_input_flt(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, 459, 383), HighInputs(HighInputsUnder(view)) {
  MakeInputFilterRows(*this, GroupBox_input_digitali, Panel_In, Panel_InLabel, FlowPanel_input_flt_timer);
}

void TAfeFrame_input_flt::CreateEditors() {
  // Uses the stored HighInputs, not a new lookup, so the editors match the list that PolledList
  // returns.
  const int count = HighInputs ? kInputs : 8;
  for (int i = 0; i < count; ++i) AddEditor<uint16_t>(FlowPanel_input_flt_timer[i], kFilter[i], 70);
}

// I.0..I.7 are shown under every source; under a source other than I/O or Modbus, entries 8, 9 and
// 10 of shown are false.
void TAfeFrame_input_flt::LayoutRows() {
  const bool high = HighInputsUnder(ViewIndex);
  bool shown[kInputs];
  for (int i = 0; i < kInputs; ++i) shown[i] = i < 8 || high;
  LayoutInputFilterRows(*this, Panel_In, shown);
}

void TAfeFrame_input_flt::LoadPage() { LayoutRows(); }

void TAfeFrame_input_flt::TextsPage() {
  GroupBox_input_digitali->Caption = Tx(kInputFilterTitle);
  LayoutRows();
}

PageWatchList* TAfeFrame_input_flt::PolledList() { return HighInputs ? &g_list11 : &g_list8; }

// Resolves just the list this frame polls.
void TAfeFrame_input_flt::ResolveLists() { PolledList()->Resolve(); }

AFE_PAGE_CALLBACKS(Afefrm_input_flt, g_unit)
