/*
 * Edits the filter time of up to eleven digital inputs. All rows and editors are created once;
 * LayoutRows then shows those that fit the drive model and the bus type of the view. Polling
 * follows the model alone, so it can cover inputs whose rows are hidden.
 */
#include "vc2/pages/io/Vc2frm_input_flt.h"

#include "core/DevDict.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

// The filter time of each input, I.0 .. I.10.
constexpr DictImageField kFilter[TVC2Frame_input_flt::kInputs] = {
    Vc2Fields::kFilterTimeInput0, Vc2Fields::kFilterTimeInput1, Vc2Fields::kFilterTimeInput2,
    Vc2Fields::kFilterTimeInput3, Vc2Fields::kFilterTimeInput4, Vc2Fields::kFilterTimeInput5,
    Vc2Fields::kFilterTimeInput6, Vc2Fields::kFilterTimeInput7, Vc2Fields::kFilterTimeInput8,
    Vc2Fields::kFilterTimeInput9, Vc2Fields::kFilterTimeInput10};


// The shorter list repeats the first eight entries of the longer one, in the same order, so an
// index up to 7 means the same input in both.
Vc2WatchList g_listA{PageImg(kFilter[0]), PageImg(kFilter[1]), PageImg(kFilter[2]), PageImg(kFilter[3]),
                     PageImg(kFilter[4]), PageImg(kFilter[5]), PageImg(kFilter[6]), PageImg(kFilter[7])};
Vc2WatchList g_listB{PageImg(kFilter[0]), PageImg(kFilter[1]), PageImg(kFilter[2]), PageImg(kFilter[3]),
                     PageImg(kFilter[4]), PageImg(kFilter[5]), PageImg(kFilter[6]), PageImg(kFilter[7]),
                     PageImg(kFilter[8]), PageImg(kFilter[9]), PageImg(kFilter[10])};

}  // namespace

namespace {

PageUnit g_unit{"Vc2frm_input_flt", MakePageFrame<TVC2Frame_input_flt>, {&g_listA, &g_listB}};

bool LargeModel() {
  const unsigned model = Vc2DriveModel();
  return model == 2 || model == 3;
}

}  // namespace

TVC2Frame_input_flt::TVC2Frame_input_flt(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 459, 383, kVc2PageLine) {
  MakeInputFilterRows(*this, GroupBox_input_digitali, Panel_In, Panel_InLabel, FlowPanel_input_flt_timer);
}

void TVC2Frame_input_flt::CreateEditors() {
  for (int i = 0; i < kInputs; ++i) AddEditor<uint16_t>(FlowPanel_input_flt_timer[i], kFilter[i], 70);
}

// Inputs 0 to 5 are always shown. On the IO and Modbus types a small model shows 0 to 7 and a
// large one 0 to 10; on other types a small model stops at 5 and a large one at 7.
void TVC2Frame_input_flt::LayoutRows() {
  const bool large = LargeModel();
  const uint16_t bus = DevBusTypeOfSlot(ViewIndex);
  bool shown[kInputs];
  // Gives all eleven flags a value, so rows 8 to 10 stay hidden when the branch below does not set
  // them.
  for (int i = 0; i < kInputs; ++i) shown[i] = i < 6;
  if (bus == kBusIo || bus == kBusModbus) {
    shown[6] = shown[7] = true;
    shown[8] = shown[9] = shown[10] = large;
  } else {
    shown[6] = shown[7] = large;
  }
  lastRow_ = LayoutInputFilterRows(*this, Panel_In, shown);
}

void TVC2Frame_input_flt::LoadPage() { LayoutRows(); }

void TVC2Frame_input_flt::TextsPage() {
  GroupBox_input_digitali->Caption = Tx(kInputFilterTitle);
  LayoutRows();
}

PageWatchList* TVC2Frame_input_flt::PolledList() { return LargeModel() ? &g_listB : &g_listA; }

// Resolves both lists, because PolledList may return either one.
void TVC2Frame_input_flt::ResolveLists() {
  g_listA.Resolve();
  g_listB.Resolve();
}

namespace Vc2frm_input_flt {
PageWatchList& ListA() { return g_listA; }
PageWatchList& ListB() { return g_listB; }
}  // namespace Vc2frm_input_flt

PAGE_UNIT_CALLBACKS(Vc2frm_input_flt, g_unit)
