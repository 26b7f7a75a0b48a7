/*
 * Lets code common to all product lines query and command the active link, choosing the line by
 * the device type at each call. Simple states come from atomics, while alarm words and image
 * fields are copied under the line's image lock. Control word changes read the stored word, alter
 * it and pass it through DevSetControlWord, so the stored and the sent word stay in step. A USB
 * connect ends a running link, selects the device, clears the old session's state, opens the
 * device and only then starts the thread. DevLinkStart remembers its line so that DevLinkStop can
 * end the right one.
 */
#include "links/Debugx.h"

#include <cstring>
#include <cwchar>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/serial/sercom.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

std::atomic<uint8_t> Vc2RunState{0};

namespace {

constexpr uint8_t kAlarmResetBit = 0x20;
constexpr int kAlarmResetPolls = 9;

// Each call reads the setting anew. Functions that must stay with one line from start to end take
// the value once into a local.
uint8_t Dt() { return Settings.DeviceType; }
bool Vc2Line() { return Dt() == 1 || Dt() == 2; }

// Also serves DeviceType 3, which shares this link record but has its flags at other bit
// positions.
uint8_t Vc2StatusByte() { return DrvLink().StatusFlags.load(); }
uint16_t Vc1StatusFlags() { return _VC1.Link.StatusFlags.load(); }

// Copies the bytes under the lock instead of casting the pointer, so the offset needs no alignment
// and the value cannot be half updated by a writer holding the same lock. T must be trivially
// copyable.
template <typename T>
T ReadField(std::mutex& lock, const uint8_t* image, std::size_t offset) {
  T v{};
  std::lock_guard<std::mutex> lk(lock);
  std::memcpy(&v, image + offset, sizeof v);
  return v;
}

// A word of 0x18 gives 3. An empty word gives 0, the same as bit 0, so the result means something
// only when an alarm is present.
uint8_t LowestBit(uint32_t word) {
  for (uint8_t i = 0; i < 32; ++i) {
    if (word & (1u << i)) return i;
  }
  return 0;
}

}  // namespace

// The table is created on first use, so a main frame may set its entries during static
// initialisation without depending on the order of source files.
DevLineHooks& DevHooks() {
  static DevLineHooks hooks;
  return hooks;
}

// ---------------------------------------------------------------- queries
uint8_t DevTestModeActive() {
  switch (Dt()) {
    case 0: return (Vc1StatusFlags() >> 5) & 1;
    case 1:
    case 2: return (Vc2StatusByte() >> 5) & 1;
    // The AFE status byte has this flag at bit 3, where the VC2 one has it at bit 5.
    case 3: return (Vc2StatusByte() >> 3) & 1;
    default: return 0;
  }
}

uint8_t DevWaveGenActive() {
  switch (Dt()) {
    case 0: return (Vc1StatusFlags() >> 4) & 1;
    case 1:
    case 2: return (Vc2StatusByte() >> 4) & 1;
    // Bit 2 on the AFE line, against bit 4 on the others.
    case 3: return (Vc2StatusByte() >> 2) & 1;
    default: return 0;
  }
}

uint8_t DevLinkState() {
  switch (Dt()) {
    case 0: return _VC1.Link.LinkState.load();
    case 1:
    case 2:
    case 3: return DrvLink().LinkState.load();
    default: return 0;
  }
}

// A running link is not enough: the firmware must also have been found compatible, so this can be
// false while DevLinkState already reports running.
bool DevLinkReady() {
  switch (Dt()) {
    case 0: return _VC1.Link.LinkState.load() == kLinkRunning && (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE);
    case 1:
    case 2:
    case 3: return DrvLink().LinkState.load() == kLinkRunning && LinkFlagTest(0, LF0_FW_COMPATIBLE);
    default: return false;
  }
}

uint8_t DevAlarmActive() {
  switch (Dt()) {
    case 0: return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_ALARM) ? 1 : 0;
    case 1:
    case 2:
    case 3: return LinkFlagTest(1, 0x01) ? 1 : 0;
    default: return 0;
  }
}

uint8_t DevComError() {
  switch (Dt()) {
    case 0: return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COM_ERROR) ? 1 : 0;
    case 1:
    case 2:
    case 3: return LinkFlagTest(0, 0x10) ? 1 : 0;
    default: return 0;
  }
}

uint32_t DevAlarmWord() {
  switch (Dt()) {
    case 0: {
      std::lock_guard<std::mutex> lk(_VC1.ImageLock);
      return _VC1.Status.AlarmWord;
    }
    case 1:
    case 2: {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      return _VC2.Status.AlarmWord;
    }
    case 3: {
      uint32_t w;
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      // The alarm word occupies bytes 4 to 7 of the raw status record; memcpy avoids an unaligned
      // access.
      std::memcpy(&w, _AFE._AfeApp.Status.Bytes + 4, 4);
      return w;
    }
    default: return 0;
  }
}

