// Status-word decoders and state names of the fieldbus profiles (see the
// header).
#include "core/drive/FieldbusStates.h"

#include "core/Messaggi.h"
#include "core/Settings.h"

namespace {

// Shown for a state without a name, whichever profile asks.
constexpr const wchar_t* kNone = L"-----";

using Names4 = const wchar_t* [4];

// The state is checked here, but the language index is used as it comes, so UiLang() has to stay
// within 0..3, the four columns of each row.
const wchar_t* Pick(const Names4* list, unsigned count, int16_t state) {
  if (state < 0 || static_cast<unsigned>(state) >= count) return kNone;
  return list[state][UiLang()];
}

// Indexed by the decoded state. Row 0 holds placeholders so that the numbers 1..8 need no shift.
const Names4 kCiA402States[9] = {
    {L"-----", L"-----", L"-----", L"-----"},
    {L"Not ready to switch on", L"Not ready to switch on", L"Pas prêt à la mise en marche", L"未准备好接通"},
    {L"Switch on disabled", L"Switch on disabled", L"Mise en marche désactivée", L"接通禁止"},
    {L"Ready to switch on", L"Ready to switch on", L"Prêt à la mise en marche", L"准备接通"},
    {L"Switched on", L"Switched on", L"En marche", L"已接通"},
    {L"Operation enabled", L"Operation enabled", L"Fonctionnement activé", L"运行使能"},
    {L"Quick stop active", L"Quick stop active", L"Arrêt rapide actif", L"快速停止激活"},
    {L"Fault reaction active", L"Fault reaction active", L"Réaction au défaut active", L"故障响应激活"},
    {L"Fault", L"Fault", L"Défaut", L"故障"},
};

const Names4 kMdbStates[8] = {
    {L"Start", L"Start", L"Départ", L"开始"},
    {L"Potenza Off", L"Switch on disabled", L"Puissance coupée", L"电源关闭"},
    {L"Potenza On", L"Switched on", L"Puissance en marche", L"电源开启"},
    {L"Modo Operativo On", L"Operation enabled", L"Fonctionnement activé", L"运行使能"},
    {L"Rampa decelerazione", L"Ramp stop active", L"Rampe de décélération", L"减速斜坡"},
    {L"Rampa Halt", L"Ramp halt active", L"Rampe d'arrêt", L"暂停斜坡"},
    {L"Fault reaction", L"Fault reaction", L"Réaction au défaut", L"故障响应"},
    {L"Fault", L"Fault", L"Défaut", L"故障"},
};

// State 8 (Profibus "Ramp Off") has a text of its own, so that the decoded
// state never shows another state's name.
const Names4 kPrfStates[9] = {
    {L"Start", L"Start", L"Départ", L"开始"},
    {L"Switching On Inhibited", L"Switching On Inhibited", L"Mise en marche inhibée", L"接通禁止"},
    {L"Ready For Switching On", L"Ready For Switching On", L"Prêt à la mise en marche", L"准备接通"},
    {L"Switched On", L"Switched On", L"En marche", L"已接通"},
    {L"Operation", L"Operation", L"Fonctionnement", L"运行"},
    {L"Quick stop", L"Quick stop", L"Arrêt rapide", L"快速停止"},
    {L"Ramp stop", L"Ramp stop", L"Arrêt sur rampe", L"斜坡停止"},
    {L"Fault", L"Fault", L"Défaut", L"故障"},
    {L"Ramp Off", L"Ramp Off", L"Rampe coupée", L"斜坡关闭"},
};

}  // namespace

// ---- CiA 402 -------------------------------------------------------------------------

int16_t CiA402DecodeState(uint16_t sw) {
  // Bit 4 and the bits above 6 play no part in the state: 0x0237 becomes 0x27 and decodes to 5.
  const uint16_t w = sw & 0x6F;
  // These first four tests also ignore bit 5, so both 0x08 and 0x28 mean fault.
  if ((w & 0x4F) == 0x08) return 8;
  if ((w & 0x4F) == 0x0F) return 7;
  if ((w & 0x4F) == 0x00) return 1;
  if ((w & 0x4F) == 0x40) return 2;
  // From here on bit 5 counts: 0x07 without it is a quick stop, 0x27 with it is operation enabled.
  if (w == 0x07) return 6;
  if (w == 0x21) return 3;
  if (w == 0x23) return 4;
  if (w == 0x27) return 5;
  // Reached by patterns such as 0x01 or 0x03 with bit 5 clear.
  return 0;
}

const wchar_t* CiA402StateName(int16_t state) { return state == 0 ? kNone : Pick(kCiA402States, 9, state); }

// ---- Modbus profile ------------------------------------------------------------------

int16_t MdbDecodeState(uint16_t sw) {
  const uint16_t s = sw & 0x401F;
  // The order of the tests is the priority, since several bits can be set together: 0x0013 reports
  // fault (7) although bits 0 and 1 alone would give 3.
  if (s & 0x0010) return 7;
  if (s & 0x4000) return 6;
  if (s & 0x0004) return 4;
  if (s & 0x0008) return 5;
  if (s & 0x0002) return 3;
  if (s & 0x0001) return 2;
  return 1;
}

// Row 0, Start, is not a state MdbDecodeState returns; it shows when a caller passes 0.
const wchar_t* MdbStateName(int16_t state) { return Pick(kMdbStates, 8, state); }

// ---- PROFIdrive ----------------------------------------------------------------------

int16_t PrfBusDecodeState(uint16_t z, uint16_t c) {
  const bool b0 = z & 0x01, b1 = z & 0x02, b2 = z & 0x04, b4 = z & 0x10, b5 = z & 0x20;
  const bool on = c & 0x01, enable = c & 0x08;
  if (z & 0x40) return 1;
  if (b0 && !b1 && !b2) return 2;
  if (b0 && b1 && !b2) {
    if (!b5) return 5;
    return on ? 3 : 8;
  }
  if (b0 && b1 && b2) {
    if (!b5) return 5;
    if (!b4) return 0;
    // With 0x37 in z the control word decides: 0x09 gives 4, 0x01 gives 6 and 0x08, where bit 0 is
    // clear, gives 8.
    if (!on) return 8;
    return enable ? 4 : 6;
  }
  return 0;
}

int16_t PrfNetDecodeState(uint16_t z) {
  const bool b0 = z & 0x01, b1 = z & 0x02, b2 = z & 0x04, b4 = z & 0x10, b5 = z & 0x20;
  if (z & 0x40) return 1;
  if (b0 && !b1 && !b2) return 2;
  if (b0 && b1 && !b2) {
    // Bits 4 and 5 tell the two stops apart: 0x13 gives 5 and 0x23 gives 6; when both are set or
    // both clear the state is 3.
    if (b4 && !b5) return 5;
    if (!b4 && b5) return 6;
    return 3;
  }
  if (b0 && b1 && b2) return 4;
  return 0;
}

// Neither PROFIdrive decoder returns 7; the Profibus state 8 is why the table needs a ninth row.
const wchar_t* PrfStateName(int16_t state) { return Pick(kPrfStates, 9, state); }
