// Alarm memory page: the last sixteen alarms and warnings the drive
// recorded, newest first, the switch of the drive's alarm storing and (with
// service rights) the clearing of the memory. The block is fetched with
// CMD_READ_ALARM_LOG by the page's own 200 ms timer, not by a WatchList.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

// The block as the reply handler leaves it in an image: the head (index of
// the newest entry) at offset 4, then a ring of 16 entry bytes.
constexpr uint32_t kVc2AlarmLogOffset = 4;
constexpr uint32_t kVc2AlarmLogSize = 17;
// Bit 4 of the alarm mode word: the drive stores its alarms.
constexpr unsigned kVc2AlarmStoreBit = 4;

// Ring index of grid row 1..16 (row 1 the newest). A head outside 0..15
// is taken modulo 16, so that no row reads outside the ring.
unsigned Vc2AlarmLogEntryIndex(uint8_t head, int row);

// What one cell of the alarm list shows.
struct Vc2AlarmLogCell {
  UnicodeString Text;
  TColor Colour = clBlack;
  TColor Fill = clWhite;
  bool Bold = true;
  TAlignment Align = taLeftJustify;
  bool Box = false;  // the type column's coloured box
  TColor BoxFill = clWhite;
};
// The cell (col, row) for a block (kVc2AlarmLogSize bytes) in the UI
// language; `live` is true while the firmware is compatible and the link in
// normal communication.
Vc2AlarmLogCell Vc2AlarmLogCellOf(int col, int row, const uint8_t* block, bool live);

class TVC2Frame_mem_alarm : public TVC2PageFrame {
 public:
  TVC2Frame_mem_alarm(TComponent* owner, uint8_t view);
  TControlBar* ControlBar_mem_alarm;
  TToolBar* ToolBar_mem_alarm;
  TBitBtn* BitBtn_canc_mem_alarm;
  TPanel* Panel_enable_alarm_save;
  TCheckBox* CheckBox_enable_alarm_save;
  TPanel* Panel_enable_alarm_save_on_off;
  TGroupBox* GroupBox_lista_alarm;
  TStringGrid* StringGrid_alarm;
  TTimer* Timer_monitor_seriale;

  void CheckBox_enable_alarm_saveClick(TObject* sender);
  void StringGrid_alarmDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void Timer_monitor_serialeTimer(TObject* sender);
  void BitBtn_canc_mem_alarmClick(TObject* sender);

  // The block of this view's image as the grid shows it.
  void Block(uint8_t* out) const;
  bool ShowsLive() const;

  void LoadPage() override;
  void TextsPage() override;
};

namespace Vc2frm_mem_alarm {
Vc2PageUnit& Unit();
// The page's copy of the block as last shown, and the online-shown byte.
const uint8_t* ShownBlock();
uint8_t OnlineShown();
}  // namespace Vc2frm_mem_alarm
inline TVC2Frame_mem_alarm* VC2Frame_mem_alarm(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_mem_alarm>(Vc2frm_mem_alarm::Unit(), view);
}
