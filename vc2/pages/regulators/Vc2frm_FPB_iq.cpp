/*
 * Sets up the shared Iq filter page for the VC2 records: kIq carries the flag word's offset and
 * the redraw choices, and CreateEditors leaves the filter time editor in MemoTime, a member
 * inherited from the base page.
 */
#include "vc2/pages/regulators/Vc2frm_FPB_iq.h"

#include "vc2/main/Vc2ControlDiagrams.h"

namespace {

Vc2WatchList g_watch{PageImg(Vc2Fields::kTimeFilterIq), PageImg(Vc2Fields::kDriveFlag1)};
PageUnit g_unit{"Vc2frm_FPB_iq", MakePageFrame<TVC2Frame_FPB_iq>, {&g_watch}};

const IqFilterLine kIq = {
    .height = 321,
    .flags = Vc2Fields::kDriveFlag1.offset,
    .redrawDiagram = RedrawControlBlockDiagram,
    .redrawFromDrive = true,
};

}  // namespace

TVC2Frame_FPB_iq::TVC2Frame_FPB_iq(TComponent* owner, uint8_t view) : TIqFilterFrame(owner, view, kVc2PageLine, kIq) {}

void TVC2Frame_FPB_iq::CreateEditors() {
  MemoTime = AddEditor<uint16_t>(FlowPanel_time_FPB_iq, Vc2Fields::kTimeFilterIq, 0);
}

PAGE_UNIT_CALLBACKS(Vc2frm_FPB_iq, g_unit)
