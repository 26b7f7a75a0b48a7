/*
 * Paints the AFE status-bar cells and decodes the alarm word they show. Each painter asks
 * StbarBeginCell for its canvas and draws nothing if that is refused; it then picks text, colour
 * and lamp from the link state, the link mode, the link flags and the drive status. Status values
 * are copied out under _AFE.ImageLock, which is released again before drawing. The blink phases
 * are only read here, so a blinking cell depends on the flag bits changing and the cell being
 * painted again.
 */
#include "afe/main/Afestbarcmx.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "afe/model/AfeAlarmNames.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/StbarCells.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/Vcl.h"

uint8_t AfeRunState = 0;

namespace {

using namespace stbartext;

// LinkFlags bits the AFE main frame keeps for the painters: the blink
// phases of the communication error and of the alarm text.
constexpr uint8_t kComErPhase = 0x10;  // byte 0 bit 4
constexpr uint8_t kAlarmPhase = 0x01;  // byte 1 bit 0

const LangText4 kAlarm = {{L"ALLARME", L"ALARM", L"ALARME", L"报警"}};

// The cells' canvas, inner rectangle, bold text and lamp are the lines'
// shared painting steps (core/forms/StbarCells.h).
using Cell = StbarCellCanvas;

const LangText4 kQrvOk = {{L"QRV OK", L"QRV OK", L"QRV OK", L"QRV OK"}};

bool Running() { return DrvLink().LinkState.load() == kLinkRunning; }
bool Answered() { return LinkFlagTest(0, LF0_LINK_UP); }
// Online: the link runs, the drive answered and the link is in normal mode.
bool Online() { return Running() && Answered() && DrvLink().LinkMode.load() == 1; }
bool BootLoaderFlag() { return (DrvLink().StatusFlags.load() & 0x01) != 0; }

// Copies two bytes in host byte order into a signed value, so a negative reading stays negative.
// Takes _AFE.ImageLock itself: a caller must not already hold it.
int16_t MeasuredDcBus() {
  int16_t v;
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memcpy(&v, _AFE._AfeApp.Status.Bytes + 24, 2);
  return v;
}

bool NormalMode() { return DrvLink().LinkMode.load() == 1; }

}  // namespace

// One locked copy, so the four bytes belong to the same status. std::mutex is not recursive:
// calling this, or AfeActiveAlarmCode which uses it, with _AFE.ImageLock held would hang.
uint32_t AfeAlarmWord() {
  uint32_t w;
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memcpy(&w, _AFE._AfeApp.Status.Bytes + 4, 4);
  return w;
}

// Bit position decides, not severity: word 0x14000 has bits 14 (warning) and 16 (fault) set and
// gives 14, while 0x10000 alone gives 16 | 0x80 = 144. Bit 0 is a fault and gives 128, so a result
// of 0 can only mean no alarm.
uint8_t AfeActiveAlarmCode() {
  const uint32_t word = AfeAlarmWord();
  if (word == 0) return 0;
  for (unsigned i = 0; i < kAfeAlarmBits; ++i)
    if ((word >> i) & 1u) return static_cast<uint8_t>(((kAfeFaultMask >> i) & 1u) ? (i | 0x80) : i);
  // Word not zero, but no known bit set: the code 22 has no fault mark, and AfeAlarmName turns it
  // into dashes.
  return kAfeAlarmBits;
}

UnicodeString AfeAlarmName(unsigned bit, unsigned language) {
  if (bit >= kAfeAlarmBits) return L"-----";
  // The name of bit 0 is entry 1 of the table, hence the + 1. A language above 3 falls back to
  // text 0.
  return AfeAlarmNames[bit + 1].Text[language < 4 ? language : 0];
}

UnicodeString AfeAlarmName(unsigned bit) { return AfeAlarmName(bit, UiLang()); }


// Unlike AfeDrawLinkCell, this cell needs normal mode and the firmware-compatible flag for its OK
// text; a running link in another mode is shown as off.
void AfeStbarLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  if (Running() && NormalMode()) {
    StbarCellBold(c, true);
    if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kComOk));
      StbarCellLamp(c, clLime);
    } else {
      const bool error = LinkFlagTest(0, kComErPhase);
      c.cv->Font->Color = clRed;
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, error ? UnicodeString(Tx(kComEr)) : UnicodeString());
      StbarCellLamp(c, error ? clRed : clBtnFace);
    }
    return;
  }
  DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kComOff));
  StbarCellLamp(c, clBtnFace);
}

void AfeStbarStateCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  // The frame produces 0 and 2..4.
  StbarRunStateCell(c, TRect(c.r.Left + 2, c.r.Top, c.r.Right, c.r.Bottom), NormalMode(), AfeRunState);
}

void AfeStbarAlarmCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  if (Running() && LinkFlagTest(0, LF0_FW_COMPATIBLE) && NormalMode()) {
    StbarCellBold(c, true);
    if (AfeAlarmWord() != 0) {
      if (LinkFlagTest(1, kAlarmPhase)) {
        const TColor colour = (AfeActiveAlarmCode() & 0x80) ? clRed : clYellow;
        c.cv->Font->Color = colour;
        DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kAlarm));
        StbarCellLamp(c, colour);
      } else {
        StbarCellLamp(c, clBtnFace);
      }
    } else {
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kDriveOk));
      StbarCellLamp(c, clLime);
    }
    return;
  }
  c.cv->TextOut(c.r.Left, c.r.Top + 2, L"");
  StbarCellLamp(c, clBtnFace);
}

// The link mode is not looked at: an answering drive keeps the green lamp during a firmware
// download too.
void AfeDrawLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  if (Running() && Answered()) {
    StbarCellBold(c, true);
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kUsbOn));
    StbarCellLamp(c, clLime);
  } else if (Running()) {
    const bool phase = LinkFlagTest(0, kComErPhase);
    StbarCellBold(c, true);
    c.cv->Font->Color = clRed;
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, phase ? UnicodeString(Tx(kUsbEr)) : UnicodeString());
    StbarCellLamp(c, phase ? clRed : clBtnFace);
  } else {
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kUsbOff));
    StbarCellLamp(c, clBtnFace);
  }
}

// In normal mode an alarm goes before the boot loader flag, and that before the ready text. In
// other modes the cell becomes the progress bar.
void AfeDrawStateCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  if (DrvLink().LinkMode.load() == 1) {
    if (Online() && LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
      StbarCellBold(c, true);
      if (AfeAlarmWord() != 0) {
        if (LinkFlagTest(1, kAlarmPhase)) {
          const uint8_t code = AfeActiveAlarmCode();
          const bool fault = (code & 0x80) != 0;
          // Strips the fault mark: code 144 gives n = 16, shown as alarm [17], since the displayed
          // numbers start at 1.
          const unsigned n = code & 63;
          // The text is red for warnings as well; only the lamp and the prefix tell them from
          // faults.
          c.cv->Font->Color = clRed;
          DrawTextInRect(
              c.cv, c.r, TEXT_ALIGN_LEFT,
              UnicodeString(fault ? L" AL - " : L" WR - ") + AfeAlarmName(n) + L" [" + std::to_wstring(n + 1) + L"]");
          StbarCellLamp(c, fault ? clRed : clYellow);
        } else {
          StbarCellLamp(c, clBtnFace);
        }
      } else {
        const bool boot = BootLoaderFlag();
        c.cv->Font->Color = boot ? clBlue : clBlack;
        DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, boot ? Tx(kBootLoader) : Tx(kQrvOk));
        StbarCellLamp(c, clLime);
      }
    } else if (Answered() && BootLoaderFlag()) {
      // Reached in normal mode when the drive answers but the link is not running or the firmware
      // is not flagged compatible: the boot loader is still named.
      StbarCellBold(c, true);
      c.cv->Font->Color = clBlue;
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kBootLoader));
      StbarCellLamp(c, clLime);
    } else {
      StbarCellLamp(c, clBtnFace);
    }
    return;
  }
  if (Running() && Answered()) {
    const FlashProgressRecord& p = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.FlashProgress;
    uint32_t total = p.Total, done = p.Position;
    // A record with both values zero is drawn as 0 of 100, an empty bar, instead of passing on a
    // zero total.
    if (total == 0 && done == 0) total = 100;
    DrawProgressBar(c.cv, c.r, static_cast<TColor>(p.Colour.load()), total, done, 9);
  } else {
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_CENTER, L"- - - - - - -");
  }
}

void AfeDrawDcBusCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  static constexpr StbarDcBusLine kLine{0, true, clBlack};
  const bool shown = Online() && LinkFlagTest(0, LF0_FW_COMPATIBLE);
  // The voltage is read only when it will be shown; otherwise the empty optional tells the shared
  // cell that there is no value.
  StbarDcBusCell(c, kLine, shown ? std::optional<int16_t>(MeasuredDcBus()) : std::nullopt);
}

namespace {

// Online() does not ask for compatible firmware, so the versions of an incompatible drive are
// shown as well. The identity is copied under the lock and drawn after it is released; offline,
// the null pointer selects the dashes and id is not used.
void DrawVersion(TImage* image, StbarCell** cells, uint16_t index, bool firmware) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const bool online = Online();
  DriveIdentity id;
  if (online) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    id = DrvLink().Identity;
  }
  StbarVersionCell(c, 0, firmware, online ? &id : nullptr, firmware ? L"--.--" : L"--");
}

}  // namespace

void AfeDrawFirmwareCell(TImage* image, StbarCell** cells, uint16_t index) { DrawVersion(image, cells, index, true); }

void AfeDrawHardwareCell(TImage* image, StbarCell** cells, uint16_t index) { DrawVersion(image, cells, index, false); }
