// The VC1 image layout, defaults and byte order.
#include "vc1/model/Vc1Image.h"

#include <cstring>
#include <mutex>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/drive/FieldbusStates.h"
#include "links/serial/sercom.h"
#include "vc1/model/Vc1CanOpen.h"
#include "vc1/model/Vc1DataFiles.h"
#include "vc1/model/Vc1DriveSize.h"

using byteorder::Le16;
using byteorder::Le32;
using byteorder::PutLe16;
using byteorder::PutLe32;

uint16_t Vc1ImageU16(const uint8_t* image, uint16_t offset) { return Le16(image + offset); }
uint32_t Vc1ImageU32(const uint8_t* image, uint16_t offset) { return Le32(image + offset); }
void Vc1PutImageU16(uint8_t* image, uint16_t offset, uint32_t value) { PutLe16(image + offset, value); }
void Vc1PutImageU32(uint8_t* image, uint16_t offset, uint32_t value) { PutLe32(image + offset, value); }

namespace {

// A field of the Modbus section: image offset, width, default.
struct SectionField {
  // Counted from the start of the image, not of the section; users subtract vc1off::ModbusSection,
  // so offset 464 is byte 0 of the section pointer.
  uint16_t Offset;
  // Bytes, 2 or 4. Any other value would be written as four bytes by Vc1ImageDefaults but left
  // unswapped by SwapField.
  uint8_t Width;
  uint32_t Default;
};

// 670 and 672 are two u16 registers (0600h flags, 061Eh time), not one
// 32-bit value.
constexpr SectionField kModbusFields[] = {
    {464, 2, 0},      {466, 2, 0},     {468, 4, 1000},       {472, 4, 1000},       {476, 4, 65536}, {480, 4, 60},
    {484, 4, 65536},  {488, 4, 60},    {492, 4, 910},        {496, 2, 50},         {498, 2, 1},     {500, 4, 1000},
    {504, 2, 0x013A}, {506, 2, 0},     {508, 4, 1000},       {512, 2, 1000},       {514, 2, 1},     {516, 4, 100},
    {520, 2, 200},    {548, 4, 3000},  {552, 4, 0},          {556, 4, 0},          {560, 4, 3000},  {564, 4, 0},
    {568, 4, 0},      {572, 4, 1000},  {576, 4, 1000},       {580, 4, 1000},       {584, 4, 1000},  {588, 4, 100},
    {592, 2, 1024},   {594, 2, 0},     {596, 2, 0},          {598, 2, 0},          {600, 2, 0},     {602, 2, 1000},
    {604, 2, 0},      {616, 4, 0},     {620, 4, 10000},      {624, 4, 10000},      {628, 4, 10000}, {632, 4, 1},
    {636, 4, 1},      {640, 4, 0},     {644, 4, 0x80000000}, {648, 4, 0x7FFFFFFF}, {652, 4, 10000}, {656, 4, 10000},
    {660, 4, 1000},   {664, 4, 100},   {668, 2, 1},          {670, 2, 0},          {672, 2, 100},   {676, 4, 65536},
    {700, 4, 100},    {704, 4, 10},    {708, 4, 1000},       {712, 2, 0},          {728, 2, 1},     {730, 2, 1},
    {732, 2, 1},      {734, 2, 1},     {736, 2, 1},          {738, 2, 0},          {740, 4, 1024},  {744, 4, 5000},
    {748, 4, 30000},  {752, 4, 65536}, {756, 4, 5000},       {760, 4, 30000},      {764, 2, 1000},  {766, 2, 2000},
    {768, 4, 65536},  {772, 2, 500},   {774, 2, 50},         {776, 4, 0},          {780, 2, 100},   {792, 2, 1},
    {794, 2, 1000},   {796, 2, 0},     {798, 2, 0},
};

void SwapField(uint8_t* p, uint8_t width) {
  if (width == 2)
    SwapInPlace16(p);
  else if (width == 4)
    SwapInPlace32(p);
}

void Put16(uint8_t* base, uint16_t at, uint32_t v) { PutLe16(base + at, v); }
void Put32(uint8_t* base, uint16_t at, uint32_t v) { PutLe32(base + at, v); }

// The table in force, or the first table while none is (the main frame
// puts the first one in force when it is created).
const vc1::DriveSizeTable& TableInForce() { return _VC1.SizeTable.Rows ? _VC1.SizeTable : Vc1DriveSizeTableFirst; }

}  // namespace

