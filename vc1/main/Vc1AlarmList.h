// The VC1 system-state window TVC1Form_allarmi: every alarm and warning the
// connected drive reports in its alarm word, one grid row each with its
// number, name, code and kind. The main frame creates it hidden with itself,
// shows it from its state button, writes its status line, empties its list
// when the link goes and frees it at shut-down. While visible it rebuilds
// the list on its 300 ms timer when the alarm word changed.
//
// User-interface thread; the alarm word is read under _VC1.ImageLock.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

class Stbarx;

// The list as last built: entries in ascending bit order (bit number in
// bits 0..5, 0x80 for a fault) and the alarm word it was built from;
// 0xFFFFFFFF makes the next refresh rebuild it.
struct Vc1AlarmListRecord {
  uint8_t Entries[32] = {};
  uint8_t Count = 0;
  uint32_t Remembered = 0xFFFFFFFF;
};
extern Vc1AlarmListRecord Vc1AlarmList;

// Rebuilds the list from an alarm word unless it was built from that word;
// true when it was rebuilt. Bits 0..27 are listed (bit 27 is a fault).
bool Vc1BuildAlarmList(Vc1AlarmListRecord& list, uint32_t word);

// What one grid cell shows (row 0: the titles).
struct Vc1AlarmGridCell {
  UnicodeString Text;
  TColor Colour = clBlack;
  bool Bold = false;
  int Align = 0;
  bool Lamp = false;
  TColor LampColour = clRed;
};
Vc1AlarmGridCell Vc1AlarmCell(const Vc1AlarmListRecord& list, int col, int row);
// "FA - [07]" for a fault on bit 6, "F  - [15]" for a warning on bit 14.
UnicodeString Vc1AlarmCodeText(uint8_t entry);

class TVC1Form_allarmi : public TForm {
 public:
  explicit TVC1Form_allarmi(TComponent* AOwner);
  ~TVC1Form_allarmi() override;

  TGroupBox* GroupBox_Allarme;
  TPanel* Panel_alarm;
  TStringGrid* StringGrid_alarm;
  TPanel* Panel36;
  TBitBtn* BitBtn_chiudi;
  TPanel* StatusBar1;
  TTimer* Timer_monitor_seriale;

  void SetLanguageTexts();
  void RefreshAlarmList();
  void FormShow(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void BitBtn_chiudiClick(TObject* Sender);
  void StringGrid_alarmDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);

  // Times the list was rebuilt (for the tests).
  unsigned Rebuilds = 0;
};
extern TVC1Form_allarmi* VC1Form_allarmi;

// The frame's duties towards the window.
void Vc1CreateAlarmList();
void Vc1FreeAlarmList();
void Vc1ShowAlarmList();
void Vc1HideAlarmList();
void Vc1AlarmListPanel(const UnicodeString& text, TColor colour);
// The link went down: the list is emptied and rebuilt from the next word.
void Vc1ClearAlarmList();
