/*
 * Turns raw positioning values into grid text and builds the controls a positioning test window is
 * made of. The value half takes drive words and integers and yields a target count, unit factors,
 * a joined position, or cell and heading text, with a linear flag choosing between millimetre and
 * rotary units. The control half creates panels, two settings pages and toolbar buttons, and
 * leaves event handlers and most captions to the caller. The only data held here is constant text,
 * so the functions need no order among themselves, except that toolbar calls share a running x.
 */
#include "vc2/commissioning/shared/PosTestParts.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/Messaggi.h"

// Each table lists Italian, English, French, Chinese in that order. A new text must keep it, or
// one language shows another's words.
const LangText4 kPosTxtCaption = {{L"Serie Quote", L"Position Series", L"Série de positions", L"位置序列"}};
const LangText4 kPosTxtPowerHint = {
    {L"Abilita/disabilita potenza", L"Enable/disable power", L"Activer/désactiver la puissance", L"启用/禁用功率"}};
const LangText4 kPosTxtTestHint = {
    {L"Abilita/disabilita test", L"Enable/disable test", L"Activer/désactiver le test", L"启用/禁用测试"}};
const LangText4 kPosTxtResetHint = {{L"Reset Allarmi", L"Alarms Reset", L"Réarmement alarmes", L"报警复位"}};
const LangText4 kPosTxtSetHome = {{L"Set H.", L"Set H.", L"Set H.", L"设原点"}};
const LangText4 kPosTxtSetHomeHint = {
    {L"Azzera Origine", L"Reset Home Position", L"Remise à zéro de l'origine", L"原点复位"}};
const LangText4 kPosTxtClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kPosTxtInsert = {{L"Inserisci", L"Insert", L"Insérer", L"插入"}};
const LangText4 kPosTxtDelete = {{L"Cancella", L"Delete", L"Supprimer", L"删除"}};
const LangText4 kPosTxtPosition = {{L"Posizione", L"Position", L"Position", L"位置"}};
const LangText4 kPosTxtCurrent = {{L"Corrente", L"Current", L"Courant", L"电流"}};
const LangText4 kPosTxtType = {{L"Tipo", L"Type", L"Type", L"类型"}};
const LangText4 kPosTxtProfileS = {{L"[0] Profilo \"S\"", L"[0] Profile \"S\"", L"[0] Profil \"S\"", L"[0] \"S\" 曲线"}};
const LangText4 kPosTxtJerkTime = {{L"Jerk/Tempo", L"Jerk/Time", L"Jerk/Temps", L"加加速度/时间"}};
const LangText4 kPosTxtJerk = {{L"Jerk", L"Jerk", L"Jerk", L"加加速度"}};
const LangText4 kPosTxtTime = {{L"Tempo", L"Time", L"Temps", L"时间"}};
const LangText4 kPosTxtOnTheFly = {{L"Cambia al volo", L"Change on the fly", L"Changement à la volée", L"运行中切换"}};
const LangText4 kPosTxtPosSetting = {{L"Pos. Impostazioni", L"Position Setting", L"Réglages position", L"位置设置"}};
const LangText4 kPosTxtCountsPerRev = {{L"Impulsi/giro [Normalizzati]", L"Counts/rev [Normalized]",
                                        L"Impulsions/tour [normalisées]", L"脉冲/转 [归一化]"}};
const LangText4 kPosTxtMonitor = {{L"Monitor Dati", L"Data Monitor", L"Moniteur de données", L"数据监视"}};
const LangText4 kPosTxtPosError = {{L"Errore Pos.", L"Pos. Error", L"Erreur pos.", L"位置误差"}};
const LangText4 kPosTxtAccel = {{L"Accel.", L"Accel.", L"Accél.", L"加速"}};
const LangText4 kPosTxtDecel = {{L"Decel.", L"Decel.", L"Décél.", L"减速"}};
// Matches the case where PosTestFactors returns false: motor type 1 with a pole pitch of 0.
const LangText4 kPosTxtNoPolePitch = {
    {L"Passo polare del motore lineare pari a 0: il test di posizionamento non può essere eseguito!",
     L"The linear motor's pole pitch is 0: the positioning test cannot run!",
     L"Le pas polaire du moteur linéaire est 0 : le test de positionnement ne peut pas être exécuté !",
     L"直线电机极距为 0：无法执行定位测试！"}};

