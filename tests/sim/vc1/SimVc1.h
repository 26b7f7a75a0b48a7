// A simulated VC1 drive on the far end of a pseudo-terminal.
//
// It reads the serial frames of the VC1 line as the drive does:
//   [length][command][payload][CRC-16/MODBUS low byte first]
// and answers each correct request with one frame. Numbers on the wire and
// in its 2412-byte variable block are most significant byte first. This is
// a reading of the protocol of its own; it shares only the CRC with the
// tool.
//
//   TSimVc1 sim;                 // image of 2412 bytes, firmware 3.22
//   sim.Start("ttyVC1SIM");      // listed by the serial layer under that name
//   ... the tool connects to "ttyVC1SIM" ...
//
// Requests are logged (whole frames, check bytes included). Faults: the
// harness's own (Drive().DropReplies, CorruptNextReply, ...) act on every
// reply; the filters below pick replies by their request.
#pragma once
#include "tests/sim/SimMovingWords.h"
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sim/SimDrive.h"
#include "sim/vc1/SimVc1Phasing.h"
#include "sim/vc1/SimVc1Calib.h"

namespace simvc1 {

class TPackedScope;  // sim/vc1/SimVc1Packed.h

enum : uint8_t {
  POLL = 0,
  TERMINAL = 1,
  READ_BLOCK = 3,
  WRITE_VAR = 4,
  READ_ALARM_LOG = 5,
  WRITE_BLOCK = 6,
  REQ_BLOCK = 7,
  SET_PROC = 8,
  SEND_DATA = 9,
  FW_CONTAINER = 2,
  CONNECT = 10,
  SCOPE_DATA = 11,
  SCOPE_START = 12,
  WAVEGEN = 14,
  WRITE_DATA = 18,
  READ_LIST = 30,
};

constexpr std::size_t kImageSize = 2412;

// A frame with its check bytes.
std::vector<uint8_t> MakeFrame(uint8_t command, const std::vector<uint8_t>& payload);
bool FrameCheckOk(const std::vector<uint8_t>& frame);

struct Vc1Identity {
  uint32_t word0 = 0x01020304;
  uint32_t deviceCode = 787544;
  uint32_t word2 = 0x0A0B0C0D;
  uint8_t major = 3;
  uint8_t minor = 22;
  uint16_t flags = 0;          // bit0 boot loader
  std::string name = "VC1-SIM";
  // The CiA 301 identity a CANopen master reads: 1000h, 1018h.1..3, 1005h,
  // and the texts of result blocks 4 (1008h) and 5 (100Ah).
  uint32_t deviceType = 0x00020192;
  uint32_t vendorId = 0x000002A5;
  uint32_t productCode = 0x00000C01;
  uint32_t revisionNumber = 0x00030016;
  uint32_t cobIdSync = 0x00000080;
  std::string canDeviceName = "VC1-SIM CANopen drive";
  std::string canSoftwareVersion = "VC1 3.22";
};

// The drive's 28-byte status block as the drive keeps it; StatusBlock lays
// it out for the firmware version of the identity (below 3.09 the older
// layout: inputs first, speed as 16 bits, no input byte at the end).
struct Vc1Status {
  uint16_t flags = 0;          // bit 0 boot loader, 3 busy, 5 power on, 6 operation enabled
  uint8_t outputs = 0;         // O.0..O.2
  int8_t mode = 0;             // monitored operating mode (-1 gearbox)
  uint32_t alarmWord = 0;      // bit n: alarm n
  uint16_t statusWord = 0;     // bit 9: not under PC remote control
  uint16_t statusWord2 = 0;
  int32_t speed = 0;           // rpm (0.1 mm/s for a linear motor)
  int16_t current = 0;         // 0.01 A
  int16_t busVoltage = 0;      // V
  int16_t positionTurns = 0;   // position, high word
  uint16_t positionOffset = 0; // position, low word
  int16_t temperature = 0;     // 0.1 degree
  uint8_t inputs = 0;          // I.0..I.5
  uint8_t inputs2 = 0;
};

// A drive whose fields hold the widest value their type can carry: in an
// image in host order (as tests lay it out before PrepareDriveImageForSend),
// every image field the dictionaries of `controlType` name (the generic one
// and the Modbus one under I/O and Modbus control, the CANopen one under
// CANopen control) gets its type's extreme (unsigned the largest, 65535;
// signed the most negative, -32768), a register pair its 32-bit one. Texts,
// floats and bytes an earlier row filled keep what they held; the control
// type stays `controlType`.
void FillWidestValues(uint8_t* hostImage, uint16_t controlType);

class TSimVc1 : public ISimPeer {
 public:
  TSimVc1();
  ~TSimVc1() override;

