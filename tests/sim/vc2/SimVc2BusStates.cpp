// State machines of the simulated drive's fieldbus profiles (see the header).
#include "tests/sim/vc2/SimVc2BusStates.h"

namespace {

// ---- Modbus profile: bit 0 switched on, 1 operation enabled, 2 ramp stop,
// 3 ramp halt, 4 fault, 14 fault reaction.
constexpr uint16_t kMdbStateBits = 0x401F;

uint16_t MdbNext(uint16_t sw, uint16_t before, uint16_t cw) {
  const uint16_t others = sw & ~kMdbStateBits;
  if (sw & 0x0010) {
    // A fault holds the drive off; the reset edge clears it, and the drive
    // stays off until the next word switches it on.
    if ((cw & 0x0004) && !(before & 0x0004)) return others;
    return static_cast<uint16_t>(others | 0x0010);
  }
  uint16_t s = 0;
  if (cw & 0x0001) {
    s |= 0x0001;
    if (cw & 0x0002) {
      s |= 0x0002;
      if (cw & 0x0008) s |= 0x0008;
    }
  }
  return static_cast<uint16_t>(others | s);
}

// ---- CiA 402
enum class Cia : uint8_t { NotReady, Disabled, Ready, SwitchedOn, Enabled, QuickStop, FaultReaction, Fault, Other };

Cia CiaOf(uint16_t sw) {
  if ((sw & 0x4F) == 0x00) return Cia::NotReady;
  if ((sw & 0x4F) == 0x40) return Cia::Disabled;
  if ((sw & 0x4F) == 0x0F) return Cia::FaultReaction;
  if ((sw & 0x4F) == 0x08) return Cia::Fault;
  switch (sw & 0x6F) {
    case 0x21: return Cia::Ready;
    case 0x23: return Cia::SwitchedOn;
    case 0x27: return Cia::Enabled;
    case 0x07: return Cia::QuickStop;
    default: return Cia::Other;
  }
}

// Bits 0..6 of each state; bit 4 (voltage enabled) set throughout.
uint16_t CiaBits(Cia s) {
  switch (s) {
    case Cia::Ready: return 0x31;
    case Cia::SwitchedOn: return 0x33;
    case Cia::Enabled: return 0x37;
    case Cia::QuickStop: return 0x17;
    case Cia::FaultReaction: return 0x1F;
    case Cia::Fault: return 0x18;
    default: return 0x50;
  }
}

uint16_t CiaNext(uint16_t sw, uint16_t before, uint16_t cw) {
  Cia s = CiaOf(sw);
  // A drive past its self-test stands in switch on disabled; a status the
  // profile does not know is taken as that too.
  if (s == Cia::NotReady || s == Cia::Other) s = Cia::Disabled;
  if (s == Cia::Fault || s == Cia::FaultReaction) {
    if ((cw & 0x80) && !(before & 0x80)) s = Cia::Disabled;
  } else if (!(cw & 0x02)) {  // disable voltage
    s = Cia::Disabled;
  } else if (!(cw & 0x04)) {  // quick stop
    s = s == Cia::Enabled || s == Cia::QuickStop ? Cia::QuickStop : Cia::Disabled;
  } else if (!(cw & 0x01)) {  // shutdown
    if (s != Cia::QuickStop) s = Cia::Ready;
  } else if (!(cw & 0x08)) {  // switch on / disable operation
    if (s == Cia::Ready || s == Cia::Enabled) s = Cia::SwitchedOn;
  } else {  // enable operation (from ready: switch on and enable at once)
    if (s == Cia::Ready || s == Cia::SwitchedOn || s == Cia::QuickStop) s = Cia::Enabled;
  }
  return static_cast<uint16_t>((sw & ~0x7F) | CiaBits(s));
}

// ---- PROFIdrive: ZSW1 bit 0 ready to switch on, 1 ready to operate,
// 2 operation enabled, 3 fault, 4 no OFF2, 5 no OFF3, 6 switching on
// inhibited.
enum class Prf : uint8_t { S1, S2, S3, S4, Fault };

Prf PrfOf(uint16_t z) {
  if (z & 0x08) return Prf::Fault;
  if (z & 0x40) return Prf::S1;
  if ((z & 0x07) == 0x01) return Prf::S2;
  if ((z & 0x07) == 0x03) return Prf::S3;
  if ((z & 0x07) == 0x07) return Prf::S4;
  return Prf::S1;
}

uint16_t PrfBits(Prf s, uint16_t cw) {
  uint16_t z = 0;
  switch (s) {
    case Prf::S1: z = 0x40; break;
    case Prf::S2: z = 0x01; break;
    case Prf::S3: z = 0x03; break;
    case Prf::S4: z = 0x07; break;
    case Prf::Fault: z = 0x08; break;
  }
  if (cw & 0x02) z |= 0x10;
  if (cw & 0x04) z |= 0x20;
  return z;
}

uint16_t PrfNext(uint16_t z, uint16_t before, uint16_t cw) {
  Prf s = PrfOf(z);
  const bool on = cw & 0x01, off2 = !(cw & 0x02), off3 = !(cw & 0x04), enable = cw & 0x08;
  if (s == Prf::Fault) {
    if ((cw & 0x80) && !(before & 0x80)) s = Prf::S1;
  } else {
    // One word can carry the drive through several states (S3 -> S4).
    for (int step = 0; step < 4; ++step) {
      Prf next = s;
      switch (s) {
        case Prf::S1:
          if (!on && !off2 && !off3) next = Prf::S2;
          break;
        case Prf::S2:
          if (off2 || off3)
            next = Prf::S1;
          else if (on)
            next = Prf::S3;
          break;
        case Prf::S3:
          if (off2 || off3)
            next = Prf::S1;
          else if (!on)
            next = Prf::S2;
          else if (enable)
            next = Prf::S4;
          break;
        case Prf::S4:
          if (off2 || off3)
            next = Prf::S1;
          else if (!on)
            next = Prf::S2;
          else if (!enable)
            next = Prf::S3;
          break;
        case Prf::Fault: break;
      }
      if (next == s) break;
      s = next;
    }
  }
  return static_cast<uint16_t>((z & ~0x7F) | PrfBits(s, cw));
}

}  // namespace

