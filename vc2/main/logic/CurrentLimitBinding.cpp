/*
 * Picks the current-limit field by first match, so Profibus wins over both flag bits, and bit 9
 * under CANopen or EtherCAT wins over the precision bit.
 */
#include "vc2/main/logic/CurrentLimitBinding.h"

#include "core/LinkRecords.h"
#include "dict/Vc2Fields.h"

CurrentLimitField CurrentLimitBinding(uint16_t controlSource, uint16_t settingFlags2) {
  const auto bit = [settingFlags2](unsigned b) { return ((settingFlags2 >> b) & 1u) != 0; };
  if (controlSource == kBusProfibus) return {Vc2Fields::kPrfCurrentLimit.offset, 0, 250};
  if ((controlSource == kBusCanOpen || controlSource == kBusEtherCat) && bit(kSettingFlags2CanCurrentBit))
    return {Vc2Fields::kMaxCurrent.offset, 0, 10000};
  if (bit(kSettingFlags2PrecisionBit)) return {Vc2Fields::kCurrentLimit.offset, 0, 1000};
  // With one decimal a stored 10000 reads 1000.0, the same ceiling as the whole-percent case.
  return {Vc2Fields::kCurrentLimit.offset, 1, 10000};
}
