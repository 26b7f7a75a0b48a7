// Fieldbus control words, the power inputs of Modbus control and the power
// sequence table (see the header).
#include "vc2/main/logic/Vc2BusControl.h"

#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Vc2LiveValues.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"

uint32_t BusResetTick = 0;
uint32_t BusWordWriteTick = 0;
uint16_t BusWordWritten = 0;
MdbPowerInputsRecord MdbPowerInputs;
Vc2PowerSequenceTable g_Vc2PowerSequences;

namespace {

constexpr uint8_t kProcRemoteValue = 4;
// Bits of "Drive flag1" that make analog inputs 1..3 digital inputs.
constexpr unsigned kSharedFlagBit[3] = {2, 3, 11};

void StoreWord(uint8_t* field, uint16_t value) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  byteorder::PutLe16(field, value);
}

// One write of the word; merge 0 keeps two writes of a pulse apart in the
// send queue, so that the drive sees both edges.
void WriteWord(uint8_t* field, uint16_t value, int merge) {
  // The store comes first because DrvWriteVar is handed the field's address, not the value.
  StoreWord(field, value);
  DrvWriteVar(field, merge, false, DrvActiveControlSource());
  Vc2StampBusWordWrite(value);
}

// Level of the bus inputs as image 0 holds it; Vc2BusResetAlarm brings its reset input back to
// this level.
uint16_t DriveVirtualInputs() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return ImgU16(_VC2.DriveImage[0], 6430);
}

// The bus input that carries a function on Modbus control (fresh from the
// image); EtherNet/IP commands always use the control-word bits.
bool BusInputOf(uint16_t cs, uint16_t code, uint8_t& n) {
  if (cs != 1) return false;
  uint8_t image[kDriveImageSize];
  {
    // Copying the whole image keeps the search on one consistent state and off the lock while it
    // loops over the inputs.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(image, _VC2.DriveImage[0], sizeof image);
  }
  return Vc2FindBusInputOfFunction(image, Vc2DriveModel(), code, n);
}

}  // namespace

uint16_t Vc2ActiveBusSource() { return _VxCm._DrvAfeCm.ControlSource[0]; }

uint8_t* Vc2BusControlWordField(uint16_t cs) {
  switch (cs) {
    case 1:
    case 6: return _VC2.Live.Bytes + kVc2LiveMdbControlWord;
    case 2:
    case 3: return _VC2.Live.Bytes + kVc2LiveCiA402ControlWord;
    case 4:
    case 5: return _VC2.Live.Bytes + kVc2LivePrfControlWord1;
    default: return nullptr;
  }
}

// Returns 0 for a source without a word as well as for a word that is 0; callers that must tell
// them apart test Vc2BusControlWordField for null.
uint16_t Vc2BusControlWord(uint16_t cs) {
  const uint8_t* f = Vc2BusControlWordField(cs);
  if (!f) return 0;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return byteorder::Le16(f);
}

void Vc2SendBusControlWord(uint16_t value) {
  uint8_t* f = Vc2BusControlWordField(Vc2ActiveBusSource());
  if (!f) return;
  StoreWord(f, value);
  DrvWriteVarFlag(f, false);
  Vc2StampBusWordWrite(value);
}

void Vc2StampBusWordWrite(uint16_t written) {
  BusWordWriteTick = GetTickCount();
  BusWordWritten = written;
}

void Vc2SendVirtualInputs() { DrvSetProc(kProcRemoteValue, _VxCm.VirtualInputWord); }

void Vc2BusResetAlarm() {
  const uint16_t cs = Vc2ActiveBusSource();
  uint8_t* f = Vc2BusControlWordField(cs);
  if (!f) return;
  const uint16_t w = Vc2BusControlWord(cs);
  switch (cs) {
    case 1:
    case 6: {
      uint8_t n;
      if (BusInputOf(cs, 3, n)) {
        // The pulse ends at the drive's level, whichever that is. With n = 4 the mask is 0x0010:
        // if the drive's bit is 1, the input goes out as 0, then 1; if it is 0, as 1, then 0. The
        // other bits of the word stay as they were.
        const uint16_t mask = static_cast<uint16_t>(1u << n);
        const uint16_t drive = DriveVirtualInputs() & mask;
        _VxCm.VirtualInputWord = static_cast<uint16_t>((_VxCm.VirtualInputWord & ~mask) | (drive ^ mask));
        Vc2SendVirtualInputs();
        _VxCm.VirtualInputWord = static_cast<uint16_t>((_VxCm.VirtualInputWord & ~mask) | drive);
        Vc2SendVirtualInputs();
      } else {
        // A word of 0x000F goes out as 0x000B, then 0x000F. Bit 2 stays set afterwards, until
        // Vc2ReleaseBusReset clears it.
        WriteWord(f, static_cast<uint16_t>(w & ~0x0004), 0);
        WriteWord(f, static_cast<uint16_t>(w | 0x0004), 0);
      }
      break;
    }
    case 2:
    case 3:
      WriteWord(f, static_cast<uint16_t>(w & ~0x0080), 0);
      WriteWord(f, static_cast<uint16_t>(w | 0x0080), 0);
      break;
    default: {  // 4, 5: control by PLC with the acknowledge edge
      // Bit 10 is forced on in both writes and bit 7 rises between them: 0x00FF gives 0x047F, then
      // 0x04FF.
      const uint16_t base = static_cast<uint16_t>((w | 0x0400) & ~0x0080);
      WriteWord(f, base, 0);
      WriteWord(f, static_cast<uint16_t>(base | 0x0080), 0);
      break;
    }
  }
  BusResetTick = GetTickCount();
}

