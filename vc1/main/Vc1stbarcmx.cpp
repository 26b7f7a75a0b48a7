/*
 * Paints the status-bar cells of the VC1 main frame and tool windows from the current link data.
 * Each painter first calls BeginMain or BeginWindow and leaves at once when that returns false.
 * All but the drive-state painter then call Take, choose words and colours from that snapshot, and
 * draw through the small text and lamp helpers. The main frame's painters are reached through the
 * function pointers in g_mainTable. Take locks _VC1.ImageLock, a non-recursive mutex, so a painter
 * must not call it while holding that lock.
 */
#include "vc1/main/Vc1stbarcmx.h"

#include <cwchar>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/StbarCells.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Vcl.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1Alarm.h"
#include "vc1/main/logic/Vc1RemoteRules.h"

#include "core/texts/DriveControlTexts.h"

namespace {

using namespace stbartext;

const LangText4 kAlarm = drivetext::kALARM;

// Drive states 0..5: texts in the four languages, lamp, bold.
struct StateName {
  LangText4 Text;
  TColor Lamp;
  bool Bold;
};
const StateName kStates[6] = {
    {{{L"----", L"----", L"----", L"----"}}, clBtnFace, false},
    {{{L"Emerg.", L"Emerg.", L"Urgence", L"紧急"}}, clRed, true},
    {{{L"Stop", L"Stop", L"Arrêt", L"停止"}}, clLime, true},
    {{{L"Power On", L"Power On", L"Puissance", L"上电"}}, kLampOrange, true},
    {{{L"Operat.", L"Operat.", L"Opérat.", L"运行"}}, clYellow, true},
    {{{L"Prog", L"Prog", L"Prog", L"编程"}}, clYellow, true},
};

// What the painters read, taken once per cell.
struct State {
  // normal stands for link mode 1. alarmPhase does not tell whether an alarm exists,
  // status.AlarmWord does; the bit decides whether the alarm is drawn in this repaint, so an alarm
  // blinks as the bit toggles.
  bool running, linked, compatible, normal, errorPhase, alarmPhase;
  Vc1StatusRecord status;
};
// LinkFlags[0] is loaded once, so linked, compatible and both phases come from the same byte.
// LinkState and LinkMode are separate loads and may be a moment newer. The status record is copied
// under ImageLock, which is released on return, before the painter draws.
State Take() {
  const Vc1LinkState& l = _VC1.Link;
  State s{};
  const uint8_t f = l.LinkFlags[0].load();
  s.running = l.LinkState.load() == kLinkRunning;
  s.linked = (f & VC1_LF0_LINKED) != 0;
  s.compatible = (f & VC1_LF0_COMPATIBLE) != 0;
  s.normal = l.LinkMode.load() == 1;
  s.errorPhase = (f & VC1_LF0_COM_ERROR) != 0;
  s.alarmPhase = (f & VC1_LF0_ALARM) != 0;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  s.status = _VC1.Status;
  return s;
}

using Cell = StbarCellCanvas;

// The main frame's cells: shrunk one pixel left, top and right, three at
// the bottom.
bool BeginMain(TImage* image, StbarCell** cells, uint16_t index, Cell& c) {
  return StbarBeginCell(image, cells, index, c, 3);
}

// The tool windows' cells: right one pixel in, bottom two.
bool BeginWindow(TImage* image, StbarCell** cells, uint16_t index, Cell& c) {
  return StbarBeginCell(image, cells, index, c, 2);
}

// Draws with a clear brush so that the text does not fill its background, then sets the brush back
// to solid, since a later fill with a clear brush would paint nothing. The font colour stays
// changed.
void Text(Cell& c, const TRect& r, int align, TColor colour, const UnicodeString& text) {
  c.cv->Font->Color = colour;
  c.cv->Brush->Style = bsClear;
  DrawTextInRect(c.cv, r, align, text);
  c.cv->Brush->Style = bsSolid;
}

// The main frame's lamp: 11 pixels wide at the right end, one pixel inside
// the top and bottom.
void MainLamp(Cell& c, TColor colour) { StbarCellLamp(c, colour); }

void WindowLamp(Cell& c, TColor pen, TColor colour) {
  StbarCellLamp(c, colour, pen);
}

// Text area beside the lamp: the 14 pixels left free at the right hold the 11-pixel lamp and a
// gap. from moves only the left edge, so from 2 starts the text 4 pixels inside the cell.
TRect Left(const Cell& c, int from = 0) { return TRect(c.r.Left + 2 + from, c.r.Top, c.r.Right - 14, c.r.Bottom); }

// Pads the minor part to two digits, so 1 and 5 give 1.05. The 16 characters suffice because the
// caller passes single bytes, at most 255.255.
UnicodeString TwoDigits(unsigned major, unsigned minor) {
  wchar_t v[16];
  std::swprintf(v, 16, L"%u.%02u", major, minor);
  return v;
}

// The fourth value is the cell width. Cell 2 uses a tool-window painter, so it gets the bottom
// inset of 2 instead of 3.
StbarCell g_main[6] = {
    {0, 0, 0, 150, &DrawVc1LinkCell},  {0, 0, 0, 220, &DrawVc1MessageCell},  {0, 0, 0, 85, &DrawVc1WindowStateCell},
    {0, 0, 0, 100, &DrawVc1DcBusCell}, {0, 0, 0, 105, &DrawVc1FirmwareCell}, {0, 0, 0, 20, &DrawVc1SaveModeCell},
};
StbarCell* g_mainTable[] = {&g_main[0], &g_main[1], &g_main[2], &g_main[3], &g_main[4], &g_main[5], nullptr};

}  // namespace

