// Drive terminal of the VC2 line: the text the drive prints (its debug and
// diagnostic output, collected by the link into the 2048-byte terminal
// ring) in a text area, every typed key sent to the drive, five live
// values of the status record, and a status bar with the port, the drive
// state and the link's exchange rate.
//
// The window exists from the main frame's initialisation to its shutdown
// (CreateTerminal / FreeTerminal of g_Vc2FrameServices); closing only
// hides it. It has no timer of its own: the main frame's 20 ms Timer_com
// calls TerminalStatusTick, which keeps the status bar and, while the
// window exists, the text and the values up to date, shown or not.
//
// Drive text is appended as plain text (no markup is ever interpreted),
// and a zero byte inside a chunk is dropped, not taken as the end of it.
// User-interface thread only; the ring is single-producer (link thread),
// single-consumer (this unit).
#pragma once
#include <cstdint>

#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

class TVC2Form_terminal : public TForm {
 public:
  explicit TVC2Form_terminal(TComponent* AOwner);
  ~TVC2Form_terminal() override;

  TRichEdit* RichEdit_ser_rx;
  TGroupBox *GroupBox_vel, *GroupBox_corr, *GroupBox_volt, *GroupBox_giri, *GroupBox_offset_giro;
  TPanel *Panel_vel_disp, *Panel_corr_disp, *Panel_volt_disp, *Panel_giri_disp, *Panel_offset_giro_disp;
  TPanel* ToolBar_modbus_Fx_deb1;
  TSpeedButton *SpeedButton8, *SpeedButton9;
  TSpeedButton* SpeedButton_F[7];
  TPanel* Panel_deb[8];
  // The line's refused-reply counters, so a silent drive can be told from
  // one whose replies are refused.
  TPanel* Panel_replies;
  TPanel* PanelTermStb;
  Stbarx* Stbar = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  // Captions in the UI language (at creation and at every show).
  void SetTexts();
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void RichEdit_ser_rxKeyPress(TObject* Sender, wchar_t& Key);
  void SpeedButton8Click(TObject* Sender);
  void SpeedButton9Click(TObject* Sender);
};

extern TVC2Form_terminal* VC2Form_terminal;

// Every Timer_com tick of the main frame, also without a window.
void TerminalStatusTick();
// Live values and new drive text into the window (nothing without a reply).
void TerminalShowLiveValues(TVC2Form_terminal* window);
// Painter of the status bar's third cell: "N°:" and the exchanges per
// second, with a lamp.
void TerminalRateCell(TImage* image, StbarCell** cells, uint16_t index);

// What the rate cell shows: the text after "N°:", bold or not, the lamp.
struct TerminalRateLook {
  UnicodeString Number;
  bool Bold;
  uint32_t Lamp;  // 0x00BBGGRR
};
TerminalRateLook TerminalRateLookOf(bool running, bool answered, float rate);

// Main-frame services.
void Vc2CreateTerminal();
void Vc2FreeTerminal();
void Vc2ShowTerminal();
