// The alarm memory page of the lines that keep one: the drive's record of its
// last sixteen alarms and warnings (image bytes 4..20: the index of the
// entry written last, then a ring of sixteen entry bytes: bits 0..5 the
// code, bit 7 set for an alarm), newest first, the switch of the drive's
// alarm storing (one bit of a flag word) and, with service rights, the
// clearing of the record. The record is fetched with CMD_READ_ALARM_LOG by
// the page's own 200 ms timer while fewer than ten messages wait, not by a
// WatchList; the reply handler sets LinkFlags byte 1 bit 4 and the timer
// takes the bytes of image 0 under the line's lock.
//
// The line (AlarmMemoryLine) brings the page line, the flag word and bit
// of the store switch, the alarm names, the log read and the clear
// request, whether an index byte past the ring blanks the list, and the
// unit's own state (the block last shown, whether the link was usable at
// the last tick). User-interface thread.
#pragma once
#include <cstdint>

#include "pages/ListGrid.h"
#include "pages/PagePattern.h"

constexpr uint32_t kAlarmLogOffset = 4;
constexpr uint32_t kAlarmLogSize = 17;

// What the unit of a line keeps between ticks.
struct AlarmMemoryState {
  uint8_t shown[kAlarmLogSize] = {};
  uint8_t onlineShown = 0;
};

struct AlarmMemoryLine {
  const PageLine* page;
  uint32_t storeWord;  // image offset of the flag word holding the store bit
  unsigned storeBit;
  // The name of alarm code 1..63 in the UI language ("-----" for a code
  // without a name).
  UnicodeString (*alarmName)(unsigned code);
  void (*readLog)();
  void (*clearLog)();
  // True: an index byte above 15 names no entry and every row shows
  // "-----"; false: it is taken modulo 16.
  bool blankHeadPastRing;
  AlarmMemoryState* state;
  // Codes above this have no name and show as an empty entry; 0: every
  // code shows its number and type.
  unsigned namedCodes = 0;
};

// The page's texts: the clear button, the list's caption, the store switch
// and the column headings.
extern const LangText4 kAlarmLogCancel;
extern const LangText4 kAlarmLogList;
extern const LangText4 kAlarmLogStore;
extern const LangText4 kAlarmLogHead[4];

// Ring index of grid row 1..16 (row 1 the newest) for an index taken
// modulo 16, so that no row reads outside the ring.
unsigned AlarmLogEntryIndex(uint8_t head, int row);

// What one cell of the alarm list shows.
struct AlarmLogCell {
  UnicodeString Text;
  TColor Colour = clBlack;
  TColor Fill = clWhite;
  bool Bold = true;
  TAlignment Align = taLeftJustify;
  bool Box = false;  // the type column's coloured box
  TColor BoxFill = clWhite;
};
// The cell (col, row) for a block (kAlarmLogSize bytes) in the UI language;
// `live` is true while the firmware is compatible and the link in normal
// communication.
AlarmLogCell AlarmLogCellOf(const AlarmMemoryLine& line, int col, int row, const uint8_t* block, bool live);
// Draws a cell of the list, its text `inset` pixels from its side.
void DrawAlarmLogCell(TCanvas* cv, const TRect& rect, const AlarmLogCell& c, int inset);

// The page's bar on top of `parent`: a tool bar holding the clear button.
void NewAlarmLogBar(TComponent* owner, TWinControl* parent, TControlBar*& bar, TToolBar*& tools, TBitBtn*& clear);
// The store switch on `host`: the check box at `left` and its on/off panel
// (`onOffWidth` wide) at `onOffLeft`.
void NewAlarmStoreSwitch(TComponent* owner, TWinControl* host, int left, int onOffLeft, int onOffWidth,
                         TCheckBox*& box, TPanel*& onOff);

class TAlarmMemoryFrame : public TPageFrame {
 public:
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
  // Service rights only; with the link not usable nothing is queued and the
  // list's caption says the command was not sent.
  void BitBtn_canc_mem_alarmClick(TObject* sender);

  // The block of this view's image as the grid shows it.
  void Block(uint8_t* out) const;
  bool ShowsLive() const;
  // True after a clear that could not be sent, until the link is usable.
  bool ClearNotSent() const { return clearNotSent_; }

  void LoadPage() override;
  void TextsPage() override;

 protected:
  TAlarmMemoryFrame(TComponent* owner, uint8_t view, int width, int height, const AlarmMemoryLine& line);

 private:
  void CopyImage0Block(uint8_t* out) const;
  void ShowListCaption();
  const AlarmMemoryLine& alarmLine_;
  bool clearNotSent_ = false;
};

// The page of one line: the frame on the line's record, kWidth pixels wide.
// (The parameters' names must differ from the frame's members, which would
// hide them.)
template <const AlarmMemoryLine& kLineRecord, int kWidth>
class TAlarmMemoryFrameOf : public TAlarmMemoryFrame {
 public:
  TAlarmMemoryFrameOf(TComponent* owner, uint8_t view) : TAlarmMemoryFrame(owner, view, kWidth, 363, kLineRecord) {}
  // The unit's copy of the block as last shown, and the online-shown byte.
  static const uint8_t* ShownBlock() { return kLineRecord.state->shown; }
  static uint8_t OnlineShown() { return kLineRecord.state->onlineShown; }
};
