/*
 * Plays the drive's side of the VC1 serial protocol for tests. Bytes from the simulated line are
 * collected into frames, checked, logged and answered by a switch over the command; the reply then
 * passes through the faults and delays a test has set before it goes back. Image contents live in
 * the drive object, while the other state sits behind one mutex shared by the test's setters, the
 * request path and the log readers. Some helpers take that mutex and others expect it held, so the
 * order of locking matters throughout.
 */
#include "sim/vc1/SimVc1.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/Crc16.h"
#include "core/VarDescriptor.h"
#include "core/Vc1VarDescriptor.h"
#include "platform/sys/Tick.h"
#include "sim/vc1/SimVc1Packed.h"
#include "tests/support/Bytes.h"
#include "tests/sim/SimLocked.h"
#include "tests/sim/SimMovingWords.h"

namespace simvc1 {

namespace {

// VC1 numbers are sent most significant byte first.
void Put16(std::vector<uint8_t>& v, uint16_t x) { PutBe16(v, x); }
void Put32(std::vector<uint8_t>& v, uint32_t x) { PutBe32(v, x); }
uint16_t Get16(const uint8_t* p) { return Be16(p); }
uint32_t Get32(const uint8_t* p) { return Be32(p); }

// A pause this long between bytes of a request starts a new one.
constexpr uint64_t kGapMs = 100;

// The drive's row of an index in one of its dictionaries (0 generic, 1
// Modbus, 2 CANopen); the generic indices are known under every selector.
const Vc1VarDescriptor* FindRow(uint8_t dictionary, uint16_t index, uint8_t sub) {
  for (const Vc1DictTable* t : {&Vc1GenericDictionary, &Vc1ModbusDictionary, &Vc1CanOpenDictionary}) {
    // Tables numbered 0 are searched for any selector, the others only for their own: selector 1
    // tries the generic and then the Modbus rows, selector 5 the generic rows alone. The first
    // match wins.
    if (t->number != dictionary && t->number != 0) continue;
    for (uint32_t i = 0; i < t->count; ++i)
      if (t->rows[i].index == index && t->rows[i].sub == sub) return &t->rows[i];
  }
  return nullptr;
}

uint32_t ObjectKey(uint8_t dictionary, uint16_t index, uint8_t sub) {
  // Dictionary 2, index 0x1010, sub 1 becomes 0x02101001, so the three parts cannot collide.
  return static_cast<uint32_t>(dictionary) << 24 | static_cast<uint32_t>(index) << 8 | sub;
}

}  // namespace

// Frames are length, command, payload and a two-byte CRC. The length byte counts the whole frame,
// itself included: a 3-byte payload gives 7. It holds at most 255, so a payload may have no more
// than 251 bytes.
std::vector<uint8_t> MakeFrame(uint8_t command, const std::vector<uint8_t>& payload) {
  // Sized at once: growing a two-byte vector by insert trips a false
  // bounds warning of the optimiser.
  std::vector<uint8_t> f(payload.size() + 2);
  f[0] = static_cast<uint8_t>(payload.size() + 4);
  f[1] = command;
  std::copy(payload.begin(), payload.end(), f.begin() + 2);
  const uint16_t crc = Crc16Modbus(f.data(), f.size());
  // The CRC goes low byte first, unlike the protocol's other numbers written with Put16. In this
  // order the CRC over the complete frame comes out as 0, which FrameCheckOk relies on.
  f.push_back(static_cast<uint8_t>(crc & 0xFF));
  f.push_back(static_cast<uint8_t>(crc >> 8));
  return f;
}

bool FrameCheckOk(const std::vector<uint8_t>& frame) {
  // Four bytes are the smallest frame, one with an empty payload. The length byte is not compared
  // here; OnRequest has already cut the frame by it.
  return frame.size() >= 4 && Crc16Modbus(frame.data(), frame.size()) == 0;
}

TSimVc1::TSimVc1() : drive_(kImageSize, this) {
  const char* known = std::getenv("FVS_SIM_KNOWN_KEYS");
  // Exactly "1" switches this on; unset or any other text leaves it off.
  knownKeysOnly_ = known && std::string(known) == "1";
}

// The flag comes first so that late replies still polling their release function give up. Their
// threads use drive_ and this object, so they are joined before the members go. The list is
// swapped out under the lock and joined outside it; a reply with a fixed delay still sleeps that
// delay out.
TSimVc1::~TSimVc1() {
  quitting_.store(true);
  drive_.SetPeer(nullptr);
  std::vector<std::thread> late;
  {
    std::lock_guard<std::mutex> lk(m_);
    late.swap(late_);
  }
  for (auto& t : late) t.join();
}

bool TSimVc1::Start(const std::string& portName) {
  // One millisecond of wire time per reply keeps an idle link from
  // polling flat out.
  drive_.DelayReplies(1);
  return drive_.AddSerial(portName);
}

void TSimVc1::SetIdentity(const Vc1Identity& id) { SimLockedSet(m_, id_, id); }

void TSimVc1::SetStatus(const Vc1Status& st) { SimLockedSet(m_, st_, st); }
void TSimVc1::SetValuesMoveEveryPoll(bool on) { SimLockedSet(m_, valuesMove_, on); }
void TSimVc1::SetWordsMoveEveryPoll(bool on) { SetWordsMoveEveryPoll(on, SimWordCount::UpperBits); }
void TSimVc1::SetWordsMoveEveryPoll(bool on, SimWordCount count) {
  SetWordsMoveEveryPoll(on, count, SimMovingWords::Both);
}
// The three settings change under one lock, so a poll sees them together.
void TSimVc1::SetWordsMoveEveryPoll(bool on, SimWordCount count, SimMovingWords which) {
  std::lock_guard<std::mutex> lk(m_);
  wordsMove_ = on;
  wordCount_ = count;
  movingWords_ = which;
}
uint32_t TSimVc1::MovingPolls() {
  std::lock_guard<std::mutex> lk(m_);
  return movingPolls_;
}

void TSimVc1::SetLoader(bool available, bool running) {
  std::lock_guard<std::mutex> lk(m_);
  loaderAvailable_ = available;
  inLoader_ = running;
}

bool TSimVc1::InLoader() const { return SimLocked(m_, inLoader_); }

// refuseRecord is the zero-based position of the record to be answered with status 0; a negative
// number refuses none.
void TSimVc1::SetLoaderStatus(uint8_t startStatus, int refuseRecord) {
  std::lock_guard<std::mutex> lk(m_);
  loaderStartStatus_ = startStatus;
  refuseRecord_ = refuseRecord;
}

std::vector<TSimVc1::LoaderRecord> TSimVc1::LoaderRecords() const { return SimLocked(m_, loaderRecords_); }

unsigned TSimVc1::LoaderStarts() const { return SimLocked(m_, loaderStarts_); }

unsigned TSimVc1::LoaderEnds() const { return SimLocked(m_, loaderEnds_); }

void TSimVc1::SetStoreTime(uint32_t ms) { SimLockedSet(m_, storeMs_, ms); }

void TSimVc1::StopProgressAt(uint16_t limit) { SimLockedSet(m_, progressLimit_, limit); }

uint16_t TSimVc1::ProgressCount() const { return SimLocked(m_, progress_); }

unsigned TSimVc1::TransfersEnded() const { return SimLocked(m_, transfersEnded_); }

// Counts two per byte and two more for the end of a transfer. The caller holds m_ and passes add
// already doubled.
void TSimVc1::CountProgress(uint32_t add, bool end) {
  uint32_t next = progress_ + add + (end ? 2u : 0u);
  next = std::min<uint32_t>(next, 2 * kImageSize);
  next = std::min<uint32_t>(next, progressLimit_);
  // The count does not go back when a limit is set below what was already reached.
  progress_ = static_cast<uint16_t>(std::max<uint32_t>(next, progress_));
  // Reaching progressLimit_ means the transfer hangs there: it is not counted as ended and no
  // storing time starts. With a limit of 100, a 60-byte record that would end at 122 stays at 100.
  if (end && progress_ < progressLimit_) {
    ++transfersEnded_;
    busyUntil_ = MonotonicMs() + storeMs_;
  }
}

// Builds the 28-byte status block that opens the POLL and REQ_BLOCK replies. It takes m_ itself,
// so a caller holding the lock would deadlock.
std::vector<uint8_t> TSimVc1::StatusBlock() {
  std::lock_guard<std::mutex> lk(m_);
  std::vector<uint8_t> b;
  uint16_t flags = inLoader_ ? static_cast<uint16_t>(st_.flags | 1) : st_.flags;
  // Storing a finished download: busy.
  if (MonotonicMs() < busyUntil_) flags = static_cast<uint16_t>(flags | 0x08);
  // The position-sensor calibration drives the motor: power on.
  if (posSensor_.Running()) flags = static_cast<uint16_t>(flags | 0x20);
  Put16(b, phasing_.StatusFlags(flags, MonotonicMs()));
  b.push_back(st_.outputs);
  b.push_back(static_cast<uint8_t>(st_.mode));
  Put32(b, phasing_.AlarmWord(st_.alarmWord, MonotonicMs()));
  // Version 3.9 gives 0x0309 and is the first with the new layout. Both branches write 8 bytes, so
  // the fields after them keep their offsets; the older one has room for just the low 16 bits of
  // the speed.
  const bool newLayout = (id_.major << 8 | id_.minor) >= 0x0309;
  if (newLayout) {
    Put16(b, st_.statusWord);
    Put16(b, st_.statusWord2);
    Put32(b, static_cast<uint32_t>(st_.speed));
  } else {
    b.push_back(st_.inputs);
    b.push_back(st_.inputs2);
    Put16(b, st_.statusWord);
    Put16(b, st_.statusWord2);
    Put16(b, static_cast<uint16_t>(st_.speed));
  }
  for (int16_t v : {st_.current, st_.busVoltage, st_.positionTurns}) Put16(b, static_cast<uint16_t>(v));
  Put16(b, st_.positionOffset);
  Put16(b, static_cast<uint16_t>(st_.temperature));
  // The older layout has already sent the inputs further up, so these two places are zero there.
  b.push_back(newLayout ? st_.inputs : 0);
  b.push_back(newLayout ? st_.inputs2 : 0);
  return b;
}

void TSimVc1::SetPcControlRefused(bool on) { SimLockedSet(m_, pcControlRefused_, on); }

uint16_t TSimVc1::StatusWord() const {
  std::lock_guard<std::mutex> lk(m_);
  return st_.statusWord;
}

void TSimVc1::SetAlarmLog(const std::vector<uint8_t>& bytes17) {
  std::lock_guard<std::mutex> lk(m_);
  alarmLog_ = bytes17;
  // A shorter log is filled up with zeros and a longer one cut, so the reply has 17 bytes whatever
  // was passed in.
  alarmLog_.resize(17);
}

void TSimVc1::SetTemperatures(uint8_t drive, uint8_t motor) {
  std::lock_guard<std::mutex> lk(m_);
  temperatures_[0] = drive;
  temperatures_[1] = motor;
}

void TSimVc1::SetSelector(uint8_t selector) { SimLockedSet(m_, selector_, selector); }

void TSimVc1::SetResultBlock(uint8_t code, const std::vector<uint8_t>& data) {
  std::lock_guard<std::mutex> lk(m_);
  // Takes precedence over the built-in answer for the same code, because REQ_BLOCK looks here
  // first.
  results_[code] = data;
}

void TSimVc1::SetCoggingRun(const CoggingRun& run) {
  std::lock_guard<std::mutex> lk(m_);
  cogRun_ = run;
  // CoggingStep indexes the table up to 255, so it must have 256 entries.
  cogRun_.table.resize(256);
  // A chunk of 0 would never finish. At 200 the reply still fits the length byte: code 1, status
  // 28, run header 12 and data 200 make 241, or 245 with the frame's own bytes.
  cogRun_.chunk = std::clamp(cogRun_.chunk, 1u, 200u);
}

uint8_t TSimVc1::CoggingPhase() const { return SimLocked(m_, cogPhase_); }

// Advances the simulated cogging run by at most one step and returns its report. The caller holds
// m_. New table entries also go into kept, for the caller to write to the image once it has
// released the lock.
std::vector<uint8_t> TSimVc1::CoggingStep(std::vector<std::pair<unsigned, uint8_t>>& kept) {
  uint16_t angle = 0, start = 0, count = 0;
  int32_t counter = 0;
  if (cogPhase_ == 1 || cogPhase_ == 2) {
    // The step moves on once its time has passed and it was reported enough.
    const uint64_t now = MonotonicMs();
    // Both conditions must hold, so a slow reader does not miss steps and a fast one does not rush
    // through them.
    if (now - cogStepStartMs_ >= cogRun_.stepMs && cogStepAnswers_ >= cogRun_.answersPerStep) {
      ++cogStep_;
      cogStepStartMs_ = now;
      cogStepAnswers_ = 0;
    }
    ++cogStepAnswers_;
    const unsigned steps = cogStep_;
    const bool searching = !cogRun_.searchEnds || steps < cogRun_.searchSteps;
    if (searching) {
      cogPhase_ = 1;
      counter = static_cast<int32_t>(steps + 1) * cogRun_.counterStep;
      // 32 steps of 2048 make 65536, where the 16-bit angle starts again at 0.
      angle = static_cast<uint16_t>(steps * 2048);
    } else {
      cogPhase_ = 2;
      counter = static_cast<int32_t>(cogRun_.searchSteps) * cogRun_.counterStep;
      // With 3 search steps and a chunk of 100, steps 3, 4 and 5 reach 100, 200 and 256 entries;
      // the last chunk is cut to 56.
      const unsigned measured = std::min(256u, (steps - cogRun_.searchSteps + 1) * cogRun_.chunk);
      start = static_cast<uint16_t>(cogReported_);
      // A repeated answer within one step has nothing new to report: measured equals cogReported_,
      // so the count is 0 and no entry is sent twice.
      count = static_cast<uint16_t>(measured - cogReported_);
      for (unsigned i = start; i < measured; ++i) kept.emplace_back(i, static_cast<uint8_t>(cogRun_.table[i]));
      cogReported_ = measured;
      angle = static_cast<uint16_t>(measured * 256);
      // The phase changes before the block is built, so the answer with the last entries already
      // carries phase 4.
      if (measured == 256) cogPhase_ = 4;
    }
  } else if (cogPhase_ == 4) {
    counter = static_cast<int32_t>(cogRun_.searchSteps) * cogRun_.counterStep;
    // After a full run 256 & 0xFF gives a start of 0, with a count of 0.
    start = static_cast<uint16_t>(cogReported_ & 0xFF);
  }
  std::vector<uint8_t> b{cogPhase_, cogState_};
  Put16(b, angle);
  Put32(b, static_cast<uint32_t>(counter));
  Put16(b, start);
  Put16(b, count);
  for (const auto& e : kept) b.push_back(e.second);
  return b;
}

void TSimVc1::SetListValue(uint16_t index, uint8_t sub, const std::vector<uint8_t>& value) {
  std::lock_guard<std::mutex> lk(m_);
  // The key has no dictionary number, so the value answers under any selector, ahead of the other
  // sources in READ_LIST.
  list_[static_cast<uint32_t>(index) << 8 | sub] = value;
}

void TSimVc1::SetKnownKeysOnly(bool on) { SimLockedSet(m_, knownKeysOnly_, on); }

bool TSimVc1::KnownKeysOnly() const { return SimLocked(m_, knownKeysOnly_); }

unsigned TSimVc1::UnknownKeyRequests() const { return SimLocked(m_, unknownKeys_); }

void TSimVc1::QueueText(const std::vector<uint8_t>& payload) {
  std::lock_guard<std::mutex> lk(m_);
  // Waits for the next POLL or TERMINAL request, whichever comes first; one text goes out per
  // request.
  textQueue_.push_back(payload);
}

void TSimVc1::QueuePlainText(const std::string& text) {
  std::vector<uint8_t> payload(text.begin(), text.end());
  payload.push_back(0);
  QueueText(payload);
}

std::size_t TSimVc1::TextsQueued() const {
  std::lock_guard<std::mutex> lk(m_);
  return textQueue_.size();
}

// The oldest queued text, taken off the queue (not empty).
static std::vector<uint8_t> TakeOldest(std::vector<std::vector<uint8_t>>& queue) {
  std::vector<uint8_t> text = std::move(queue.front());
  queue.erase(queue.begin());
  return text;
}

std::vector<TSimVc1::ImageWrite> TSimVc1::ImageWrites() const { return SimLocked(m_, imageWrites_); }

void TSimVc1::ClearImageWrites() {
  std::lock_guard<std::mutex> lk(m_);
  imageWrites_.clear();
}

std::vector<uint8_t> TSimVc1::TerminalKeys() const {
  std::vector<uint8_t> keys;
  // Five bytes are length, command, one payload byte and the CRC, so requests without exactly one
  // key byte are left out. RequestsOf takes the lock, so it must not be held here.
  for (const std::vector<uint8_t>& f : RequestsOf(TERMINAL))
    if (f.size() == 5) keys.push_back(f[2]);
  return keys;
}

void TSimVc1::SetTerminalReply(const std::vector<uint8_t>& payload) { SimLockedSet(m_, terminalReply_, payload); }

void TSimVc1::SetScopeStart(uint16_t ringSize, uint16_t scaleBase) {
  std::lock_guard<std::mutex> lk(m_);
  scopeRing_ = ringSize;
  scopeBase_ = scaleBase;
}

// Keeps the bare pointer: the object must stay alive until another pointer or null is set.
void TSimVc1::SetPackedScope(TPackedScope* scope) { SimLockedSet(m_, packedScope_, scope); }

void TSimVc1::QueueScopeData(const std::vector<uint8_t>& payload) {
  std::lock_guard<std::mutex> lk(m_);
  scopeData_.push_back(payload);
}

// The filter is called with m_ held, so it must not call back into methods here that lock. Null
// removes it.
void TSimVc1::SetSilence(std::function<bool(const std::vector<uint8_t>&)> filter) {
  std::lock_guard<std::mutex> lk(m_);
  silence_ = std::move(filter);
}

void TSimVc1::SetSilent(bool on) {
  if (on)
    SetSilence([](const std::vector<uint8_t>&) { return true; });
  else
    SetSilence(nullptr);
}

// Works once. The shortened reply gets a fresh length and CRC, so it passes the frame check and
// only its payload is too short; a cut larger than the payload leaves it empty.
void TSimVc1::ShortNextReply(uint8_t command, std::size_t cut) {
  std::lock_guard<std::mutex> lk(m_);
  shortCmd_ = command;
  shortCut_ = cut;
}

void TSimVc1::CorruptNextReplyTo(uint8_t command) { SimLockedSet(m_, corruptCmd_, command); }

void TSimVc1::DelayNextReplyTo(uint8_t command, uint32_t ms) {
  std::lock_guard<std::mutex> lk(m_);
  delayCmd_ = command;
  delayMs_ = ms;
  // Cleared because a release function left from the other overload would be used in place of the
  // time.
  delayRelease_ = nullptr;
}

// The function is polled about once a millisecond on the reply's own thread and without m_, so it
// may use the locking accessors.
void TSimVc1::DelayNextReplyTo(uint8_t command, std::function<bool()> release) {
  std::lock_guard<std::mutex> lk(m_);
  delayCmd_ = command;
  delayMs_ = 0;
  delayRelease_ = std::move(release);
}

void TSimVc1::SetWireDelay(uint32_t ms) { drive_.DelayReplies(ms); }

// A baud of 0 turns the simulated line time off. The byte counter starts over either way.
void TSimVc1::SetLineTime(uint32_t baud) {
  std::lock_guard<std::mutex> lk(m_);
  lineBaud_ = baud;
  lineBytes_ = 0;
}

uint64_t TSimVc1::LineBytes() const { return SimLocked(m_, lineBytes_); }

void TSimVc1::DelayEveryReply(unsigned n, uint32_t ms) {
  std::lock_guard<std::mutex> lk(m_);
  delayEvery_ = n;
  delayEveryMs_ = ms;
  delayEveryRelease_ = nullptr;
  // Counting starts here, so the first delayed reply is the n-th from now; n of 0 turns the delay
  // off.
  repliesSinceDelay_ = 0;
}

void TSimVc1::DelayEveryReply(unsigned n, std::function<bool()> release) {
  std::lock_guard<std::mutex> lk(m_);
  delayEvery_ = n;
  delayEveryMs_ = 0;
  delayEveryRelease_ = std::move(release);
  repliesSinceDelay_ = 0;
}

void TSimVc1::SetOwnCodeReplies(bool on) { SimLockedSet(m_, ownCodeReplies_, on); }

std::vector<std::vector<uint8_t>> TSimVc1::Requests() const { return SimLocked(m_, log_); }

std::vector<std::vector<uint8_t>> TSimVc1::RequestsOf(uint8_t command) const {
  std::lock_guard<std::mutex> lk(m_);
  std::vector<std::vector<uint8_t>> out;
  for (const auto& f : log_)
    if (f[1] == command) out.push_back(f);
  return out;
}

std::size_t TSimVc1::CountOf(uint8_t command) const { return RequestsOf(command).size(); }

std::vector<double> TSimVc1::ReceiptTimesOf(uint8_t command, int code) const {
  std::lock_guard<std::mutex> lk(m_);
  std::vector<double> out;
  for (std::size_t i = 0; i < log_.size(); ++i) {
    const std::vector<uint8_t>& f = log_[i];
    // A negative code takes the command's requests whatever they carry; otherwise the first
    // payload byte must match it.
    if (f[1] != command || (code >= 0 && (f.size() < 3 || f[2] != code))) continue;
    out.push_back(static_cast<double>(logMs_[i]));
  }
  return out;
}

void TSimVc1::ClearLog() {
  std::lock_guard<std::mutex> lk(m_);
  // Both lists go together, since ReceiptTimesOf pairs them by position.
  log_.clear();
  logMs_.clear();
}

// The predicate runs under m_ on the live log, so it must not call methods here that lock. After
// the time limit the result is its last answer.
bool TSimVc1::WaitFor(const std::function<bool(const std::vector<std::vector<uint8_t>>&)>& pred, uint32_t ms) const {
  std::unique_lock<std::mutex> lk(m_);
  return cv_.wait_for(lk, std::chrono::milliseconds(ms), [&] { return pred(log_); });
}

bool TSimVc1::WaitForCount(uint8_t command, std::size_t n, uint32_t ms) const {
  return WaitFor(
      [&](const std::vector<std::vector<uint8_t>>& log) {
        return static_cast<std::size_t>(
                   std::count_if(log.begin(), log.end(), [&](const auto& f) { return f[1] == command; })) >= n;
      },
      ms);
}

unsigned TSimVc1::BadFrames() const { return SimLocked(m_, bad_); }

void TSimVc1::OnLinkReset(TSimDrive&, SimTransport) {
  std::lock_guard<std::mutex> lk(m_);
  partial_.clear();
}

// Cuts and logs the frames under the lock first and answers them afterwards, because Answer locks
// for itself. One call may bring part of a frame or several.
void TSimVc1::OnRequest(TSimDrive&, const SimRequest& request, SimReplies& replies) {
  if (request.transport != SimTransport::Serial) return;
  std::vector<std::vector<uint8_t>> frames;
  {
    std::lock_guard<std::mutex> lk(m_);
    const uint64_t now = MonotonicMs();
    if (now - lastBytes_ > kGapMs) partial_.clear();
    lastBytes_ = now;
    partial_.insert(partial_.end(), request.data, request.data + request.size);
    while (!partial_.empty()) {
      const std::size_t len = partial_[0];
      // Four is the smallest frame, so a lower number cannot be a length byte. Dropping one byte
      // and looking again finds the next possible start.
      if (len < 4) {  // no frame starts here
        partial_.erase(partial_.begin());
        ++bad_;
        continue;
      }
      // The rest may come with the next call; what is here stays in partial_ until then or until
      // the gap expires.
      if (partial_.size() < len) break;
      std::vector<uint8_t> f(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(len));
      partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(len));
      if (!FrameCheckOk(f)) {
        ++bad_;
        // After a failed check the frame borders cannot be relied on, so the rest is dropped with
        // it.
        partial_.clear();
        continue;
      }
      log_.push_back(f);
      logMs_.push_back(now);
      frames.push_back(std::move(f));
    }
  }
  // Waiters wake when requests have been received, before they are answered, so silenced requests
  // count for WaitFor too.
  cv_.notify_all();
  for (const auto& f : frames) {
    {
      std::lock_guard<std::mutex> lk(m_);
      if (silence_ && silence_(f)) continue;
    }
    std::vector<uint8_t> reply = Answer(f);
    if (reply.empty()) continue;
    std::unique_lock<std::mutex> lk(m_);
    if (shortCmd_ == f[1]) {
      shortCmd_ = -1;
      // Replies come from MakeFrame and have at least four bytes, so taking off two at both ends
      // leaves a valid range.
      std::vector<uint8_t> payload(reply.begin() + 2, reply.end() - 2);
      payload.resize(payload.size() > shortCut_ ? payload.size() - shortCut_ : 0);
      reply = MakeFrame(f[1], payload);
    }
    // The CRC stays as it was, so the tool's check fails. A reply without payload is passed over
    // and the fault waits for the next one.
    if (corruptCmd_ == f[1] && reply.size() > 4) {
      corruptCmd_ = -1;
      reply[2] ^= 0x5A;
    }
    // The counter moves only while this delay is on; with n of 3, replies 3, 6 and 9 are held
    // back.
    const bool everyNth = delayEvery_ != 0 && ++repliesSinceDelay_ % delayEvery_ == 0;
    if (delayCmd_ == f[1] || everyNth) {
      if (delayCmd_ == f[1]) delayCmd_ = -1;
      // If both delays meet on one reply, the repeating one decides the time and the single one is
      // used up.
      const uint32_t ms = everyNth ? delayEveryMs_ : delayMs_;
      std::function<bool()> release = everyNth ? delayEveryRelease_ : delayRelease_;
      // A thread of its own lets later requests be answered meanwhile, so the held reply can
      // arrive after theirs. What it needs is copied or moved in, since the settings may change
      // before it sends.
      late_.emplace_back([this, ms, release = std::move(release), r = std::move(reply)] {
        if (release) {
          while (!release()) {
            if (quitting_.load()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        drive_.SendSerial(r);
      });
      continue;
    }
    if (lineBaud_) {
      // Ten bits per byte allow for the start and stop bits. A 4-byte POLL and its 32-byte reply
      // are 360 bits, which take 37.5 ms at 9600 baud.
      const uint64_t lineBytes = f.size() + reply.size();
      lineBytes_ += lineBytes;
      // The reply goes out once the request and the reply took their time
      // on the line (the sender waits for it meanwhile).
      const uint32_t baud = lineBaud_;
      // Other threads can use the accessors during the sleep; the baud was copied because it may
      // be changed in that time.
      lk.unlock();
      std::this_thread::sleep_for(std::chrono::microseconds(lineBytes * 10 * 1000000 / baud));
      lk.lock();
    }
    replies.push_back(std::move(reply));
  }
}

// Carries out one checked frame and returns the reply, empty for no answer. It is called without
// m_, and the cases lock for themselves. A checked frame has at least four bytes, so the payload
// size n cannot wrap.
std::vector<uint8_t> TSimVc1::Answer(const std::vector<uint8_t>& f) {
  const uint8_t cmd = f[1];
  const uint8_t* p = f.data() + 2;
  const std::size_t n = f.size() - 4;
  std::vector<uint8_t> out;
  switch (cmd) {
    case POLL: {
      std::unique_lock<std::mutex> lk(m_);
      // A waiting text takes the place of the status block, and the values below do not move on
      // that poll.
      if (!textQueue_.empty()) return MakeFrame(TERMINAL, TakeOldest(textQueue_));
      if (valuesMove_) {
        ++st_.speed;
        st_.current = static_cast<int16_t>(st_.speed);
        st_.positionOffset = static_cast<uint16_t>(st_.speed);
      }
      if (wordsMove_) {
        const uint16_t step = SimMovingWordStep(++movingPolls_, wordCount_);
        st_.statusWord = static_cast<uint16_t>(st_.statusWord ^ step);
        if (movingWords_ == SimMovingWords::Both) st_.statusWord2 = static_cast<uint16_t>(st_.statusWord2 ^ step);
      }
      // StatusBlock takes the same lock, so it must be free by then.
      lk.unlock();
      return MakeFrame(POLL, StatusBlock());
    }
    case TERMINAL: {
      std::lock_guard<std::mutex> lk(m_);
      if (!textQueue_.empty()) return MakeFrame(TERMINAL, TakeOldest(textQueue_));
      if (terminalReply_.empty()) return MakeFrame(TERMINAL, {0});
      return MakeFrame(TERMINAL, terminalReply_);
    }
    case READ_BLOCK: {
      if (n < 3) return {};
      const uint16_t offset = Get16(p);
      out = drive_.ReadImage(offset, p[2]);
      return MakeFrame(READ_BLOCK, out);
    }
    case WRITE_VAR: {
      if (n < 8) return {};
      const uint16_t index = Get16(p);
      // The low three bits of this byte choose the dictionary, the next three give the size in
      // bytes, and 0x40 means four bytes regardless of them.
      const uint8_t dictionary = p[3] & 7;
      const Vc1VarDescriptor* d = FindRow(dictionary, index, p[2]);
      std::lock_guard<std::mutex> lk(m_);
      if (!d || (knownKeysOnly_ && d->src != kKeyGiven)) {
        ++unknownKeys_;
      } else {
        // The value is a 32-bit number; the variable keeps its low bytes.
        const std::size_t bytes = (p[3] & 0x40) ? 4 : std::min<std::size_t>((p[3] >> 3) & 7, 4);
        // The number is big-endian, so its low bytes come last: a 2-byte variable starts at p + 6.
        // The limit of 4 above keeps the pointer inside the value.
        const uint8_t* value = p + 4 + (4 - bytes);
        if (Vc1PlaceIsImage(d->place)) {
          drive_.WriteImage(d->place, value, bytes);
          uint32_t v = 0;
          for (std::size_t i = 0; i < bytes; ++i) v = v << 8 | value[i];
          imageWrites_.push_back({static_cast<uint16_t>(d->place), v});
        } else
          objects_[ObjectKey(dictionary, index, p[2])] = std::vector<uint8_t>(value, value + bytes);
        // Storing looks at the full 32-bit number, not at the bytes kept for the variable.
        if (dictionary == 2 && index == 0x1010) CiA301StoreWrite(p[2], Get32(p + 4));
      }
      // An unknown variable is acknowledged just like a known one; only the counter shows the
      // difference.
      return MakeFrame(WRITE_VAR, {p[0], p[1], p[2]});
    }
    case READ_ALARM_LOG: {
      std::lock_guard<std::mutex> lk(m_);
      return MakeFrame(READ_ALARM_LOG, alarmLog_);
    }
    case WRITE_BLOCK: {
      if (n < 4) return {};
      const uint16_t offset = Get16(p);
      const std::size_t len = p[2];
      // A length byte that promises more than arrived gets no answer, and the image stays
      // untouched.
      if (n < 4 + len) return {};
      drive_.WriteImage(offset, p + 4, len);
      {
        std::lock_guard<std::mutex> lk(m_);
        const uint8_t flags = p[3];
        // Flag 8 opens a transfer. A block outside of one counts as a single write and is logged
        // with up to its first four bytes as a big-endian number.
        if (!(flags & 8) && !transferOpen_) {
          uint32_t v = 0;
          for (std::size_t i = 0; i < std::min<std::size_t>(len, 4); ++i) v = v << 8 | p[4 + i];
          imageWrites_.push_back({offset, v});
        }
        if (flags & 8) {
          transferOpen_ = true;
          progress_ = 0;
          // The final size is not known yet, so the total stands for the whole image until the
          // closing block.
          progressTotal_ = static_cast<uint16_t>(2 * kImageSize);
        }
        if (transferOpen_) {
          // Opening is handled first, so flags 0x0A open and close a transfer in one block. The
          // total must be set before CountProgress moves progress_: after 200 bytes, a closing
          // block of 50 gives 400 + 100 + 2 = 502, image size permitting.
          const bool end = (flags & 3) == 2;
          if (end) {
            transferOpen_ = false;
            // The total becomes the count this transfer ends at.
            progressTotal_ = static_cast<uint16_t>(
                std::min<uint32_t>(progress_ + 2u * static_cast<uint32_t>(len) + 2u, 2 * kImageSize));
          }
          CountProgress(2u * static_cast<uint32_t>(len), end);
        }
      }
      return MakeFrame(WRITE_BLOCK, {});
    }
    case REQ_BLOCK: {
      if (n < 1 || !phasing_.Answers(p[0])) return {};
      out.push_back(p[0]);
      // Fetched before the lock below, which StatusBlock would wait for.
      const std::vector<uint8_t> st = StatusBlock();
      out.insert(out.end(), st.begin(), st.end());
      std::vector<std::pair<unsigned, uint8_t>> kept;
      std::unique_lock<std::mutex> lk(m_);
      auto it = results_.find(p[0]);
      // The first source that knows the code supplies the block, and blocks set by the test come
      // first. A code nobody knows still gets the code byte and the status.
      if (it != results_.end()) {
        out.insert(out.end(), it->second.begin(), it->second.end());
      } else if (p[0] == 9) {
        const std::vector<uint8_t> b = CoggingStep(kept);
        out.insert(out.end(), b.begin(), b.end());
        lk.unlock();
        // The image is written after the lock is released; entries 0 to 255 land at offsets 876 to
        // 1131.
        for (const auto& [index, value] : kept) drive_.WriteImage(876 + index, &value, 1);
      } else if (p[0] == 2) {
        if (!posSensor_.Block(out)) return {};
      } else if (CiA301Block(p[0], out)) {
      } else if (phasing_.Block(p[0], MonotonicMs(), out)) {
      } else if (p[0] == 1) {
        Put16(out, progressTotal_);
        Put16(out, progress_);
        out.insert(out.end(), 4, 0);
      } else if (p[0] == 3) {
        out.insert(out.end(), temperatures_, temperatures_ + 2);
      } else if (p[0] == 7) {
        // The rotary selector: address and bit-rate index as set on it.
        out.push_back(selector_);
      }
      return MakeFrame(REQ_BLOCK, out);
    }
    case SET_PROC:
    case SEND_DATA:
    case WAVEGEN: {
      bool own;
      {
        std::lock_guard<std::mutex> lk(m_);
        own = ownCodeReplies_;
        // Procedure 3 takes (0) or gives back (1) PC control: the status
        // word's bit 9 says the drive keeps its own control.
        if (cmd == SET_PROC && n >= 2 && p[0] == 8) {
          // The cogging acquisition starts over from the zero search, or stops.
          cogPhase_ = p[1] ? 1 : 0;
          // Any procedure 8 request clears the step counters, so a new run does not continue from
          // the entries the last one reported.
          cogState_ = p[1] ? 6 : 0;
          cogStepStartMs_ = MonotonicMs();
          cogStep_ = 0;
          cogStepAnswers_ = 0;
          cogReported_ = 0;
        }
        if (cmd == SET_PROC && n >= 2) phasing_.OnSetProc(p[0], p[1], MonotonicMs());
        if (cmd == SET_PROC && n >= 2) posSensor_.OnSetProc(p[0], p[1]);
        if (cmd == SET_PROC && n >= 2 && p[0] == 3 && !pcControlRefused_)
          st_.statusWord = static_cast<uint16_t>(p[1] == 0 ? (st_.statusWord & ~0x0200) : (st_.statusWord | 0x0200));
        // The motor record, whole, in the drive's byte order.
        if (cmd == SEND_DATA && n == 60) {
          progress_ = 0;
          // 60 bytes count double and the end adds two, which is the 122 CountProgress arrives at.
          progressTotal_ = 122;
          CountProgress(2 * 60, true);
        }
      }
      if (cmd == SEND_DATA && n == 60) drive_.WriteImage(120, p, 60);
      // Without own-code replies these commands are answered by a status block under the POLL
      // code. It is built after the scope above has released the lock.
      return own ? MakeFrame(cmd, {}) : MakeFrame(POLL, StatusBlock());
    }
    case WRITE_DATA: return MakeFrame(cmd, {});
    case FW_CONTAINER: {
      if (n < 1) return {};
      std::lock_guard<std::mutex> lk(m_);
      const uint8_t sub = p[0];
      // Handled before the loader check because it works in both directions: it leaves a running
      // loader or enters an available one. There is no reply either way.
      if ((sub & 0x0F) == 2) {
        ++loaderEnds_;
        // The application restarts into its loader; the loader leaves.
        if (inLoader_)
          inLoader_ = false;
        else if (loaderAvailable_)
          inLoader_ = true;
        return {};
      }
      if (!inLoader_) return {};
      if ((sub & 0x0F) == 0) {
        ++loaderStarts_;
        return MakeFrame(FW_CONTAINER, {0x00, loaderStartStatus_});
      }
      // 133 bytes are the sub-command, a 4-byte big-endian number and 128 bytes of data.
      if ((sub & 0x0F) == 1 && n >= 133) {
        // The list size is this record's position only until it is added, so the comparison has to
        // come first. A refused record is logged as well.
        const bool refuse = refuseRecord_ == static_cast<int>(loaderRecords_.size());
        loaderRecords_.push_back({sub, static_cast<uint32_t>(p[1]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
                                           static_cast<uint32_t>(p[3]) << 8 | p[4],
                                  std::vector<uint8_t>(p + 5, p + 133)});
        return MakeFrame(FW_CONTAINER, {0x01, static_cast<uint8_t>(refuse ? 0 : 1)});
      }
      return {};
    }
    case CONNECT: {
      std::lock_guard<std::mutex> lk(m_);
      Put32(out, id_.word0);
      Put32(out, id_.deviceCode);
      Put32(out, id_.word2);
      out.push_back(id_.major);
      out.push_back(id_.minor);
      Put16(out, static_cast<uint16_t>(id_.flags | (loaderAvailable_ ? 2 : 0) | (inLoader_ ? 1 : 0)));
      std::vector<uint8_t> name(36, 0);
      // At most 31 characters go into the 36 zeroed bytes, so the name is followed by at least
      // five zeros.
      std::memcpy(name.data(), id_.name.data(), std::min<std::size_t>(id_.name.size(), 31));
      out.insert(out.end(), name.begin(), name.end());
      return MakeFrame(CONNECT, out);
    }
    case SCOPE_START: {
      std::lock_guard<std::mutex> lk(m_);
      // Both numbers go low byte first here, unlike those written with Put16.
      out = {static_cast<uint8_t>(scopeRing_), static_cast<uint8_t>(scopeRing_ >> 8), static_cast<uint8_t>(scopeBase_),
             static_cast<uint8_t>(scopeBase_ >> 8)};
      if (packedScope_) packedScope_->Start();
      return MakeFrame(SCOPE_START, out);
    }
    case SCOPE_DATA: {
      std::lock_guard<std::mutex> lk(m_);
      // Queued payloads go out first, then the packed scope's; with neither, the reply is five
      // zero bytes.
      if (!scopeData_.empty()) {
        out = scopeData_.front();
        scopeData_.erase(scopeData_.begin());
      } else if (packedScope_) {
        out = packedScope_->NextPayload();
      } else {
        out = {0, 0, 0, 0, 0};
      }
      return MakeFrame(SCOPE_DATA, out);
    }
    case READ_LIST: {
      if (n < 1) return {};
      // The low six bits are the count and the top two the dictionary: 0x83 asks for 3 entries of
      // dictionary 2 and needs 10 payload bytes.
      const unsigned count = p[0] & 63;
      if (n < 1 + 3 * count) return {};
      const uint8_t dictionary = p[0] >> 6;
      uint32_t bitmap = 0;
      std::vector<uint8_t> values;
      std::lock_guard<std::mutex> lk(m_);
      // The bitmap has 32 bits, so entries after the 32nd are not looked at.
      for (unsigned i = 0; i < count && i < 32; ++i) {
        const uint16_t index = Get16(p + 1 + 3 * i);
        const uint8_t sub = p[3 + 3 * i];
        const uint32_t key = static_cast<uint32_t>(index) << 8 | sub;
        std::vector<uint8_t> value;
        // Values set by the test win over the CiA 301 identity objects, and those over the
        // dictionary rows.
        if (auto it = list_.find(key); it != list_.end()) {
          value = it->second;
        } else if (dictionary == 2 && CiA301Object(index, sub, value)) {
        } else if (const Vc1VarDescriptor* d = FindRow(dictionary, index, sub);
                   d && !(knownKeysOnly_ && d->src != kKeyGiven)) {
          if (Vc1PlaceIsImage(d->place)) {
            value = drive_.ReadImage(d->place, d->Size());
          } else {
            auto o = objects_.find(ObjectKey(dictionary, index, sub));
            value = o != objects_.end() ? o->second : std::vector<uint8_t>(d->Size(), 0);
            // Values follow each other without lengths, so a stored value must have its row's size
            // or those after it would shift.
            value.resize(d->Size(), 0);
          }
        } else {
          // The entry's bit stays clear and it adds no bytes: with the second of three unknown,
          // the bitmap is 5 and the values are those of the first and third.
          ++unknownKeys_;
          continue;
        }
        bitmap |= 1u << i;
        values.insert(values.end(), value.begin(), value.end());
      }
      Put32(out, bitmap);
      out.insert(out.end(), values.begin(), values.end());
      return MakeFrame(READ_LIST, out);
    }
    default: return {};
  }
}

}  // namespace simvc1

// ================================================================== CiA 301
namespace simvc1 {

// Answers the identity objects as four big-endian bytes. It leaves value alone when it returns
// false, so READ_LIST can go on to the dictionary. The caller holds m_.
bool TSimVc1::CiA301Object(uint16_t index, uint8_t sub, std::vector<uint8_t>& value) const {
  uint32_t v = 0;
  if (index == 0x1000 && sub == 0)
    v = id_.deviceType;
  else if (index == 0x1005 && sub == 0)
    v = id_.cobIdSync;
  else if (index == 0x1018 && sub == 1)
    v = id_.vendorId;
  else if (index == 0x1018 && sub == 2)
    v = id_.productCode;
  else if (index == 0x1018 && sub == 3)
    v = id_.revisionNumber;
  else
    return false;
  value.clear();
  Put32(value, v);
  return true;
}

// Adds the block for codes 4 to 6. For other codes it returns false with out unchanged, which lets
// REQ_BLOCK try the next source. The caller holds m_.
bool TSimVc1::CiA301Block(uint8_t code, std::vector<uint8_t>& out) const {
  if (code == 4 || code == 5) {
    // A length byte and the text, at most 32 bytes, no terminator.
    const std::string& t = code == 4 ? id_.canDeviceName : id_.canSoftwareVersion;
    const std::size_t n = std::min<std::size_t>(t.size(), 32);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
  }
  if (code != 6) return false;
  const uint64_t now = MonotonicMs();
  for (const StoreState& s : store_) {
    uint16_t done = 0, total = 0;
    if (s.start != 0) {
      total = kStoreTotal;
      // A storing time of 0 would divide by zero below, so it counts as one millisecond.
      const uint64_t ms = storeMs_ == 0 ? 1 : storeMs_;
      // Progress grows with the elapsed time: 250 ms into a 1000 ms store a quarter of the total
      // is done. Multiplying before dividing keeps the fraction, and the minimum holds the count
      // at the total afterwards.
      done = static_cast<uint16_t>(std::min<uint64_t>(kStoreTotal, (now - s.start) * kStoreTotal / ms));
      done = std::min(done, storeStop_);
    }
    Put32(out, s.value);
    Put16(out, done);
    Put16(out, total);
  }
  return true;
}

// Logs the write even if the sub-index is none of 1 to 3, which map to store_[0] to store_[2]. The
// caller holds m_.
void TSimVc1::CiA301StoreWrite(uint8_t sub, uint32_t value) {
  storeWrites_.emplace_back(sub, value);
  if (sub < 1 || sub > 3) return;
  StoreState& s = store_[sub - 1];
  s.value = value;
  // Only "save" stores; any other value is kept and does nothing.
  if (value != 0x65766173u) return;
  s.start = MonotonicMs();
  // The later end wins, so a new store does not shorten a busy time that is already running.
  busyUntil_ = std::max<uint64_t>(busyUntil_, s.start + storeMs_);
}

void TSimVc1::StopStoreAt(uint16_t done) { SimLockedSet(m_, storeStop_, done); }

std::vector<std::pair<uint8_t, uint32_t>> TSimVc1::StoreWrites() const { return SimLocked(m_, storeWrites_); }

}  // namespace simvc1
