// Converters of the older data layouts (data version major 2 and 3) of the
// VC2 drive and motor files. Each starts from the default data of the
// connected drive and takes over, field by field, what the old layout
// holds; old offsets count from the first data byte of the file.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "vc2/files/Vc2DataFiles.h"

namespace {

// Source kinds of an old field.
enum Src : uint8_t { kNone = 0, kB = 1, kU16 = 2, kI16 = 3, k32 = 4 };

// One field: image offset and width, its old offset and kind in version 2
// and in version 3 (kNone where the version lacks it).
struct Field {
  uint16_t Img;
  uint8_t Width;
  uint16_t Old2;
  uint8_t Src2;
  uint16_t Old3;
  uint8_t Src3;
};

// Bytes taken from the old data; both 16-bit kinds share the final 2.
constexpr uint8_t SrcBytes(uint8_t s) { return s == kB ? 1 : s == k32 ? 4 : s == kNone ? 0 : 2; }

// Moves single fields from old data into a full drive image, converting width on the way. It
// borrows both pointers and owns neither. A field outside the old data or the image is skipped, so
// whatever the image already held, normally a default, stays in place.
class Copier {
 public:
  Copier(uint8_t* img, const uint8_t* old, std::size_t size, unsigned version)
      : img_(img), old_(old), size_(size), v3_(version == 3) {}

  // The end may equal the size: with 112 bytes of old data a word at 110 is present, with 111 it
  // is not.
  bool Has(uint32_t off, uint8_t bytes) const { return off + bytes <= size_; }

