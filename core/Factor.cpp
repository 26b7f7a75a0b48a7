/*
 * Computes the numerator and denominator pairs that convert position, velocity and acceleration
 * into user units, and supplies the unit texts and the file form of the settings behind them.
 * ComputeQuantity picks a pair from the view's FactorAppRecord by motor type and choice; most
 * pairs are enlarged by FactorScale, and FactorReduce then rounds them to whole numbers and
 * cancels common primes. Work is done in doubles, and FactorPairWritable tells whether a result
 * fits an unsigned 32-bit value. The line in use supplies the identity for saved files and the
 * default value for linear motors.
 */
#include "core/Factor.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/FileRecords.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

const wchar_t* const kFactorFileFilter = L"Factor  files (*.ftl)|*.ftl";

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double k2Pow31 = 2147483648.0;
constexpr const wchar_t* kNoUnit = L"-----";

// Unit lists.
constexpr const wchar_t* kRotaryPosition[8] = {L"Rad", L"Rad/10", L"Rad/10²", L"Rad/10³",
                                               L"Deg", L"Deg/10", L"Deg/10²", L"Deg/10³"};
constexpr const wchar_t* kRotaryVelocity[16] = {
    L"Rad/s", L"Rad/(10s)", L"Rad/(10²s)", L"Rad/(10³s)", L"Deg/s", L"Deg/(10s)", L"Deg/(10²s)", L"Deg/(10³s)",
    L"rpm",   L"rpm/10",    L"rpm/10²",    L"rpm/10³",    L"rps",   L"rps/10",    L"rps/10²",    L"rps/10³"};
constexpr const wchar_t* kRotaryAcceleration[16] = {
    L"Rad/s²", L"Rad/(10s²)", L"Rad/(10²s²)", L"Rad/(10³s²)", L"Deg/s²", L"Deg/(10s²)", L"Deg/(10²s²)", L"Deg/(10³s²)",
    L"rpm/s",  L"rpm/(10s)",  L"rpm/(10²s)",  L"rpm/(10³s)",  L"rps/s",  L"rps/(10s)",  L"rps/(10²s)",  L"rps/(10³s)"};
constexpr const wchar_t* kLinear[3][6] = {
    {L"cm", L"mm", L"µm", L"nm", L"inches", L"mils"},
    {L"cm/s", L"mm/s", L"µm/s", L"nm/s", L"inches/s", L"mils/s"},
    {L"cm/s²", L"mm/s²", L"µm/s²", L"nm/s²", L"inches/s²", L"mils/s²"}};

// Multipliers (M, P) of the rotary unit indices: M / P = 65536 / units per
// revolution.
struct Mp {
  double M, P;
};
// The order is that of the velocity and acceleration unit lists; the position list matches the
// first eight entries. Degrees: 65536 / 360 = 8192 / 45. Rpm: 65536 / 60 = 16384 / 15.
constexpr Mp kRotaryMp[16] = {
    {32768, kPi},        {16384, 15.707963267948966}, {8192, 78.53981633974483}, {4096, 392.6990816987241},
    {8192, 45},          {4096, 225},                 {2048, 1125},              {1024, 5625},
    {16384, 15},         {8192, 75},                  {4096, 375},               {2048, 1875},
    {65536, 1},          {32768, 5},                  {16384, 25},               {8192, 125}};

// Fixed pairs of the unit choices 3..18 (not scaled).
constexpr Mp kFixedPairs[16] = {
    {2147483648.0, 205887.41614566068}, {1073741824.0, 1029437.0807283034}, {536870912.0, 5147185.403641517},
    {268435456.0, 25735927.018207584},  {8192, 45},     {4096, 225},    {2048, 1125},  {1024, 5625},
    {16384, 15},    {8192, 75},         {4096, 375},    {2048, 1875},   {65536, 1},    {32768, 5},
    {16384, 25},    {8192, 125}};

// Common factors are cancelled up to 97. A larger shared prime stays: 202 / 303 keeps its 101,
// which leaves the ratio right but not in lowest terms.
constexpr unsigned kPrimes[25] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41,
                                  43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

