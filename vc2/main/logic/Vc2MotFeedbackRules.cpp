/*
 * Turns raw feedback codes, angles, counts and sensor words into display text, layout choices and
 * grid cells for the motor feedback page. Most functions look a code up in a fixed table or
 * switch, after a range check that keeps the table read in bounds, and numeric text passes through
 * one shared rounding formatter. The grid functions read a snapshot of the sensor state, and the
 * serial grid's row count and cell contents have to follow the same branches so that they agree.
 * The debounce counter is the one value kept between calls.
 */
#include "vc2/main/logic/Vc2MotFeedbackRules.h"

#include <cmath>
#include <cstdio>

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/MotorTexts.h"

namespace {

// Any language index above 3 falls back to 1, the English column, so the result can index the
// four-entry text tables directly.
unsigned Lang(unsigned lang) { return lang < 4 ? lang : 1u; }

// Sensor names of the feedback types, four languages each.
const wchar_t* const kSensorNames[14][4] = {
    {L"Encoder Incr. senza Halls", L"Incr. Encoder without Halls", L"Codeur incr. sans Halls", L"增量编码器（无霍尔）"},
    {L"Encoder Incr. con Halls", L"Incr. Encoder with Halls", L"Codeur incr. avec Halls", L"增量编码器（带霍尔）"},
    {L"Solo sonde Halls", L"Halls only", L"Halls seuls", L"仅霍尔传感器"},
    {L"Encoder SSI", L"Encoder SSI", L"Codeur SSI", L"SSI 编码器"},
    {L"Sensorless", L"Sensorless", L"Sans capteur", L"无传感器"},
    {L"Resolver", L"Resolver", L"Résolveur", L"旋转变压器"},
    {L"Encoder Biss", L"Encoder Biss", L"Codeur Biss", L"Biss 编码器"},
    {L"Encoder Endat", L"Encoder Endat", L"Codeur Endat", L"Endat 编码器"},
    {L"Encoder Biss Sin/Cos", L"Encoder Biss Sin/Cos", L"Codeur Biss Sin/Cos", L"Biss Sin/Cos 编码器"},
    {L"Encoder Endat Sin/Cos", L"Encoder Endat Sin/Cos", L"Codeur Endat Sin/Cos", L"Endat Sin/Cos 编码器"},
    {L"Encoder Incr. Sin/Cos", L"Incr. Encoder Sin/Cos", L"Codeur incr. Sin/Cos", L"增量 Sin/Cos 编码器"},
    {L"Encoder SSI Sin/Cos", L"Encoder SSI Sin/Cos", L"Codeur SSI Sin/Cos", L"SSI Sin/Cos 编码器"},
    {L"Enc. Biss variante", L"Enc. Biss variant", L"Cod. Biss variante", L"Biss 变体编码器"},
    {L"Encoder Hiperface", L"Encoder Hiperface", L"Codeur Hiperface", L"Hiperface 编码器"},
};
const LangText4& kReservedName = drivetext::kReserved;

// The index is the motor type code, which the texts also carry as their leading digit, so the
// order must not change.
const LangText4 kMotorTypes[5] = {
    {L"0 - Sincrono MP, rotativo", L"0 - PM rotary motor", L"0 - Moteur synchrone AP, rotatif", L"0 - 永磁旋转电机"},
    {L"1 - Sincrono MP, lineare", L"1 - PM linear motor", L"1 - Moteur synchrone AP, linéaire", L"1 - 永磁直线电机"},
    motortext::k2RotaryBrushedDCMotor,
    {L"3 - Asincrono V-Hz", L"3 - Induction V-Hz", L"3 - Asynchrone V-Hz", L"3 - 异步电机 V-Hz"},
    {L"4 - Asincrono Foc", L"4 - Induction Foc", L"4 - Asynchrone Foc", L"4 - 异步电机 Foc"},
};

const wchar_t* const kPwmLimit[4] = {L"Limitazione frequenza PWM a", L"PWM frequency limitation to",
                                     L"Limitation de la fréquence PWM à", L"PWM 频率限制为"};

// The index is the bit number in the sensor state word: bit 0 is the parity error and bit 7 the
// clipped signal. The Chinese table below must keep the same order, because both are read with the
// same index.
const wchar_t* const kResolverFaults[8] = {
    L"Configuration parity error",  L"Phase error lock range",      L"Velocity max tracking rate",
    L"Tracking error threshold",    L"Sine/Cos mismatch threshold", L"Sine/Cos overrange threshold",
    L"Sine/Cos below threshold",    L"Sine/Cos clipped"};
// Chinese entries of the resolver faults; Italian and French keep the English words.
const wchar_t* const kResolverFaultsZh[8] = {L"配置奇偶校验错误", L"相位误差锁定范围", L"速度超出最大跟踪率",
                                             L"跟踪误差阈值",     L"Sin/Cos 失配阈值", L"Sin/Cos 超量程阈值",
                                             L"Sin/Cos 低于阈值", L"Sin/Cos 削波"};
const wchar_t* const kHallCheck[2][4] = {
    {L"Errore sonde hall", L"Hall sensor error", L"Erreur capteurs Hall", L"霍尔传感器错误"},
    {L"Errore fase", L"Phase error", L"Erreur de phase", L"相位错误"},
};
const wchar_t* const kBissFaults[3][4] = {
    {L"Warning: over temperature", L"Warning: over temperature", L"Avertissement : surchauffe", L"警告：温度过高"},
    {L"Error: factory threshold exceeded", L"Error: factory threshold exceeded",
     L"Erreur : seuil d'usine dépassé", L"错误：超出出厂阈值"},
    {L"Crc Error", L"Crc Error", L"Erreur Crc", L"Crc 错误"},
};
// Entries are LangText4 rather than plain pointers, so the serial grid reads them through .Text,
// unlike the BiSS table above.
const LangText4 kEndatFaults[3] = {
    tooltext::kError,
    {L"----", L"----", L"----", L"----"},
    {L"Crc Error", L"Crc Error", L"Erreur Crc", L"Crc 错误"},
};
const wchar_t* const kChecksumError[4] = {L"Errore checksum", L"Checksum error", L"Erreur de checksum", L"校验和错误"};
// The encoder's own (English) names in every language; bits 27..31 have
// none.
const wchar_t* const kHiperfaceAlarms[32] = {
    L"Analog outside",      L"Angular offset",      L"Data field",          L"Analog limit",
    L"Internal I2C",        L"Internal checksum",   L"Program watchdog",    L"Counter overflow",
    L"Parity error",        L"Checksum error",      L"Unknown command",     L"Wrong command len.",
    L"Wrong command arg.",  L"Readonly data",       L"Incorrect access",    L"Out of memory",
    L"Wrong data offset",   L"Wrong data offset",   L"Value monitoring",    L"Transmit. current",
    L"Encoder temperature", L"Speed too high",      L"Singleturn position", L"Multiturn amplitude",
    L"Multiturn sync",      L"Multiturn vectorlen", L"Multiturn counter",   nullptr,
    nullptr,                nullptr,                nullptr,                nullptr};
const wchar_t* const kHeaders[3][4] = {
    {L"Bit", L"Bit", L"Bit", L"位"},
    {L"Descrizione", L"Description", L"Description", L"描述"},
    {L"Stato", L"State", L"État", L"状态"},
};

// The b < 32 test comes first because shifting a 32-bit value by 32 or more is undefined in C++;
// such a bit reads as clear.
bool Bit(uint32_t v, unsigned b) { return b < 32 && ((v >> b) & 1u) != 0; }

// One flag drives both weight and colour, so a faulty name is bold red and a normal one plain
// black.
Vc2MotFbCell NameCell(const std::wstring& text, bool red) {
  Vc2MotFbCell c;
  c.Text = text;
  c.Bold = red;
  c.Colour = red ? kMotFbRed : kMotFbBlack;
  c.Align = 0;
  return c;
}

Vc2MotFbCell StateCell(bool fault) {
  Vc2MotFbCell c;
  c.Text = fault ? L"Er." : L"Ok";
  c.Bold = fault;
  c.Colour = fault ? kMotFbRed : kMotFbGreen;
  c.Align = 2;
  return c;
}

// Placeholder for a state that does not apply; weight and colour keep the struct's defaults, plain
// black.
Vc2MotFbCell Dashes(int align) {
  Vc2MotFbCell c;
  c.Text = L"---";
  c.Align = align;
  return c;
}

}  // namespace

