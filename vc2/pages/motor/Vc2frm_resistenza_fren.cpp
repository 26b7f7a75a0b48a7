/*
 * Puts three VC2 fields on the shared braking resistor page and registers the page unit with a
 * watch list of the same three fields.
 */
#include "vc2/pages/motor/Vc2frm_resistenza_fren.h"

namespace {

// The overload time at the top, the resistance at the bottom.
const FieldRowEditor kEditors[] = {
    DictFieldRow(0, Vc2Fields::kOverloadTime, 60),
    DictFieldRow(1, Vc2Fields::kNominalPower, 60),
    DictFieldRow(2, Vc2Fields::kBrakingResistor, 60),
};
const FieldRowsLine kPage = {400, 321, 34, 13, kBrakingResistorTitle, 3, kEditors};

Vc2WatchList g_watch{PageImg(Vc2Fields::kBrakingResistor), PageImg(Vc2Fields::kNominalPower),
                     PageImg(Vc2Fields::kOverloadTime)};
PageUnit g_unit{"Vc2frm_resistenza_fren", MakePageFrame<TVC2Frame_resistenza_fren>, {&g_watch}};

}  // namespace

// The three indexes are row numbers in kEditors, so moving a row there means changing its index
// here: the resistance is row 2.
TVC2Frame_resistenza_fren::TVC2Frame_resistenza_fren(TComponent* owner, uint8_t view)
    : TBrakingResistorFrame(owner, view, kVc2PageLine, kPage, {.resistance = 2, .power = 1, .overloadTime = 0}) {}

void TVC2Frame_resistenza_fren::ResolveLists() {
  if (resolved_) return;
  TPageFrame::ResolveLists();
  resolved_ = true;
}

PAGE_UNIT_CALLBACKS(Vc2frm_resistenza_fren, g_unit)
