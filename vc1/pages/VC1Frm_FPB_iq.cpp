/*
 * Binds the shared Iq filter page to the VC1 drive image: the unit watches the filter time and the
 * regulator flag word, and kIq gives the shared frame that word's offset and the redraw hook of
 * the VC1 diagram.
 */
#include "vc1/pages/VC1Frm_FPB_iq.h"

#include "vc1/pages/Vc1PageParts.h"

namespace {

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kTimeFilterIq), Vc1Img(Vc1Fields::kRegulatorFlags)};
Vc1PageUnit g_unit{"VC1Frm_FPB_iq", MakePageFrame<TVC1Frame_FPB_iq>, {&g_watch}};

const IqFilterLine kIq = {
    .height = 200,
    .flags = Vc1Fields::kRegulatorFlags.offset,
    .redrawDiagram = Vc1DrawPageDiagram,
    .redrawFromDrive = false,
};

}  // namespace

TVC1Frame_FPB_iq::TVC1Frame_FPB_iq(TComponent* owner, uint8_t view) : TIqFilterFrame(owner, view, kVc1PageLine, kIq) {}

void TVC1Frame_FPB_iq::CreateEditors() {
  MemoTime =
      AddEditor<uint16_t>(FlowPanel_time_FPB_iq, Field<uint16_t>(Vc1Fields::kTimeFilterIq.offset), 3000, 1, 2, 0);
}

VC1_PAGE_CALLBACKS(VC1Frm_FPB_iq, g_unit)
