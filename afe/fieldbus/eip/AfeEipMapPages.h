// What the AFE's EtherNet/IP map pages share: the assembly map page of
// every line (pages/fieldbus/eip/EipMapPage.h) on the AFE line (its
// records, its dictionary, its assembly instances), and the way both pages
// follow the drive: the map read as one object, the assembly instances
// polled in a list of the unit.
#pragma once
#include <utility>

#include "links/msg/PageRequests.h"
#include "pages/fieldbus/eip/EipMapPage.h"

extern const EipMapPageLine kAfeEipMapPageLine;

// An AFE EtherNet/IP map page on MapPage (TMapObjectFrame or
// TCustomMapFrame of the assembly map page): the instances shown from the
// load on (their values in view 0), the map and the instances taken while
// the link answers, and the cycle of the instances' list and the map.
template <class MapPage>
class TAfeEipMapPage : public MapPage {
 public:
  void LoadPage() override {
    MapPage::LoadPage();
    this->ShowInstances(this->ViewIndex == 0);
  }
  void PageRefresh(const PageRefreshGate& gate) override {
    if (!gate.linkNormal) return;
    this->TakeMap();
    this->SyncInstances();
  }
  void BuildCycle(PageRequestCycle& cycle) override { cycle.List(instances_).Object(map_); }

 protected:
  // `instances` and `map`: the unit's list and the map's object read; the
  // rest goes to MapPage.
  template <class... Args>
  TAfeEipMapPage(PageWatchList& instances, PageObjectRead& map, Args&&... args)
      : MapPage(std::forward<Args>(args)...), instances_(instances), map_(map) {}

 private:
  PageWatchList& instances_;
  PageObjectRead& map_;
};