// ---- feedback-type items -----------------------------------------------------

unsigned Vc2MotFbItemCount(unsigned model) { return model >= 2 ? 14u : 13u; }

// Reserved codes still count as items, so list position and feedback code stay equal; only their
// text changes. On model 0 code 5 is reserved as well as 8 to 11, while models 2 and 3 reserve
// none.
bool Vc2MotFbReserved(unsigned model, unsigned code) {
  if (model == 0) return code == 5 || (code >= 8 && code <= 11);
  if (model == 1) return code >= 8 && code <= 11;
  return false;
}

// Joins code, sensor name and connector. The count check also bounds the index into the sensor
// names: code 13 on model 1 gives an empty text, on model 2 it gives the Hiperface item.
std::wstring Vc2MotFbItemText(unsigned model, unsigned code, unsigned lang) {
  if (code >= Vc2MotFbItemCount(model)) return L"";
  const unsigned l = Lang(lang);
  std::wstring t = std::to_wstring(code) + L" - ";
  // Leaves before the connector is added, so a reserved item shows neither a sensor name nor a
  // connector.
  if (Vc2MotFbReserved(model, code)) return t + kReservedName.Text[l];
  t += kSensorNames[code][l];
  if (code == 4) return t;  // no connector
  // On models 2 and 3 the resolver, the sin/cos types and Hiperface get J6 and the others J5.
  // Model 1 uses J5 throughout and model 0 J4.
  const bool j6 = model >= 2 && (code == 5 || (code >= 8 && code <= 11) || code == 13);
  t += model == 0 ? L" - J4" : (j6 ? L" - J6" : L" - J5");
  return t;
}

