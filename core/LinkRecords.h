// Shared link-state records of the VC2/AFE links and of the VC1 serial
// link, held in the global records. Values that one thread writes and
// another polls (state bytes, flag bytes, counters, positions, ticks) are
// atomics; whole blocks written by reply handlers are guarded by the line
// record's ImageLock instead. The message layers extend these records.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

class TSemaphore;
class TEvent;
struct LinkMessage;      // queued request of the VC2/AFE message layers
struct SerialRequest;    // queued request of the VC1 serial layer
struct WatchItem;        // polled-list entry (core/DevWatch.h)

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

// Status of the connected VC1 drive, refreshed by every poll; written by
// the serial reply handlers under _VC1.ImageLock, in host byte order except
// the two words kept as received.
struct Vc1StatusRecord {
  uint16_t Flags;            // VC1_ST_* bits; the other bits belong to the VC1 main frame
  uint16_t Word2;            // as received
  uint32_t AlarmWord;
  uint16_t ValueA;
  uint16_t ValueB;
  int32_t ValueC;
  uint16_t ValueDH[5];       // values D .. H
  uint16_t LastWord;         // as received
};
static_assert(sizeof(Vc1StatusRecord) == 28);

// Payload of the VC1 CMD_CONNECT reply (identity words in host order once
// decoded).
struct Vc1Identity {
  uint32_t Word0;
  uint32_t DeviceCode;
  uint32_t Word2;            // kept for the identity page and print list
  uint8_t FwMajor;           // firmware or boot-loader version
  uint8_t FwMinor;
  uint16_t Flags;            // bit0 boot loader, bit1 identity-flag rule
  char Name[36];             // zero-terminated, at most 31 characters used
};
static_assert(sizeof(Vc1Identity) == 52);
#pragma pack(pop)

// Replies a line's reply handlers refused, counted per line so a page that
// stopped updating can say why (shown in the drive terminal through
// DevReplyCountersText, read by tests). Written by the line's link thread,
// read anywhere; no lock.
struct ReplyCounters {
  std::atomic<uint32_t> Short;       // fewer bytes than the reply's own lengths say
  std::atomic<uint32_t> Unexpected;  // answers no request in flight, or an unknown code
  std::atomic<uint32_t> Dropped;     // damaged or late in any other way
};

// Drive terminal text: written by the link thread, drained by the terminal
// windows. Equal positions mean empty, so at most kSize - 1 bytes are
// unread at any time; text that does not fit is not written (LostBytes
// counts it) rather than overwriting text nobody has read yet. The writer
// stores the bytes before it publishes WritePos (release), the reader loads
// WritePos (acquire) before it reads them. No lock.
struct TerminalTextRing {
  static constexpr uint16_t kSize = 2048;
  uint8_t Data[kSize];
  std::atomic<uint16_t> WritePos;
  std::atomic<uint16_t> ReadPos;
  std::atomic<uint32_t> LostBytes;
};

// The one send queue of the VC2 and AFE lines (links/msg/LinkMessage.h has the
// operations). Head, tail and the in-transfer bookkeeping are touched only
// under Lock (a semaphore used as a mutex); Count is also read without it.
struct SendQueue {
  TSemaphore* Lock;          // Head, Tail, InTransfer, InTransferOrphaned
  LinkMessage* Head;
  LinkMessage* Tail;
  std::atomic<uint16_t> Count;
  LinkMessage* PollMessage;  // persistent keep-alive, never linked
  // The queued message the link thread is sending right now. A queue
  // operation of another thread that removes it only unlinks it; the link
  // thread frees it when the exchange ends, so its bytes stay valid.
  LinkMessage* InTransfer;
  bool InTransferOrphaned;
  // Messages refused because the lock was not had in time or the queue was
  // full; a loaded machine can make a caller lose its message this way.
  std::atomic<uint32_t> Refused{0};
};

// ---- USB link of the VC2 and AFE lines (links/usb/usbcom.h, links/usb/Usbdevlist.h)
class TUsbDevice;
class TThread;

