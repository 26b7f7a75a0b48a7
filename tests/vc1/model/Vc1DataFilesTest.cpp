// VC1 drive (.ivt) and motor (.mot) files: writers, reader, loaders with
// their checks and messages, and the version-2 converters.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "platform/sys/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiTest.h"
#include "tests/support/DataFilesFixture.h"
#include "vc1/model/Vc1DataFiles.h"
#include "vc1/model/Vc1DriveSize.h"

using byteorder::Le16;
using byteorder::Le32;
using byteorder::PutLe16;

namespace {

// Checks that VC1 drive and motor data survive the trip to disk and back, and that unusable files
// are refused without side effects. The fixture holds a default image whose bytes 4..19 are
// marked; a test writes it with the real writers or builds a file by hand with MakeFile, then
// loads it into a separate buffer. Message boxes and dialogs are scripted: a test queues replies
// in answers and names, and reads back what was shown from boxes and dialogTitles. Model identity,
// settings and the last file paths are global, so tests set them before relying on them.
class Vc1FilesTest : public DataFilesTest {
 protected:
  Vc1FilesTest() : DataFilesTest(L"vc1_files") {}
  // Puts the options and the model identity back to 0, because some tests switch the global
  // identity to model 1 and the expected messages depend on it.
  void SetUpLine() override {
    Settings.Vc1Options = 0;
    Vc1StampDataVersion();
    Vc1SetModelIdentity(0);
    Vc1BuildDriveSizeTables();
  }
  // Bytes 4..19 get 0x44..0x53, so a test can tell whether they were blanked; with zeros there the
  // blanking could not be seen.
  void SetUp() override {
    DataFilesTest::SetUp();
    Vc1SetDefaultDriveData(image, 1, 0);
    for (int i = 4; i < 20; ++i) image[i] = static_cast<uint8_t>(0x40 + i);
  }

  // A file that XORs to 0: family, name, version, kind and data.
  static std::vector<uint8_t> MakeFile(const IdentityRecord& id, uint8_t major, uint8_t minor,
                                       const std::vector<uint8_t>& data, uint8_t kind = 0) {
    // The base helper takes the kind before the data; here it comes last so that it can default to
    // 0, the kind the VC1 writers store at file byte 19.
    return DataFilesTest::MakeFile(id, major, minor, kind, data);
  }
  std::vector<uint8_t> ImageBytes() const { return std::vector<uint8_t>(image, image + kVc1ImageSize); }

