// State decoders and remote power sequences of the fieldbus profiles (see
// the header).
#include "vc2/main/logic/Vc2BusStates.h"

#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Vc2LiveValues.h"
#include "core/drive/FieldbusStates.h"
#include "dict/Vc2Fields.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "core/texts/DriveControlTexts.h"

namespace {

uint16_t Bits(uint16_t w, uint16_t set, uint16_t clear) { return static_cast<uint16_t>((w | set) & ~clear); }

uint8_t& RemoteFlags() { return _VxCm.BusControlState; }

uint16_t ImageU16(uint32_t offset) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return byteorder::Le16(_VC2.DriveImage[0] + offset);
}

int8_t ImageI8(uint32_t offset) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return static_cast<int8_t>(_VC2.DriveImage[0][offset]);
}

// A step's word goes out once. The drive's status follows a control-word
// write only with its next poll, which may come after the next 20 ms tick;
// a status from before the last write (by a step, a button or the reset
// pulse) is not stepped on: until the drive reports that word in effect,
// or kStepAnswerMs have passed without it, the sequence writes nothing
// (so a button's write is never merged away by the step that follows it
// in the send queue). Then the word goes out when the stored word differs,
// or when the drive does not report the step's bits (`mask`) in effect: a
// step left unanswered is written again after kStepAnswerMs, and a drive
// that has the step's bits and does not change state is not sent them
// again. The Profibus state page puts the word the drive reports into the
// stored word; once the drive answered, that is the word last written.
constexpr uint32_t kStepAnswerMs = 500;

// Taken at the start of each sequence call, so that the call's own first
// step does not hold back its second (switch on, then enable operation).
bool g_answerOnItsWay = false;

void BeginSteps() {
  g_answerOnItsWay = Vc2ReportedControlWord() != BusWordWritten && GetTickCount() - BusWordWriteTick <= kStepAnswerMs;
}

void SendStep(uint16_t v, uint16_t mask = 0x000F) {
  if (g_answerOnItsWay) return;
  if (Vc2BusControlWord(Vc2ActiveBusSource()) == v && (Vc2ReportedControlWord() & mask) == (v & mask)) return;
  Vc2SendBusControlWord(v);
}

// The Modbus inputs of the power functions: only under Modbus control; an
// EtherNet/IP drive is commanded by the control-word bits alone.
MdbPowerInputsRecord InputsInForce() {
  return Vc2ActiveBusSource() == kBusModbus ? MdbPowerInputs : MdbPowerInputsRecord{};
}

// The word the Modbus sequence wrote in the call running (-1: none), so
// that its two steps never write the same word twice in one call.
int g_mdbSentThisCall = -1;

void MdbSendWord(uint16_t v) {
  if (g_mdbSentThisCall == v) return;
  SendStep(v, 0x0003);
  g_mdbSentThisCall = v;
}

uint16_t g_customerWordWritten = 0;
bool g_customerWordSent = false;

}  // namespace

uint16_t Vc2ReportedStatusWord() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return static_cast<uint16_t>(_VC2.Status.Byte8 | (_VC2.Status.Byte9 << 8));
}

uint16_t Vc2ReportedControlWord() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return static_cast<uint16_t>(_VC2.Status.Byte10 | (_VC2.Status.Byte11 << 8));
}

// ---- CiA 402 -------------------------------------------------------------------------

void CiA402PowerSequence() {
  if (ImageI8(Vc2Fields::kModesOfOperation.offset) == -30) return;
  BeginSteps();
  const uint16_t sw = Vc2ReportedStatusWord();
  const uint16_t cs = Vc2ActiveBusSource();
  const uint16_t base = static_cast<uint16_t>(Vc2BusControlWord(cs) & ~0x000F);
  uint8_t& flags = RemoteFlags();
  // A fault as the decoder sees it (mask 0x4F), so that the sequence and
  // the state page agree on it.
  const bool fault = (sw & 0x4F) == 0x08;
  if (!(flags & kRemotePower) || fault) {
    if ((sw & 0x4F) != 0x40 && (sw & 0x07) != 0) SendStep(base);
    flags = static_cast<uint8_t>(flags & ~(kRemotePower | kRemoteOperation | kRemoteHeldBack));
    return;
  }
  if ((sw & 0x4F) == 0x40)
    SendStep(static_cast<uint16_t>(base | 0x06));  // shutdown
  else if ((sw & 0x6F) == 0x21)
    SendStep(static_cast<uint16_t>(base | 0x07));  // switch on
  // Steps on the status read at the start: one transition per call.
  if (flags & kRemoteOperation) {
    if ((sw & 0x6F) == 0x23 || ((sw & 0x6F) == 0x07 && !(flags & kRemoteHeldBack)))
      SendStep(static_cast<uint16_t>(base | 0x0F));
  } else if ((sw & 0x6F) == 0x27) {
    SendStep(static_cast<uint16_t>(base | 0x07));
  }
}