  bool Start(const std::string& portName);
  TSimDrive& Drive() { return drive_; }

  // --- what the drive reports
  void SetIdentity(const Vc1Identity& id);
  void SetStatus(const Vc1Status& st);
  // A running drive: speed, current and position of its status block
  // change at every poll (each holds the count of polls), while its flags,
  // alarm and status words stay.
  void SetValuesMoveEveryPoll(bool on);
  // A running drive whose state words change: at every poll both status
  // words step their count of polls (tests/sim/SimMovingWords.h); the
  // other bits, the remote bit 9 among them, stay. Independent of the
  // values above.
  void SetWordsMoveEveryPoll(bool on);
  // The same counting in the whole word (SimWordCount::WholeWord): bit 0
  // flips at every poll.
  void SetWordsMoveEveryPoll(bool on, SimWordCount count);
  // The same for the status word alone (SimMovingWords::StatusOnly): the
  // second word, the drive's control word, stays.
  void SetWordsMoveEveryPoll(bool on, SimWordCount count, SimMovingWords which);
  // Polls counted by the moving words so far.
  uint32_t MovingPolls();
  // The 28-byte status block as sent for the identity's firmware version.
  std::vector<uint8_t> StatusBlock();
  void SetAlarmLog(const std::vector<uint8_t>& bytes17);
  // The rotary selector's byte of result block 7 (bits 0..3 the address,
  // bits 4..5 the bit-rate index); 0 at start.
  void SetSelector(uint8_t selector);
  // Result block 3: the drive's and the motor's temperature bytes (the
  // tool shows each + 25 °); 40 and 45 at start.
  void SetTemperatures(uint8_t drive, uint8_t motor);
  // CMD_SET_PROC 3 takes (0) or gives back (1) PC control, which clears or
  // sets bit 9 of the status word; a refusing drive keeps its bit 9.
  void SetPcControlRefused(bool on);
  uint16_t StatusWord() const;
  // Data of a CMD_REQ_BLOCK reply after the code and the status block.
  void SetResultBlock(uint8_t code, const std::vector<uint8_t>& data);
  // Read-list values by (index, sub-index), for variables outside the
  // image (they win over the tables). Otherwise the drive answers from its
  // dictionaries (the program's generated VC1 tables): an image variable
  // from its image, big-endian; a drive object from what was last written
  // to it (zeros before). CMD_WRITE_VAR changes the image (or the object)
  // the same way. A variable the drive does not know is left out of the
  // presence bitmap; a write of it is answered and changes nothing.
  void SetListValue(uint16_t index, uint8_t sub, const std::vector<uint8_t>& value);
  // Known-keys-only mode (also FVS_SIM_KNOWN_KEYS=1 in the environment):
  // only indices the tables mark as given are known, as on a real drive.
  void SetKnownKeysOnly(bool on);
  bool KnownKeysOnly() const;
  // Requests that named an index the drive did not know (reads and writes).
  unsigned UnknownKeyRequests() const;
  // Payload of the reply to a terminal key (a text message); empty: none.
  void SetTerminalReply(const std::vector<uint8_t>& payload);
  // Text the drive has to say: each queued message (a format text and its
  // packed arguments) answers the next poll or terminal key in place of
  // its usual reply, in order.
  void QueueText(const std::vector<uint8_t>& payload);
  // The same for a plain text (no conversions), with its terminating zero.
  void QueuePlainText(const std::string& text);
  std::size_t TextsQueued() const;
  // The key bytes the drive received with CMD_TERMINAL, in order.
  std::vector<uint8_t> TerminalKeys() const;
  // Every write of an image variable the drive took, in order: its image
  // offset and value (CMD_WRITE_VAR of a known variable, or a one-chunk
  // CMD_WRITE_BLOCK outside a transfer, its bytes most significant first).
  struct ImageWrite {
    uint16_t offset;
    uint32_t value;
  };
  std::vector<ImageWrite> ImageWrites() const;
  void ClearImageWrites();
  void SetScopeStart(uint16_t ringSize, uint16_t scaleBase);
  // Payloads of the next CMD_SCOPE_DATA replies, in order; when none is
  // left the reply is a control byte 0 and four status bytes.
  void QueueScopeData(const std::vector<uint8_t>& payload);
  // A packed capture streamed after the queued payloads (restarted by each
  // CMD_SCOPE_START); null: none. The object outlives the drive's use.
  void SetPackedScope(TPackedScope* scope);
  // A procedure, data or generator request (SET_PROC, SEND_DATA, WAVEGEN)
  // has no reply of its own in the drive's reply table: the drive answers
  // it with its status frame. On: with an empty frame of the request's own
  // code, as some firmware does. A data write (WRITE_DATA) is always
  // answered with its own code, which carries the transfer on.
  void SetOwnCodeReplies(bool on);