// ================================================================== motor record
void Vc1SetDefaultMotorData(Vc1MotorRecord& record) {
  // Offsets below count from the start of the record; add 120 for the image offset. The packed
  // layout makes them match the struct's fields.
  auto* r = reinterpret_cast<uint8_t*>(&record);
  Put32(r, 0, 0);
  Put32(r, 4, 10000);
  Put16(r, 8, 0);
  // Read, mask and write back, so the record must be in host order here and its flags already hold
  // a defined value. For example 0x000E becomes 0x000C.
  Put16(r, 10, Le16(r + 10) & ~0x0002u);
  static constexpr uint16_t k12[] = {0, 3000, 100, 200, 100, 60, 20, 2, 120, 3};  // offsets 12..30
  for (unsigned i = 0; i < 10; ++i) Put16(r, static_cast<uint16_t>(12 + 2 * i), k12[i]);
  // This 32-bit field lies between the two runs of 16-bit fields, which is why the defaults need
  // two arrays.
  Put32(r, 32, 1024);
  static constexpr uint16_t k36[] = {1200, 200, 20, 0, 12, 0, 80};  // offsets 36..48
  for (unsigned i = 0; i < 7; ++i) Put16(r, static_cast<uint16_t>(36 + 2 * i), k36[i]);
}

// Works on fixed offsets, and each field must be reversed exactly once; a field listed twice would
// end up unconverted. The fields do not overlap, so the order of the calls is free.
void SwapVc1MotorRecord(Vc1MotorRecord& record) {
  auto* r = reinterpret_cast<uint8_t*>(&record);
  for (unsigned at = 10; at <= 30; at += 2) SwapInPlace16(r + at);
  SwapInPlace32(r + 32);
  SwapInPlace16(r + 8);
  for (unsigned at = 36; at <= 46; at += 2) SwapInPlace16(r + at);
  SwapInPlace32(r + 4);
  SwapInPlace32(r + 0);
  SwapInPlace16(r + 48);
}

// ================================================================== defaults
uint16_t Vc1DefaultOverTemperature(const vc1::DriveSizeTable& table, uint8_t sizeCode, uint8_t voltageClass) {
  // Besides answering 0 for an empty table, this keeps Count - 1 below from wrapping to 65535.
  // With six used rows, size code 9 reads row 5.
  if (!table.Rows || table.Count == 0) return 0;
  // Past the used rows the constant table repeats its last used size.
  const uint16_t code = sizeCode < table.Count ? sizeCode : static_cast<uint16_t>(table.Count - 1);
  // The rows hold temperatures for classes 0 and 1; 2 and 3 are high
  // voltage classes like 1.
  return table.Rows[code].MaxTemperature[(voltageClass & 3) == 0 ? 0 : 1];
}

// Each target takes 20 bytes, so the five fill 304..403 and the threshold follows at 404. The
// first value steps by 0x40000 per target, from 0 up to 0x100000 for the last.
void Vc1SetPositionTableDefaults(uint8_t* table) {
  for (unsigned i = 0; i < kVc1PositionTargets; ++i) {
    uint8_t* t = table + 20 * i;
    PutLe32(t, i * 0x40000u);
    PutLe32(t + 4, 1000);
    PutLe32(t + 8, 10000);
    PutLe32(t + 12, 10000);
    PutLe32(t + 16, 10000);
  }
  PutLe32(table + (vc1off::PositionThreshold - vc1off::PositionTable), 0x8000);
  uint8_t* flags = table + (vc1off::PositionFlags - vc1off::PositionTable);
  // Clears bits 0, 1, 2 and 4, then sets bits 0 and 2; the other bits keep their value. From
  // 0xFFFF the result is 0xFFED, from a zeroed image 0x0005.
  PutLe16(flags, (Le16(flags) & ~0x0017u) | 0x0005u);
}

// Writes only the listed fields and the cogging block; other bytes of the section keep what they
// held, so a caller wanting a full default image clears it first.
void Vc1ImageDefaults(uint8_t* section) {
  for (const SectionField& f : kModbusFields) {
    uint8_t* p = section + (f.Offset - vc1off::ModbusSection);
    if (f.Width == 2)
      PutLe16(p, f.Default);
    else
      PutLe32(p, f.Default);
  }
  // The block has no entry in kModbusFields, so the loop above does not reach it. It is 280 bytes
  // long and starts at section offset 408.
  std::memset(section + (Vc1CoggingBlockRange.First - vc1off::ModbusSection), 0, Vc1CoggingBlockRange.Size());
}

// Swapping is its own inverse, so this serves both directions, and PrepareDriveImageForSend uses
// it for sending too. A multi-byte field missing from kModbusFields would keep the wrong byte
// order.
void Vc1ImageFromDrive(uint8_t* section) {
  for (const SectionField& f : kModbusFields) SwapField(section + (f.Offset - vc1off::ModbusSection), f.Width);
}

