/*
 * Converts older Ulvane drive and motor data into the 8184-byte VC2 image. Both drive conversions
 * first fill the image with defaults, so a value the older data lacks or holds out of range often
 * leaves the default standing. Versions 2 to 6 are upgraded over a default record and versions
 * from 7 up are copied into one, while version 1 is read straight from its file at its own
 * offsets. The Map functions then run in a fixed order over the same image, and later ones
 * deliberately overwrite earlier ones. Two older words, passed around as t and b, steer most of
 * the case choices.
 */
#include "vc2/files/Vc2UlvaneConvert.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "vc2/files/Vc2DataFiles.h"

namespace {

// A bounded view of older bytes: reads past the end give 0.
struct Src {
  const uint8_t* p = nullptr;
  std::size_t n = 0;
  // The other readers come down to this check, so a short or null source yields zeros instead of a
  // read out of bounds.
  uint8_t b(std::size_t o) const { return o < n ? p[o] : 0; }
  bool bit(std::size_t byte, unsigned k) const { return ((b(byte) >> k) & 1) != 0; }
  // Low byte first. A word that straddles the end keeps its low byte and gets 0 as its high byte.
  uint16_t w(std::size_t o) const { return static_cast<uint16_t>(b(o) | b(o + 1) << 8); }
  uint32_t d(std::size_t o) const { return w(o) | static_cast<uint32_t>(w(o + 2)) << 16; }
  // Offsets in the returned view count from o, and its length shrinks to match. A start at or past
  // the end gives an empty view with a null pointer.
  Src at(std::size_t o) const { return o < n ? Src{p + o, n - o} : Src{}; }
};

// Image writes at fixed offsets inside the 8184-byte image.
void W16(uint8_t* img, uint32_t off, uint32_t v) { byteorder::PutLe16(img + off, v & 0xFFFF); }
void W32(uint8_t* img, uint32_t off, uint32_t v) { byteorder::PutLe32(img + off, v); }
uint16_t R16(const uint8_t* img, uint32_t off) { return byteorder::Le16(img + off); }
// Read, change, write back: the other 15 bits keep what the defaults or earlier steps put there.
void Bit16(uint8_t* img, uint32_t off, unsigned k, bool on) {
  uint16_t v = R16(img, off);
  v = static_cast<uint16_t>(on ? (v | (1u << k)) : (v & ~(1u << k)));
  W16(img, off, v);
}
// Widens a signed 16-bit value: 0xFFFE becomes -2, which the callers store as 0xFFFFFFFE.
int32_t SignExt(uint16_t v) { return static_cast<int16_t>(v); }
// For pairs stored with the high word first, unlike Src::d, which takes the low word first.
uint32_t HiLo(uint16_t hi, uint16_t lo) { return static_cast<uint32_t>(hi) << 16 | lo; }

// One value moved from the older bytes into the image, in the order given
// (a later move to the same place wins): a 16-bit word, a 16-bit word
// widened to 32 bits, or a 32-bit value.
enum MoveKind : uint8_t { kW16, kW32FromW16, kW32 };
struct Move {
  uint32_t to;
  uint16_t from;
  MoveKind kind;
};
void Moves(uint8_t* img, const Src& s, std::initializer_list<Move> moves) {
  for (const Move& m : moves) {
    if (m.kind == kW16) W16(img, m.to, s.w(m.from));
    if (m.kind == kW32FromW16) W32(img, m.to, s.w(m.from));
    if (m.kind == kW32) W32(img, m.to, s.d(m.from));
  }
}

// Input functions I.0..I.10.
constexpr uint32_t kInput[11] = {142, 144, 146, 148, 150, 152, 154, 156, 172, 174, 176};
// i must be 0 to 10. The table is needed because the offsets are not contiguous: after input 7 at
// 156 they jump to 172, and word 158 between them holds the polarity bits, bit i for input i.
void In(uint8_t* img, unsigned i, uint16_t code) { W16(img, kInput[i], code); }

// These three bits of word 1360 are switched together here; MapInputs also sets them one by one
// where they differ.
void DriveFlag1Bits2311(uint8_t* img, bool on) {
  Bit16(img, 1360, 2, on);
  Bit16(img, 1360, 3, on);
  Bit16(img, 1360, 11, on);
}

void StartImage(uint8_t* image) {
  Vc2SetDefaultDriveData(image, Vc2ConnectedSizeCode(), Vc2ConnectedVoltageClass());
  // The mapping writes many inputs only under a condition, so an input nobody assigns has to start
  // at 0 and not at its default function.
  for (uint32_t off : kInput) W16(image, off, 0);
}

// One older position row (10 bytes) into image row i.
void PositionRow(uint8_t* img, unsigned i, const Src& row, uint16_t ramp, bool setting0, bool setting1) {
  // Image rows are 20 bytes apart, so row 15, the last one used, starts at 2100.
  const uint32_t base = 1800 + 20 * i;
  // The first word is the upper half and the second is doubled into the lower half: words 1 and
  // 0x4000 give 0x00018000.
  const uint32_t pos = static_cast<uint32_t>(row.w(0)) << 16 | static_cast<uint32_t>(row.w(2)) * 2u;
  W32(img, base + 0, pos);
  W32(img, base + 4, row.w(4));
  // The factor is the record's word 112, the same for each row. The product needs 32 bits (1000 *
  // 100 = 100000), and even 65535 * 65535 fits.
  W32(img, base + 8, static_cast<uint32_t>(row.w(6)) * ramp);
  W32(img, base + 12, static_cast<uint32_t>(row.w(8)) * ramp);
  Bit16(img, base + 18, 0, setting0);
  Bit16(img, base + 18, 1, setting1);
}

void MapMainBlock(uint8_t* img, const Src& R) {
  // Runs first because it resets the motor block to defaults; word 216, whose bits are set further
  // down, lies between offsets it writes and could be lost if the order changed.
  Vc2ConvertUlvaneMotorData(img + kVc2MotorBlockOffset, R.at(362).p, std::min<std::size_t>(R.at(362).n,
                                                                                           kUlvaneMotorRecordSize));
  const uint16_t t = R.w(18);
  if (t <= 4) {
    // Renumbers the older code, swapping 2 and 3. The same result goes to both places, and a code
    // above 4 leaves both defaults.
    static const uint16_t cs[5] = {0, 1, 3, 2, 4};
    W16(img, 140, cs[t]);
    W16(img, 6404, cs[t]);
  }
  const uint16_t pt = R.w(20);
  if (pt <= 4) {
    // Codes 2 and 3 fall together on 1, so the older code cannot be recovered from the image;
    // later choices therefore test the record's word 20 again.
    static const uint16_t type[5] = {0, 3, 1, 1, 2};
    W16(img, 1592, type[pt]);
  }
  if (t == 0) {
    if (pt == 1) {
      In(img, 6, 14);
      In(img, 7, 14);
    } else if (pt <= 4 && R.bit(58, 6)) {
      In(img, 7, 10);
    }
  }
  W16(img, 1594, R.w(22));
  Bit16(img, 1782, 0, R.bit(61, 7));
  const uint16_t ramp = R.w(112);
  const uint16_t mode = R.w(24);
  if (mode == 0 || mode == 1) {
    W16(img, 1788, mode == 0 ? 2 : 3);
    if (t == 2) {
      In(img, 6, mode == 0 ? 14 : 15);
      In(img, 7, mode == 0 ? 14 : 0);
      DriveFlag1Bits2311(img, true);
      In(img, 8, 12);
      In(img, 9, 13);
      In(img, 10, 8);
      // The record holds 20 rows from offset 134: rows 0 to 3 serve mode 0 and rows 4 to 19 serve
      // mode 1. Mode 1 thus starts at 134 + 40 = 174 and ends at 334, where the next words begin.
      // Either set lands in the image from row 0.
      const unsigned rows = mode == 0 ? 4 : 16, first = mode == 0 ? 0 : 4;
      const bool s0 = R.bit(60, mode == 0 ? 4 : 5);
      for (unsigned i = 0; i < rows; ++i)
        PositionRow(img, i, R.at(134 + 10 * (first + i)), ramp, s0, R.bit(398, 0));
    }
  }
  W32(img, 1772, R.w(400));
  Bit16(img, 1782, 1, R.bit(398, 1));
  W16(img, 1792, R.w(402));
  W16(img, 1488, R.w(26));
  Bit16(img, 216, 8, R.bit(40, 0));
  Bit16(img, 216, 9, R.bit(40, 1));
  Moves(img, R, {{1374, 36, kW16}, {1364, 28, kW16}, {1366, 30, kW16}, {1368, 32, kW16}, {1370, 34, kW16}});
  // The factor is 65536 / 3600, and the cast drops the fraction: 100 gives 1820.
  W32(img, 1344, static_cast<uint32_t>(static_cast<int32_t>(R.w(52) * 18.204444444444444)));
  W16(img, 1376, R.w(38));
  Bit16(img, 1466, 7, true);
  W16(img, 1420, static_cast<uint16_t>(R.w(38) * 10u));
  W16(img, 1422, static_cast<uint16_t>(R.w(338) * 10u));
  Moves(img, R, {{1776, 340, kW32FromW16}, {1378, 42, kW16}, {1380, 44, kW16}, {1382, 46, kW16}});
  // Flags of bytes 56, 57, 59 and 61.
  Bit16(img, 216, 1, R.bit(57, 7));
  // Written only when the bit is set; MapOutputs decides this word again when b is 2 or less.
  if (R.bit(57, 6)) W16(img, 1398, 4);
  Bit16(img, 6408, 5, R.bit(57, 3));
  Bit16(img, 1360, 1, R.bit(57, 1));
  Bit16(img, 1590, 0, R.bit(57, 0));
  Bit16(img, 1590, 1, false);
  Bit16(img, 1466, 2, R.bit(61, 0));
  Bit16(img, 5364, 0, R.bit(56, 4));
  Bit16(img, 1590, 3, R.bit(56, 1));
  Bit16(img, 1590, 4, R.bit(56, 2));
  Bit16(img, 1590, 2, R.bit(56, 0));
  for (unsigned k = 0; k < 4; ++k) Bit16(img, 1360, 12 + k, R.bit(59, k));
  W16(img, 1396, R.bit(59, 7) ? 0 : 2);
  // Inputs.
  In(img, 0, 1);
  In(img, 5, 3);
  // For t 1 these two inputs stay at 0 here, and their polarity bits keep the defaults.
  if (t != 1) {
    In(img, 1, R.bit(58, 0) ? 5 : 0);
    Bit16(img, 158, 1, R.bit(58, 1));
    In(img, 2, R.bit(58, 2) ? 6 : 0);
    Bit16(img, 158, 2, R.bit(58, 3));
  }
  if (R.bit(58, 5)) In(img, 4, 4);
  // Alarm handling from bytes 62 and 63.
  const uint8_t b62 = R.b(62);
  // The two top bits of byte 62 form a code from 0 to 3. For 0x80 it is 2, so bit 7 of word 1362
  // is set and word 6402 becomes 1; for 0x40 it is 1, so that bit is cleared and the word becomes
  // 0.
  const unsigned reaction = (b62 >> 6) & 3;
  Bit16(img, 1362, 0, R.bit(62, 1));
  Bit16(img, 1362, 1, R.bit(62, 2));
  Bit16(img, 1362, 3, R.bit(62, 3));
  Bit16(img, 1362, 7, reaction != 1);
  Bit16(img, 1362, 8, (b62 & 0x30) != 0);
  Bit16(img, 1362, 2, R.bit(63, 0));
  Bit16(img, 1362, 6, R.bit(63, 1));
  W16(img, 6402, reaction == 2 ? 1 : reaction == 3 ? 2 : 0);
  // Homing.
  if (!R.bit(60, 2)) {
    // Homing has three sources: with bit 2 of byte 60 clear it is 0, with bit 3 also set it comes
    // from words 128 to 132, otherwise from words 122 to 126. MapCamBlock may replace the result
    // for t 4.
    W16(img, 1640, 0);
  } else if (R.bit(60, 3)) {
    W32(img, 1624, static_cast<uint32_t>(SignExt(R.w(128))));
    W32(img, 1628, R.w(130));
    W16(img, 1640, R.w(132) == 1 ? 34 : 33);
  } else {
    W32(img, 1624, HiLo(R.w(122), R.w(124)));
    W32(img, 1628, R.w(126));
    const bool smaller = R.bit(60, 0);
    // Bit 5 of byte 61 picks the pair and bit 0 of byte 60 the member: set and clear give 2, clear
    // and set give 17.
    W16(img, 1640, R.bit(61, 5) ? (smaller ? 1 : 2) : (smaller ? 17 : 18));
  }
  W16(img, 1796, R.bit(60, 1));
  // Bit 6 of byte 61 wins; without it the other bit is stored as 0 or 1.
  W16(img, 1674, R.bit(61, 6) ? 2 : R.bit(60, 6));
  W16(img, 1510, R.bit(61, 1));
  W32(img, 1544, R.w(64));
  W32(img, 1548, static_cast<uint32_t>(SignExt(R.w(66))));
  W16(img, 1596, R.w(68));
  W16(img, 1588, R.w(82));
  if (t == 0) {
    // Fills the first four position rows from single words. The field at base + 4 is not touched
    // and keeps its default. PositionRow writes the same rows only for t 2, so the two cannot
    // collide.
    for (unsigned i = 0; i < 4; ++i) {
      const uint32_t base = 1800 + 20 * i;
      W32(img, base, static_cast<uint32_t>(SignExt(R.w(70 + 2 * i))));
      W32(img, base + 8, R.w(96));
      W32(img, base + 12, R.w(96));
    }
  }
  W32(img, 1556, R.w(84));
  W32(img, 1560, static_cast<uint32_t>(SignExt(R.w(86))));
  W32(img, 1564, static_cast<uint32_t>(SignExt(R.w(88))));
  Moves(img, R, {{1598, 90, kW16}, {1600, 92, kW16}, {1568, 94, kW32FromW16}, {1572, 96, kW32FromW16},
                 {1576, 98, kW32FromW16}, {1580, 100, kW32FromW16}, {1584, 102, kW32FromW16}, {5366, 104, kW16},
                 {5368, 106, kW16}, {5370, 108, kW16}});
  W32(img, 1744, static_cast<uint32_t>(R.w(110)) * ramp);
  W16(img, 1784, R.w(114) != 0 ? 1 : 0);
  W32(img, 1512, R.w(116));
  // Shifts 0 to 3 up to 1 to 4; a larger value leaves the default.
  if (R.w(120) <= 3) W16(img, 1794, R.w(120) + 1u);
  Moves(img, R, {{1790, 334, kW16}, {1676, 342, kW32FromW16}, {1460, 352, kW16}, {1462, 350, kW16}, {1708, 336, kW16}});
}

// S starts at the cam part of the record (offset 404), so offsets here are relative to it. t and b
// are passed in because they lie outside that view.
void MapCamBlock(uint8_t* img, const Src& S, uint16_t t, uint16_t b) {
  W32(img, 3180, S.d(0));
  W32(img, 3184, S.d(4));
  Bit16(img, 3166, 0, S.bit(29, 6));
  W16(img, 3244, S.w(36));
  // The older table holds 256 values: a larger count is taken as 256.
  const unsigned count = std::min<unsigned>(S.w(88), kUlvaneCamValues);
  // The limited count is stored, so the image does not announce more values than were copied. With
  // 256 values the source ends at 90 + 512 = 602, just before the word read further down.
  W16(img, 3260, count);
  for (unsigned i = 0; i < count; ++i) W16(img, 3276 + 2 * i, S.w(90 + 2 * i));
  Moves(img, S, {{3108, 8, kW32}, {3116, 12, kW32}, {3120, 16, kW32}, {3124, 20, kW32}, {3128, 24, kW32}});
  // Lists the older bit for each new bit: new bit 0 comes from bit 7, new bit 4 from bit 1. Bit 6
  // is absent because it went to word 3166 above.
  static const unsigned from[5] = {7, 5, 4, 3, 1};
  for (unsigned k = 0; k < 5; ++k) Bit16(img, 3164, k, S.bit(29, from[k]));
  Moves(img, S, {{3168, 30, kW16}, {3170, 32, kW16}, {3172, 34, kW16}, {3174, 38, kW16}, {3176, 40, kW16}});
  W32(img, 3132, HiLo(S.w(42), S.w(44)));
  W32(img, 3144, HiLo(S.w(54), S.w(56)));
  W32(img, 3136, S.w(46));
  W32(img, 3148, S.w(58));
  W32(img, 3140, static_cast<uint32_t>(S.w(48)) * S.w(52));
  W32(img, 3152, static_cast<uint32_t>(S.w(60)) * S.w(52));
  W32(img, 3156, S.w(66));
  W32(img, 3160, S.w(68));
  // One older word is spread over eight image words here and three more in the next loop.
  for (uint32_t off = 1402; off <= 1416; off += 2) W16(img, off, S.w(602));
  for (uint32_t off : {1482u, 1484u, 1486u}) W16(img, off, S.w(602));
  // For this case the homing values written by MapMainBlock are replaced, so this must run after
  // it. Inputs 7 and 10 set here survive, as MapInputs does not assign them for t 4.
  if ((b == 0 || b == 1) && t == 4) {
    W16(img, 1640, S.w(70));
    W32(img, 1624, HiLo(S.w(72), S.w(74)));
    Moves(img, S, {{1636, 76, kW32FromW16}, {1628, 78, kW32FromW16}, {1632, 80, kW32FromW16}, {1328, 82, kW32FromW16},
                   {1332, 82, kW32FromW16}, {1336, 84, kW32FromW16}, {1340, 84, kW32FromW16}});
    In(img, 7, S.bit(29, 3) ? 18 : 0);
    Bit16(img, 158, 7, S.bit(29, 2));
    In(img, 10, S.bit(29, 1) ? 19 : 0);
  }
}

void MapStopBlock(uint8_t* img, const Src& T, uint16_t t, bool v1) {
  Moves(img, T, {{1384, 0, kW16}, {1386, 2, kW16}, {1388, 4, kW16}, {1390, 6, kW16}});
  W16(img, 6400, static_cast<uint16_t>(T.w(10) * 10u));
  W32(img, 6396, T.w(12));
  W32(img, 1348, T.w(16));
  W16(img, 1354, T.w(18));
  // In the version 1 layout this block is 20 bytes long (1000 to 1020) and the power block follows
  // at once, so reading on would pick up power data.
  if (v1) return;
  W32(img, 1456, t == 4 ? T.d(20) : T.d(24));
  // Skipped for t 4 because MapCamBlock may already have filled this place from its own word 80.
  if (t != 4) W32(img, 1632, T.w(28));
}

void MapPowerBlock(uint8_t* img, const Src& V) {
  for (unsigned i = 0; i < 5; ++i) W16(img, 28 + 2 * i, V.w(2 * i));
  // With bit 0 of byte 34 clear the next six values are halved, rounding down: 7 becomes 3. With
  // it set they are taken unchanged.
  const unsigned h = V.bit(34, 0) ? 0 : 1;
  W16(img, 1298, V.w(16) >> h);
  W16(img, 1300, V.w(18) >> h);
  W16(img, 38, V.w(20) >> h);
  W16(img, 40, V.w(22) >> h);
  W16(img, 42, V.w(24) >> h);
  W16(img, 44, V.w(26) >> h);
  Moves(img, V, {{1292, 10, kW16}, {1294, 12, kW16}, {1296, 14, kW16}, {46, 28, kW16}});
  // The meaning is inverted: a set older bit clears the image bit.
  Bit16(img, 56, 0, !V.bit(34, 2));
  W16(img, 54, V.bit(34, 3) ? 50 : 100);
}

void MapBusBlock(uint8_t* img, const Src& U) {
  switch (U.w(16)) {
    case 1:
      W16(img, 90, 1);
      Bit16(img, 88, 4, false);
      break;
    case 2:
      W16(img, 90, 2);
      Bit16(img, 88, 4, true);
      break;
    case 3:
      // Leaves bit 4 of word 88 at its default, unlike the two cases above.
      W16(img, 90, 5);
      break;
    default:
      break;
  }
  Moves(img, U, {{100, 8, kW16}, {102, 10, kW16}, {104, 12, kW16}, {92, 0, kW16}});
  if (U.w(2) <= 2) {
    // Swaps codes 1 and 2; a code above 2 leaves the default.
    static const uint16_t parity[3] = {0, 2, 1};
    W16(img, 94, parity[U.w(2)]);
  }
  W16(img, 96, U.w(4));
  W16(img, 110, U.w(6));
  Bit16(img, 88, 2, U.bit(14, 0));
}

// The functions go to words 6416 to 6422 and not to the input table, so what MapMainBlock put in
// the table stays. The polarity bits are shared with the table's inputs.
void ModbusInputSettings(uint8_t* img, const Src& R) {
  W16(img, 6416, R.bit(58, 0) ? 7 : 0);
  Bit16(img, 158, 1, R.bit(58, 1));
  W16(img, 6418, R.bit(58, 2) ? 8 : 0);
  Bit16(img, 158, 2, R.bit(58, 3));
  W16(img, 6420, 0);
  W16(img, 6422, 0);
}

void FieldbusInputSettings(uint8_t* img, const Src& R) {
  // Undoes the bits MapMainBlock may have set for t 2.
  DriveFlag1Bits2311(img, false);
  Bit16(img, 7892, 0, false);
  Bit16(img, 7892, 1, false);
  Bit16(img, 7892, 2, R.bit(58, 1));
  Bit16(img, 7892, 3, R.bit(58, 3));
  Bit16(img, 7892, 4, R.bit(61, 4));
}

// Inputs 1 and 2 at functions 5 and 6, their polarities from the older
// record's flag bits (the control types that fix both inputs).
void FixedInputsOneAndTwo(uint8_t* img, const Src& R) {
  In(img, 1, 5);
  Bit16(img, 158, 1, R.bit(58, 1));
  In(img, 2, 6);
  Bit16(img, 158, 2, R.bit(58, 3));
}

// Refines the inputs MapMainBlock assigned, so it must come later. b chooses first: anything but 0
// and 1 takes the fieldbus settings, 1 the Modbus ones, and the choice by t is reached only for b
// 0.
void MapInputs(uint8_t* img, const Src& R, uint16_t t, uint16_t b) {
  if (b != 0 && b != 1) {
    FieldbusInputSettings(img, R);
    return;
  }
  if (b == 1) {
    ModbusInputSettings(img, R);
    return;
  }
  switch (t) {
    case 0:
      Bit16(img, 1360, 2, false);
      if (R.w(20) == 1) {
        Bit16(img, 1360, 3, true);
        In(img, 9, 8);
      } else {
        if (R.w(20) == 0 && R.bit(57, 2)) In(img, 7, 10);
        Bit16(img, 1360, 3, false);
        In(img, 9, 0);
      }
      Bit16(img, 1360, 11, false);
      if (R.bit(58, 4)) In(img, 3, 23);
      break;
    case 1:
      Bit16(img, 1360, 2, false);
      Bit16(img, 1360, 3, true);
      Bit16(img, 1360, 11, false);
      In(img, 9, 8);
      if (R.bit(58, 6)) In(img, 7, 10);
      break;
    case 2:
      FixedInputsOneAndTwo(img, R);
      // Inputs 8 to 10 are not set here: MapMainBlock assigned them for t 2, together with the
      // position rows.
      In(img, 3, 0);
      break;
    case 3:
      In(img, 1, R.bit(58, 0) ? 5 : 0);
      Bit16(img, 158, 1, R.bit(58, 1));
      // With this bit set inputs 2 and 3 get a fixed pair of functions. The polarity of input 2 is
      // not written, but MapMainBlock has already taken it from the same flag.
      if (R.bit(61, 3)) {
        In(img, 2, 22);
        In(img, 3, 21);
      } else {
        In(img, 2, R.bit(58, 2) ? 6 : 0);
        Bit16(img, 158, 2, R.bit(58, 3));
        In(img, 3, 20);
      }
      DriveFlag1Bits2311(img, true);
      In(img, 8, 12);
      In(img, 9, 13);
      In(img, 10, 8);
      break;
    case 4:
      FixedInputsOneAndTwo(img, R);
      In(img, 3, 11);
      In(img, 6, 7);
      Bit16(img, 158, 6, R.bit(61, 4));
      DriveFlag1Bits2311(img, true);
      In(img, 8, 12);
      In(img, 9, 13);
      break;
    default:
      break;
  }
}

void MapOutputs(uint8_t* img, const Src& R, uint16_t b) {
  if (b <= 2) {
    W16(img, 1392, 1);
    W16(img, 1394, 5);
    W16(img, 1396, R.bit(59, 7) ? 0 : 2);
    W16(img, 1398, R.bit(57, 6) ? 4 : 5);
    // Tests the older code, not the renumbered one in word 140, where 2 has become 3.
    W16(img, 1476, (R.w(18) == 2 || R.w(18) == 4) ? 3 : 0);
    W16(img, 1478, 6);
    W16(img, 1480, 5);
  } else if (b == 3) {
    for (unsigned k : {4u, 5u, 6u}) Bit16(img, 1360, k, true);
    // In the other branch word 1398 is not written and keeps its default.
    if (R.bit(57, 6)) {
      Bit16(img, 1360, 7, false);
      W16(img, 1398, 4);
    } else {
      Bit16(img, 1360, 7, true);
    }
    for (unsigned k : {8u, 9u, 10u}) Bit16(img, 1360, k, true);
  }
  Bit16(img, 1466, 4, true);
  Bit16(img, 1466, 5, false);
  Bit16(img, 216, 10, true);
}

void MapV1PressBlock(uint8_t* img, const Src& W) {
  // Copies 33 words, offsets 0 to 64, to 5384 up to 5448.
  for (unsigned k = 0; k <= 64; k += 2) W16(img, 5384 + k, W.w(k));
  for (uint32_t off = 1402; off <= 1416; off += 2) W16(img, off, W.w(66));
}

// Record bytes [a, a + n) := file bytes [from, from + n), zero past the file.
void Copy(uint8_t* x, std::size_t a, const Src& f, std::size_t from, std::size_t n) {
  // The second condition stops at the end of the record, so a range that is too long is cut and
  // cannot write past the buffer.
  for (std::size_t i = 0; i < n && a + i < kUlvaneRecordSize; ++i) x[a + i] = f.b(from + i);
}
void CopyWord(uint8_t* x, std::size_t a, const Src& f, std::size_t from) { Copy(x, a, f, from, 2); }

void PutRec(uint8_t* x, std::size_t off, uint16_t v) { byteorder::PutLe16(x + off, v); }

}  // namespace

