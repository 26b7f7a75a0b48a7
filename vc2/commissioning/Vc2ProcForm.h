// The frame of controls the VC2 procedure windows share: tool bar with
// Close, Start, Stop (and the hidden development controls), progress bar,
// CurrentBar image, message box, status panel with its two-cell Stbarx
// (COM state, alarm state) and the monitor timer, plus the window's
// ProcRun. Each window adds its own panels and charts on Panel_body and
// binds the handlers. User-interface thread only.
#pragma once
#include <memory>

#include "commissioning/CalibParts.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"
#include "vc2/commissioning/Vc2ProcWindow.h"

class TVC2ProcForm : public TForm, public TwoCellStatusBar {
 public:
  TVC2ProcForm(TComponent* AOwner, const ProcWindowRow& row, const wchar_t* name);
  ~TVC2ProcForm() override;

  TPanel* Panel_tools;
  TBitBtn* BitBtn_close;
  TBitBtn* BitBtn_start;
  TBitBtn* BitBtn_stop;
  // Development controls: hidden by FormShow, never shown again.
  TBitBtn* BitBtn_Terminal;
  TBitBtn* BitBtn_F1;
  TBitBtn* BitBtn_F2;
  TBitBtn* BitBtn_oscx;
  TPanel* Panel_debug;
  TProgressBar* ProgressBar_tar_sensor;
  TImage* Image_bar_current;
  TPanel* Panel_body;      // the window's own controls
  TRichEdit* RichEdit_taratura;
  TPanel* Panel_status;    // carries the Stbarx
  TTimer* Timer_monitor_seriale;

  ProcRun Run;

 protected:
  // The common part of FormShow: development controls hidden, Start and
  // Stop shown only on the live view (offline the window only displays),
  // texts of the three buttons, CurrentBar at 0, message box cleared.
  void ShowCommon(bool liveViewOnly);
  // The common part of FormClose: the window's own stop, the Stbarx.
  void CloseCommon();
  // The common start of FormCreate: no block counted yet, the window's
  // working copy of the image's curve (`image` points at its place), a
  // fresh run state and the status bar.
  void BeginRun(WorkTable table, const uint8_t* image);
  // Binds the handlers every procedure window has (Start, Stop, the monitor
  // timer; then show, close, create) to the window's own members and runs
  // FormCreate: the last step of its constructor.
  template <class Window>
  void HookProcForm(Window* w) {
    BitBtn_start->OnClick = Bind(w, &Window::BitBtn_startClick);
    BitBtn_stop->OnClick = Bind(w, &Window::BitBtn_stopClick);
    Timer_monitor_seriale->OnTimer = Bind(w, &Window::Timer_monitor_serialeTimer);
    CalibHookForm(w);
  }
  // Runs the window's tick with the monitor timer stopped, so that a
  // message box the tick shows does not let the timer enter it again.
  template <class TickFn>
  void TickPaused(TickFn tick) {
    const bool enabled = Timer_monitor_seriale->Enabled();
    Timer_monitor_seriale->Enabled = false;
    tick();
    Timer_monitor_seriale->Enabled = enabled;
  }
  // The Stbarx, redrawn with the main frame's other windows while it lives.
  void CreateStatusBar();
  void DeleteStatusBar();
};

// "0.00000"-style fixed formatting.
UnicodeString ProcFixed(double v, const wchar_t* pattern = L"0.00000");
