// Which drive field the current-limit editors edit (the limits page, the
// servo-cylinder PID/limits page, the servo-press limits page and the
// winder pages), with its decimals and limits. The drive keeps the limit
// in one of three fields: the Profibus limit, the CiA 402 max current when
// a CANopen or EtherCAT master chose object 6073h (bit 9 of "Setting
// flags 2"), or the drive's own percentage in 0.1 % or whole percent steps
// (bit 7). Window-free; any thread.
#pragma once
#include <cstdint>

// Bits of Vc2Fields::kSettingFlags2 that choose the binding.
inline constexpr unsigned kSettingFlags2PrecisionBit = 7;   // 1: whole percent
inline constexpr unsigned kSettingFlags2CanCurrentBit = 9;  // 1: CiA 402 object 6073h

struct CurrentLimitField {
  uint32_t offset;    // image offset of the edited field
  uint16_t decimals;  // decimals shown
  double maximum;     // largest stored value (the minimum is 0)
  bool operator==(const CurrentLimitField&) const = default;
};

// The binding under a control source (0 I/O .. 6 EtherNet/IP) and the
// "Setting flags 2" word of the same view's image.
CurrentLimitField CurrentLimitBinding(uint16_t controlSource, uint16_t settingFlags2);