const wchar_t* const kOverflowTexts[3][4] = {
    {L"Overflow calcolo fattori di posizione!", L"Overflow calculation position factors!",
     L"Facteurs de position de calcul de débordement", L"溢出计算位置因子!"},
    {L"Overflow calcolo fattori di velocità!", L"Overflow calculation velocity factors!",
     L"Facteurs de vitesse de calcul de débordement", L"溢出计算速度因子!"},
    {L"Overflow calcolo fattori di accelerazione!", L"Overflow calculation acceleration factors!",
     L"Facteurs de accélération de calcul de débordement", L"溢出计算加速度因子!"}};

// These are the application types that FromApplication sends to RotaryPair. The two must agree, or
// the unit shown would not be the one computed with.
bool RotaryOutput(unsigned type) { return type == 0 || type == 4 || type == 5; }

struct Pair {
  double N = 0, D = 0;
};

// Rotary pair (M c g_m, P d g_l) of the unit index of the quantity, scaled.
bool RotaryPair(const FactorAppRecord& r, double d, double c, unsigned quantity, Pair& out) {
  const unsigned u = quantity == 0 ? r.RotaryPositionUnit : quantity == 1 ? r.RotaryVelocityUnit : r.RotaryAccelerationUnit;
  // Keeps the index inside kRotaryMp for a record that has not been through FactorAppValidate.
  if (u > 15) return false;
  out.N = kRotaryMp[u].M * c * r.GearMotor;
  out.D = kRotaryMp[u].P * d * r.GearLoad;
  FactorScale(out.N, out.D);
  return true;
}

// x is the travel per revolution, and 65536000 is 65536 times 1000: x = 1000 with 1:1 gears gives
// 65536 per unit, the same ratio as one revolution per unit in the rotary table.
Pair LinearPair(const FactorAppRecord& r, double x) {
  Pair p{65536000.0 * r.GearMotor, r.GearLoad * x};
  FactorScale(p.N, p.D);
  return p;
}

// As LinearPair, but the gear ratio does not enter.
Pair HollowShaftPair(double x) {
  Pair p{65536000.0, x};
  FactorScale(p.N, p.D);
  return p;
}

// Discs and belt pulleys travel their circumference per revolution, a toothed drive its teeth
// times the pitch. For pulleys and gears the second size multiplies and the first divides: D1 =
// 1000 with D2 = 2000 doubles the ratio. The quantity matters for the rotary types alone, since a
// length factor serves all three.
bool FromApplication(const FactorAppRecord& r, unsigned quantity, Pair& out) {
  switch (r.AppType) {
    case 0: return RotaryPair(r, 1, 1, quantity, out);
    case 1: out = LinearPair(r, r.DiscDiameter * kPi); return true;
    case 2: out = LinearPair(r, r.BeltPulleyDiameter * kPi); return true;
    case 3: out = LinearPair(r, static_cast<double>(r.TeethCount) * r.ToothPitch); return true;
    case 4: return RotaryPair(r, r.PulleyD1, r.PulleyD2, quantity, out);
    case 5: return RotaryPair(r, r.TeethN1, r.TeethN2, quantity, out);
    case 6: out = LinearPair(r, r.ScrewPitch); return true;
    case 7: out = HollowShaftPair(r.HollowScrewPitch); return true;
    default: return false;
  }
}

// From choice 2 to 7 each step makes the ratio ten times smaller, from 65536000 / v down to 65536
// / (100 v). A v of zero or below yields a denominator that FactorReduce refuses.
bool ForLinearMotor(const FactorAppRecord& r, unsigned choice, double v, Pair& out) {
  switch (choice) {
    case 0: out = {1, 1}; break;
    case 1: out = {65536.0 * r.CustomMotorRevs, static_cast<double>(r.CustomLabelUnits)}; break;
    case 2: out = {65536000.0, v}; break;
    case 3: out = {6553600.0, v}; break;
    case 4: out = {655360.0, v}; break;
    case 5: out = {65536.0, v}; break;
    case 6: out = {65536.0, 10 * v}; break;
    case 7: out = {65536.0, 100 * v}; break;
    default: return false;
  }
  FactorScale(out.N, out.D);
  return true;
}

