// Cam disengage page ("Dati sgancio" below "Camma Elettronica"): how the
// drive leaves a cam, on the tab "Cyclic" (type 3170, four items) and the
// tab "Acyclic" (type 3172, the first two items only): at the end of the
// cam or at once, by decelerating (3156, 3160) or by moving to a position
// (3132.., 3144..) taken as absolute or relative (bits 1 and 2 of the cam
// flag word 3164, shown whole in hexadecimal beside each combo). The inner
// sheets follow the types (tabs hidden); a type above 3 leaves the sheet
// shown before.
#pragma once
#include <cstdint>

#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2GearboxPages.h"

class TVC2Frame_mdb_cam_sga : public TPageFrame {
 public:
  TVC2Frame_mdb_cam_sga(TComponent* owner, uint8_t view);

  // One tab of the page (cyclic or acyclic cams).
  struct Side {
    TTabSheet* TabSheet;
    TPanel* Panel_modo_sgancio;
    TComboBox* ComboBox_modo_sgancio;
    TPageControl* PageControl_inner;
    TTabSheet* TabSheet_dec;
    TTabSheet* TabSheet_pos;
    TGroupBox* GroupBox_dec;
    TFlowPanel* FlowPanel_dec;
    TGroupBox* GroupBox_pos;
    TPanel* Panel_pos_ass_rel;
    TComboBox* ComboBox_pos_ass_rel;
    TPanel* Panel_cam_flg_pos_ass_rel;
    TFlowPanel* FlowPanel_pos;
    TFlowPanel* FlowPanel_pos_vel;
    TFlowPanel* FlowPanel_pos_acc;
  };
  TGroupBox* GroupBox_cam_sga;
  TPageControl* PageControl_cam_sga;
  Side Cyclic{};   // TabSheet_cam_ciclico, ..._inx
  Side Acyclic{};  // TabSheet_cam_aciclico, ..._acy

  // The inner sheets of both disengage types in the image.
  void ShowInnerSheets();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }

 private:
  void BuildSide(Side& s, bool cyclic);
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_cam_sga, TVC2Frame_mdb_cam_sga, VC2Frame_mdb_cam_sga)
