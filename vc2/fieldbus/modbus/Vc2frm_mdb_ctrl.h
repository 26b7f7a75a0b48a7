// Modbus control word page ("ModBus > Controllo"): the control word, the
// status word and the auxiliary status word of the Modbus drive profile
// as bit tables named by the drive's operating class, the measured powers
// and the save button with its gauge. The shared control-word frame
// (vc2/pages/control/Vc2CtrlWordPage.h) in its Modbus configuration; the page
// writes no control word (the remote-control band does).
#pragma once
#include "vc2/pages/control/Vc2CtrlWordPage.h"

class TVC2Frame_mdb_ctrl : public TVC2CtrlWordFrame {
 public:
  TVC2Frame_mdb_ctrl(TComponent* owner, uint8_t view);
  void CreateEditors() override;
  void TextsPage() override;

 protected:
  void RefreshPage(const PageRefreshGate& gate) override;
};

PAGE_UNIT_DECLARE(Vc2frm_mdb_ctrl)
namespace Vc2frm_mdb_ctrl {
PageUnit& Unit();
}  // namespace Vc2frm_mdb_ctrl