SimBusProfile SimBusProfileOf(uint16_t cs) {
  switch (cs) {
    case 1:
    case 6: return SimBusProfile::Modbus;
    case 2:
    case 3: return SimBusProfile::CiA402;
    case 4:
    case 5: return SimBusProfile::Profidrive;
    default: return SimBusProfile::None;
  }
}

uint32_t SimBusControlWordOffset(SimBusProfile p) {
  // The control words in the live block, as the parameter tables place them.
  switch (p) {
    case SimBusProfile::Modbus: return 660;
    case SimBusProfile::CiA402: return 1028;
    case SimBusProfile::Profidrive: return 1166;
    default: return 0;
  }
}

uint16_t SimBusStartStatus(SimBusProfile p, uint16_t sw) {
  switch (p) {
    case SimBusProfile::Modbus: return static_cast<uint16_t>(sw & ~kMdbStateBits);
    case SimBusProfile::CiA402: return static_cast<uint16_t>((sw & ~0x7F) | CiaBits(Cia::Disabled));
    case SimBusProfile::Profidrive: return static_cast<uint16_t>((sw & ~0x7F) | PrfBits(Prf::S1, 0));
    default: return sw;
  }
}

uint16_t SimBusNextStatus(SimBusProfile p, uint16_t sw, uint16_t before, uint16_t written, bool& taken) {
  taken = true;
  switch (p) {
    case SimBusProfile::Modbus: return MdbNext(sw, before, written);
    case SimBusProfile::CiA402: return CiaNext(sw, before, written);
    case SimBusProfile::Profidrive:
      // Without control by PLC the drive keeps the word it had.
      if (!(written & 0x0400)) {
        taken = false;
        return sw;
      }
      return PrfNext(sw, before, written);
    default: taken = false; return sw;
  }
}

uint16_t SimBusFaultStatus(SimBusProfile p, uint16_t sw) {
  switch (p) {
    case SimBusProfile::Modbus: return static_cast<uint16_t>((sw & ~kMdbStateBits) | 0x0010);
    case SimBusProfile::CiA402: return static_cast<uint16_t>((sw & ~0x7F) | CiaBits(Cia::Fault));
    case SimBusProfile::Profidrive: return static_cast<uint16_t>((sw & ~0x7F) | 0x08 | (sw & 0x30));
    default: return sw;
  }
}