#pragma pack(push, 1)
// Data stage of the drives' vendor device-information request (76 bytes,
// little-endian).
struct UsbDeviceInfo {
  uint16_t Status;           // bit0 boot loader; bits1..2 access bits (boot loader only)
  uint16_t Unused2;
  DriveIdentity Identity;    // as the CMD_CONNECT reply has it; device code at offset 12
  char Name[12];             // 8-bit, not necessarily terminated
  uint8_t Unused72[4];
};
static_assert(sizeof(UsbDeviceInfo) == 76);
#pragma pack(pop)

// One node of the USB device list.
struct UsbDeviceRecord {
  UsbDeviceRecord* Next;
  wchar_t Path[260];         // interface path, lower case, zero-filled after its end
  UsbDeviceInfo Info;
  uint8_t Seen;              // the last enumeration found the device
  uint8_t InUse;             // selected for, or used by, the link
  uint8_t Flags;             // bit0 microcontroller boot-mode device
  uint8_t Accessible;        // opened and answered the device-information request
};

// The USB device list. Nodes, counts and Selected only under Lock (a
// semaphore used as a mutex); the atomics are also read without it.
struct UsbDeviceList {
  TSemaphore* Lock;                  // the nodes, PreviousCount and Selected
  UsbDeviceRecord* Head;
  UsbDeviceRecord* Tail;
  std::atomic<uint16_t> Count;
  uint16_t PreviousCount;            // count at the last filling of the combo
  std::atomic<uint8_t> ListFlags;    // bit0 combo filled, bit1 remembered device selected
  std::atomic<uint32_t> LastRefresh; // tick of the last refresh
  UsbDeviceRecord Selected;          // a copy: the device the link opens
  std::atomic<uint8_t> BootModeSelected;  // the firmware window chose the boot mode
};

// USB transport and exchange-cycle state. Device, pipes and buffers belong
// to the link thread while it cycles and to the user-interface thread
// before it runs and after it ended.
struct UsbLinkContext {
  std::atomic<uint8_t> Loaded;       // the USB backend is ready
  std::atomic<TUsbDevice*> Device;   // the open drive, null while closed
  uint8_t BulkInPipe;
  uint8_t BulkOutPipe;
  uint8_t InterruptPipe;
  TThread* LinkThread;               // TRD_WinUSB_COM, null while none exists
  bool ThreadStarted;
  TEvent* StopEvent;                 // manual reset
  void* Pipe02File;                  // boot driver's read and write pipes, null while closed
  void* Pipe01File;
  void (*Cycle)();                   // exchange cycle run by the thread
  uint32_t ReceivedLength;           // bytes of the last read
  uint8_t TransmitBuffer[1123];      // boot-mode requests
  uint8_t ReceiveBuffer[1123];       // every bulk read lands here
  uint8_t MessagesInRow;             // queued messages since the last keep-alive
  std::atomic<uint32_t> LastReceivedLength; // of the last accepted reply, 0 after a closure
};

// ---- Ethernet link (links/eth/Netcom.h, links/eth/netifx.h have the operations).
// IPv4 addresses in network order (first octet first in memory).
#pragma pack(push, 1)
// One PC adapter address as the claim carries it (bytes 9..40).
struct AdapterEntry {
  uint32_t Address;
  uint32_t Mask;
  uint32_t Gateway;
  uint32_t DnsServer;
  uint32_t DhcpServer;
  uint32_t Flags;            // bit 2 DHCP enabled
  uint8_t Mac[6];
  uint8_t Zero[2];
};
static_assert(sizeof(AdapterEntry) == 32);

// One IPv4 unicast address of a PC adapter.
struct AdapterRecord {
  uint32_t InterfaceIndex;
  char AdapterName[150];     // zero-filled
  char16_t Description[150];
  char16_t FriendlyName[150];  // shown in the adapter combo
  uint8_t Zero[2];
  AdapterEntry Entry;
};
static_assert(sizeof(AdapterRecord) == 788);

