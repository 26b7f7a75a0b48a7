// User-unit factors: turns the description of the driven mechanics and the
// user units (FactorAppRecord) into position, velocity and acceleration
// factors (numerator, denominator), and keeps the description in factor
// files (.ftl, 108 bytes: the data-file header and the record).
#pragma once
#include <cstdint>
#include <vector>

#include "core/FactorRecord.h"
#include "core/LineRecordTable.h"
#include "platform/sys/Str.h"

struct IdentityRecord;

// What the factor units take from a line: the identity its factor files
// carry and where its images hold the pole pitch. Each line's file unit
// installs its record in FactorLines at start-up (Vc1InstallFileServices,
// Vc2InstallFileServices, AfeInstallFileServices).
struct FactorLine {
  const IdentityRecord* const* Identity;
  const uint8_t* (*Image)(unsigned view);  // the drive image of a view (0 live, 1 offline)
  unsigned PitchOffset;                    // of the pole pitch in that image
};
LineRecordTable<FactorLine>& FactorLines();

constexpr double kFactorLimit = 2147483647.0;

// Filter of the factor-file dialogs (two blanks, as the pages show it).
extern const wchar_t* const kFactorFileFilter;

void FactorAppDefaults(FactorAppRecord& r);
// Resets each out-of-range field to its default and the label to "label".
void FactorAppValidate(FactorAppRecord& r);

// Writes the 108-byte factor file; false when it could not be written.
bool SaveFactorFile(const UnicodeString& path, const FactorAppRecord& r);
// True when the file was read into r. Missing file or empty path: false
// without a message. A file that is not 108 bytes or whose XOR is not 0:
// "Dati Corrotti oppure File non valido !" and false, r unchanged. A file
// of another kind than a factor file (byte 19) is refused the same way.
bool LoadFactorFile(const UnicodeString& path, FactorAppRecord& r);
// True when the file is at most maxSize bytes and the XOR of its bytes is
// 0; the file is read into buffer (cleared first). size receives its length.
bool CheckFactorFile(const UnicodeString& path, uint8_t* buffer, uint32_t maxSize, uint32_t* size = nullptr);

// 1 for the application types with a rotating output (0, 4, 5).
int FactorAppUsesUnitLists(unsigned appType);
// Unit text of the record's choice for quantity 0 position, 1 velocity,
// 2 acceleration; "-----" for an index outside the lists.
const wchar_t* FactorUnitText(const FactorAppRecord& r, unsigned quantity);
// The application velocity and acceleration units (16 each, the same in
// every language; null past the list) and the six length units of the
// transmission data ("-----" past the list).
constexpr unsigned kFactorAppRateUnitCount = 16;
constexpr unsigned kFactorLengthUnitCount = 6;
const wchar_t* FactorAppVelocityUnit(unsigned index);
const wchar_t* FactorAppAccelerationUnit(unsigned index);
const wchar_t* FactorLengthUnit(unsigned index);
// Rotary position unit index for types 0, 4, 5, else the linear unit index.
unsigned FactorUnitIndex(const FactorAppRecord& r);
// Items and selection of the pages' unit combo box: the 8 rotary position
// units or the 6 linear position units.
std::vector<UnicodeString> FactorUnitComboItems(const FactorAppRecord& r);

// A result as shown and written: truncated toward zero (2.9 -> 2,
// -2.9 -> -2); 0 for a value that is not a number.
int64_t FactorShownValue(double v);
// Whether a computed pair may be written to two unsigned 32-bit fields:
// its computation reported it valid and both values, as shown, lie in
// 1 .. 4294967295 (a factor of 0 is no scaling a drive can use).
bool FactorPairWritable(bool computed, double num, double den);
// The same for all three pairs; values in field order (position
// numerator, denominator, velocity numerator, denominator, acceleration
// numerator, denominator), computed[] position, velocity, acceleration.
bool FactorsWritable(const double values[6], const bool computed[3]);

// The record of a view: 0 live drive pages, 1 offline data-file window.
FactorAppRecord& FactorRecordOfView(unsigned view);

// Pole pitch of the linear motor of a view (the drive image field the
// product-line facade reports); 0 without a line. Replaceable by the facade.
using FactorValueFn = int32_t (*)(unsigned view);
extern FactorValueFn g_FactorValueSource;
int32_t DefaultFactorValue(unsigned view);

// Each writes the unreduced pair into num/den (nothing for a choice that
// does not exist) and returns whether the reduced pair fits.
bool ComputePositionFactor(double& num, double& den, uint16_t motorType, unsigned view);
bool ComputeVelocityFactor(double& num, double& den, uint16_t motorType, unsigned view);
bool ComputeAccelerationFactor(double& num, double& den, uint16_t motorType, unsigned view);
// result: position, velocity, acceleration numerators, then the three
// denominators. At the first quantity that does not fit it shows its
// overflow message and returns false.
bool ComputeFactors(double result[6], uint16_t motorType, unsigned view);
// The overflow message of quantity 0 position, 1 velocity, 2 acceleration
// in the UI language ("" past 2).
const wchar_t* FactorOverflowText(unsigned quantity);

// Building blocks, exposed for the tool windows and tests.
int FactorShiftCount(double a, double b);
void FactorScale(double& a, double& b);
bool FactorReduce(double& num, double& den);
