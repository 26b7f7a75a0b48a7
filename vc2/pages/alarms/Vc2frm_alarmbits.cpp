/*
 * Shows the 32 bit alarm word as a hex value and as a table with one row per bit. Cells are
 * computed from the live image while drawing, so the refresh stores a new word there and then
 * invalidates the grid. States appear only in view 0, with the link up, the firmware compatible
 * and the word available on the bus in use; otherwise the state column shows no value. The link
 * state is remembered between refreshes, because a link change must redraw the table even when the
 * word stays the same.
 */
#include "vc2/pages/alarms/Vc2frm_alarmbits.h"

#include <cstring>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/ListGrid.h"
#include "vc2/main/Vc2stbarcmx.h"

#include "pages/TreeCaptionTexts.h"

namespace {

const LangText4 kTitle = treetext::kAlarms;
const LangText4 kHeadAlarm = {{L"Allarme", L"Alarm", L"Alarme", L"警告"}};
const LangText4 kHeadState = {{L"Stato", L"State", L"État", L"状态"}};
const LangText4 kError = {{L"Errore", L"Error", L"Error", L"错误"}};
const LangText4 kOk = {{L"Ok", L"Ok", L"Ok", L"好"}};

Vc2WatchList g_watch{PageLive(Vc2Fields::kAlarmsBits)};

PageUnit g_unit{"Vc2frm_AlarmBits", MakePageFrame<TVC2Frame_AlarmBits>, {&g_watch}, {/*textsBeforeLoad=*/true}};

uint8_t LinkBit() { return LinkFlagTest(0, LF0_LINK_UP) ? 1 : 0; }

}  // namespace

// Works from its arguments and the UI language alone, without a frame. Rows 1 to 32 stand for bits
// 0 to 31, so a word of 5 marks rows 1 and 3 as errors. A null name table falls back to
// DriveAlarmNames.
Vc2AlarmCell Vc2AlarmBitsCell(int col, int row, uint32_t word, bool live, const Vc2AlarmNameTable* names) {
  Vc2AlarmCell c;
  if (row == 0) {
    c.Fill = clBtnFace;
    c.Bold = true;
    c.Centred = true;
    c.Colour = clBlue;
    if (col == 1) c.Text = Tx(kHeadAlarm);
    if (col == 2) c.Text = Tx(kHeadState);
    return c;
  }
  const int bit = row - 1;
  if (col == 0) {
    c.Fill = clBtnFace;
    c.Bold = true;
    c.Centred = true;
    c.Text = std::to_wstring(row);
    return c;
  }
  if (col == 1) {
    c.Colour = clNavy;
    if (bit >= 0 && bit < 32) c.Text = (names ? *names : DriveAlarmNames)[bit][UiLang()];
    return c;
  }
  // Stays in place when the states are not live or the row lies outside the 32 bits, so an old
  // word is not shown as a current state.
  c.Text = kPageNoValue;
  if (live && bit >= 0 && bit < 32) {
    const bool on = ((word >> bit) & 1u) != 0;
    c.Text = on ? Tx(kError) : Tx(kOk);
    c.Colour = on ? clRed : clGreen;
  }
  return c;
}

TVC2Frame_AlarmBits::TVC2Frame_AlarmBits(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 407, 463, kVc2PageLine) {
  GroupBox_Alarm = NewTitleGroup(Panel_frm, 19);
  Panel_alarm_str = NewRowPanel(GroupBox_Alarm, 28);
  Panel_alarm_dat = new TPanel(this);
  Panel_alarm_dat->Parent = Panel_alarm_str;
  Panel_alarm_dat->Align = alRight;
  Panel_alarm_dat->AlignWithMargins = true;
  Panel_alarm_dat->Margins->SetBounds(2, 3, 2, 3);
  Panel_alarm_dat->Width = 104;
  Panel_alarm_dat->BevelOuter = bvLowered;
  Panel_alarm_dat->ParentColor = false;
  Panel_alarm_dat->Color = clWhite;
  Panel_alarm_dat->Alignment = taRightJustify;
  Panel_alarm_dat->Font->Name = L"Arial";
  Panel_alarm_dat->Font->Height = -13;
  Panel_alarm_dat->Font->Style = TFontStyles() << fsBold;
  Panel_alarm_dat->Font->Color = clBlack;
  Panel_alarm_dat->Caption = L"";

  // 33 rows: the heading and one for each of the 32 bits.
  StringGrid_Alarm = NewListGrid(this, GroupBox_Alarm, 33, {20, 249, 83});
  StringGrid_Alarm->Font->Style = TFontStyles();
  StringGrid_Alarm->OnDrawCell = Bind(this, &TVC2Frame_AlarmBits::StringGrid_AlarmDrawCell);
}

