// The system-state window every line shows from its state button: a small
// modeless tool window listing each active bit of the drive's alarm word
// with its number, name, code and kind (alarm or warning), under the state
// line the frame writes. One unit serves the three lines; a line supplies
// its differences in an AlarmListLine (the bits it lists, which are faults,
// its names, its word, its window's sizes, timer and state-line font).
// The list is rebuilt only when the word changes, while the window is
// visible and a drive with compatible firmware answers.
//
// User-interface thread only; the line's AlarmWord and FaultMask take the
// line's image lock themselves.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "platform/ui/Vcl.h"

// The list as last built: one entry per set bit in ascending order, the bit
// number (bits 0..5) plus 0x80 for a fault. LastWord is the alarm word it
// was built from; 0xFFFFFFFF lets the next word be taken over whatever it
// is (a new connection, a link loss).
struct AlarmListRecord {
  uint8_t Entries[32] = {};
  uint8_t Count = 0;
  uint32_t LastWord = 0xFFFFFFFF;
};

// Rebuilds `list` from an alarm word when the word differs from the one it
// was built from: bits 0..bits-1 are listed, those set in faultMask as
// faults. True when it changed.
bool BuildAlarmList(AlarmListRecord& list, uint32_t word, unsigned bits, uint32_t faultMask);
// Empties the list and lets the next word be taken over.
void ClearAlarmList(AlarmListRecord& list);
// The grid's row count for a list: the header and at least one data row.
int AlarmGridRows(const AlarmListRecord& list);
// "FA - [01]" for a fault on bit 0, "F  - [15]" for a warning on bit 14.
UnicodeString AlarmCodeText(uint8_t entry);

// What a line's window differs in.
struct AlarmListLine {
  const wchar_t* FormName;
  LangText4 SystemState;  // the window's and its group's caption
  LangText4 Warning;      // the type cell of a warning
  unsigned Bits;          // bits 0..Bits-1 are listed
  UnicodeString (*Name)(unsigned bit);  // a bit's name in the UI language
  uint32_t (*FaultMask)(uint32_t word);  // which of the word's bits are faults
  uint32_t (*AlarmWord)();               // the connected drive's alarm word
  bool (*Compatible)();                  // a drive with compatible firmware answers
  AlarmListRecord* List;                 // the line's list
  int ClientHeight;
  unsigned TimerMs;
  // The state line: inside a lowered frame panel, or lowered itself, or
  // plain; its font (null name: the window's), and red text or the default.
  bool StateFramed;
  bool StateLowered;
  const wchar_t* StateFontName;
  int StateFontSize;
  bool StateRed;
  bool CloseCancels;     // the close button's modal result is mrCancel
  int StatusHeight;      // a strip under the close row (0: none)
  bool TextsAtCreation;  // the texts are set when the window is made, not only when shown
};

// What one cell of the grid shows.
struct AlarmGridCell {
  UnicodeString Text;
  TColor Colour = clBlack;
  bool Bold = false;
  int Align = 0;              // TEXT_ALIGN_*
  bool Lamp = false;          // the small box at the right end of the type cell
  TColor LampColour = clRed;  // red for a fault, yellow for a warning
};
// Cell (col, row) of the grid for a line's list, in the UI language; row 0
// is the header. Rows beyond the list are empty.
AlarmGridCell AlarmCell(const AlarmListLine& line, const AlarmListRecord& list, int col, int row);

class TAlarmListForm : public TForm {
 public:
  TAlarmListForm(TComponent* AOwner, const AlarmListLine& line);
  ~TAlarmListForm() override;

  TGroupBox* GroupBox_Allarme;
  TPanel* Panel_cornice_alarm0 = nullptr;  // the state line's frame, where the line has one
  TPanel* Panel_alarm;
  TStringGrid* StringGrid_alarm;
  TPanel* Panel_buttons;
  TBitBtn* BitBtn_chiudi;
  TPanel* StatusStrip = nullptr;  // where the line has one
  TTimer* Timer_monitor_seriale;

  const AlarmListLine& Line() const { return line_; }
  void SetLanguageTexts();
  // The timer's update: rebuilds the list when the window is visible, the
  // drive compatible and the word changed.
  void RefreshAlarmList();
  // The frame's state line.
  void ShowState(const UnicodeString& text, TColor colour);
  // Empties the list (the link went down) and redraws.
  void ClearList();
  void RepaintGrid();

  void FormShow(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void BitBtn_chiudiClick(TObject* Sender);
  void StringGrid_alarmDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);

  // Times the list was rebuilt (for the tests).
  unsigned Rebuilds = 0;

 protected:
  // A line's own work after a show and after each tick.
  virtual void Shown() {}
  virtual void Ticked() {}

 private:
  const AlarmListLine& line_;
};