std::wstring Vc2MotFbMotorTypeText(uint16_t motorType, unsigned lang) {
  return motorType < 5 ? kMotorTypes[motorType].Text[Lang(lang)] : L"-----";
}

// ---- layout ----------------------------------------------------------------------

Vc2MotFbSheet Vc2MotFbSheetFor(uint16_t f, unsigned model) {
  switch (f) {
    case 0:
    case 10:
      return Vc2MotFbSheet::IncrementOnly;
    case 1:
      return Vc2MotFbSheet::IncrementAndHalls;
    case 2:
      return Vc2MotFbSheet::HallsOnly;
    case 3:
    case 12:
      return Vc2MotFbSheet::Ssi;
    // Models 0 and 1 reserve type 11, so there it selects no sheet. This condition must stay in
    // step with Vc2MotFbSsiSinCos.
    case 11:
      return model >= 2 ? Vc2MotFbSheet::Ssi : Vc2MotFbSheet::None;
    case 4:
      return Vc2MotFbSheet::Sensorless;
    case 5:
      return Vc2MotFbSheet::Resolver;
    case 6:
    case 7:
    case 8:
    case 9:
    case 13:
      return Vc2MotFbSheet::Biss;
    default:
      return Vc2MotFbSheet::None;
  }
}

bool Vc2MotFbSsiSinCos(uint16_t f, unsigned model) { return f == 11 && model >= 2; }
bool Vc2MotFbSerialSinCos(uint16_t f) { return f == 8 || f == 9 || f == 13; }
bool Vc2MotFbSsiFamily(uint16_t f) { return f == 3 || f == 11 || f == 12; }

// The limit is inclusive: 20 + 12 = 32 bits still takes the 32-bit form, 25 + 12 = 37 does not.
// Types 11 and 12 never take it, whatever their bit counts.
bool Vc2MotFbSsi32(uint16_t f, uint16_t s, uint16_t u) {
  return f == 3 && static_cast<uint32_t>(s) + static_cast<uint32_t>(u) <= 32;
}

// ---- PWM caps ----------------------------------------------------------------------

uint16_t Vc2MotFbPwmCap(uint16_t f) {
  switch (f) {
    case 3:
      return 160;
    case 6:
      return 140;
    case 12:
      return 130;
    case 7:
      return 120;
    default:
      return 0;
  }
}

// The cap is in tenths of a kHz, so 130 becomes 13.0 through the division by 10.0; an integer
// divisor would drop the decimal.
std::wstring Vc2MotFbPwmCapMessage(uint16_t cap, unsigned lang, wchar_t separator) {
  return std::wstring(kPwmLimit[Lang(lang)]) + L": " + Vc2MotFbFixed(cap / 10.0, 1, separator) + L"kHz";
}

// ---- polling -------------------------------------------------------------------------

