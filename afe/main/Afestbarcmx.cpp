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
#include "links/LinkMessage.h"
#include "platform/ui/Vcl.h"

uint8_t AfeRunState = 0;

namespace {

// LinkFlags bits the AFE main frame keeps for the painters: the blink
// phases of the communication error and of the alarm text.
constexpr uint8_t kComErPhase = 0x10;  // byte 0 bit 4
constexpr uint8_t kAlarmPhase = 0x01;  // byte 1 bit 0

constexpr TColor kLime = static_cast<TColor>(0x00FF00);
constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kYellow = static_cast<TColor>(0x00FFFF);
constexpr TColor kOrange = static_cast<TColor>(0x4080FF);

const LangText4 kComOk = {{L"COM-Ok", L"COM-Ok", L"COM-Ok", L"COM-好"}};
const LangText4 kComEr = {{L"COM-Er", L"COM-Er", L"COM-Er", L"COM-错误"}};
const LangText4 kComOff = {{L"COM-Off", L"COM-Off", L"COM-Off", L"COM-离"}};
const LangText4 kAlarm = {{L"ALLARME", L"ALARM", L"ALARME", L"报警"}};
const LangText4 kDriveOk = {{L"Drive OK", L"Drive OK", L"Variateur OK", L"驱动 OK"}};

const wchar_t* const kRunStates[6] = {L"----", L"Emerg.", L"Stop", L"Power On", L"Operat.", L"Prog"};


// The cells' canvas, inner rectangle, bold text and lamp are the lines'
// shared painting steps (core/forms/StbarCells.h).
using Cell = StbarCellCanvas;

constexpr TColor kBlue = static_cast<TColor>(0xFF0000);
constexpr TColor kNavy = static_cast<TColor>(0x800000);
constexpr TColor kGrey = static_cast<TColor>(0x808080);

const LangText4 kUsbOn = {{L"USB-On", L"USB-On", L"USB-On", L"USB-上"}};
const LangText4 kUsbOff = {{L"USB-Off", L"USB-Off", L"USB-Off", L"USB-离"}};
const LangText4 kUsbEr = {{L"USB-Er", L"USB-Er", L"USB-Er", L"USB-错误"}};
const LangText4 kQrvOk = {{L"QRV OK", L"QRV OK", L"QRV OK", L"QRV OK"}};
const LangText4 kBootLoader = {
    {L"BootLoader Control", L"BootLoader Control", L"BootLoader Control", L"脚本加载器控制"}};
const LangText4 kDcBus = {{L"DC-Bus", L"DC-Bus", L"DC-Bus", L"直流母线"}};
const LangText4 kFirmware = {{L"Fir.", L"Fir.", L"Fir.", L"固件"}};
const LangText4 kHardware = {{L"HW.", L"HW.", L"HW.", L"硬件"}};

bool Running() { return DrvLink().LinkState.load() == 2; }
bool Answered() { return LinkFlagTest(0, LF0_LINK_UP); }
// Online: the link runs, the drive answered and the link is in normal mode.
bool Online() { return Running() && Answered() && DrvLink().LinkMode.load() == 1; }
bool BootLoaderFlag() { return (DrvLink().StatusFlags.load() & 0x01) != 0; }

int16_t MeasuredDcBus() {
  int16_t v;
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memcpy(&v, _AFE._AfeApp.Status.Bytes + 24, 2);
  return v;
}

std::wstring TwoDigits(unsigned v) {
  wchar_t b[8];
  std::swprintf(b, 8, L"%02u", v % 100u);
  return b;
}
bool NormalMode() { return DrvLink().LinkMode.load() == 1; }

}  // namespace

uint32_t AfeAlarmWord() {
  uint32_t w;
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memcpy(&w, _AFE._AfeApp.Status.Bytes + 4, 4);
  return w;
}

uint8_t AfeActiveAlarmCode() {
  const uint32_t word = AfeAlarmWord();
  if (word == 0) return 0;
  for (unsigned i = 0; i < kAfeAlarmBits; ++i)
    if ((word >> i) & 1u) return static_cast<uint8_t>(((kAfeFaultMask >> i) & 1u) ? (i | 0x80) : i);
  return kAfeAlarmBits;
}

UnicodeString AfeAlarmName(unsigned bit, unsigned language) {
  if (bit >= kAfeAlarmBits) return L"-----";
  return AfeAlarmNames[bit + 1].Text[language < 4 ? language : 0];
}

UnicodeString AfeAlarmName(unsigned bit) { return AfeAlarmName(bit, UiLang()); }

const wchar_t* AfeRunStateName(unsigned state) { return state < 6 ? kRunStates[state] : L""; }

void AfeStbarLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  if (Running() && NormalMode()) {
    StbarCellBold(c, true);
    if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kComOk));
      StbarCellLamp(c, kLime);
    } else {
      const bool error = LinkFlagTest(0, kComErPhase);
      c.cv->Font->Color = kRed;
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, error ? UnicodeString(Tx(kComEr)) : UnicodeString());
      StbarCellLamp(c, error ? kRed : clBtnFace);
    }
    return;
  }
  DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kComOff));
  StbarCellLamp(c, clBtnFace);
}

void AfeStbarStateCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const TRect t(c.r.Left + 2, c.r.Top, c.r.Right, c.r.Bottom);
  if (!NormalMode()) {
    StbarCellBold(c, true);
    DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, kRunStates[5]);
    StbarCellLamp(c, kYellow);
    return;
  }
  // The frame produces 0 and 2..4; anything else shows as no normal link.
  const unsigned state = AfeRunState <= 4 ? AfeRunState : 0;
  static const TColor kLamps[5] = {clBtnFace, kRed, kLime, kOrange, kYellow};
  StbarCellBold(c, state != 0);
  DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, kRunStates[state]);
  StbarCellLamp(c, kLamps[state]);
}

void AfeStbarAlarmCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  if (Running() && LinkFlagTest(0, LF0_FW_COMPATIBLE) && NormalMode()) {
    StbarCellBold(c, true);
    if (AfeAlarmWord() != 0) {
      if (LinkFlagTest(1, kAlarmPhase)) {
        const TColor colour = (AfeActiveAlarmCode() & 0x80) ? kRed : kYellow;
        c.cv->Font->Color = colour;
        DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kAlarm));
        StbarCellLamp(c, colour);
      } else {
        StbarCellLamp(c, clBtnFace);
      }
    } else {
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kDriveOk));
      StbarCellLamp(c, kLime);
    }
    return;
  }
  c.cv->TextOut(c.r.Left, c.r.Top + 2, L"");
  StbarCellLamp(c, clBtnFace);
}

void AfeDrawLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  if (Running() && Answered()) {
    StbarCellBold(c, true);
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kUsbOn));
    StbarCellLamp(c, kLime);
  } else if (Running()) {
    const bool phase = LinkFlagTest(0, kComErPhase);
    StbarCellBold(c, true);
    c.cv->Font->Color = kRed;
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, phase ? UnicodeString(Tx(kUsbEr)) : UnicodeString());
    StbarCellLamp(c, phase ? kRed : clBtnFace);
  } else {
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kUsbOff));
    StbarCellLamp(c, clBtnFace);
  }
}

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
          const unsigned n = code & 63;
          c.cv->Font->Color = kRed;
          DrawTextInRect(
              c.cv, c.r, TEXT_ALIGN_LEFT,
              UnicodeString(fault ? L" AL - " : L" WR - ") + AfeAlarmName(n) + L" [" + std::to_wstring(n + 1) + L"]");
          StbarCellLamp(c, fault ? kRed : kYellow);
        } else {
          StbarCellLamp(c, clBtnFace);
        }
      } else {
        const bool boot = BootLoaderFlag();
        c.cv->Font->Color = boot ? kBlue : clBlack;
        DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, boot ? Tx(kBootLoader) : Tx(kQrvOk));
        StbarCellLamp(c, kLime);
      }
    } else if (Answered() && BootLoaderFlag()) {
      StbarCellBold(c, true);
      c.cv->Font->Color = kBlue;
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kBootLoader));
      StbarCellLamp(c, kLime);
    } else {
      StbarCellLamp(c, clBtnFace);
    }
    return;
  }
  if (Running() && Answered()) {
    const FlashProgressRecord& p = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.FlashProgress;
    uint32_t total = p.Total, done = p.Position;
    if (total == 0 && done == 0) total = 100;
    DrawProgressBar(c.cv, c.r, static_cast<TColor>(p.Colour.load()), total, done, 9);
  } else {
    DrawTextInRect(c.cv, c.r, TEXT_ALIGN_CENTER, L"- - - - - - -");
  }
}

void AfeDrawDcBusCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kDcBus));
  const int start = c.r.Left + c.cv->TextWidth(Tx(kDcBus)) + 1;
  const int unit = c.cv->TextWidth(L"V") + 4;
  const TRect value(start, c.r.Top, c.r.Right - unit, c.r.Bottom);
  if (Online() && LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
    StbarCellBold(c, true);
    c.cv->Font->Color = kBlue;
    DrawTextInRect(c.cv, value, TEXT_ALIGN_RIGHT, std::to_wstring(MeasuredDcBus()));
    StbarCellBold(c, false);
    c.cv->Font->Color = clBlack;
    DrawTextInRect(c.cv, TRect(c.r.Right - unit, c.r.Top, c.r.Right, c.r.Bottom), TEXT_ALIGN_CENTER, L"V");
  } else {
    DrawTextInRect(c.cv, value, TEXT_ALIGN_RIGHT, L"-----");
  }
}

namespace {

void DrawVersion(TImage* image, StbarCell** cells, uint16_t index, bool firmware) {
  Cell c;
  if (!StbarBeginCell(image, cells, index, c)) return;
  const UnicodeString label = UnicodeString(firmware ? Tx(kFirmware) : Tx(kHardware)) + L": ";
  DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, label);
  const TRect v(c.r.Left + c.cv->TextWidth(label) + 2, c.r.Top, c.r.Right, c.r.Bottom);
  if (Online()) {
    DriveIdentity id;
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      id = DrvLink().Identity;
    }
    StbarCellBold(c, true);
    c.cv->Font->Color = kNavy;
    DrawTextInRect(c.cv, v, TEXT_ALIGN_CENTER,
                   firmware ? std::to_wstring(id.FwMajor) + L"." + TwoDigits(id.FwMinor) + L"." + TwoDigits(id.FwBuild)
                            : std::to_wstring(id.HardwareVersion));
  } else {
    c.cv->Font->Color = kGrey;
    DrawTextInRect(c.cv, v, TEXT_ALIGN_CENTER, firmware ? L"--.--" : L"--");
  }
}

}  // namespace

void AfeDrawFirmwareCell(TImage* image, StbarCell** cells, uint16_t index) { DrawVersion(image, cells, index, true); }

void AfeDrawHardwareCell(TImage* image, StbarCell** cells, uint16_t index) { DrawVersion(image, cells, index, false); }
