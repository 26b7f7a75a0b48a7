// The AFE system-state window: a small modeless tool window listing the
// alarms and warnings of the connected AFE's alarm word (bits 0..21, faults
// by kAfeFaultMask). The AFE main frame creates it hidden with itself,
// shows it from its state button, writes its state line (Panel_alarm) and
// renews its texts on a language change; the window keeps the list and
// draws it, every 100 ms while visible. User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

// The list as last built: one entry per set bit in ascending order, the bit
// number (bits 0..5) plus 0x80 for a fault. LastWord is the alarm word it
// was built from (all ones: taken over by the next word whatever it is).
struct AfeAlarmListRecord {
  uint8_t Entries[22] = {};
  uint8_t Count = 0;
  uint32_t LastWord = 0xFFFFFFFF;
};
extern AfeAlarmListRecord AfeAlarmList;

// Rebuilds `list` from an alarm word when the word differs from the one it
// was built from (bits 22..31 never listed); true when it changed.
bool AfeBuildAlarmList(AfeAlarmListRecord& list, uint32_t word);
// Empties the list and lets the next word be taken over (a new connection).
void AfeClearAlarmList(AfeAlarmListRecord& list);
// The grid's row count for a list: the header and at least one data row.
int AfeAlarmGridRows(const AfeAlarmListRecord& list);

// What one cell of the grid shows.
struct AfeAlarmGridCell {
  UnicodeString Text;
  TColor Colour = clBlack;
  bool Bold = false;
  int Align = 0;             // TEXT_ALIGN_*
  bool Lamp = false;         // the small box at the right end of the type cell
  TColor LampColour = clRed; // red for a fault, yellow for a warning
};
// Cell (col, row) of the grid for a list, in the UI language; row 0 is the
// header. Rows beyond the list are empty.
AfeAlarmGridCell AfeAlarmCell(const AfeAlarmListRecord& list, int col, int row);
// "FA - [01]" for a fault on bit 0, "F  - [15]" for a warning on bit 14.
UnicodeString AfeAlarmCodeText(uint8_t entry);

class TAfeForm_allarmi : public TForm {
 public:
  explicit TAfeForm_allarmi(TComponent* AOwner);
  ~TAfeForm_allarmi() override;

  TGroupBox* GroupBox_Allarme;
  TPanel* Panel_cornice_alarm0;
  TPanel* Panel_alarm;
  TStringGrid* StringGrid_alarm;
  TPanel* Panel36;
  TBitBtn* BitBtn_chiudi;
  TTimer* Timer_monitor_seriale;

  void FormShow(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void BitBtn_chiudiClick(TObject* Sender);
  void StringGrid_alarmDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
};
extern TAfeForm_allarmi* AfeForm_allarmi;

// The window's texts in the UI language (also after a language change).
void AfeAlarmSetTexts();
// The list update of the window's timer: nothing unless the window is
// visible and a drive with compatible firmware answers.
void AfeAlarmListRefresh();