// One drive that answered a discovery.
struct DriveListEntry {
  uint32_t Address;
  uint8_t Mac[6];
  char Name[12];             // 8-bit, zero-padded, not necessarily terminated
  uint8_t Zero[2];
};
static_assert(sizeof(DriveListEntry) == 24);

// The address the drive actually uses (object read of the Ethernet pages).
struct EthActualIpRecord {
  uint32_t Address;
  uint32_t Mask;
  uint32_t Gateway;
  uint8_t Rest[12];
};
static_assert(sizeof(EthActualIpRecord) == 24);
#pragma pack(pop)

// Bits of EthLinkState::EthFlags.
enum : uint8_t {
  ETH_DISCONNECT = 0x01,     // disconnect request: the cycle sends the disconnect datagram
  ETH_ADAPTERS_CHANGED = 0x02,
  ETH_CLAIM = 0x04,          // claim needed
  ETH_SET_IP = 0x08,         // the next claim carries the set-IP flag
};

constexpr uint16_t kMaxDiscoveredDrives = 100;

// Shared by the user-interface thread, the socket thread, the discovery
// workers and the adapter watcher. The plain blocks (SelectedDrive,
// SelectedAdapter, DriveList) are read and written only under the Ethernet
// link's state lock (NetStateLock in links/eth/Netcom.h); the rest is atomic.
struct EthLinkState {
  DriveListEntry SelectedDrive;            // the claim target
  AdapterEntry SelectedAdapter;            // all zero without an IPv4 address
  DriveListEntry DriveList[kMaxDiscoveredDrives];
  std::atomic<uint16_t> DiscoveredCount;
  std::atomic<uint8_t> DiscoveryFinished;  // bit 0
  std::atomic<uint16_t> AdapterCount;
  std::atomic<int16_t> SelectedAdapterIndex;
  std::atomic<uint32_t> DestAddress;       // network order
  std::atomic<uint16_t> DestPort;          // host order
  std::atomic<uint8_t> DestPortLearned;    // replies from another port are ignored once set
  std::atomic<uint16_t> LocalPort;         // kept for later connections
  std::atomic<uint8_t> SendSequence;       // 0..15
  std::atomic<uint8_t> RecvSequence;       // highest received
  std::atomic<uint8_t> TimeoutCount;       // consecutive
  std::atomic<uint16_t> ReplyTimeout;      // ms
  std::atomic<uint8_t> EthFlags;           // ETH_*
  std::atomic<uint8_t> FixedIpLink;        // the fixed-IP mode of the running connection
  std::atomic<uint32_t> ForeignDatagrams;  // ignored: not from the claimed drive
  std::atomic<uint32_t> DroppedReads;      // reads dropped for a bad datagram length
  EthActualIpRecord ActualIp;              // edit copy, under _VC2.ImageLock
  EthActualIpRecord ActualIpReadBack;      // written by the object read, under _VC2.ImageLock
};

// Bits of LinkFlags[0] and LinkFlags[1].
enum : uint8_t {
  LF0_LINK_UP = 0x01,
  LF0_IDENTITY_OK = 0x04,      // compatible identity accepted, identifying stops
  LF0_IDENTITY_FRESH = 0x08,   // consumed by the connect sequence
  LF0_ETH_CONNECT = 0x20,
  LF0_FW_COMPATIBLE = 0x40,
  LF1_IMAGE_READ = 0x04,
  LF1_NORMAL_COM = 0x08,
  LF1_ALARM_LOG = 0x10,
  LF1_BLOCK1 = 0x20,
  LF1_RESULT_BLOCK = 0x80,
};

// Bits of LinkRecords::LinkRequest (the link request byte of the flashing
// control).
enum : uint8_t {
  LREQ_BOOT_MODE = 0x01,       // microcontroller boot-mode download
  LREQ_FW_MISMATCH = 0x08,     // FirmwareMismatchFlag
};

