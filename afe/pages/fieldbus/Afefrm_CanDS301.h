// AFE CiA 301 identity page ("CanOpen CiA301" under the CANopen control
// source and in the CiA 301 folder of EtherCAT): device type (1000h),
// vendor id, product code and revision (1018h.1..3) read with a watch
// list, device name (1008h) and software version (100Ah) as the drive's
// answers to block requests 3 and 4, all kept in AfeCiA301Objects beside
// the image. A round of the list and both blocks takes a little over
// 200 ms. Nothing is edited. View 1 shows device type and vendor id as the
// program holds them and "-----" for what only a drive tells; view 0
// keeps the last values when the link drops. The drive's 32-byte texts
// are shown up to their first zero or whole (pages/CiA301Cells.h).
#pragma once
#include "afe/pages/fieldbus/AfeCiA301Parts.h"

class TAfeFrame_CanDS301 : public TAfePageFrame {
 public:
  TAfeFrame_CanDS301(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS301;
  TPanel* Panel_can_device_type_srt;
  TPanel* Panel_can_device_type_dat;
  TPanel* Panel_can_device_name_str;
  TPanel* Panel_can_device_name_dat;
  TPanel* Panel_can_software_version;
  TPanel* Panel_can_software_version_dat;
  TPanel* Panel_can_vendor_ID_srt;
  TPanel* Panel_can_vendor_ID_dat;
  TPanel* Panel_can_product_code_srt;
  TPanel* Panel_can_product_code_dat;
  TPanel* Panel_can_revision_number_srt;
  TPanel* Panel_can_revision_number_dat;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  // Three requests a round (the list, blocks 3 and 4): the list again
  // after more than 200 ms.
  uint32_t ReadInterval() const override { return 70; }
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  // Takes the texts of blocks 3 and 4 when they changed; all: show both.
  void TakeTexts(bool all);
};

namespace Afefrm_CanDS301 {
PageWatchList& List();
}  // namespace Afefrm_CanDS301
PAGE_UNIT_ACCESS(Afefrm_CanDS301, TAfeFrame_CanDS301, AfeFrame_CanDS301)
