// The simulated VC2 drive (and its AFE variant): the drive side of the VC2
// and AFE message layers over USB and Ethernet, for link, page and
// end-to-end tests. It plugs into the simulation harness (TSimDrive) as its
// peer and speaks the real wire protocols:
//
//   USB       one request message per bulk OUT transfer, one reply per
//             request on bulk IN; the vendor control request (type 0xC2,
//             request 0) answered with the 76-byte device information.
//   Ethernet  discovery (06 00 99 77 AA 55 -> reply marked 55 AA 77 99) and
//             the 41-byte claim on the discovery port; datagrams with the
//             3-byte datagram header on the data port, every message in
//             them answered, the replies packed into datagrams of at most
//             1480 bytes that carry the request's sequence number and an
//             order byte 0, 1, ...
//
// Starting one in a test:
//
//   TSimVc2Drive sim;                        // VC2, default image and identity
//   ASSERT_TRUE(sim.StartUsb());             // listed as usb#vid_1209&pid_0001#249-n
//   ... the tool opens sim.UsbPath() ...
//
//   TSimVc2Drive sim;
//   ASSERT_TRUE(sim.StartEthernet());        // free loopback ports
//   sim.DiscoveryPort(), sim.DataPort()      // point the tool's settings here;
//                                            // discovery also hears 127.255.255.255
//
//   TSimVc2Drive afe(SimLine::Afe);          // the AFE variant (USB)
//
// Test controls (thread-safe, at any time): image fields (SetImageU16 ...),
// status bits (SetWriteHold, SetAlarmWord, SetStatusBit), identity
// (SetFirmware, SetBootLoader, SetDeviceCode ...), queued drive texts
// (QueueText), result blocks, the claim behaviour, reply hooks; and the log
// of every received message (Received, ReceivedCount, WaitForCommand).
// Faults (drop, delay, corrupt, truncate, unplug) are the harness's:
// sim.Drive().DropReplies(1) and so on.
//
// Variables named by CMD_WRITE_VAR, CMD_READ_LIST and CMD_READ_OBJECT are
// found by their bus key in the line's parameter tables (the same data the
// tool's dictionary is generated from), or in variables a test adds with
// AddVariable (looked at first). A key of the list's bus that the main
// table lacks is looked up in the extra table (image header, bus words,
// live values), and the other way round for column kind 0.
//
// Known-keys-only mode (SetKnownKeysOnly, or FVS_SIM_KNOWN_KEYS=1 in the
// environment when the drive is made): the drive knows only the keys the
// tables mark as given, as a real drive does; any other key is answered as
// an unknown variable (CMD_WRITE_VAR result 1, no bit in a read list, an
// empty object). The CMake helper fvs_test_known_keys runs a test folder a
// second time in this mode.
//
// How this drive answers where the wire format leaves it free:
//   - defaults: VC2 device code 787600 (model 2, Ethernet fitted), firmware
//     4.39 build 2, board code 1; AFE 0xAFEC0490, firmware 4.39. The image
//     carries the data version in bytes 2..3, the name "SIM-VC2" at 1280
//     (AFE: "SIM-AFE" at 212) and a few plausible parameters (58, 204, 222, 1292, 1374,
//     1376, 1466 ...). Status all zero.
//   - CMD_POLL gets the status (48 bytes VC2, 44 AFE), or the next queued
//     text (CMD_TERMINAL reply; model 787603 packs several, each behind a
//     length byte) or queued CMD_FILE_STREAM reply. CMD_TERMINAL gets a
//     queued text or an empty one (echo on request).
//   - CMD_WRITE_VAR reply: [2] 0 written, 1 no such variable, 2 size other
//     than the variable's, 3 read only; [3..4] the key. Limits are not
//     checked. The store flag also writes the permanent copy.
//   - CMD_WRITE_BLOCK reply: offset and length (big-endian) and a result
//     byte (0 done, 1 refused: length or range wrong). A last chunk with the
//     store flag copies the whole transfer to the permanent copy; result
//     block 1 then reads total = done = bytes transferred.
//   - CMD_READ_LIST: at most 32 entries (the bitmap's width); in Modbus lists
//     the entry of a 32-bit value's first register (key - 1, sub 0) right
//     after it gets its bit and no bytes (the value went whole).
//   - CMD_SET_PROC, CMD_WAVEGEN and commands the drive does not know get the
//     status reply (SetUnknownPolicy for none; SetProcReplyText: a text for
//     CMD_SET_PROC). Requests whose length does
//     not fit their command get no reply (MalformedCount).
//   - CMD_REQ_BLOCK: status part 40 bytes for 787600/787603, 32 for the other
//     VC2 models, 44 on the AFE; blocks are zero-filled until a test sets
//     them.
//   - Boot loader: answers CMD_CONNECT, CMD_POLL and CMD_FW_CONTAINER (status
//     reply with the step result in bits 4..5), the status for anything
//     else; the end message leaves it. Running firmware: CMD_FW_CONTAINER
//     gets the loader status byte; the end message alone is a restart
//     request into the boot loader. The end message is never answered.
//   - CANopen store (1010h.1 written with "save", 65766173h, by its
//     CANopen key): the drive copies its image to the permanent copy,
//     raises the write-hold bit (status byte 0 bit 3) and reports the
//     store's progress in block 6 (u32 value, u16 progress, u16 maximum
//     100) until the store duration has passed; then the progress is full
//     and the bit falls.
//   - Ethernet: the claim is accepted unless the drive is held by another
//     PC (status 1) or asks for set-IP (status 4); a datagram with the
//     disconnect flag frees the claim and is not answered.
//
// Scripted procedures: CMD_SET_PROC (mode, 1) starts the script of the
// mode (built in for dead time 15, induction motor 16, IPM motor 17 and the
// phasings 7, 9 and 12 (SimVc2Phasing.h), or one a test sets): the test-mode bit (status byte 0 bit 5) goes on and the
// script's result block steps through its payloads, one step per
// CMD_REQ_BLOCK of that block (the last step stays; test mode goes off once
// it has been sent). (mode, 0) stops it: test mode off, the block back to
// state 0 and procedure code 0. A test can make the drive refuse starts,
// raise an alarm at a step, or fall silent (no reply to anything) at a step,
// or stop answering only the requests for the script's block from a step on
// while everything else is answered. The AFE runs its grid phase procedure
// (mode 6, block 7; SimAfeGridPhase.h) built in.
//
// Hooks and the state lock: the reply hook runs on the drive thread without
// the state lock, so it may call this object; callbacks given to
// Drive().WithImage must not.
#pragma once
#include "tests/sim/SimMovingWords.h"
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/io/Udp.h"
#include "tests/sim/SimDrive.h"
#include "tests/sim/vc2/SimDriveText.h"
#include "tests/sim/vc2/SimVc2Protocol.h"