// Bits of the DriveIdentity flags byte (mirrored in LinkRecords::IdentityFlags).
enum : uint8_t {
  IDF_BOOT_LOADER = 0x01,
  IDF_OLD_FIRMWARE = 0x04,
  IDF_ETHERNET = 0x08,
  IDF_BUSY = 0x10,
  IDF_LOADER_OVER_LINK = 0x20,
};

// The CMD_READ_LIST in transfer (one per link). Items point into the
// polling page's WatchList; the reply copies values through them, so the
// record is read and changed only under the line's ImageLock.
struct ReadListState {
  const WatchItem* Items;
  uint16_t Count;
  uint16_t Header;           // (mode << 6) & 0x1FF | entries & 0x3F
};

// The CMD_READ_OBJECT in transfer; same locking as the read list.
struct ObjectReadState {
  const WatchItem* Item;
  uint16_t ExpectedLength;
  uint16_t ModeWord;
};

// Image read in chunks (connect sequence); link thread only.
struct ImageReadState {
  uint16_t ExpectedOffset;
  uint16_t ExpectedCount;
  bool Active;               // a read is running; stray chunks are ignored otherwise
};

// A dump of drive memory into a file of the home folder; link thread only.
struct DumpState {
  uint32_t ExpectedAddress;
  std::FILE* File;           // null while no dump runs
  uint32_t Chunks;
};

// What the oscilloscope reply handlers keep per channel: the drive's scale
// value and the attribute word (bits 4..5 kind, bit 6 unsigned, bits 7..12
// bit number), as the CMD_SCOPE_START / CMD_SCOPE_STOP replies give them.
struct ScopeChannelFormat {
  int32_t DriveScale;
  uint16_t Attr;
};

// Ethernet capture chunk held back until the chunk before it arrives.
struct ScopePendingChunk {
  static constexpr uint16_t kMaxBytes = 1480;
  bool Pending;
  uint16_t Position;
  uint16_t Count;
  uint8_t Samples[kMaxBytes];
};

// Identity texts of the CANopen identity page, filled by the identity reply
// and by result blocks 4, 5 and 6. 8-bit texts, zero-filled.
struct CanIdentityRecord {
  uint32_t DeviceCode;
  uint16_t HardwareVersion;
  char Name[32];
  char VersionText[32];      // "Software Vers: 4.31.07"
  char Text1[32];            // result block 4
  char Text2[32];            // result block 5
  uint8_t Record[8];         // result block 6
};

// Result records of the VC2 procedures, filled by the CMD_REQ_BLOCK reply
// (one group per block code) under the line's ImageLock. The tables that
// the procedures share with their windows (cogging, dead time,
// identification) live in the VC2 tools record; these are the rest.
struct ProcedurePhasingResult {
  uint8_t Step;
  uint8_t State;
  uint8_t Data[4];
};
struct DrvProcedureResults {
  int32_t PosCalValue;                     // 2 (sent big-endian)
  uint8_t PosCalState;
  uint16_t I2tValue;                       // 3 (sent big-endian)
  uint8_t FieldbusBytes[2];                // 7
  ProcedurePhasingResult EncoderPhasing;   // 8
  ProcedurePhasingResult AbsPhasing;       // 10
  ProcedurePhasingResult ResolverPhasing;  // 12
  uint8_t CogStep, CogState;               // 9
  uint16_t CogValue16;
  uint32_t CogValue32;
  uint8_t SinCosStep, SinCosState;         // 13
  uint8_t SinCos[12];
  uint8_t DeadTimeStep, DeadTimeState;     // 14
  uint8_t DeadTime[12];
  uint8_t IndStep, IndState, IndKind;      // 15
  uint8_t IndHead[12];
  uint32_t IndValue1;                      // kind 1
  uint32_t IndValue2;                      // kind 2
  uint8_t IndRecord[2][132];               // kinds 3 and 4
  uint32_t IndRingValue[2];                // kind 5
  static constexpr uint16_t kIndRingSize = 200;
  uint8_t IndRing[kIndRingSize][8];
  uint16_t IndRingIndex;                   // next slot
  uint8_t IpmStep, IpmState, IpmKind;      // 16
  uint8_t IpmHead[12];
  uint32_t IpmValue[3];                    // kinds 1..3
  uint8_t LinStep, LinState;               // 17
  uint8_t LinResult[48];
};