void Vc1SealImage(uint8_t* image) {
  // The old check byte must not enter the sum. If bytes 1..2411 XOR to 0x3C, byte 0 becomes 0x3C
  // and the whole image XORs to 0.
  image[vc1off::Check] = 0;
  image[vc1off::Check] = XorBytes(image, kVc1ImageSize);
}

void Vc1SetDefaultDriveData(uint8_t* image, uint8_t sizeCode, uint8_t voltageClass) {
  // The motor and position defaults keep some flag bits and skip unused bytes, so without this
  // clearing old contents would survive in the new image.
  std::memset(image, 0, kVc1ImageSize);
  image[vc1off::DriveSize] = sizeCode;
  Put16(image, vc1off::VoltageClass, voltageClass & 3u);
  image[vc1off::AlarmLogCount] = 0;
  image[vc1off::DataVersionMajor] = kVc1DataVersionMajor;
  image[vc1off::DataVersionMinor] = kVc1DataVersionMinor;

  const uint8_t modelBits = Settings.Vc1Options & OPT_MODEL_MASK;
  const uint8_t cls = image[vc1off::VoltageClass] & 3u;
  Put16(image, 28, 1000);
  Put16(image, 30, 500);
  Put16(image, 32, 1);
  Put16(image, 34, 8);
  Put16(image, 36, 20);
  // With model bits 0 the value is 80 for every class; otherwise class 0 gives 410 and classes 1
  // to 3 give 825.
  Put16(image, 38, modelBits == 0 ? 80 : (cls != 0 ? 825 : 410));
  Put16(image, 40, modelBits == 0 ? 5 : 10);
  Put16(image, 42, modelBits == 0 ? 15 : (cls != 0 ? 450 : 225));
  Put16(image, 44, modelBits == 0 ? 5 : 10);
  Put16(image, 46, 10);
  // Depends on the size table in force, not on modelBits, so the matching table must be put in
  // force before the defaults are built.
  Put16(image, 48, Vc1DefaultOverTemperature(TableInForce(), sizeCode, cls));
  Put16(image, 50, 600);
  Put16(image, 52, 100);
  Put16(image, 54, 100);
  Put16(image, 56, 90);
  Put16(image, 58, 1);
  // This value and the next follow the voltage class alone, whatever the model bits are.
  Put16(image, 60, cls != 0 ? 790 : 390);
  Put16(image, 62, cls != 0 ? 50 : 30);
  Put16(image, 64, cls);

  static constexpr uint16_t kComm[] = {1, 1, 4, 100, 1, 0, 100, 0, 0};  // 94..110
  for (unsigned i = 0; i < 9; ++i) Put16(image, static_cast<uint16_t>(94 + 2 * i), kComm[i]);
  Put16(image, vc1off::IoControlMode, 0);
  Vc1SetDefaultMotorData(Vc1MotorRecordOf(image));

  // 182..266; the six input filter times and the outputs stay 0.
  static constexpr uint16_t kRegulator[] = {
      0,   0x000A, 1000, 300, 20,   200, 5000, 2000, 220, 9500, 20,   200, 200, 1000, 4, 10, 200, 0, 0, 0, 3000, 600,
      100, 275,    1000, 0,   1000, 300, 300,  100,  20,  1000, 5000, 200, 0,   0,    0, 0,  0,   0, 0, 0, 0};
  // Ties the array to the loop below: 43 values from offset 182 end at 182 + 2 * 42 = 266. A value
  // added or dropped would shift every later field.
  static_assert(sizeof kRegulator / sizeof kRegulator[0] == 43);
  for (unsigned i = 0; i < 43; ++i) Put16(image, static_cast<uint16_t>(182 + 2 * i), kRegulator[i]);
  Vc1SetPositionTableDefaults(image + vc1off::PositionTable);

  Vc1ImageDefaults(image + vc1off::ModbusSection);
  // Reads the node id back from the image, so the communication fields must be written first.
  Vc1CanOpenDefaults(image + vc1off::CanOpenSection, image[vc1off::CanNodeId]);
  Vc1Cia402Defaults(image + vc1off::Cia402Section);

  image[vc1off::Marker] = 0x55;
  // Both bytes are equal, so the marker reads the same in either byte order and needs no
  // conversion.
  Put16(image, vc1off::EndMarker, 0xA5A5);
  // Must come last, since any later write would break the XOR.
  Vc1SealImage(image);
}

