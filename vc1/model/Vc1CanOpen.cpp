// The CANopen sections of the VC1 image and their shared functions.
#include "vc1/model/Vc1CanOpen.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/DevEds.h"
#include "core/Utx.h"

using byteorder::PutLe16;
using byteorder::PutLe32;

const uint32_t kVc1CanVendorId = kEdsVendorId;

namespace {
// Callers pass a pointer to the section's first byte, not to the image, so At takes this base off
// the image offset.
constexpr uint16_t kBase = vc1off::CanOpenSection;

// Pointer into the CiA 301 section by image offset.
uint8_t* At(uint8_t* section, uint32_t imageOffset) { return section + (imageOffset - kBase); }

// Bases of the CANopen default identifiers, to which the node id is added: node 5 receives its
// first PDO on 0x205 and sends its first on 0x185.
constexpr uint32_t kRpdoCobBase[4] = {0x200, 0x300, 0x400, 0x500};
constexpr uint32_t kTpdoCobBase[4] = {0x180, 0x280, 0x380, 0x480};
// An entry holds the object index in the high 16 bits, then the subindex and the length in bits:
// 0x60400010 is object 6040h, subindex 0, 16 bits. The lengths of one PDO must stay within the 64
// bits of a CAN frame; the first line fills it with 16 + 16 + 32.
constexpr uint32_t kRpdoMap[4][3] = {
    {0x60400010, 0x60420010, 0x607C0020}, {0x607A0020, 0x60810020, 0}, {0x60830020, 0x60840020, 0}, {0x60C10120, 0, 0}};
constexpr uint32_t kTpdoMap[4][3] = {
    {0x60410010, 0x60610008, 0x10010008}, {0x60620020, 0x60640020, 0}, {0x60430010, 0x60440010, 0}, {0x60FD0020, 0, 0}};
// Serves both directions, so the receive and transmit tables must hold equal numbers of entries
// line by line.
constexpr uint8_t kMapCounts[4] = {3, 2, 2, 1};
}  // namespace

// ================================================================== CiA 301
void Vc1CanOpenIdentityDefaults(uint8_t* section) {
  *At(section, vc1can::SdoEntries) = 2;
  for (unsigned k = 0; k < 4; ++k) {
    *At(section, vc1can::RpdoComm + 8 * k + 5) = 2;
    *At(section, vc1can::TpdoComm + 16 * k + 12) = 5;
  }
  Vc1IdentityObjects& id = _VC1.Bus.Identity;
  id.DeviceType = 0x00020192;
  id.IdentityCount = 3;
  id.VendorId = kVc1CanVendorId;
  id.ProductCode = 0;
  id.RevisionNumber = 0;
  id.SerialNumber = 0;
  id.CobIdSync = 0x80;
}

// Writes multi-byte section fields in little-endian order and also resets the store and identity
// records in _VC1.Bus. The node id is built into the identifiers, so a section made for one node
// does not fit another.
void Vc1CanOpenDefaults(uint8_t* section, uint8_t nodeId) {
  std::memset(At(section, vc1can::ErrorField), 0, 36);
  std::memset(_VC1.Bus.Store, 0, sizeof _VC1.Bus.Store);
  _VC1.Bus.StoreCount = 3;
  Vc1CanOpenIdentityDefaults(section);
  *At(section, vc1can::ErrorRegister) = 0;
  // CiA 301 gives the guard time in milliseconds and multiplies it by the life time factor, so
  // 1000 and 5 make 5 seconds.
  PutLe16(At(section, vc1can::GuardTime), 1000);
  *At(section, vc1can::LifeTimeFactor) = 5;
  // Node 5 gets 0x85 here, then 0x605 and 0x585 for the SDO pair. Node id 0 would put the
  // emergency identifier on 0x80, the SYNC identifier.
  PutLe32(At(section, vc1can::CobIdEmergency), 0x80u + nodeId);
  PutLe32(At(section, vc1can::SdoClientToServer), 0x600u + nodeId);
  PutLe32(At(section, vc1can::SdoServerToClient), 0x580u + nodeId);
  for (unsigned k = 0; k < 4; ++k) {
    PutLe32(At(section, vc1can::RpdoComm + 8 * k), kRpdoCobBase[k] + nodeId);
    *At(section, vc1can::RpdoComm + 8 * k + 4) = 0;
  }
  for (unsigned k = 0; k < 4; ++k) {
    const uint32_t t = vc1can::TpdoComm + 16 * k;
    PutLe32(At(section, t), kTpdoCobBase[k] + nodeId);
    *At(section, t + 4) = 0;
    PutLe16(At(section, t + 6), 100);
    *At(section, t + 8) = 0;
    PutLe16(At(section, t + 10), 0);
  }
  // All eight slots are cleared before the first three are written, so no old entry survives
  // behind the new ones. The count byte follows the slots at +32, and records are 36 bytes apart.
  for (unsigned k = 0; k < 4; ++k) {
    uint8_t* r = At(section, vc1can::RpdoMapping + 36 * k);
    std::memset(r, 0, 32);
    for (unsigned j = 0; j < 3; ++j) PutLe32(r + 4 * j, kRpdoMap[k][j]);
    r[32] = kMapCounts[k];
  }
  for (unsigned k = 0; k < 4; ++k) {
    uint8_t* t = At(section, vc1can::TpdoMapping + 36 * k);
    std::memset(t, 0, 32);
    for (unsigned j = 0; j < 3; ++j) PutLe32(t + 4 * j, kTpdoMap[k][j]);
    t[32] = kMapCounts[k];
  }
}

