// Default values of the fieldbus sections of a drive image.
#include <string>

#include "Vc2LogicFixture.h"
#include "core/Brand.h"
#include "core/DevEds.h"
#include "core/Vc2LiveValues.h"
#include "tests/support/MarkedImage.h"
#include "vc2/main/logic/Vc2BusDefaults.h"

namespace {

// Each test runs a default writer over an image whose bytes start as 0xEE, so a value in the table
// shows a write and a byte still at 0xEE shows the writer left it alone. Some writers also change
// the live block, which is not part of img; Live32 reads it there. Tests therefore put a pattern
// into the live bytes they care about before the call, since nothing else tells an old value from
// a fresh default.
class Vc2BusDefaultsTest : public Vc2LogicTest, protected MarkedImage {
 protected:
  static uint32_t Live32(uint32_t off) { return byteorder::Le32(_VC2.Live.Bytes + off); }
};

// EXPECT rather than ASSERT lets one run report every wrong entry of a table, each with its
// offset.
void CheckAll(const std::vector<uint8_t>& img, std::initializer_list<PlacedValue> table) {
  for (const PlacedValue& e : table) EXPECT_EQ(LeValueAt(img, e.Offset, e.Width), e.Value) << "offset " << e.Offset;
}

// The record shares two flag bytes with other settings, so the writer has to change single bits
// there and may not store whole bytes.
TEST_F(Vc2BusDefaultsTest, ModbusControlOptionsKeepTheOtherFlagBits) {
  // Chosen so that both directions show: from 0xFF a cleared bit 0 gives 0xFE, and from 0x01 an
  // added 0x20 gives 0x21. A plain store of the default would lose the other bits.
  img[6406] = 0xFF;
  img[6408] = 0x01;
  SetDefaultMdbCtrlOptions(img.data());
  CheckAll(img, {{6384, 4, 1000}, {6388, 4, 1000}, {6392, 4, 1000}, {6396, 4, 1000}, {6400, 2, 1000},
                 {6402, 2, 0},    {6404, 2, 0},    {6410, 2, 1},    {6412, 2, 1},    {6414, 2, 0},
                 {6418, 2, 7},    {6420, 2, 8},    {6422, 2, 9},    {6428, 2, 0},    {6430, 2, 0xFFFF},
                 {6432, 2, 0},    {6436, 2, 0}});
  EXPECT_EQ(img[6406], 0xFE);  // only the speed polarity bit cleared
  EXPECT_EQ(img[6408], 0x21);  // bit 5 set, bit 0 kept
  EXPECT_EQ(img[6407], 0xEE);  // the flag bytes' neighbours are not the record's
  // The checked fields run from 6384 to 6437, the last being two bytes at 6436, so these two bytes
  // catch a write past either end.
  EXPECT_EQ(img[6383], 0xEE);
  EXPECT_EQ(img[6438], 0xEE);
}

TEST_F(Vc2BusDefaultsTest, CanOpenObjectsFollowTheNodeId) {
  // A nonzero pattern, or the zeros expected after the call would prove nothing.
  std::memset(_VC2.Live.Bytes + kVc2LiveCanStore, 0x77, 8);
  SetDefaultCanOpenImage(img.data(), 5);
  // Each identifier is a base plus the node number: with node 5, 0x80 gives 0x85, 0x600 gives
  // 0x605 and 0x180 gives 0x185.
  CheckAll(img, {{6516, 4, 0x85},  {6520, 4, 0x605}, {6524, 4, 0x585}, {6528, 4, 0x205}, {6536, 4, 0x305},
                 {6544, 4, 0x405}, {6552, 4, 0x505}, {6532, 1, 0},     {6704, 4, 0x185}, {6716, 4, 0x285},
                 {6728, 4, 0x385}, {6740, 4, 0x485}, {6708, 2, 0},     {6712, 1, 0},     {6472, 1, 0},
                 {6512, 2, 0},     {6514, 1, 0}});
  // Error history and its count cleared.
  for (uint32_t o = 6476; o < 6512; ++o) ASSERT_EQ(img[o], 0) << o;
  // The store-parameters record is cleared.
  for (uint32_t o = 0; o < 8; ++o) EXPECT_EQ(_VC2.Live.Bytes[kVc2LiveCanStore + o], 0);
}

TEST_F(Vc2BusDefaultsTest, DefaultPdoMapsAndSyncManagers) {
  SetDefaultCanOpenImage(img.data(), 1);
  // An entry packs the object index in the upper 16 bits, then the subindex, then the length in
  // bits: 0x60400010 is object 0x6040, subindex 0, 16 bits. The first map adds up to 16 + 16 + 32
  // = 64 bits, the full eight bytes of a CAN frame.
  struct Map {
    uint32_t At;
    std::vector<uint32_t> Entries;
  } maps[] = {
      {6560, {0x60400010, 0x60420010, 0x607C0020}},
      {6596, {0x607A0020, 0x60810020}},
      {6632, {0x60830020, 0x60840020}},
      {6668, {0x60C10120}},
      {6752, {0x60410010, 0x60610008, 0x10010008}},
      {6788, {0x60620020, 0x60640020}},
      {6824, {0x60430010, 0x60440010}},
      {6860, {0x60FD0020}},
  };
  for (const Map& m : maps) {
    // All eight slots are compared, so the unused ones must be written as zero and not left at
    // 0xEE. The count byte follows the slots at +32; the first map has 3 there.
    for (uint32_t e = 0; e < 8; ++e)
      EXPECT_EQ(U(m.At + 4 * e, 4), e < m.Entries.size() ? m.Entries[e] : 0u) << m.At << " entry " << e;
    EXPECT_EQ(img[m.At + 32], m.Entries.size()) << m.At;
  }
  CheckAll(img, {{6896, 4, 0x04030201}, {6900, 2, 0x1600}, {6902, 2, 0}, {6908, 1, 1}, {6910, 2, 0x1A00},
                 {6918, 1, 1},          {6920, 2, 0},      {6924, 4, 1000000}, {6928, 2, 7}, {6932, 4, 500000},
                 {6936, 4, 180000},     {6940, 4, 20000},  {6944, 4, 1000000}, {6948, 2, 0}});
  // The 32 bytes from 6920 are repeated at 6952, so the values checked above hold for the second
  // block too.
  EXPECT_TRUE(std::equal(img.begin() + 6920, img.begin() + 6952, img.begin() + 6952));
}

TEST_F(Vc2BusDefaultsTest, IdentityVendorFollowsTheBusOfTheEditedImage) {
  // The word at offset 90 of the viewed image picks the vendor: 2 gives kEdsVendorId, while 3 and
  // also 0 give the EtherCAT one.
  struct Case {
    uint16_t view, source;
    uint32_t vendor;
  } cases[] = {{0, 2, kEdsVendorId}, {0, 3, kBrandEtherCatVendorId}, {1, 2, kEdsVendorId},
               {1, 0, kBrandEtherCatVendorId}};
  for (const Case& c : cases) {
    _VxCm.CurrentViewIndex = c.view;
    Put16(c.view, 90, c.source);
    // The other image gets a source that leads to the opposite vendor. With view 0 and source 2,
    // image 1 holds 3, so reading the wrong image would return the EtherCAT vendor and fail.
    Put16(c.view == 0 ? 1 : 0, 90, c.source == 2 ? 3 : 2);  // the other image must not decide
    // Covers the 16 bytes of the identity and the 16 behind it: the first half must be
    // overwritten, the second must keep 0x55.
    std::memset(_VC2.Live.Bytes + kVc2LiveCanIdentity, 0x55, 32);
    SetDefaultCiA301Identity();
    EXPECT_EQ(Live32(kVc2LiveCanIdentity), c.vendor) << c.view << "/" << c.source;
    EXPECT_EQ(Live32(kVc2LiveCanIdentity + 4), 0u);   // product code
    EXPECT_EQ(Live32(kVc2LiveCanIdentity + 8), 0u);   // revision
    EXPECT_EQ(Live32(kVc2LiveCanIdentity + 12), 0u);  // serial number
    EXPECT_EQ(Live32(kVc2LiveDeviceType), kCanOpenDeviceType);
    EXPECT_EQ(Live32(kVc2LiveCobIdSync), 0x80u);
    // The received copy behind the identity is the link's.
    EXPECT_EQ(Live32(kVc2LiveCanIdentity + 16), 0x55555555u);
  }
}

TEST_F(Vc2BusDefaultsTest, CiA402RecordLeavesTheDrivesOwnFields) {
  img[7185] = 0xFF;
  // The call gets only the image but also sets this live byte, which must end up equal to the mode
  // 2 stored at 7128.
  _VC2.Live.Bytes[kVc2LiveModesDisplay] = 0;
  SetDefaultCiA402Image(img.data());
  CheckAll(img, {{7084, 2, 1},      {7096, 4, 5000},  {7100, 4, 1000},  {7104, 2, 1},     {7116, 4, 1000},
                 {7120, 4, 1000},   {7128, 1, 2},     {7130, 2, 20},    {7132, 2, 500},   {7138, 2, 3},
                 {7140, 4, 1000},   {7147, 1, 0xAC},  {7149, 1, 0xA4},  {7151, 1, 0xA3},  {7168, 1, 20},
                 {7169, 1, 0xFD},   {7172, 4, 1},     {7176, 4, 1},     {7180, 4, 3000},  {7186, 1, 0x5A},
                 {7190, 2, 1000},   {7196, 4, 20},    {7200, 2, 200},   {7202, 2, 0x000F}, {7205, 1, 1},
                 {7206, 1, 2},      {7212, 2, 2000},  {7220, 4, 0x10000}, {7230, 2, 1000}, {7232, 2, 3000},
                 {7238, 2, 500},    {7244, 2, 2},     {7248, 4, 0xFFFFFFFF}});
  EXPECT_EQ(img[7185], 0xF8);  // bits 0..2 cleared, the mode bits 4 and 5 kept
  EXPECT_EQ(_VC2.Live.Bytes[kVc2LiveModesDisplay], 2);
  // Error code, target velocity (vl), touch probe function and the option
  // codes the drive owns stay as they were.
  for (uint32_t o : {7086u, 7088u, 7154u, 7192u, 7210u, 7226u}) EXPECT_EQ(U(o, 2), 0xEEEEu) << o;
}

TEST_F(Vc2BusDefaultsTest, ProfinetSectionStationNameByModel) {
  const char* names[4] = {"kelvoevo", "braskyevo", "zeb", "zeb"};
  for (unsigned model = 0; model < 4; ++model) {
    SetModel(model);
    // Filled anew for each model; otherwise zeros left by the previous pass would count as this
    // model's padding.
    img.assign(kDriveImageSize, 0xEE);
    PrfNetSectionDefaults(img.data());
    // Reads up to the first zero byte, so a name without its terminator would run into the 0xEE
    // fill and not match. The loop below then wants zeros up to the end of the 32-byte field.
    const std::string name(reinterpret_cast<const char*>(&img[7740]));
    EXPECT_EQ(name, names[model]);
    for (uint32_t o = 7740 + name.size(); o < 7772; ++o) ASSERT_EQ(img[o], 0) << o;
  }
  // The image now holds the section of model 3, the last pass of the loop, so these values are
  // checked for that model alone.
  CheckAll(img, {{7328, 2, 1},      {7330, 2, 0x8000}, {7332, 2, 7},    {7334, 2, 1},     {7340, 4, 100000},
                 {7360, 4, 100000}, {7366, 2, 100},    {7368, 2, 3000}, {7378, 2, 3},     {7380, 1, 0x5A},
                 {7382, 1, 1},      {7383, 1, 2},      {7868, 2, 9},    {7870, 2, 7},     {7874, 2, 1000},
                 {7876, 2, 200},    {7888, 2, 1},      {7890, 2, 250},  {7892, 2, 0x1C},  {7904, 2, 3},
                 {7906, 2, 5}});
  float f;
  // Copied bytewise because reading the vector's bytes through a float pointer would break the
  // aliasing rules. 3000 is exact in a float, so plain equality works.
  std::memcpy(&f, &img[7900], 4);
  EXPECT_EQ(f, 3000.0f);
  // The default custom telegram, packed from slot 0, the other slots empty.
  const uint16_t set[9] = {967, 802, 800, 80, 81, 82, 83, 804, 127};
  const uint16_t act[7] = {968, 803, 801, 88, 230, 231, 12};
  // Two lists of 24 words lie back to back, 7772 + 48 = 7820. Their used lengths, 9 and 7, match
  // the words checked at 7868 and 7870.
  for (unsigned i = 0; i < 24; ++i) {
    EXPECT_EQ(U(7772 + 2 * i, 2), i < 9 ? set[i] : 0u) << i;
    EXPECT_EQ(U(7820 + 2 * i, 2), i < 7 ? act[i] : 0u) << i;
  }
}

TEST_F(Vc2BusDefaultsTest, EtherNetIpDefaultMapNamesMappableDictionaryVariables) {
  Vc2SetDefaultEipMap(img.data());
  CheckAll(img, {{5864, 2, 0}, {5868, 2, 6}, {5870, 2, 7}, {5872, 2, 8}, {5878, 2, 0}, {5976, 2, 13},
                 {5978, 2, 9}, {5980, 2, 3}, {5880, 2, 0x6664}, {5928, 2, 0x6665}});
  // The lists start at 5880 and 5928 with 24 words each; 13 and 9 of them are used, as the words
  // at 5976 and 5978 say, and the rest must be zero.
  for (unsigned i = 13; i < 24; ++i) EXPECT_EQ(U(5880 + 2 * i, 2), 0u);
  for (unsigned i = 9; i < 24; ++i) EXPECT_EQ(U(5928 + 2 * i, 2), 0u);
  // Every id is a variable of the dictionary's EtherNet/IP column that may
  // be mapped into its assembly; the lists fill 46 and 24 of the 56 bytes.
  const auto& keys = Vc2Index().keys[4];
  // Looks up each id, checks its map class and returns the bytes the list takes. An unknown id is
  // reported and skipped before its null descriptor is used; an ASSERT would not compile here,
  // since the lambda returns a value.
  auto sum = [&](const uint16_t* ids, unsigned n, unsigned mapClass) {
    unsigned bytes = 0;
    for (unsigned i = 0; i < n; ++i) {
      const int row = DevLookupArrayEntry(ids[i], 0, &Vc2VariableTable, keys);
      const VarDescriptor* d = DevRow(&Vc2VariableTable, row);
      if (!d) {
        ADD_FAILURE() << std::hex << ids[i] << " not in the dictionary";
        continue;
      }
      EXPECT_EQ(VarEipMap(d->attr), mapClass) << std::hex << ids[i];
      EXPECT_EQ(d->src[4], kKeyGiven) << std::hex << ids[i];
      bytes += VarSize(d->attr);
    }
    return bytes;
  };
  // Outputs need map class 1 and inputs class 2, so an id put in the wrong list fails even when
  // the byte total is right.
  EXPECT_EQ(sum(EipDefaultOutputMap, 13, 1), 46u);
  EXPECT_EQ(sum(EipDefaultInputMap, 9, 2), 24u);
}

}  // namespace
