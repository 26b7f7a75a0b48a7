// The VC2 system-state window: a small modeless tool window that lists every
// error bit of the connected drive's alarm word, each marked as alarm or
// warning (Vc2DriveAlarmMask). The main frame creates it with itself, shows
// it with its state button, writes its state line (Panel_alarm) and renews
// its texts on a language change; the window only keeps the list and draws
// it. User-interface thread only; the alarm word is read under _VC2.ImageLock.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

class Stbarx;

// The list as last built: entries in ascending bit order, each the bit
// number (bits 0..5) plus 0x80 for an alarm. LastWord is the alarm word it
// was built from; 0xFFFFFFFF forces the next build (link loss).
struct Vc2AlarmListRecord {
  uint8_t Entries[32] = {};
  uint8_t Count = 0;
  uint32_t LastWord = 0xFFFFFFFF;
};
extern Vc2AlarmListRecord Vc2AlarmList;

// Rebuilds `list` from an alarm word when the word differs from the one it
// was built from; true when it changed.
bool Vc2BuildAlarmList(Vc2AlarmListRecord& list, uint32_t word, uint32_t alarmMask);
// Empties the list and forces the next build (the link went down).
void Vc2ClearAlarmList(Vc2AlarmListRecord& list);

// What one cell of the grid shows.
struct Vc2AlarmGridCell {
  UnicodeString Text;
  TColor Colour = clBlack;
  bool Bold = false;
  int Align = 0;             // TEXT_ALIGN_*
  bool Lamp = false;         // the small lamp at the right end of the type cell
  TColor LampColour = clRed; // red for an alarm, yellow for a warning
};
// Cell (col, row) of the grid for a list, in the UI language; row 0 is the
// header. Rows beyond the list are empty.
Vc2AlarmGridCell Vc2AlarmCell(const Vc2AlarmListRecord& list, int col, int row);
// "FA - [03]" for an alarm on bit 2, "F  - [12]" for a warning on bit 11.
UnicodeString Vc2AlarmCodeText(uint8_t entry);

class TVC2Form_allarmi : public TForm {
 public:
  explicit TVC2Form_allarmi(TComponent* AOwner);
  ~TVC2Form_allarmi() override;

  TGroupBox* GroupBox_Allarme;
  TPanel* Panel_alarm;
  TStringGrid* StringGrid_alarm;
  TPanel* Panel_buttons;
  TBitBtn* BitBtn_chiudi;
  TPanel* PanelAlarmStb;
  TTimer* Timer_monitor_seriale;

  void FormShow(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void BitBtn_chiudiClick(TObject* Sender);
  void StringGrid_alarmDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);

  // Times the grid was repainted because the list changed (for the tests).
  unsigned Rebuilds = 0;

 private:
  Stbarx* stbar_ = nullptr;
  unsigned ticks_ = 0;
};
extern TVC2Form_allarmi* VC2Form_allarmi;

// The window's texts in the UI language (also after a language change).
void Vc2AlarmListTexts();
// The list update of the window's timer: nothing unless the window is
// visible and a drive with compatible firmware is connected.
void Vc2UpdateAlarmList();
// Fills the frame's alarm-window services.
void Vc2InstallAlarmWindow();
