// Shared link-state records of the VC2/AFE links and of the VC1 serial
// link, held in the global records. Values that one thread writes and
// another polls (state bytes, flag bytes, counters, positions, ticks) are
// atomics; whole blocks written by reply handlers are guarded by the line
// record's ImageLock instead. The message layers extend these records.
#pragma once
#include <atomic>
#include <cstdint>

class TSemaphore;
class TEvent;
struct LinkMessage;      // queued request of the VC2/AFE message layers
struct SerialRequest;    // queued request of the VC1 serial layer

#pragma pack(push, 1)
// First 56 bytes of the CMD_CONNECT reply.
struct DriveIdentity {
  uint8_t Head[8];           // copied whole into the USB device list
  uint32_t DeviceCode;       // 787556, 787587, 787600, 787603, 0xAFEC0490
  uint8_t Unused12[2];
  uint16_t HardwareVersion;
  uint8_t FwMajor;
  uint8_t FwMinor;
  uint8_t Flags;             // bit0 boot loader, bit2 old firmware, bit3 Ethernet,
                             // bit4 busy, bit5 loader over the running link
  uint8_t Unused19;
  char Name[34];             // 8-bit text, zero-terminated
  uint8_t FwBuild;
  uint8_t Unused55;
};
static_assert(sizeof(DriveIdentity) == 56);

// Status of the connected VC2 drive, refreshed by every poll.
struct DriveStatusRecord {
  uint8_t Flags;             // bit0 boot loader, bit3 write hold, bit4 generator, bit5 test mode
  uint8_t Byte1;             // bits1..3 positioning target, bits4..6 Hall code
  uint8_t Byte2;
  uint8_t Byte3;
  uint32_t AlarmWord;
  uint8_t Byte8;
  uint8_t Byte9;             // bit 1 set while not under remote control
  uint8_t Byte10;
  uint8_t Byte11;
  int32_t Speed;             // rpm
  int16_t Current;           // hundredths of an ampere (tenths on some hardware)
  int16_t Voltage;
  int16_t Turns;
  uint16_t PositionInTurn;
  uint8_t Bytes24[16];       // 24..39 state words and values as sent
  uint32_t Value40;
  uint32_t Value44;
};
static_assert(sizeof(DriveStatusRecord) == 48);

// Status of the connected AFE, refreshed by every poll (fields: AFE layer).
struct AfeStatusRecord {
  uint8_t Bytes[44];
};
static_assert(sizeof(AfeStatusRecord) == 44);

// Status of the connected VC1 drive (fields: VC1 serial layer).
struct Vc1StatusRecord {
  uint8_t Bytes[28];
};
static_assert(sizeof(Vc1StatusRecord) == 28);
#pragma pack(pop)

// Drive terminal text: written by the link thread, drained by the terminal
// windows. Equal positions mean empty.
struct TerminalTextRing {
  static constexpr uint16_t kSize = 2048;
  uint8_t Data[kSize];
  std::atomic<uint16_t> WritePos;
  std::atomic<uint16_t> ReadPos;
};

// The one send queue of the VC2 and AFE lines. Head and tail are touched
// only under Lock (a semaphore used as a mutex); Count is also read
// without it.
struct SendQueue {
  TSemaphore* Lock;
  LinkMessage* Head;
  LinkMessage* Tail;
  std::atomic<uint16_t> Count;
  LinkMessage* PollMessage;  // persistent keep-alive, never linked
};

// USB transfer context: device, interface, pipes and events (USB transport).
struct UsbLinkContext {
  void* Device;
  void* Interface;
  TEvent* StopEvent;
};

// USB device list anchor, its lock and the device chosen (USB device list).
struct UsbDeviceList {
  void* Head;
  TSemaphore* Lock;
  std::atomic<uint16_t> Count;
  uint32_t Flags;
};

// PC adapters and Ethernet link state (Ethernet link).
struct EthLinkState {
  void* Adapters;
  std::atomic<uint16_t> AdapterCount;
  std::atomic<uint8_t> EthFlags;
  std::atomic<uint16_t> TimeoutCount;
  std::atomic<uint16_t> DiscoveredCount;
};

// Link state of the VC2 and AFE lines.
struct LinkRecords {
  // Byte 0: bit0 link up, bit2 identity accepted, bit3 identity fresh,
  // bit5 Ethernet connect, bit6 firmware compatible.
  // Byte 1: bit2 image read complete, bit3 normal communication, bit4 alarm
  // log received, bit5 result block 1, bit7 procedure result block.
  std::atomic<uint8_t> LinkFlags[2];
  std::atomic<uint8_t> LinkMode;           // 1 normal, 0 boot / firmware transfer
  std::atomic<uint8_t> RequestedLinkMode;
  std::atomic<uint8_t> ModeChanged;
  std::atomic<uint8_t> LinkState;          // 0 stopped, 1 created, 2 running
  std::atomic<uint8_t> LinkRequest;        // bit0 boot-mode request, bit3 firmware mismatch
  SendQueue Queue;
  std::atomic<uint16_t> UsbFailCount;
  std::atomic<uint16_t> ReadListOutstanding;
  std::atomic<uint16_t> ImageReadMark;
  std::atomic<uint8_t> PageRefreshMark;
  std::atomic<uint32_t> LastReplyTick;
  std::atomic<float> LinkRate;             // messages per second
  DriveIdentity Identity;                  // under the line's ImageLock
  std::atomic<uint8_t> FieldbusBoardCode;  // 1 CANopen/Modbus, 2 Profibus, 3 EtherCAT, 4 Profinet
  TerminalTextRing TerminalRing;
};

// Link state of the VC1 serial line.
struct Vc1LinkState {
  std::atomic<uint8_t> LinkFlags[2];
  std::atomic<uint8_t> LinkMode;
  std::atomic<uint8_t> LinkState;
  TSemaphore* QueueLock;
  SerialRequest* QueueHead;
  SerialRequest* QueueTail;
  std::atomic<uint16_t> QueueCount;
  std::atomic<uint32_t> ConnectTick;
  std::atomic<uint32_t> Successes;
  TerminalTextRing TerminalRing;
};
