// Cam engage page ("Dati aggancio" below "Camma Elettronica"): how the
// drive couples to the master when a cam starts (3168): at once, at a
// master phase (3116), or over a ramp in which master and slave cover
// their spaces (3120, 3124, 3128). The sheet of the engagement type is
// shown (tabs hidden); a value the combo has no item for leaves the sheet
// shown before.
#pragma once
#include <cstdint>

#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2GearboxPages.h"

class TVC2Frame_mdb_cam_agg : public TPageFrame {
 public:
  TVC2Frame_mdb_cam_agg(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_cam_agg;
  TPanel* Panel_modo_aggancio;
  TComboBox* ComboBox_modo_aggancio;
  TPageControl* PageControl_modo_agg;
  TTabSheet* TabSheet_agg_immediato;
  TTabSheet* TabSheet_agg_in_fase;
  TTabSheet* TabSheet_agg_in_rampa;
  TGroupBox* GroupBox_agg_in_fase;
  TFlowPanel* FlowPanel_fase_start;
  TGroupBox* GroupBox_agg_in_rampa;
  TFlowPanel* FlowPanel_fase_start_agg;
  TFlowPanel* FlowPanel_spazio_agg_master;
  TFlowPanel* FlowPanel_spazio_agg_slave;

  // The sheet of the engagement type in the image.
  void ShowSheet();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_cam_agg, TVC2Frame_mdb_cam_agg, VC2Frame_mdb_cam_agg)