struct VarDescriptor;

enum class SimLine : uint8_t { Vc2, Afe };

// One message the drive received (header included).
struct SimVc2Message {
  SimTransport transport = SimTransport::Usb;
  uint8_t command = 0;
  std::vector<uint8_t> bytes;
  uint8_t sequence = 0;  // Ethernet: sequence number of its datagram
  int64_t ms = 0;        // steady-clock milliseconds at receipt
};

struct SimEthOptions {
  uint32_t address = 0;         // network order, loopback only; 0 = 127.0.0.1
  uint16_t discoveryPort = 0;   // 0 picks a free port (53760 may be taken)
  uint16_t dataPort = 0;        // 0 picks a free port (49408 may be taken)
  bool listenBroadcast = true;  // also hear discovery and claim on 127.255.255.255
  // 0: data replies leave from the data port. Otherwise they leave from
  // this port (0xFFFF: a free one), like a drive that answers from a port
  // of its own; the harness faults do not apply to those replies.
  uint16_t replyPort = 0;
};

// One more drive answering a discovery (see AddDiscoveryEntry).
struct SimDiscoveryEntry {
  std::array<uint8_t, 6> mac{};
  uint32_t address = 0;  // network order
  std::string name;      // at most 12 characters
};

struct SimProcCall {
  uint8_t code = 0;
  uint16_t value = 0;
};