// Drive-size table family chosen by the identity reply: the VC2 main frame
// maps it to its DriveSizeTableDescriptor.
enum : uint8_t {
  DRIVE_SIZE_FAMILY_OTHER = 0,
  DRIVE_SIZE_FAMILY_787587 = 1,
  DRIVE_SIZE_FAMILY_787600 = 2,   // 787600 and 787603
  DRIVE_SIZE_FAMILY_AFE = 3,
};

// The run state of a line's link thread (LinkRecords::LinkState and
// Vc1LinkState::LinkState).
enum LinkRunState : uint8_t { kLinkStopped = 0, kLinkCreated = 1, kLinkRunning = 2 };

// The field bus that controls a drive: its control source (the
// ControlSource words, a view's bus type, the VC1 control type).
enum FieldBusCode : uint16_t {
  kBusIo = 0,
  kBusModbus = 1,
  kBusCanOpen = 2,
  kBusEtherCat = 3,
  kBusProfinet = 4,
  kBusProfibus = 5,
  kBusEtherNetIp = 6,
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
  // DriveModelBits the link thread decodes status replies with: taken from
  // the settings when the link starts and from the drive's device code as
  // soon as its identity arrives; the link thread never reads the settings
  // byte the windows write.
  std::atomic<uint8_t> DecodeModelBits;
  std::atomic<uint8_t> FieldbusBoardCode;  // 1 CANopen/Modbus, 2 Profibus, 3 EtherCAT, 4 Profinet
  TerminalTextRing TerminalRing;

  // Live copy of the identity flags byte (IDF_*): read and changed across
  // threads (the busy bit is cleared by the main frame).
  std::atomic<uint8_t> IdentityFlags;
  // Byte 0 of the active line's status record as last parsed (boot loader,
  // write hold); the builders' guards and the queue read it.
  std::atomic<uint8_t> StatusFlags;
  std::atomic<uint8_t> DriveSizeFamily;    // DRIVE_SIZE_FAMILY_*
  ReadListState ReadList;                  // under the line's ImageLock
  ObjectReadState ObjectRead;              // under the line's ImageLock
  ImageReadState ImageRead;
  DumpState FlashDump;
  DumpState EepromDump;
  ScopeChannelFormat ScopeChannels[4];     // under _OscxVar.CaptureLock
  ScopePendingChunk ScopePending;          // link thread only
  CanIdentityRecord CanIdentity;           // under the line's ImageLock
};

// ---- VC1 serial line (links/serial/sercom.h has the operations)
struct WatchItem;

// Bits of Vc1LinkState::LinkFlags[0] and [1].
enum : uint8_t {
  VC1_LF0_LINKED = 0x01,           // the drive answers
  VC1_LF0_CONNECT_ANSWERED = 0x04, // the last connect frame was answered
  VC1_LF0_COM_ERROR = 0x08,        // kept by the VC1 main frame
  VC1_LF0_PORT_CONNECTED = 0x10,   // kept by the VC1 main frame
  VC1_LF0_COMPATIBLE = 0x20,       // firmware compatible
  VC1_LF0_ALARM = 0x80,            // kept by the VC1 main frame
  VC1_LF1_IMAGE_READ = 0x02,       // image read complete
  VC1_LF1_READ_LISTS = 0x04,       // read lists allowed (VC1 main frame)
  VC1_LF1_ALARM_LOG = 0x08,        // alarm log received
  VC1_LF1_BLOCK1 = 0x10,           // result block 1 received
  VC1_LF1_RESULT_BLOCK = 0x40,     // result block 2, 8, 9 or 10 received
};

