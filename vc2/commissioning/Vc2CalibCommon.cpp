#include "vc2/commissioning/Vc2CalibCommon.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/Graph_rotx.h"
#include "platform/sys/Tick.h"

const ProcWindowRow& kSinCosRow = ProcWindowTable[3];
const ProcWindowRow& kCoggingRow = ProcWindowTable[8];
const ProcWindowRow& kLinearEstRow = ProcWindowTable[9];
const ProcWindowRow& kPosSensorRow = ProcWindowTable[10];

const LangText4 kCalibTxtAttention = {{L"Attenzione", L"Attention", L"Attention", L"注意"}};
const LangText4 kCalibTxtClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kCalibTxtContinue = {{L"Continua", L"Continue", L"Continuer", L"继续"}};
const LangText4 kCalibTxtPosition = {{L"Posizione", L"Position", L"Position", L"位置"}};
const LangText4 kCalibTxtAlarmSystem = {{L"Sistema in Allarme", L"System in Alarm", L"Système en alarme", L"系统报警"}};
const LangText4 kCalibTxtPosSensorTuning = {
    {L"Taratura Sensore Pos.", L"Pos. Sensor Tuning", L"Étalonnage capteur pos.", L"位置传感器校准"}};
const LangText4 kCalibTxtFreeRotor = {{L"Il rotore deve essere libero di ruotare", L"Rotor must be free to rotate",
                                       L"Le rotor doit pouvoir tourner librement", L"转子必须能够自由转动"}};

// ---------------------------------------------------------------- frame
TVC2CalibForm::TVC2CalibForm(TComponent* AOwner, const ProcWindowRow& row, const wchar_t* name, bool currentBar)
    : TVC2ProcForm(AOwner, row, name) {
  if (currentBar) return;
  Image_bar_current->Parent->Visible = false;
  Run.CurrentBar = nullptr;
}

void TVC2CalibForm::CreateRun() {
  Run.S = ProcWindowState{};
  Run.S.LastLinkTick = GetTickCount();
  CreateStatusBar();
}

TPanel* CalibPanel(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                   int height) {
  TPanel* p = new TPanel(owner);
  p->Parent = parent;
  p->Name = name;
  p->SetBounds(left, top, width, height);
  return p;
}

TFlowPanel* CalibFlow(TComponent* owner, TWinControl* parent, const wchar_t* name, int top) {
  TFlowPanel* p = new TFlowPanel(owner);
  p->Parent = parent;
  p->Name = name;
  p->SetBounds(8, top, 330, 28);
  return p;
}

// ---------------------------------------------------------------- block 9
CogBlock TakeCogBlock() {
  CogBlock b;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const DrvAppRecord& a = _VC2._DrvApp;
  b.State = a.Results.CogStep;
  b.ProcCode = a.DriveProcCode.load();
  b.Position = a.Results.CogValue16;
  b.SearchCounter = static_cast<int32_t>(a.Results.CogValue32);
  b.WritePos = a.CogWritePos.load();
  return b;
}

void ResetCogBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2._DrvApp.Results.CogStep = 0;
  _VC2._DrvApp.Results.CogValue32 = 0;
}

bool CogFlagTest(uint8_t bit) { return (_VC2._DrvApp.CogFlags.load() & bit) != 0; }
void CogFlagSet(uint8_t bit) { _VC2._DrvApp.CogFlags.fetch_or(bit); }
void CogFlagClear(uint8_t bits) { _VC2._DrvApp.CogFlags.fetch_and(static_cast<uint8_t>(~bits)); }
bool CogFlagTake(uint8_t bit) {
  return (_VC2._DrvApp.CogFlags.fetch_and(static_cast<uint8_t>(~bit)) & bit) != 0;
}

// ---------------------------------------------------------------- block 13
SinCosBlock TakeSinCosBlock() {
  SinCosBlock b;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const DrvProcedureResults& r = _VC2._DrvApp.Results;
  b.State = r.SinCosStep;
  b.ProcCode = _VC2._DrvApp.DriveProcCode.load();
  std::memcpy(b.Raw, r.SinCos, 12);
  b.SinOffset = static_cast<int16_t>(byteorder::Le16(b.Raw));
  b.CosOffset = static_cast<int16_t>(byteorder::Le16(b.Raw + 2));
  b.SinGain = FloatLe(b.Raw + 4);
  b.CosGain = FloatLe(b.Raw + 8);
  return b;
}

void ResetSinCosBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2._DrvApp.Results.SinCosStep = 0;
}

// ---------------------------------------------------------------- block 17
LinearBlock TakeLinearBlock() {
  LinearBlock b;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const DrvAppRecord& a = _VC2._DrvApp;
  const uint8_t* v = a.Results.LinResult;
  b.State = a.Results.LinStep;
  b.ProcCode = a.DriveProcCode.load();
  b.Flags = a.ProcedureAckByte.load();
  auto s64 = [](const uint8_t* p) {
    return static_cast<int64_t>(static_cast<uint64_t>(byteorder::Le32(p)) |
                                static_cast<uint64_t>(byteorder::Le32(p + 4)) << 32);
  };
  auto s32 = [](const uint8_t* p) { return static_cast<int32_t>(byteorder::Le32(p)); };
  b.P1 = s64(v);
  b.P2 = s64(v + 8);
  b.S1 = s32(v + 16);
  b.S2 = s32(v + 20);
  b.S3 = s32(v + 24);
  b.S4 = s32(v + 28);
  b.P3 = s64(v + 32);
  b.P4 = s64(v + 40);
  return b;
}

void ResetLinearBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  DrvAppRecord& a = _VC2._DrvApp;
  std::memset(a.Results.LinResult, 0, sizeof a.Results.LinResult);
  a.Results.LinStep = 0;
  a.ProcedureAckByte.fetch_and(static_cast<uint8_t>(~0x01));
}

// ---------------------------------------------------------------- block 2
PosSensorBlock TakePosSensorBlock() {
  PosSensorBlock b;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const uint32_t v = static_cast<uint32_t>(_VC2._DrvApp.Results.PosCalValue);
  b.Step = static_cast<uint8_t>(v >> 24);
  b.PolePairs = static_cast<uint8_t>(v >> 16);
  b.Angle = static_cast<uint16_t>(v);
  b.ProcCode = _VC2._DrvApp.DriveProcCode.load();
  return b;
}

void ResetPosSensorBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2._DrvApp.Results.PosCalValue = 0;
  _VC2._DrvApp.DriveProcCode.store(0);
}

// ---------------------------------------------------------------- image, status
uint16_t CalibImageU16(uint32_t offset) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return byteorder::Le16(_VC2.DriveImage[0] + offset);
}

uint32_t CalibImageU32(uint32_t offset) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return byteorder::Le32(_VC2.DriveImage[0] + offset);
}

uint8_t CalibStatusFlags() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status.Flags;
}

// ---------------------------------------------------------------- texts
void CalibMessage(TRichEdit* e, TColor colour, bool bold, TColor background, int size,
                  const std::vector<UnicodeString>& lines) {
  if (!e) return;
  e->Clear();
  e->Color = background;
  e->SelAttributes->Color = colour;
  e->SelAttributes->Style = bold ? TFontStyles{fsBold} : TFontStyles{};
  e->SelAttributes->Size = size;
  for (const UnicodeString& l : lines) e->Lines->Add(l);
}

UnicodeString CalibDec(int64_t v) { return UnicodeString(std::to_wstring(v).c_str()); }

uint16_t AngleHundredths(uint16_t angle) { return static_cast<uint16_t>((static_cast<uint32_t>(angle) * 36000u) >> 16); }

UnicodeString AngleDegreesText(uint16_t angle) {
  return FormatFixedPattern(AngleHundredths(angle) / 100.0, L"#0.00") + L" °";
}

double AngleRadians(uint16_t angle) { return angle * 2.0 * M_PI / 65536.0; }

unsigned DialBlink::Flags(uint16_t angle) {
  const uint32_t now = GetTickCount();
  if (now - LastTick > 300) {
    LastTick = now;
    Phase ^= 1;
  }
  return angle >= 64512 || Phase ? DIAL_NEEDLE : 0u;
}
