// The touch probe page of the CiA 402 tree ("CanOpen CiA402 > Touch probe",
// control word 60B8h) and of the PROFIdrive tree ("Profidrive > Touch
// probe", control word 7872): one frame for both, built on the word it
// edits. For each of the two probes the enable, the trigger source and the
// sampling at either edge, each on its bit of the control word (the other
// bits, the trigger modes among them, are kept and the whole word is
// written); the status word as a bit table and in hexadecimal; the four
// latched positions. The table is grey with 0 while the link is not in
// normal communication and before the first reply; the positions then keep
// their last values. A value the bus in force gives no address (the status
// and positions under Profinet have CANopen keys only) is never read: its
// panel shows "-----" and the table stays grey. User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

// The 16 names of the status word's bits.
extern const BitNameRecord kVc2TouchProbeStatusBits[16];

// Bits of the control word: probe p (0, 1) at 8 * p plus these.
enum : unsigned {
  kTouchProbeEnableBit = 0,
  kTouchProbeTriggerModeBit = 1,  // 0 first event, 1 continuous: the drive's, shown only
  kTouchProbeSourceBit = 2,
  kTouchProbePosEdgeBit = 4,
  kTouchProbeNegEdgeBit = 5,
};

class TVC2TouchProbeFrame : public TPageFrame {
 public:
  TVC2TouchProbeFrame(TComponent* owner, uint8_t view, const DictImageField& word);
  const DictImageField Word;  // the control word

  TGroupBox* GroupBox_touch_probe;
  TPanel* Panel_touch_probe_function_str;
  TPanel* Panel_touch_probe_function_dat;
  struct Probe {
    TGroupBox* Group;  // GroupBox_touch_probe_1 / _2
    TCheckBox* Enable;  // CheckBox_tpN_enable
    TPanel* EnableOnOff;
    TPanel* TriggerMode;  // Panel_tpN_trigger_mode
    TPanel* TriggerModeDat;
    TComboBox* TriggerModeCombo;  // hidden: the mode is the drive's
    TPanel* Setting;  // Panel_tpN_setting
    TComboBox* SettingCombo;
    TCheckBox* PosEdge;  // CheckBox_tpN_ena_smp_pos_edge
    TPanel* PosEdgeOnOff;
    TCheckBox* NegEdge;  // CheckBox_tpN_ena_smp_neg_edge
    TPanel* NegEdgeOnOff;
  };
  Probe Probes[2];
  TGroupBox* GroupBox_touch_probe_status;
  TImage* Image_touch_probe_status;
  TPanel* Panel_touch_probe_status_str;
  TPanel* Panel_touch_probe_status_dat;
  TGroupBox* GroupBox_touch_probe_position[2];
  // Positions in the order pos1 pos, pos1 neg, pos2 pos, pos2 neg.
  TPanel* Panel_touch_probe_pos_str[4];
  TPanel* Panel_touch_probe_pos_dat[4];

  // 1 while the status table is drawn live.
  uint8_t StatusLive = 0;
  // What the table was last drawn with.
  uint16_t StatusTableValue = 0;
  bool StatusTableLive = false;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  // True when the bus in force gives list item `item` no address.
  bool LeftOut(uint16_t item) const;
  void ShowLeftOut();
  void DrawStatus(uint16_t value, bool live);
  void ShowWord();
  void ShowTriggerModes();
  void ReloadControls();
};

// The watch list of a touch probe page: the control word, the status and
// the four positions.
#define VC2_TOUCH_PROBE_WATCH_LIST(word)                                                                     \
  Vc2WatchList {                                                                                             \
    PageImg(word), PageLive(Vc2Fields::kTouchProbeStatus), PageLive(Vc2Fields::kTouchProbePos1Pos),             \
        PageLive(Vc2Fields::kTouchProbePos1Neg), PageLive(Vc2Fields::kTouchProbePos2Pos),                      \
        PageLive(Vc2Fields::kTouchProbePos2Neg)                                                               \
  }
