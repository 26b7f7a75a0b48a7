// CiA 402 modulo page ("CanOpen CiA402 > Posizionatore > Modulo", also under
// EtherCAT): the position range limits 607Bh the drive wraps at, the
// modulo enable (bit 4 of "Position flag 2", shown whole in hexadecimal)
// and the rotary direction rule in bits 6..7 of the positioning option
// code 60F2h (its other bits kept). Under the I/O source nothing follows
// the drive. The page polls with the bus kind its list was resolved for.
#pragma once
#include "vc2/fieldbus/canopen/Vc2CiA402ModeParts.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CanDS402_modulo : public TPageFrame {
 public:
  TVC2Frame_CanDS402_modulo(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_modulo;
  TFlowPanel* FlowPanel_ModuloMin;
  TFlowPanel* FlowPanel_ModuloMax;
  TCheckBox* CheckBox_enable_modulo;
  TPanel* Panel_enable_modulo_on_off;
  TPanel* Panel_flg_enable_modulo;
  TPanel* Panel_ModuloType;
  TComboBox* ComboBox_ModuloType;
  PageBitCheck* EnableModulo = nullptr;
  PageBitsCombo* ModuloType = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_modulo, TVC2Frame_CanDS402_modulo, VC2Frame_CanDS402_modulo)
