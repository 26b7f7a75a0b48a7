// The drive and motor file loaders: integrity, the identity and version
// decision, conversions saved under a new name, and the exact messages.
#include "FilesFixture.h"

#include "core/ByteOrder.h"

namespace {
// The index counts table entries, not models: model 0 goes with entry 1 (KELVO EVO), model 1 with
// entry 2 (BRASKY EVO). A test that pairs SetModel(0) with Id(2) therefore offers a foreign file.
const IdentityRecord& Id(unsigned i) { return Vc2IdentityTable[i]; }
}  // namespace

// The file says 4.07 and the program is 4.39, so equal majors must be enough. Passing no dialog
// also shows that this path asks nothing and saves nothing.
TEST_F(Vc2FilesTest, SameVersionLoadsWhateverTheMinor) {
  SetModel(0);
  std::vector<uint8_t> data = Pattern(kDriveImageSize, 1);
  // Image byte 2 is the major version. It is set to the program's own 4 because a zero here would
  // take the stamping path of the next test.
  data[2] = 4;
  const UnicodeString p = Write(L"same.ivt", MakeFile(Id(1), 4, 7, 1, data));
  std::vector<uint8_t> img(kDriveImageSize, 0);
  ASSERT_TRUE(Vc2LoadDriveDataFile(p, img.data(), nullptr));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(_VC2.DriveFilePath, p);
  // Two sampled bytes, one near the front and one far in, stand for the copy. A comparison of the
  // whole image would be too strict, since the loader may repair fields while loading.
  EXPECT_EQ(img[100], data[100]);
  EXPECT_EQ(img[7000], data[7000]);
}

// Image bytes 2 and 3 hold major and minor. The all-zero image must come back stamped 4 and 39,
// and word 588, for which zero is not accepted, must come back as 1000.
TEST_F(Vc2FilesTest, ZeroVersionByteGetsTheProgramVersion) {
  SetModel(0);
  std::vector<uint8_t> data(kDriveImageSize, 0);
  const UnicodeString p = Write(L"zero.ivt", MakeFile(Id(1), 4, 39, 1, data));
  std::vector<uint8_t> img(kDriveImageSize, 0);
  ASSERT_TRUE(Vc2LoadDriveDataFile(p, img.data(), nullptr));
  EXPECT_EQ(img[2], 4);
  EXPECT_EQ(img[3], 39);
  EXPECT_EQ(byteorder::Le16(&img[588]), 1000);  // repaired
}

