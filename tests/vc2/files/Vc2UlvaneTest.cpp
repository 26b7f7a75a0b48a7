// Drive and motor files of the older configuration program: the record
// upgrade per version, the field mapping, the loader's refusals, and the
// bounds on counts and short files.
#include "FilesFixture.h"

#include "core/ByteOrder.h"
#include "core/Brand.h"
#include "core/Messaggi.h"
#include "vc2/files/Vc2UlvaneConvert.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Offsets count bytes from the start of the vector handed in and are not checked. For a saved file
// the caller adds the 28 header bytes, as in 28 + 1364.
uint16_t U16(const Bytes& b, std::size_t o) { return byteorder::Le16(&b[o]); }
uint32_t U32(const Bytes& b, std::size_t o) { return byteorder::Le32(&b[o]); }
void Put16(Bytes& b, std::size_t o, uint16_t v) { byteorder::PutLe16(&b[o], v); }

// A record in the newest older layout. Tests change words in it by their newest offsets and let
// OlderDriveFile move them to where a given version keeps them.
Bytes DefaultRecord() {
  Bytes x(kUlvaneRecordSize, 0);
  Vc2SetDefaultUlvaneRecord(x.data());
  return x;
}

// An older drive file of `version` whose record, once upgraded, is x: the
// bytes are laid where that version's layout keeps them. v1 == true: the
// 1102-byte version-1 layout.
Bytes OlderDriveFile(uint8_t version, const Bytes& x, bool v1 = false) {
  Bytes f;
  // Copies into f without growing it, so f must have its full size from assign before the first
  // put.
  auto put = [&f](std::size_t at, const Bytes& src, std::size_t from, std::size_t n) {
    std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(from), n, f.begin() + static_cast<std::ptrdiff_t>(at));
  };
  if (v1) {
    // The version 1 record starts at file byte 26 and packs four pieces of x. Bytes 396 to 1007
    // and 1028 to 1053 of x have no place in it. The last piece ends at 26 + 1056 + 18 = 1100, so
    // the final two bytes stay zero.
    f.assign(kUlvaneV1FileSize, 0);
    put(26, x, 0, 396);
    put(26 + 1000, x, 1008, 20);
    put(26 + 1020, x, 1054, 36);
    put(26 + 1056, x, 1090, 18);
  } else if (version >= 7) {
    // From version 7 on the record is stored whole, with nothing moved.
    f.assign(26 + kUlvaneRecordSize, 0);
    put(26, x, 0, kUlvaneRecordSize);
  } else {
    // F is where the record starts in the file, main how many leading bytes are stored unmoved,
    // power the place of the 36-byte power block, size the record length, and bus the places of
    // seven single words, where 0 means the version has no such word.
    struct L {
      std::size_t F, main, power, size;
      std::size_t bus[7];
    };
    static const L layouts[5] = {
        {26, 392, 392, 442, {440, 428, 430, 432, 0, 436, 438}},
        {26, 394, 394, 444, {442, 430, 432, 434, 0, 438, 440}},
        {28, 1000, 1000, 1050, {1048, 1036, 1038, 1040, 1042, 1044, 1046}},
        {28, 1008, 1008, 1062, {1060, 1044, 1046, 1048, 1050, 1052, 1054}},
        {28, 1020, 1020, 1074, {1072, 1056, 1058, 1060, 1062, 1064, 1066}},
    };
    // Valid for versions 2 to 6; 0 or 1 would index before the table. Tests that need those
    // versions build a version 7 file and overwrite byte 17.
    const L& l = layouts[version - 2];
    f.assign(l.F + l.size, 0);
    put(l.F, x, 0, l.main);
    // Version 6 lacks bytes 396 to 403 of x, so what follows sits 8 bytes earlier: x 404 to 1007
    // goes to 396 to 999, and x 1008 to 1027 goes to 1000 to 1019. These copies overwrite part of
    // the main copy and must come after it.
    if (version == 6) {
      put(l.F + 396, x, 404, 604);
      put(l.F + 1000, x, 1008, 20);
    }
    put(l.F + l.power, x, 1054, 36);
    // In the order of the bus column: first the bus type word, then the words 1090 to 1100.
    static const std::size_t at[7] = {1106, 1090, 1092, 1094, 1096, 1098, 1100};
    // Versions 2 and 3 have no place for word 1098. Copying it to place 0 would overwrite the
    // first word of the record.
    for (unsigned i = 0; i < 7; ++i)
      if (l.bus[i]) put(l.F + l.bus[i], x, at[i], 2);
  }
  // Entry 0 (KVN) is the identity of the older program. The copy also brings version 4.39, so the
  // version bytes must be set after it.
  std::memcpy(&f[1], &Vc2IdentityTable[0], sizeof(IdentityRecord));
  f[17] = version;
  f[18] = 0;
  f[19] = 1;
  f[0] = 0;
  // The check byte comes last, over the finished bytes 1 to the end, which makes the XOR of the
  // whole file zero.
  f[0] = XorBytes(&f[1], f.size() - 1);
  return f;
}

