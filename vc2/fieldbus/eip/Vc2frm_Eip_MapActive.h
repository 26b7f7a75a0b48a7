// The active assembly map page ("Ethernet-IP" > "Mappatura attiva"): the
// output and input lists the connected drive reports it uses (read as one
// 100-byte object into the line record, outside the image), their counts
// and lengths, the assembly instances and the drive's control type
// (DriveControlType). Read-only; the offline view has nothing to show.
#pragma once
#include "pages/fieldbus/maps/MapObjectPage.h"
#include "vc2/fieldbus/eip/Vc2EipMapLine.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_Eip_MapActive : public TMapObjectFrame<TVc2EipMapFrame> {
 public:
  TVC2Frame_Eip_MapActive(TComponent* owner, uint8_t view);
  TPanel* Panel_type_control_str;
  TPanel* Panel_type_control_dat;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  const uint8_t* Record() const override;
  void ShowMap(bool read) override;
  bool ShowsEntries() const override { return ViewIndex == 0; }
  UnicodeString IdCell(uint16_t id) const override;
  UnicodeString NameCell(uint16_t id, int row, const VarDescriptor& d) const override;

 private:
  void ShowControlType();
};

PAGE_UNIT_ACCESS(Vc2frm_Eip_MapActive, TVC2Frame_Eip_MapActive, VC2Frame_Eip_MapActive)