class TSimVc2Drive : public ISimPeer {
 public:
  // Replies built for one request message; a hook may change, remove or add
  // messages (each a whole message with its header word).
  using ReplyHook = std::function<void(const SimVc2Message& request, std::vector<std::vector<uint8_t>>& replies)>;
  // Four channel values of the capture sample at ring position `pos`.
  using ScopeSampleFn = std::function<void(uint32_t pos, int32_t out[4])>;
  enum class UnknownPolicy : uint8_t { StatusReply, NoReply };

  explicit TSimVc2Drive(SimLine line = SimLine::Vc2);
  ~TSimVc2Drive() override;
  TSimVc2Drive(const TSimVc2Drive&) = delete;
  TSimVc2Drive& operator=(const TSimVc2Drive&) = delete;

  // The harness: faults, counters, raw image access.
  TSimDrive& Drive() { return *drive_; }
  SimLine Line() const { return line_; }

  // ---- transports
  // location "<bus>-<ports>", empty: a fresh one of our own ("249-n").
  bool StartUsb(const std::string& location = {}, uint16_t vendorId = 0, uint16_t productId = 1);
  std::string UsbPath() const;
  bool StartEthernet(const SimEthOptions& options = {});
  uint16_t DiscoveryPort() const;
  uint16_t DataPort() const;
  uint16_t ReplyPort() const;  // the port data replies leave from
  // From now on data replies leave from a new port of the drive's address
  // (as after a restart of its network side); requests are still heard on
  // the data port and on the new one. Returns the new port, 0 on failure.
  uint16_t SwitchReplyPort();
  uint32_t Address() const;    // network order

  // ---- the image (8184 bytes) and the drive's permanent copy
  void ResetImage();  // the default content
  std::vector<uint8_t> ReadImage(std::size_t offset, std::size_t count) const;
  bool WriteImage(std::size_t offset, const std::vector<uint8_t>& bytes);
  uint8_t ImageU8(std::size_t offset) const;
  uint16_t ImageU16(std::size_t offset) const;
  uint32_t ImageU32(std::size_t offset) const;
  void SetImageU8(std::size_t offset, uint8_t v);
  void SetImageU16(std::size_t offset, uint16_t v);
  void SetImageU32(std::size_t offset, uint32_t v);
  // What writes with the store flag put into permanent memory (starts as
  // the default image).
  std::vector<uint8_t> SavedImage() const;
  // A drive whose fields hold the widest value their type can carry: every
  // image and live field of the line's tables gets its type's extreme
  // (unsigned the largest, 65535; signed the most negative, -32768), the
  // one with the most digits, hexadecimal ones included. Floats, texts,
  // the image's first five bytes (size code, data version) and bytes an
  // earlier row filled keep what they held. The permanent copy follows.
  void FillWidestValues();
  // The block of live values outside the image (2668 bytes VC2, 1328 AFE).
  std::vector<uint8_t> Live() const;
  bool WriteLive(std::size_t offset, const std::vector<uint8_t>& bytes);