  uint8_t image[kVc1ImageSize];
  // Passed to the loaders for the save step of a conversion; its reply comes from the names queue.
  TSaveDialog dialog{nullptr};
};

// A file is 28 header bytes followed by the data, so image byte n lands at file byte n + 28: the
// blanked bytes 4..19 are at 32..47 and image byte 20 is at 48. The identity starts at file byte
// 1, which puts the major version at 17 and the minor at 18.
TEST_F(Vc1FilesTest, DriveFileIsTheIdentityAndTheImageWithoutItsDriveBytes) {
  const auto before = ImageBytes();
  const UnicodeString p = home + L"/new/a.ivt";  // missing folder is created
  ASSERT_TRUE(WriteVc1DriveFile(p, image));
  const auto f = Read(p);
  ASSERT_EQ(f.size(), 2440u);
  EXPECT_EQ(XorBytes(f.data(), f.size()), 0);
  EXPECT_EQ(0, std::memcmp(&f[1], &Vc1IdentityTable[0], 25));
  EXPECT_EQ(f[17], 3);
  EXPECT_EQ(f[18], 22);
  EXPECT_EQ(f[19], 0);
  for (int i = 32; i < 48; ++i) EXPECT_EQ(f[i], 0) << i;
  EXPECT_EQ(0, std::memcmp(&f[48], &image[20], kVc1ImageSize - 20));
  EXPECT_EQ(ImageBytes(), before);  // the image keeps its bytes 4..19

  Vc1MotorRecord r;
  std::memset(&r, 0x5A, sizeof r);
  Vc1SetModelIdentity(1);
  ASSERT_TRUE(WriteVc1MotorFile(home + L"/m.mot", r));
  const auto m = Read(home + L"/m.mot");
  ASSERT_EQ(m.size(), 88u);
  // Byte 0 is the XOR of the other 87, which is what makes the whole file XOR to 0. The size is 28
  // header bytes plus the 60-byte record.
  EXPECT_EQ(m[0], XorBytes(&m[1], 87));
  EXPECT_EQ(m[1], 3);
  EXPECT_EQ(0, std::memcmp(&m[28], &r, 60));
}

TEST_F(Vc1FilesTest, AFailedWriteIsReported) {
  // A plain file stands where the path needs a folder, so the folder cannot be created and the
  // write has to fail.
  Write(L"plain", {1});
  EXPECT_FALSE(WriteVc1DriveFile(home + L"/plain/x.ivt", image));
}

TEST_F(Vc1FilesTest, ReaderClearsTheBufferAndGivesTheVersion) {
  // 28 header bytes and 10 data bytes make a 38-byte file: the buffer must be zero from 38 on, and
  // a capacity of 37 is one byte short.
  const UnicodeString p = Write(L"r.ivt", MakeFile(Vc1IdentityTable[0], 3, 7, std::vector<uint8_t>(10, 1)));
  std::vector<uint8_t> buf(100, 0xEE);
  uint8_t version[2] = {0, 0};
  ASSERT_TRUE(ReadDataFile(p, buf.data(), 100, version));
  EXPECT_EQ(version[0], 3);
  EXPECT_EQ(version[1], 7);
  for (std::size_t i = 38; i < 100; ++i) ASSERT_EQ(buf[i], 0) << i;
  EXPECT_FALSE(ReadDataFile(p, buf.data(), 37, version));  // larger than the buffer
}

TEST_F(Vc1FilesTest, LoadingAWrittenFileGivesTheImageBack) {
  UnicodeString p = home + L"/round.ivt";
  ASSERT_TRUE(WriteVc1DriveFile(p, image));
  uint8_t out[kVc1ImageSize];
  // Filled with 0xEE so that the zeros expected at 4..19 must come from the load and not from the
  // buffer's earlier content.
  std::memset(out, 0xEE, sizeof out);
  ASSERT_TRUE(Vc1LoadDriveDataFile(p, out, &dialog));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(_VC1.DriveFilePath, p);
  for (int i = 4; i < 20; ++i) EXPECT_EQ(out[i], 0);
  EXPECT_EQ(0, std::memcmp(out + 20, image + 20, kVc1ImageSize - 20));
}

TEST_F(Vc1FilesTest, RefusedFilesLeaveImageAndPathAlone) {
  const std::vector<uint8_t> img(image, image + kVc1ImageSize);
  IdentityRecord vc2{};
  vc2.FamilyCode = 6;
  std::memcpy(vc2.ModelName, "BRASKY EVO", 10);
  auto longer = MakeFile(Vc1IdentityTable[0], 3, 22, img);
  longer.push_back(0);  // still XORs to 0
  // MakeFile computes the XOR over the shortened data, so the length alone is wrong here.
  auto shorter = MakeFile(Vc1IdentityTable[0], 3, 22, std::vector<uint8_t>(img.begin(), img.end() - 1));
  auto badXor = MakeFile(Vc1IdentityTable[0], 3, 22, img);
  // One bit flipped after the XOR was computed: the length is right and just the check byte
  // disagrees.
  badXor[100] ^= 1;
  const std::vector<uint8_t> motor = MakeFile(Vc1IdentityTable[0], 3, 22, std::vector<uint8_t>(60, 2));
  struct Case {
    const char* Name;
    std::vector<uint8_t> File;
    const wchar_t* Message;
  };
  const wchar_t* corrupt = L"Dati Corrotti oppure File non valido !";
  // The checks differ by message: length and XOR faults count as corrupt, a foreign kind or a
  // major of 4 or 1 as incompatible, and the other VC1 model is named together with the current
  // one. Major 2 is absent because it leads to a conversion question instead.
  const Case cases[] = {
      {"longer", longer, corrupt},
      {"shorter", shorter, corrupt},
      {"xor", badXor, corrupt},
      {"motor file", motor, corrupt},
      {"tiny", {0}, corrupt},
      {"newer", MakeFile(Vc1IdentityTable[0], 4, 0, img), L"Dati incompatibili!"},
      {"version 1", MakeFile(Vc1IdentityTable[0], 1, 50, img), L"Dati incompatibili!"},
      {"other family", MakeFile(Vc1IdentityTable[1], 3, 22, img),
       L"Dati per drive: TOR, non compatibile con drive: TOR060!"},
      {"vc2 file", MakeFile(vc2, 3, 22, img, 1), L"Dati incompatibili!"},
      {"other kind", MakeFile(Vc1IdentityTable[0], 3, 22, img, 1), L"Dati incompatibili!"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    _VC1.DriveFilePath = L"before";
    UnicodeString p = Write(L"bad.ivt", c.File);
    // The loader can replace the path it is given, as it does after a conversion, so the original
    // is kept to show that a refusal leaves it alone.
    const UnicodeString asked = p;
    uint8_t out[kVc1ImageSize];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_FALSE(Vc1LoadDriveDataFile(p, out, &dialog)) << c.Name;
    ASSERT_EQ(boxes.size(), 1u) << c.Name;
    EXPECT_EQ(boxes[0].Text, c.Message) << c.Name;
    EXPECT_EQ(boxes[0].Caption, L"Attenzione");
    for (uint8_t b : out) ASSERT_EQ(b, 0xEE) << c.Name;
    EXPECT_EQ(_VC1.DriveFilePath, L"before");
    EXPECT_EQ(p, asked);
  }
  // Missing file or empty path: no message.
  boxes.clear();
  UnicodeString none = home + L"/none.ivt", empty;
  EXPECT_FALSE(Vc1LoadDriveDataFile(none, image, &dialog));
  EXPECT_FALSE(Vc1LoadDriveDataFile(empty, image, &dialog));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Vc1FilesTest, FamilyMessagesInEnglishHaveTwoBlanksAfterTheColon) {
  Settings.UiLanguage = 1;
  Vc1SetModelIdentity(1);
  // The reverse of the family case above: a file of model 0 while model 1 is current, so the two
  // drive names change places.
  UnicodeString p = Write(L"k.ivt", MakeFile(Vc1IdentityTable[0], 3, 22, ImageBytes()));
  EXPECT_FALSE(Vc1LoadDriveDataFile(p, image, &dialog));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, L"Data for drive:  TOR060, not compatible with drive: TOR!");
  EXPECT_EQ(boxes[0].Caption, L"Attention");
}

// Image bytes 20 and 21 hold the data's own version, apart from the one in the header. Minor 30
// loads under 3.22 and stays 30, while 0.0 is replaced by 3.22.
TEST_F(Vc1FilesTest, MinorVersionsAreNotComparedAndAnEmptyVersionIsStamped) {
  auto data = ImageBytes();
  data[20] = 3;
  data[21] = 30;
  UnicodeString p = Write(L"v330.ivt", MakeFile(Vc1IdentityTable[0], 3, 30, data));
  uint8_t out[kVc1ImageSize];
  ASSERT_TRUE(Vc1LoadDriveDataFile(p, out, &dialog));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(out[21], 30);
  data[20] = 0;
  data[21] = 0;
  p = Write(L"v0.ivt", MakeFile(Vc1IdentityTable[0], 3, 0, data));
  ASSERT_TRUE(Vc1LoadDriveDataFile(p, out, &dialog));
  EXPECT_EQ(out[20], 3);
  EXPECT_EQ(out[21], 22);
}

TEST_F(Vc1FilesTest, Version2DriveDataAreConvertedAndSavedUnderANewName) {
  struct Case {
    uint16_t Single, Multi, WantSingle, WantMulti;
  };
  // The first pair is replaced (0 becomes 12, 31 becomes 0); the second, 16 and 30, must come
  // through unchanged.
  for (const Case& c : {Case{0, 31, 12, 0}, Case{16, 30, 16, 30}}) {
    boxes.clear();
    dialogTitles.clear();
    auto old = ImageBytes();
    old[20] = 2;
    old[21] = 5;
    PutLe16(&old[164], c.Single);
    PutLe16(&old[166], c.Multi);
    // The word at 152 becomes 32 bits wide and then covers 152..155, so the 777 at 154 has to move
    // to 128 before it is overwritten.
    PutLe16(&old[152], 2048);
    PutLe16(&old[154], 777);
    PutLe16(&old[556], 0xFFFE);  // -2, sign-extended into the u32 at 552
    // The new 32-bit value at 552 also covers this old word at 554, so a conversion in place must
    // read it first.
    PutLe16(&old[554], 0xFFFE);  // zero-extended into the u32 at 548
    const auto oldFile = MakeFile(Vc1IdentityTable[0], 2, 5, old);
    UnicodeString p = Write(L"old.ivt", oldFile);
    const UnicodeString target = home + L"/converted.ivt";
    // The name the save dialog will return; the question itself gets no queued answer and counts
    // as yes.
    names.push_back(target);
    uint8_t out[kVc1ImageSize];
    ASSERT_TRUE(Vc1LoadDriveDataFile(p, out, &dialog));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, L"Convertire i dati da Ver. 2.05 a Ver. 3.22 ?");
    // The low four bits of the flags select the buttons; the rest, such as the icon, is not
    // compared.
    EXPECT_EQ(boxes[0].Flags & 0x0F, static_cast<unsigned>(kMbYesNo));
    ASSERT_EQ(dialogTitles.size(), 1u);
    EXPECT_EQ(dialogTitles[0], L"Salva con Nome");
    EXPECT_EQ(p, target);
    EXPECT_EQ(_VC1.DriveFilePath, target);
    EXPECT_EQ(out[20], 3);
    EXPECT_EQ(out[21], 22);
    EXPECT_EQ(Le16(&out[164]), c.WantSingle);
    EXPECT_EQ(Le16(&out[166]), c.WantMulti);
    EXPECT_EQ(Le32(&out[152]), 2048u);
    EXPECT_EQ(Le16(&out[128]), 777);
    EXPECT_EQ(Le32(&out[124]), 10000u);
    EXPECT_EQ(Le32(&out[552]), 0xFFFFFFFEu);
    EXPECT_EQ(Le32(&out[548]), 0xFFFEu);
    EXPECT_EQ(Le32(&out[304 + 20]), 0x40000u);
    // The converted file must carry 3.22 twice, in the header at 17 and 18 and in the data at 48
    // and 49, while the old file stays byte for byte as it was.
    const auto written = Read(target);
    ASSERT_EQ(written.size(), 2440u);
    EXPECT_EQ(written[17], 3);
    EXPECT_EQ(written[18], 22);
    EXPECT_EQ(written[48], 3);
    EXPECT_EQ(written[49], 22);
    EXPECT_EQ(Read(home + L"/old.ivt"), oldFile);
  }
}