// quantity 0/1/2; highestFixed is the last fixed-pair choice of the quantity.
bool ComputeQuantity(double& num, double& den, uint16_t motorType, unsigned view, unsigned quantity) {
  if (view > 1) return false;
  const FactorAppRecord& r = FactorRecordOfView(view);
  Pair p;
  bool have = false;
  if (motorType == 1) {
    const unsigned choice = quantity == 0 ? r.LinearPositionChoice
                            : quantity == 1 ? r.LinearVelocityChoice
                                            : r.LinearAccelerationChoice;
    // Without a source v is 0, so choices 2 to 7 fail while 0 and 1 still work.
    const double v = g_FactorValueSource ? g_FactorValueSource(view) : 0;
    have = ForLinearMotor(r, choice, v, p);
  } else {
    const unsigned choice = quantity == 0 ? r.PositionChoice : quantity == 1 ? r.VelocityChoice : r.AccelerationChoice;
    // Position uses the first eight fixed pairs (choices 3 to 10), the rates all sixteen (3 to
    // 18). Choice 11 is therefore entry 8, 16384 / 15, for a velocity, but has no pair for a
    // position.
    const unsigned highestFixed = quantity == 0 ? 10 : 18;
    if (choice == 0) {
      have = FromApplication(r, quantity, p);
    } else if (choice == 1) {
      // The user's own ratio: 3 motor revolutions for 10 units give 196608 / 10 before reduction.
      p = {65536.0 * r.CustomMotorRevs, static_cast<double>(r.CustomLabelUnits)};
      have = true;
    } else if (choice == 2) {
      p = {1, 1};
      have = true;
    } else if (choice <= highestFixed) {
      p = {kFixedPairs[choice - 3].M, kFixedPairs[choice - 3].P};
      have = true;
    }
  }
  // A choice without a pair keeps the caller's num and den, and those are reduced instead, so they
  // must hold values on entry. With a pair they are overwritten before the reduction, so after a
  // failure they hold the unreduced pair.
  if (have) {
    num = p.N;
    den = p.D;
  }
  return FactorReduce(num, den);
}

// Null when no line is in use; otherwise the line's identity pointer is read afresh at each call.
const IdentityRecord* CurrentIdentityForFiles() {
  const FactorLine* line = FactorLines().InUse();
  return line ? *line->Identity : nullptr;
}

}  // namespace

FactorValueFn g_FactorValueSource = DefaultFactorValue;

// The table is built at the first call, so code that runs during static initialisation can already
// use it.
LineRecordTable<FactorLine>& FactorLines() {
  static LineRecordTable<FactorLine> lines;
  return lines;
}

// Gives 0 for a view above 1 or when no line is in use. The bytes are copied because the offset
// need not be aligned for a 32-bit read.
int32_t DefaultFactorValue(unsigned view) {
  if (view > 1) return 0;
  int32_t v = 0;
  const FactorLine* line = FactorLines().InUse();
  if (line) std::memcpy(&v, line->Image(view) + line->PitchOffset, 4);
  return v;
}

// Any view above 1 is taken as 1, so the index stays within two records. The reference leads into
// Settings itself: changes made through it are changes of the settings.
FactorAppRecord& FactorRecordOfView(unsigned view) { return Settings.FactorApp[view > 1 ? 1 : view]; }

// FactorAppValidate takes its replacement values from here, so each default must itself lie within
// the limits checked there. The label is copied with its terminating zero.
void FactorAppDefaults(FactorAppRecord& r) {
  r.DiscDiameter = 1000;
  r.BeltPulleyDiameter = 1000;
  r.ToothPitch = 1000;
  r.PulleyD1 = 1000;
  r.PulleyD2 = 2000;
  r.ScrewPitch = 1000;
  r.HollowScrewPitch = 1000;
  r.GearMotor = 1;
  r.GearLoad = 1;
  r.TeethCount = 10;
  r.TeethN1 = 10;
  r.TeethN2 = 20;
  r.CustomLabelUnits = 1;
  r.CustomMotorRevs = 1;
  r.PositionChoice = 2;
  r.VelocityChoice = 11;
  r.AccelerationChoice = 11;
  r.LinearPositionChoice = 2;
  r.LinearVelocityChoice = 2;
  r.LinearAccelerationChoice = 2;
  r.AppType = 0;
  r.LinearUnitIndex = 0;
  r.RotaryPositionUnit = 0;
  r.RotaryVelocityUnit = 8;
  r.RotaryAccelerationUnit = 8;
  std::memcpy(r.Label, "label", 6);
}