// Reverses the listed 16-bit and 32-bit fields in place; single bytes need no conversion. Nothing
// records which order the section is in, so the caller must keep track and call once per change of
// order. Mapping slots are swapped whether counted or not.
void SwapCanOpenSection(uint8_t* section) {
  SwapInPlace16(At(section, vc1can::GuardTime));
  SwapInPlace32(At(section, vc1can::CobIdEmergency));
  SwapInPlace32(At(section, vc1can::SdoClientToServer));
  SwapInPlace32(At(section, vc1can::SdoServerToClient));
  for (unsigned k = 0; k < 4; ++k) SwapInPlace32(At(section, vc1can::RpdoComm + 8 * k));
  for (unsigned k = 0; k < 4; ++k) {
    const uint32_t t = vc1can::TpdoComm + 16 * k;
    SwapInPlace32(At(section, t));
    SwapInPlace16(At(section, t + 6));
    SwapInPlace16(At(section, t + 10));
  }
  for (unsigned k = 0; k < 4; ++k)
    for (unsigned j = 0; j < 8; ++j) {
      SwapInPlace32(At(section, vc1can::RpdoMapping + 36 * k + 4 * j));
      SwapInPlace32(At(section, vc1can::TpdoMapping + 36 * k + 4 * j));
    }
}

