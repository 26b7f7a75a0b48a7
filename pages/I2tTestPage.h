// The I2t test page every line shows alike ("Test I2t"): the high and low
// test currents with their times and, on the live drive, the test switch.
// The switch is the tool's own flag (cleared by a new connection) sent to
// the drive as a procedure when the user clicks it; the page neither polls
// nor shows a state reported by the drive.
//
// A line gives its differences in an I2tTestLine: the page's height, the
// four editors (high current, its time, low current, its time), the switch
// (its flag, the procedure, whether a click the link cannot send is refused)
// and how the edit rights enable the switch. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/DictFields.h"
#include "pages/FieldRowsPage.h"

// The line's side of the test switch.
struct I2tTestSwitch {
  uint8_t (*flag)();
  void (*setFlag)(uint8_t on);
  // Sends the procedure with value 0 or 1.
  void (*send)(uint16_t value);
  // Null: the flag follows every click, sent or not. Otherwise a click
  // while it answers false is not sent: the switch keeps the state the
  // drive has and the indicator reads "not sent".
  bool (*linkUsable)();
};

struct I2tTestLine {
  int height;
  // High current, its time, low current, its time (row 0..3).
  FieldRowEditor editors[4];
  const I2tTestSwitch& testSwitch;
  // Whether the edit rights let the user switch the test, and the
  // caption's colour.
  void (*switchRights)(uint16_t rights, bool& enabled, TColor& colour);
};

// The switch follows the first of the frame's two edit states (the one a
// running drive locks), as the line's rule of two states gives them.
using I2tEditStates2 = void (*)(uint8_t rights, uint8_t& enabledA, uint8_t& enabledB, TColor& colourA, TColor& colourB);
template <I2tEditStates2 States>
void I2tSwitchFollowsFirstState(uint16_t rights, bool& enabled, TColor& colour) {
  uint8_t a = 0, b = 0;
  TColor ca = clWindowText, cb = clWindowText;
  States(static_cast<uint8_t>(rights), a, b, ca, cb);
  enabled = a != 0;
  colour = ca;
}

// The line of the drives that keep the test's currents and times in four
// image fields (high current, its time, low current, its time), on a page
// 321 high.
I2tTestLine I2tTestLineOf(const I2tTestSwitch& sw, const DictField& high, const DictField& highTime,
                          const DictField& low, const DictField& lowTime,
                          void (*switchRights)(uint16_t rights, bool& enabled, TColor& colour));

class TI2tTestFrame : public TPageFrame {
 public:
  TI2tTestFrame(TComponent* owner, uint8_t view, const PageLine& line, const I2tTestLine& i2t);
  TGroupBox* GroupBox_test_I2t;
  TGroupBox* GroupBox_corrente_alta;
  TFlowPanel* FlowPanel_I2t_corr_high;
  TFlowPanel* FlowPanel_I2t_time_corr_high;
  TGroupBox* GroupBox_corrente_bassa;
  TFlowPanel* FlowPanel_I2t_corr_low;
  TFlowPanel* FlowPanel_I2t_time_corr_low;
  TPanel* Panel_test_I2t;
  TCheckBox* CheckBox_test_I2t;
  TPanel* Panel_test_I2t_on_off;
  MemoUpDwx<uint16_t>* MemoHighCurrent = nullptr;
  MemoUpDwx<uint16_t>* MemoHighTime = nullptr;
  MemoUpDwx<uint16_t>* MemoLowCurrent = nullptr;
  MemoUpDwx<uint16_t>* MemoLowTime = nullptr;

  void CheckBox_test_I2tClick(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;

 private:
  const I2tTestLine& i2t_;
};