void Vc2BusHalt(bool on) {
  const uint16_t cs = Vc2ActiveBusSource();
  uint8_t* f = Vc2BusControlWordField(cs);
  if (!f) return;
  const uint16_t w = Vc2BusControlWord(cs);
  auto with = [&](uint16_t bit) { return static_cast<uint16_t>(on ? (w | bit) : (w & ~bit)); };
  switch (cs) {
    case 1:
    case 6: {
      uint8_t n;
      if (BusInputOf(cs, 6, n)) {
        const uint16_t mask = static_cast<uint16_t>(1u << n);
        _VxCm.VirtualInputWord =
            static_cast<uint16_t>(on ? (_VxCm.VirtualInputWord | mask) : (_VxCm.VirtualInputWord & ~mask));
        Vc2SendVirtualInputs();
      } else {
        // Merge is 1, unlike in the reset pulse: halt is a level held in the word, so there is no
        // pair of edges to keep apart.
        WriteWord(f, with(0x0008), 1);
      }
      break;
    }
    case 2:
    case 3: WriteWord(f, with(0x0100), 1); break;
    default: break;  // Profinet and Profibus have no halt bit
  }
}

// Unsigned subtraction keeps the difference right when the tick count wraps: from 0xFFFFFF00 to
// 0x00000100 is 512 ms, not yet due. Exactly 800 is not due, 801 is.
bool Vc2BusResetDue(uint32_t now) { return now - BusResetTick > 800; }

// The lowest matching input wins, and input is left unchanged when the result is false.
bool Vc2FindBusInputOfFunction(const uint8_t* image, unsigned model, uint16_t code, uint8_t& input) {
  if (!image) return false;
  const InputLayout& lay = Vc2InputLayout(model);
  for (unsigned n = 0; n < lay.Total && n < kVc2MaxInputs; ++n) {
    // Inputs below DigitalOnly exist outright. Another one must be a shared analog terminal whose
    // own flag bit is set: Shared[2] goes with bit 11. Function words of inputs that do not exist
    // are skipped, even if they hold the code.
    bool exists = n < lay.DigitalOnly;
    for (unsigned k = 0; k < 3 && !exists; ++k)
      if (lay.Shared[k] == n) exists = (ImgU16(image, kVc2OffDriveFlag1) >> kSharedFlagBit[k]) & 1u;
    if (model == 1 && n == 7 && (ImgU16(image, kVc2OffSettingFlags2) & 0x40)) exists = false;
    if (exists && ImgU16(image, Vc2InputFields[n].Modbus) == code) {
      input = static_cast<uint8_t>(n);
      return true;
    }
  }
  return false;
}

void Vc2FindPowerInputs() {
  uint8_t image[kDriveImageSize];
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(image, _VC2.DriveImage[0], sizeof image);
  }
  const unsigned model = Vc2DriveModel();
  MdbPowerInputsRecord r;
  // Power kinds in order of preference: function 5, 4, then 1.
  const struct {
    uint16_t code;
    uint8_t kind;
  } kinds[] = {{5, 3}, {4, 2}, {1, 1}};
  // The first kind found ends the search: with function 1 on input 0 and function 5 on input 3,
  // the record gets kind 3 and input 3.
  for (const auto& k : kinds) {
    uint8_t n;
    if (Vc2FindBusInputOfFunction(image, model, k.code, n)) {
      r.PowerKind = k.kind;
      r.PowerInput = n;
      break;
    }
  }
  uint8_t n;
  if (Vc2FindBusInputOfFunction(image, model, 2, n)) {
    r.OperationFound = 1;
    r.OperationInput = n;
  }
  if (Vc2FindBusInputOfFunction(image, model, 3, n)) {
    r.ResetFound = 1;
    r.ResetInput = n;
  }
  if (Vc2FindBusInputOfFunction(image, model, 6, n)) {
    r.HaltFound = 1;
    r.HaltInput = n;
  }
  // The record is built apart and assigned whole, so a function that is no longer found falls back
  // to 0 and kNoBusInput.
  MdbPowerInputs = r;
}

void Vc2RunPowerSequence(uint16_t cs) {
  if (cs < 7 && g_Vc2PowerSequences.BySource[cs]) g_Vc2PowerSequences.BySource[cs]();
  Vc2ReleaseBusReset(cs);
}

void Vc2ReleaseBusReset(uint16_t cs) {
  uint16_t bit = 0;
  switch (cs) {
    case 1:
    case 6: {
      // A reset carried by a bus input is the Modbus sequence's own step.
      uint8_t n;
      if (BusInputOf(cs, 3, n)) return;
      bit = 0x0004;
      break;
    }
    case 2:
    case 3:
    case 4:
    case 5: bit = 0x0080; break;
    default: return;
  }
  // No null check is needed: the switch lets through sources 1..6 alone, and each of them has a
  // word.
  uint8_t* f = Vc2BusControlWordField(cs);
  const uint16_t w = Vc2BusControlWord(cs);
  const uint32_t now = GetTickCount();
  if (!(w & bit) || !Vc2BusResetDue(now)) return;
  // Restarting the wait here means that a reset bit set again by other code needs another 800 ms
  // before its release.
  BusResetTick = now;
  StoreWord(f, static_cast<uint16_t>(w & ~bit));
  DrvWriteVarFlag(f, false);
  Vc2StampBusWordWrite(static_cast<uint16_t>(w & ~bit));
}