// ================================================================== CiA 402
// 2316 (2050h) and 2320 (2051h) are written but travel unconverted, like
// 204Ch at 2314, which the defaults leave alone. They are left so on
// purpose: the profile velocity page reads the three in host order as the
// image holds them (its polls read them back converted, by their objects).
const Vc1Cia402Field kVc1Cia402Fields[] = {
    {2000, 2, 1, true, 16},
    {2002, 2, 0, true, 16},
    {2004, 2, 0, true, 16},
    {2006, 2, 0, true, 16},
    {2008, 2, 0, true, 16},
    {2012, 1, 2, true, 0},
    {2016, 4, 0, true, 32},
    {2020, 4, 5000, true, 32},
    {2024, 4, 1000, true, 32},
    {2028, 2, 1, true, 16},
    {2030, 1, 2, true, 0},
    {2032, 4, 1000, true, 32},
    {2036, 2, 1, true, 16},
    {2038, 1, 2, true, 0},
    {2040, 4, 1000, true, 32},
    {2044, 4, 1000, true, 32},
    {2048, 2, 0, true, 16},
    {2050, 2, 0, true, 16},
    {2052, 1, 2, true, 0},
    {2056, 4, 0, false, 0},
    {2060, 4, 0, false, 0},
    {2064, 4, 0, true, 32},
    {2068, 4, 910, true, 32},
    {2072, 2, 200, true, 16},
    {2076, 4, 0, false, 0},
    {2080, 4, 0, true, 32},
    {2084, 4, 0, true, 32},
    {2088, 2, 20, true, 16},
    {2090, 2, 500, true, 16},
    {2092, 2, 20, true, 16},
    {2094, 2, 500, true, 16},
    {2096, 2, 0, true, 16},
    {2098, 2, 0, false, 0},
    {2100, 4, 0, true, 32},
    {2104, 4, -2147483648LL, true, 32},
    {2108, 4, 2147483647, true, 32},
    {2112, 1, 2, true, 0},
    {2116, 4, 1000, true, 32},
    {2120, 4, 1000, true, 32},
    {2124, 4, 1000, true, 32},
    {2128, 2, 3, true, 16},
    {2132, 4, 1000, true, 32},
    {2136, 2, 0, true, 16},
    {2138, 1, 0, true, 0},
    {2139, 1, 0xAC, true, 0},
    {2140, 1, 0, true, 0},
    {2141, 1, 0xA4, true, 0},
    {2142, 1, 0, true, 0},
    {2143, 1, 0xA3, true, 0},
    {2144, 4, 0x10000, true, 32},
    {2148, 4, 0x10000, true, 32},
    {2152, 1, 2, true, 0},
    {2156, 4, 0x10000, true, 32},
    {2160, 4, 60, true, 32},
    {2164, 1, 2, true, 0},
    {2168, 4, 0x10000, true, 32},
    {2172, 4, 60, true, 32},
    {2176, 1, 2, true, 0},
    {2180, 4, 0, true, 32},
    {2184, 1, 0, true, 0},
    {2185, 1, 0, true, 0},
    {2188, 4, 100, true, 32},
    {2192, 4, 10, true, 32},
    {2196, 1, 2, true, 0},
    {2200, 4, 1000, true, 32},
    {2204, 2, 0, true, 16},
    {2208, 4, 0, true, 32},
    {2212, 4, 0, true, 32},
    {2216, 1, 1, true, 0},
    {2220, 1, 2, true, 0},
    {2221, 1, 20, true, 0},
    {2222, 1, -3, true, 0},
    {2224, 4, 0, true, 32},
    {2228, 4, 0, false, 0},
    {2232, 4, 0, false, 0},
    {2236, 4, 0, true, 32},
    {2240, 4, 1, true, 32},
    {2244, 4, 1, true, 32},
    {2248, 1, 2, true, 0},
    {2252, 4, 3000, true, 32},
    {2256, 4, 100000, true, 32},
    {2260, 4, 0x10000, true, 32},
    {2265, 1, 0, false, 0},
    {2266, 1, 0x5A, true, 0},
    {2268, 2, 1, true, 16},
    {2270, 2, 1, true, 16},
    {2272, 1, 1, true, 0},
    {2273, 1, 1, true, 0},
    {2274, 1, 0, true, 0},
    {2275, 1, 1, true, 0},
    {2276, 4, 5000, true, 32},
    {2280, 4, 30000, true, 32},
    {2284, 4, 0x10000, true, 32},
    {2288, 4, 5000, true, 32},
    {2292, 4, 30000, true, 32},
    {2296, 2, 1000, true, 16},
    {2298, 2, 2000, true, 16},
    {2300, 4, 0x10000, true, 32},
    {2304, 4, 1024, true, 32},
    {2308, 2, 0, true, 16},
    {2310, 2, 1000, true, 16},
    {2312, 2, 100, true, 16},
    {2314, 2, 0, false, 0},
    {2316, 4, 20, true, 0},
    {2320, 2, 200, true, 0},
    {2322, 2, 50, true, 16},
    {2324, 4, 0, true, 32},
    {2328, 2, 100, true, 16},
};
const std::size_t kVc1Cia402FieldCount = sizeof kVc1Cia402Fields / sizeof kVc1Cia402Fields[0];

// Driven by the field table: rows with Written false are skipped and keep whatever the section
// held, so this does not replace clearing the section.
void Vc1Cia402Defaults(uint8_t* section) {
  for (const Vc1Cia402Field& f : kVc1Cia402Fields) {
    if (!f.Written) continue;
    uint8_t* p = section + (f.Offset - vc1off::Cia402Section);
    // The cast wraps negative defaults into two's complement, and narrower fields then take the
    // low bytes: -3 becomes 0xFFFFFFFD and is stored in one byte as 0xFD.
    const auto v = static_cast<uint32_t>(f.Default);
    if (f.Width == 1)
      *p = static_cast<uint8_t>(v);
    else if (f.Width == 2)
      PutLe16(p, v);
    else
      PutLe32(p, v);
  }
  // 201Ah: only its bits 0..2 belong to the defaults.
  section[vc1can::Cia402PositionFlags - vc1off::Cia402Section] &= 0xF8;
  _VC1.Bus.ModesOfOperationDisplay = 2;
}

// Goes by Conv and not by Width, so a wide field with Conv 0 stays as it is.
void SwapCia402Section(uint8_t* section) {
  for (const Vc1Cia402Field& f : kVc1Cia402Fields) {
    uint8_t* p = section + (f.Offset - vc1off::Cia402Section);
    if (f.Conv == 16)
      SwapInPlace16(p);
    else if (f.Conv == 32)
      SwapInPlace32(p);
  }
}

// ================================================================== shared functions
const uint16_t Vc1EmcyCodeTable[kVc1EmcyCodeCount] = {
    0,      0x7600, 0xFF01, 0x2340, 0x3210, 0, 0,      0xFF0B, 0xFF08, 0x7120, 0x7110, 0,      0x3220, 0x8611,
    0xFF02, 0xFF03, 0xFF04, 0xFF05, 0xFF09, 0, 0x8130, 0xFF07, 0xFF0A, 0xFF0D, 0x4310, 0xFF0C, 0x8400,
};

