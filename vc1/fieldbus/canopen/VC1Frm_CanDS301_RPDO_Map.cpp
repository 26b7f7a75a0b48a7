/*
 * Lays out the image fields of four receive PDOs as four watch lists and passes them, with the
 * layout kVc1RpdoLayout, to the shared PDO map frame, which does the page's work. The page unit
 * names the same four lists.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_RPDO_Map.h"

#include "vc1/model/Vc1CanOpen.h"

namespace {

// COB-ID, transmission type, number of mapped objects, entries 1..8.
#define VC1_RPDO_LIST(k)                                                                                \
  Vc1WatchList {                                                                                        \
    PageImg(vc1can::RpdoComm + 8 * (k), 4), PageImg(vc1can::RpdoComm + 8 * (k) + 4, 1),                   \
        PageImg(vc1can::RpdoMapping + 36 * (k) + 32, 1), PageImg(vc1can::RpdoMapping + 36 * (k), 4),      \
        PageImg(vc1can::RpdoMapping + 36 * (k) + 4, 4), PageImg(vc1can::RpdoMapping + 36 * (k) + 8, 4),   \
        PageImg(vc1can::RpdoMapping + 36 * (k) + 12, 4), PageImg(vc1can::RpdoMapping + 36 * (k) + 16, 4), \
        PageImg(vc1can::RpdoMapping + 36 * (k) + 20, 4), PageImg(vc1can::RpdoMapping + 36 * (k) + 24, 4), \
        PageImg(vc1can::RpdoMapping + 36 * (k) + 28, 4)                                                  \
  }
// The strides are 8 bytes for communication and 36 for mapping. For k = 1 the COB-ID is at
// RpdoComm + 8, entry 1 at RpdoMapping + 36, entry 8 at + 64 and the object count at + 68.
Vc1WatchList g_list0 = VC1_RPDO_LIST(0);
Vc1WatchList g_list1 = VC1_RPDO_LIST(1);
Vc1WatchList g_list2 = VC1_RPDO_LIST(2);
Vc1WatchList g_list3 = VC1_RPDO_LIST(3);
PageWatchList* const g_lists[4] = {&g_list0, &g_list1, &g_list2, &g_list3};

Vc1PageUnit g_unit{
    "VC1Frm_CanDS301_RPDO_Map", MakePageFrame<TVC1Frame_CanDS301_RPDO_Map>, {&g_list0, &g_list1, &g_list2, &g_list3}};

}  // namespace

TVC1Frame_CanDS301_RPDO_Map::TVC1Frame_CanDS301_RPDO_Map(TComponent* owner, uint8_t view)
    : TVC1PdoMapFrame(owner, view, kVc1RpdoLayout, g_lists) {}

namespace VC1Frm_CanDS301_RPDO_Map {
// The mask keeps the index inside the array: 4 gives list 0 and -1 gives list 3.
PageWatchList& List(int k) { return *g_lists[k & 3]; }
}  // namespace VC1Frm_CanDS301_RPDO_Map

VC1_PAGE_CALLBACKS(VC1Frm_CanDS301_RPDO_Map, g_unit)
