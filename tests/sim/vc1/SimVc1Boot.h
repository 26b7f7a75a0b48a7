// The VC1 drive's microcontroller in its serial boot mode, on the far end
// of a pseudo-terminal, for the boot-mode download tests.
//
// It comes alive when RTS goes low and then high (reset released into boot
// mode) and then answers as the boot mode does: 00 to the zero bytes of the
// bit-rate matching (only at 9600 baud), AA to 55, an echo of the two size
// bytes and of every byte of the boot program, AA 100 ms after its last
// byte; then the boot program's commands: 27 -> 37 reply, 11 (clock) -> 06,
// 3F (new bit rate) -> 06 or BF xx, 4F -> 5F reply, 40/48/43 -> 06 and the
// program download that follows -> 06, erase frames 48 01 b s -> 06,
// programming frames of 134 bytes -> 06 (written into its 256 KiB flash),
// memory reads 52 -> [52][size][bytes][sum]. RTS low again ends the boot
// mode (held in reset, or released to run). After the new bit rate it
// hears only bytes sent at 57600 baud. Every unit it took is logged with
// the baud rate it came at.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/SimDrive.h"
#include "sim/SimSerialLine.h"

namespace simvc1 {

struct BootUnit {
  std::vector<uint8_t> Bytes;
  uint32_t Baud;
  uint64_t Ms;
};

class TSimShBoot : public ISimPeer {
 public:
  TSimShBoot();
  ~TSimShBoot() override;

  bool Start(const std::string& portName);
  TSimDrive& Drive() { return drive_; }
  TSimSerialLine& Line() { return *line_; }

  // --- faults
  // The next n answers to the new bit rate are BF 01.
  void RefuseBaud(unsigned n);
  // Units for which the filter answers true get no answer.
  void SetSilence(std::function<bool(const std::vector<uint8_t>& unit)> filter);
  // Memory reads return one byte changed at this flash address.
  void CorruptReadAt(uint32_t address);
  // Each answer of the command phase leaves after the line time of the unit
  // and of the answer at the current baud rate (ten bits a byte), as on a
  // real line; a pseudo-terminal is otherwise instant.
  void SetLineTime(bool on);

  // --- what it saw
  std::vector<BootUnit> Units() const;
  std::vector<uint8_t> Flash(uint32_t address, uint32_t n) const;
  std::vector<uint8_t> EraseBlocks() const;
  unsigned Resets() const;  // boot-mode entries (RTS low then high)
  bool WaitFor(const std::function<bool(const std::vector<BootUnit>&)>& pred, uint32_t ms) const;

  void OnRequest(TSimDrive& drive, const SimRequest& request, SimReplies& replies) override;

 private:
  enum class State : uint8_t { Off, Match, Size, Program, Commands };
  void OnLine(SerialLineEvent e, uint32_t v);
  void EnterBoot();
  void Log(const uint8_t* p, std::size_t n);
  bool Silenced(const std::vector<uint8_t>& unit);
  // Takes whole command units from the buffer; false when more is needed.
  bool TakeCommand(SimReplies& replies);
  void Reply(SimReplies& replies, const std::vector<uint8_t>& unit, std::vector<uint8_t> answer);

  TSimDrive drive_;
  std::unique_ptr<TSimSerialLine> line_;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  State state_ = State::Off;
  bool rtsLow_ = false;
  unsigned resets_ = 0;
  std::vector<uint8_t> buf_;
  uint64_t lastBytes_ = 0;
  uint32_t programSize_ = 0;
  uint32_t programGot_ = 0;
  uint32_t wantBaud_ = 9600;
  int download_ = -1;  // 0x40, 0x48 or 0x43: a program download follows
  bool eraseLoaded_ = false;
  bool writeLoaded_ = false;
  unsigned refuseBaud_ = 0;
  std::function<bool(const std::vector<uint8_t>&)> silence_;
  int64_t corruptAt_ = -1;
  bool lineTime_ = false;
  std::vector<uint8_t> flash_;
  std::vector<uint8_t> erased_;
  std::vector<BootUnit> units_;
  std::vector<std::thread> late_;
};

}  // namespace simvc1
