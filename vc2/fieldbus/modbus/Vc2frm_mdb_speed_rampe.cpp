#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_rampe.h"

#include "vc2/main/Vc2ControlDiagrams.h"

namespace {

using namespace Vc2Fields;

const SpeedRampsFields kFields{kAccelCW.offset,   kDecelCW.offset,    kAccelCCW.offset,          kDecelCCW.offset,
                               kJerk_1584.offset, kDriveFlag3.offset, &RedrawControlBlockDiagram};

Vc2WatchList g_watch{Vc2Img(kAccelCW),  Vc2Img(kDecelCW),   Vc2Img(kAccelCCW),
                     Vc2Img(kDecelCCW), Vc2Img(kJerk_1584), Vc2Img(kDriveFlag3)};
Vc2PageUnit g_unit{"Vc2frm_mdb_speed_rampe", Vc2MakeFrame<TVC2Frame_mdb_speed_rampe>, {&g_watch}};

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

VC2_PAGE_CALLBACKS(Vc2frm_mdb_speed_rampe, g_unit)