StbarCell** Vc1MainStatusCells() { return g_mainTable; }

// ================================================================== main frame
void DrawVc1LinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!BeginMain(image, cells, index, c)) return;
  const State s = Take();
  if (s.running && s.linked) {
    const UnicodeString ok = Tx(kComOk);
    Text(c, Left(c), TEXT_ALIGN_LEFT, clBlack, ok);
    // The baud rate starts 5 pixels after the measured text, so it follows the length of the
    // translated word.
    const int after = c.cv->TextWidth(ok) + 5;
    Text(c, Left(c, after), TEXT_ALIGN_LEFT, clNavy, L"[" + std::to_wstring(_VC1.Link.BaudRate.load()) + L"]");
    MainLamp(c, clLime);
  } else if (s.running) {
    if (s.errorPhase) Text(c, Left(c), TEXT_ALIGN_LEFT, clRed, Tx(kComEr));
    // The error text is measured even when this phase does not draw it, so the baud rate keeps its
    // place while the error blinks. Without a link the rate shown is the one from the settings,
    // not the link's own.
    const int after = c.cv->TextWidth(Tx(kComEr)) + 5;
    Text(c, Left(c, after), TEXT_ALIGN_LEFT, clNavy, L"[" + std::to_wstring(Settings.SerialBaudRate) + L"]");
    MainLamp(c, s.errorPhase ? clRed : clBtnFace);
  } else {
    Text(c, Left(c), TEXT_ALIGN_LEFT, clBlack, Tx(kComOff));
    MainLamp(c, clBtnFace);
  }
}

