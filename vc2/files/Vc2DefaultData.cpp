// Default data of the VC2 line: a complete image for a drive size and
// voltage class, and the motor block on its own. Also the repair of fields
// a loaded file may carry as zero.
#include <cstring>
#include <vector>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "dict/Vc2Fields.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

// One default: image offset, width (1, 2, 4 bytes) and raw value.
struct Def {
  uint16_t Off;
  uint8_t Width;
  int64_t Value;
};

void Put(uint8_t* img, uint32_t off, uint8_t width, int64_t v) {
  if (off + width > kVc2ImageSize) return;
  switch (width) {
    case 1: img[off] = static_cast<uint8_t>(v); break;
    case 2: byteorder::PutLe16(img + off, static_cast<uint16_t>(v)); break;
    default: byteorder::PutLe32(img + off, static_cast<uint32_t>(v)); break;
  }
}
void PutF32(uint8_t* img, uint32_t off, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put(img, off, 4, u);
}
template <std::size_t N>
void Apply(uint8_t* img, const Def (&t)[N]) {
  for (const Def& d : t) Put(img, d.Off, d.Width, d.Value);
}
// Consecutive u16 words from off.
void Words(uint8_t* img, uint32_t off, std::initializer_list<int64_t> values) {
  for (int64_t v : values) {
    Put(img, off, 2, v);
    off += 2;
  }
}
void Dwords(uint8_t* img, uint32_t off, std::initializer_list<int64_t> values) {
  for (int64_t v : values) {
    Put(img, off, 4, v);
    off += 4;
  }
}

uint8_t ModelBits() { return static_cast<uint8_t>(Vc2DriveModel() & 3); }

// The 16-bit value at byte offset off of a drive-size row; 0 outside it.
uint16_t SizeRowWord(uint8_t sizeCode, uint32_t off) {
  const DriveSizeTableDescriptor& t = Vc2DriveSizeTableOfModel(ModelBits());
  if (!t.Table || sizeCode >= t.Rows || off + 2 > sizeof(DriveSizeRow)) return 0;
  const auto* row = reinterpret_cast<const uint8_t*>(&t.Table[sizeCode]);
  return byteorder::Le16(row + off);
}

// The over-temperature word of a row: the first of its two voltage classes
// for class 0, the second for any other (a row holds only two).
uint16_t OverTemperature(uint8_t sizeCode, uint8_t voltageClass) {
  return SizeRowWord(sizeCode, voltageClass == 0 ? 16 : 18);
}

const Def kLimits[] = {
    {28, 2, 1000}, {30, 2, 500}, {32, 2, 1}, {34, 2, 8}, {36, 2, 20}, {50, 2, 600}, {52, 2, 100},
    {58, 2, 1000}, {60, 2, 50}, {62, 2, 50}, {64, 2, 75}, {66, 2, 50}, {68, 2, 32},
};

const Def kComm[] = {
    {88, 1, 0x20}, {90, 2, 0}, {92, 2, 1}, {94, 2, 1}, {96, 2, 4}, {98, 2, 100}, {100, 2, 1}, {102, 2, 0},
    {104, 2, 100}, {106, 2, 1}, {110, 2, 3}, {112, 1, 10}, {113, 1, 1}, {114, 1, 168}, {115, 1, 192},
    {116, 4, 0xC0A8010A}, {120, 4, 0xFFFFFF00}, {124, 4, 0xC0A80101}, {140, 2, 0}, {142, 2, 1}, {144, 2, 3},
    {152, 2, 4}, {158, 2, 0xFFFF}, {164, 4, 0x8000}, {168, 2, 5},
};

