// What the shared link units take from the line of a device type: its
// transport's header layout and limits, which USB exchange cycle it runs,
// which drives of the USB device list are its own and how the list names
// them, and what the list shows of the drive that runs. One constant record
// per device type, defined by the line's own message unit
// (links/msg/MessageRequests for VC2 over USB and over Ethernet,
// links/msg/Afecomxtx for the AFE; the VC1 line, with neither USB nor
// Ethernet, in links/msg/LinkLine, below its serial link). The shared units
// (the message layer, the USB device list and link, the link-state texts)
// read the record of the device type in use and never ask which line that
// is. Any thread: the records never change.
#pragma once
#include <cstdint>

#include "core/LinkRecords.h"
#include "platform/sys/Str.h"

// The USB exchange cycles, one per message layer that runs on USB. The
// cycles themselves are the USB link's (links/usb/UsbExchange for the VC2
// messages, links/usb/Afeusbtxrx for the AFE's); the message layer, below
// the transports, names which one its line takes.
enum class UsbCycleKind : uint8_t { None, Vc2Messages, AfeMessages };

struct LinkLine {
  // The link runs over Ethernet: the header word's 11-bit length field, the
  // Ethernet chunk and read limits and link-state texts.
  bool ethernet;
  // The line's USB exchange cycle (None: the line has no USB link of the
  // VC2 protocol).
  UsbCycleKind usbCycle;
  // Whether the USB device list offers a drive reporting that device code
  // on this line (null: none), and its tag in the list ("[GAV]", "[QRV]",
  // "[ERR]"; null: no tags).
  bool (*usbCodeSuits)(uint32_t deviceCode);
  UnicodeString (*usbModelTag)(uint32_t deviceCode);
  // What the device list shows of the drive that runs: its status word,
  // the link's identity and the 12-byte name in its live image, taken
  // under the line's lock (null: nothing to show).
  void (*usbDriveReport)(uint16_t& statusWord, DriveIdentity& identity, char (&imageName)[12]);
};

// The record of a device type; for one no line serves, a record with no
// USB link and no Ethernet.
const LinkLine& LinkLineOf(uint8_t deviceType);
// The record of the settings' device type.
const LinkLine& LinkLineInUse();

// The lines' records, each in its line's own link unit.
const LinkLine& Vc1LinkLine();          // links/msg/LinkLine
const LinkLine& Vc2UsbLinkLine();       // links/msg/MessageRequests
const LinkLine& Vc2EthernetLinkLine();  // links/msg/MessageRequests
const LinkLine& AfeLinkLine();          // links/msg/Afecomxtx
