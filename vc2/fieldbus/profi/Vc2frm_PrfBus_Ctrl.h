// Profibus control page ("Profidrive > Controllo" under Profibus control):
// the operating mode and the three PROFIdrive words named by it
// (vc2/fieldbus/profi/Vc2PrfCtrlPage.h). The mode follows the one the drive
// reports with every poll reply while the drive follows its bus.
#pragma once
#include "vc2/fieldbus/profi/Vc2PrfCtrlPage.h"

class TVC2Frame_PrfBus_Ctrl : public TVC2PrfCtrlFrame {
 public:
  TVC2Frame_PrfBus_Ctrl(TComponent* owner, uint8_t view);
  void CreateEditors() override;

 protected:
  void RefreshPage(const PageRefreshGate& gate) override;
};

PAGE_UNIT_DECLARE(Vc2frm_PrfBus_Ctrl)
namespace Vc2frm_PrfBus_Ctrl {
PageUnit& Unit();
}  // namespace Vc2frm_PrfBus_Ctrl
