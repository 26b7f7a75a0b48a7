/*
 * Builds the EtherNet/IP bus parameter that the inherited Modbus speed frame works from: one
 * function picks the watch list for a speed source, another picks a half of the position table.
 * The frame's constructor just passes that parameter to its base class. Sources 1 and 3 get lists
 * defined here, while the others share the Modbus page's own list objects, so a change to those
 * reaches both pages.
 */
#include "vc2/fieldbus/eip/Vc2frm_EIP_Speed_main.h"

#include "core/DictFields.h"
#include "vc2/main/logic/PosTable.h"

namespace {

using namespace Vc2Fields;

// The analog, frequency and tension lists are the Modbus page's; the
// internal and table lists differ on this bus.
Vc2WatchList g_internal{PageImg(kType_1592), PageImg(kTargetVelocityPv), PageLive(kMeasuredSpeed)};
Vc2WatchList g_table{PageImg(kType_1592),         PageImg(kSelectionIndex_7330), PageLive(kSelectionIndexChk),
                     PageImg(kMaximumSpeed_1544), PageLive(kMeasuredSpeed),      PageLive(kSelectionIndex_Live688)};
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

PageWatchList& List(unsigned source) {
  switch (source) {
    case 1: return g_internal;
    case 3: return g_table;
    default: return Vc2frm_mdb_speed_main::SourceList(source);
  }
}
PageObjectRead& Half(unsigned half) { return half ? g_half2 : g_half1; }

const Vc2SpeedMainBus g_bus{/*SelectionWord=*/true, &List, &Half};

// The lists stand in source order 0 to 4, the same numbers List() takes.
PageUnit g_unit{"Vc2frm_EIP_Speed_main",
                   MakePageFrame<TVC2Frame_EIP_Speed_main>,
                   {&List(0), &g_internal, &List(2), &g_table, &List(4)},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

TVC2Frame_EIP_Speed_main::TVC2Frame_EIP_Speed_main(TComponent* owner, uint8_t view)
    : TVC2Frame_mdb_speed_main(owner, view, g_bus) {}

namespace Vc2frm_EIP_Speed_main {
PageWatchList& SourceList(unsigned source) { return List(source); }
const Vc2SpeedMainBus& Bus() { return g_bus; }
}  // namespace Vc2frm_EIP_Speed_main

PAGE_UNIT_CALLBACKS(Vc2frm_EIP_Speed_main, g_unit)
