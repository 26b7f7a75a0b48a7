// The additional telegram page (Profinet, tree "Profidrive"): the view's
// additional telegram map, the additional telegram type chosen for the view
// (kept in the settings, AddTelegramType) and the type the drive reports
// ("-----" where the list cannot read it), the entries the type cannot
// carry greyed, and the button that opens the map editor. The counts stored in the map always say how many leading
// entries fit the type (the editor counts alike); the page never sends
// them (the editor's send does).
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2TelegramMaps.h"

class TVC2Frame_PrfNet_MapExtend : public TVc2TelegramMapFrame {
 public:
  TVC2Frame_PrfNet_MapExtend(TComponent* owner, uint8_t view);
  TBitBtn* BitBtn_map_set;
  TPanel* Panel_type_tel_supp_set;
  TComboBox* ComboBox_type_tel_supp_set;
  TPanel* Panel_type_tel_supp_str;
  TPanel* Panel_type_control_dat;

  void BitBtn_map_setClick(TObject* sender);
  void ComboBox_type_tel_supp_setChange(TObject* sender);
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  // Entries at or beyond the list's stored count: the type cannot carry them.
  bool Greyed(int list, int entry) const override;

 protected:
  const uint8_t* Record() const override;

 private:
  // Stores the fit counts of the view's type; true when they changed.
  bool StoreFitCounts();
  void ShowType(uint8_t type);
};

PAGE_UNIT_ACCESS(Vc2frm_PrfNet_MapExtend, TVC2Frame_PrfNet_MapExtend, VC2Frame_PrfNet_MapExtend)