const Def kAxis[] = {
    {1292, 2, 100}, {1294, 2, 90}, {1296, 2, 1}, {1304, 4, 1}, {1308, 4, 1}, {1312, 4, 65536}, {1316, 4, 60},
    {1320, 4, 65536}, {1324, 4, 60}, {1328, 4, 100}, {1332, 4, -100}, {1336, 4, 10000}, {1340, 4, 10000},
    {1344, 4, 910}, {1348, 4, 100}, {1352, 2, 200}, {1354, 2, 200}, {1356, 2, 10}, {1358, 2, 200},
    {1360, 2, 0}, {1362, 2, 0x025A}, {1364, 2, 1000}, {1366, 2, 300}, {1368, 2, 20}, {1370, 2, 200},
    {1372, 2, 100}, {1374, 2, 5000}, {1376, 2, 2000}, {1378, 2, 220}, {1380, 2, 9500}, {1382, 2, 20},
    {1384, 2, 200}, {1386, 2, 200}, {1388, 2, 1000}, {1390, 2, 4}, {1392, 2, 5}, {1394, 2, 0}, {1396, 2, 1},
    {1398, 2, 2}, {1400, 2, 3000}, {1418, 2, 0}, {1420, 2, 2000}, {1422, 2, 2000}, {1460, 2, 50},
    {1462, 2, 100}, {1468, 4, 1}, {1472, 4, 1}, {1480, 2, 5}, {1506, 2, 1000}, {1508, 2, 1000},
    {1512, 4, 1024}, {1518, 2, 1000}, {1520, 2, 200}, {1522, 2, 100}, {1524, 2, 0}, {1526, 2, 0},
    {1528, 2, 2047}, {1530, 2, 200}, {1532, 4, 20000}, {1536, 2, 500}, {1538, 2, 500},
};

const Def kSpeedHoming[] = {
    {1544, 4, 3000}, {1556, 4, 3000}, {1568, 4, 1000}, {1572, 4, 1000}, {1576, 4, 1000}, {1580, 4, 1000},
    {1584, 4, 100}, {1588, 2, 1024}, {1598, 2, 1000}, {1604, 4, 1000}, {1616, 4, 1000}, {1628, 4, 100},
    {1632, 4, 10}, {1636, 4, 1000}, {1642, 2, 700}, {1644, 2, 1000}, {1664, 2, 1}, {1666, 2, 1},
    {1668, 2, 1}, {1670, 2, 1}, {1672, 2, 1}, {1676, 4, 1024}, {1680, 4, 5000}, {1684, 4, 30000},
    {1688, 4, 65536}, {1692, 4, 5000}, {1696, 4, 30000}, {1700, 2, 1000}, {1702, 2, 2000},
    {1704, 4, 65536}, {1708, 2, 500},
};

const Def kPositioning[] = {
    {1732, 4, 1000}, {1736, 4, 10000}, {1740, 4, 10000}, {1744, 4, 10000}, {1748, 4, 65536},
    {1756, 4, -2147483648LL}, {1760, 4, 2147483647}, {1764, 4, 65536}, {1772, 4, 3000}, {1776, 4, 910},
    {1784, 2, 1}, {1786, 2, 100}, {1788, 2, 0}, {1790, 2, 2}, {1792, 2, 1}, {1794, 2, 0}, {1796, 2, 0},
    {3080, 2, 0}, {3082, 2, 0}, {3084, 4, 1}, {3088, 4, 1}, {3092, 4, 10}, {3096, 2, 17}, {3098, 2, 12},
    {3100, 2, 2048},
};

const Def kTension[] = {
    {5364, 2, 1}, {5366, 2, 1000}, {5368, 2, 0}, {5370, 2, 0}, {5376, 4, 1000}, {5384, 2, 15},
};

void SetMotor(uint8_t* img, uint8_t voltageClass) {
  // img is a whole-image view: offsets below are image offsets.
  Dwords(img, 196, {0, 10000, 1024});
  Words(img, 208, {12, 0, 3, 0, 0x0A80, 0, 3000, 100, 200, 100});
  Put(img, 228, 2, ModelBits() == 0 ? 60 : (voltageClass != 0 ? 380 : 230));
  Words(img, 230, {20, 2, 120, 1200, 200, 20, 0, 250});
  std::memset(img + 248, 0, 272);
  Words(img, 520, {1000, 100, 80, 100, 0});
  Words(img, 530, {1000, 400, 500, 100, 20, 1000, 2000, 200, 1});
  Words(img, 548, {530, 850, 850, 100, 200, 400, 600, 0, 0, 0, 0});
  Words(img, 570, {0, 250, 500, 750, 1000, 0, 250, 500, 750, 1000});
  Words(img, 590, {1000, 200, 990, 1000, 10000, 2000, 100, 100});
  Words(img, 606, {1000, 500, 1000, 200, 1200, 100, 0, 1});
  Words(img, 622, {1, 1, 1300, 1322, 2048, 0, 0});
  PutF32(img, 636, 1.0f);
  PutF32(img, 640, 1.0f);
  Words(img, 644, {1000, 100, 1000, 5000});
  Dwords(img, 652, {2000, 200, 30000, 350000, 70000});
  Dwords(img, 804, {2000, 300000, 600000, 40000});
  std::memset(img + 840, 0, 18);
}