  // Does no bounds check, so Has must have succeeded first. The signed kind goes through int16_t
  // to keep its sign when widened: 0xFFFE reads as -2 and lands in a four-byte field as
  // 0xFFFFFFFE, while kU16 would give 0x0000FFFE.
  int64_t Read(uint32_t off, uint8_t src) const {
    switch (src) {
      case kB: return old_[off];
      case kU16: return byteorder::Le16(old_ + off);
      case kI16: return static_cast<int16_t>(byteorder::Le16(old_ + off));
      default: return byteorder::Le32(old_ + off);
    }
  }
  // Keeps the low bytes of v that fit the width; any width other than 1 or 2 is written as four
  // bytes.
  void Write(uint32_t off, uint8_t width, int64_t v) {
    if (off + width > kDriveImageSize) return;
    if (width == 1)
      img_[off] = static_cast<uint8_t>(v);
    else if (width == 2)
      byteorder::PutLe16(img_ + off, static_cast<uint16_t>(v));
    else
      byteorder::PutLe32(img_ + off, static_cast<uint32_t>(v));
  }
  // Picks the offset and kind of the version being converted. For the row {1328, 4, 666, kI16,
  // 664, k32}, version 2 sign-extends the word at 666 and version 3 takes four bytes at 664.
  void Copy(const Field& f) {
    const uint16_t o = v3_ ? f.Old3 : f.Old2;
    const uint8_t s = v3_ ? f.Src3 : f.Src2;
    if (s == kNone || !Has(o, SrcBytes(s))) return;
    Write(f.Img, f.Width, Read(o, s));
  }
  // Rows are applied in table order, so a later row or table wins where two name the same image
  // field.
  template <std::size_t N>
  void Copy(const Field (&t)[N]) {
    for (const Field& f : t) Copy(f);
  }
  // n consecutive fields of one width from the same old offset in both
  // versions.
  void Run(uint32_t img, uint8_t width, uint32_t old, unsigned n, uint8_t src) {
    // The old offset advances by the source width and the image offset by the target width. Each
    // element is checked separately, so data that ends inside a run still supplies the elements
    // before the cut.
    for (unsigned i = 0; i < n; ++i) {
      const uint32_t o = old + i * SrcBytes(src);
      if (Has(o, SrcBytes(src))) Write(img + i * width, width, Read(o, src));
    }
  }
  uint8_t* img_;
  const uint8_t* old_;
  std::size_t size_;
  bool v3_;
};

// Fields of both versions (where the old offset differs, both are given).
const Field kCommon[] = {
    {90, 2, 110, kU16, 110, kU16},    {140, 2, 118, kU16, 118, kU16},   {204, 4, 152, kU16, 152, k32},
    {208, 2, 164, kU16, 164, kU16},   {210, 2, 166, kU16, 166, kU16},   {212, 2, 150, kU16, 150, kU16},
    {214, 2, 154, kU16, 128, kU16},   {1328, 4, 666, kI16, 664, k32},   {1336, 4, 652, k32, 652, k32},
    {1340, 4, 656, k32, 656, k32},    {1344, 4, 492, k32, 492, k32},    {1352, 2, 496, kU16, 496, kU16},
    {1356, 2, 212, kU16, 212, kU16},  {1358, 2, 214, kU16, 214, kU16},  {1544, 4, 554, kU16, 548, k32},
    {1548, 4, 556, kI16, 552, k32},   {1552, 4, 560, kI16, 556, k32},   {1556, 4, 564, kU16, 560, k32},
    {1560, 4, 566, kI16, 564, k32},   {1564, 4, 568, kI16, 568, k32},   {1568, 4, 576, k32, 572, k32},
    {1572, 4, 580, k32, 576, k32},    {1576, 4, 584, k32, 580, k32},    {1580, 4, 588, k32, 584, k32},
    {1584, 4, 592, k32, 588, k32},    {1588, 2, 562, kU16, 592, kU16},  {1590, 2, 548, kU16, 594, kU16},
    {1592, 2, 550, kU16, 596, kU16},  {1594, 2, 552, kU16, 598, kU16},  {1596, 2, 558, kU16, 600, kU16},
    {1598, 2, 570, kU16, 602, kU16},  {1600, 2, 572, kU16, 604, kU16},  {1628, 4, 702, kU16, 700, k32},
    {1632, 4, 704, kU16, 704, k32},   {1636, 4, 708, k32, 708, k32},    {1640, 2, 700, kU16, 712, kU16},
    {1728, 4, 616, k32, 616, k32},    {1732, 4, 662, kU16, 660, k32},   {1736, 4, 620, k32, 620, k32},
    {1740, 4, 624, k32, 624, k32},    {1744, 4, 628, k32, 628, k32},    {1780, 2, 660, kU16, 670, kU16},
    {1784, 2, 664, kU16, 668, kU16},  {6384, 4, 468, k32, 468, k32},    {6388, 4, 472, k32, 472, k32},
    {6392, 4, 500, k32, 500, k32},    {6404, 2, 466, kU16, 466, kU16},  {6406, 2, 464, kU16, 464, kU16},
    {6408, 2, 504, kU16, 504, kU16},  {6410, 2, 498, kU16, 498, kU16},  {6512, 2, 1576, kU16, 1576, kU16},
    {6514, 1, 1578, kB, 1578, kB},    {6516, 4, 1580, k32, 1580, k32},  {6520, 4, 1584, k32, 1584, k32},
    {6524, 4, 1588, k32, 1588, k32},  {6592, 1, 1660, kB, 1660, kB},    {6628, 1, 1696, kB, 1696, kB},
    {6664, 1, 1732, kB, 1732, kB},    {6700, 1, 1768, kB, 1768, kB},    {6596, 4, 1664, k32, 1664, k32},
    {6600, 4, 1668, k32, 1668, k32},  {6632, 4, 1700, k32, 1700, k32},  {6636, 4, 1704, k32, 1704, k32},
    {6668, 4, 1736, k32, 1736, k32},  {6784, 1, 1868, kB, 1868, kB},    {6820, 1, 1904, kB, 1904, kB},
    {6856, 1, 1940, kB, 1940, kB},    {6892, 1, 1976, kB, 1976, kB},    {6788, 4, 1872, k32, 1872, k32},
    {6792, 4, 1876, k32, 1876, k32},  {6824, 4, 1908, k32, 1908, k32},  {6828, 4, 1912, k32, 1912, k32},
    {6860, 4, 1944, k32, 1944, k32},  {7084, 2, 2000, kU16, 2000, kU16}, {7086, 2, 2002, kU16, 2002, kU16},
    {7088, 2, 2004, kU16, 2004, kU16}, {7092, 4, 2016, k32, 2016, k32}, {7096, 4, 2020, k32, 2020, k32},
    {7100, 4, 2024, k32, 2024, k32},  {7104, 2, 2028, kU16, 2028, kU16}, {7108, 4, 2032, k32, 2032, k32},
    {7112, 2, 2036, kU16, 2036, kU16}, {7116, 4, 2040, k32, 2040, k32}, {7120, 4, 2044, k32, 2044, k32},
    {7124, 2, 2048, kU16, 2048, kU16}, {7126, 2, 2050, kU16, 2050, kU16}, {7128, 1, 2052, kB, 2052, kB},
    {7138, 2, 2128, kU16, 2128, kU16}, {7140, 4, 2132, k32, 2132, k32}, {7144, 2, 2136, kU16, 2136, kU16},
    {7152, 1, 2184, kB, 2184, kB},    {7153, 1, 2185, kB, 2185, kB},    {7156, 2, 2204, kU16, 2204, kU16},
    {7160, 4, 2208, k32, 2208, k32},  {7164, 4, 2212, k32, 2212, k32},  {7168, 1, 2221, kB, 2221, kB},
    {7169, 1, 2222, kB, 2222, kB},    {7172, 4, 2240, k32, 2240, k32},  {7176, 4, 2244, k32, 2244, k32},
    {7180, 4, 2252, k32, 2252, k32},  {7185, 1, 2265, kB, 2265, kB},    {7186, 1, 2266, kB, 2266, kB},
};

// Image fields that version 2 has no source for; they keep their defaults there. ConvertDrive and
// OldEnd both use this table for version 3 alone.
const Field kV3Only[] = {
    {164, 4, 0, kNone, 404, k32},  {168, 2, 0, kNone, 408, kU16},  {196, 4, 0, kNone, 120, k32},
    {200, 4, 0, kNone, 124, k32},  {244, 2, 0, kNone, 168, kU16},  {1418, 2, 0, kNone, 264, kU16},
    {1748, 4, 0, kNone, 676, k32}, {1786, 2, 0, kNone, 672, kU16}, {6396, 4, 0, kNone, 508, k32},
    {6400, 2, 0, kNone, 512, kU16}, {6402, 2, 0, kNone, 506, kU16}, {6412, 2, 0, kNone, 514, kU16},
    {7188, 2, 0, kNone, 2308, kU16}, {7190, 2, 0, kNone, 2310, kU16},
};

// Alternative sources used when the old word at 110 is 2. Several rows replace fields filled
// earlier: 1344 comes from 492 in kCommon but from 2068 here. The table must therefore be applied
// after the common part. The kB rows widen one old byte into a two-byte field, and the last rows
// exist in version 3 only.
const Field kGroupB[] = {
    {1304, 4, 2144, k32, 2144, k32}, {1308, 4, 2148, k32, 2148, k32}, {1312, 4, 2156, k32, 2156, k32},
    {1316, 4, 2160, k32, 2160, k32}, {1320, 4, 2168, k32, 2168, k32}, {1324, 4, 2172, k32, 2172, k32},
    {1344, 4, 2068, k32, 2068, k32}, {1352, 2, 2072, kU16, 2072, kU16}, {1552, 4, 2236, k32, 2236, k32},
    {1628, 4, 2188, k32, 2188, k32}, {1632, 4, 2192, k32, 2192, k32}, {1636, 4, 2200, k32, 2200, k32},
    {1664, 2, 2275, kB, 2275, kB},   {1666, 2, 2268, kU16, 2268, kU16}, {1668, 2, 2270, kU16, 2270, kU16},
    {1670, 2, 2272, kB, 2272, kB},   {1672, 2, 2273, kB, 2273, kB},   {1674, 2, 2274, kB, 2274, kB},
    {1676, 4, 2304, k32, 2304, k32}, {1680, 4, 2276, k32, 2276, k32}, {1684, 4, 2280, k32, 2280, k32},
    {1688, 4, 2284, k32, 2284, k32}, {1692, 4, 2288, k32, 2288, k32}, {1696, 4, 2292, k32, 2292, k32},
    {1700, 2, 2296, kU16, 2296, kU16}, {1702, 2, 2298, kU16, 2298, kU16}, {1704, 4, 2300, k32, 2300, k32},
    {1728, 4, 2100, k32, 2100, k32}, {1732, 4, 2116, k32, 2116, k32}, {1736, 4, 2120, k32, 2120, k32},
    {1740, 4, 2124, k32, 2124, k32}, {1744, 4, 2256, k32, 2256, k32}, {1756, 4, 2104, k32, 2104, k32},
    {1760, 4, 2108, k32, 2108, k32}, {5370, 2, 2096, kU16, 2096, kU16},
    {1456, 4, 0, kNone, 2324, k32},  {1460, 2, 0, kNone, 2322, kU16}, {1462, 2, 0, kNone, 2328, kU16},
    {1786, 2, 0, kNone, 2312, kU16},
};

// The largest old offset a converter of a version reads (all groups).
uint32_t OldEnd(unsigned version) {
  // The result is the end of the furthest field, not its start. Version 2 gives 2308, from the
  // four bytes at 2304 in kGroupB; version 3 gives 2330, from the word at 2328. kGroupB counts
  // even for data whose word at 110 does not select it.
  uint32_t end = 2190;   // runs of the common part end below the tables'
  auto scan = [&](const Field* t, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const uint8_t s = version == 3 ? t[i].Src3 : t[i].Src2;
      const uint16_t o = version == 3 ? t[i].Old3 : t[i].Old2;
      if (s != kNone) end = std::max<uint32_t>(end, o + SrcBytes(s));
    }
  };
  scan(kCommon, std::size(kCommon));
  if (version == 3) scan(kV3Only, std::size(kV3Only));
  scan(kGroupB, std::size(kGroupB));
  return end;
}

