// The active telegram map page (Profinet, tree "Profidrive"): the set-point
// and actual-value PNUs the connected drive uses now, with their counts and
// the active telegram number. It reads the drive's 100-byte map as one
// object (into the line record, outside the image) besides the telegram
// number; read-only. The offline view has nothing to show.
#pragma once
#include "pages/fieldbus/maps/MapObjectPage.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2TelegramMaps.h"

class TVC2Frame_PrfNet_MapActive : public TMapObjectFrame<TVc2TelegramMapFrame> {
 public:
  TVC2Frame_PrfNet_MapActive(TComponent* owner, uint8_t view);
  TPanel* Panel_telegram_str;
  TPanel* Panel_telegram_dat;
  uint16_t ShownTelegram = 0xFFFF;  // the telegram number the lists were copied for

  // A refused map object waits for the next round (the telegram number
  // goes on); a refused list is asked again.
  bool SkipsRefused(const PageRequest& refused) const override { return refused.kind == PageRequest::kObject; }
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  const uint8_t* Record() const override;
  void ShowMap(bool read) override;
  bool ShowsEntries() const override { return ViewIndex == 0; }
};

PAGE_UNIT_ACCESS(Vc2frm_PrfNet_MapActive, TVC2Frame_PrfNet_MapActive, VC2Frame_PrfNet_MapActive)