  // ---- status record (48 bytes VC2, 44 AFE) as the drive sends it; byte 3,
  // the control type the drive runs, follows a write of 140 under I/O control
  // and of 6404 under Modbus or EtherNet/IP
  std::vector<uint8_t> Status() const;
  bool SetStatusBytes(std::size_t offset, const std::vector<uint8_t>& bytes);
  void SetStatusBit(std::size_t byteIndex, unsigned bit, bool on);
  void SetWriteHold(bool on);  // VC2 byte 0 bit 3, AFE byte 0 bit 1
  void SetAlarmWord(uint32_t word);  // bytes 4..7
  // Remote control (CMD_SET_PROC mode 3 on the VC2, 2 on the AFE): a drive
  // that accepts it clears status-word bit 9 (byte 9 bit 1) on value 0 and
  // sets it on value 1; by default the drive never changes hands and the
  // bit stays as set. The AFE reports the word of CMD_SET_PROC mode 3 as
  // its forced inputs (status bytes 30..31); under Modbus a forced input
  // with a power function switches it on (SimAfeInputs.cpp).
  void SetRemoteAccept(bool on);
  // The state machine of the drive's fieldbus profile (SimVc2BusStates.h,
  // chosen by the ControlSource at image 90): on, the status word (bytes
  // 8..9) starts in the profile's switch-on-disabled state and follows the
  // writes of the profile's control word, which the drive reports as the
  // control word in effect (bytes 10..11). Off by default: the status word
  // stays as a test sets it.
  void SetBusStates(bool on);
  // A fault stops the drive: the profile's fault state until the master
  // resets it through the control word.
  void SetBusFault();
  uint16_t StatusWord() const;   // bytes 8..9
  uint16_t ControlWordInEffect() const;  // bytes 10..11

  // ---- identity (56 bytes) and USB device information (76 bytes)
  std::vector<uint8_t> Identity() const;
  bool SetIdentityBytes(std::size_t offset, const std::vector<uint8_t>& bytes);
  void SetFirmware(uint8_t major, uint8_t minor, uint8_t build);
  void SetDeviceCode(uint32_t code);
  void SetHardwareVersion(uint16_t v);
  void SetIdentityFlags(uint8_t flags);  // byte 18 (bit 0 follows SetBootLoader)
  uint8_t IdentityFlags() const;
  void SetIdentityName(const std::string& name);  // bytes 20..53
  void SetFieldbusBoard(uint8_t code);             // byte 58 of the connect reply
  // The drive runs its boot loader: identity flag bit 0, status byte 0 bit
  // 0, device information status bit 0.
  void SetBootLoader(bool on);
  bool BootLoader() const;
  // The 12-byte drive name (image offset 1280 on the VC2, 212 on the AFE;
  // also the name of the device information and of the discovery reply).
  void SetDriveName(const std::string& name);
  std::vector<uint8_t> UsbInfo() const;
  void SetUsbAccessBits(uint8_t bits);  // status word bits 1..2 of the device information
  void SetUsbInfoAnswers(bool on);      // false: the vendor request is not answered

  // ---- variables
  // kind: 0 extra table, 1 Modbus/I-O, 2 CANopen/EtherCAT, 3 Profinet,
  // 4 Profibus, 5 EtherNet/IP. live: offset in the live block.
  void AddVariable(uint8_t kind, uint16_t key, uint8_t sub, uint32_t offset, uint8_t size, bool live = false);
  // Only the keys the tables mark as given (variables added by AddVariable
  // stay known).
  void SetKnownKeysOnly(bool on);
  bool KnownKeysOnly() const;
  struct VarRef {
    bool live = false;
    bool constant = false;  // a number-of-entries row: read only
    uint32_t offset = 0;
    uint8_t size = 0;
    uint32_t constValue = 0;
  };
  bool ResolveVariable(uint8_t kind, uint16_t key, uint8_t sub, VarRef& out) const;

  // ---- drive texts: sent in place of a status reply to the next poll, or
  // as the reply to CMD_TERMINAL
  void QueueText(const SimDriveText& text);
  void QueueText(const std::string& plain);
  // VC2: a CMD_FILE_STREAM reply (sub-code 0 text for the drive text file,
  // 1 close it).
  void QueueFileStream(uint8_t subCode, const SimDriveText& text = SimDriveText());
  std::size_t PendingTexts() const;
  std::string TypedCharacters() const;  // characters of CMD_TERMINAL requests
  void SetTerminalEcho(bool on);        // answer a typed character with itself