// Calls a converter directly, without the loader's checks and messages. The converters take the
// whole file including its header. The 1102-byte layout has a function of its own, so the caller
// must say which layout the file has.
Bytes Convert(const Bytes& file, bool v1 = false) {
  Bytes img(kDriveImageSize, 0);
  if (v1)
    Vc2ConvertUlvaneV1DriveData(file[17], img.data(), file.data(), file.size());
  else
    Vc2ConvertUlvaneDriveData(file[17], img.data(), file.data(), file.size());
  return img;
}

class Vc2UlvaneTest : public Vc2FilesTest {
 protected:
  void SetUp() override {
    Vc2FilesTest::SetUp();
    SetModel(2);  // the ZEB line takes over the older program's files
  }
};

}  // namespace

// The same record is laid out as each listed version stores it and converted. Equal results show
// that the per-version places are read correctly.
TEST_F(Vc2UlvaneTest, EveryVersionOfTheDefaultRecordGivesTheSameImage) {
  struct Case {
    uint8_t version;
    bool v1;
  };
  // Version 9 is stored like version 7, which covers numbers above the last layout change.
  const Case cases[] = {{2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {7, false}, {9, false}, {1, true}};
  Bytes x = DefaultRecord();
  // Positioning on I/O control with rows from older rows 4..19: older
  // row 4 holds position high word -1 and low word 0x4000.
  Put16(x, 18, 2);
  Put16(x, 24, 1);
  // Row 4 lies 40 bytes into the table at 134, so a row takes 10 bytes.
  Put16(x, 134 + 40, 0xFFFF);
  Put16(x, 134 + 42, 0x4000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(c.version) << (c.v1 ? " (1102 bytes)" : ""));
    const Bytes img = Convert(OlderDriveFile(c.version, x, c.v1), c.v1);
    EXPECT_EQ(U32(img, 1344), 910u);     // Pos. error win.: 50 x 65536 / 3600
    EXPECT_EQ(U16(img, 1298), 400);      // Max braking voltage, halved
    EXPECT_EQ(U16(img, 38), 412);        // Max over voltage, halved
    EXPECT_EQ(U16(img, 1364), 1000);     // Speed Kp
    EXPECT_EQ(U16(img, 1374), 5000);     // Speed limit
    EXPECT_EQ(U16(img, 142), 1);         // I.0 Power on
    EXPECT_EQ(U16(img, 152), 3);         // I.5 Enable Ref.
    EXPECT_EQ(U16(img, 90), 0);          // ControlSource
    // As a signed number this is -32768, which equals -1 x 65536 + 2 x 0x4000 for the two words
    // set above.
    EXPECT_EQ(U32(img, 1800), 0xFFFF8000u);
    EXPECT_EQ(U16(img, 172), 12);        // I.8..I.10 of positioning
    EXPECT_EQ(U16(img, 174), 13);
    EXPECT_EQ(U16(img, 176), 8);
    EXPECT_EQ(U16(img, 1788), 3);
    EXPECT_EQ(U16(img, 1392), 1);
    EXPECT_EQ(U16(img, 1394), 5);
    EXPECT_EQ(U16(img, 1396), 2);
    EXPECT_EQ(U16(img, 1398), 5);
    EXPECT_EQ(U16(img, 242), 5);         // older motors are resolver motors
    // The one value checked here that depends on the layout: the 1102-byte file gives 50, the
    // others 100.
    EXPECT_EQ(U16(img, 54), c.v1 ? 50 : 100);
  }
}

