// "Pos. - Input 1" below the CiA 402 and the Modbus positioners: the
// position used when input 1 fires, the enable of positioning on input 1
// (bit 3 of Cia402PositionFlags, bit 4 of MdbPositionFlags) and live the
// measured position (CiA 402: with the following error; Modbus: the drive
// objects' measured position). One frame, a configuration per bus.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PositionParts.h"

struct Vc1PosInputConfig {
  Vc1ImageField position;  // the input-1 position
  Vc1PositionFlag enable;
  bool modbus;  // measured position of the drive objects, no following error
};

class TVC1PosInputFrame : public TVC1PageFrame {
 public:
  TVC1PosInputFrame(TComponent* owner, uint8_t view, const Vc1PosInputConfig& config);
  const Vc1PosInputConfig& Config;

  TGroupBox* GroupBox_In1_posizionamento;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str = nullptr;
  TPanel* Panel_pos_error_dat = nullptr;
  TFlowPanel* FlowPanel_pos_tac;
  TPanel* Panel27;
  TCheckBox* CheckBox_enable_in1_tac;
  TPanel* Panel_enable_in1_tac_on_off;
  TPanel* Panel_flgx_pos;
  PageFlagBit* Enable = nullptr;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  Vc1ValueRows values_;
};
