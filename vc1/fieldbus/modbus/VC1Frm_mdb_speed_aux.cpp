/*
 * Fits the shared auxiliary speed page to the VC1 image. kAux hands TSpeedAuxFrame the layout, the
 * type and flag offsets and the three watch lists; this class adds the editors, fills them on load
 * and refreshes the type and enable. The lists stand in the order analog, internal, torque in
 * g_unit, kAux and List() alike.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_speed_aux.h"

#include "vc1/pages/Vc1PageParts.h"

namespace {

using namespace Vc1Fields;

// Each 32-bit value goes out as its two registers; the pattern crosses
// their read-back places so that the copy holds it in host order.
Vc1WatchList g_analog{Vc1Img(kType_598), Vc1Img(kMaximumAnalogSpeed_560), Vc1Img(kSpeedOffset_564),
                      Vc1Img(kModbusOutputFlags)};
// The type and the flag word are repeated in each list, so the source type and the enable are
// polled whichever tab's list is in use.
Vc1WatchList g_internal{Vc1Img(kType_598), Vc1Img(kInsideSpeed_568), Vc1Img(kModbusOutputFlags)};
Vc1WatchList g_torque{Vc1Img(kType_598), Vc1Img(kMaxTorqueLimit), Vc1Img(kTorqueLimitOffset),
                      Vc1Img(kModbusOutputFlags)};
Vc1PageUnit g_unit{"VC1Frm_mdb_speed_aux", MakePageFrame<TVC1Frame_mdb_speed_aux>, {&g_analog, &g_internal, &g_torque}};

const SpeedAuxLine kAux = {
    .height = 260,
    .typeTop = 52,
    .enableTop = 22,
    .pagesTop = 86,
    .type = kType_598.offset,
    .flags = kModbusOutputFlags.offset,
    .lists = {&g_analog, &g_internal, &g_torque},
    .redrawDiagram = Vc1DrawPageDiagram,
    .flagsShown = nullptr,
};

}  // namespace

TVC1Frame_mdb_speed_aux::TVC1Frame_mdb_speed_aux(TComponent* owner, uint8_t view)
    : TSpeedAuxFrame(owner, view, kVc1PageLine, kAux) {}

void TVC1Frame_mdb_speed_aux::CreateEditors() {
  // These calls give the maximum before the minimum, then the decimals. Limits are in stored
  // units: 2500 with one decimal reads 250.0.
  AddEditor<uint32_t>(FlowPanel_vel_aux_analog_FS, Field<uint32_t>(kMaximumAnalogSpeed_560.offset), 2147483647, 1, 0,
                      100);
  AddEditor<int32_t>(FlowPanel_vel_aux_analog_Offset, Field<int32_t>(kSpeedOffset_564.offset), 2147483647,
                     -2147483648.0, 1, 100);
  AddEditor<int32_t>(FlowPanel_vel_aux_interna, Field<int32_t>(kInsideSpeed_568.offset), 2147483647, -2147483648.0, 0,
                     100);
  AddEditor<uint16_t>(FlowPanel_coppia_lim_FS, Field<uint16_t>(kMaxTorqueLimit.offset), 2500, 0, 1, 70);
  AddEditor<int16_t>(FlowPanel_coppia_lim_Offset, Field<int16_t>(kTorqueLimitOffset.offset), 1000, -1000, 1, 70);
}

void TVC1Frame_mdb_speed_aux::LoadPage() {
  LoadTypeAndEnable();
  for (const auto& e : Editors()) e->ShowValue();
}

// View 0 is the live drive, so the type and enable are reread for that view alone, and only when
// the gate lets parameters through.
void TVC1Frame_mdb_speed_aux::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex == 0 && gate.params) RefreshTypeAndEnable();
  TPageFrame::PageRefresh(gate);
}

namespace VC1Frm_mdb_speed_aux {
// A tab number other than 1 or 2 gives the analog list.
PageWatchList& List(unsigned tab) { return tab == 1 ? g_internal : tab == 2 ? g_torque : g_analog; }
}  // namespace VC1Frm_mdb_speed_aux

VC1_PAGE_CALLBACKS(VC1Frm_mdb_speed_aux, g_unit)
