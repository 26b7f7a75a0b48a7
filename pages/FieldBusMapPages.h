// Declarations each map page of the fieldbus lists writes (the active and
// custom maps of EtherNet/IP and Profinet, on every line): a map page is a
// TVc2TelegramMapFrame that shows one map record of the view.
#pragma once

// A map page's load, texts, refresh and request cycle, then (protected) the
// map record it shows; what follows the macro stands in the protected part.
#define MAP_PAGE_OVERRIDES                                \
  void LoadPage() override;                               \
  void TextsPage() override;                              \
  void PageRefresh(const PageRefreshGate& gate) override; \
  void BuildCycle(PageRequestCycle& cycle) override;      \
                                                          \
 protected:                                               \
  const uint8_t* Record() const override;

// An active map page's: MAP_PAGE_OVERRIDES, the drive's entries shown in
// view 0 only.
#define ACTIVE_MAP_PAGE_OVERRIDES \
  MAP_PAGE_OVERRIDES              \
  bool ShowsEntries() const override { return ViewIndex == 0; }

// A custom map page's: the button that opens the map editor, its click, the
// page's rights, then MAP_PAGE_OVERRIDES.
#define CUSTOM_MAP_PAGE_OVERRIDES            \
  TBitBtn* BitBtn_map_set;                   \
  void BitBtn_map_setClick(TObject* sender); \
  void StatePage(uint16_t rights) override;  \
  MAP_PAGE_OVERRIDES