  // --- cogging acquisition: CMD_SET_PROC 8 with 1 starts it, with 0 stops
  // it; result block 9 reports it as [phase][procedure state][rotor angle
  // u16][search counter i32][chunk start u16][chunk count u16][entries].
  // The drive works on its own clock, one step every stepMs: the sensor
  // zero search (phase 1) for searchSteps steps, its counter growing by
  // counterStep a step (for ever when searchEnds is off), then the
  // acquisition (phase 2), `chunk` entries of the measured table a step.
  // A real drive's step lasts many of the host's polls (the rotor turns
  // slowly); the shortened steps keep that: a step also lasts until the
  // drive has answered answersPerStep block-9 requests in it, so that a
  // host slowed by a loaded machine still sees every step reported.
  // Each block-9 reply carries the entries measured since the last reply
  // (none when no new ones) and says phase 4 with the last of them. The
  // procedure state is 6 from the start until a stop (0). The drive keeps
  // the entries in its image at 876. Idle: phase 0, state 0, no entries. A
  // block set with SetResultBlock(9, ...) wins.
  struct CoggingRun {
    std::vector<int8_t> table = std::vector<int8_t>(256, 0);
    unsigned searchSteps = 3;
    bool searchEnds = true;
    int32_t counterStep = 1000;
    unsigned chunk = 32;
    uint32_t stepMs = 40;
    unsigned answersPerStep = 1;
  };
  void SetCoggingRun(const CoggingRun& run);
  // The zeroing procedures 7 and 9 (blocks 8 and 10): sim/vc1/SimVc1Phasing.h.
  TSimVc1Phasing& Phasing() { return phasing_; }
  // The phase the acquisition is in (0 idle or stopped).
  uint8_t CoggingPhase() const;

  // --- position-sensor calibration (procedures 0 and 5, block 2): its
  // script, fault and silence (sim/vc1/SimVc1Calib.h).
  TSimVc1PosSensorCalib& PosSensorCalib() { return posSensor_; }

  // --- data downloads, as the drive counts them in result block 1 (total,
  // progress count, 4 further bytes). A block transfer opens with a chunk
  // flagged first (8) and ends with the one flagged last (2); a one-chunk
  // write without the first mark is a variable's own and counts nothing.
  // Each byte written counts 2; the end adds 2 (never past twice the image
  // size: a whole image ends at 4824). CMD_SEND_DATA is the 60-byte motor
  // record, in drive order, into image 120..179 (122 at the end). After an
  // end the drive stores for StoreMs (default 50) with its busy bit (status
  // flag bit 3) set. The total is the count the transfer ends at.
  void SetStoreTime(uint32_t ms);
  // The count stops growing at `limit` (mid-transfer) while the drive goes
  // on answering; 0xFFFF lets it run again.
  void StopProgressAt(uint16_t limit);
  uint16_t ProgressCount() const;
  // Completed transfers since the start (block and motor).
  unsigned TransfersEnded() const;