// Bits of Vc1StatusRecord::Flags.
enum : uint16_t {
  VC1_ST_BOOT_LOADER = 0x01,
  VC1_ST_BOOT_HOLD = 0x04,         // held with bit 0 while the boot loader keeps the link
  VC1_ST_WRITE_HOLD = 0x08,
  VC1_ST_WAVEGEN = 0x10,
  VC1_ST_TEST_MODE = 0x20,
};

// Bit of Vc1LinkState::LineFlags.
enum : uint8_t { VC1_LINE_IDENTITY = 0x08 };

// Block transfer to a VC1 drive: filled by the VC1 send windows, advanced
// by the block-write builders and their acknowledgements. Data is the
// window's buffer of DataSize bytes; chunks are taken from
// Data[CurrentOffset], never beyond DataSize.
struct Vc1TransferDescriptor {
  std::atomic<uint16_t> TotalLength;
  std::atomic<uint16_t> ChunkLength;
  std::atomic<uint16_t> CurrentOffset;
  std::atomic<uint16_t> StartOffset;
  std::atomic<uint16_t> EndOffset;
  std::atomic<uint16_t> TargetAddress;   // CMD_WRITE_DATA
  const uint8_t* Data;
  uint32_t DataSize;
  std::atomic<uint8_t> Done;             // set when the last chunk was acknowledged
  std::atomic<uint8_t> Failed;           // a chunk could not be built (outside the data)
};

// Result blocks of VC1 drive procedures (CMD_REQ_BLOCK replies), host byte
// order; under _VC1.ImageLock.
struct Vc1ProcedureResults {
  uint8_t Block1[8];         // two 16-bit numbers, then 4 bytes as received
  uint16_t TransferResult;   // the second number of block 1
  int32_t Block2Value;
  uint8_t Block3[2];
  char Text1[32];            // block 4, zero-filled
  char Text2[32];            // block 5
  struct Record6 {
    uint32_t A;
    uint16_t B;
    uint16_t C;
  } Block6[3];
  uint8_t Block7;
  uint8_t Block8Byte;
  uint8_t Block8Status;
  uint16_t Block8Values[2];
  uint8_t Block9Byte;
  uint8_t Block9Status;
  uint16_t Block9Value16;
  uint32_t Block9Value32;
  uint8_t Ring[256];         // block 9 data
  uint16_t RingIndex;        // next byte of the ring
  uint16_t RingEnd;
  uint8_t RingFlags;         // bit3 data present
  uint8_t Block10Byte;
  uint8_t Block10Status;
  uint16_t Block10Values[2];
};