  // ---- result blocks (CMD_REQ_BLOCK), procedures, generator
  void SetResultBlock(uint8_t code, const std::vector<uint8_t>& block);
  std::vector<uint8_t> ResultBlock(uint8_t code) const;
  std::vector<SimProcCall> Procedures() const;
  std::vector<std::vector<uint8_t>> WaveGenRequests() const;  // payloads

  // How long a CANopen store lasts (default 400 ms; 0xFFFFFFFF: it never
  // ends) and whether one runs.
  void SetStoreDuration(uint32_t ms);
  bool Storing() const;
  // Stores begun by a write of "save" to 1010h.1 (VC2 and AFE).
  uint32_t StoresStarted() const;

  // ---- scripted procedures
  struct ProcScript {
    uint8_t block = 0;                       // result block the script steps
    std::vector<std::vector<uint8_t>> steps;  // payloads, in order
  };
  void SetProcScript(uint8_t mode, ProcScript script);  // replaces the built-in one
  // The 256-byte dead-time table the built-in scripts send (default: a pattern).
  void SetProcTable(const std::vector<uint8_t>& table);
  std::vector<uint8_t> ProcTable() const;
  void SetProcRefuse(bool on);                       // starts are answered, nothing runs
  void SetProcAlarmAt(unsigned step, uint32_t word);  // alarm word once that step is sent
  void SetProcSilentAt(unsigned step);               // no reply at all from that step on
  // The requests for the running script's block go unanswered from that
  // step on (0: at once); ~0u answers them again.
  void SetProcBlockSilentAt(unsigned step);
  bool ProcRunning() const;
  unsigned ProcStep() const;                         // steps sent so far

  // ---- oscilloscope
  void SetScopeRingSize(uint16_t samples);
  void SetScopeSamplesPerReply(uint8_t n);
  void SetScopeSampleFn(ScopeSampleFn fn);
  void SetScopeChannel(int channel, uint32_t scale, uint16_t attr);
  bool ScopeRunning() const;
  std::array<uint8_t, 4> ScopeSignals() const;
  uint16_t ScopeTimeBase() const;
  unsigned ScopeRefused() const;  // starts or stops refused for an unknown signal code

  // ---- dumps and firmware
  void SetFlashSize(uint32_t bytes);  // from 0xFFF80000; default 4096
  // Step result the boot loader reports in status bits 4..5 (2 done, 3 failed).
  void SetBootStepResult(uint8_t result);
  unsigned FirmwareRecords() const;   // firmware records received
  unsigned FirmwareUpdates() const;   // transfers ended with the end message
  void SetLoaderStatus(uint8_t status);  // reply byte of CMD_FW_CONTAINER (default 1)
  // false: the running firmware ignores the restart request (no loader comes).
  void SetRestartIntoLoader(bool on);

  // ---- Ethernet behaviour
  void SetMac(const std::array<uint8_t, 6>& mac);
  std::array<uint8_t, 6> Mac() const;
  void SetHeldByOther(bool on);      // claims get status bit 0 (unless they carry set-IP)
  void SetAskSetIp(bool on);         // claims without set-IP get status bit 2
  // Runs once, on the drive thread under the state lock, when the next
  // claim arrives and before it is answered (what the PC does meanwhile);
  // it must not call this object.
  void OnNextClaim(std::function<void()> f);
  void SetDiscoveryAnswers(bool on);
  // The harness binds each port once, so several drives cannot share one
  // discovery port: a discovery is answered here for more drives, each
  // reply its own datagram after the drive's own.
  void AddDiscoveryEntry(const SimDiscoveryEntry& entry);
  void ClearDiscoveryEntries();
  void SetRequireClaim(bool on);     // data from a PC that has not claimed is ignored
  bool Claimed() const;
  uint32_t OwnerAddress() const;
  std::vector<uint8_t> LastClaim() const;
  void SetMaxDatagram(std::size_t bytes);   // reply datagrams (default 1480)
  void SetReverseDatagramOrder(bool on);    // send split replies last first
  uint8_t LastSequence() const;

