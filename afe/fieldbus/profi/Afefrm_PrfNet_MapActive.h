// The AFE's active Profinet map page ("Mappatura attiva" under the
// Profinet list): the set-point and actual-value PNUs the AFE reports it
// uses (AfeActiveMap, read as one object into the line record), their
// counts and the active telegram number. Read-only; the offline view has
// nothing to show.
#pragma once
#include "afe/fieldbus/profi/AfePnMapPages.h"
#include "pages/fieldbus/maps/MapObjectPage.h"

class TAfeFrame_PrfNet_MapActive : public TMapObjectFrame<TAfePnMapFrame> {
 public:
  TAfeFrame_PrfNet_MapActive(TComponent* owner, uint8_t view);

  void TextsPage() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  const uint8_t* Record() const override;
  void ShowMap(bool read) override;
  bool ShowsEntries() const override { return ViewIndex == 0; }
};

PAGE_UNIT_ACCESS(Afefrm_PrfNet_MapActive, TAfeFrame_PrfNet_MapActive, AfeFrame_PrfNet_MapActive)
