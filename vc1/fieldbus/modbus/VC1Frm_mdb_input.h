// "Ingressi Digitali" under "ModBus" and the I/O "Tipo Controllo": the
// input functions of a drive under I/O or Modbus control, the input
// settings word 0414h (limit switches, home contact, power-input mode,
// reference reversal, position measurement on I.5) and the positions
// latched by I.5 (registers 041Dh..0422h). Which inputs are set here
// follows the control types; a change of the drive's Modbus control type
// lays the page out again at once.
#pragma once
#include "vc1/pages/Vc1InputPage.h"

class TVC1Frame_mdb_input : public TVC1InputFrame {
 public:
  TVC1Frame_mdb_input(TComponent* owner, uint8_t view);
  TPanel* Panel_in5_pos_mis_dat;  // the hexadecimal panel of I.5

  // Shows or hides the rows' settings by the control types of the view's image.
  void Vc1MdbInputLayout();

  void LoadPage() override;
  void AfterTexts() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 protected:
  void AddLatchedPanels() override;
  void ShowFunctions() override { Vc1MdbInputLayout(); }
};

namespace VC1Frm_mdb_input {
PageWatchList& List();
}  // namespace VC1Frm_mdb_input
PAGE_UNIT_ACCESS(VC1Frm_mdb_input, TVC1Frame_mdb_input, VC1Frame_mdb_input)
