// What the I2t monitor windows of every line share: the texts of a value
// byte (the byte plus 25, then " °") and of no link ("----- °"), and the
// window's 50 ms step with the line as a parameter: ask the drive for the
// line's I2t block while the window is visible and fewer than 10 messages
// are queued, and write each panel only when its shown value changes (a
// show writes both); with
// the link not ready both panels show the placeholder and remember the
// complement of the value, so that its return redraws them.
//
// User-interface thread only; the line's Take reads the two bytes the link
// thread stores.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

// The panel text of an I2t byte ("65 °" for 40), and of no link.
UnicodeString I2tText(uint8_t value);
UnicodeString I2tNoLinkText();

struct I2tMonitorLine {
  bool (*Ready)();                         // the link is up with compatible firmware
  void (*Take)(uint8_t& a, uint8_t& b);    // the two bytes of the last reply
  uint32_t (*QueueCount)();                // messages in the send queue
  void (*Request)();                       // queues the line's I2t block request
};

// The two value panels and what each shows.
struct I2tMonitorPanels {
  TPanel* A;
  TPanel* B;
  uint8_t& ShownA;
  uint8_t& ShownB;
};

// The window's show: both panels written again at once (the values, or
// the placeholder while the link is not ready).
void I2tMonitorForceRedraw(const I2tMonitorLine& line, I2tMonitorPanels panels);
// One timer step; `mayRequest`: the window is the line's instance and visible.
void I2tMonitorStep(const I2tMonitorLine& line, I2tMonitorPanels panels, bool mayRequest);

// The controls both lines' monitor windows have, and what the drive's
// panel shows.
struct I2tMonitorFormParts {
  TGroupBox* GroupBoxmonitor_dati = nullptr;
  TGroupBox* GroupBox_I2t_drive = nullptr;
  TPanel* Panel_I2t_drive = nullptr;
  TBitBtn* BitBtn_close = nullptr;
  TTimer* Timer_check_i2t = nullptr;
  uint8_t ShownDrive = 0;
};

// The close button's click, the running 50 ms timer and the window's
// show, close and destroy handlers, named alike in every line's window.
template <class Form>
void I2tMonitorBindHandlers(Form* f) {
  f->BitBtn_close->OnClick = Bind(f, &Form::BitBtn_closeClick);
  f->Timer_check_i2t = new TTimer(f, 50, true, Bind(f, &Form::Timer_check_i2tTimer));
  f->OnShow = Bind(f, &Form::FormShow);
  f->OnClose = Bind(f, &Form::FormClose);
  f->OnDestroy = Bind(f, &Form::FormDestroy);
}

// The menu entry of a line's monitor: creates it once (owned by the
// application) and shows it; a second call shows the same window.
template <class F>
void ShowI2tMonitorOnce(F*& instance) {
  if (!instance) instance = new F(Application);
  instance->Show();
}
// Frees the line's monitor (its frame goes).
template <class F>
void FreeI2tMonitor(F*& instance) {
  F* f = instance;
  instance = nullptr;
  delete f;
}
