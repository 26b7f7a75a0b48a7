// "Tipo Controllo" of the Modbus subtree: the Modbus control type (0401h:
// speed, torque, electric axis, positioner) chosen in a combo box, and the
// control block diagram of that type. The live page polls the type and the
// five selectors the diagrams show (0200h, 0500h, 0501h, 0502h, 0800h) and
// draws the diagram again when one of them changed on the drive.
#pragma once
#include "vc1/pages/Vc1ControlTypeFrame.h"

class TVC1Frame_mdb_control : public TVC1ControlTypeFrame {
 public:
  TVC1Frame_mdb_control(TComponent* owner, uint8_t view);
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

  // The selectors as the page last took them from the drive.
  uint16_t LastSeen[5] = {};
};

PAGE_UNIT_ACCESS(VC1Frm_mdb_control, TVC1Frame_mdb_control, VC1Frame_mdb_control)