void SetCam(uint8_t* img) {
  Dwords(img, 3108, {0, 10000, 0, 0, 65536, 65536, 65536, 500, 10000, 65536, 500, 10000, 10000, 10000});
  img[3166] = 0xFF;
  Words(img, 3168, {0, 2, 0, 1, 1});
  for (unsigned n = 0; n < 8; ++n) {
    Put(img, 3180 + 8 * n, 4, 10000);
    Put(img, 3184 + 8 * n, 4, 10000);
    Put(img, 3244 + 2 * n, 2, 1);
    Put(img, 3260 + 2 * n, 2, 64);
  }
}

void SetMachines(uint8_t* img) {
  Apply(img, kTension);
  PutF32(img, 5372, 100.0f);
  Words(img, 5386, {3000, 0, 180, 30, 400, 0, 180, 3000, 20, 200, 250, 300, 8, 5, 6000, 6000,
                    450, 5, 0, 9, 5, 4, 50, -50, 120, 20, 2500, 1000, 4500, 60000, 0, 0});
  Words(img, 5450, {0, 100, 50, 50, 0});
  Words(img, 5728, {0, 100, 0, 500, 200, 400, 0, 500, 100, 0});
  Words(img, 5772, {0, 0, 1000, 0, 0, 100, 100, 100, 200, 700, 150, 1, 1, 5});
  Dwords(img, 5800, {524288, 65536, 16384});
  Words(img, 5816, {10, 1000, 100, 200, 10000, 100, 500, 1000});
  Put(img, 5832, 4, 65536);
  Words(img, 5836, {900, 1500, 3000, 10000, 100, 1000});
  Put(img, 5848, 4, 0);
  Put(img, 5852, 2, 500);
  Words(img, 5864, {0, 0, 6, 7, 8, 0, 0, 0});
  Put(img, 5996, 4, 10000);
  Words(img, 6000, {200, 200, 0, 0, 0, 500, 100, 100, 10, 10, 10, 10, 0});
}

}  // namespace

uint8_t Vc2ConnectedVoltageClass() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return static_cast<uint8_t>((_VC2.DriveImage[0][Vc2Fields::kSizeOptions.offset] >> 1) & 3);
}

uint8_t Vc2ConnectedSizeCode() { return Vc2FrameState.DriveSizeCode; }

void Vc2SetDefaultMotorData(uint8_t* block, uint8_t voltageClass) {
  // The builders work in image offsets: run them on a whole image around
  // the block.
  std::vector<uint8_t> img(kVc2ImageSize);
  std::memcpy(img.data() + kVc2MotorBlockOffset, block, kVc2MotorBlockSize);
  SetMotor(img.data(), voltageClass);
  std::memcpy(block, img.data() + kVc2MotorBlockOffset, kVc2MotorBlockSize);
}

void Vc2SetDefaultDriveData(uint8_t* img, uint8_t sizeCode, uint8_t voltageClass) {
  std::memset(img, 0, kVc2ImageSize);
  img[Vc2Fields::kDriveSize.offset] = sizeCode;
  img[Vc2Fields::kSizeOptions.offset] = static_cast<uint8_t>((voltageClass & 3) << 1);
  img[2] = kVc2DataVersionMajor;
  img[3] = kVc2DataVersionMinor;
  img[4] = 0;
  Apply(img, kLimits);
  Put(img, Vc2Fields::kOverTemperatureAlarm.offset, 2, OverTemperature(sizeCode, voltageClass));
  if (ModelBits() == 0)
    Words(img, 38, {80, 5, 15, 5});
  else if (voltageClass == 0)
    Words(img, 38, {410, 10, 225, 10});
  else
    Words(img, 38, {825, 10, 450, 10});
  img[Vc2Fields::kSizeOptions.offset] |= 0x09;
  Apply(img, kComm);
  SetMotor(img, voltageClass);
  std::memcpy(img + 1280, "Axis 1", 7);
  Apply(img, kAxis);
  Words(img, 1298, voltageClass != 0 ? std::initializer_list<int64_t>{790, 50} : std::initializer_list<int64_t>{390, 30});
  for (unsigned i = 0; i < 7; ++i) Put(img, 1490 + 2 * i, 2, 1);
  Apply(img, kSpeedHoming);
  Apply(img, kPositioning);
  for (unsigned n = 0; n < 64; ++n) {
    const uint32_t o = 1800 + 20 * n;
    Dwords(img, o, {0, 1000, 10000, 10000});
    Words(img, o + 16, {0, 0});
  }
  // Position flag 2 is set last.
  Put(img, 1782, 2, 0x20);
  SetCam(img);
  SetMachines(img);
  // PWM frequency and I2t time follow the live drive's size.
  const uint8_t shown = Vc2ConnectedSizeCode();
  Put(img, Vc2Fields::kFrequencyPWM.offset, 2, SizeRowWord(shown, 12));
  Put(img, Vc2Fields::kI2tTimeDrive.offset, 2, SizeRowWord(shown, 14));
}

