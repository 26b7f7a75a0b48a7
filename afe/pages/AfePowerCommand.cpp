#include "afe/pages/AfePowerCommand.h"

#include <mutex>

#include "afe/main/logic/AfeRemoteRules.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/Comxline.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"

AfePowerSequenceTable g_AfePowerSequences;

namespace {

constexpr uint8_t kFramePowerBits = 0x07;  // power button and the steps that follow it
constexpr uint32_t kInputPolarity = 332;

uint16_t StatusU16(uint32_t at) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return byteorder::Le16(_AFE._AfeApp.Status.Bytes + at);
}
uint16_t ControlWord() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return byteorder::Le16(AfeControlWordField());
}
uint16_t Polarity() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return byteorder::Le16(_AFE.DriveImage[0] + kInputPolarity);
}
uint16_t& Forced() { return _VxCm.VirtualInputWord; }
bool Bit(uint16_t w, unsigned n) { return n < 16 && ((w >> n) & 1u) != 0; }
// Input 15 stands for "no input" (no input has the function); no higher
// number names an input either.
bool IsInput(unsigned n) { return n < kAfeNoInput; }

}  // namespace

bool AfeSetControlWord(uint16_t value) {
  if (ComxWriteReaches(AfeControlWordField(), DrvActiveControlSource())) {
    AfeWriteControlWord(value);
    return true;
  }
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  byteorder::PutLe16(AfeControlWordField(), value);
  return false;
}

bool AfePowerCommandReaches(uint16_t controlSource) {
  if (controlSource == kBusModbus && AfePowerInputs.PowerMode != 0) return true;
  return ComxWriteReaches(AfeControlWordField(), controlSource);
}

void AfeForceInputBit(uint8_t input, bool on) {
  if (!IsInput(input)) return;
  const uint16_t mask = static_cast<uint16_t>(1u << input);
  Forced() = static_cast<uint16_t>(on ? (Forced() | mask) : (Forced() & ~mask));
  if (Bit(Forced(), input) != Bit(StatusU16(kAfeStForced), input)) AfeSetProc(3, Forced());
}

namespace {

// A power-on that cannot go out: said (once per page), and the request
// dropped, so that the frame's power button comes up again.
void PowerNotSent(uint8_t& flags, uint8_t bits) {
  ComxShowNoAddressNotice();
  flags = static_cast<uint8_t>(flags & ~bits);
}

bool PulseDue(uint32_t now) { return now - AfeLayer().LastResetTick.load() > kAfeResetPulseMs; }

// Bit 1 ("Fault reset") of the control word taken back once the pulse has
// run more than 800 ms (unsigned difference: a wrapping tick keeps it).
void EndControlWordPulse() {
  const uint32_t now = GetTickCount();
  const uint16_t control = ControlWord();
  if (!(control & 0x0002) || !PulseDue(now)) return;
  AfeLayer().LastResetTick.store(now);
  AfeWriteControlWord(static_cast<uint16_t>(control & ~0x0002));
}

}  // namespace

void AfePowerPulse() {
  AfeLayerRecord& layer = AfeLayer();
  const uint32_t now = GetTickCount();
  const bool due = PulseDue(now);
  if (AfePowerInputs.ResetMode == 0) {
    EndControlWordPulse();
    return;
  }
  const uint8_t n = AfePowerInputs.ResetInput;
  if (!IsInput(n)) return;
  const bool level = Bit(Polarity(), n);
  if (Bit(Forced(), n) != level || !due) return;
  layer.LastResetTick.store(now);
  const uint16_t mask = static_cast<uint16_t>(1u << n);
  Forced() = static_cast<uint16_t>(level ? (Forced() & ~mask) : (Forced() | mask));
  AfeSetProc(3, Forced());
}

void AfeUpdatePowerCommand() {
  uint8_t& flags = _VxCm.BusControlState;
  const bool power = (flags & 0x01) != 0;
  const uint8_t mode = AfePowerInputs.PowerMode;
  const uint8_t input = AfePowerInputs.PowerInput;
  const uint16_t status = StatusU16(kAfeStStateWord);
  const uint16_t control = ControlWord();
  AfeForceInputBit(input, power);
  if (power && (mode == 2 || !(status & kAfeStatusFault))) {
    // Written each cycle until the AFE reports "Power On", then never again.
    if (mode == 0 && !(status & kAfeStatusPowerOn) && !AfeSetControlWord(static_cast<uint16_t>(control | 0x0001)))
      PowerNotSent(flags, kFramePowerBits);
    AfePowerPulse();
    return;
  }
  if (mode == 0 && ((status & kAfeStatusPowerOn) || (control & 0x0001)))
    AfeSetControlWord(static_cast<uint16_t>(control & ~0x0001));
  if (mode != 0 && IsInput(input) && Bit(Forced(), input)) {
    Forced() = static_cast<uint16_t>(Forced() & ~(1u << input));
    AfeSetProc(3, Forced());
  }
  AfePowerPulse();
  flags = static_cast<uint8_t>(flags & ~kFramePowerBits);
}

void AfeFieldbusPowerCommand() {
  uint8_t& flags = _VxCm.BusControlState;
  const uint16_t status = StatusU16(kAfeStStateWord);
  const uint16_t control = ControlWord();
  if (!(flags & 0x01) || (status & kAfeStatusFault)) {
    // Off, or dropped by a fault: power has to be asked for again.
    if ((status & kAfeStatusPowerOn) || (control & 0x0001))
      AfeSetControlWord(static_cast<uint16_t>(control & ~0x0001));
    flags = static_cast<uint8_t>(flags & ~0x01);
  } else if (!(status & kAfeStatusPowerOn)) {
    // Written each cycle until the AFE reports "Power On", then never again.
    if (!AfeSetControlWord(static_cast<uint16_t>(control | 0x0001))) PowerNotSent(flags, 0x01);
  }
  EndControlWordPulse();
}

void AfeRunPowerSequence(uint16_t controlSource) {
  if (controlSource < 7 && g_AfePowerSequences.BySource[controlSource])
    g_AfePowerSequences.BySource[controlSource]();
}

void AfeInstallPowerSequences() {
  g_AfePowerSequences.BySource[1] = &AfeUpdatePowerCommand;
  for (uint16_t source = 2; source <= 6; ++source) g_AfePowerSequences.BySource[source] = &AfeFieldbusPowerCommand;
}
