// The position settings page every Modbus-family bus shares ("Pos.
// Impostazioni"): the following-error window and its time-out, and by
// configuration
//   - Modbus (the position-loop page, also under I/O, Profinet and
//     EtherNet/IP): the second encoder's count with "Reset";
//   - Profibus: the software position limits, the home offset, the limits
//     and torque-limited positioning enables as bits 0 and 1 of the Profibus
//     positioning flags byte 7894 (written whole, its rounding bit 2 kept),
//     and live the measured position and the following error;
//   - Profinet: as Profibus with the enables as bits 1 and 2 of position
//     flag word 1 (1780), plus the target-reached window and time and the
//     second encoder's count with "Reset".
// "Reset" zeroes the count and its received copy, shows "0" and writes the
// count to the drive; the offline page (view 1) does nothing. Each bus's
// unit gives its watch list and options (Vc2frm_mdb_pos_ctrl,
// Vc2frm_PrfBus_Pos_Crtl, Vc2frm_PrfNet_Pos_Crtl). Reads every 50 ms.
#pragma once
#include <cstdint>

#include "pages/FlagBit.h"
#include "vc2/pages/Vc2PagePattern.h"

struct Vc2PosSettingsConfig {
  bool limits = false;  // limits, home offset and the two enables
  PageFlagBit::Config limitFlag;   // the enables' field and bits
  unsigned torqueBit = 0;
  bool targetReached = false;   // target-reached window and time
  bool encoder2 = false;        // the second encoder's count and "Reset"
  bool positionLive = false;    // measured position and following error
  bool errorGroup = false;      // error window and time-out in a group box of their own
  int errorWinWidth = 0;        // 0: from the limits
  int timeoutWidth = 0;
};

extern const Vc2PosSettingsConfig kVc2PosSettingsModbus;
extern const Vc2PosSettingsConfig kVc2PosSettingsProfibus;
extern const Vc2PosSettingsConfig kVc2PosSettingsProfinet;

class TVC2PosSettingsFrame : public TPageFrame {
 public:
  TVC2PosSettingsFrame(TComponent* owner, uint8_t view, const Vc2PosSettingsConfig& config);
  const Vc2PosSettingsConfig& Config;

  TGroupBox* GroupBox_Pos_Crtl;
  TGroupBox* GroupBox_pos_error = nullptr;  // Profinet
  TFlowPanel* FlowPanel_pos_error_win;
  TFlowPanel* FlowPanel_pos_error_time_out;
  TFlowPanel* FlowPanel_pos_LimitPosMax = nullptr;
  TFlowPanel* FlowPanel_pos_LimitPosMin = nullptr;
  TFlowPanel* FlowPanel_pos_home_offset = nullptr;
  TCheckBox* CheckBox_enable_limit_pos = nullptr;
  TPanel* Panel_enable_limit_pos = nullptr;
  TPanel* Panel_posflg_lim_pos = nullptr;
  TCheckBox* CheckBox_pos_torque_limit = nullptr;
  TPanel* Panel_pos_torque_limit = nullptr;
  TPanel* Panel_posflg_torque_lim = nullptr;
  TGroupBox* GroupBox_target_reached = nullptr;
  TFlowPanel* FlowPanel_delta_pos_reached = nullptr;
  TFlowPanel* FlowPanel_time_pos_reached = nullptr;
  TPanel* Panel_pos_mis_str = nullptr;
  TPanel* Panel_pos_mis_dat = nullptr;
  TPanel* Panel_pos_error_str = nullptr;
  TPanel* Panel_pos_error_dat = nullptr;
  TPanel* Panel_Encoder2_str = nullptr;
  TPanel* Panel_Encoder2_dat = nullptr;
  TBitBtn* BitBtn_reset_encoder2 = nullptr;
  PageFlagBit* PosLimit = nullptr;
  PageFlagBit* TorqueLimit = nullptr;

  void BitBtn_reset_encoder2Click(TObject*);

  void CreateEditors() override;
  void TextsPage() override;
  uint32_t ReadInterval() const override { return 50; }
};

// The second encoder's row in `parent`: its label (the returned row), the
// count shown live in `value`, and "Reset" at its right end running
// `onReset`.
TPanel* Vc2NewEncoder2Row(TPageFrame* frame, TWinControl* parent, int height, TPanel*& value, TBitBtn*& reset,
                          TNotifyEvent onReset);

// "Reset" of the second encoder's count on a page of view 0: the count and
// its received copy 0, the panel "0", the count written to the drive.
// Nothing on another view.
void Vc2ResetEncoder2(TPageFrame* frame, TPanel* panel);
