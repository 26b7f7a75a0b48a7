// EtherNet/IP identity page (first page of the EtherNet/IP tree,
// "Identity"): the CIP identity object the drive's interface reports
// (vendor id, device type, product code, revision "2.10", the 32-byte
// device name) and the bus cycle time and time-out. Read-only. Every more
// than 100 ms one request in turn: the identity list, the bus-time list
// (auxiliary table, mode 0), the device name as an object of 32 bytes.
// The line gives its lists and object (EipIdentityLine).
#pragma once
#include "pages/PagePattern.h"

// What the page reads on its line: the identity list (vendor id, device
// type, product code, revision), the bus-time list (auxiliary table) and
// the 32-byte name object.
struct EipIdentityLine {
  const PageLine* line;
  PageWatchList* identity;
  PageWatchList* busTimes;
  PageObjectRead* name;
};

class TEipIdentityFrame : public TPageFrame {
 public:
  TEipIdentityFrame(TComponent* owner, uint8_t view, const EipIdentityLine& line);
  TGroupBox* GroupBox_Identity;
  TPanel* Panel_vendor_ID_srt;
  TPanel* Panel_vendor_ID_dat;
  TPanel* Panel_device_type_srt;
  TPanel* Panel_device_type_dat;
  TPanel* Panel_product_code_srt;
  TPanel* Panel_product_code_dat;
  TPanel* Panel_revision_number_srt;
  TPanel* Panel_revision_number_dat;
  TPanel* Panel_serial_number_srt;  // hidden
  TPanel* Panel_serial_number_dat;
  TPanel* Panel_device_name_str;
  TPanel* Panel_device_name_dat;
  TGroupBox* GroupBox_dati_bus;
  TPanel* Panel_TimeCyclic_str;
  TPanel* Panel_TimeCyclic_dat;
  TPanel* Panel_TimeOutSet_str;
  TPanel* Panel_TimeOutSet_dat;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  uint8_t PollMode(PageWatchList& list) override;
  uint32_t ReadInterval() const override { return 100; }
  // A refused read waits for its next turn: the rotation keeps its order.
  bool SkipsRefusedRequest() const override { return true; }

 private:
  void ShowName();
  const EipIdentityLine* ident_;
};

