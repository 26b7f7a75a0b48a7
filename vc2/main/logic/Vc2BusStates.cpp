// State decoders and remote power sequences of the fieldbus profiles (see
// the header).
#include "vc2/main/logic/Vc2BusStates.h"

#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Vc2LiveValues.h"
#include "dict/Vc2Fields.h"
#include "links/Drvcomxtx.h"
#include "platform/sys/Tick.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "core/texts/DriveControlTexts.h"

namespace {

constexpr const wchar_t* kNone = L"-----";

using Names4 = LangText4;

const wchar_t* Pick(const Names4* list, unsigned count, int16_t state) {
  if (state < 0 || static_cast<unsigned>(state) >= count) return kNone;
  return list[state].Text[UiLang()];
}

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

// ---- texts ---------------------------------------------------------------------------

const Names4 kCiA402States[9] = {
    {L"-----", L"-----", L"-----", L"-----"},
    {L"Not ready to switch on", L"Not ready to switch on", L"Pas prêt à la mise en marche", L"未准备好接通"},
    {L"Switch on disabled", L"Switch on disabled", L"Mise en marche désactivée", L"接通禁止"},
    {L"Ready to switch on", L"Ready to switch on", L"Prêt à la mise en marche", L"准备接通"},
    {L"Switched on", L"Switched on", L"En marche", L"已接通"},
    {L"Operation enabled", L"Operation enabled", L"Fonctionnement activé", L"运行使能"},
    {L"Quick stop active", L"Quick stop active", L"Arrêt rapide actif", L"快速停止激活"},
    {L"Fault reaction active", L"Fault reaction active", L"Réaction au défaut active", L"故障响应激活"},
    {L"Fault", L"Fault", L"Défaut", L"故障"},
};

const Names4 kMdbStates[8] = {
    {L"Start", L"Start", L"Départ", L"开始"},
    {L"Potenza Off", L"Switch on disabled", L"Puissance coupée", L"电源关闭"},
    {L"Potenza On", L"Switched on", L"Puissance en marche", L"电源开启"},
    drivetext::kOperationEnabled,
    {L"Rampa decelerazione", L"Ramp stop active", L"Rampe de décélération", L"减速斜坡"},
    {L"Rampa Halt", L"Ramp halt active", L"Rampe d'arrêt", L"暂停斜坡"},
    {L"Fault reaction", L"Fault reaction", L"Réaction au défaut", L"故障响应"},
    {L"Fault", L"Fault", L"Défaut", L"故障"},
};

// State 8 (Profibus "Ramp Off") has a text of its own, so that the decoded
// state never shows another state's name.
const Names4 kPrfStates[9] = {
    {L"Start", L"Start", L"Départ", L"开始"},
    {L"Switching On Inhibited", L"Switching On Inhibited", L"Mise en marche inhibée", L"接通禁止"},
    {L"Ready For Switching On", L"Ready For Switching On", L"Prêt à la mise en marche", L"准备接通"},
    {L"Switched On", L"Switched On", L"En marche", L"已接通"},
    drivetext::kOperation,
    {L"Quick stop", L"Quick stop", L"Arrêt rapide", L"快速停止"},
    {L"Ramp stop", L"Ramp stop", L"Arrêt sur rampe", L"斜坡停止"},
    {L"Fault", L"Fault", L"Défaut", L"故障"},
    {L"Ramp Off", L"Ramp Off", L"Rampe coupée", L"斜坡关闭"},
};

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

int16_t CiA402DecodeState(uint16_t sw) {
  const uint16_t w = sw & 0x6F;
  if ((w & 0x4F) == 0x08) return 8;
  if ((w & 0x4F) == 0x0F) return 7;
  if ((w & 0x4F) == 0x00) return 1;
  if ((w & 0x4F) == 0x40) return 2;
  if (w == 0x07) return 6;
  if (w == 0x21) return 3;
  if (w == 0x23) return 4;
  if (w == 0x27) return 5;
  return 0;
}

const wchar_t* CiA402StateName(int16_t state) { return state == 0 ? kNone : Pick(kCiA402States, 9, state); }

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

int16_t MdbDecodeState(uint16_t sw) {
  const uint16_t s = sw & 0x401F;
  if (s & 0x0010) return 7;
  if (s & 0x4000) return 6;
  if (s & 0x0004) return 4;
  if (s & 0x0008) return 5;
  if (s & 0x0002) return 3;
  if (s & 0x0001) return 2;
  return 1;
}

const wchar_t* MdbStateName(int16_t state) { return Pick(kMdbStates, 8, state); }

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

int16_t PrfBusDecodeState(uint16_t z, uint16_t c) {
  const bool b0 = z & 0x01, b1 = z & 0x02, b2 = z & 0x04, b4 = z & 0x10, b5 = z & 0x20;
  const bool on = c & 0x01, enable = c & 0x08;
  if (z & 0x40) return 1;
  if (b0 && !b1 && !b2) return 2;
  if (b0 && b1 && !b2) {
    if (!b5) return 5;
    return on ? 3 : 8;
  }
  if (b0 && b1 && b2) {
    if (!b5) return 5;
    if (!b4) return 0;
    if (!on) return 8;
    return enable ? 4 : 6;
  }
  return 0;
}

int16_t PrfNetDecodeState(uint16_t z) {
  const bool b0 = z & 0x01, b1 = z & 0x02, b2 = z & 0x04, b4 = z & 0x10, b5 = z & 0x20;
  if (z & 0x40) return 1;
  if (b0 && !b1 && !b2) return 2;
  if (b0 && b1 && !b2) {
    if (b4 && !b5) return 5;
    if (!b4 && b5) return 6;
    return 3;
  }
  if (b0 && b1 && b2) return 4;
  return 0;
}

const wchar_t* PrfStateName(int16_t state) { return Pick(kPrfStates, 9, state); }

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
