// The AFE's custom Profinet map page ("Mappatura custom" under the
// Profinet list): the view's PnTelegramMap (image 3324) with its counts,
// kept in step with the drive by reading it as one object, the active
// telegram number, and the button that opens the map editor in its AFE
// Profinet configuration.
#pragma once
#include "afe/fieldbus/profi/AfePnMapPages.h"
#include "pages/fieldbus/maps/MapObjectPage.h"

class TAfeFrame_PrfNet_MapCustom : public TCustomMapFrame<TAfePnMapFrame> {
 public:
  TAfeFrame_PrfNet_MapCustom(TComponent* owner, uint8_t view);

  void TextsPage() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  const uint8_t* Record() const override;
  void ShowMap(bool read) override;
};

PAGE_UNIT_ACCESS(Afefrm_PrfNet_MapCustom, TAfeFrame_PrfNet_MapCustom, AfeFrame_PrfNet_MapCustom)