// Writes only the listed places, so x must be a zeroed buffer of kUlvaneRecordSize bytes; gaps
// between the runs keep what the caller left there.
void Vc2SetDefaultUlvaneRecord(uint8_t* x) {
  struct Run {
    uint16_t off;
    uint16_t step;
    std::initializer_list<uint16_t> values;
  };
  const Run runs[] = {
      {28, 2, {1000, 300}},
      {34, 2, {512, 5000, 200, 2, 220, 9500, 20, 100, 10, 50, 0xAAAA}},
      {64, 2, {3000}},
      {78, 2, {100, 100, 1024, 3000}},
      {90, 2, {1000}},
      {94, 2, {1000, 1000, 1000, 1000, 100, 1000}},
      {110, 2, {10000, 100}},
      {116, 2, {1024, 1024}},
      {126, 2, {50}},
      {130, 2, {50}},
      {334, 2, {2, 500, 200, 50, 1024, 10, 10, 10, 100, 50, 1000, 1000, 1000, 1000}},
      {362, 2, {1, 3000, 100, 200, 200, 340, 20, 2, 120, 3, 1, 0, 1200, 200, 20}},
      {400, 2, {3000, 1}},
      {404, 2, {10000}},
      {408, 2, {10000}},
      {426, 2, {1}},
      {430, 2, {1, 1024, 2, 2}},
      {440, 2, {1, 1, 1, 1}},
      {450, 2, {500, 10000, 10000, 1, 1}},
      {462, 2, {500, 10000, 10000, 1, 10000, 10000}},
      {480, 2, {10000, 50, 5, 100, 1000}},
      {492, 2, {64}},
      {1006, 2, {3}},
      {1008, 2, {200, 200, 1000, 4}},
      {1018, 2, {200, 1000, 500, 10, 200}},
      {1036, 2, {5}},
      {1054, 2, {1000, 500, 5, 30, 20, 100, 90, 1, 800, 60, 825, 25, 450, 25, 10}},
      {1090, 2, {1, 1, 4, 3, 1}},
      {1102, 2, {100, 1}},
      {1110, 2, {0xA5A5}},
  };
  // Each run lays its values out from its offset: the run at 34 puts 512 at 34, 5000 at 36 and its
  // last value at 54, just below the flag bytes at 56.
  for (const Run& r : runs) {
    uint16_t off = r.off;
    for (uint16_t v : r.values) {
      PutRec(x, off, v);
      off = static_cast<uint16_t>(off + r.step);
    }
  }
  static const uint8_t flags[8] = {0x10, 0x20, 0x2A, 0x20, 0x00, 0x30, 0x0E, 0x02};
  std::memcpy(x + 56, flags, 8);
  for (unsigned k = 0; k < 20; ++k) {
    const std::size_t row = 134 + 10 * k;
    // The first four rows get 0 and the next sixteen count 0 to 15, matching the two row sets
    // MapMainBlock distinguishes.
    PutRec(x, row + 0, static_cast<uint16_t>(k < 4 ? 0 : k - 4));
    PutRec(x, row + 2, 0);
    PutRec(x, row + 4, 1000);
    PutRec(x, row + 6, 1000);
    PutRec(x, row + 8, 1000);
  }
}

