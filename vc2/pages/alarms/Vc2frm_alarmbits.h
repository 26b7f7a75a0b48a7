// Alarm bits page: the drive's 32-bit alarm word in hexadecimal and as a
// table of the 32 alarms with the state of each bit. Edits nothing.
#pragma once
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

// What one cell of the alarm table shows.
struct Vc2AlarmCell {
  UnicodeString Text;
  TColor Colour = clBlack;  // text colour
  TColor Fill = clWhite;
  bool Bold = false;
  bool Centred = false;
};
// An alarm-name table: row = bit, then language (as DriveAlarmNames).
using Vc2AlarmNameTable = wchar_t[32][4][kDriveAlarmNameWidth];
// The cell (col, row) for an alarm word, in the UI language; `live` is true
// when the state column shows states (for this page: the link bit is set,
// the view is 0 and the firmware is compatible). The names come from
// `names` (a page with names of its own) or DriveAlarmNames.
Vc2AlarmCell Vc2AlarmBitsCell(int col, int row, uint32_t word, bool live, const Vc2AlarmNameTable* names = nullptr);

class TVC2Frame_AlarmBits : public TPageFrame {
 public:
  TVC2Frame_AlarmBits(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Alarm;
  TPanel* Panel_alarm_str;
  TPanel* Panel_alarm_dat;
  TStringGrid* StringGrid_Alarm;
  uint8_t LinkBitShown = 0;  // LinkFlags byte 0 bit 0 when the table was last painted

  void StringGrid_AlarmDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  uint32_t AlarmWord() const;
  // True when the state column shows states (not "-----").
  bool ShowsStates() const;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override;
};

namespace Vc2frm_AlarmBits {
PageWatchList& List();
}  // namespace Vc2frm_AlarmBits
PAGE_UNIT_ACCESS(Vc2frm_AlarmBits, TVC2Frame_AlarmBits, VC2Frame_AlarmBits)