// Repairs field by field: a value out of range gets its own default and its neighbours stay. A
// length of 1000000 is kept, 1000001 falls back.
void FactorAppValidate(FactorAppRecord& r) {
  FactorAppRecord d{};
  FactorAppDefaults(d);
  auto range32 = [](uint32_t& f, uint32_t def) {
    if (f < 1 || f > 1000000) f = def;
  };
  // Gear, teeth and custom values end up as factors or divisors of a pair, where a zero would make
  // FactorReduce fail.
  auto nonzero = [](uint16_t& f, uint16_t def) {
    if (f == 0) f = def;
  };
  auto atMost = [](uint8_t& f, uint8_t max, uint8_t def) {
    if (f > max) f = def;
  };
  range32(r.DiscDiameter, d.DiscDiameter);
  range32(r.BeltPulleyDiameter, d.BeltPulleyDiameter);
  range32(r.ToothPitch, d.ToothPitch);
  range32(r.PulleyD1, d.PulleyD1);
  range32(r.PulleyD2, d.PulleyD2);
  range32(r.ScrewPitch, d.ScrewPitch);
  range32(r.HollowScrewPitch, d.HollowScrewPitch);
  nonzero(r.GearMotor, d.GearMotor);
  nonzero(r.GearLoad, d.GearLoad);
  nonzero(r.TeethCount, d.TeethCount);
  nonzero(r.TeethN1, d.TeethN1);
  nonzero(r.TeethN2, d.TeethN2);
  nonzero(r.CustomLabelUnits, d.CustomLabelUnits);
  nonzero(r.CustomMotorRevs, d.CustomMotorRevs);
  // The upper limits lie one past the last choice with a computed pair (10, 18 and, for linear
  // motors, 7). That extra choice is valid and leaves the caller's own pair in use.
  atMost(r.PositionChoice, 11, d.PositionChoice);
  atMost(r.VelocityChoice, 19, d.VelocityChoice);
  atMost(r.AccelerationChoice, 19, d.AccelerationChoice);
  atMost(r.LinearPositionChoice, 8, d.LinearPositionChoice);
  atMost(r.LinearVelocityChoice, 8, d.LinearVelocityChoice);
  atMost(r.LinearAccelerationChoice, 8, d.LinearAccelerationChoice);
  atMost(r.AppType, 6, d.AppType);
  // The unit indices select entries of the unit lists: keep them inside.
  atMost(r.LinearUnitIndex, 5, d.LinearUnitIndex);
  atMost(r.RotaryPositionUnit, 7, d.RotaryPositionUnit);
  atMost(r.RotaryVelocityUnit, 15, d.RotaryVelocityUnit);
  atMost(r.RotaryAccelerationUnit, 15, d.RotaryAccelerationUnit);
  std::memcpy(r.Label, "label", 6);
}

int FactorAppUsesUnitLists(unsigned appType) { return RotaryOutput(appType) ? 1 : 0; }

// The index fits the list from FactorUnitComboItems, because both choose between rotary and linear
// by the same test.
unsigned FactorUnitIndex(const FactorAppRecord& r) {
  return RotaryOutput(r.AppType) ? r.RotaryPositionUnit : r.LinearUnitIndex;
}

// A rotary application has one index per quantity, a linear one shares a single index: 1 gives mm,
// mm/s and mm/s². An index past its list gives the dashes.
const wchar_t* FactorUnitText(const FactorAppRecord& r, unsigned quantity) {
  if (quantity > 2) return kNoUnit;
  if (RotaryOutput(r.AppType)) {
    switch (quantity) {
      case 0: return r.RotaryPositionUnit < 8 ? kRotaryPosition[r.RotaryPositionUnit] : kNoUnit;
      case 1: return r.RotaryVelocityUnit < 16 ? kRotaryVelocity[r.RotaryVelocityUnit] : kNoUnit;
      default: return r.RotaryAccelerationUnit < 16 ? kRotaryAcceleration[r.RotaryAccelerationUnit] : kNoUnit;
    }
  }
  return r.LinearUnitIndex < 6 ? kLinear[quantity][r.LinearUnitIndex] : kNoUnit;
}

