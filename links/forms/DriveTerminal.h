// The drive terminal every line shares (over USB and over the serial
// port): a text area with what the drive prints into the link's
// 2048-byte terminal ring, every typed key sent to the drive as one
// CMD_TERMINAL, a row of live values of the line's own, and a status bar
// whose third cell shows the link's exchange rate. Each line's window
// derives from TDriveTerminalForm, names its sender, status cells, shown
// flag and ring in a TerminalLine, and adds its value boxes; the ring
// drain, the text append and the rate cell's look are one for all lines.
//
// The window has no timer: the line's main frame calls its tick on every
// Timer_com tick (20 or 30 ms), shown or hidden. Drive text is appended as
// plain text (never markup); a zero byte inside a piece is dropped. A line
// may cap the text's lines, drain the whole ring per refresh, and show a
// mark where the ring had no room for the drive's text. User-interface
// thread only; the ring is single-producer (link thread), single-consumer
// (the terminal).
#pragma once
#include <cstdint>

#include "core/LinkRecords.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

// What a line gives its terminal.
struct TerminalLine {
  const wchar_t* Name;            // window name
  StbarCell** Cells;              // the status bar's three cells
  void (*Send)(uint8_t key);      // one CMD_TERMINAL while the link runs and replies
  void (*Closed)();               // the window was closed (hidden)
  // The line's ring (unset: the USB lines' ring).
  TerminalTextRing& (*Ring)() = nullptr;
  // More lines than this drop the oldest after each piece (0: no cap).
  uint16_t MaxLines = 0;
  // Every piece waiting is taken per refresh (else one piece per refresh).
  bool DrainAll = false;
  // A line of its own says when text was lost because the ring was full.
  bool MarkLostText = false;
};

// The mark of lost drive text, in the UI language.
UnicodeString TerminalLostTextMark();

class TDriveTerminalForm : public TForm {
 public:
  TDriveTerminalForm(TComponent* AOwner, const TerminalLine& line);
  ~TDriveTerminalForm() override;

  TRichEdit* RichEdit_ser_rx;
  TPanel* ToolBar_modbus_Fx_deb1;
  TSpeedButton *SpeedButton8, *SpeedButton9;
  // Host of the line's value boxes.
  TPanel* Panel4;
  TPanel* PanelTermStb;
  Stbarx* Stbar = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  // Captions in the UI language (at creation and at every show); a line
  // adds the captions of its value boxes.
  virtual void SetTexts();
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void RichEdit_ser_rxKeyPress(TObject* Sender, wchar_t& Key);
  void SpeedButton8Click(TObject* Sender);
  void SpeedButton9Click(TObject* Sender);

  // The drive text that arrived since the last call, at the end of the text
  // area with the caret after it (pieces of at most 490 characters).
  void AppendDriveText();
  const TerminalLine& Line() const { return line_; }

 protected:
  // A value box of Panel4 at left, its white value panel named name.
  TGroupBox* AddValueBox(int left, TPanel*& panel, const wchar_t* name);
  // The left edge of the next control of the tool row.
  int ToolX = 2;

 private:
  void AppendPiece(const UnicodeString& text);
  const TerminalLine& line_;
  uint32_t lostSeen_ = 0;
};

// The terminal that shows five live values of the drive's status record
// (speed, current, voltage, turns, offset within the turn)
// and, in the tool row, the function keys "F1".."F7" and the debug cells
// "d1".."d8", which have no action and which nothing writes.
class TStatusTerminalForm : public TDriveTerminalForm {
 public:
  TStatusTerminalForm(TComponent* AOwner, const TerminalLine& line);

  TGroupBox *GroupBox_vel, *GroupBox_corr, *GroupBox_volt, *GroupBox_giri, *GroupBox_offset_giro;
  TPanel *Panel_vel_disp, *Panel_corr_disp, *Panel_volt_disp, *Panel_giri_disp, *Panel_offset_giro_disp;
  TSpeedButton* SpeedButton_F[7];
  TPanel* Panel_deb[8];

  void SetTexts() override;
  // The values into their panels (each redrawn only when its text changed);
  // the current in hundredths of an ampere, shown "0.00".
  void ShowStatusValues(int32_t speed, int16_t current, int16_t voltage, int16_t turns, uint16_t offset);
};

// What the rate cell shows: the text after "N°:", bold or not, the lamp.
struct TerminalRateLook {
  UnicodeString Number;
  bool Bold;
  uint32_t Lamp;  // 0x00BBGGRR
};
TerminalRateLook TerminalRateLookOf(bool running, bool answered, float rate, bool truncated = false);
// The number a running, answered link's cell shows for rate: rounded, or
// its integer part when truncated; 0 for no rate.
long TerminalRateNumber(float rate, bool truncated);
// Answered exchanges per second over elapsedMs, rounded to the nearest
// whole number (0 for no elapsed time, at most 65535).
uint16_t TerminalExchangeRate(uint32_t answered, uint32_t elapsedMs);
// Paints a rate cell with the given look: "N°:" and the number on the
// button face, the lamp at the right.
void PaintTerminalRateCell(TImage* image, StbarCell** cells, uint16_t index, const TerminalRateLook& look);

// The tick's memory: whether the cells last showed a running, answering
// link, and the rate they drew.
struct TerminalTickState {
  uint8_t Shown = 0;
  // The number the rate cell last showed, rounded and as its integer part
  // (each line draws one of them); -1: to be drawn. The rate moves by fractions on every
  // measurement, the number far less often.
  long RoundedDrawn = -1;
  long WholeDrawn = -1;
  // Ticks passed the window hidden: its bar is drawn whole when shown.
  uint8_t Hidden = 0;
};
// One Timer_com tick of a line's terminal (w may be null): while the link
// runs and replies, the rate cell is redrawn when its number changed and
// refresh(w) shows the live values and new text; after a loss the whole
// status bar is redrawn once. A hidden window only takes the drive's new
// text; the first tick it is shown draws the whole bar and the values.
void TerminalLinkTick(TerminalTickState& state, TDriveTerminalForm* w, void (*refresh)(TDriveTerminalForm* w));
// Painters of the status bar's third cell: "N°:" and the exchanges per
// second, with a lamp; the rate rounded, or its integer part (the line
// chooses).
void TerminalRateCell(TImage* image, StbarCell** cells, uint16_t index);
void TerminalRateCellTruncated(TImage* image, StbarCell** cells, uint16_t index);