uint8_t DevFirstAlarm() {
  DevLineHooks& h = DevHooks();
  switch (Dt()) {
    // DevAlarmWord takes the image lock and releases it before returning, so the bit search and
    // the hooks run without it.
    case 0: return h.vc1FirstAlarm ? h.vc1FirstAlarm() : LowestBit(DevAlarmWord());
    case 1:
    case 2: return h.vc2FirstAlarm ? h.vc2FirstAlarm() : LowestBit(DevAlarmWord());
    case 3: return h.afeFirstAlarm ? h.afeFirstAlarm() : AfeFirstAlarmCode(DevAlarmWord());
    default: return 0;
  }
}

// The AFE line has no run state here and answers 0 like an unknown type.
uint8_t DevRunState() {
  switch (Dt()) {
    case 0: return _VC1.Link.RunState.load();
    case 1:
    case 2: return Vc2RunState.load();
    default: return 0;
  }
}

namespace {
// A 16-bit field of the live image at its place in the VC1 or the VC2
// line's image; 0 on the AFE line, whose image has no such field.
uint16_t LiveImageWord(uint32_t vc1Offset, uint32_t vc2Offset) {
  switch (Dt()) {
    case 0: return ReadField<uint16_t>(_VC1.ImageLock, _VC1.DriveImage[0], vc1Offset);
    case 1:
    case 2: return ReadField<uint16_t>(_VC2.ImageLock, _VC2.DriveImage[0], vc2Offset);
    default: return 0;
  }
}
}  // namespace

uint16_t DevUnitVariant() { return LiveImageWord(132, 218); }
uint16_t DevTimeBase() { return LiveImageWord(136, 222); }

int32_t DevReplyLengthAvg() {
  switch (Dt()) {
    case 0: return _VC1.Link.ReplyLengthInt.load();
    case 1:
    case 2:
    case 3: return static_cast<int32_t>(DevRateMeter().SmoothedReplyLength.load());
    default: return 0;
  }
}

namespace {
const LangText4 kTxtRefusedReplies = {
    {L"Risposte scartate: corte %u, inattese %u, perse %u", L"Refused replies: short %u, unexpected %u, dropped %u",
     L"Réponses refusées : courtes %u, inattendues %u, perdues %u", L"被拒绝的回复：过短 %u，意外 %u，丢弃 %u"}};
}  // namespace

UnicodeString DevReplyCountersText(const ReplyCounters& counters) {
  wchar_t text[160];
  // The casts give the variadic call the unsigned arguments that %u expects, whatever integer type
  // the counters have.
  std::swprintf(text, sizeof text / sizeof text[0], Tx(kTxtRefusedReplies),
                static_cast<unsigned>(counters.Short.load()), static_cast<unsigned>(counters.Unexpected.load()),
                static_cast<unsigned>(counters.Dropped.load()));
  return text;
}

UnicodeString DevReplyCountersText() {
  switch (Dt()) {
    case 0: return DevReplyCountersText(_VC1.Replies);
    case 1:
    case 2: return DevReplyCountersText(_VC2.Replies);
    case 3: return DevReplyCountersText(_AFE.Replies);
    default: return UnicodeString();
  }
}

uint32_t DevFactorValue(int imageIndex) {
  // Only the live image and the offline copy have a factor to read.
  if (imageIndex != 0 && imageIndex != 1) return 0;
  if (Dt() == 0) return ReadField<uint32_t>(_VC1.ImageLock, _VC1.DriveImage[imageIndex], 124);
  return ReadField<uint32_t>(_VC2.ImageLock, _VC2.DriveImage[imageIndex], 200);
}

// ---------------------------------------------------------------- commands
void DevWaveGenSend(uint8_t subType) {
  switch (Dt()) {
    case 0: Vc1WaveGen(subType); break;
    case 1:
    case 2: DrvWaveGen(subType); break;
    case 3: AfeWaveGen(subType); break;
    default: break;
  }
}

void DevWaveGenEnable(uint8_t flag) {
  if (Dt() > 3) return;
  // The flag is set before the request is made and stays set afterwards. An unknown device type
  // has already returned, leaving it unchanged.
  _OscxVar.WaveGenEnabled = flag;
  DevWaveGenSend(1);
}

uint16_t DevControlWord() {
  switch (Dt()) {
    case 0: return _VC1.Link.ControlWord.load();
    case 1:
    case 2: return _VC2.RemoteControlWord;
    case 3: return AfeLayer().RemoteControlWord.load();
    default: return 0;
  }
}