// Past the end the answer is null, not the dashes of the other unit texts, so a caller must test
// it.
const wchar_t* FactorAppVelocityUnit(unsigned index) {
  return index < kFactorAppRateUnitCount ? kRotaryVelocity[index] : nullptr;
}

const wchar_t* FactorAppAccelerationUnit(unsigned index) {
  return index < kFactorAppRateUnitCount ? kRotaryAcceleration[index] : nullptr;
}

const wchar_t* FactorLengthUnit(unsigned index) { return index < kFactorLengthUnitCount ? kLinear[0][index] : kNoUnit; }

// Converting a double outside the int64 range is undefined, hence the saturation just inside it.
// NaN is handled first, as it would pass both comparisons.
int64_t FactorShownValue(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(v);  // toward zero
}

bool FactorPairWritable(bool computed, double num, double den) {
  if (!computed) return false;
  for (double v : {num, den}) {
    if (!std::isfinite(v)) return false;
    // The test is made on the truncated number: 0.9 becomes 0 and is refused, 4294967295.5 becomes
    // 4294967295 and passes.
    const int64_t t = FactorShownValue(v);
    if (t < 1 || t > 0xFFFFFFFFLL) return false;
  }
  return true;
}

bool FactorsWritable(const double values[6], const bool computed[3]) {
  // The values are expected as numerator, denominator, numerator and so on. ComputeFactors fills
  // its array differently, with three numerators followed by three denominators.
  for (unsigned q = 0; q < 3; ++q)
    if (!FactorPairWritable(computed[q], values[2 * q], values[2 * q + 1])) return false;
  return true;
}

std::vector<UnicodeString> FactorUnitComboItems(const FactorAppRecord& r) {
  std::vector<UnicodeString> items;
  if (RotaryOutput(r.AppType)) {
    for (const wchar_t* t : kRotaryPosition) items.emplace_back(t);
  } else {
    for (const wchar_t* t : kLinear[0]) items.emplace_back(t);
  }
  return items;
}

// Finds the largest k for which the greater member times 2^k stays below 2^31; for 32768 that is
// 15, reaching 2^30. A member already at 2^30 or more gives 0, so values are never scaled down.
int FactorShiftCount(double a, double b) {
  const double m = a > b ? a : b;
  // A pair whose larger member is not positive cannot be scaled (the count
  // would never end); it then fails in FactorReduce.
  if (!(m > 0)) return 0;
  int k = 0;
  double p = 2.0;
  while (p * m < k2Pow31 && k < 2100) {
    ++k;
    p *= 2.0;
  }
  return k;
}

// Scaling both members by one power of two keeps the ratio and saves digits from the rounding in
// FactorReduce: 32768 / pi becomes 1073741824 / 102943.7, where pi alone would have been rounded
// to 3.
void FactorScale(double& a, double& b) {
  const int k = FactorShiftCount(a, b);
  const double f = std::ldexp(1.0, k);
  a *= f;
  b *= f;
}

bool FactorReduce(double& num, double& den) {
  double n = num, d = den;
  // Written as a negation so that a NaN takes this branch too and is refused by the next test.
  if (!(n < kFactorLimit && d < kFactorLimit)) {
    const double q = n / d;
    if (!(q < kFactorLimit)) return false;
    // A member too large is brought down by restating the ratio with 1 on its smaller side and
    // scaling again. The pair is given up if a member then still reaches the limit or lies below
    // 1.
    if (n > d) {
      n = q;
      d = 1;
    } else {
      const double inv = d / n;
      n = 1;
      d = inv;
    }
    FactorScale(n, d);
    if (!(n < kFactorLimit) || !(d < kFactorLimit) || n < 1 || d < 1) return false;
  }
  n = std::floor(n + 0.5);
  d = std::floor(d + 0.5);
  // A zero (or negative) member is no factor, and would never stop the
  // division loop below.
  if (!(n >= 1 && d >= 1)) return false;
  // This also takes out the power of two that FactorScale put in when the members were whole:
  // 1073741824 / 983040 comes back as 16384 / 15.
  for (unsigned p : kPrimes) {
    while (std::fmod(n, p) == 0 && std::fmod(d, p) == 0) {
      n /= p;
      d /= p;
    }
  }
  // Stored at the very end, so a refused pair leaves num and den as they came in.
  num = n;
  den = d;
  return true;
}

