/*
 * Plays a drive's serial boot loader as a state machine driven from two sides. OnLine follows RTS
 * and opens or ends a session, while OnRequest takes the received bytes and moves the session from
 * rate matching through size and program download to commands. Command bytes gather in buf_ until
 * TakeCommand can cut whole units from them. Both sides and the test's setters and getters share
 * their state under m_, and each unit logged wakes WaitFor. Start must come before Line, which
 * dereferences the line Start creates.
 */
#include "sim/vc1/SimVc1Boot.h"

#include <algorithm>
#include <chrono>

#include "platform/sys/Tick.h"
#include "tests/sim/SimLocked.h"

namespace simvc1 {

namespace {

constexpr uint64_t kGapMs = 150;
// Must equal the last entry of kBlockStart, because the erase of the last block fills up to it.
constexpr uint32_t kFlashSize = 0x40000;

// Two's complement of the byte sum, so a message followed by it adds up to 0 modulo 256. For 37 03
// 01 02 03 the sum is 0x40 and the result 0xC0.
uint8_t Sum(const std::vector<uint8_t>& v, std::size_t n) {
  uint8_t s = 0;
  for (std::size_t i = 0; i < n; ++i) s = static_cast<uint8_t>(s + v[i]);
  return static_cast<uint8_t>(0u - s);
}

bool SumZero(const std::vector<uint8_t>& v) { return Sum(v, v.size()) == 0; }

uint32_t Be32At(const std::vector<uint8_t>& v, std::size_t i) {
  return static_cast<uint32_t>(v[i]) << 24 | static_cast<uint32_t>(v[i + 1]) << 16 |
         static_cast<uint32_t>(v[i + 2]) << 8 | v[i + 3];
}

std::vector<uint8_t> WithSum(std::vector<uint8_t> v) {
  v.push_back(Sum(v, v.size()));
  return v;
}

}  // namespace

TSimShBoot::TSimShBoot() : drive_(16, this), flash_(kFlashSize, 0xFF) {}

// The delayed senders use drive_, so they are joined before the members go. The list is swapped
// out under m_ and joined without it, so no lock is held during a wait of up to 100 ms.
TSimShBoot::~TSimShBoot() {
  // Detach first: the drive thread's request in progress ends before the
  // line it answers on goes away.
  drive_.SetPeer(nullptr);
  line_.reset();
  std::vector<std::thread> late;
  {
    std::lock_guard<std::mutex> lk(m_);
    late.swap(late_);
  }
  for (auto& t : late) t.join();
}

bool TSimShBoot::Start(const std::string& portName) {
  line_ = std::make_unique<TSimSerialLine>(portName);
  line_->OnChange([this](SerialLineEvent e, uint32_t v) { OnLine(e, v); });
  return drive_.AddSerial(portName);
}

// Only a rise that follows a seen low enters boot mode; a high with no low before it, or a
// repeated high, changes nothing.
void TSimShBoot::OnLine(SerialLineEvent e, uint32_t v) {
  if (e != SerialLineEvent::Rts) return;
  std::lock_guard<std::mutex> lk(m_);
  if (v == 0) {
    // Held in reset, or released to run its firmware: no boot mode.
    rtsLow_ = true;
    state_ = State::Off;
  } else if (rtsLow_) {
    rtsLow_ = false;
    EnterBoot();
  }
}

// Clears only what belongs to one session. Flash contents, the unit and erase logs and the
// injected faults survive, so a test can check them across several resets.
void TSimShBoot::EnterBoot() {
  state_ = State::Match;
  ++resets_;
  buf_.clear();
  programSize_ = programGot_ = 0;
  wantBaud_ = 9600;
  download_ = -1;
  eraseLoaded_ = writeLoaded_ = false;
}

void TSimShBoot::RefuseBaud(unsigned n) { SimLockedSet(m_, refuseBaud_, n); }

void TSimShBoot::SetSilence(std::function<bool(const std::vector<uint8_t>&)> filter) {
  std::lock_guard<std::mutex> lk(m_);
  silence_ = std::move(filter);
}

void TSimShBoot::CorruptReadAt(uint32_t address) { SimLockedSet(m_, corruptAt_, address); }

std::vector<BootUnit> TSimShBoot::Units() const { return SimLocked(m_, units_); }

std::vector<uint8_t> TSimShBoot::Flash(uint32_t address, uint32_t n) const {
  std::lock_guard<std::mutex> lk(m_);
  // Checked first so that the subtraction below cannot wrap. A range that runs past the end is
  // cut: 0x20 bytes asked at 0x3FFF0 give 16.
  if (address >= kFlashSize) return {};
  n = std::min(n, kFlashSize - address);
  return std::vector<uint8_t>(flash_.begin() + address, flash_.begin() + address + n);
}

std::vector<uint8_t> TSimShBoot::EraseBlocks() const { return SimLocked(m_, erased_); }

unsigned TSimShBoot::Resets() const { return SimLocked(m_, resets_); }

// pred runs with m_ held, so it must look only at the list it is given; a call to Flash from it
// would deadlock. On timeout the result is what pred says last.
bool TSimShBoot::WaitFor(const std::function<bool(const std::vector<BootUnit>&)>& pred, uint32_t ms) const {
  std::unique_lock<std::mutex> lk(m_);
  return cv_.wait_for(lk, std::chrono::milliseconds(ms), [&] { return pred(units_); });
}

// The caller holds m_. Units are logged before their sum is checked or the silence filter is
// asked, so rejected and unanswered ones show up too.
void TSimShBoot::Log(const uint8_t* p, std::size_t n) {
  units_.push_back({std::vector<uint8_t>(p, p + n), line_ ? line_->Baud() : 0, MonotonicMs()});
  cv_.notify_all();
}

bool TSimShBoot::Silenced(const std::vector<uint8_t>& unit) { return silence_ && silence_(unit); }

void TSimShBoot::SetLineTime(bool on) { SimLockedSet(m_, lineTime_, on); }

// Silence drops the answer only: the caller's state change still happens, as if the answer had
// been lost on the way. The size and program echoes do not pass through here and so get no line
// time.
void TSimShBoot::Reply(SimReplies& replies, const std::vector<uint8_t>& unit, std::vector<uint8_t> answer) {
  if (Silenced(unit)) return;
  if (lineTime_ && wantBaud_) {
    // 64-bit because bits times 1000000 outgrows 32 bits from 4295 bits on. A 10-byte unit with a
    // 1-byte answer is 110 bits, about 11.5 ms at 9600 baud.
    const uint64_t bits = 10ull * (unit.size() + answer.size());
    const auto us = std::chrono::microseconds(bits * 1000000ull / wantBaud_);
    std::this_thread::sleep_for(us);
  }
  replies.push_back(std::move(answer));
}

void TSimShBoot::OnRequest(TSimDrive&, const SimRequest& request, SimReplies& replies) {
  if (request.transport != SimTransport::Serial) return;
  std::lock_guard<std::mutex> lk(m_);
  const uint32_t baud = line_ ? line_->Baud() : 0;
  // Bytes sent at another rate arrive as noise: not understood.
  if (state_ == State::Off || baud != wantBaud_) return;
  const uint64_t now = MonotonicMs();
  // A pause of more than 150 ms drops a half-received size or command, so the host can start
  // afresh after a timeout. Bytes at the wrong rate returned above and do not count as activity.
  if (now - lastBytes_ > kGapMs) buf_.clear();
  lastBytes_ = now;
  const uint8_t* p = request.data;
  const std::size_t n = request.size;
  switch (state_) {
    case State::Match: {
      std::vector<uint8_t> unit(p, p + n);
      Log(p, n);
      // One 55 anywhere in the chunk is enough, and the rest of that chunk is not carried over
      // into the size. A chunk of zeros gets a single 00, however many it holds.
      if (std::find(p, p + n, 0x55) != p + n) {
        Reply(replies, unit, {0xAA});
        state_ = State::Size;
      } else if (std::all_of(p, p + n, [](uint8_t b) { return b == 0; })) {
        Reply(replies, unit, {0x00});
      }
      return;
    }
    case State::Size: {
      std::vector<uint8_t> unit(p, p + n);
      Log(p, n);
      buf_.insert(buf_.end(), p, p + n);
      if (!Silenced(unit)) replies.push_back(unit);
      // The two bytes may come in separate chunks, each echoed by itself. High byte first: 01 80
      // is 384.
      if (buf_.size() >= 2) {
        programSize_ = static_cast<uint32_t>(buf_[0]) << 8 | buf_[1];
        programGot_ = 0;
        buf_.clear();
        state_ = State::Program;
      }
      return;
    }
    case State::Program: {
      std::vector<uint8_t> unit(p, p + n);
      Log(p, n);
      // Silenced program bytes are not counted either, so the download stays open until enough
      // other bytes arrive.
      if (Silenced(unit)) return;
      replies.push_back(unit);
      programGot_ += static_cast<uint32_t>(n);
      if (programGot_ >= programSize_) {
        state_ = State::Commands;
        buf_.clear();
        // The boot program starts and says so a moment later.
        late_.emplace_back([this] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          drive_.SendSerial({0xAA});
        });
      }
      return;
    }
    case State::Commands:
      buf_.insert(buf_.end(), p, p + n);
      // One chunk may hold several commands, or only part of one; what is left waits in buf_ for
      // the next chunk.
      while (!buf_.empty() && TakeCommand(replies)) {
      }
      return;
    case State::Off: return;
  }
}