// x must already hold the default record, since parts an older version did not have are left
// alone. Versions outside 2 to 6 change nothing. A file that is too short overwrites defaults with
// zeros, so its size should be checked beforehand with Vc2UlvaneDriveFileMinSize.
void Vc2UpgradeUlvaneRecord(uint8_t version, uint8_t* x, const uint8_t* file, std::size_t fileSize) {
  if (version < 2 || version > 6) return;
  const std::size_t F = version <= 3 ? 26 : 28;
  const Src f{file, fileSize};
  struct Layout {
    std::size_t main, power;
    std::size_t bus[7];  // file offsets (from F) of 1106, 1090, 1092, 1094, 1096, 1098, 1100; 0: keep
  };
  // Indexed by version - 2. The power block takes 36 bytes and the bus words follow it: for
  // version 2, 392 + 36 = 428, the smallest bus offset in that row.
  static const Layout layouts[5] = {
      {392, 392, {440, 428, 430, 432, 0, 436, 438}},
      {394, 394, {442, 430, 432, 434, 0, 438, 440}},
      {1000, 1000, {1048, 1036, 1038, 1040, 1042, 1044, 1046}},
      {1008, 1008, {1060, 1044, 1046, 1048, 1050, 1052, 1054}},
      {1020, 1020, {1072, 1056, 1058, 1060, 1062, 1064, 1066}},
  };
  const Layout& L = layouts[version - 2];
  Copy(x, 0, f, F, L.main);
  // In version 6 this part sits 8 bytes earlier than in the record (396 instead of 404). It has to
  // follow the straight copy above, which put these bytes in the wrong place.
  if (version == 6) Copy(x, 404, f, F + 396, 604);
  Copy(x, 1054, f, F + L.power, 36);
  if (version == 6) Copy(x, 1008, f, F + 1000, 20);
  static const std::size_t busAt[7] = {1106, 1090, 1092, 1094, 1096, 1098, 1100};
  for (unsigned i = 0; i < 7; ++i)
    if (L.bus[i]) CopyWord(x, busAt[i], f, F + L.bus[i]);
  // Must come after the copies: for version 6 the straight copy filled 396 to 403 with the start
  // of the shifted part, which does not belong there.
  if (version >= 5) {
    PutRec(x, 394, 0);
    PutRec(x, 396, 0);
    PutRec(x, 398, 0);
    PutRec(x, 400, 3000);
    PutRec(x, 402, 1);
  }
}