// Table of refused files. A refusal has three effects to check: one message with the exact text,
// an image buffer left as it was, and a remembered path that does not change.
TEST_F(Vc2FilesTest, RefusalsAndTheirMessages) {
  struct Case {
    const char* what;
    unsigned model;
    std::vector<uint8_t> bytes;
    const wchar_t* text;
  };
  std::vector<uint8_t> good = MakeFile(Id(1), 4, 39, 1, std::vector<uint8_t>(kDriveImageSize, 3));
  std::vector<uint8_t> badXor = good;
  // One bit flips while check byte 0 stays as it was, so the XOR over the file no longer comes to
  // zero.
  badXor[500] ^= 1;
  std::vector<uint8_t> tooLong = good;
  tooLong.push_back(0);
  // Byte 0 is recomputed over bytes 1 to the end, so the check sum holds and the extra byte of
  // length is what gets the file refused.
  tooLong[0] = XorBytes(&tooLong[1], tooLong.size() - 1);
  // The first row puts 5.00 against 4.39: the major decides, so the smaller minor does not help.
  // KELVO and BRASKY files on each other's drive get the text naming both drives, while a ZEB file
  // or the old KELVO identity gets the general text. The 100-byte row has a matching identity and
  // version but too little data, hence the corruption text.
  const Case cases[] = {
      {"newer major, smaller minor", 0, MakeFile(Id(1), 5, 0, 1, std::vector<uint8_t>(kDriveImageSize)),
       L"Dati incompatibili!"},
      {"brasky file on kelvo", 0, MakeFile(Id(2), 4, 39, 1, std::vector<uint8_t>(kDriveImageSize)),
       L"Dati per drive: TOR, non compatibile con drive: TOR060!"},
      {"kelvo file on brasky", 1, MakeFile(Id(1), 4, 39, 1, std::vector<uint8_t>(kDriveImageSize)),
       L"Dati per drive: TOR060, non compatibile con drive: TOR!"},
      {"zeb file on kelvo", 0, MakeFile(Id(3), 4, 39, 1, std::vector<uint8_t>(kDriveImageSize)),
       L"Dati incompatibili!"},
      {"old kelvo file on brasky", 1, MakeFile(Vc2OldKelvoIdentity, 3, 0, 0, std::vector<uint8_t>(kDriveImageSize)),
       L"Dati incompatibili!"},
      {"xor broken", 0, badXor, L"Dati Corrotti oppure File non valido !"},
      {"longer than a drive file", 0, tooLong, L"Dati Corrotti oppure File non valido !"},
      {"short for its version", 0, MakeFile(Id(1), 4, 39, 1, std::vector<uint8_t>(100, 1)),
       L"Dati Corrotti oppure File non valido !"},
      {"empty", 0, {}, L"Dati Corrotti oppure File non valido !"},
  };
  for (const Case& c : cases) {
    SetModel(c.model);
    boxes.clear();
    const UnicodeString p = Write(L"case.ivt", c.bytes);
    // 0x77 occurs in none of the data built above (0, 1 and 3), so a byte copied before the
    // refusal would show at offset 0 or 8000.
    std::vector<uint8_t> img(kDriveImageSize, 0x77);
    _VC2.DriveFilePath = L"before";
    EXPECT_FALSE(Vc2LoadDriveDataFile(p, img.data(), nullptr)) << c.what;
    // This has to be an ASSERT: with no box recorded, boxes[0] on the next line would read past
    // the end.
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].Text, c.text) << c.what;
    EXPECT_EQ(img[0], 0x77) << c.what;
    EXPECT_EQ(img[8000], 0x77) << c.what;
    EXPECT_EQ(_VC2.DriveFilePath, L"before") << c.what;
  }
  // A missing file or an empty path: false and no message.
  boxes.clear();
  std::vector<uint8_t> img(kDriveImageSize);
  EXPECT_FALSE(Vc2LoadDriveDataFile(home + L"/none.ivt", img.data(), nullptr));
  EXPECT_FALSE(Vc2LoadDriveDataFile(L"", img.data(), nullptr));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Vc2FilesTest, EnglishMismatchText) {
  Settings.UiLanguage = 1;
  SetModel(0);
  const UnicodeString p = Write(L"b.ivt", MakeFile(Id(2), 4, 39, 1, std::vector<uint8_t>(kDriveImageSize)));
  std::vector<uint8_t> img(kDriveImageSize);
  EXPECT_FALSE(Vc2LoadDriveDataFile(p, img.data(), nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  // The two blanks after the first colon belong to the expected text.
  EXPECT_EQ(boxes[0].Text, L"Data for drive:  TOR, not compatible with drive: TOR060!");
}

// A version 3 file on a version 4 program: the loader asks, converts into the image, saves the
// result under the name from the dialog and makes that name the current file. The old file must
// stay byte for byte as it was.
TEST_F(Vc2FilesTest, OlderVersionConvertsTheFileIntoANewName) {
  Settings.UiLanguage = 1;
  SetModel(1);
  std::vector<uint8_t> old(2400, 0);
  // The fields move between the layouts: word 110 goes to image word 90, word 132 to 218 and the
  // 32-bit value at 664 to 1328. The checks at the end read them at the new places.
  byteorder::PutLe16(&old[110], 1);      // old control source: Modbus
  byteorder::PutLe16(&old[132], 4);      // Type motor
  byteorder::PutLe32(&old[664], static_cast<uint32_t>(-250));  // Jog speed (v3: i32)
  const UnicodeString oldPath = Write(L"old.ivt", MakeFile(Id(2), 3, 5, 1, old));
  const std::vector<uint8_t> before = Read(oldPath);
  const UnicodeString newPath = home + L"/converted.ivt";
  // The name the dialog will answer with. The first call has no dialog and does not use it up, so
  // it still serves the second call.
  names.push_back(newPath);
  // Image 1 held other data before: none of it may survive the conversion.
  std::vector<uint8_t> img(kDriveImageSize, 0x55);
  // Without a dialog there is nowhere to save, so the load gives false even after a Yes. The
  // question is still shown, and the image keeps its 0x55.
  ASSERT_TRUE(Vc2LoadDriveDataFile(oldPath, img.data(), nullptr) == false);  // no dialog: nothing done
  ASSERT_EQ(boxes.size(), 1u);
  // The minor is padded to two digits: 5 reads as 05.
  EXPECT_EQ(boxes[0].Text, L"Do you want to convert data from Ver. 3.05 to Ver. 4.39.02 ?");
  EXPECT_EQ(boxes[0].Flags, kMbYesNo | kMbIconQuestion);
  EXPECT_EQ(img[0], 0x55);

  TSaveDialog dialog(nullptr);
  boxes.clear();
  ASSERT_TRUE(Vc2LoadDriveDataFile(oldPath, img.data(), &dialog));
  EXPECT_EQ(dialogTitles.back(), L"Save as");
  EXPECT_EQ(_VC2.DriveFilePath, newPath);
  EXPECT_EQ(Read(oldPath), before);
  const std::vector<uint8_t> saved = Read(newPath);
  // 28 header bytes plus the 8184-byte image.
  ASSERT_EQ(saved.size(), 8212u);
  // The comparison starts at image byte 21, file byte 28 + 21 = 49, because the writer puts zeros
  // in place of image bytes 5 to 20.
  EXPECT_EQ(std::memcmp(&saved[49], img.data() + 21, kDriveImageSize - 21), 0);
  EXPECT_EQ(byteorder::Le16(&img[90]), 1);
  EXPECT_EQ(byteorder::Le16(&img[218]), 4);
  // The cast back to a signed type checks that all 32 bits of the negative value arrived.
  EXPECT_EQ(static_cast<int32_t>(byteorder::Le32(&img[1328])), -250);
  EXPECT_EQ(img[2], 4);
  EXPECT_EQ(img[3], 39);
  EXPECT_EQ(img[1466] & 0x08, 0x08);
  // No source field was set for this byte. If it still held 0x55, the converter would have written
  // over the old image instead of starting from defaults.
  EXPECT_NE(img[5000], 0x55);
  EXPECT_EQ(byteorder::Le16(&img[5790]), 700);  // winder keeps its default
}

TEST_F(Vc2FilesTest, ConversionDeclinedOrCancelledLoadsNothing) {
  SetModel(1);
  const UnicodeString p = Write(L"old2.ivt", MakeFile(Id(2), 2, 0, 1, std::vector<uint8_t>(2400)));
  TSaveDialog dialog(nullptr);
  std::vector<uint8_t> img(kDriveImageSize, 0x11);
  // Queues a No for the first call. The second call finds the queue empty, which counts as Yes,
  // and with no name queued its dialog counts as cancelled.
  answers.push_back(kIdNo);
  EXPECT_FALSE(Vc2LoadDriveDataFile(p, img.data(), &dialog));
  EXPECT_TRUE(dialogTitles.empty());
  EXPECT_FALSE(Vc2LoadDriveDataFile(p, img.data(), &dialog));  // Yes, then the dialog is cancelled
  // One title for two calls: the No ended the first call before its dialog opened.
  EXPECT_EQ(dialogTitles.size(), 1u);
  EXPECT_EQ(img[100], 0x11);
  // An older major without a converter, or an old file too short for its
  // layout, is refused before any question.
  boxes.clear();
  // 2400 bytes are as many as the version 2 file above has, so the length is not the reason here;
  // no converter takes major 1 of this identity.
  const UnicodeString v1 = Write(L"v1.ivt", MakeFile(Id(2), 1, 0, 1, std::vector<uint8_t>(2400)));
  EXPECT_FALSE(Vc2LoadDriveDataFile(v1, img.data(), &dialog));
  // 600 bytes cannot hold the version 3 layout, which has a 32-bit field at byte 664.
  const UnicodeString shortOld = Write(L"s.ivt", MakeFile(Id(2), 3, 0, 1, std::vector<uint8_t>(600)));
  EXPECT_FALSE(Vc2LoadDriveDataFile(shortOld, img.data(), &dialog));
  // Two boxes for two calls: a question asked before either refusal would have added a third.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Text, L"Dati incompatibili!");
  EXPECT_EQ(boxes[1].Text, L"Dati Corrotti oppure File non valido !");
}

TEST_F(Vc2FilesTest, MotorLoader) {
  SetModel(1);
  std::vector<uint8_t> block = Pattern(kVc2MotorBlockSize, 4);
  // The motor block is a cut from the image starting at image byte 196, so image offset 626 is
  // block offset 430. The zero put here must come back as 1300.
  byteorder::PutLe16(&block[626 - 196], 0);
  const UnicodeString p = Write(L"m.mot", MakeFile(Id(2), 4, 39, 2, block));
  std::vector<uint8_t> out(kVc2MotorBlockSize);
  ASSERT_TRUE(Vc2LoadMotorDataFile(p, out.data(), nullptr));
  EXPECT_EQ(_VC2.MotorFilePath, p);
  EXPECT_EQ(out[0], block[0]);
  EXPECT_EQ(byteorder::Le16(&out[626 - 196]), 1300);  // repaired
  EXPECT_TRUE(boxes.empty());

  // A drive file offered as motor file is refused as corrupted.
  std::vector<uint8_t> img(kDriveImageSize);
  const UnicodeString ivt = home + L"/x.ivt";
  // The file is written by the program itself for the current model, so identity, version and
  // check sum fit; it is a drive file of 8212 bytes, not a motor file.
  ASSERT_TRUE(WriteVc2DriveFile(ivt, img.data()));
  std::vector<uint8_t> keep(kVc2MotorBlockSize, 0x33);
  EXPECT_FALSE(Vc2LoadMotorDataFile(ivt, keep.data(), nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, L"Dati Corrotti oppure File non valido !");
  EXPECT_EQ(keep[0], 0x33);

  // The name counts up to its zero: bytes after it do not make another
  // identity, a different letter or family does.
  IdentityRecord trailing = Id(2);
  // "BRASKY EVO" has ten letters, so index 10 is its terminator. The changes at 11 and 14 are
  // meaningful only while this holds.
  ASSERT_EQ(trailing.ModelName[10], 0);
  trailing.ModelName[11] = 'x';
  trailing.ModelName[14] = 0x7F;
  boxes.clear();
  std::vector<uint8_t> loaded(kVc2MotorBlockSize, 0x33);
  const UnicodeString t = Write(L"t.mot", MakeFile(trailing, 4, 39, 2, block));
  ASSERT_TRUE(Vc2LoadMotorDataFile(t, loaded.data(), nullptr));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(loaded[0], block[0]);
  EXPECT_EQ(_VC2.MotorFilePath, t);
  IdentityRecord otherName = Id(2), longerName = Id(2), otherFamily = Id(2);
  otherName.ModelName[3] = 'x';
  // Overwriting the terminator makes the name one letter longer, so a comparison limited to the
  // first ten letters would wrongly accept it.
  longerName.ModelName[10] = 'x';
  otherFamily.FamilyCode = 5;
  for (const IdentityRecord& junk : {otherName, longerName, otherFamily}) {
    boxes.clear();
    EXPECT_FALSE(Vc2LoadMotorDataFile(Write(L"j.mot", MakeFile(junk, 4, 39, 2, block)), keep.data(), nullptr));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, L"Dati incompatibili!");
  }
}

TEST_F(Vc2FilesTest, OlderMotorFileIsConvertedWithItsLayout) {
  SetModel(1);
  std::vector<uint8_t> old(60, 0);  // version 3 layout from file byte 28
  // In the version 3 motor record the type at 12 goes to image word 218, the poles at 30 to 212
  // and the 32-bit value at 32 to 204. The expected offsets subtract 196 because the result is a
  // block, not an image.
  byteorder::PutLe16(&old[12], 4);   // Type motor
  byteorder::PutLe16(&old[30], 8);   // Motor poles
  byteorder::PutLe32(&old[32], 4096);
  const UnicodeString p = Write(L"o.mot", MakeFile(Id(2), 3, 10, 2, old));
  names.push_back(home + L"/o_new.mot");
  TSaveDialog dialog(nullptr);
  std::vector<uint8_t> block(kVc2MotorBlockSize, 0x44);
  ASSERT_TRUE(Vc2LoadMotorDataFile(p, block.data(), &dialog));
  EXPECT_EQ(boxes.at(0).Text, L"Convertire i dati da Ver. 3.10 a Ver. 4.39.02 ?");
  EXPECT_EQ(byteorder::Le16(&block[218 - 196]), 4);
  EXPECT_EQ(byteorder::Le16(&block[212 - 196]), 8);
  EXPECT_EQ(byteorder::Le32(&block[204 - 196]), 4096u);
  // The old record gives no value for this word. 120 shows that the block was filled with defaults
  // first, since the buffer came in as 0x44.
  EXPECT_EQ(byteorder::Le16(&block[234 - 196]), 120);  // I2t Time keeps its default
  EXPECT_EQ(Read(home + L"/o_new.mot").size(), 1112u);
  EXPECT_EQ(_VC2.MotorFilePath, home + L"/o_new.mot");
}

TEST_F(Vc2FilesTest, Version2MotorFileIsConvertedWithItsOwnPlaces) {
  SetModel(1);
  std::vector<uint8_t> f = MakeFile(Id(2), 2, 10, 2, std::vector<uint8_t>(60, 0));
  // Offsets below count from file byte 26. Read with the version 3 start at 28, each of these
  // fields would be taken from two bytes too far.
  uint8_t* old = &f[26];             // the version 2 record starts two bytes earlier
  old[0] = 0x02;                     // flag byte: bit 1 lands in image byte 216
  byteorder::PutLe16(&old[2], 4);    // Type motor
  byteorder::PutLe16(&old[20], 8);   // Motor poles
  // The target at image byte 204 is 32 bits wide, so the upper half must come out as zero and not
  // as the neighbouring field.
  byteorder::PutLe16(&old[22], 4096);  // a word here, two in version 3
  byteorder::PutLe16(&old[48], 77);  // version 3 keeps a field here; version 2 does not
  // The record was changed after MakeFile built the file, so the check byte has to be computed
  // again or the loader would report corruption.
  f[0] = XorBytes(&f[1], f.size() - 1);
  const UnicodeString p = Write(L"o2.mot", f);
  names.push_back(home + L"/o2_new.mot");
  TSaveDialog dialog(nullptr);
  std::vector<uint8_t> block(kVc2MotorBlockSize, 0x44);
  ASSERT_TRUE(Vc2LoadMotorDataFile(p, block.data(), &dialog));
  std::vector<uint8_t> defaults(kVc2MotorBlockSize);
  // Defaults depend on the voltage class, so they are taken for the same class the loader works
  // with.
  Vc2SetDefaultMotorData(defaults.data(), Vc2ConnectedVoltageClass());
  EXPECT_EQ(defaults[216 - 196] & 0x02, 0);  // else the flag below proves nothing
  EXPECT_EQ(byteorder::Le16(&block[218 - 196]), 4);
  EXPECT_EQ(byteorder::Le16(&block[212 - 196]), 8);
  EXPECT_EQ(byteorder::Le32(&block[204 - 196]), 4096u);
  EXPECT_EQ(block[216 - 196] & 0x02, 0x02);
  // Word 244 must hold its default and not the 77 planted above, which a converter using the
  // version 3 places would pick up.
  EXPECT_EQ(byteorder::Le16(&block[244 - 196]), byteorder::Le16(&defaults[244 - 196]));
  EXPECT_EQ(byteorder::Le32(&block[0]), byteorder::Le32(&defaults[0]));
}
