// "Limiti": the drive's current limit (0.1 % of the drive current) and
// speed limit (rpm), polled every 100 ms and refreshed from the drive under
// a fieldbus control type. Reached from "Setup Avanzato".
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_limiti : public TVC1PageFrame {
 public:
  TVC1Frame_limiti(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_limiti;
  TFlowPanel* FlowPanel_limite_corrente;
  TFlowPanel* FlowPanel_limite_vel;
  MemoUpDwx<uint16_t>* MemoCurrentLimit = nullptr;
  MemoUpDwx<uint16_t>* MemoSpeedLimit = nullptr;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
};

namespace VC1Frm_limiti {
PageWatchList& List();
}  // namespace VC1Frm_limiti
PAGE_UNIT_ACCESS(VC1Frm_limiti, TVC1Frame_limiti, VC1Frame_limiti)