void Vc2SetCanPosCommandWord(uint16_t word) {
  uint8_t* f = _VC2.Live.Bytes + kVc2LiveCustomerCommandWord;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    byteorder::PutLe16(f, word);
  }
  if (g_customerWordSent && word == g_customerWordWritten) return;
  g_customerWordWritten = word;
  g_customerWordSent = true;
  DrvWriteVarFlag(f, false);
}

// ---- Modbus profile ------------------------------------------------------------------

void MdbSetVirtualInput(uint8_t input, bool state) {
  if (input >= 15) return;
  const uint16_t mask = static_cast<uint16_t>(1u << input);
  const uint16_t before = _VxCm.VirtualInputWord;
  _VxCm.VirtualInputWord = static_cast<uint16_t>(state ? (before | mask) : (before & ~mask));
  if (_VxCm.VirtualInputWord != before) Vc2SendVirtualInputs();
}

void MdbOperateAndAcknowledge(uint16_t c, uint16_t s) {
  const MdbPowerInputsRecord in = InputsInForce();
  const uint8_t flags = RemoteFlags();
  MdbSetVirtualInput(in.OperationInput, (flags & kRemoteOperation) != 0);
  if (in.PowerKind <= 1 && !in.OperationFound) {
    if (flags & kRemoteOperation) {
      if (!(s & 0x0002) || !(c & 0x0002)) MdbSendWord(Bits(c, 0x0002, 0));
    } else if ((s & 0x0002) || (c & 0x0002)) {
      MdbSendWord(Bits(c, 0, 0x0002));
    }
  }
  // A reset carried by a bus input: its virtual bit goes back to the
  // polarity after more than 800 ms (the control-word bit is released by
  // Vc2ReleaseBusReset after every sequence).
  if (in.ResetFound && in.ResetInput < 15) {
    const uint16_t mask = static_cast<uint16_t>(1u << in.ResetInput);
    const uint16_t polarity = ImageU16(Vc2Fields::kBusInputPolarity.offset);
    const uint32_t now = GetTickCount();
    if ((_VxCm.VirtualInputWord & mask) == (polarity & mask) && Vc2BusResetDue(now)) {
      BusResetTick = now;
      _VxCm.VirtualInputWord = static_cast<uint16_t>((_VxCm.VirtualInputWord & ~mask) | (~polarity & mask));
      Vc2SendVirtualInputs();
    }
  }
}

void MdbPowerSequence() {
  g_mdbSentThisCall = -1;
  BeginSteps();
  struct End {
    ~End() { g_mdbSentThisCall = -1; }
  } end;
  const uint16_t s = Vc2ReportedStatusWord();
  uint16_t c = Vc2BusControlWord(Vc2ActiveBusSource());
  const MdbPowerInputsRecord in = InputsInForce();
  uint8_t& flags = RemoteFlags();
  MdbSetVirtualInput(in.PowerInput, (flags & kRemotePower) != 0);
  if ((flags & kRemotePower) && (in.PowerKind == 3 || !(s & 0x0010))) {
    const bool haltAllows = !(c & 0x0008) || ImageU16(Vc2Fields::kHaltOptionCode_6412.offset) == 2;
    if (!(s & 0x0001) && haltAllows && in.PowerKind == 0) {
      c = Bits(c, 0x0001, 0);
      MdbSendWord(c);
    }
    MdbOperateAndAcknowledge(c, s);
    return;
  }
  if (((s & 0x0001) || (c & 0x0002)) && in.PowerKind == 0) {
    c = Bits(c, 0, 0x0003);
    MdbSendWord(c);
  }
  // The requests are dropped before the operation step, so that a drive
  // switched off for a fault is not sent "enable operation" once more.
  flags = static_cast<uint8_t>(flags & ~(kRemotePower | kRemoteOperation | kRemoteHeldBack));
  MdbOperateAndAcknowledge(c, s);
}