  // ---- behaviour
  void SetUnknownPolicy(UnknownPolicy p);
  // Replies a drive may give instead of the usual one: CMD_SET_PROC
  // answered with a terminal text instead of the status; every n-th poll
  // answered with a header-only message of `code` (n 0 ends it); every read
  // list answered with a header-only message of `code` (0xFF ends it). On
  // the AFE line 2 and 32..34 are such acknowledgements.
  void SetProcReplyText(bool on);
  void SetPollAckEvery(unsigned n, uint8_t code);
  // A running drive: the values of its status record (VC2 speed, current,
  // turns and position in turn; AFE the values at 12..15 and the first
  // analog input) change at every poll, each holding the count of polls,
  // while its flags, alarm and state words stay.
  void SetValuesMoveEveryPoll(bool on);
  // A running drive whose state words change: at every poll the status
  // and control words (status record 8 and 10, on both lines) step their
  // count of polls (tests/sim/SimMovingWords.h); the other bits stay.
  // Independent of the values above.
  void SetWordsMoveEveryPoll(bool on);
  // The same counting in the whole word (SimWordCount::WholeWord): bit 0
  // flips at every poll.
  void SetWordsMoveEveryPoll(bool on, SimWordCount count);
  // The same for the status word alone (SimMovingWords::StatusOnly): the
  // control word stays.
  void SetWordsMoveEveryPoll(bool on, SimWordCount count, SimMovingWords which);
  // Polls counted by the moving words so far.
  uint32_t MovingPolls();
  void SetReadListAck(uint8_t code);
  void SetSilent(uint8_t command, bool on);  // no reply to that command
  void SetReplyHook(ReplyHook hook);

  // ---- what the drive received
  std::vector<SimVc2Message> Received() const;
  std::vector<SimVc2Message> Received(uint8_t command) const;
  unsigned ReceivedCount(uint8_t command) const;
  unsigned ReceivedTotal() const;
  // What arrived after the first `total` messages (a ReceivedTotal() taken
  // before): the log keeps only its newest messages, so a position in
  // Received() moves once it is full.
  std::vector<SimVc2Message> ReceivedSince(unsigned total) const;
  // Waits until `count` messages of that command arrived since the last
  // ClearLog; false after ms.
  bool WaitForCommand(uint8_t command, unsigned count, uint32_t ms) const;
  void ClearLog();
  // Raw datagrams of the Ethernet ports (discovery, claim, data).
  std::vector<std::vector<uint8_t>> ReceivedDatagrams() const;
  // Requests the drive threw away (bad length, bad header, unknown format).
  unsigned MalformedCount() const;

  // ---- ISimPeer
  void OnRequest(TSimDrive& drive, const SimRequest& request, SimReplies& replies) override;
  bool OnControl(TSimDrive& drive, const UsbSetupPacket& setup, std::vector<uint8_t>& data) override;
  void OnLinkReset(TSimDrive& drive, SimTransport transport) override;

 private:
  using Bytes = std::vector<uint8_t>;
  struct PendingText {
    bool fileStream = false;
    Bytes bytes;  // text message; file stream: sub-code then text
  };
  struct VarKey {
    uint8_t table;  // 0 main, 1 extra, 2 added by a test
    uint8_t column;
    uint16_t key;
    uint8_t sub;
    bool operator<(const VarKey& o) const {
      return std::tie(table, column, key, sub) < std::tie(o.table, o.column, o.key, o.sub);
    }
  };
  struct VarRow {
    VarRef ref;
    uint8_t span = 0;
    const VarDescriptor* row = nullptr;  // null for variables a test added
  };

