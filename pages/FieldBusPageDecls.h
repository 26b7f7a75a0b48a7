// Declarations the fieldbus pages of every line write alike: the frame of
// a page that is another page's frame on its own line, and the overrides
// of the map pages (the active and custom maps of EtherNet/IP and Profinet:
// a map page is a TVc2TelegramMapFrame that shows one map record of the
// view).
#pragma once

// A page's frame that is another page's frame on the page's line: its
// constructor gives the base the line's record or configuration.
#define FIELDBUS_LINE_FRAME(Frame, Base)    \
  class Frame : public Base {               \
   public:                                  \
    Frame(TComponent* owner, uint8_t view); \
  };

// An editable page's callbacks: its editors, load, texts, rights and
// refresh.
#define EDIT_PAGE_OVERRIDES                      \
  void CreateEditors() override;                 \
  void LoadPage() override;                      \
  void TextsPage() override;                     \
  void StatePage(uint16_t rights) override;      \
  void PageRefresh(const PageRefreshGate& gate) override;

// A CiA 301 page with a store command (communication data, emergency
// store): EDIT_PAGE_OVERRIDES, the store's timer steps and the page's own
// lists and request cycle.
#define CIA301_STORE_PAGE_OVERRIDES \
  EDIT_PAGE_OVERRIDES               \
  void TimerPage() override;        \
  void ResolveLists() override;     \
  void BuildCycle(PageRequestCycle& cycle) override;

// A state-machine page's (the VC2 and VC1 state pages): the state the
// status and control words give, its name and its drawing; what follows the
// macro stands in the protected part.
#define STATE_MACHINE_PAGE_OVERRIDES                                   \
 protected:                                                            \
  int16_t Decode(uint16_t status, uint16_t control) const override;    \
  const wchar_t* StateName(int16_t state) const override;              \
  void Draw(int16_t state, uint16_t status, bool active) override;

// A state-machine page's with rows of its own below the diagram: their
// load, refresh and blanking.
#define STATE_MACHINE_PAGE_EXTRAS  \
  void LoadExtra() override;       \
  void RefreshExtra() override;    \
  void BlankExtra() override;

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