// ================================================================== byte order
void PrepareDriveImageForSend(uint8_t* image) {
  // Every field must be covered by exactly one of these steps, because a second reversal undoes
  // the first. Reversal only moves bytes within the image, so the check byte set by Vc1SealImage
  // stays valid.
  for (unsigned at = 28; at <= 64; at += 2) SwapInPlace16(image + at);
  for (unsigned at = 94; at <= 106; at += 2) SwapInPlace16(image + at);
  SwapInPlace16(image + 110);
  SwapInPlace16(image + 108);
  SwapInPlace16(image + vc1off::IoControlMode);
  SwapVc1MotorRecord(Vc1MotorRecordOf(image));
  for (unsigned at = 182; at <= 266; at += 2) SwapInPlace16(image + at);
  // Covers 26 values: the 25 of the five position targets and the threshold at 404.
  for (unsigned at = 304; at <= 404; at += 4) SwapInPlace32(image + at);
  SwapInPlace16(image + vc1off::PositionFlags);
  Vc1ImageFromDrive(image + vc1off::ModbusSection);
  SwapCanOpenSection(image + vc1off::CanOpenSection);
  SwapCia402Section(image + vc1off::Cia402Section);
}

uint8_t* Vc1DriveOrderCopy(const uint8_t* image) {
  uint8_t* view = _VC1.DriveImage[6];
  // An image that already is view 6 gets converted where it stands, so passing the returned view
  // again would turn it back to host order.
  if (image != view) std::memmove(view, image, kVc1ImageSize);
  PrepareDriveImageForSend(view);
  return view;
}

// ================================================================== Modbus profile
int16_t Vc1ClampSelector(int16_t value) { return value <= 3 ? value : 0; }

// The VC1 drive's Modbus profile words its status as the VC2 drive's does.
int16_t Vc1StateFromStatus(uint16_t status) { return MdbDecodeState(status); }

// Decides from its arguments alone and touches no shared state. Bits 0 and 1 of the control word
// are compared with the same bits of the status, and writes repeat on later steps until the status
// follows.
Vc1ControlStep Vc1ModbusControlStep(uint16_t status, uint16_t controlWord, uint8_t remoteFlags) {
  Vc1ControlStep out{{0, 0}, 0, remoteFlags};
  uint16_t c = controlWord;
  auto write = [&](uint16_t v) {
    // The second write builds on the first. With status 0, control word 0 and remote flags 0x03,
    // the writes are 0x0001 and then 0x0003.
    c = v;
    if (out.WriteCount < 2) out.Writes[out.WriteCount++] = v;
  };
  if (!(remoteFlags & 0x01) || (status & 0x0010)) {
    // Dropping bits 0 to 2 makes the release last: even after status bit 4 clears, later steps
    // come back here until remote flag bit 0 is set again.
    out.RemoteFlags = static_cast<uint8_t>(remoteFlags & ~0x07u);
    // Nothing is written once status bit 0 and control bit 1 are both clear. Status 0x0011 with
    // word 0x0003 gives one write of 0x0000.
    if ((status & 0x0001) || (c & 0x0002)) write(static_cast<uint16_t>(c & ~0x0003u));
    return out;
  }
  // Tests the status only, so the word is written again even if it already has bit 0.
  if (!(status & 0x0001)) write(static_cast<uint16_t>(c | 0x0001));
  if (remoteFlags & 0x02) {
    if (!(status & 0x0002) || !(c & 0x0002)) write(static_cast<uint16_t>(c | 0x0002));
  } else {
    if ((status & 0x0002) || (c & 0x0002)) write(static_cast<uint16_t>(c & ~0x0002u));
  }
  return out;
}

Vc1ControlWordSender g_Vc1ControlWordSender = nullptr;

bool Vc1WriteControlWord(uint16_t* word, uint16_t value) {
  *word = value;
  // The sender receives the address of the word, not the value, so the store has to come first.
  return g_Vc1ControlWordSender ? g_Vc1ControlWordSender(word) : false;
}

namespace {
// Returns a copy, so ImageLock is released before any control word is sent.
uint16_t MonitoredStatusWord() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status.ValueA;
}
}  // namespace

void Vc1UpdateControlWord() {
  const Vc1ControlStep s =
      Vc1ModbusControlStep(MonitoredStatusWord(), _VC1.Bus.Vc1ModbusControlWord, _VC1.Vc1RemoteFlags);
  _VC1.Vc1RemoteFlags = s.RemoteFlags;
  // The result of a send is ignored. The word is stored even if sending fails, but the next step
  // decides from the status again and repeats the write while the drive has not followed.
  for (unsigned i = 0; i < s.WriteCount; ++i) Vc1WriteControlWord(&_VC1.Bus.Vc1ModbusControlWord, s.Writes[i]);
}

// ================================================================== start-up
void Vc1InstallDriveImage() {
  Vc1StampDataVersion();
  Vc1BuildDriveSizeTables();
  Vc1Hooks().PrepareImage = [](uint8_t* image) { PrepareDriveImageForSend(image); };
}
