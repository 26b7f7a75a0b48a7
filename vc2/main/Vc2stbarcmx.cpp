/*
 * Paints status bar cells from the live state of the link and the drive, and supplies the alarm
 * names and remote-control notices they show. Vc2MainStatusCells hands out the table that ties
 * each cell to its painter. A painter first begins its cell and leaves if that fails; those that
 * show drive data then take one Snapshot and choose text, colour and lamp from it. The alarm names
 * sit in a shared table that is filled during static initialisation and partly replaced for winder
 * machines.
 */
#include "vc2/main/Vc2stbarcmx.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "core/DriveAlarmNames.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/StbarCells.h"
#include "core/forms/StbarRows.h"
#include "core/forms/Utxgraph.h"
#include "links/eth/Netcom.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/VC2FrmMain.h"

#include "core/texts/DriveControlTexts.h"

namespace {

using namespace stbartext;

const LangText4 kAlarm = drivetext::kALARM;

// The first index picks the alarm, 0 for bit 29 and 1 for bit 30; the second is the language.
const wchar_t* const kWinderNames[2][4] = {
    {L"Avv./Svolg. Com", L"Wind./Unwind. Com", L"Remon./Déroul. Com", L"绕线机/开卷机 Com"},
    {L"Allar. Svolg./Guidaf.", L"Unwind./Wire-guide al.", L"Alar. Remont./Guide-fil", L"放卷机/导丝器报警"},
};

void CopyName(unsigned row, unsigned lang, const wchar_t* text) {
  // wcsncpy leaves no terminator when the text fills the room, so the last character is set to
  // zero by hand. For a shorter text it pads with zeros, which wipes the rest of a longer earlier
  // name.
  std::wcsncpy(DriveAlarmNames[row][lang], text, kDriveAlarmNameWidth - 1);
  DriveAlarmNames[row][lang][kDriveAlarmNameWidth - 1] = 0;
}

// Its one static instance loads the default names in all four languages before the program's main
// code runs, so lookups work even if Vc2SetMachineAlarmNames is never called.
struct NamesInit {
  NamesInit() {
    for (unsigned r = 0; r < kDriveAlarmNameCount; ++r)
      for (unsigned l = 0; l < 4; ++l) CopyName(r, l, DriveAlarmDefaultName(r, l));
  }
};

// ---- what the painters read
struct Snapshot {
  bool running, answered, compatible, normalMode, bootLoader, comErPhase, alarmPhase;
  uint32_t errorWord;
  int16_t dcBus;
  DriveIdentity id;
};

Snapshot Take() {
  const LinkRecords& l = DrvLink();
  Snapshot s{};
  s.running = l.LinkState.load() == kLinkRunning;
  s.answered = LinkFlagTest(0, LF0_LINK_UP);
  s.compatible = LinkFlagTest(0, LF0_FW_COMPATIBLE);
  s.normalMode = l.LinkMode.load() == 1;
  s.comErPhase = LinkFlagTest(0, LF0_COM_ER_PHASE);
  s.alarmPhase = LinkFlagTest(1, LF1_ALARM_PHASE);
  // The lock covers only the copy of status and identity and is released on return, so no painter
  // draws while holding it. The link flags above are read outside it and can be slightly older
  // than the status.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  s.bootLoader = (_VC2.Status.Flags & 0x01) != 0;
  s.errorWord = _VC2.Status.AlarmWord;
  s.dcBus = _VC2.Status.Voltage;
  s.id = l.Identity;
  return s;
}

// The cells' canvas, inner rectangle, bold text and lamp are the lines'
// shared painting steps (core/forms/StbarCells.h).
using Cell = StbarCellCanvas;

UnicodeString Number(long v) { return std::to_wstring(v); }

}  // namespace

wchar_t DriveAlarmNames[32][4][kDriveAlarmNameWidth];
static NamesInit g_namesInit;

UnicodeString DriveAlarmName(unsigned bit) {
  // Callers may pass a number taken from a six-bit field, so 32 to 63 must be caught before the
  // table is indexed.
  if (bit >= 32) return L"-----";
  return DriveAlarmNames[bit][UiLang()];
}

// Passing false puts the default names back. All four languages are written at once, so a change
// of language needs no second call.
void Vc2SetMachineAlarmNames(bool winder) {
  for (unsigned l = 0; l < 4; ++l) {
    CopyName(29, l, winder ? kWinderNames[0][l] : DriveAlarmDefaultName(29, l));
    CopyName(30, l, winder ? kWinderNames[1][l] : DriveAlarmDefaultName(30, l));
  }
}

// Out-of-range arguments give an empty string, never null.
const wchar_t* Vc2WinderAlarmName(unsigned which, unsigned lang) {
  return which < 2 && lang < 4 ? kWinderNames[which][lang] : L"";
}


void PaintDriveStateCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const Snapshot s = Take();
  // The text stops 14 pixels short of the right edge to stay clear of the lamp.
  TRect t(c.r.Left, c.r.Top, c.r.Right - 14, c.r.Bottom);
  if (s.normalMode) {
    if (s.running && s.answered && s.compatible) {
      StbarCellBold(c, true);
      if (s.errorWord != 0) {
        // Bit 7 tells an alarm from a warning and the low six bits hold the alarm's bit number.
        // 0x85 gives an alarm with n = 5, shown as AL with [6], because the displayed number
        // counts from 1.
        const uint8_t first = Vc2FirstActiveAlarm();
        const bool alarm = (first & 0x80) != 0;
        const unsigned n = first & 0x3F;
        // Text and coloured lamp are drawn only while the phase flag is set, so the cell blinks as
        // the flag toggles.
        if (s.alarmPhase) {
          c.cv->Font->Color = clRed;
          DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT,
                         UnicodeString(alarm ? L" AL - " : L" WR - ") + DriveAlarmName(n) + L" [" + Number(n + 1) +
                             L"]");
          StbarCellLamp(c, alarm ? clRed : clYellow);
        } else {
          StbarCellLamp(c, clBtnFace);
        }
      } else {
        c.cv->Font->Color = s.bootLoader ? clBlue : clBlack;
        DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, s.bootLoader ? Tx(kBootLoader) : Tx(kDriveOk));
        StbarCellLamp(c, clLime);
      }
    } else if (s.answered && s.bootLoader) {
      // Reached when the link is not running or the firmware is not compatible: a drive that
      // answers from its boot loader is still reported as such.
      StbarCellBold(c, true);
      c.cv->Font->Color = clBlue;
      DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, Tx(kBootLoader));
      StbarCellLamp(c, clLime);
    } else {
      StbarCellLamp(c, clBtnFace);
    }
    return;
  }
  // In any link mode but 1 the cell becomes a flash progress bar, or dashes when the drive does
  // not answer.
  if (s.running && s.answered) {
    const FlashProgressRecord& p = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.FlashProgress;
    uint32_t max = p.Total, val = p.Position;
    // Before any progress is recorded both figures are 0; a maximum of 100 then gives an empty bar
    // instead of a range of zero.
    if (max == 0 && val == 0) max = 100;
    DrawProgressBar(c.cv, c.r, static_cast<TColor>(p.Colour), max, val, 9);
  } else {
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_CENTER, L"- - - - - - -");
  }
}

void PaintRunStateCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  // The run state comes from the frame's own record, so this painter needs neither a snapshot nor
  // the image lock.
  StbarRunStateCell(c, TRect(c.r.Left + 2, c.r.Top, c.r.Right - 14, c.r.Bottom), DrvLink().LinkMode.load() == 1,
                    Vc2FrameState.RunState);
}

void PaintDcBusCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const Snapshot s = Take();
  static constexpr StbarDcBusLine kLine{0, true, clBlack};
  const bool shown = s.running && s.answered && s.compatible && s.normalMode;
  // An empty optional keeps "no reading" apart from a measured voltage of 0.
  StbarDcBusCell(c, kLine, shown ? std::optional<int16_t>(s.dcBus) : std::nullopt);
}

namespace {

void PaintVersion(TImage* image, StbarCell** cells, uint16_t index, bool firmware) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const Snapshot s = Take();
  // The identity is passed as a pointer into the local snapshot, valid only during this call; null
  // stands for no known drive and goes with the dashes.
  StbarVersionCell(c, 2, firmware, s.running && s.answered && s.normalMode ? &s.id : nullptr,
                   firmware ? L"--.--.--" : L"--");
}

}  // namespace

void PaintFirmwareCell(TImage* image, StbarCell** cells, uint16_t index) { PaintVersion(image, cells, index, true); }

void PaintHardwareCell(TImage* image, StbarCell** cells, uint16_t index) { PaintVersion(image, cells, index, false); }

void PaintAutoSaveCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const Snapshot s = Take();
  if (!(s.running && s.answered && s.normalMode)) {
    c.cv->Font->Color = clGray;
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_CENTER, L"-");
    return;
  }
  StbarCellBold(c, true);
  // The autosave option is tested first, so A is shown even while data are unsaved. Without it, a
  // red S on a button face means unsaved data and a flat grey S means none.
  if (Settings.DriveOptions & OPT_AUTOSAVE) {
    c.cv->Font->Color = clNavy;
    DrawButtonFace(c.cv, c.r, clBtnFace, 1, true, false, TEXT_ALIGN_CENTER, L"A");
  } else if (Vc2UnsavedData()) {
    c.cv->Font->Color = clRed;
    DrawButtonFace(c.cv, c.r, clBtnFace, 1, true, false, TEXT_ALIGN_CENTER, L"S");
  } else {
    StbarCellBold(c, false);
    c.cv->Font->Color = clGray;
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_CENTER, L"S");
  }
}

void PaintComCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const Snapshot s = Take();
  TRect t(c.r.Left, c.r.Top, c.r.Right - 14, c.r.Bottom);
  if (s.running && s.normalMode) {
    StbarCellBold(c, true);
    if (s.compatible) {
      DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, Tx(kComOk));
      StbarCellLamp(c, clLime);
    } else {
      // With incompatible firmware the error text and red lamp follow the phase flag and blink.
      c.cv->Font->Color = clRed;
      if (s.comErPhase) DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, Tx(kComEr));
      StbarCellLamp(c, s.comErPhase ? clRed : clBtnFace);
    }
    return;
  }
  // A link mode other than 1 ends here too, even while the link is running.
  DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, Tx(kComOff));
  StbarCellLamp(c, clBtnFace);
}

void PaintAlarmCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const Snapshot s = Take();
  TRect t(c.r.Left, c.r.Top, c.r.Right - 14, c.r.Bottom);
  if (s.running && s.compatible && s.normalMode) {
    StbarCellBold(c, true);
    if (s.errorWord != 0) {
      if (s.alarmPhase) {
        c.cv->Font->Color = clRed;
        DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, Tx(kAlarm));
        // This cell shows one fixed word for alarms and warnings alike; only the lamp separates
        // them, red when bit 7 is set and yellow otherwise.
        StbarCellLamp(c, (Vc2FirstActiveAlarm() & 0x80) ? clRed : clYellow);
      } else {
        StbarCellLamp(c, clBtnFace);
      }
    } else {
      DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, Tx(kDriveOk));
      StbarCellLamp(c, clLime);
    }
    return;
  }
  StbarCellLamp(c, clBtnFace);
}

UnicodeString Vc2RemoteNoticeText(uint8_t notice) {
  static const LangText4 kTakeOver = {
      {L"Il drive non ha accettato il controllo remoto", L"The drive did not accept remote control",
       L"Le variateur n'a pas accepté la commande à distance", L"驱动器未接受远程控制"}};
  static const LangText4 kRelease = {{L"Il drive non ha rilasciato il controllo remoto",
                                      L"The drive did not give remote control back",
                                      L"Le variateur n'a pas rendu la commande à distance", L"驱动器未交还远程控制"}};
  switch (notice) {
    case kRemoteNoticeTakeOver: return Tx(kTakeOver);
    case kRemoteNoticeRelease: return Tx(kRelease);
    // An unknown notice gives an empty text, which both the width calculation and the painter
    // treat as nothing to show.
    default: return L"";
  }
}

// The room the notice needs in bold (none without a notice): where the bar
// leaves less, the cell takes a row of its own.
int NoticeCellNeed(TCanvas* canvas) {
  const UnicodeString text = Vc2RemoteNoticeText(Vc2FrameState.RemoteNotice);
  if (text.empty()) return 0;
  const TFontStyles style = canvas->Font->Style();
  // The width is measured in bold because the painter draws in bold. The canvas belongs to the
  // caller, so its style is put back afterwards. A text 200 pixels wide asks for 206.
  canvas->Font->Style = TFontStyles() << fsBold;
  const int width = canvas->TextWidth(text) + 6;
  canvas->Font->Style = style;
  return width;
}

void PaintNoticeCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const UnicodeString text = Vc2RemoteNoticeText(Vc2FrameState.RemoteNotice);
  // The cell takes what the bar leaves, or a row of its own where that is
  // less than the notice; the hint shows it too.
  if (image->GetParent()) {
    // The hint is set before the empty-text return, so a notice that goes away takes its hint with
    // it.
    image->Hint = text;
    image->ShowHint = !text.empty();
  }
  if (text.empty()) return;
  StbarCellBold(c, true);
  c.cv->Font->Color = clRed;
  DrawTextInRect(c.cv, TRect(c.r.Left + 2, c.r.Top, c.r.Right, c.r.Bottom), TEXT_ALIGN_LEFT, text);
}

StbarCell** Vc2MainStatusCells() {
  static StbarCell cells[8] = {
      {0, 0, 0, 170, &PaintLinkCell},    {0, 0, 0, 210, &PaintDriveStateCell},   {0, 0, 0, 85, &PaintRunStateCell},
      {0, 0, 0, 100, &PaintDcBusCell},   {0, 0, 0, 100, &PaintFirmwareCell},     {0, 0, 0, 60, &PaintHardwareCell},
      {0, 0, 0, 20, &PaintAutoSaveCell}, {0, 0, 0, 330, &PaintNoticeCell, true},
  };
  // Both arrays are static, so each call returns the same cells and the pointers stay valid. The
  // null entry ends the list.
  static StbarCell* table[] = {&cells[0], &cells[1], &cells[2], &cells[3], &cells[4],
                               &cells[5], &cells[6], &cells[7], nullptr};
  // The notice must stay at index kVc2NoticeCell, or another cell would be sized by the notice's
  // width.
  StbarSetFillNeed(&cells[kVc2NoticeCell], &NoticeCellNeed);
  return table;
}