void DrawVc1MessageCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!BeginMain(image, cells, index, c)) return;
  const State s = Take();
  const bool bootLoader = (s.status.Flags & VC1_ST_BOOT_LOADER) != 0;
  // Outside link mode 1 the cell serves as a progress bar, or shows dashes without a running link;
  // no message or alarm is drawn then.
  if (!s.normal) {
    if (s.running && s.linked) {
      const FlashProgressRecord& p = _VC1.Vc1FlashData.FlashProgress;
      uint32_t total = p.Total.load(), position = p.Position.load();
      // Before a transfer has set its figures both are 0; a total of 100 turns that into 0 of 100,
      // an empty bar with a valid range.
      if (total == 0 && position == 0) total = 100;
      DrawProgressBar(c.cv, c.r, static_cast<TColor>(p.Colour.load()), total, position, 8);
    } else {
      Text(c, c.r, TEXT_ALIGN_CENTER, clBlack, L"- - - - - - -");
    }
    return;
  }
  // The words are the frame's message text; the cell adds colour and lamp.
  const UnicodeString text = Vc1MessageCellText();
  // Without a usable link only a linked boot loader still gets its text and a green lamp;
  // otherwise nothing more is drawn.
  if (!(s.running && s.linked && s.compatible)) {
    if (s.linked && bootLoader) {
      Text(c, Left(c), TEXT_ALIGN_LEFT, clBlue, text);
      MainLamp(c, clLime);
    }
    return;
  }
  if (s.status.AlarmWord) {
    // The off phase of the blink: the alarm is still present, but its text is left out and the
    // lamp goes to the button colour.
    if (!s.alarmPhase) {
      MainLamp(c, clBtnFace);
      return;
    }
    const uint8_t code = Vc1FirstAlarmCodeOf(s.status.AlarmWord);
    // Tested before the fault flag, so an unnamed alarm gets grey text and a yellow lamp whatever
    // bits its code has.
    if (code == kVc1AlarmUnnamed) {
      // Only bits without a name: the alarm is there, its name is not known.
      Text(c, Left(c), TEXT_ALIGN_LEFT, clGray, text);
      MainLamp(c, clYellow);
      return;
    }
    const bool fault = (code & kVc1AlarmFaultFlag) != 0;
    Text(c, Left(c), TEXT_ALIGN_LEFT, clRed, text);
    MainLamp(c, fault ? clRed : clYellow);
    return;
  }
  Text(c, Left(c), TEXT_ALIGN_LEFT, bootLoader ? clBlue : clBlack, text);
  MainLamp(c, clLime);
}

void DrawVc1DcBusCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!BeginMain(image, cells, index, c)) return;
  const State s = Take();
  // Two pixels in, as the bar's other texts; the voltage regular, the dashes
  // grey, as the bar's other values.
  static constexpr StbarDcBusLine kLine{2, false, clGray};
  // An empty optional means that there is no reading, which keeps a real 0 V apart from an unknown
  // voltage.
  const bool shown = s.running && s.linked && s.compatible && s.normal;
  StbarDcBusCell(c, kLine, shown ? std::optional<int16_t>(static_cast<int16_t>(s.status.ValueDH[1])) : std::nullopt);
}

void DrawVc1FirmwareCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!BeginMain(image, cells, index, c)) return;
  const State s = Take();
  const TRect text(c.r.Left + 2, c.r.Top, c.r.Right - 2, c.r.Bottom);
  const UnicodeString label = UnicodeString(Tx(kFirmware)) + L": ";
  Text(c, text, TEXT_ALIGN_LEFT, clBlack, label);
  if (!(s.running && s.linked && s.normal)) {
    Text(c, TRect(text.Left + c.cv->TextWidth(label), text.Top, text.Right, text.Bottom), TEXT_ALIGN_CENTER, clGray,
         L"--.--");
    return;
  }
  // Right edge for the version number. It moves left by the tag's width plus 2 pixels when a tag
  // is drawn, so the two right-aligned texts do not overlap; with the boot loader there is no tag
  // and the full width is used.
  int right = text.Right;
  if (!(s.status.Flags & VC1_ST_BOOT_LOADER)) {
    uint16_t identityFlags;
    {
      // Take has already released ImageLock, so it can be locked again here. The block keeps it
      // only for the copy, not for the drawing.
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      identityFlags = _VC1.Link.Identity.Flags;
    }
    // The mot tag needs both the first product code and a clear bit 0x02; any other combination
    // shows cdx.
    const bool mot = _VC1.Link.DeviceCode.load() == kVc1ProductFirst && !(identityFlags & 0x02);
    const UnicodeString tag = mot ? L"[mot]" : L"[cdx]";
    Text(c, text, TEXT_ALIGN_RIGHT, clMaroon, tag);
    right -= c.cv->TextWidth(tag) + 2;
  }
  const uint16_t fw = _VC1.Link.FirmwareVersion.load();
  // The high byte is the major and the low byte the minor number: 0x020A is shown as 2.10.
  Text(c, TRect(text.Left, text.Top, right, text.Bottom), TEXT_ALIGN_RIGHT, clNavy, TwoDigits(fw >> 8, fw & 0xFF));
}