// block points at the motor block itself, not at the image. A null record reads as zeros, so the
// words copied below become 0 and not their defaults.
void Vc2ConvertUlvaneMotorData(uint8_t* block, const uint8_t* record, std::size_t recordSize) {
  const Src M{record, record ? recordSize : 0};
  Vc2SetDefaultMotorData(block, Vc2ConnectedVoltageClass());
  // Takes image offsets, so the numbers match the rest of the code, and rebases them to the block.
  auto put = [block](uint32_t imageOff, uint16_t v) {
    byteorder::PutLe16(block + (imageOff - kVc2MotorBlockOffset), v);
  };
  for (unsigned i = 0; i < 8; ++i) put(220 + 2 * i, M.w(2 + 2 * i));
  put(212, M.w(18));
  put(214, M.w(22));
  put(546, M.w(20));
  put(236, M.w(24));
  put(238, M.w(26));
  put(240, M.w(28));
  put(242, 5);
}

void Vc2ConvertUlvaneDriveData(uint8_t version, uint8_t* image, const uint8_t* file, std::size_t fileSize) {
  StartImage(image);
  std::vector<uint8_t> rec(kUlvaneRecordSize, 0);
  const Src f{file, file ? fileSize : 0};
  if (version >= 7) {
    Copy(rec.data(), 0, f, 26, kUlvaneRecordSize);
  } else {
    // Defaults first, then the file over them; for version 0 or 1 the upgrade does nothing and the
    // plain defaults are converted.
    Vc2SetDefaultUlvaneRecord(rec.data());
    Vc2UpgradeUlvaneRecord(version, rec.data(), file, f.n);
  }
  const Src R{rec.data(), rec.size()};
  // b is the word MapBusBlock sees as its offset 16 (1090 + 16 = 1106).
  const uint16_t t = R.w(18), b = R.w(1106);
  MapMainBlock(image, R);
  MapCamBlock(image, R.at(404), t, b);
  MapStopBlock(image, R.at(1008), t, false);
  MapPowerBlock(image, R.at(1054));
  MapBusBlock(image, R.at(1090));
  MapInputs(image, R, t, b);
  MapOutputs(image, R, b);
}

