/*
 * Answers the questions VC1 pages have in common, such as which controls may be edited, what
 * voltage class an image holds and whether the link is usable. The answers come from an argument
 * or from the global records _VxCm, Settings and _VC1. Two functions reach further: the diagram
 * redraw goes through a replaceable hook, and the autophasing reset changes a drive object and
 * sends it.
 */
#include "vc1/pages/Vc1PageParts.h"

#include <cstdio>
#include <string>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "vc1/diagram/Vc1BlockEngine.h"
#include "pages/PagePattern.h"
#include "vc1/model/Vc1Image.h"

#include "pages/MotorTexts.h"

// The control pages register their diagram with the engine, which redraws
// the one of the current view.
void (*g_Vc1PageDiagramHook)() = &Vc1RedrawControlPageDiagram;

namespace {
const LangText4 kVersion = motortext::kVersion;
}  // namespace

// The offline test comes first, so the byte counts in view 0 only. Bit 0 is tested before bit 1:
// 0x02 locks both groups, 0x03 leaves the plain controls open, 0x01 opens both.
Vc1EditState Vc1EditStateOf(uint8_t b) {
  if (_VxCm.CurrentViewIndex != 0) return {true, true, clWindowText, clWindowText};
  if (!(b & 0x01)) return {false, false, clInactiveCaption, clInactiveCaption};
  if (b & 0x02) return {false, true, clInactiveCaption, clWindowText};
  return {true, true, clWindowText, clWindowText};
}

uint8_t Vc1PageModelBits() { return static_cast<uint8_t>(Settings.Vc1Options & OPT_MODEL_MASK); }

// A null image counts as class 0. The mask limits the result to 0..3: a byte of 0x06 gives 2,
// which Vc1VoltageClassText answers with `unknown`.
unsigned Vc1VoltageClassOf(const uint8_t* image) { return image ? (image[vc1off::VoltageClass] & 3u) : 0u; }

// The class is checked before the model bits, so class 2 or 3 gives `unknown` on a 60 V model too.
UnicodeString Vc1VoltageClassText(unsigned voltageClass, const wchar_t* unknown) {
  if (voltageClass > 1) return unknown;
  if (Vc1PageModelBits() == 0) return L"60 V ";
  return voltageClass == 0 ? L"230 V " : L"460 V ";
}

UnicodeString Vc1SizeRowName(const vc1::DriveSizeRow& row) {
  std::wstring s;
  for (char c : row.Name) {
    if (!c) break;
    // Widened through unsigned char: where char is signed, a byte such as 0xB0 would otherwise
    // turn negative and not become character 0xB0.
    s.push_back(static_cast<unsigned char>(c));
  }
  return s;
}

bool Vc1PageLinkUp() {
  // Loaded once, so that both bits are of the same moment.
  const uint8_t f = _VC1.Link.LinkFlags[0].load();
  return (f & VC1_LF0_LINKED) && (f & VC1_LF0_COMPATIBLE);
}

UnicodeString Vc1FirmwareVersionText() {
  // High byte major, low byte minor with at least two digits: 0x0305 prints as 3.05. One load
  // keeps the two halves of one version together.
  const uint16_t v = _VC1.Link.FirmwareVersion.load();
  wchar_t buf[16];
  std::swprintf(buf, 16, L"%u.%02u", static_cast<unsigned>(v >> 8), static_cast<unsigned>(v & 0xFF));
  return UnicodeString(Tx(kVersion)) + L" " + buf;
}

void Vc1DrawPageDiagram() {
  if (g_Vc1PageDiagramHook) g_Vc1PageDiagramHook();
}

const LangText4 kVc1MotorTypeNames[3] = {
    {{L"0 - Sincrono MP, rotativo", L"0 - PM rotary motor", L"0 - Moteur synchrone AP, rotatif",
      L"0 - 永磁同步旋转电机"}},
    {{L"1 - Sincrono MP, lineare", L"1 - PM linear motor", L"1 - Moteur synchrone AP, linéaire",
      L"1 - 永磁同步直线电机"}},
    motortext::k2RotaryBrushedDCMotor,
};
const LangText4 kVc1FeedbackTypeNames[5] = {
    {{L"0 - Encoder Incr. senza Halls", L"0 - Incr. Encoder without Halls", L"0 - Codeur incr. sans Halls",
      L"0 - 增量编码器(无霍尔)"}},
    {{L"1 - Encoder Incr. con Halls", L"1 - Incr. Encoder with Halls", L"1 - Codeur incr. avec Halls",
      L"1 - 增量编码器(带霍尔)"}},
    {{L"2 - Solo sonde Halls", L"2 - Halls only", L"2 - Sondes Hall seules", L"2 - 仅霍尔传感器"}},
    {{L"3 - Encoder SSI", L"3 - Encoder SSI", L"3 - Codeur SSI", L"3 - SSI 编码器"}},
    {{L"4 - Sensorless", L"4 - Sensorless", L"4 - Sans capteur", L"4 - 无传感器"}},
};
const MotFbPitchTexts kVc1FeedbackPitch = {
    motortext::kResolutionMagnetPitch,
    motortext::kPulsesMagnetPitch,
    {{L"Bit singolo passo polare", L"Bit single magnet pitch", L"Bits simple pas polaire", L"单极距位数"}},
    {{L"Bit multi passo polare", L"Bit multi magnet pitch", L"Bits multi pas polaire", L"多极距位数"}}};
const LangText4 kVc1ResetAutophasingHint = {{L"Reset encoder autofasatura", L"Reset encoder autophasing",
                                             L"Réinitialiser l'autophasage du codeur", L"复位编码器自动定相"}};

void Vc1ResetAutophasing(const TPageFrame& page) {
  // A value the drive cannot be sent under this control type keeps the drive's.
  if (!page.Reaches(&_VC1.Bus.EncoderAutoPhasing)) return;
  // Stored before the send, which is given only the field's address.
  _VC1.Bus.EncoderAutoPhasing = 0;
  page.Send(&_VC1.Bus.EncoderAutoPhasing);
}

void ShowVc1MotorTypeRows(uint16_t motorType, TPanel* poles, TComboBox* rotaryPoles, TPanel* linearPoles,
                          TFlowPanel* polePitch) {
  // Types 0 and 1 set all four controls, so type 2 can leave the two inner pole controls as they
  // were: a later change sets them again. An unknown type, say 7, is shown as type 0.
  switch (motorType) {
    case 1:
      poles->Visible = true;
      rotaryPoles->Visible = false;
      linearPoles->Visible = true;
      polePitch->Visible = true;
      break;
    case 2:
      polePitch->Visible = false;
      poles->Visible = false;
      break;
    default:
      poles->Visible = true;
      rotaryPoles->Visible = true;
      linearPoles->Visible = false;
      polePitch->Visible = false;
      break;
  }
}
