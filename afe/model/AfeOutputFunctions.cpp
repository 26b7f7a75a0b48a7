/*
 * Holds a constant table in which a row's position is its function code, so new rows may go only
 * at the end.
 */
#include "afe/model/AfeOutputFunctions.h"

#include "core/texts/DriveControlTexts.h"

namespace {
constexpr uint32_t kLime = 0x00FF00;
// TColor keeps red in the lowest byte.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGray = 0x808080;
}  // namespace

const AfeOutputFunctionRow AfeOutputFunctions[kAfeOutputFunctionRows] = {
    {drivetext::kReserved, 0, 0, kLime, kGray},
    {{{L"QRV OK", L"QRV OK", L"QRV OK", L"QRV OK"}}, 1, 0, kLime, kGray},
    {{{L"Max corrente", L"Max current", L"Courant max", L"最大电流"}}, 1, 0, kRed, kGray},
    {drivetext::kI2tAlarm, 1, 0, kRed, kGray},
    {{{L"Target raggiunto", L"Target reached", L"Cible atteinte", L"到达目标"}}, 1, 0, kLime, kGray},
};