// Order matters throughout: defaults come first so that skipped fields hold usable values, the
// common runs and tables follow, and the version and selector groups come last because they
// overwrite some of the same fields.
void ConvertDrive(uint8_t* img, const uint8_t* old, std::size_t size, unsigned version) {
  Vc2SetDefaultDriveData(img, Vc2ConnectedSizeCode(), Vc2ConnectedVoltageClass());
  Copier c(img, old, size, version);
  c.Run(28, 2, 28, 13, kU16);
  c.Run(92, 2, 94, 7, kU16);
  c.Run(236, 2, 156, 4, kU16);
  c.Run(1292, 2, 54, 5, kU16);
  c.Run(1360, 2, 182, 6, kU16);
  c.Run(1374, 2, 194, 9, kU16);
  c.Run(1394, 2, 216, 4, kU16);
  c.Run(5364, 2, 792, 4, kU16);
  c.Run(6560, 4, 1628, 3, k32);
  c.Run(6752, 4, 1836, 3, k32);
  c.Run(7130, 2, 2088, 4, kU16);
  c.Run(7146, 1, 2138, 6, kB);
  // Four records of each kind. The second kind shrinks from 16 to 12 bytes and is reordered: for n
  // = 1 the old record at 1788 goes to 6716, its word at +6 moves to +4, and its bytes at +4 and
  // +8 move to +8 and +9. The word at +6 of the new record has no old source and is cleared.
  for (unsigned n = 0; n < 4; ++n) {
    c.Run(6528 + 8 * n, 4, 1596 + 8 * n, 1, k32);
    c.Run(6532 + 8 * n, 1, 1600 + 8 * n, 1, kB);
    c.Run(6704 + 12 * n, 4, 1772 + 16 * n, 1, k32);
    c.Run(6708 + 12 * n, 2, 1778 + 16 * n, 1, kU16);
    c.Write(6710 + 12 * n, 2, 0);
    c.Run(6712 + 12 * n, 1, 1776 + 16 * n, 1, kB);
    c.Run(6713 + 12 * n, 1, 1780 + 16 * n, 1, kB);
  }
  c.Copy(kCommon);
  // Selector for the bit in byte 88 and for the group choice further down. Data too short to hold
  // it counts as 0.
  const uint16_t cs = c.Has(110, 2) ? byteorder::Le16(old + 110) : 0;
  // Size options: version 2 carries the whole word, version 3 only the
  // voltage class.
  if (version == 2) {
    c.Run(56, 2, 64, 1, kU16);
  } else if (c.Has(64, 1)) {
    // Old bits 0 and 1 move to bits 1 and 2 and the other default bits stay: with an old value of
    // 2, a default of 0x0B becomes 0x0D.
    img[56] = static_cast<uint8_t>((img[56] & ~0x06) | ((old[64] & 3) << 1));
  }
  // The word is copied first, then bit 3 is forced from the selector, so the old state of that bit
  // never survives. Swapping the two steps would lose the derived bit.
  c.Run(88, 2, 108, 1, kU16);
  if (cs != 0)
    img[88] |= 0x08;
  else
    img[88] &= static_cast<uint8_t>(~0x08);
  // Takes over bit 1 alone; the remaining bits keep their defaults.
  if (c.Has(130, 1)) img[216] = static_cast<uint8_t>((img[216] & ~0x02) | (old[130] & 0x02));
  // The image fields 218 to 232 are contiguous, but the old data has a word at 146 between the
  // seventh and eighth, hence two runs.
  c.Run(218, 2, 132, 7, kU16);
  c.Run(232, 2, 148, 1, kU16);
  c.Run(1752, 4, 2180, 1, k32);
  // Provisional for these two fields: kGroupB replaces both when the selector is 2.
  c.Run(1756, 4, 644, 1, k32);
  c.Run(1760, 4, 648, 1, k32);
  if (version == 3) {
    c.Copy(kV3Only);
    c.Run(264, 1, 876, 256, kB);
    c.Run(520, 2, 224, 13, kU16);
    c.Run(1402, 2, 250, 6, kU16);
  }
  // Selectors 0 and 1 share one set of sources and 2 uses the other. With a larger value neither
  // runs, and fields such as 1304 to 1324 stay at their defaults.
  if (cs == 0 || cs == 1) {
    c.Run(1304, 4, 632, 2, k32);
    c.Run(1312, 4, 476, 4, k32);
    c.Run(1664, 2, 728, 6, kU16);
    c.Run(1676, 4, 740, 6, k32);
    c.Run(1700, 2, 764, 2, kU16);
    c.Run(1704, 4, 768, 1, k32);
    c.Run(1708, 2, 772, 1, kU16);
  } else if (cs == 2) {
    c.Copy(kGroupB);
  }
  // Set for both versions and every selector, whatever the old data held.
  img[1466] |= 0x08;
}

