// Profibus inputs page ("Profidrive > Ingressi" under the Profibus source):
// no choice of input functions, a fixed role per input. I.1 and I.2 are the
// clockwise and counter-clockwise limit switches (enable and active level),
// I.6 the position-measurement input (level), I.7 the positioning-on-input
// input; I.0, I.3, I.4 and I.5 show "Nullo/Off". The page edits bits 0..4 of
// the setting word 7892 only (its other bits belong to the control options
// page), the output-2 option of drive model 1 (bit 6 of 1466) and shows the
// input word and the three converters live.
#pragma once
#include "vc2/fieldbus/profi/Vc2PrfPageParts.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/io/Vc2InputPageParts.h"

class TVC2Frame_PrfBus_input : public TPageFrame,
                               public Vc2LimitSwitchRows,
                               public Vc2Out2Row,
                               public Vc2AdcRow {
 public:
  TVC2Frame_PrfBus_input(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_Inx;
  TPanel* Panel_In[8];
  TPanel* Panel_input_0;
  TPanel* Panel_input_3;
  TPanel* Panel_input_4;
  TPanel* Panel_input_5;
  TPanel* Panel_input_6;
  TPanel* Panel_input_7;
  TPanel* Panel_digital_inputs_str;
  TPanel* Panel_digital_inputs_dat;
  // The input word from the list, or from the status record where the
  // list leaves it out (the bus gives it no key the drive knows).
  Vc2InputWordPanel InputWord;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void Layout();
  bool out2_ = false;  // the option bit as last shown
};

namespace Vc2frm_PrfBus_input {
PageWatchList& List();
}  // namespace Vc2frm_PrfBus_input
PAGE_UNIT_ACCESS(Vc2frm_PrfBus_input, TVC2Frame_PrfBus_input, VC2Frame_PrfBus_input)
