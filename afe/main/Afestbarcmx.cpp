#include "afe/main/Afestbarcmx.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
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

// The AFE's own names of its alarm bits.
const wchar_t* const kAlarmNames[kAfeAlarmBits][4] = {
    {L"E2prom", L"E2prom", L"E2prom", L"E2prom"},
    {L"Offset Corrente", L"Offset Current", L"Offset Courant", L"电流偏移"},
    {L"Sovracorrente", L"Overcurrent", L"Surintensité", L"过电流"},
    {L"Sovratensione", L"Overvoltage", L"Surtension", L"过电压"},
    {L"Fault Tensione", L"Fault Voltage", L"Défaut Tension", L"电压故障"},
    {L"Fault Fase", L"Fault Phase", L"Défaut Phase", L"相位故障"},
    {L"QRV-Sovratens.", L"QRV-Overvoltage", L"QRV-Surtension", L"QRV-过电压"},
    {L"QRV-Sottotens.", L"QRV-Undervoltage", L"QRV-Sous-tension", L"QRV-欠电压"},
    {L"SovraFrequenza", L"Overfrequency", L"Surfréquence", L"频率过高"},
    {L"SottoFrequenza", L"Subfrequency", L"Sous-fréquence", L"频率过低"},
    {L"Mancanza 24V", L"Failure 24V", L"Défaillance 24V", L"24V 异常"},
    {L"Sottotensione", L"Undervoltage", L"Sous-tension", L"欠电压"},
    {L"Dissimmetria", L"Dissymmetry", L"Dissymétrie", L"三相不平衡"},
    {L"Sovratemperatura", L"Overtemperature", L"Surchauffe", L"温度过高"},
    {L"WR-I2t Drive", L"WR-I2t Drive", L"WR-I2t Variateur", L"WR-I2t 驱动"},
    {L"WR-I2t Reattanza", L"WR-I2t Reactance", L"WR-I2t Réactance", L"WR-I2t 电抗器"},
    {L"AL-I2t Drive", L"AL-I2t Drive", L"AL-I2t Variateur", L"AL-I2t 驱动"},
    {L"AL-I2t Reattanza", L"AL-I2t Reactance", L"AL-I2t Réactance", L"AL-I2t 电抗器"},
    {L"AL-DC Bus Mezzi", L"AL-DC Bus half", L"AL-DC Bus moitié", L"AL-直流母线半压"},
    {L"Node Guard", L"Node Guard", L"Node Guard", L"节点保护"},
    {L"Sign of Life fault", L"Sign of Life fault", L"Défaut signe de vie", L"生命信号故障"},
    {L"Res. Frenatura", L"Braking Res.", L"Résist. Freinage", L"制动电阻"},
};

struct Cell {
  TCanvas* cv;
  TRect r;  // inner rectangle
};

bool Begin(TImage* image, StbarCell** cells, uint16_t index, Cell& c) {
  if (!image || !cells || !cells[index]) return false;
  // A bar draws on its own canvas (the image's bitmap canvas, which a test
  // may replace by a recording one).
  const Stbarx* bar = Stbarx::OnPanel(dynamic_cast<TPanel*>(image->GetParent()));
  c.cv = bar && bar->image == image && bar->canvas ? bar->canvas : image->GetCanvas();
  const StbarCell& s = *cells[index];
  c.r = TRect(s.x + 1, s.y + 1, s.x + s.width - 1, s.y + s.height - 2);
  c.cv->Brush->Color = clBtnFace;
  c.cv->Brush->Style = bsSolid;
  c.cv->Pen->Color = clBtnFace;
  c.cv->FillRect(c.r);
  c.cv->Font->Color = clBlack;
  c.cv->Font->Style = TFontStyles();
  return true;
}

void Bold(Cell& c, bool on) { c.cv->Font->Style = on ? (TFontStyles() << fsBold) : TFontStyles(); }

// The indicator square at the right end of the inner rectangle.
void Lamp(Cell& c, TColor colour) {
  c.cv->Pen->Color = clBlack;
  c.cv->Brush->Color = colour;
  c.cv->Rectangle(c.r.Right - 12, c.r.Top + 1, c.r.Right - 1, c.r.Bottom - 1);
  c.cv->Brush->Color = clBtnFace;
}

bool Running() { return DrvLink().LinkState.load() == 2; }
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
  return kAlarmNames[bit][language < 4 ? language : 0];
}

UnicodeString AfeAlarmName(unsigned bit) { return AfeAlarmName(bit, UiLang()); }

const wchar_t* AfeRunStateName(unsigned state) { return state < 6 ? kRunStates[state] : L""; }

void AfeStbarLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!Begin(image, cells, index, c)) return;
  if (Running() && NormalMode()) {
    Bold(c, true);
    if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kComOk));
      Lamp(c, kLime);
    } else {
      const bool error = LinkFlagTest(0, kComErPhase);
      c.cv->Font->Color = kRed;
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, error ? UnicodeString(Tx(kComEr)) : UnicodeString());
      Lamp(c, error ? kRed : clBtnFace);
    }
    return;
  }
  DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kComOff));
  Lamp(c, clBtnFace);
}

void AfeStbarStateCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!Begin(image, cells, index, c)) return;
  const TRect t(c.r.Left + 2, c.r.Top, c.r.Right, c.r.Bottom);
  if (!NormalMode()) {
    Bold(c, true);
    DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, kRunStates[5]);
    Lamp(c, kYellow);
    return;
  }
  // The frame produces 0 and 2..4; anything else shows as no normal link.
  const unsigned state = AfeRunState <= 4 ? AfeRunState : 0;
  static const TColor kLamps[5] = {clBtnFace, kRed, kLime, kOrange, kYellow};
  Bold(c, state != 0);
  DrawTextInRect(c.cv, t, TEXT_ALIGN_LEFT, kRunStates[state]);
  Lamp(c, kLamps[state]);
}

void AfeStbarAlarmCell(TImage* image, StbarCell** cells, uint16_t index) {
  Cell c;
  if (!Begin(image, cells, index, c)) return;
  if (Running() && LinkFlagTest(0, LF0_FW_COMPATIBLE) && NormalMode()) {
    Bold(c, true);
    if (AfeAlarmWord() != 0) {
      if (LinkFlagTest(1, kAlarmPhase)) {
        const TColor colour = (AfeActiveAlarmCode() & 0x80) ? kRed : kYellow;
        c.cv->Font->Color = colour;
        DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kAlarm));
        Lamp(c, colour);
      } else {
        Lamp(c, clBtnFace);
      }
    } else {
      DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, Tx(kDriveOk));
      Lamp(c, kLime);
    }
    return;
  }
  c.cv->TextOut(c.r.Left, c.r.Top + 2, L"");
  Lamp(c, clBtnFace);
}
