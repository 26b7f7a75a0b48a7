// The homing page every bus shares: the homing method (the 36 methods of
// the drive, in combo order), the two search speeds and the acceleration,
// the current limit and time of homing against a mechanical stop, the home
// shift, and the distance from the limit switch found by the last homing.
//
// One frame class with a configuration per tree family:
//   - CiA 402 (CANopen, EtherCAT): the method is object 6098h (8 bits), the
//     measured position 6064h is shown live as well, the acceleration takes
//     the full unsigned range, and the list is read with the bus kind its
//     first item was resolved for;
//   - Modbus family (I/O, Modbus, EtherNet/IP, Profibus, Profinet): the
//     method is a 16-bit field, and the input/output mode of the home
//     signals (bit 6 of "Position flag 1") has a row of its own, shown only
//     when the view's drive is commanded by terminals or Modbus; on other
//     buses the rows below move up into its place;
//   - traverse: the Modbus-family method, with the traverse's own 16-bit
//     offset in place of the home shift and no limit-switch distance.
//
// The method combo lists every method of the table (pages/HomingMethodCombo.h):
// a method the drive reports that has no item shows no selection and
// stays as it is in the image until the user picks an item.
#pragma once
#include <cstdint>

#include "pages/HomingMethodCombo.h"
#include "vc2/pages/Vc2PagePattern.h"

struct Vc2HomingConfig {
  DictImageField method;        // the homing method field (1 or 2 bytes, signed)
  bool ioModeRow = false;       // the input/output mode row (bit 6 of position flag word 1)
  bool measuredPosition = false;  // the live position actual value
  bool fullRangeAccel = false;  // acceleration 0..4294967295 instead of the dictionary's limits
  bool firstItemPollKind = false;  // read with the bus kind stored in the list's first item
  // The signed 16-bit offset edited in place of the 32-bit home shift (null: the home shift).
  const DictImageField* offset16 = nullptr;
  bool limitSwitchDistance = true;  // the live distance from the limit switch
  int speedWidth = 100;             // width of the two speed editors (0: from the limits)
};

// The CiA 402 and Modbus-family configurations.
extern const Vc2HomingConfig kVc2HomingCia402;
extern const Vc2HomingConfig kVc2HomingModbus;
// The traverse axis.
extern const Vc2HomingConfig kVc2HomingTraverse;

// The measured position's row is there on every bus, shown on CiA 402 only.
class TVC2HomingFrame : public TPageFrame, public HomingPageControls {
 public:
  TVC2HomingFrame(TComponent* owner, uint8_t view, const Vc2HomingConfig& config);
  const Vc2HomingConfig& Config;

  TPanel* Panel_hp_in_out_mode;
  TComboBox* ComboBox_hp_in_out_mode;
  TPanel* Panel_flg_hp_in_out_mode;
  TGroupBox* GroupBox_speed_accel;
  TGroupBox* GroupBox_battura_mec;
  TFlowPanel* FlowPanel_hp_cor_bm;
  TFlowPanel* FlowPanel_hp_time_bm;
  TFlowPanel* FlowPanel_hp_pos;
  TPanel* Panel_home_sensorfb_str;
  TPanel* Panel_home_sensorfb_dat;

  void ComboBox_hp_in_out_modeChange(TObject*);

  // The stored method of the frame's view (signed, of the field's size).
  int16_t Method() const { return method_->Method(); }
  // Places the rows: the input/output row only under I/O and Modbus.
  void ApplyLayout();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override;
  uint32_t ReadInterval() const override { return 50; }

 private:
  PageHomingCombo* method_;
  void ShowIoMode();
  uint32_t FlagsOffset() const;
};
