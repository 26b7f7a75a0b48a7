/*
 * Puts the shared speed ramp page on the VC1 records. kFields tells TSpeedRampsFrame where the
 * ramps, the jerk and the flag word lie and which diagram to redraw, g_watch names the same six
 * fields for polling, and CreateEditors fills the panels the base class provides.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_speed_rampe.h"

#include "vc1/pages/Vc1PageParts.h"

namespace {

using namespace Vc1Fields;

const SpeedRampsFields kFields{kAccelCW.offset,  kDecelCW.offset,           kAccelCCW.offset,   kDecelCCW.offset,
                               kJerk_588.offset, kModbusOutputFlags.offset, &Vc1DrawPageDiagram};

// Each 32-bit value goes out as its two registers; the pattern crosses
// their read-back places so that the copy holds it in host order.
Vc1WatchList g_watch{Vc1Img(kAccelCW),  Vc1Img(kDecelCW),  Vc1Img(kAccelCCW),
                     Vc1Img(kDecelCCW), Vc1Img(kJerk_588), Vc1Img(kModbusOutputFlags)};
Vc1PageUnit g_unit{"VC1Frm_mdb_speed_rampe", MakePageFrame<TVC1Frame_mdb_speed_rampe>, {&g_watch}};

// The fields are unsigned, but entry stops at the largest signed 32-bit value.
constexpr double kMax32 = 2147483647;

}  // namespace

TVC1Frame_mdb_speed_rampe::TVC1Frame_mdb_speed_rampe(TComponent* owner, uint8_t view)
    : TSpeedRampsFrame(owner, view, kVc1PageLine, kFields) {}

void TVC1Frame_mdb_speed_rampe::CreateEditors() {
  auto edit = [this](TFlowPanel* host, const Vc1ImageField& f, double minimum) {
    TPageFrame::AddEditor<uint32_t>(host, TPageFrame::Field<uint32_t>(f.offset), kMax32, minimum, 0, 100);
  };
  // A minimum of 1 keeps zero out of the four ramps; the jerk starts at 2.
  edit(FlowPanel_accel_cw, kAccelCW, 1);
  edit(FlowPanel_decel_cw, kDecelCW, 1);
  edit(FlowPanel_accel_ccw, kAccelCCW, 1);
  edit(FlowPanel_decel_ccw, kDecelCCW, 1);
  edit(FlowPanel_jerk, kJerk_588, 2);
}

VC1_PAGE_CALLBACKS(VC1Frm_mdb_speed_rampe, g_unit)