const LangText4 kPosTxtVel = {{L"Vel.", L"Vel.", L"Vit.", L"速度"}};

namespace {

// Any decimals value other than 2 gives one decimal. The 40-character buffer has ample room: an
// int64 divided by ten needs about 21 characters.
UnicodeString Fixed(double v, int decimals) {
  wchar_t b[40];
  std::swprintf(b, 40, decimals == 2 ? L"%.2f" : L"%.1f", v);
  return b;
}

}  // namespace

// The count sits in the low three bits and is forced into 2..5, so a stored 0 or 1 reads as 2, and
// 6 or 7 as 5. Higher flag bits are masked off first: 0x0B gives 3.
uint16_t PosTestTargetCount(uint16_t flags) { return std::clamp<uint16_t>(flags & 7, 2, 5); }

// Fills six words laid out as three pairs. Motor type 1 takes the pole pitch as the second word of
// each pair; every other type gets fixed values and ignores the pitch.
bool PosTestFactors(uint16_t motorType, uint32_t polePitch, uint32_t out[6]) {
  if (motorType != 1) {
    const uint32_t rotary[6] = {1, 1, 16384, 15, 16384, 15};
    std::copy(rotary, rotary + 6, out);
    return true;
  }
  // Returns before out is touched, so after false the caller's array holds its old contents and
  // must not be sent.
  if (polePitch == 0) return false;
  const uint32_t linear[6] = {655360, polePitch, 6553600, polePitch, 6553600, polePitch};
  std::copy(linear, linear + 6, out);
  return true;
}

// Linear positions are hundredths of a millimetre: 12345 shows as 123.45, while a rotary 12345 is
// shown unchanged as counts. Dividing by 100.0 rather than 100 keeps the fraction.
UnicodeString PosTestPositionText(int32_t value, bool linear) {
  return linear ? Fixed(value / 100.0, 2) : UnicodeString(std::to_wstring(value));
}

// Linear values are in tenths, so 1234 shows as 123.4. The 64-bit parameter holds the full
// unsigned 32-bit range without turning large values negative.
UnicodeString PosTestSpeedText(int64_t value, bool linear) {
  return linear ? Fixed(static_cast<double>(value) / 10.0, 1) : UnicodeString(std::to_wstring(value));
}

// Joins two status words, the sign coming from the high one: high -1 and low 0xFFFE give
// 0xFFFFFFFE, which is -2. The shift is done unsigned so that a negative high word is never
// shifted as a signed number.
int32_t PosTestStatusPosition(int16_t high, uint16_t low) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 | low);
}

UnicodeString PosTestHeadingText(int col, bool linear, const wchar_t* countsUnit, PosTestFifthColumn fifth) {
  if (col == 0) return L"N°";
  if (col == 5) {
    if (fifth == PosTestFifthColumn::Time) return UnicodeString(Tx(kPosTxtTime)) + L"[ms]";
    if (fifth == PosTestFifthColumn::Jerk) return UnicodeString(Tx(kPosTxtJerk)) + (linear ? L"[mm/s³]" : L"[rpm/s²]");
    return L"";
  }
  // Slot 0 is filler so that col indexes these arrays directly. The rotary slot 1 stays empty
  // because that unit comes from countsUnit.
  const wchar_t* const linearUnits[5] = {L"", L"[mm]", L"[[mm/s]", L"[mm/s²]", L"[mm/s²]"};
  const wchar_t* const rotaryUnits[5] = {L"", L"", L"[rpm]", L"[rpm/s]", L"[rpm/s]"};
  const LangText4* names[5] = {nullptr, &kPosTxtPosition, &kPosTxtVel, &kPosTxtAccel, &kPosTxtDecel};
  // Must stay ahead of the names lookup: names[0] is null and the arrays end at 4.
  if (col < 1 || col > 4) return L"";
  UnicodeString t = Tx(*names[col]);
  // A null countsUnit falls back to "Counts", so the English rotary heading becomes
  // "Position[Counts]".
  if (col == 1 && !linear) return t + L"[" + (countsUnit ? countsUnit : L"Counts") + L"]";
  return t + (linear ? linearUnits[col] : rotaryUnits[col]);
}

