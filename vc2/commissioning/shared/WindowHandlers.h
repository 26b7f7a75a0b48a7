// The event handlers the commissioning windows of every line declare alike,
// each named as the window's constructor binds it: one macro a family, put
// in the class's public part in place of the hand-written lines. A window
// defines each handler the macro declares; what it alone handles it still
// declares itself.
//
// Declarations only; the handlers run on the user-interface thread.
#pragma once
#include "platform/ui/Vcl.h"

// The form's own events (CalibHookForm binds them).
#define CALIB_FORM_HANDLERS                 \
  void FormCreate(TObject* Sender);         \
  void FormShow(TObject* Sender);           \
  void FormClose(TObject* Sender, TCloseAction& Action)

// A procedure window: its form, Start and Stop on its tool bar, and the
// monitor timer `timer` (Timer_monitor_seriale, Timer_monitor_com).
#define CALIB_RUN_HANDLERS(timer)           \
  CALIB_FORM_HANDLERS;                      \
  void BitBtn_startClick(TObject* Sender);  \
  void BitBtn_stopClick(TObject* Sender);   \
  void timer##Timer(TObject* Sender)

// The settings dialog before a sensor's tuning: its form, the confirmed
// current, Close, the monitor timer and the check timer, its texts.
#define SENSOR_CHECK_HANDLERS                           \
  CALIB_FORM_HANDLERS;                                  \
  void BitBtn_conferma_correnteClick(TObject* Sender);  \
  void BitBtn_closeClick(TObject* Sender);              \
  void Timer_monitor_serialeTimer(TObject* Sender);     \
  void Timer_chkTimer(TObject* Sender);                 \
  void SetLanguageTexts()

// The positioning test window of either line (the controls of
// PosTestControls): its form, the grid and its rows, the profile, the
// power, test, jog, reset and home buttons, the tabs and the bar.
#define POS_TEST_HANDLERS                                                                                   \
  CALIB_FORM_HANDLERS;                                                                                      \
  void FormDestroy(TObject* Sender);                                                                        \
  void BitBtn_CloseClick(TObject* Sender);                                                                  \
  void StringGrid_pos_datiDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State); \
  void StringGrid_pos_datiClick(TObject* Sender);                                                           \
  void BitBtn_insClick(TObject* Sender);                                                                    \
  void BitBtn_cancClick(TObject* Sender);                                                                   \
  void ComboBox_type_profiloChange(TObject* Sender);                                                        \
  void ComboBox_jerk_timeChange(TObject* Sender);                                                           \
  void CheckBox_enable_pos_flyClick(TObject* Sender);                                                       \
  void SpeedButton_power_on_offClick(TObject* Sender);                                                      \
  void SpeedButton_test_on_offClick(TObject* Sender);                                                       \
  void SpeedButton_jog_piuClick(TObject* Sender);                                                           \
  void SpeedButton_jog_menoClick(TObject* Sender);                                                          \
  void BitBtn_pos_test_resetClick(TObject* Sender);                                                         \
  void BitBtn_set_homeClick(TObject* Sender);                                                               \
  void TabSheet_posShow(TObject* Sender);                                                                   \
  void TabSheet_jogShow(TObject* Sender);                                                                   \
  void ControlBar_mainResize(TObject* Sender)