  bool IsVc2() const { return line_ == SimLine::Vc2; }
  std::size_t NameOffset() const;
  // Scripted procedures (state lock held).
  ProcScript BuiltInScript(uint8_t mode) const;
  void ProcCommand(uint8_t mode, uint16_t value);
  // The AFE clears its alarm memory (image bytes 4..20) on procedure 0
  // with value 1 (SimAfeAlarmLog.cpp).
  void AfeAlarmLogCommand(uint8_t code, uint16_t value);
  // The AFE's inputs forced by procedure 3 power it on under Modbus
  // (SimAfeInputs.cpp; state lock held).
  void AfeInputCommands(uint16_t forced);
  void ProcBeforeBlock(uint8_t code);
  std::size_t StatusSize() const;
  void BuildIndex();
  void DefaultImage();  // image and its permanent copy
  void DefaultState();  // status, identity, live block, result blocks
  void HandleUsb(const SimRequest& r, SimReplies& replies);
  void HandleDiscoveryPort(const SimRequest& r, SimReplies& replies);
  void HandleDataPort(TSimDrive& d, const SimRequest& r, SimReplies& replies);
  // One request message; replies appended. Takes the state lock itself and
  // runs the hook without it.
  void Dispatch(simvc2::HeaderLayout l, SimTransport t, uint8_t seq, const uint8_t* m, std::size_t n,
                std::vector<Bytes>& out);
  void Answer(simvc2::HeaderLayout l, SimTransport t, const uint8_t* m, std::size_t n, std::vector<Bytes>& out);
  void Log(SimTransport t, uint8_t cmd, const uint8_t* m, std::size_t n, uint8_t seq);

  Bytes StatusReply(simvc2::HeaderLayout l) const;
  Bytes TextReply(simvc2::HeaderLayout l, std::size_t maxMessage);
  Bytes ConnectReply(simvc2::HeaderLayout l) const;
  Bytes ReadBlockReply(simvc2::HeaderLayout l, const uint8_t* m, std::size_t maxChunk);
  Bytes WriteVarReply(simvc2::HeaderLayout l, const uint8_t* m);
  Bytes WriteBlockReply(simvc2::HeaderLayout l, const uint8_t* m, std::size_t n);
  Bytes RequestBlockReply(simvc2::HeaderLayout l, uint8_t code) const;
  Bytes ScopeDataReply(simvc2::HeaderLayout l, const uint8_t* m);
  Bytes ScopeChannels() const;
  Bytes ReadListReply(simvc2::HeaderLayout l, const uint8_t* m, std::size_t n, std::size_t maxMessage);
  Bytes ReadObjectReply(simvc2::HeaderLayout l, const uint8_t* m, std::size_t maxMessage);
  Bytes DumpReply(simvc2::HeaderLayout l, uint8_t cmd, const uint8_t* m);
  Bytes DictEntryReply(simvc2::HeaderLayout l, const uint8_t* m) const;
  bool FwContainer(simvc2::HeaderLayout l, const uint8_t* m, std::size_t n, std::vector<Bytes>& out);

  bool Resolve(uint8_t kind, uint16_t key, uint8_t sub, bool pair, VarRow& out) const;
  // CANopen store (state lock held): started by the write of 1010h.1,
  // stepped before each answer.
  void StartStore(uint32_t value);
  void StoreStep();
  uint8_t StoreBlock() const;
  uint8_t StoreBusyBit() const;
  bool ReadVar(const VarRef& v, uint8_t* out, std::size_t size) const;
  bool WriteVar(const VarRef& v, const uint8_t* in, std::size_t size, bool store);

  const SimLine line_;
  mutable std::mutex m_;
  mutable std::condition_variable logCv_;

