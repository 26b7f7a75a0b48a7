// The rows of the CiA 301 identity page ("CanOpen CiA301") that lines
// show alike: in the "DS 301" group, device type (1000h),
// vendor id, product code, revision (1018h.1..3), device name (1008h),
// software version (100Ah) and the serial number, whose row stays hidden
// (no object gives it); and the page itself (TCiA301IdentityFrame) on the
// line's record: where its values lie, how it gets the drive's two texts,
// the bus the objects have addresses on and the blocks that carry the
// texts. User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/PagePattern.h"

struct CiA301IdentityRows {
  TGroupBox* GroupBox_DS301 = nullptr;
  TPanel* Panel_can_device_type_srt = nullptr;
  TPanel* Panel_can_device_type_dat = nullptr;
  TPanel* Panel_can_vendor_ID_srt = nullptr;
  TPanel* Panel_can_vendor_ID_dat = nullptr;
  TPanel* Panel_can_product_code_srt = nullptr;
  TPanel* Panel_can_product_code_dat = nullptr;
  TPanel* Panel_can_revision_number_srt = nullptr;
  TPanel* Panel_can_revision_number_dat = nullptr;
  TPanel* Panel_can_device_name_str = nullptr;
  TPanel* Panel_can_device_name_dat = nullptr;
  TPanel* Panel_can_software_version = nullptr;
  TPanel* Panel_can_software_version_dat = nullptr;
  TPanel* Panel_can_serial_number_srt = nullptr;
  TPanel* Panel_can_serial_number_dat = nullptr;
};

// Builds the group and its rows into the page's Panel_frm, the value
// panels `valueWidth` wide.
void AddCiA301IdentityRows(TPageFrame& page, CiA301IdentityRows& rows, int valueWidth);
// The value panel of item i of the identity list (device type, vendor id,
// product code, revision); null past them.
TPanel* CiA301IdentityPanel(const CiA301IdentityRows& rows, unsigned i);

// The line's side of the identity page.
struct CiA301IdentityLine {
  // The four objects in row order (device type, vendor id, product code,
  // revision), each shown value with its received copy.
  PageWatchList* list;
  // The shown 32-byte device name and software version.
  uint8_t* (*name)();
  uint8_t* (*version)();
  // Copies the drive's last answers for both texts (under the line's lock).
  void (*received)(uint8_t* name, uint8_t* version);
  // True when the view's bus gives the objects addresses.
  bool (*onBus)(const TPageFrame& page);
  // The blocks that carry the two texts, asked for after the list in each
  // round; 0: the page asks for them itself.
  uint8_t nameBlock, versionBlock;
  // True: a load takes the drive's last answers; false: it shows the texts
  // kept from the last round.
  bool textsOnLoad;
  // What the line does first on a load (null: nothing).
  void (*beforeLoad)(TPageFrame& page);
};

// The identity page: nothing on it is edited. View 1 shows device type and
// vendor id as the program holds them and "-----" for what only a drive
// tells; view 0 keeps the last values when the link drops, and a text is
// drawn again only when it changed as a text. The line's frame builds the
// rows (AddCiA301IdentityRows, or its own order).
class TCiA301IdentityFrame : public TPageFrame, public CiA301IdentityRows {
 public:
  uint32_t TextDraws = 0;  // how often a text panel was drawn (tests)

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  TCiA301IdentityFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& page,
                       const CiA301IdentityLine& line);
  bool OnBus() const { return line_.onBus(*this); }

 private:
  // Takes the texts when they changed; all: shows both.
  void TakeTexts(bool all);
  void ShowText(const uint8_t* text, TPanel* panel);
  const CiA301IdentityLine& line_;
};