// Needs no record buffer: the view starts behind the 26-byte file header, and the blocks sit at
// version 1 offsets, with b at 1056 + 16 = 1072.
void Vc2ConvertUlvaneV1DriveData(uint8_t, uint8_t* image, const uint8_t* file, std::size_t fileSize) {
  StartImage(image);
  const Src f{file, file ? fileSize : 0};
  const Src R = f.at(26);
  const uint16_t t = R.w(18), b = R.w(1072);
  MapMainBlock(image, R);
  MapV1PressBlock(image, R.at(396));
  MapStopBlock(image, R.at(1000), t, true);
  MapPowerBlock(image, R.at(1020));
  MapBusBlock(image, R.at(1056));
  MapInputs(image, R, t, b);
  MapOutputs(image, R, b);
  // Replaces the 50 or 100 MapPowerBlock chose, so it must follow that call.
  W16(image, 54, 50);
  if ((b == 0 || b == 1) && t == 4) {
    // Corrects what the shared mapping did for t 4: the code becomes 5 instead of 4 and the three
    // flag bits are cleared. For b 0, inputs 1 and 2 depend on their flags again and input 6
    // returns to 0, while inputs 3, 8 and 9 keep what MapInputs gave them.
    W16(image, 140, 5);
    W16(image, 6404, 5);
    DriveFlag1Bits2311(image, false);
    if (b == 0) {
      In(image, 1, R.bit(58, 0) ? 5 : 0);
      Bit16(image, 158, 1, R.bit(58, 1));
      In(image, 2, R.bit(58, 2) ? 6 : 0);
      Bit16(image, 158, 2, R.bit(58, 3));
      In(image, 6, 0);
    } else {
      ModbusInputSettings(image, R);
    }
  } else if (b == 3) {
    W16(image, 7328, 0xFFFC);
    FieldbusInputSettings(image, R);
    In(image, 6, 11);
  }
}

// Version 1 is accepted only at one exact file size and version 0 not at all. For later versions
// the size is not tested here.
bool Vc2UlvaneDriveVersionConvertible(uint8_t version, std::size_t fileSize) {
  return version >= 2 || (version == 1 && fileSize == kUlvaneV1FileSize);
}

// For versions 2 to 6 the size is the header plus the end of the last bus word in the layout
// table: for version 4 that word is at 1048, so 28 + 1050. Other versions need the 26-byte header
// and a full record.
std::size_t Vc2UlvaneDriveFileMinSize(uint8_t version, std::size_t fileSize) {
  if (version == 1 && fileSize == kUlvaneV1FileSize) return kUlvaneV1FileSize;
  switch (version) {
    case 2:
      return 26 + 442;
    case 3:
      return 26 + 444;
    case 4:
      return 28 + 1050;
    case 5:
      return 28 + 1062;
    case 6:
      return 28 + 1074;
    default:
      return 26 + kUlvaneRecordSize;
  }
}