// Entry 0 is skipped and the result is one less than the table position: 0x7600 in entry 1 gives
// alarm 0, and 0x8400 in entry 26 gives alarm 25.
int16_t Vc1EmcyCodeIndex(uint32_t code) {
  for (std::size_t i = 1; i < kVc1EmcyCodeCount; ++i)
    if (Vc1EmcyCodeTable[i] == code) return static_cast<int16_t>(i - 1);
  return -1;
}

// Bit 5, quick stop, is masked out for the four states that do not depend on it and kept for the
// rest, where it separates quick stop active (0x07) from operation enabled (0x27). Statusword
// 0x0237 reduces to 0x27 and gives 5; a pattern that matches no state gives 0.
int16_t Vc1Cia402DecodeState(uint16_t statusword) {
  const uint16_t s = statusword & 0x6F;
  const uint16_t m = s & 0x4F;
  if (m == 0x08) return 8;
  if (m == 0x0F) return 7;
  if (m == 0x00) return 1;
  if (m == 0x40) return 2;
  if (s == 0x07) return 6;
  if (s == 0x21) return 3;
  if (s == 0x23) return 4;
  if (s == 0x27) return 5;
  return 0;
}

// Index 0 stands for mode 1 and also for modes not listed, so an unlisted mode comes back from
// Vc1IndexToOpMode as 1. The two switches must be changed together.
int16_t Vc1OpModeToIndex(int16_t mode) {
  switch (mode) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    case 7: return 5;
    case -1: return 6;
    default: return 0;
  }
}

int16_t Vc1IndexToOpMode(int16_t index) {
  switch (index) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    case 5: return 7;
    case 6: return -1;
    default: return 1;
  }
}

// Moves the CiA 402 state machine on by one command, leaving controlword bits 4 to 15 as they
// were. With flags 0x03, successive states 0x40, 0x21 and 0x23 yield low bits 0x06, 0x07 and 0x0F,
// each waiting for the status to change first.
Vc1ControlStep Vc1Cia402Step(uint16_t sw, uint16_t controlWord, uint8_t remoteFlags) {
  Vc1ControlStep out{{0, 0}, 0, remoteFlags};
  const uint16_t cw = controlWord & ~0x000Fu;
  const uint16_t s6f = sw & 0x6F;
  const uint16_t s4f = sw & 0x4F;
  // Without remote flag 0, or in these two fault states, the command bits are dropped, with a
  // write only if the status still shows one of bits 0 to 2. Clearing flags 0 to 2 means the drive
  // is not powered up again after a fault until they are set anew.
  if (!(remoteFlags & 0x01) || s6f == 0x08 || s6f == 0x0F) {
    if (s4f != 0x40 && (sw & 0x07) != 0) out.Writes[out.WriteCount++] = cw;
    out.RemoteFlags = static_cast<uint8_t>(remoteFlags & ~0x07u);
    return out;
  }
  uint16_t bits = 0;
  bool write = false;
  if (s4f == 0x40) {
    bits |= 0x06;
    write = true;
  } else if (s6f == 0x21) {
    bits |= 0x07;
    write = true;
  }
  // Flag 1 asks for operation: it enables from switched on, and from quick stop active unless flag
  // 2 holds it there. Without flag 1 a running drive (0x27) is sent back to switched on with 0x07.
  if (remoteFlags & 0x02) {
    if (s6f == 0x23 || (s6f == 0x07 && !(remoteFlags & 0x04))) {
      bits |= 0x0F;
      write = true;
    }
  } else if (s6f == 0x27) {
    bits |= 0x07;
    write = true;
  }
  if (write) out.Writes[out.WriteCount++] = static_cast<uint16_t>(cw | bits);
  return out;
}

// Advances by at most one command per call, so it has to be called again with a fresh status word
// to reach the wanted state. The image lock covers just the copy of the status word and is
// released before the control word is written.
void Vc1Cia402PowerStep() {
  uint16_t sw;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    sw = _VC1.Status.ValueA;
  }
  const Vc1ControlStep s = Vc1Cia402Step(sw, _VC1.Bus.Vc1CanControlWord, _VC1.Vc1RemoteFlags);
  _VC1.Vc1RemoteFlags = s.RemoteFlags;
  for (unsigned i = 0; i < s.WriteCount; ++i) Vc1WriteControlWord(&_VC1.Bus.Vc1CanControlWord, s.Writes[i]);
}
