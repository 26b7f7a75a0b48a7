// The VC2 line's side of the telegram map pages and the map editor
// (pages/fieldbus/maps): the map page on the VC2 line (Profinet PNUs of the
// VC2 dictionary, named as the telegram names them) and the editor setups
// of the VC2 maps, on the VC2 line's images, block write, send queue and
// power-stage rule. User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/fieldbus/maps/TelegramMapEditor.h"
#include "pages/fieldbus/maps/TelegramMapPage.h"
#include "vc2/main/logic/Vc2TelegramMap.h"
#include "vc2/pages/Vc2PagePattern.h"

// A map page of the VC2 line in the Profinet column.
class TVc2TelegramMapFrame : public TTelegramMapFrame {
 public:
  TVc2TelegramMapFrame(TComponent* owner, uint8_t view, int height)
      : TTelegramMapFrame(owner, view, height, kVc2PageLine) {}

 protected:
  const MapDictionary& Dictionary() const override { return kVc2ProfinetMapDictionary; }
  // The name a PNU has in the telegram ("---" without a name table).
  UnicodeString NameCell(uint16_t id, int row, const VarDescriptor& d) const override;
};

// The VC2 custom Profinet telegram (image 7772) and the additional
// telegram (5880, limits of AddTelegramType of the view) of a view.
MapEditorSetup Vc2CustomMapEditorSetup(uint8_t view);
MapEditorSetup Vc2AddMapEditorSetup(uint8_t view);
// The VC2 custom assembly map (EipAssemblyMap, image 5880) of a view.
MapEditorSetup Vc2EipMapEditorSetup(uint8_t view);