Vc2MotFbList Vc2MotFbPolledList(uint16_t f, uint16_t t, int page) {
  // Motor type and page matter only for feedback type 4; the other types map straight to a list.
  switch (f) {
    case 0:
    case 10:
      return kMotFbListIncremental;
    case 1:
      return kMotFbListEncoderHalls;
    case 2:
      return kMotFbListHallsOnly;
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
      return kMotFbListSerial;
    case 5:
      return kMotFbListResolver;
    case 4:
      // Motor type 4 is tested before the page, so it polls the observer list whichever page is
      // active. For other motor types a page outside 0 to 2 polls nothing.
      if (t == 4 || page == 0) return kMotFbListObserver;
      if (page == 1) return kMotFbListStart;
      if (page == 2) return kMotFbListSettings;
      return kMotFbListNone;
    default:
      return kMotFbListNone;
  }
}

uint32_t Vc2MotFbPollInterval(uint16_t f) { return f == 1 ? 40u : 100u; }

// ---- texts of values ---------------------------------------------------------------

std::wstring Vc2MotFbFixed(double value, unsigned decimals, wchar_t separator) {
  // Limits the scale to 1e9 and the text length: 309 integer digits, a sign, a point and 9
  // decimals fit well within the 400-character buffer.
  if (decimals > 9) decimals = 9;
  if (!std::isfinite(value)) return L"-----";
  const double scale = std::pow(10.0, decimals);
  // Rounding is done here because printf formatting alone need not round halves away from zero:
  // 0.125 at two decimals becomes 0.13. The printed digits then come from the already rounded
  // value.
  double r = std::round(value * scale) / scale;  // half away from zero
  // Negative zero compares equal to 0.0, so this assignment replaces it: -0.04 at one decimal
  // prints as 0.0.
  if (r == 0.0) r = 0.0;                         // no "-0"
  wchar_t buf[400];
  std::swprintf(buf, 400, L"%.*f", static_cast<int>(decimals), r);
  std::wstring t = buf;
  for (wchar_t& c : t)
    if (c == L'.') c = separator;
  return t;
}

// Rescales a count from 2^s per turn to 65536 per turn. With s = 12 a count of 5 is multiplied by
// 16 and gives 80.0; with s = 20 a count of 1000 is divided by 16 and gives 62.500. Integer mode
// never goes through double, so large counts keep all their digits.
std::wstring Vc2MotFbFormatCount64(int64_t value, bool integer, uint16_t s, wchar_t separator) {
  if (integer) return std::to_wstring(value);
  const double v = static_cast<double>(value);
  if (s > 16) {
    // One more decimal per power of ten up to the counts per 1/65536 turn.
    const double d = std::ldexp(1.0, s - 16);
    // For s = 20, d is 16: the loop passes m = 1 and m = 10 and stops at 100, leaving 3 decimals.
    // That is fine enough to tell neighbouring counts, 1/16 apart, from each other. The limit of 9
    // matches the formatter's.
    unsigned decimals = 1;
    for (double m = 1.0; m <= d && decimals < 9; m *= 10.0) ++decimals;
    return Vc2MotFbFixed(v / d, decimals, separator);
  }
  return Vc2MotFbFixed(std::ldexp(v, 16 - s), 1, separator);
}

// Both forms resolve a single hertz: three decimals of a kHz or six of a MHz. The switch comes at
// 999000 Hz, slightly below a full MHz.
std::wstring Vc2MotFbSerialFrequencyText(uint32_t hz, wchar_t separator) {
  if (hz > 998999u) return Vc2MotFbFixed(hz / 1000000.0, 6, separator) + L" MHz";
  return Vc2MotFbFixed(hz / 1000.0, 3, separator) + L" KHz";
}

std::wstring Vc2MotFbBissMakerText(uint32_t i) {
  // Neutral maker names, in the drive's numbering.
  static const wchar_t* const kMakers[7] = {L"-----",   L"Maker A", L"Maker A", L"Maker B",
                                            L"Maker C", L"Maker D", L"Maker E"};
  if (i >= 7) return L"-----";
  std::wstring t = kMakers[i];
  // Indices 1 and 2 name the same maker, so this suffix is what tells them apart. Index 0 matches
  // neither test and stays as bare dashes.
  if (i == 1) t += L" ,BiSS-B";
  if (i >= 2) t += L" ,BiSS-C";
  return t;
}

// The fraction is unsigned and always added, also below zero: whole -1 with fraction 32768 is
// -0.5000, not -1.5000.
std::wstring Vc2MotFbPositionText(int32_t whole, uint16_t fraction, wchar_t separator) {
  return Vc2MotFbFixed(static_cast<double>(whole) + fraction / 65536.0, 4, separator);
}

