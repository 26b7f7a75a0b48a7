/*
 * Fits the shared speed-ramps frame to this drive: the constructor hands it the field offsets and
 * a redraw callback, the watch list names the same six fields for polling, and CreateEditors puts
 * 32-bit editors on the base's panels.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_rampe.h"

#include "vc2/main/Vc2ControlDiagrams.h"

namespace {

using namespace Vc2Fields;

// The entries are matched by position, so two swapped offsets would still compile and tie a ramp
// to the wrong field.
const SpeedRampsFields kFields{kAccelCW.offset,   kDecelCW.offset,    kAccelCCW.offset,          kDecelCCW.offset,
                               kJerk_1584.offset, kDriveFlag3.offset, &RedrawControlBlockDiagram};

Vc2WatchList g_watch{PageImg(kAccelCW),  PageImg(kDecelCW),   PageImg(kAccelCCW),
                     PageImg(kDecelCCW), PageImg(kJerk_1584), PageImg(kDriveFlag3)};
PageUnit g_unit{"Vc2frm_mdb_speed_rampe", MakePageFrame<TVC2Frame_mdb_speed_rampe>, {&g_watch}};

}  // namespace

TVC2Frame_mdb_speed_rampe::TVC2Frame_mdb_speed_rampe(TComponent* owner, uint8_t view)
    : TSpeedRampsFrame(owner, view, kVc2PageLine, kFields) {}

void TVC2Frame_mdb_speed_rampe::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_accel_cw, kAccelCW, 100);
  AddEditor<uint32_t>(FlowPanel_decel_cw, kDecelCW, 100);
  AddEditor<uint32_t>(FlowPanel_accel_ccw, kAccelCCW, 100);
  AddEditor<uint32_t>(FlowPanel_decel_ccw, kDecelCCW, 100);
  AddEditor<uint32_t>(FlowPanel_jerk, kJerk_1584, 100);
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_speed_rampe, g_unit)