// Where an older motor record keeps the fields both older layouts hold
// (the image field each lands in is named by its offset); version 3 also
// holds two words before them and one after.
struct OldMotorLayout {
  uint32_t At204;
  uint8_t Src204;
  uint32_t At208, At212, At214, Flags, At218, At232, At236;
};
// Both layouts feed the same image fields; only the places and the kind of the first one differ.
// Image field 204 is four bytes wide: version 2 zero-extends a word at 22, version 3 reads four
// bytes at 32.
constexpr OldMotorLayout kOldMotorV2{22, kU16, 34, 20, 24, 0, 2, 18, 26};
constexpr OldMotorLayout kOldMotorV3{32, k32, 44, 30, 8, 10, 12, 28, 36};

// Copier addresses fields by full image offset, so the default block is placed at its position in
// a scratch image, converted there and copied back. Only the block's range returns to the caller;
// the scratch image is discarded.
void ConvertMotor(uint8_t* block, const uint8_t* old, std::size_t size, unsigned version) {
  Vc2SetDefaultMotorData(block, Vc2ConnectedVoltageClass());
  std::vector<uint8_t> img(kDriveImageSize);
  std::memcpy(img.data() + kVc2MotorBlockOffset, block, kVc2MotorBlockSize);
  Copier c(img.data(), old, size, version);
  const bool v2 = version == 2;
  const OldMotorLayout& m = v2 ? kOldMotorV2 : kOldMotorV3;
  // Two four-byte fields at old offsets 0 and 4, going to 196 and 200.
  if (!v2) c.Run(196, 4, 0, 2, k32);
  c.Run(204, 4, m.At204, 1, m.Src204);
  c.Run(208, 2, m.At208, 2, kU16);
  c.Run(212, 2, m.At212, 1, kU16);
  c.Run(214, 2, m.At214, 1, kU16);
  if (c.Has(m.Flags, 1)) img[216] = static_cast<uint8_t>((img[216] & ~0x02) | (old[m.Flags] & 0x02));
  c.Run(218, 2, m.At218, 7, kU16);
  c.Run(232, 2, m.At232, 1, kU16);
  c.Run(236, 2, m.At236, 4, kU16);
  if (!v2) c.Run(244, 2, 48, 1, kU16);
  std::memcpy(block, img.data() + kVc2MotorBlockOffset, kVc2MotorBlockSize);
}

}  // namespace