// 16384 is a quarter turn and gives 90.00; the largest angle, 65535, gives 359.99. A null suffix
// adds nothing.
std::wstring Vc2MotFbDegreesText(uint16_t angle, wchar_t separator, const wchar_t* suffix) {
  return Vc2MotFbFixed(angle * 360.0 / 65536.0, 2, separator) + (suffix ? suffix : L"");
}

std::wstring Vc2MotFbDegreesWholeText(uint16_t angle, const wchar_t* suffix) {
  // Rounding can reach a full turn: 65535 gives 360, not 000.
  const long v = std::lround(angle * 360.0 / 65536.0);
  wchar_t buf[16];
  std::swprintf(buf, 16, L"%03ld", v);
  return std::wstring(buf) + (suffix ? suffix : L"");
}

// ---- Hall sensors -----------------------------------------------------------------

int Vc2MotFbHallSector(unsigned h) {
  // Inverse of the label table below: code 1 maps to sector 2, and sector 2 is labelled 1. Change
  // both together. Codes 0 and 7 have no sector.
  static const int kSector[8] = {-1, 2, 4, 3, 0, 1, 5, -1};
  return h < 8 ? kSector[h] : -1;
}

unsigned Vc2MotFbSectorLabel(unsigned sector) {
  // The range check returns 0 for a bad sector, which cannot be mistaken for a label because
  // labels run from 1 to 6.
  static const unsigned kLabel[6] = {4, 5, 1, 3, 2, 6};
  return sector < 6 ? kLabel[sector] : 0u;
}

// ---- status grids -----------------------------------------------------------------

std::wstring Vc2MotFbGridHeader(int col, unsigned lang) {
  return col >= 0 && col < 3 ? kHeaders[col][Lang(lang)] : L"";
}

Vc2MotFbCell Vc2MotFbResolverCell(const Vc2MotFbGridState& s, int col, int row, unsigned lang) {
  // Row 0 is the header, so row 1 shows bit 0 and row 8 bit 7. Positions outside the data cells
  // return a cell with Draw off.
  const int n = row - 1;
  if (n < 0 || n >= 8 || col < 1 || col > 2) {
    Vc2MotFbCell none;
    none.Draw = false;
    return none;
  }
  const bool set = Bit(s.SensorState, static_cast<unsigned>(n));
  // The name turns red only in view 0; in other views it stays black even if the state word has
  // the bit set.
  if (col == 1) return NameCell(Lang(lang) == 3 ? kResolverFaultsZh[n] : kResolverFaults[n], s.View == 0 && set);
  if (s.View != 0 || s.FeedbackType != 5) return Dashes(2);
  return StateCell(set);
}

Vc2MotFbCell Vc2MotFbEncHallCell(const Vc2MotFbGridState& s, int col, int row, unsigned lang) {
  const int n = row - 1;
  if (n < 0 || n >= 2 || col < 1 || col > 2) {
    Vc2MotFbCell none;
    none.Draw = false;
    return none;
  }
  // The two check bits count only in view 0, with feedback type 1 and bit 11 of the motor flags
  // set. Otherwise both columns show dashes, aligned as the name and state would be.
  if (s.View != 0 || !Bit(s.MotorFlags, 11) || s.FeedbackType != 1) return Dashes(col == 1 ? 0 : 2);
  const bool set = Bit(s.SensorState, static_cast<unsigned>(n));
  if (col == 1) return NameCell(kHallCheck[n][Lang(lang)], set);
  return StateCell(set);
}

namespace {

unsigned SetBits(uint32_t v) {
  unsigned n = 0;
  // v & (v - 1) clears the lowest set bit, so the loop runs once per set bit: 0x14 becomes 0x10,
  // then 0, giving 2.
  for (; v; v &= v - 1) ++n;
  return n;
}

// The n-th set bit of v (counting from bit 0 upwards); -1 when none.
int NthSetBit(uint32_t v, unsigned n) {
  // For v = 0x14 and n = 1, bit 2 is skipped while n drops to 0, then bit 4 is returned.
  for (unsigned b = 0; b < 32; ++b) {
    if (!Bit(v, b)) continue;
    if (n == 0) return static_cast<int>(b);
    --n;
  }
  return -1;
}

}  // namespace

const wchar_t* Vc2HiperfaceAlarmName(unsigned bit) { return bit < 32 ? kHiperfaceAlarms[bit] : nullptr; }