  // --- the CiA 301 store (1010h.1..3): a write of "save" (65766173h)
  // starts a store of the record that the drive reports in result block 6
  // (per record: the value last written, progress done and total); the
  // progress runs to its total over the store time with the busy bit set.
  // StopStoreAt makes the progress stop at `done` (0xFFFF: no stop).
  static constexpr uint16_t kStoreTotal = 200;
  void StopStoreAt(uint16_t done);
  // The 1010h writes the drive took: (sub-index, value).
  std::vector<std::pair<uint8_t, uint32_t>> StoreWrites() const;

  // --- boot loader (CMD_FW_CONTAINER: start 0x00, record 0x11/0x01 with a
  // big-endian address and 128 bytes, end 0x02). A drive with a loader
  // announces it (identity flag bit 1); running in it, the identity flag
  // bit 0 and status flag bit 0 are set. The end frame sends the running
  // application into its loader and the loader back to the application;
  // it is never answered.
  struct LoaderRecord {
    uint8_t sub;
    uint32_t address;
    std::vector<uint8_t> data;
  };
  void SetLoader(bool available, bool running);
  bool InLoader() const;
  // Status byte of the replies to the start frame and to the records
  // (refuseRecord: the record of this index gets status 0).
  void SetLoaderStatus(uint8_t startStatus, int refuseRecord = -1);
  std::vector<LoaderRecord> LoaderRecords() const;
  unsigned LoaderStarts() const;
  unsigned LoaderEnds() const;

  // --- faults by request
  // Requests for which the filter answers true get no reply.
  void SetSilence(std::function<bool(const std::vector<uint8_t>& request)> filter);
  // The drive falls silent (no reply at all) or speaks again.
  void SetSilent(bool on);
  // The next reply to a request of `command`: payload cut by `cut` bytes
  // with a correct check (a short frame), or with a payload byte inverted
  // after the check was computed (a corrupt frame).
  void ShortNextReply(uint8_t command, std::size_t cut);
  void CorruptNextReplyTo(uint8_t command);
  // The next reply to a request of `command` leaves ms later, while the
  // replies to later requests go out at once (a reply overtaken by a retry).
  void DelayNextReplyTo(uint8_t command, uint32_t ms);
  // The same, but the late reply leaves only once `release` holds (looked
  // at every millisecond): ordered by an event, e.g. the link having given
  // up on the request, instead of by a time that a loaded machine may not
  // keep.
  void DelayNextReplyTo(uint8_t command, std::function<bool()> release);
  // Every reply leaves ms later (a slow line); 0 ends it.
  void SetWireDelay(uint32_t ms);
  // Each reply leaves after the line time of its request and of itself at
  // `baud` (ten bits a byte), as on a real line; 0 ends it. LineBytes counts
  // the bytes of the requests and replies exchanged meanwhile.
  void SetLineTime(uint32_t baud);
  uint64_t LineBytes() const;
  // Every n-th reply from now on leaves ms later while the others go out at
  // once (n 0 ends it).
  void DelayEveryReply(unsigned n, uint32_t ms);
  // Every n-th reply leaves once `release` holds (as above).
  void DelayEveryReply(unsigned n, std::function<bool()> release);

  // --- log
  std::vector<std::vector<uint8_t>> Requests() const;
  std::vector<std::vector<uint8_t>> RequestsOf(uint8_t command) const;
  std::size_t CountOf(uint8_t command) const;
  // The times of receipt (steady-clock ms) of the requests of a command,
  // and with code 0..255 only those whose first payload byte is code (a
  // block request's block).
  std::vector<double> ReceiptTimesOf(uint8_t command, int code = -1) const;
  void ClearLog();
  // Waits until pred(log) holds; false after ms.
  bool WaitFor(const std::function<bool(const std::vector<std::vector<uint8_t>>&)>& pred, uint32_t ms) const;
  bool WaitForCount(uint8_t command, std::size_t n, uint32_t ms) const;
  unsigned BadFrames() const;

  // ISimPeer
  void OnRequest(TSimDrive& drive, const SimRequest& request, SimReplies& replies) override;
  void OnLinkReset(TSimDrive& drive, SimTransport transport) override;

 private:
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);

