#include "afe/model/AfeOutputFunctions.h"

namespace {
constexpr uint32_t kLime = 0x00FF00;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGray = 0x808080;
}  // namespace

const AfeOutputFunctionRow AfeOutputFunctions[kAfeOutputFunctionRows] = {
    {{{L"Riservato", L"Reserved", L"Réservé", L"保留"}}, 0, 0, kLime, kGray},
    {{{L"QRV OK", L"QRV OK", L"QRV OK", L"QRV OK"}}, 1, 0, kLime, kGray},
    {{{L"Max corrente", L"Max current", L"Courant max", L"最大电流"}}, 1, 0, kRed, kGray},
    {{{L"Allarme I2t", L"I2t Alarm", L"Alarme I2t", L"I2t 报警"}}, 1, 0, kRed, kGray},
    {{{L"Target raggiunto", L"Target reached", L"Cible atteinte", L"到达目标"}}, 1, 0, kLime, kGray},
};
