/*
 * Puts the active telegram number above the telegram map and names the map entries. The
 * constructor ties the number to a live display, and TelegramTexts labels it for the view.
 */
#include "afe/fieldbus/profi/AfePnMapPages.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

TAfePnMapFrame::TAfePnMapFrame(TComponent* owner, uint8_t view, int height)
    : TTelegramMapFrame(owner, view, height, kAfePageLine) {
  TPanel* top = NewBlankPanel(this, GroupBox_Map, alTop, 0, 30);
  Panel_telegram_str = NewPlainPanel(this, top, 4, 3, 400, 24);
  Panel_telegram_dat = NewTextPanel(this, Panel_telegram_str, 300, 0, 80, true);
  AddLiveDisplay(Panel_telegram_dat, AfeImg(AfeFields::kActiveTelegramNum));
}

UnicodeString TAfePnMapFrame::NameCell(uint16_t, int, const VarDescriptor& d) const {
  // The mask keeps the language index within 0..3; a missing name table or a null name gives
  // "---".
  const wchar_t* n = d.names ? d.names[UiLang() & 3] : nullptr;
  return n ? UnicodeString(n) : UnicodeString(L"---");
}

void TAfePnMapFrame::TelegramTexts() {
  ShowParamLabel(Field<uint16_t>(AfeFields::kActiveTelegramNum), Panel_telegram_str, ViewIndex);
}
