// Servo-press limits page ("Limiti" under "ServoPressa"): the drive's
// current limit, whose field follows the fieldbus and "Setting flags 2"
// (CurrentLimitBinding, by the control source of the view), and the
// negative speed limit.
#pragma once
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/main/logic/CurrentLimitBinding.h"
#include "vc2/pages/Vc2PageUnits.h"

// The current-limit editor is bound again at load and during refresh, because the field behind it
// can change while the page is open; the speed editor keeps its field.
class TVC2Frame_press_limit : public TPageFrame {
 public:
  TVC2Frame_press_limit(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Limiti;
  TFlowPanel* FlowPanel_limite_corrente;
  TFlowPanel* FlowPanel_limit_speed_neg;
  // Null until CreateEditors has run; BindCurrentLimit uses it without a check.
  MemoUpDwx<uint16_t>* MemoCurrentLimit = nullptr;

  // Computed afresh at each call, never stored.
  CurrentLimitField Binding() const;
  void BindCurrentLimit();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  // Picks the list by control source, so that the poll asks for the limit field that source uses.
  PageWatchList* PolledList() override;
};

// Seven ramp editors in three groups, with an enable box on the first two. Both boxes edit bits of
// the word Flags returns.
class TVC2Frame_press_ramp : public TPageFrame {
 public:
  TVC2Frame_press_ramp(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_rampe_press;
  TGroupBox* GroupBox_rampe_speed_mp;
  TGroupBox* GroupBox_rampe_speed_mv;
  TFlowPanel* FlowPanel_press_accel;
  TFlowPanel* FlowPanel_press_decel;
  TFlowPanel* FlowPanel_press_time_jerk;
  TFlowPanel* FlowPanel_speed_accel_mp;
  TFlowPanel* FlowPanel_speed_decel_mp;
  TFlowPanel* FlowPanel_speed_accel_mv;
  TFlowPanel* FlowPanel_speed_decel_mv;
  TCheckBox* CheckBox_enable_rampe_press;
  TPanel* Panel_enable_rampe_press_on_off;
  TPanel* Panel_flg_enable_rampe_press;
  TCheckBox* CheckBox_enable_rampe_speed;
  TPanel* Panel_enable_rampe_speed_on_off;
  TPanel* Panel_flg_enable_rampe_speed;

  // Reads the image each time, so the result is current after a click or a refresh.
  uint16_t Flags() const { return ImageU16(Vc2Fields::kPressureFlags.offset); }
  void CheckBox_enable_rampe_pressClick(TObject*);
  void CheckBox_enable_rampe_speedClick(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  // Chooses the bus column for the list: fixed for sources 0 and 1, otherwise taken from the list
  // itself.
  uint8_t PollMode(PageWatchList& list) override;

 private:
  // Calls ShowFlags at its end, so callers need only this one.
  void ShowChecks();
  void ShowFlags();
  // The two public handlers end here, each with its own box, panel and bit.
  void Clicked(TCheckBox* box, TPanel* onOff, unsigned bit);
};

PAGE_UNIT_ACCESS(Vc2frm_press_limit, TVC2Frame_press_limit, VC2Frame_press_limit)
PAGE_UNIT_ACCESS(Vc2frm_press_ramp, TVC2Frame_press_ramp, VC2Frame_press_ramp)
