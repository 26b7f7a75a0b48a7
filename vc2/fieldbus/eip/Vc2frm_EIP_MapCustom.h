// The custom assembly map page ("Ethernet-IP" > "Mappatura custom"): the
// view's EipAssemblyMap (output and input lists, counts, lengths), kept in
// step with the drive by reading it as one object, the assembly instances,
// the control type of the custom map (CustomControlType, 5980) and the
// button that opens the map editor in its EtherNet/IP configuration.
#pragma once
#include "pages/fieldbus/maps/MapObjectPage.h"
#include "vc2/fieldbus/eip/Vc2EipMapLine.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_EIP_MapCustom : public TCustomMapFrame<TVc2EipMapFrame> {
 public:
  TVC2Frame_EIP_MapCustom(TComponent* owner, uint8_t view);
  TPanel* Panel_TypeControlCustom;
  TComboBox* ComboBox_TypeControlCustom;

  void ComboBox_TypeControlCustomChange(TObject* sender);
  void StatePage(uint16_t rights) override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  const uint8_t* Record() const override;
  void ShowMap(bool read) override;

 private:
  void ShowControlType();
};

PAGE_UNIT_ACCESS(Vc2frm_EIP_MapCustom, TVC2Frame_EIP_MapCustom, VC2Frame_EIP_MapCustom)