// Link state of the VC1 serial line. Atomics are read across threads;
// the rest is touched by one thread (noted) or under a named lock.
struct Vc1LinkState {
  std::atomic<uint8_t> LinkFlags[2];       // VC1_LF0_*, VC1_LF1_*
  std::atomic<uint8_t> LinkMode;           // 0 firmware download, 1 normal, 2 firmware check
  // Run state of TRD_SER_TX (what DevLinkState reports): 0 stopped,
  // 1 created, 2 running.
  std::atomic<uint8_t> LinkState;
  std::atomic<uint8_t> RxRun;              // run state of TRD_SER_RX
  std::atomic<uint8_t> RequestedMode;
  std::atomic<uint8_t> ModeChanged;
  // Request queue: head, tail and the in-transfer bookkeeping only under
  // QueueLock (a semaphore used as a mutex).
  TSemaphore* QueueLock;                   // QueueHead, QueueTail, InTransfer, InTransferOrphaned
  SerialRequest* QueueHead;
  SerialRequest* QueueTail;
  std::atomic<uint16_t> QueueCount;
  SerialRequest* InTransfer;               // the queued request being sent
  bool InTransferOrphaned;                 // removed while in transfer: freed by the sender
  SerialRequest* PollFrame;                // persistent, never linked
  SerialRequest* ConnectFrame;
  // Port and threads (links/serial/sercom.cpp).
  void* Port;                              // TSerialPort*, null while closed
  TEvent* StopEvent;
  TSemaphore* ReplySemaphore;
  void* TxThread;                          // TRD_SER_TX*
  void* RxThread;                          // TRD_SER_RX*
  std::atomic<uint32_t> BaudRate;
  std::atomic<uint32_t> ReplyTimeout;      // ms
  std::atomic<uint32_t> LastPortScan;
  std::atomic<uint32_t> ConnectTick;
  std::atomic<uint32_t> Successes;
  std::atomic<uint8_t> Tries;
  // Receive side (receive thread only, except the reset request).
  uint8_t RxBuffer[4000];
  uint16_t RxCount;
  uint32_t LastRxTick;
  std::atomic<uint8_t> RxResetRequest;     // set by the sender before each frame
  std::atomic<uint32_t> FramesRejected;    // bad check, unknown command, short payload
  std::atomic<uint32_t> RxBytesTotal;      // bytes received since set-up (diagnostics)
  // A retried exchange: a late reply to its first write may still come.
  std::atomic<uint8_t> RetryPending;
  std::atomic<uint8_t> RxDiscard;          // replies are dropped until the sender settles
  std::atomic<uint8_t> ConnectMissed;      // the last connect frame went unanswered
  std::atomic<uint32_t> FramesDiscarded;
  // Command of the frame last written: only a frame that answers it is
  // taken as the reply (0xFF: none out).
  std::atomic<uint8_t> RequestOut;
  // Image read.
  std::atomic<uint16_t> ImageReadOffset;
  std::atomic<uint16_t> ImageReadLength;
  std::atomic<uint8_t> ImageReadActive;
  std::atomic<uint16_t> QueueMark;
  uint8_t ImageAssembly[2412];             // receive thread only
  // The CMD_READ_LIST in flight; under _VC1.ImageLock.
  const WatchItem* ReadListItems;
  uint16_t ReadListCount;
  uint8_t ReadListHeader;
  std::atomic<uint8_t> ReadListPending;
  // Reply length filter, 16.16 fixed point.
  std::atomic<int32_t> ReplyLengthInt;
  std::atomic<uint16_t> ReplyLengthFrac;
  // Drive status and identity.
  std::atomic<uint16_t> StatusFlags;       // mirror of Status.Flags
  std::atomic<uint16_t> StatusLength;      // 28 once the identity was read
  Vc1Identity Identity;                    // under _VC1.ImageLock
  std::atomic<uint16_t> FirmwareVersion;   // major * 256 + minor
  std::atomic<uint8_t> BootLoaderVersion[2];
  std::atomic<uint32_t> DeviceCode;
  std::atomic<uint32_t> IdentityWord2;
  char DriveName[32];                      // under _VC1.ImageLock
  char VersionText[32];                    // "Software Vers: 3.22"
  std::atomic<uint8_t> DriveSizeTable;     // 1 six rows (787544), 0 five rows
  std::atomic<uint8_t> LineFlags;          // VC1_LINE_IDENTITY
  // Shared with the VC1 main frame and tools.
  std::atomic<uint8_t> RemoteFlag;
  std::atomic<uint8_t> ControlWord;
  std::atomic<uint8_t> RunState;
  std::atomic<uint8_t> UnstoredChanges;
  std::atomic<uint8_t> ChunkSent;
  std::atomic<uint8_t> FlashBootProtocol; // mode 0: 1 boot protocol, 0 container
  std::atomic<uint8_t> ProcedureStatus;
  Vc1TransferDescriptor Transfer;
  Vc1ProcedureResults Results;             // under _VC1.ImageLock
  // Oscilloscope stream (receive thread only).
  uint8_t ScopeStatusAssembly[28];
  uint8_t PackedStream[512];
  uint16_t PackedLength;
  uint16_t PackedCursorByte;
  uint8_t PackedCursorBit;
  TerminalTextRing TerminalRing;
};

// The one firmware version rule of every feature test: (major, minor)
// compared as a pair, so 5.00 comes after 4.31.
constexpr bool FirmwareAtLeast(uint8_t major, uint8_t minor, uint8_t wantMajor, uint8_t wantMinor) {
  return major != wantMajor ? major > wantMajor : minor >= wantMinor;
}