TEST_F(Vc1FilesTest, DeclinedOrCancelledConversionChangesNothing) {
  auto old = ImageBytes();
  const auto oldFile = MakeFile(Vc1IdentityTable[0], 2, 5, old);
  for (bool cancelDialog : {false, true}) {
    boxes.clear();
    _VC1.DriveFilePath = L"before";
    // The first pass refuses the question. The second accepts it but queues no file name, so the
    // save dialog counts as cancelled.
    if (!cancelDialog) answers.push_back(kIdNo);
    UnicodeString p = Write(L"old.ivt", oldFile);
    uint8_t out[kVc1ImageSize];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_FALSE(Vc1LoadDriveDataFile(p, out, &dialog));
    EXPECT_EQ(boxes.size(), 1u);  // the question only
    for (uint8_t b : out) ASSERT_EQ(b, 0xEE);
    EXPECT_EQ(_VC1.DriveFilePath, L"before");
  }
}

TEST_F(Vc1FilesTest, MotorFilesLoadAndVersion2RecordsAreConverted) {
  Vc1MotorRecord r;
  Vc1SetDefaultMotorData(r);
  // Moves one field off its default, so a loader that merely returned default data would fail the
  // comparison.
  r.RatedSpeed = 4500;
  UnicodeString p = home + L"/m.mot";
  ASSERT_TRUE(WriteVc1MotorFile(p, r));
  Vc1MotorRecord out;
  std::memset(&out, 0xEE, sizeof out);
  ASSERT_TRUE(Vc1LoadMotorDataFile(p, out, &dialog));
  EXPECT_EQ(0, std::memcmp(&out, &r, sizeof r));
  EXPECT_EQ(_VC1.MotorFilePath, p);

  // A drive file is not a motor file.
  UnicodeString d = home + L"/d.ivt";
  ASSERT_TRUE(WriteVc1DriveFile(d, image));
  EXPECT_FALSE(Vc1LoadMotorDataFile(d, out, &dialog));
  EXPECT_EQ(boxes.back().Text, L"Dati Corrotti oppure File non valido !");

  // Version 2: the 36-byte record at file offset 28.
  std::vector<uint8_t> old(36, 0);
  // The first ten words get 100..109, which ties a field to its position: word 0 must arrive as
  // MotorType 100 and word 9 as PolePairs 109.
  for (int i = 0; i < 10; ++i) PutLe16(&old[2 * i], 100 + i);
  PutLe16(&old[20], 4096);   // pulses
  PutLe16(&old[22], 1234);   // encoder offset
  PutLe16(&old[24], 900);    // Kp
  PutLe16(&old[32], 0);      // single-turn bits
  PutLe16(&old[34], 31);     // multi-turn bits
  boxes.clear();
  UnicodeString o = Write(L"old.mot", MakeFile(Vc1IdentityTable[0], 2, 10, old));
  names.push_back(home + L"/new.mot");
  ASSERT_TRUE(Vc1LoadMotorDataFile(o, out, &dialog));
  EXPECT_EQ(boxes[0].Text, L"Convertire i dati da Ver. 2.10 a Ver. 3.22 ?");
  // The unary plus passes the field's value, so EXPECT_EQ does not bind a reference to a member of
  // the record.
  EXPECT_EQ(+out.MotorType, 100);
  EXPECT_EQ(+out.PolePairs, 109);
  EXPECT_EQ(+out.EncoderPulses, 4096u);
  EXPECT_EQ(+out.EncoderOffset, 1234);
  EXPECT_EQ(+out.CurrentKp, 900);
  EXPECT_EQ(+out.SsiSingleTurnBits, 12);
  EXPECT_EQ(+out.SsiMultiTurnBits, 0);
  // None of the words put into the old record is 10000, so the converter supplies this value
  // itself.
  EXPECT_EQ(+out.PolePitch, 10000u);
  // The 36-byte record is saved in the current 60-byte form, and 28 + 60 gives 88.
  EXPECT_EQ(Read(home + L"/new.mot").size(), 88u);
  EXPECT_EQ(_VC1.MotorFilePath, home + L"/new.mot");
}

}  // namespace