TEST_F(Vc2UlvaneTest, VersionsZeroAndOneGiveDefaultsInTheConverterAndAreRefusedByTheLoader) {
  const Bytes x = DefaultRecord();
  Bytes garbage(600, 0x5A);
  const Bytes img = Convert([&] {
    Bytes f = OlderDriveFile(7, x);
    f.resize(600);
    // If the converter read the record for version 0, 0x5A5A would turn up in the fields. The
    // defaults below show that it does not.
    std::fill(f.begin() + 26, f.end(), 0x5A);
    f[17] = 0;
    return f;
  }());
  EXPECT_EQ(U32(img, 1344), 910u);
  EXPECT_EQ(U16(img, 150), 4);  // I.4 from the default flag byte 58

  // 1101 and 1103 stand on both sides of the 1102 bytes that mark the version 1 layout, so a near
  // miss in length must be refused as well.
  for (std::size_t size : {std::size_t(600), std::size_t(1101), std::size_t(1103)}) {
    for (uint8_t version : {0, 1}) {
      Bytes f = OlderDriveFile(7, x);
      f.resize(size);
      f[17] = version;
      f[0] = 0;
      // With a correct check byte the file is not corrupt, which leaves the version as the reason
      // and selects the incompatible text.
      f[0] = XorBytes(&f[1], f.size() - 1);
      const UnicodeString p = Write(L"old.ivt", f);
      Bytes target(kDriveImageSize, 0xC3);
      boxes.clear();
      EXPECT_FALSE(Vc2LoadDriveDataFile(p, target.data(), nullptr)) << size << " v" << int(version);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].Text, L"Dati incompatibili!");
      EXPECT_EQ(target, Bytes(kDriveImageSize, 0xC3));
    }
  }
}

TEST_F(Vc2UlvaneTest, TheLoaderAsksConvertsAndSavesUnderTheNewName) {
  Bytes x = DefaultRecord();
  // The default is 1000, so 1234 at image word 1364 can have come from the file alone.
  Put16(x, 28, 1234);  // Speed Kp
  const UnicodeString p = Write(L"old7.ivt", OlderDriveFile(7, x));
  const Bytes before = Read(p);
  names = {home + L"/converted.ivt"};
  Bytes img(kDriveImageSize, 0);
  // The queued name is not used up here, because no dialog is opened without a dialog object.
  ASSERT_TRUE(Vc2LoadDriveDataFile(p, img.data(), nullptr) == false);  // no dialog, no name
  boxes.clear();
  TSaveDialog dialog(nullptr);
  ASSERT_TRUE(Vc2LoadDriveDataFile(p, img.data(), &dialog));
  ASSERT_EQ(boxes.size(), 1u);
  // The source version reads 7.00 because OlderDriveFile sets the minor to 0. The brand tag is
  // offset by 2, the model chosen in SetUp.
  EXPECT_EQ(boxes[0].Text, L"Convertire i dati da Ulvane[KVN] Ver. 7.00 \na FVS Configurator" +
                               std::wstring(BrandText(BRAND_MODEL_TAG_0 + 2)) + L" Ver. 4.39.02 ?");
  EXPECT_EQ(U16(img, 1364), 1234);
  EXPECT_EQ(_VC2.DriveFilePath, home + L"/converted.ivt");
  const Bytes saved = Read(home + L"/converted.ivt");
  ASSERT_EQ(saved.size(), kVc2DriveFileBytes);
  // The saved file is in the new format, whose image starts at byte 28, while the older record
  // started at 26.
  EXPECT_EQ(U16(saved, 28 + 1364), 1234);
  EXPECT_EQ(Read(p), before);

  // A file too short for its version's record is corrupt.
  Bytes shortFile = OlderDriveFile(7, x);
  shortFile.resize(900);
  shortFile[0] = 0;
  // The check byte fits the shortened file, so the length alone makes it corrupt. The single box
  // below shows that no conversion was offered first.
  shortFile[0] = XorBytes(&shortFile[1], shortFile.size() - 1);
  boxes.clear();
  EXPECT_FALSE(Vc2LoadDriveDataFile(Write(L"short.ivt", shortFile), img.data(), &dialog));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, LangText(TXT_DATI_CORROTTI));
}

