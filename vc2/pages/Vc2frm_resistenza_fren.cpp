/*
 * Shows three braking resistor values, one editor each, in a single titled group. The frame
 * overrides the resolving of its watch list so that it happens once per frame object, while
 * captions can be set again at any time.
 */
#include "vc2/pages/Vc2frm_resistenza_fren.h"

namespace {

const LangText4 kTitle = {{L"Resistenza frenatura", L"Braking resistor", L"Résistance de freinage", L"制动电阻"}};

Vc2WatchList g_watch{PageImg(Vc2Fields::kBrakingResistor), PageImg(Vc2Fields::kNominalPower),
                     PageImg(Vc2Fields::kOverloadTime)};
PageUnit g_unit{"Vc2frm_resistenza_fren", MakePageFrame<TVC2Frame_resistenza_fren>, {&g_watch}};

}  // namespace

TVC2Frame_resistenza_fren::TVC2Frame_resistenza_fren(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 400, 321, kVc2PageLine) {
  GroupBox_resistenza_fren = NewTitleGroup(Panel_frm, 16);
  FlowPanel_time_overload = NewFieldPanel(GroupBox_resistenza_fren, 34);
  FlowPanel_power_nom = NewFieldPanel(GroupBox_resistenza_fren, 34);
  FlowPanel_resistenza = NewFieldPanel(GroupBox_resistenza_fren, 34);
}

void TVC2Frame_resistenza_fren::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_time_overload, Vc2Fields::kOverloadTime, 60);
  AddEditor<uint16_t>(FlowPanel_power_nom, Vc2Fields::kNominalPower, 60);
  AddEditor<uint16_t>(FlowPanel_resistenza, Vc2Fields::kBrakingResistor, 60);
}

void TVC2Frame_resistenza_fren::TextsPage() { GroupBox_resistenza_fren->Caption = Tx(kTitle); }

// The flag belongs to the frame, not to the file, so a newly created frame resolves the list again
// although g_watch outlives it.
void TVC2Frame_resistenza_fren::ResolveLists() {
  if (resolved_) return;
  TPageFrame::ResolveLists();
  resolved_ = true;
}

PAGE_UNIT_CALLBACKS(Vc2frm_resistenza_fren, g_unit)
