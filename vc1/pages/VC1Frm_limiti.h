// "Limiti": the drive's current limit (0.1 % of the drive current) and
// speed limit (rpm), polled every 100 ms and refreshed from the drive under
// a fieldbus control type: a field-rows page (pages/FieldRowsPage.h).
// Reached from "Setup Avanzato".
#pragma once
#include "pages/FieldRowsPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_limiti : public TFieldRowsFrame {
 public:
  TVC1Frame_limiti(TComponent* owner, uint8_t view);
  TGroupBox* const GroupBox_limiti = Group;
  TFlowPanel* const FlowPanel_limite_corrente = Rows.at(0);
  TFlowPanel* const FlowPanel_limite_vel = Rows.at(1);
  MemoUpDwx<uint16_t>* const& MemoCurrentLimit = Memos.at(0);
  MemoUpDwx<uint16_t>* const& MemoSpeedLimit = Memos.at(1);

  void LoadPage() override;
};

namespace VC1Frm_limiti {
PageWatchList& List();
}  // namespace VC1Frm_limiti
PAGE_UNIT_ACCESS(VC1Frm_limiti, TVC1Frame_limiti, VC1Frame_limiti)
