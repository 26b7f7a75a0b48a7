#include "vc2/fieldbus/eip/Vc2frm_EIP_Speed_main.h"

#include "core/DictFields.h"
#include "vc2/main/logic/PosTable.h"

namespace {

using namespace Vc2Fields;

// The analog, frequency and tension lists are the Modbus page's; the
// internal and table lists differ on this bus.
Vc2WatchList g_internal{Vc2Img(kType_1592), Vc2Img(kTargetVelocityPv), Vc2Live(kMeasuredSpeed)};
Vc2WatchList g_table{Vc2Img(kType_1592),         Vc2Img(kSelectionIndex_7330), Vc2Live(kSelectionIndexChk),
                     Vc2Img(kMaximumSpeed_1544), Vc2Live(kMeasuredSpeed),      Vc2Live(kSelectionIndex_Live688)};
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

Vc2WatchList& List(unsigned source) {
  switch (source) {
    case 1: return g_internal;
    case 3: return g_table;
    default: return Vc2frm_mdb_speed_main::SourceList(source);
  }
}
Vc2ObjectRead& Half(unsigned half) { return half ? g_half2 : g_half1; }

const Vc2SpeedMainBus g_bus{/*SelectionWord=*/true, &List, &Half};

Vc2PageUnit g_unit{"Vc2frm_EIP_Speed_main",
                   Vc2MakeFrame<TVC2Frame_EIP_Speed_main>,
                   {&List(0), &g_internal, &List(2), &g_table, &List(4)},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

TVC2Frame_EIP_Speed_main::TVC2Frame_EIP_Speed_main(TComponent* owner, uint8_t view)
    : TVC2Frame_mdb_speed_main(owner, view, g_bus) {}

namespace Vc2frm_EIP_Speed_main {
Vc2WatchList& SourceList(unsigned source) { return List(source); }
const Vc2SpeedMainBus& Bus() { return g_bus; }
}  // namespace Vc2frm_EIP_Speed_main

VC2_PAGE_CALLBACKS(Vc2frm_EIP_Speed_main, g_unit)