  TSimDrive drive_;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  std::vector<uint8_t> partial_;
  uint64_t lastBytes_ = 0;
  Vc1Identity id_;
  Vc1Status st_;
  bool valuesMove_ = false;
  bool wordsMove_ = false;
  uint32_t movingPolls_ = 0;
  SimWordCount wordCount_ = SimWordCount::UpperBits;
  SimMovingWords movingWords_ = SimMovingWords::Both;
  std::vector<uint8_t> alarmLog_ = std::vector<uint8_t>(17, 0);
  std::map<uint8_t, std::vector<uint8_t>> results_;
  uint8_t selector_ = 0;
  uint8_t temperatures_[2] = {40, 45};
  std::map<uint32_t, std::vector<uint8_t>> list_;
  std::map<uint32_t, std::vector<uint8_t>> objects_;  // written drive objects by dictionary, index, sub
  bool knownKeysOnly_ = false;
  unsigned unknownKeys_ = 0;
  std::vector<uint8_t> terminalReply_;
  std::vector<std::vector<uint8_t>> textQueue_;
  std::vector<ImageWrite> imageWrites_;
  uint16_t scopeRing_ = 1000, scopeBase_ = 100;
  std::vector<std::vector<uint8_t>> scopeData_;
  TPackedScope* packedScope_ = nullptr;
  std::function<bool(const std::vector<uint8_t>&)> silence_;
  int shortCmd_ = -1;
  std::size_t shortCut_ = 0;
  int corruptCmd_ = -1;
  int delayCmd_ = -1;
  uint32_t delayMs_ = 0;
  std::function<bool()> delayRelease_;
  unsigned delayEvery_ = 0;
  uint32_t delayEveryMs_ = 0;
  std::function<bool()> delayEveryRelease_;
  std::atomic<bool> quitting_{false};  // held late replies are not sent
  unsigned repliesSinceDelay_ = 0;
  bool ownCodeReplies_ = false;
  bool transferOpen_ = false;
  uint16_t progress_ = 0;
  uint16_t progressTotal_ = 0;
  uint16_t progressLimit_ = 0xFFFF;
  uint32_t storeMs_ = 50;
  uint64_t busyUntil_ = 0;
  unsigned transfersEnded_ = 0;
  void CountProgress(uint32_t add, bool end);  // under m_
  bool pcControlRefused_ = false;
  TSimVc1Phasing phasing_;
  TSimVc1PosSensorCalib posSensor_;
  CoggingRun cogRun_;
  uint8_t cogPhase_ = 0;
  uint8_t cogState_ = 0;
  uint64_t cogStepStartMs_ = 0;  // the current step's start and number, the answers given in it
  unsigned cogStep_ = 0;
  unsigned cogStepAnswers_ = 0;
  unsigned cogReported_ = 0;  // entries sent so far
  // Block 9 as the acquisition stands now: its data and the entries the
  // drive keeps at their index (under m_).
  std::vector<uint8_t> CoggingStep(std::vector<std::pair<unsigned, uint8_t>>& kept);
  uint32_t lineBaud_ = 0;
  uint64_t lineBytes_ = 0;
  std::vector<std::thread> late_;
  std::vector<std::vector<uint8_t>> log_;
  std::vector<uint64_t> logMs_;  // each request's time of receipt
  unsigned bad_ = 0;
  // CiA 301 identity objects and the store (SimVc1.cpp, "CiA 301"), under m_.
  bool CiA301Object(uint16_t index, uint8_t sub, std::vector<uint8_t>& value) const;
  bool CiA301Block(uint8_t code, std::vector<uint8_t>& out) const;
  void CiA301StoreWrite(uint8_t sub, uint32_t value);
  struct StoreState {
    uint32_t value = 1;  // store on command
    uint64_t start = 0;
  } store_[3];
  uint16_t storeStop_ = 0xFFFF;
  std::vector<std::pair<uint8_t, uint32_t>> storeWrites_;
  bool loaderAvailable_ = false;
  bool inLoader_ = false;
  uint8_t loaderStartStatus_ = 1;
  int refuseRecord_ = -1;
  std::vector<LoaderRecord> loaderRecords_;
  unsigned loaderStarts_ = 0;
  unsigned loaderEnds_ = 0;
};

}  // namespace simvc1
