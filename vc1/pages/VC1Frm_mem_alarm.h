// "Memoria Allarmi" below "Setup Avanzato": the last sixteen alarms and
// warnings of the drive, newest first, from the alarm log (offsets 3..19 of
// the image, written by the log's reply handler); the switch of the
// drive's alarm storing (bit 4 of 184) and, with service rights on the
// live drive, the clearing of the memory. The log is requested at the
// page's poll interval while the link is up, whatever became of the list.
#pragma once
#include <cstdint>

#include "pages/AlarmMemoryPage.h"
#include "vc1/pages/Vc1PagePattern.h"

// The log as the reply handler leaves it: the newest position at 3, the
// ring of sixteen entries at 4..19 (bits 0..5 the code, bit 7 an alarm).
constexpr uint32_t kVc1AlarmNewestOffset = 3;
constexpr uint32_t kVc1AlarmRingOffset = 4;
constexpr unsigned kVc1AlarmRingSize = 16;
// Bit 4 of the alarm mode word: the drive stores its alarms.
constexpr unsigned kVc1AlarmStoreBit = 4;
// Codes with a name; 33..63 fit the entry's six bits but have none.
constexpr unsigned kVc1AlarmLogNamedCodes = 32;

// Ring position of grid row 1..16 (row 1 the newest); a newest position
// outside 0..15 is taken modulo 16, so no row reads outside the ring.
inline unsigned Vc1AlarmLogPosition(uint8_t newest, int row) { return AlarmLogEntryIndex(newest, row); }
// The name of a logged code 1..32 in the UI language; "-----" otherwise.
UnicodeString Vc1AlarmLogName(unsigned code);

// What one cell of the alarm list shows (the cell of every line's alarm
// memory page).
using Vc1AlarmLogCell = AlarmLogCell;
// The cell (col, row) for the 17 bytes at offsets 3..19; `live` while the
// link is up with a compatible firmware.
Vc1AlarmLogCell Vc1AlarmLogCellOf(int col, int row, const uint8_t* log17, bool live);

class TVC1Frame_mem_alarm : public TVC1PageFrame {
 public:
  TVC1Frame_mem_alarm(TComponent* owner, uint8_t view);
  TControlBar* ControlBar_mem_alarm;
  TToolBar* ToolBar_mem_alarm;
  TBitBtn* BitBtn_canc_mem_alarm;
  TCheckBox* CheckBox_enable_alarm_save;
  TPanel* Panel_enable_alarm_save_on_off;
  TGroupBox* GroupBox_lista_alarm;
  TStringGrid* StringGrid_alarm;

  void BitBtn_canc_mem_alarmClick(TObject*);
  void CheckBox_enable_alarm_saveClick(TObject*);
  void StringGrid_alarmDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState);

  // The 17 bytes of this view's image the grid shows.
  void Log(uint8_t* out17) const;

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void TimerPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
};

namespace VC1Frm_mem_alarm {
// Grid repaints asked for (tests).
uint32_t Repaints();
}  // namespace VC1Frm_mem_alarm
PAGE_UNIT_ACCESS(VC1Frm_mem_alarm, TVC1Frame_mem_alarm, VC1Frame_mem_alarm)