void DrawVc1SaveModeCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!BeginMain(image, cells, index, c)) return;
  const State s = Take();
  if (!(s.running && s.linked && s.normal)) {
    Text(c, c.r, TEXT_ALIGN_CENTER, clGray, L"-");
    return;
  }
  // Autosave is tested first, so while it is on the cell shows A even if the image has changed.
  // The red S appears only with autosave off and a changed image; the plain grey S means that
  // nothing is waiting to be saved.
  if (Settings.Vc1Options & OPT_AUTOSAVE) {
    c.cv->Font->Color = clNavy;
    DrawButtonFace(c.cv, c.r, clBtnFace, 1, true, false, TEXT_ALIGN_CENTER, L"A");
  } else if (_VC1.Vc1RemoteFlags & kVc1ImageChanged) {
    c.cv->Font->Color = clRed;
    DrawButtonFace(c.cv, c.r, clBtnFace, 1, true, false, TEXT_ALIGN_CENTER, L"S");
  } else {
    Text(c, c.r, TEXT_ALIGN_CENTER, clGray, L"S");
  }
}

// ================================================================== tool windows
void DrawVc1WindowLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!BeginWindow(image, cells, index, c)) return;
  const State s = Take();
  if (s.running && s.normal) {
    c.cv->Font->Style = TFontStyles{fsBold};
    if (s.compatible) {
      Text(c, Left(c), TEXT_ALIGN_LEFT, clBlack, Tx(kComOk));
      WindowLamp(c, clBlack, clLime);
    } else {
      // In the off phase an empty text and an unlit lamp are drawn, which makes the error blink.
      Text(c, Left(c), TEXT_ALIGN_LEFT, clRed, s.errorPhase ? Tx(kComEr) : L"");
      WindowLamp(c, clBlack, s.errorPhase ? clRed : clBtnFace);
    }
    return;
  }
  Text(c, Left(c), TEXT_ALIGN_LEFT, clBlack, Tx(kComOff));
  WindowLamp(c, clBlack, clBtnFace);
}

void DrawVc1WindowStateCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!BeginWindow(image, cells, index, c)) return;
  // Outside link mode 1 the indicator is ignored and state 5, Prog, is shown.
  const unsigned code = _VC1.Link.LinkMode.load() == 1 ? Vc1DriveStateIndicator : 5u;
  // An indicator above 5 falls back to entry 0, the dashes, and so never reads past the table.
  const StateName& st = kStates[code < 6 ? code : 0];
  if (st.Bold) c.cv->Font->Style = TFontStyles{fsBold};
  Text(c, Left(c, 2), TEXT_ALIGN_LEFT, clBlack, Tx(st.Text));
  WindowLamp(c, clBlack, st.Lamp);
}

void DrawVc1WindowAlarmCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!BeginWindow(image, cells, index, c)) return;
  const State s = Take();
  if (!(s.running && s.compatible && s.normal)) {
    Text(c, TRect(c.r.Left, c.r.Top + 2, c.r.Right - 14, c.r.Bottom), TEXT_ALIGN_LEFT, clBlack, L"");
    WindowLamp(c, clBlack, clBtnFace);
    return;
  }
  c.cv->Font->Style = TFontStyles{fsBold};
  if (s.status.AlarmWord) {
    const uint8_t code = Vc1FirstAlarmCodeOf(s.status.AlarmWord);
    Text(c, Left(c), TEXT_ALIGN_LEFT, clRed, s.alarmPhase ? Tx(kAlarm) : L"");
    TColor lamp = clBtnFace;
    // The lamp is lit only in the alarm phase, together with the text: red for a fault, yellow for
    // any other alarm.
    if (s.alarmPhase) lamp = (code & kVc1AlarmFaultFlag) ? clRed : clYellow;
    WindowLamp(c, clBlack, lamp);
    return;
  }
  Text(c, Left(c), TEXT_ALIGN_LEFT, clBlack, Tx(kComOk));
  WindowLamp(c, clBlack, clLime);
}