  // drive state
  Bytes saved_;
  Bytes live_;
  Bytes status_;
  Bytes identity_;
  uint8_t board_ = 1;
  uint8_t usbAccessBits_ = 0;
  bool usbInfoAnswers_ = true;
  std::map<VarKey, VarRow> vars_;
  bool knownKeysOnly_ = false;
  std::deque<PendingText> texts_;
  std::string typed_;
  bool echo_ = false;
  std::map<uint8_t, Bytes> blocks_;
  std::vector<SimProcCall> procs_;
  std::vector<Bytes> wavegen_;
  // block write in progress
  bool blockActive_ = false;
  uint32_t blockStart_ = 0;
  uint32_t blockBytes_ = 0;
  // oscilloscope
  uint16_t scopeRing_ = 4096;
  uint8_t scopePerReply_ = 16;
  ScopeSampleFn scopeFn_;
  std::array<uint8_t, 4> scopeSignals_{};
  uint16_t scopeTimeBase_ = 0;
  unsigned scopeRefused_ = 0;
  uint8_t HighestScopeSignal() const;  // under m_
  bool scopeRunning_ = false;
  std::array<std::pair<uint32_t, uint16_t>, 4> scopeChannels_{};
  // dumps and firmware
  uint32_t flashSize_ = 4096;
  uint8_t bootStepResult_ = 2;
  uint8_t loaderStatus_ = 1;
  bool loaderTransfer_ = false;
  bool restartIntoLoader_ = true;
  unsigned fwRecords_ = 0;
  unsigned fwUpdates_ = 0;
  // Ethernet
  std::array<uint8_t, 6> mac_{{0x02, 0x53, 0x49, 0x4D, 0x00, 0x01}};
  uint32_t address_ = 0;
  uint16_t discoveryPort_ = 0;
  uint16_t dataPort_ = 0;
  uint16_t replyPort_ = 0;
  uint16_t switchedPort_ = 0;  // a port taken by SwitchReplyPort: it also hears requests
  bool heldByOther_ = false;
  bool askSetIp_ = false;
  bool discoveryAnswers_ = true;
  std::vector<SimDiscoveryEntry> discoveryExtra_;
  bool requireClaim_ = false;
  bool claimed_ = false;
  std::function<void()> onNextClaim_;
  uint32_t owner_ = 0;
  Bytes lastClaim_;
  std::size_t maxDatagram_ = simvc2::kDatagramMax;
  bool reverseOrder_ = false;
  uint8_t lastSeq_ = 0;
  // CANopen store
  bool storing_ = false;
  uint32_t stores_ = 0;
  uint32_t storeMs_ = 400;
  std::chrono::steady_clock::time_point storeStart_{};
  // scripted procedures
  std::map<uint8_t, ProcScript> procScripts_;
  Bytes procTable_;
  bool procRefuse_ = false;
  bool remoteAccept_ = false;
  bool busStates_ = false;
  // Bus state machine (state lock held): the answer to a written control word.
  void ControlTypeWritten(const VarRef& ref, const uint8_t* value, std::size_t size);
  void BusControlWordWritten(const VarRef& ref, const uint8_t* value, std::size_t size);
  void FieldbusFlagsWritten(const VarRef& ref, const uint8_t* value, std::size_t size);
  bool procRunning_ = false;
  uint8_t procMode_ = 0;
  ProcScript procActive_;
  unsigned procStep_ = 0;
  unsigned procAlarmStep_ = ~0u;
  uint32_t procAlarmWord_ = 0;
  unsigned procSilentStep_ = ~0u;
  bool procSilent_ = false;
  unsigned procBlockSilentStep_ = ~0u;
  bool procBlockMuted_ = false;  // this block request goes unanswered
  // behaviour
  UnknownPolicy unknown_ = UnknownPolicy::StatusReply;
  bool procReplyText_ = false;
  unsigned pollAckEvery_ = 0;
  uint8_t pollAckCode_ = 0;
  unsigned polls_ = 0;
  bool valuesMove_ = false;
  bool wordsMove_ = false;
  uint32_t movingPolls_ = 0;
  SimWordCount wordCount_ = SimWordCount::UpperBits;
  SimMovingWords movingWords_ = SimMovingWords::Both;
  uint8_t readListAck_ = 0xFF;
  std::array<bool, 64> silent_{};
  ReplyHook hook_;
  // log
  std::deque<SimVc2Message> log_;
  std::array<unsigned, 64> counts_{};
  unsigned total_ = 0;
  std::deque<Bytes> datagrams_;
  unsigned malformed_ = 0;
  // USB
  std::string usbLocation_;

  // Last: stopped (and its thread joined) before the state above goes.
  std::unique_ptr<TSimDrive> drive_;
};
