// The custom telegram map page (Profinet, tree "Profidrive"): the view's
// custom telegram (the set-point and actual-value PNU lists and their
// counts), kept in step with the drive by reading it as one object, the
// active telegram number, and the button that opens the map editor.
#pragma once
#include "pages/fieldbus/maps/MapObjectPage.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2TelegramMaps.h"

class TVC2Frame_PrfNet_MapCustom : public TCustomMapFrame<TVc2TelegramMapFrame> {
 public:
  TVC2Frame_PrfNet_MapCustom(TComponent* owner, uint8_t view);
  TPanel* Panel_telegram_str;
  TPanel* Panel_telegram_dat;

  // A refused map object waits for the next round (the telegram number
  // goes on); a refused list is asked again.
  bool SkipsRefused(const PageRequest& refused) const override { return refused.kind == PageRequest::kObject; }
  void TextsPage() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  const uint8_t* Record() const override;
  void ShowMap(bool read) override;
};

PAGE_UNIT_ACCESS(Vc2frm_PrfNet_MapCustom, TVC2Frame_PrfNet_MapCustom, VC2Frame_PrfNet_MapCustom)