namespace {
void RepairThermistor(uint8_t* img) {
  if (byteorder::Le16(img + 626) == 0 || byteorder::Le16(img + 628) == 0) Words(img, 622, {1, 1, 1300, 1322});
}
}  // namespace

void Vc2RepairMotorData(uint8_t* block) {
  std::vector<uint8_t> img(kVc2ImageSize);
  std::memcpy(img.data() + kVc2MotorBlockOffset, block, kVc2MotorBlockSize);
  RepairThermistor(img.data());
  std::memcpy(block, img.data() + kVc2MotorBlockOffset, kVc2MotorBlockSize);
}

void Vc2RepairDriveData(uint8_t* img) {
  auto u16 = [&](uint32_t o) { return byteorder::Le16(img + o); };
  auto u32 = [&](uint32_t o) { return byteorder::Le32(img + o); };
  auto zero16 = [&](uint32_t o, uint16_t v) {
    if (u16(o) == 0) Put(img, o, 2, v);
  };
  auto zero32 = [&](uint32_t o, uint32_t v) {
    if (u32(o) == 0) Put(img, o, 4, v);
  };
  if (u16(Vc2Fields::kControlSource.offset) != 0) img[Vc2Fields::kFieldbusFlags.offset] |= 0x08;
  RepairThermistor(img);
  const struct { uint16_t Off; uint16_t Value; } words[] = {
      {548, 530}, {550, 850}, {554, 100}, {556, 200}, {558, 400}, {560, 600}, {598, 10000}, {572, 250},
      {574, 500}, {576, 750}, {578, 1000}, {582, 250}, {584, 500}, {586, 750}, {588, 1000}, {606, 1000},
      {608, 500}, {610, 1000}, {612, 200}, {614, 1200}, {616, 100}, {630, 2048}, {590, 1000}, {592, 200},
      {552, 850}, {594, 990}, {600, 2000}, {602, 100}, {644, 1000}, {646, 100}, {648, 1000}, {650, 5000},
      {604, 100},
  };
  for (const auto& w : words) zero16(w.Off, w.Value);
  for (uint32_t o : {636u, 640u}) {
    float f;
    std::memcpy(&f, img + o, 4);
    if (f == 0.0f) PutF32(img, o, 1.0f);
  }
  const struct { uint16_t Off; uint32_t Value; } dwords[] = {
      {652, 2000}, {656, 200}, {660, 30000}, {664, 350000}, {668, 70000},
      {804, 2000}, {808, 300000}, {812, 600000}, {816, 40000},
  };
  for (const auto& d : dwords) zero32(d.Off, d.Value);
  if (u16(1528) == 0 && u16(1526) == 0) {
    Put(img, 1528, 2, 2047);
    Put(img, 1532, 4, 20000);
  }
  zero32(1532, 20000);
  zero16(1536, 500);
  zero16(1538, 500);
  zero16(1530, 200);
  const uint16_t maxCur = u16(Vc2Fields::kMaximumCurrentLimit.offset);
  if (maxCur == 0 || maxCur > 1000) Put(img, Vc2Fields::kMaximumCurrentLimit.offset, 2, 1000);
  if (u32(3084) == 0 && u32(3088) == 0) Dwords(img, 3084, {1, 1});
  zero32(1604, 1000);
  zero16(3100, 2048);
  zero16(3096, 17);
  zero32(3092, 10);
  zero16(5788, 200);
  zero16(5790, 700);
  zero16(5792, 150);
  zero16(5794, 1);
  zero16(5796, 1);
}