TEST_F(Vc2UlvaneTest, UpgradeTakesTheLayoutSevenAdditionsOnlyFromVersionFour) {
  for (uint8_t version : {2, 3, 4, 5, 6}) {
    Bytes x = DefaultRecord();
    Put16(x, 398, 0x0103);
    Put16(x, 400, 777);
    Put16(x, 402, 9);
    const Bytes f = OlderDriveFile(version, x);
    // The upgrade writes over a default record, so a word it does not take from the file stays
    // visible as its default.
    Bytes y = DefaultRecord();
    Vc2UpgradeUlvaneRecord(version, y.data(), f.data(), f.size());
    // Versions 2 and 3 store 392 and 394 leading bytes and end before word 398, and version 6
    // leaves out bytes 396 to 403. Of these layouts, version 4 is the one whose values the upgrade
    // must take; the others keep 0, 3000 and 1.
    const bool fromFile = version == 4;
    EXPECT_EQ(U16(y, 398), fromFile ? 0x0103 : 0) << int(version);
    EXPECT_EQ(U16(y, 400), fromFile ? 777 : 3000) << int(version);
    EXPECT_EQ(U16(y, 402), fromFile ? 9 : 1) << int(version);
  }
}

TEST_F(Vc2UlvaneTest, CamCountIsClampedAndShortFilesReadAsZero) {
  Bytes x = DefaultRecord();
  Put16(x, 404 + 88, 1000);
  // Entry i holds i + 1, so the last entry, 255, must read 256 and a shift by one place would
  // show.
  for (unsigned i = 0; i < 256; ++i) Put16(x, 404 + 90 + 2 * i, static_cast<uint16_t>(i + 1));
  const Bytes img = Convert(OlderDriveFile(7, x));
  EXPECT_EQ(U16(img, 3260), 256);
  EXPECT_EQ(U16(img, 3276), 1);
  EXPECT_EQ(U16(img, 3276 + 2 * 255), 256);
  Bytes defaults(kDriveImageSize, 0);
  Vc2SetDefaultDriveData(defaults.data(), Vc2ConnectedSizeCode(), Vc2ConnectedVoltageClass());
  // The word just behind the 256th entry must be the default: with the count of 1000 taken as it
  // is, the copy would have run on over it.
  EXPECT_EQ(U16(img, 3276 + 2 * 256), U16(defaults, 3276 + 2 * 256));

  // A record cut short: whatever is missing reads as zero.
  for (std::size_t n : {std::size_t(0), std::size_t(27), std::size_t(500)}) {
    Bytes f = OlderDriveFile(7, x);
    f.resize(n);
    Bytes out(kDriveImageSize, 0);
    // The version is passed as a number because a file of 0 bytes has no byte 17 to read it from.
    // Of the lengths tried, 27 leaves one byte of record and 500 cuts it in the middle.
    Vc2ConvertUlvaneDriveData(7, out.data(), f.data(), f.size());
    Vc2ConvertUlvaneV1DriveData(1, out.data(), f.data(), f.size());
    EXPECT_EQ(U16(out, 142), 1);
  }
}