void DevSetControlWord(uint16_t value) {
  switch (Dt()) {
    case 0: {
      // The VC1 word has eight bits: 0x0120 is stored and sent as 0x20, and DevControlWord then
      // returns the shortened value.
      const auto word = static_cast<uint8_t>(value);
      _VC1.Link.ControlWord.store(word);
      Vc1SetProc(4, word);
      break;
    }
    case 1:
    case 2:
      // Stored before sending, so a following bit change starts from this value without waiting
      // for the drive.
      _VC2.RemoteControlWord = value;
      DrvSetProc(10, value);
      break;
    case 3:
      AfeLayer().RemoteControlWord.store(value);
      AfeSetProc(5, value);
      break;
    default: break;
  }
}

// Changes one bit and sends the whole word, keeping the others: 0x06 becomes 0x07 when switched
// on. This is a separate read and write, so two threads changing bits at once could lose one
// change.
void DevControlWordBit0(bool on) {
  const uint16_t w = DevControlWord();
  DevSetControlWord(static_cast<uint16_t>(on ? (w | 0x01) : (w & ~0x01)));
}

void DevControlWordBit1(bool on) {
  const uint16_t w = DevControlWord();
  DevSetControlWord(static_cast<uint16_t>(on ? (w | 0x02) : (w & ~0x02)));
}

void DevResetAlarm() {
  // Needed because the poll switch below treats whatever is left over as the AFE line.
  if (Dt() > 3) return;
  // The word is read once and all three writes derive from it. With 0x21 the drive gets 0x01, 0x21
  // and, after the polls, 0x01: the reset bit ends clear even if it was set before.
  const uint16_t w = DevControlWord();
  DevSetControlWord(static_cast<uint16_t>(w & ~kAlarmResetBit));
  DevSetControlWord(static_cast<uint16_t>(w | kAlarmResetBit));
  // The polls give the drive time to see the set bit.
  for (int i = 0; i < kAlarmResetPolls; ++i) {
    switch (Dt()) {
      case 0: Vc1Poll(); break;
      case 1:
      case 2: DrvSendPoll(); break;
      default: AfeSendPoll(); break;
    }
  }
  DevSetControlWord(static_cast<uint16_t>(w & ~kAlarmResetBit));
}

void DevWaveGenDefaults() {
  DevLineHooks& h = DevHooks();
  if (Dt() == 0 && h.vc1PidTuneDefaults) h.vc1PidTuneDefaults();
  if (Vc2Line() && h.vc2PidTuningDefaults) h.vc2PidTuningDefaults();
}

void DevSendVar(const void* address) {
  switch (Dt()) {
    case 0: Vc1SendVar(address); break;
    case 1:
    case 2: DrvSendVar(address); break;
    case 3: AfeSendVar(address); break;
    default: break;
  }
}

// ---------------------------------------------------------------- link
void DevCreatePollMessage() {
  if (Dt() >= 1 && Dt() <= 3) DrvCreatePollMessage();
}

void DevFreePollMessage() {
  if (Dt() == 1 || Dt() == 3) DrvFreePollMessage();
}

void DevClearQueue() {
  if (Dt() == 1) DrvClearQueue();
  if (Dt() == 3) AfeClearQueue();
}

namespace {
// The line DevLinkStart started (user-interface thread only).
constexpr uint8_t kNoLinkStarted = 0xFF;
uint8_t g_linkStarted = kNoLinkStarted;
}  // namespace

void DevLinkStart() {
  const uint8_t dt = Dt();
  if (dt == 1 || dt == 3) {
    UsbListCreate();
    UsbLinkStart();
  } else if (dt == 2) {
    if (DevHooks().netLinkStart) DevHooks().netLinkStart();
  } else {
    return;
  }
  // Reached only by types that have a link to start here, so DevLinkStop never takes an
  // unsupported type from this variable.
  g_linkStarted = dt;
  // The queue lock and the persistent poll message.
  LinkQueueOpen();
  if (dt == 3) AfeLayerReset();
}

void DevLinkStop() {
  // Without a remembered start the current device type decides.
  const uint8_t dt = g_linkStarted != kNoLinkStarted ? g_linkStarted : Dt();
  g_linkStarted = kNoLinkStarted;
  if (dt == 1 || dt == 3) {
    // The link is stopped before its device list is destroyed and, further down, before the queue
    // closes, so these are not taken away from a running link.
    UsbLinkStop();
    UsbListDestroy();
  } else if (dt == 2) {
    if (DevHooks().netLinkStop) DevHooks().netLinkStop();
  } else {
    return;
  }
  // Clears the queue, frees the poll message and closes the lock.
  LinkQueueClose();
  if (dt == 3) AfeLayerReset();
}