// Column 1 is a signed position and is narrowed to 32 bits; the other columns keep the 64-bit
// value, since an unsigned 3000000000 would turn negative if narrowed.
UnicodeString PosTestValueText(int col, int64_t value, bool linear) {
  if (col == 1) return PosTestPositionText(static_cast<int32_t>(value), linear);
  return PosTestSpeedText(value, linear);
}

// The owner frees the panel, while the parent shows it and sets the origin of its coordinates.
TPanel* PosTestPanel(TComponent* owner, TWinControl* parent, int l, int t, int w, int h, const wchar_t* caption) {
  TPanel* p = new TPanel(owner);
  p->Parent = parent;
  p->SetBounds(l, t, w, h);
  p->BevelOuter = bvNone;
  p->Caption = caption;
  return p;
}

// The tuple is positional and mostly TPanel pointers, so swapping two of them here or in the
// caller's unpacking still compiles and puts editors in the wrong place.
std::tuple<TPageControl*, TTabSheet*, TTabSheet*, TPanel*, TCheckBox*, TPanel*, TGroupBox*, TPanel*, TPanel*, TPanel*,
           TPanel*, TPanel*>
PosTestBuildSettingsPages(TComponent* owner, TWinControl* parent) {
  auto* pages = new TPageControl(owner);
  pages->Parent = parent;
  pages->SetBounds(4, 104, 292, 200);
  auto* pos = new TTabSheet(owner);
  // Setting PageControl is what adds the sheet as a tab; the position page is attached first and
  // therefore comes before the jog page.
  pos->PageControl = pages;
  auto* jog = new TTabSheet(owner);
  jog->PageControl = pages;
  jog->Caption = L"Jog";
  TPanel* margin = PosTestPanel(owner, pos, 4, 4, 270, 26);
  auto* fly = new TCheckBox(owner);
  fly->Parent = pos;
  fly->SetBounds(4, 34, 180, 22);
  TPanel* flyState = PosTestPanel(owner, pos, 188, 34, 50, 22);
  auto* setting = new TGroupBox(owner);
  setting->Parent = pos;
  setting->SetBounds(4, 60, 276, 80);
  TPanel* errorMax = PosTestPanel(owner, setting, 4, 18, 266, 26);
  TPanel* errorTime = PosTestPanel(owner, setting, 4, 48, 266, 26);
  TPanel* jogSpeed = PosTestPanel(owner, jog, 4, 4, 270, 26);
  TPanel* jogAcc = PosTestPanel(owner, jog, 4, 34, 270, 26);
  TPanel* jogDec = PosTestPanel(owner, jog, 4, 64, 270, 26);
  // flyState is left out on purpose of this list and keeps the panel's default centred caption.
  for (TPanel* p : {margin, errorMax, errorTime, jogSpeed, jogAcc, jogDec}) p->Alignment = taLeftJustify;
  return {pages, pos, jog, margin, fly, flyState, setting, errorMax, errorTime, jogSpeed, jogAcc, jogDec};
}

// x is the running left edge of the toolbar: a call with x 4 and w 60 places the button at 4 and
// leaves x at 66, so call order is screen order.
TSpeedButton* PosTestToggle(TComponent* owner, TWinControl* bar, int& x, const wchar_t* caption, int w, int group) {
  auto* b = new TSpeedButton(owner);
  b->Parent = bar;
  b->SetBounds(x, 3, w, 24);
  b->Caption = caption;
  // With a non-zero group and AllowAllUp the button stays down until clicked again; group 0 would
  // make it spring back. Buttons sharing a group on one bar release each other.
  b->GroupIndex = group;
  b->AllowAllUp = true;
  b->ShowHint = true;
  x += w + 2;
  return b;
}

// Momentary counterpart of PosTestToggle. It advances the same x, so both kinds can be mixed along
// one bar.
TBitBtn* PosTestButton(TComponent* owner, TWinControl* bar, int& x, const wchar_t* caption, int w) {
  auto* b = new TBitBtn(owner);
  b->Parent = bar;
  b->SetBounds(x, 3, w, 24);
  b->Caption = caption;
  b->ShowHint = true;
  x += w + 2;
  return b;
}