// The four wrappers only fix the version number. Stamping the new version bytes is left to
// Vc2ConvertDriveDataLayout.
void Vc2ConvertDriveDataV2(uint8_t* image, const uint8_t* old, std::size_t n) { ConvertDrive(image, old, n, 2); }
void Vc2ConvertDriveDataV3(uint8_t* image, const uint8_t* old, std::size_t n) { ConvertDrive(image, old, n, 3); }
void Vc2ConvertMotorDataV2(uint8_t* block, const uint8_t* old, std::size_t n) { ConvertMotor(block, old, n, 2); }
void Vc2ConvertMotorDataV3(uint8_t* block, const uint8_t* old, std::size_t n) { ConvertMotor(block, old, n, 3); }

bool Vc2DriveLayoutConvertible(uint8_t major) { return major == 2 || major == 3; }
bool Vc2MotorLayoutConvertible(uint8_t major) { return major == 2 || major == 3; }

// Counts from offset 0 of the old drive data. An unknown major gives the largest 32-bit value, so
// a test for at least this size fails for any ordinary file.
uint32_t Vc2OldDriveDataMinSize(uint8_t major) {
  return Vc2DriveLayoutConvertible(major) ? OldEnd(major) : 0xFFFFFFFFu;
}

uint32_t Vc2OldMotorFileMinSize(uint8_t major) {
  // Header plus the end of the furthest field read: in version 2 the two words at 34 end at 38, in
  // version 3 the word at 48 ends at 50.
  if (major == 2) return 26 + 38;
  if (major == 3) return 28 + 50;
  return 0xFFFFFFFFu;
}