// ---- PROFIdrive ----------------------------------------------------------------------

void PrfBusPowerSequence() {
  BeginSteps();
  const uint16_t z = Vc2ReportedStatusWord();
  const uint16_t current = Vc2BusControlWord(5);
  uint16_t w = static_cast<uint16_t>(current | 0x0400);
  uint8_t& flags = RemoteFlags();
  if (!(flags & kRemotePower) || (z & 0x0008)) {
    // Off: a drive that never reaches switching on inhibited is not sent
    // the same word every 20 ms (SendStep).
    if (!((z & 0x0040) && !(w & 0x0007))) SendStep(Bits(w, 0, 0x000F));
    flags = static_cast<uint8_t>(flags & ~(kRemotePower | kRemoteOperation));
    return;
  }
  if (flags & (kRemoteHeldBack | kRemoteNoCoastStopReleased)) return;
  if (z & 0x0040) {
    // Switching on inhibited is left only with ON/OFF1 clear and OFF2 and
    // OFF3 released; ON comes once the drive is ready for switching on.
    w = Bits(w, 0x0006, 0x0009);
    SendStep(w);
  } else if ((z & 0x0003) != 0x0003) {
    w = Bits(w, 0x0007, 0x0008);
    SendStep(w);
  }
  if (flags & kRemoteOperation) {
    if ((z & 0x0007) == 0x0003) SendStep(Bits(w, 0x0008, 0));
  } else if (z & 0x0004) {
    SendStep(Bits(w, 0, 0x0008));
  }
}

void PrfNetPowerSequence() {
  const uint16_t z = Vc2ReportedStatusWord();
  const uint16_t current = Vc2BusControlWord(4);
  uint16_t w = static_cast<uint16_t>(current | 0x0400);
  uint8_t& flags = RemoteFlags();
  // Written only when the word changes: a drive that stays in switching on
  // inhibited is not sent the same word every 20 ms.
  auto send = [&](uint16_t v) {
    if (v != current) Vc2SendBusControlWord(v);
  };
  if (!(flags & kRemotePower)) {
    if (!(z & 0x0040)) send(Bits(w, 0, 0x0009));
    flags = static_cast<uint8_t>(flags & ~(kRemotePower | kRemoteOperation | kRemoteHeldBack));
    return;
  }
  if (z & 0x0040) {
    w = Bits(w, 0, 0x0009);
    send(w);
  } else if ((z & 0x0003) == 0x0001) {
    w = Bits(w, 0x0001, 0x0008);
    send(w);
  }
  if (flags & kRemoteOperation) {
    if ((z & 0x0007) == 0x0003) send(Bits(w, 0x0008, 0));
  } else if (z & 0x0004) {
    send(Bits(w, 0, 0x0008));
  }
}

void Vc2ForgetPowerSteps() {
  BusWordWriteTick = 0;
  BusWordWritten = 0;
}

// ---- the table -------------------------------------------------------------------------

namespace {
// Bound at program start, whichever page is shown.
struct StaticInit {
  StaticInit() { Vc2InitPowerSequences(); }
} g_staticInit;
}  // namespace

void Vc2InitPowerSequences() {
  g_Vc2PowerSequences.BySource[1] = &MdbPowerSequence;
  g_Vc2PowerSequences.BySource[6] = &MdbPowerSequence;
  g_Vc2PowerSequences.BySource[2] = &CiA402PowerSequence;
  g_Vc2PowerSequences.BySource[3] = &CiA402PowerSequence;
  g_Vc2PowerSequences.BySource[4] = &PrfNetPowerSequence;
  g_Vc2PowerSequences.BySource[5] = &PrfBusPowerSequence;
}