bool ComputePositionFactor(double& num, double& den, uint16_t motorType, unsigned view) {
  return ComputeQuantity(num, den, motorType, view, 0);
}

bool ComputeVelocityFactor(double& num, double& den, uint16_t motorType, unsigned view) {
  return ComputeQuantity(num, den, motorType, view, 1);
}

bool ComputeAccelerationFactor(double& num, double& den, uint16_t motorType, unsigned view) {
  return ComputeQuantity(num, den, motorType, view, 2);
}

// Numerators go to result[0..2] and denominators to result[3..5]. The first quantity that fails
// shows its message and ends the run, so the later ones are not computed.
bool ComputeFactors(double result[6], uint16_t motorType, unsigned view) {
  for (unsigned q = 0; q < 3; ++q) {
    if (!ComputeQuantity(result[q], result[q + 3], motorType, view, q)) {
      CoreMessageBox(FactorOverflowText(q), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
      return false;
    }
  }
  return true;
}

const wchar_t* FactorOverflowText(unsigned quantity) {
  return quantity < 3 ? kOverflowTexts[quantity][UiLang() & 3] : L"";
}

// Layout: check byte at 0, identity from 1, file kind at 19, record from 28. The buffer is shared,
// so it is cleared first to keep bytes of an earlier use out of the file.
bool SaveFactorFile(const UnicodeString& path, const FactorAppRecord& r) {
  uint8_t* buf = _VxCm.FactorFileBuffer;
  std::memset(buf, 0, kFactorFileSize);
  if (const IdentityRecord* id = CurrentIdentityForFiles()) std::memcpy(buf + 1, id, sizeof(IdentityRecord));
  buf[19] = FILE_KIND_FACTOR;
  std::memcpy(buf + 28, &r, sizeof(r));
  // Must come last: with the XOR of the other bytes in byte 0, the XOR over the whole file is 0,
  // which is what CheckFactorFile tests.
  buf[0] = XorBytes(buf + 1, kFactorFileSize - 1);
  return WriteWholeFile(path, buf, kFactorFileSize);
}

// The buffer must hold maxSize bytes; those behind a shorter file are zero. True means that the
// check byte agrees, nothing about length or kind, which LoadFactorFile tests itself.
bool CheckFactorFile(const UnicodeString& path, uint8_t* buffer, uint32_t maxSize, uint32_t* size) {
  if (size) *size = 0;
  std::memset(buffer, 0, maxSize);
  std::vector<uint8_t> data;
  if (ReadFileUpTo(path, maxSize, data) != FileRead::Done) return false;
  // An empty file has no bytes to copy (and no data pointer to copy from).
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  if (size) *size = static_cast<uint32_t>(data.size());
  return XorBytes(buffer, data.size()) == 0;
}

bool LoadFactorFile(const UnicodeString& path, FactorAppRecord& r) {
  // A folder or pipe named like the file is refused as a bad one, unopened.
  if (path.empty() || !PathExists(path)) return false;
  uint8_t buf[kFactorFileSize];
  uint32_t size = 0;
  // A shorter file would leave part of the record undefined, and a data
  // file of another kind holds no factor record: refuse both too.
  if (!CheckFactorFile(path, buf, kFactorFileSize, &size) || size != kFactorFileSize ||
      buf[19] != FILE_KIND_FACTOR) {
    CoreMessageBox(LangText(TXT_DATI_CORROTTI), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
    return false;
  }
  // Reached after every check has passed, so a refused file leaves the caller's record untouched.
  std::memcpy(&r, buf + 28, sizeof(r));
  return true;
}