bool TSimShBoot::TakeCommand(SimReplies& replies) {
  auto take = [&](std::size_t k) {
    std::vector<uint8_t> unit(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(k));
    buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(k));
    Log(unit.data(), unit.size());
    return unit;
  };
  // Tested before the command switch, because program data may contain any byte value, command
  // codes included. The frame is a 4-byte size, the data and a sum: size 16 makes 21 bytes.
  if (download_ >= 0) {
    if (buf_.size() < 4) return false;
    const uint32_t size = Be32At(buf_, 0);
    if (buf_.size() < size + 5u) return false;
    const std::vector<uint8_t> unit = take(size + 5);
    // A bad sum uses up the frame without an answer and leaves download_ set, so the host can send
    // the same frame again.
    if (!SumZero(unit)) return true;
    // From now on the same command byte starts an erase or write frame instead of a download. 0x40
    // has no such second meaning.
    if (download_ == 0x48) eraseLoaded_ = true;
    if (download_ == 0x43) writeLoaded_ = true;
    download_ = -1;
    Reply(replies, unit, {0x06});
    return true;
  }
  const uint8_t c = buf_[0];
  switch (c) {
    case 0x27: {
      const auto unit = take(1);
      Reply(replies, unit, WithSum({0x37, 0x03, 0x01, 0x02, 0x03}));
      return true;
    }
    case 0x11: {
      if (buf_.size() < 4) return false;
      const auto unit = take(4);
      if (SumZero(unit)) Reply(replies, unit, {0x06});
      return true;
    }
    case 0x3F: {
      if (buf_.size() < 10) return false;
      const auto unit = take(10);
      if (!SumZero(unit)) return true;
      // Only requests with a good sum use up a refusal. wantBaud_ stays, so the host must go on at
      // the old rate.
      if (refuseBaud_ > 0) {
        --refuseBaud_;
        Reply(replies, unit, {0xBF, 0x01});
        return true;
      }
      Reply(replies, unit, {0x06});
      // The rate comes in hundreds of baud: 02 40 is 576, so 57600. Set after Reply, so the 06 is
      // timed at the old rate; later requests at that rate are ignored.
      wantBaud_ = (static_cast<uint32_t>(unit[2]) << 8 | unit[3]) * 100u;
      return true;
    }
    case 0x4F: {
      const auto unit = take(1);
      Reply(replies, unit, WithSum({0x5F, 0x01, 0x00}));
      return true;
    }
    case 0x40: {
      const auto unit = take(1);
      download_ = 0x40;
      Reply(replies, unit, {0x06});
      return true;
    }
    case 0x48: {
      if (!eraseLoaded_) {
        const auto unit = take(1);
        download_ = 0x48;
        Reply(replies, unit, {0x06});
        return true;
      }
      if (buf_.size() < 4) return false;
      const auto unit = take(4);
      if (!SumZero(unit)) return true;
      erased_.push_back(unit[2]);
      // Numbers from 12 up are logged and acknowledged but erase nothing. Block 8 runs from 0x8000
      // to 0xFFFF; the 13th table entry gives block 11 its end.
      if (unit[2] < 12) {
        // Blocks of the flash: erasing them makes them 0xFF again.
        static const uint32_t kBlockStart[13] = {0,       0x1000,  0x2000,  0x3000,  0x4000,  0x5000, 0x6000,
                                                 0x7000,  0x8000,  0x10000, 0x20000, 0x30000, 0x40000};
        std::fill(flash_.begin() + kBlockStart[unit[2]], flash_.begin() + kBlockStart[unit[2] + 1], 0xFF);
      }
      Reply(replies, unit, {0x06});
      return true;
    }
    case 0x43: {
      if (!writeLoaded_) {
        const auto unit = take(1);
        download_ = 0x43;
        Reply(replies, unit, {0x06});
        return true;
      }
      if (buf_.size() < 134) return false;
      // 134 bytes: the command, a 4-byte address, 128 data bytes and the sum. The data replaces
      // what the flash held, erased before or not.
      const auto unit = take(134);
      if (!SumZero(unit)) return true;
      const uint32_t a = Be32At(unit, 1);
      if (a + 128 <= kFlashSize) std::copy(unit.begin() + 5, unit.begin() + 133, flash_.begin() + a);
      Reply(replies, unit, {0x06});
      return true;
    }
    case 0x52: {
      if (buf_.size() < 12) return false;
      const auto unit = take(12);
      if (!SumZero(unit)) return true;
      const uint32_t a = Be32At(unit, 3);
      const uint32_t size = Be32At(unit, 7);
      // A range outside the flash gets no answer at all. Comparing a first keeps the subtraction
      // from wrapping.
      if (a >= kFlashSize || size > kFlashSize - a) return true;
      std::vector<uint8_t> out = {0x52, static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                                  static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)};
      out.insert(out.end(), flash_.begin() + a, flash_.begin() + a + size);
      // Changed before WithSum, so the reply's sum is still right and only a comparison of the
      // data shows the fault. With a at 0x1000 and the fault at 0x1004, out[9] changes.
      if (corruptAt_ >= a && corruptAt_ < int64_t{a} + size) out[5 + (corruptAt_ - a)] ^= 0x01;
      Reply(replies, unit, WithSum(out));
      return true;
    }
    default:
      take(1);  // not a command: dropped
      return true;
  }
}

}  // namespace simvc1
