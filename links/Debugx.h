// The product-line facade: code shared by all lines (oscilloscope, tuning
// window, unit-factor calculator, firmware download, terminals) reaches
// the active line's link through these Dev operations, which switch on
// DeviceType (0 VC1, 1 and 2 VC2, 3 AFE; other values do nothing or answer
// 0). Also the start and stop of the VC2/AFE link infrastructure, the USB
// connect and disconnect of the VC2 and AFE main frames (the link rate
// meter the drive terminals show is links/msg/LinkRate.h).
//
// The queries read bytes written by the link threads; a result may be one
// exchange old. The commands queue requests and return at once.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/LinkRecords.h"
#include "links/msg/LinkRate.h"
#include "links/usb/Usbset.h"
#include "platform/sys/Str.h"

// ---------------------------------------------------------------- queries
uint8_t DevTestModeActive();
uint8_t DevWaveGenActive();
uint8_t DevLinkState();
bool DevLinkReady();
uint8_t DevAlarmActive();
uint8_t DevComError();
uint32_t DevAlarmWord();
uint8_t DevFirstAlarm();
uint8_t DevRunState();
uint16_t DevUnitVariant();
uint16_t DevTimeBase();
int32_t DevReplyLengthAvg();
// The factor field of image 0 or 1 (0 for any other index).
uint32_t DevFactorValue(int imageIndex);

// The refused-reply counters of a line (ReplyCounters, core/LinkRecords.h)
// as one line of text in the UI language, for the drive terminals:
// "Refused replies: short 3, unexpected 0, dropped 1".
UnicodeString DevReplyCountersText(const ReplyCounters& counters);
// Those of the active line; empty for another DeviceType.
UnicodeString DevReplyCountersText();

// ---------------------------------------------------------------- commands
void DevWaveGenSend(uint8_t subType);
void DevWaveGenEnable(uint8_t flag);
// The line's control word: stored, then sent (VC1 procedure 4, VC2
// procedure 10, AFE procedure 5).
void DevSetControlWord(uint16_t value);
void DevControlWordBit0(bool on);
void DevControlWordBit1(bool on);
// The alarm-reset pulse on bit 5: clear and send, set and send, nine
// polls, clear and send: twelve requests in this order.
void DevResetAlarm();
void DevWaveGenDefaults();
void DevSendVar(const void* imageAddress);
// The line's control word as last set.
uint16_t DevControlWord();

// ---------------------------------------------------------------- link
// Called when the VC2 or AFE main frame is created (and after an in-place
// switch between VC2 over USB and over Ethernet): the device list and the
// USB thread, or the Ethernet link; the persistent poll message and the
// send-queue lock. DevLinkStop ends what the last DevLinkStart started,
// also when DeviceType has changed since (the frame of the old line shuts
// down after the switch to another line).
void DevLinkStart();
void DevLinkStop();
void DevCreatePollMessage();
void DevFreePollMessage();
void DevClearQueue();

// The main frames' USB connect: the device chosen in the combo (refused
// when it has gone, cannot be opened or belongs to another line: the
// frame shows its own message), remembered in the settings; queue, link
// flags, status and failure count cleared; the device opened (the boot
// driver's pipe files for a boot-mode download in LinkMode 0) and the link
// thread started (LinkState 2).
bool DevUsbConnect(UsbCombo* combo, uint8_t linkMode = 1);
// The same, with the opening checked before the link thread starts: a
// device (or, in boot mode, a pipe file) that does not open leaves the
// link stopped and the device released, and says so.
enum class UsbConnectResult : uint8_t { Refused, OpenFailed, Started };
UsbConnectResult DevUsbConnectChecked(UsbCombo* combo, uint8_t linkMode = 1);
// Ends the link thread (the device is closed, the queue cleared,
// LinkState 0) and releases the device in the list.
void DevUsbDisconnect();

// ---------------------------------------------------------------- neighbours
// What the facade takes from the main frames, the Ethernet link and the
// oscilloscope. Unset entries: the first alarm is the lowest set bit of the
// alarm word (the AFE rule for DeviceType 3), the defaults do nothing, the
// Ethernet link is not started.
struct DevLineHooks {
  uint8_t (*vc1FirstAlarm)() = nullptr;
  uint8_t (*vc2FirstAlarm)() = nullptr;
  uint8_t (*afeFirstAlarm)() = nullptr;
  void (*vc1PidTuneDefaults)() = nullptr;
  void (*vc2PidTuningDefaults)() = nullptr;
  void (*netLinkStart)() = nullptr;
  void (*netLinkStop)() = nullptr;
};
DevLineHooks& DevHooks();

// The run-state byte the VC2 main frame keeps (DevRunState).
extern std::atomic<uint8_t> Vc2RunState;