uint32_t TVC2Frame_AlarmBits::AlarmWord() const {
  uint32_t v;
  // Copied bytewise, since the image is a byte buffer and the offset need not suit a direct 32 bit
  // read.
  std::memcpy(&v, _VC2.Live.Bytes + Vc2Fields::kAlarmsBits.offset, 4);
  return v;
}

// Uses the remembered link state rather than asking the link again, so that cells drawn at
// different moments agree until the next load or refresh.
bool TVC2Frame_AlarmBits::ShowsStates() const {
  return LinkBitShown && ViewIndex == 0 && LinkFlagTest(0, LF0_FW_COMPATIBLE) && !g_watch.LeftOut(0);
}

void TVC2Frame_AlarmBits::StringGrid_AlarmDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  const Vc2AlarmCell c = Vc2AlarmBitsCell(col, row, AlarmWord(), ShowsStates());
  DrawListCell(StringGrid_Alarm->Canvas, rect, c.Text, c.Fill, c.Colour, c.Bold, c.Centred ? taCenter : taLeftJustify,
               2);
}

void TVC2Frame_AlarmBits::LoadPage() {
  // Sets the state that PageRefresh compares against, so the first refresh redraws only if
  // something has changed since the load.
  LinkBitShown = LinkBit();
  if (ViewIndex == 0) {
    g_watch.SeedReadBack();
    Panel_alarm_dat->Caption = PageHexDword(AlarmWord());
  } else {
    // The alarm word is not part of a data file.
    Panel_alarm_dat->Caption = kPageNoValue;
  }
  StringGrid_Alarm->Invalidate();
}

void TVC2Frame_AlarmBits::TextsPage() {
  GroupBox_Alarm->Caption = Tx(kTitle);
  ShowParamLabel(_VC2.Live.Bytes + Vc2Fields::kAlarmsBits.offset, Panel_alarm_str, ViewIndex);
  StringGrid_Alarm->Invalidate();
}

void TVC2Frame_AlarmBits::PageRefresh(const PageRefreshGate&) {
  // Not bound to the parameter gate: the table follows the link as well.
  if (g_watch.LeftOut(0)) {
    // The bus in use has no address of the drive's for the word.
    if (Panel_alarm_dat->Caption() != kPageNoValue || !PageShowsNoKey(Panel_alarm_dat)) {
      PageShowNoKey(Panel_alarm_dat);
      StringGrid_Alarm->Invalidate();
    }
    return;
  }
  const void* rb = ReadBack(_VC2.Live.Bytes + Vc2Fields::kAlarmsBits.offset);
  // Starts from the word already shown. Without a read-back value it stays equal, and only a link
  // change can lead to a redraw.
  uint32_t fresh = AlarmWord();
  if (rb) std::memcpy(&fresh, rb, 4);
  const uint8_t link = LinkBit();
  if (fresh == AlarmWord() && link == LinkBitShown) return;
  LinkBitShown = link;
  // The draw handler reads the word from the live image, so it must be stored there before the
  // grid is repainted.
  std::memcpy(_VC2.Live.Bytes + Vc2Fields::kAlarmsBits.offset, &fresh, 4);
  Panel_alarm_dat->Caption = PageHexDword(fresh);
  StringGrid_Alarm->Invalidate();
}

uint8_t TVC2Frame_AlarmBits::PollMode(PageWatchList& list) {
  // The bus kind the dictionary found the alarm word under.
  return PageFirstItemBusKind(list);
}

namespace Vc2frm_AlarmBits {
PageWatchList& List() { return g_watch; }
}  // namespace Vc2frm_AlarmBits

PAGE_UNIT_CALLBACKS(Vc2frm_AlarmBits, g_unit)
