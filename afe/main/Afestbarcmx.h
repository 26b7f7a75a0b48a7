// Status-bar painters of the AFE windows: the link cell, the run-state cell
// and the alarm cell (cells of a Stbarx table), and the alarm state they
// read: the AFE alarm word, its first active alarm and the names of its 22
// alarm bits. Painters keep no state and only read the link and status
// records; user-interface thread only.
#pragma once
#include <cstdint>

#include "core/forms/Stbar.h"
#include "platform/sys/Str.h"

class TImage;

// Alarm bits of the AFE alarm word that are faults (the rest of bits 0..21
// are warnings).
constexpr uint32_t kAfeFaultMask = 0x273FFF;
constexpr unsigned kAfeAlarmBits = 22;

// The alarm word of the AFE status record (offset 4), read under
// _AFE.ImageLock.
uint32_t AfeAlarmWord();
// The first active alarm: the lowest set bit i of 0..21, + 128 when i is a
// fault; 0 without alarms; 22 when only bits above 21 are set.
uint8_t AfeActiveAlarmCode();
// The name of alarm bit `bit` (0..21) in the UI language; "-----" beyond.
UnicodeString AfeAlarmName(unsigned bit);
UnicodeString AfeAlarmName(unsigned bit, unsigned language);

// The run state the AFE main frame keeps: 0 no normal link, 2 stopped,
// 3 power on, 4 operating (1 emergency).
extern uint8_t AfeRunState;

// "COM-Ok" / "COM-Er" / "COM-Off" and the link lamp.
void AfeStbarLinkCell(TImage* image, StbarCell** cells, uint16_t index);
// The run state, "Prog" while the link is in boot or flash mode.
void AfeStbarStateCell(TImage* image, StbarCell** cells, uint16_t index);
// "ALLARME" (red for a fault, yellow for a warning, in the blink-on phase)
// or "Drive OK".
void AfeStbarAlarmCell(TImage* image, StbarCell** cells, uint16_t index);

// The AFE main frame's own cells.
// "USB-On" (lamp green) / "USB-Er" blinking red / "USB-Off".
void AfeDrawLinkCell(TImage* image, StbarCell** cells, uint16_t index);
// " AL - " / " WR - " + alarm name + " [n]" in the blink-on phase, "QRV OK",
// "BootLoader Control", or the firmware download's progress in boot mode.
void AfeDrawStateCell(TImage* image, StbarCell** cells, uint16_t index);
// "DC-Bus" and the measured DC-bus voltage (status offset 24) with "V".
void AfeDrawDcBusCell(TImage* image, StbarCell** cells, uint16_t index);
// "Fir.: " major.minor.build ("00" padding) or "--.--".
void AfeDrawFirmwareCell(TImage* image, StbarCell** cells, uint16_t index);
// "HW.: " hardware version or "--".
void AfeDrawHardwareCell(TImage* image, StbarCell** cells, uint16_t index);
