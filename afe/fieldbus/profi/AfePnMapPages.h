// What the AFE's Profinet map pages share: the map page of the telegram
// maps on the AFE line, its ids PNUs of the AFE dictionary named in the UI
// language, and the active telegram number above the lists.
#pragma once
#include "afe/main/logic/AfeTelegramMap.h"
#include "afe/pages/AfePagePattern.h"
#include "pages/fieldbus/maps/TelegramMapPage.h"

class TAfePnMapFrame : public TTelegramMapFrame {
 public:
  TAfePnMapFrame(TComponent* owner, uint8_t view, int height);
  TPanel* Panel_telegram_str;
  TPanel* Panel_telegram_dat;
  // A refused map object waits for the next round (the telegram number
  // goes on); a refused list is asked again.
  bool SkipsRefused(const PageRequest& refused) const override { return refused.kind == PageRequest::kObject; }

 protected:
  const MapDictionary& Dictionary() const override { return kAfeProfinetMapDictionary; }
  UnicodeString NameCell(uint16_t id, int row, const VarDescriptor& d) const override;
  // The telegram number's label (the view's field) and the count labels.
  void TelegramTexts();
};