namespace {

// The connect up to the opening: the chosen device selected and
// remembered, queue, flags, status and counters cleared. False when the
// device was refused.
bool PrepareUsbConnect(UsbCombo* combo, uint8_t linkMode) {
  const uint8_t dt = Dt();
  if ((dt != 1 && dt != 3) || !combo) return false;
  // A running link is ended first, so its thread does not work on the state cleared below. It
  // stays ended even if the new device is then refused.
  if (UsbLink().ThreadStarted) DevUsbDisconnect();
  UsbDeviceRecord chosen;
  if (!UsbSelectDevice(chosen, combo)) return false;
  UsbDeviceRecord remembered;
  UsbGetDevice(remembered, combo->ItemIndex());

  LinkRecords& l = DrvLink();
  DevClearQueue();
  l.LinkMode.store(linkMode);
  // Both modes get the same value, so no mode change is pending when the thread starts.
  l.RequestedLinkMode.store(linkMode);
  // Keeps a stop signal from an earlier halt from carrying over into the new run.
  if (UsbLink().StopEvent) UsbLink().StopEvent->Reset();
  l.LinkFlags[0].store(0);
  l.LinkFlags[1].store(0);
  if (dt == 1) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status = DriveStatusRecord{};
  } else {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    _AFE._AfeApp.Status = AfeStatusRecord{};
  }
  l.StatusFlags.store(0);
  l.UsbFailCount.store(0);
  // Only the busy bit is removed; the other identity flags survive the reconnect.
  l.IdentityFlags.fetch_and(static_cast<uint8_t>(~IDF_BUSY));
  // With this off, ComxOnReadBlock ignores a block reply belonging to the previous session.
  l.ImageRead.Active = false;
  if (dt == 1) {
    DrvForgetReadList();
    DrvForgetObjectRead();
  } else {
    AfeForgetReadList();
    AfeForgetObjectRead();
  }
  UsbLinkContext& u = UsbLink();
  u.MessagesInRow = 0;
  u.LastReceivedLength.store(0);
  LinkRateReset();
  return true;
}

// Both conditions count: a boot-mode device connected in any other link mode goes through the
// normal device opening.
bool BootPipes(uint8_t linkMode) { return linkMode == 0 && UsbDevices().BootModeSelected.load(); }

// Opens what the link thread will talk through; whether it opened.
bool OpenForLink(uint8_t linkMode) {
  if (BootPipes(linkMode)) {
    UsbOpenPipeFiles();
    return UsbLink().Pipe01File && UsbLink().Pipe02File;
  }
  UsbOpenDevice();
  // A device without both bulk pipes opens but cannot carry a message.
  return UsbDeviceIsOpen() && UsbLink().BulkInPipe != 0 && UsbLink().BulkOutPipe != 0;
}

}  // namespace

// True means that the device was accepted and the thread started, not that the opening worked.
// Callers that need to know use DevUsbConnectChecked.
bool DevUsbConnect(UsbCombo* combo, uint8_t linkMode) {
  if (!PrepareUsbConnect(combo, linkMode)) return false;
  OpenForLink(linkMode);
  UsbLinkRun();
  return true;
}

UsbConnectResult DevUsbConnectChecked(UsbCombo* combo, uint8_t linkMode) {
  if (!PrepareUsbConnect(combo, linkMode)) return UsbConnectResult::Refused;
  if (!OpenForLink(linkMode)) {
    // Both kinds of handle are closed, since a failed opening may have got halfway, for example
    // one pipe file of the two or a device lacking a bulk pipe.
    UsbClosePipeFiles();
    UsbCloseDevice();
    UsbClearInUse();
    DrvLink().LinkState.store(kLinkStopped);
    return UsbConnectResult::OpenFailed;
  }
  UsbLinkRun();
  return UsbConnectResult::Started;
}

void DevUsbDisconnect() {
  // The thread is halted before flags, modes and rates are reset, so it cannot set them again
  // afterwards.
  UsbLinkHalt();
  UsbClearInUse();
  LinkRecords& l = DrvLink();
  LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  LinkFlagClear(1, LF1_NORMAL_COM);
  // Returns to mode 1, the default of the connect functions, so that a boot-mode download does not
  // leave mode 0 behind.
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.ModeChanged.store(1);
  // Both the meter's smoothed value and the published rate are cleared, so neither goes on showing
  // the ended link's speed.
  DevRateMeter().SmoothedRate.store(0.0f);
  l.LinkRate.store(0.0f);
}