std::wstring Vc2HiperfaceAlarmCodeText(unsigned bit) {
  // The codes jump after bit 17: bit 17 gives 18, printed [12], and bit 18 gives 28, printed [1C].
  // The last named bit, 26, gives [24].
  const unsigned code = bit <= 17 ? bit + 1 : bit + 10;
  wchar_t buf[16];
  std::swprintf(buf, 16, L"[%02X]", code);
  return buf;
}

int Vc2MotFbSerialRowCount(const Vc2MotFbGridState& s) {
  // The other types have a fixed grid: the header and three fault rows.
  if (s.FeedbackType != 13) return 4;
  if (s.View != 0) return 2;
  if (Bit(s.SensorState, 2) || s.SensorState == 0) return 2;
  // One row per active alarm plus the header: alarms 0x14 have two set bits and give 3 rows. With
  // no alarm bit set, one data row remains for the dashes drawn by Vc2MotFbSerialCell.
  const unsigned n = SetBits(s.HiperfaceAlarms);
  return n == 0 ? 2 : static_cast<int>(n) + 1;
}

// Types other than 13 have one fixed fault per row, taken from the matching state bit. Type 13
// lists its active alarms instead, so what a row means there changes with the alarm word. Its
// branches mirror Vc2MotFbSerialRowCount; a change in one needs the same change in the other.
Vc2MotFbCell Vc2MotFbSerialCell(const Vc2MotFbGridState& s, int col, int row, unsigned lang) {
  Vc2MotFbCell none;
  none.Draw = false;
  const int n = row - 1;
  if (n < 0 || col < 1 || col > 2) return none;
  const unsigned l = Lang(lang);
  const uint16_t f = s.FeedbackType;
  if (col == 1) {
    if (f != 13) {
      if (n >= 3) return none;
      const bool red = s.View == 0 && Bit(s.SensorState, static_cast<unsigned>(n));
      if (f == 6 || f == 8 || f == 12) return NameCell(kBissFaults[n][l], red);
      if (f == 7 || f == 9) return NameCell(kEndatFaults[n].Text[l], red);
      return NameCell(L"-----", red);
    }
    if (s.View != 0) return n == 0 ? NameCell(L"-----", false) : none;
    const bool red = s.SensorState != 0;
    // Bit 2 is tested before the alarm word is used, so a checksum error replaces the whole alarm
    // list with a single row.
    if (Bit(s.SensorState, 2)) return n == 0 ? NameCell(kChecksumError[l], red) : none;
    if (s.SensorState == 0) return n == 0 ? NameCell(L"Checksum", false) : none;
    if (s.HiperfaceAlarms == 0) return n == 0 ? NameCell(L"-----", false) : none;
    // Packs the active alarms without gaps: with alarms 0x14, row 1 shows bit 2 and row 2 shows
    // bit 4.
    const int b = NthSetBit(s.HiperfaceAlarms, static_cast<unsigned>(n));
    if (b < 0) return none;
    const wchar_t* name = Vc2HiperfaceAlarmName(static_cast<unsigned>(b));
    // Bits 27 to 31 have no name and show dashes, but still carry their code. The name stays black
    // because the code, held in its own field, is the part drawn red.
    Vc2MotFbCell c = NameCell(name ? name : L"-----", false);
    c.Code = Vc2HiperfaceAlarmCodeText(static_cast<unsigned>(b));
    return c;
  }
  if (s.View != 0) return Dashes(2);
  // The state is not split by alarm, so each type 13 row shows the same result. The row is not
  // limited here; callers stay within Vc2MotFbSerialRowCount.
  if (f == 13) return StateCell(s.SensorState != 0);
  if (f == 6 || f == 7 || f == 8 || f == 9 || f == 12) {
    if (n >= 3) return none;
    return StateCell(Bit(s.SensorState, static_cast<unsigned>(n)));
  }
  return none;
}

// ---- application offset debounce ---------------------------------------------------

bool Vc2MotFbDebounce::Step(bool differs) {
  if (!differs) {
    // One matching call restarts the full wait, so differences separated by a match never add up.
    counter_ = kReload;
    return false;
  }
  // The counter starts at 0, so a difference on the first call after construction or Reset is
  // taken at once; if that call matches, the wait applies from then on. After a reload, 40
  // differing calls count down to 0 and the 41st returns true. A lasting difference is therefore
  // reported once every 41 calls.
  if (counter_ == 0) {
    counter_ = kReload;
    return true;
  }
  --counter_;
  return false;
}