TEST_F(Vc2UlvaneTest, PowerBlockHalvingBusTypeOutputsAndTheVersionOneFieldbusCase) {
  Bytes x = DefaultRecord();
  // 801 is odd on purpose: halved as an integer it gives 400.
  Put16(x, 1054 + 20, 801);
  Bytes img = Convert(OlderDriveFile(7, x));
  EXPECT_EQ(U16(img, 38), 400);
  // Bit 0 of this power block byte switches the halving off, so the same 801 must come through
  // unchanged.
  x[1054 + 34] |= 1;
  img = Convert(OlderDriveFile(7, x));
  EXPECT_EQ(U16(img, 38), 801);

  // Bus type 3: outputs 0..2 and 4..6 under fieldbus control, their
  // functions left at the defaults.
  Bytes defaults(kDriveImageSize, 0);
  Vc2SetDefaultDriveData(defaults.data(), Vc2ConnectedSizeCode(), Vc2ConnectedVoltageClass());
  x = DefaultRecord();
  Put16(x, 1106, 3);
  img = Convert(OlderDriveFile(7, x));
  EXPECT_EQ(U16(img, 90), 5);
  // Bits 4 to 10, together the mask 0x07F0, must be set; the other bits of the word are not
  // checked.
  for (unsigned k : {4u, 5u, 6u, 7u, 8u, 9u, 10u}) EXPECT_TRUE(U16(img, 1360) & (1u << k)) << k;
  // These words are compared with freshly made defaults, not fixed numbers, because the defaults
  // depend on size code and voltage class.
  for (uint32_t off : {1392u, 1394u, 1476u, 1478u, 1480u}) EXPECT_EQ(U16(img, off), U16(defaults, off)) << off;
  // Bus type 2: all seven output functions set.
  Put16(x, 1106, 2);
  img = Convert(OlderDriveFile(7, x));
  EXPECT_EQ(U16(img, 90), 2);
  EXPECT_EQ(U16(img, 1480), 5);

  // Version 1 (1102 bytes) on Profibus.
  x = DefaultRecord();
  // The last piece of the version 1 layout puts x[1090] at record byte 1056, so x[1106] arrives at
  // 1056 + 16 = 1072.
  Put16(x, 1090 + 16, 3);  // the version-1 bus type R[1072]
  img = Convert(OlderDriveFile(1, x, true), true);
  EXPECT_EQ(U16(img, 7328), 0xFFFC);
  EXPECT_EQ(U16(img, 154), 11);
  EXPECT_EQ(U16(img, 54), 50);
}

TEST_F(Vc2UlvaneTest, OlderMotorFileGivesAResolverMotorAndKeepsTheOtherDefaults) {
  Bytes m(26 + kUlvaneMotorRecordSize, 0);
  std::memcpy(&m[1], &Vc2IdentityTable[0], sizeof(IdentityRecord));
  m[17] = 5;
  m[19] = 2;
  // Each word holds 100 plus its own offset, so a result names its source: 118 can only be M[18].
  for (unsigned i = 2; i <= 28; i += 2) Put16(m, 26 + i, static_cast<uint16_t>(100 + i));
  m[0] = 0;
  m[0] = XorBytes(&m[1], m.size() - 1);
  const UnicodeString p = Write(L"old.mot", m);
  names = {home + L"/new.mot"};
  TSaveDialog dialog(nullptr);
  Bytes block(kVc2MotorBlockSize, 0);
  ASSERT_TRUE(Vc2LoadMotorDataFile(p, block.data(), &dialog));
  // Takes offsets as they count in the drive image and moves them to the block, so the numbers
  // match those of the drive tests.
  auto at = [&](uint32_t imageOff) { return U16(block, imageOff - kVc2MotorBlockOffset); };
  EXPECT_EQ(at(242), 5);
  EXPECT_EQ(at(546), 120);  // resolver poles, M[20]
  EXPECT_EQ(at(220), 102);  // nominal speed, M[2]
  EXPECT_EQ(at(212), 118);  // motor poles, M[18]
  Bytes defaults(kVc2MotorBlockSize, 0);
  Vc2SetDefaultMotorData(defaults.data(), Vc2ConnectedVoltageClass());
  // The older record gives nothing for this word, so it must equal the default for the same
  // voltage class.
  EXPECT_EQ(at(204), U16(defaults, 204 - kVc2MotorBlockOffset));
  EXPECT_EQ(Read(home + L"/new.mot").size(), kVc2MotorFileBytes);
  // Too short for the motor record: corrupt.
  m.resize(40);
  m[0] = 0;
  // At 40 bytes, 14 are left of the record that starts at 26. The renewed check byte leaves the
  // length as the reason for the refusal.
  m[0] = XorBytes(&m[1], m.size() - 1);
  boxes.clear();
  EXPECT_FALSE(Vc2LoadMotorDataFile(Write(L"short.mot", m), block.data(), &dialog));
  EXPECT_EQ(boxes.back().Text, LangText(TXT_DATI_CORROTTI));
}
