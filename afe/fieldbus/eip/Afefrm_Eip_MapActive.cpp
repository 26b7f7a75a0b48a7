/*
 * Shows the assembly map the AFE reports as in use. The base class requests the instances and the
 * map object, and the lists are drawn from the object's shown bytes, not from a view's image.
 */
#include "afe/fieldbus/eip/Afefrm_Eip_MapActive.h"

#include "core/AfeLiveValues.h"
#include "core/Globvar.h"

#include "pages/TreeCaptionTexts.h"

namespace {

const LangText4 kTxtTitle = treetext::kActiveMap;

AfeWatchList g_instances{EipInstanceWatch(kMapSetList, kAfeEipMapPageLine),
                         EipInstanceWatch(kMapActList, kAfeEipMapPageLine)};
AfePageUnit g_unit{"Afefrm_Eip_MapActive", MakePageFrame<TAfeFrame_Eip_MapActive>, {&g_instances}};
// The AFE's active map, in the line record with its received copy behind.
PageObjectRead g_map{_AFE.Live.Bytes + kAfeLiveActiveMap, _AFE.Live.Bytes + kAfeLiveActiveMapReceived, kMapRecordBytes,
                    kAfePageLine};

}  // namespace

// g_map is passed twice: the first goes into the base class's request cycle, the second is
// forwarded to TMapObjectFrame.
TAfeFrame_Eip_MapActive::TAfeFrame_Eip_MapActive(TComponent* owner, uint8_t view)
    : TAfeEipMapPage(g_instances, g_map, g_map, owner, view, 471, kAfeEipMapPageLine) {}

const uint8_t* TAfeFrame_Eip_MapActive::Record() const { return g_map.ShownBytes(); }

// Counts and lengths get true after a read or in view 0; view 1 without a read gets false.
void TAfeFrame_Eip_MapActive::ShowMap(bool read) {
  ShowLists();
  ShowCounts(read || ViewIndex == 0);
  ShowLengths(read || ViewIndex == 0);
}

void TAfeFrame_Eip_MapActive::TextsPage() {
  GroupBox_Map->Caption = Tx(kTxtTitle);
  ListTexts();
}

AFE_PAGE_CALLBACKS(Afefrm_Eip_MapActive, g_unit)