bool Vc2ConvertDriveDataLayout(uint8_t major, uint8_t* image, const uint8_t* file, std::size_t fileSize) {
  // The drive offsets are applied to this pointer as it stands; unlike the motor conversion, no
  // header is skipped here.
  if (major == 2)
    Vc2ConvertDriveDataV2(image, file, fileSize);
  else if (major == 3)
    Vc2ConvertDriveDataV3(image, file, fileSize);
  else
    return false;
  // Stamped after the conversion, so the image carries the current layout version whatever the
  // steps before left in these bytes. An unknown major has already returned with the image
  // untouched.
  image[2] = kVc2DataVersionMajor;
  image[3] = kVc2DataVersionMinor;
  return true;
}

bool Vc2ConvertMotorDataLayout(uint8_t major, uint8_t* block, const uint8_t* file, std::size_t fileSize) {
  // The size test must precede the subtraction: 20 - 26 in an unsigned type would wrap to a huge
  // size and every bounds check would pass. A file of exactly 26 bytes leaves no data, so the
  // block gets defaults only.
  if (major == 2 && fileSize >= 26)
    Vc2ConvertMotorDataV2(block, file + 26, fileSize - 26);
  else if (major == 3 && fileSize >= 28)
    Vc2ConvertMotorDataV3(block, file + 28, fileSize - 28);
  else
    return false;
  return true;
}
