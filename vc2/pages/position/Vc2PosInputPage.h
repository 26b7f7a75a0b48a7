// The positioning-on-input page every Modbus-family bus shares ("Pos. -
// Input x"): what the drive does when its positioning input fires, a move by
// the displacement (bit 7 of position flag word 1 clear) or a stop with a
// deceleration of its own (bit set), only the editor of the chosen mode
// shown and the settings panel ending 2 px below it; the enable; the input
// inhibit distance; the measured position live. By configuration:
//   - Modbus (also under I/O and EtherNet/IP): the enable is bit 4 of 1780;
//     reads every 50 ms;
//   - Profibus: input 7; the enable is the whole byte 7895 (any value but 0
//     shows ticked, a click writes 1 or 0), its flag panel still showing
//     1780; the following error live as well; reads every 100 ms, the first
//     one 100 ms after the page opens;
//   - Profinet: as Modbus with the following error live, every 100 ms, the
//     first read 100 ms after the page opens;
//   - CiA 402: the enable is bit 3 of the shared byte 201Ah (written whole,
//     its flag panel showing the byte with four digits), the position actual
//     value 6064h and the following error live, every 100 ms, read with the
//     bus kind the list's first item was resolved for.
// Each bus's unit gives its watch list and options (Vc2frm_mdb_pos_tac,
// Vc2frm_PrfBus_Pos_Inx_Tac, Vc2frm_PrfNet_Pos_Inx_Tac,
// Vc2frm_CanDS402_Pos_Inx_Tac).
#pragma once
#include <cstdint>

#include "pages/FlagBit.h"
#include "vc2/pages/Vc2PagePattern.h"

struct Vc2PosInputConfig {
  PageFlagBit::Config enable;           // the enable's field and bit
  bool enableFlagShowsOwnField = true;  // else the enable's flag panel shows 1780
  DictLiveField position{};          // the measured position shown live
  bool followingError = false;       // the following error shown live too
  const wchar_t* inputSuffix = nullptr;  // appended to the title and the enable's text
  uint32_t readInterval = 50;
  bool firstItemPollKind = false;    // read with the bus kind stored in the list's first item
};

extern const Vc2PosInputConfig kVc2PosInputModbus;
extern const Vc2PosInputConfig kVc2PosInputProfibus;
extern const Vc2PosInputConfig kVc2PosInputProfinet;
extern const Vc2PosInputConfig kVc2PosInputCia402;

class TVC2PosInputFrame : public TPageFrame {
 public:
  TVC2PosInputFrame(TComponent* owner, uint8_t view, const Vc2PosInputConfig& config);
  const Vc2PosInputConfig& Config;

  TGroupBox* GroupBox_Inx_posizionamento;
  TPanel* Panelsetx;
  TPanel* Panel_pos_inx_tac_set;
  TComboBox* ComboBox_pos_inx_tac_set;
  TPanel* Panel_flgx_pos_inx_tac_set;
  TFlowPanel* FlowPanel_pos_tac;
  TFlowPanel* FlowPanel_InputXRampDec;
  TPanel* Panel_enable_inx_tac_row;
  TCheckBox* CheckBox_enable_inx_tac;
  TPanel* Panel_enable_inx_tac_on_off;
  TPanel* Panel_flgx_enable_inx_tac;
  TFlowPanel* FlowPanel_delta_pos_tac_hide;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str = nullptr;
  TPanel* Panel_pos_error_dat = nullptr;
  PageFlagBit* Mode = nullptr;
  PageFlagBit* Enable = nullptr;

  // Shows the editor of the mode in force and fits Panelsetx to it; the
  // flag panels show 1780.
  void ApplyModeLayout();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  uint32_t ReadInterval() const override { return Config.readInterval; }
  uint8_t PollMode(PageWatchList& list) override;
};
