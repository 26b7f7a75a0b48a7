// Identity records, the .ivt and .mot writers and the save commands.
#include "FilesFixture.h"

#include "core/Factor.h"

TEST_F(Vc2FilesTest, StampedRecordsAndModelIdentity) {
  const char* names[5] = {"KVN", "KELVO EVO", "BRASKY EVO", "ZEB", "YOL"};
  const uint8_t families[5] = {1, 4, 6, 7, 9};
  for (unsigned i = 0; i < 5; ++i) {
    EXPECT_EQ(Vc2IdentityTable[i].FamilyCode, families[i]);
    EXPECT_STREQ(Vc2IdentityTable[i].ModelName, names[i]);
    EXPECT_EQ(Vc2IdentityTable[i].VersionMajor, 4);
    EXPECT_EQ(Vc2IdentityTable[i].VersionMinor, 39);
    EXPECT_EQ(Vc2IdentityTable[i].Kind, 1);
  }
  // Models 2 and 3 share entry 3. Entries 0 and 4 belong to none of these four models.
  const unsigned expect[4] = {1, 2, 3, 3};
  // Compares addresses: the result must be the table entry itself, not a copy with the same
  // contents.
  for (unsigned m = 0; m < 4; ++m) EXPECT_EQ(Vc2IdentityOfModel(m), &Vc2IdentityTable[expect[m]]) << m;
}

TEST_F(Vc2FilesTest, DriveFileLayout) {
  SetModel(0);
  const std::vector<uint8_t> img = Pattern(kDriveImageSize, 3);
  const UnicodeString p = home + L"/d.ivt";
  ASSERT_TRUE(WriteVc2DriveFile(p, img.data()));
  const std::vector<uint8_t> f = Read(p);
  ASSERT_EQ(f.size(), 8212u);
  // Byte 0 is chosen so that the XOR over the whole file, itself included, is zero.
  EXPECT_EQ(XorBytes(f.data(), f.size()), 0);
  EXPECT_EQ(f[26], 0);
  EXPECT_EQ(f[27], 0);
  // File bytes 33 to 48 are image bytes 5 to 20. They are written as zero whatever the image
  // holds, so a saved file does not bring them back.
  for (unsigned i = 33; i <= 48; ++i) EXPECT_EQ(f[i], 0) << i;
  EXPECT_EQ(f[19], 1);
  EXPECT_EQ(f[17], 4);
  EXPECT_EQ(f[18], 39);
  EXPECT_EQ(f[1], 4);
  // Ten bytes take in the terminator after the nine letters.
  EXPECT_EQ(std::memcmp(&f[2], "KELVO EVO", 10), 0);
  EXPECT_EQ(std::memcmp(&f[28], img.data(), 5), 0);
  // The image goes on unchanged after the zeroed stretch, at 28 + 21 = 49.
  EXPECT_EQ(std::memcmp(&f[49], img.data() + 21, kDriveImageSize - 21), 0);
}

TEST_F(Vc2FilesTest, MotorFileLayout) {
  const std::vector<uint8_t> img = Pattern(kDriveImageSize, 9);
  const UnicodeString p = home + L"/m.mot";
  ASSERT_TRUE(WriteVc2MotorFile(p, img.data() + 196));
  const std::vector<uint8_t> f = Read(p);
  ASSERT_EQ(f.size(), 1112u);
  EXPECT_EQ(XorBytes(f.data(), f.size()), 0);
  EXPECT_EQ(f[19], 2);
  // The block is image bytes 196 to 1279 and goes out whole; unlike the drive file it has no
  // zeroed stretch. 28 + 1084 gives the 1112 bytes.
  EXPECT_EQ(std::memcmp(&f[28], img.data() + 196, 1084), 0);
}

TEST_F(Vc2FilesTest, SaveCreatesMissingInverterFolderAndReportsSaved) {
  _VxCm.InverterFolder = home + L"/new/Inverter";
  const UnicodeString p = _VxCm.InverterFolder + L"/saved.ivt";
  names.push_back(p);
  {
    // The lock ends with this block, before the command runs. std::mutex is not recursive, so a
    // command that locks it on this thread must not find it still held.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.DriveImage[0][100] = 0x5A;
  }
  Vc2SaveDriveFileCommand();
  EXPECT_TRUE(DirectoryExists(_VxCm.InverterFolder));
  const std::vector<uint8_t> f = Read(p);
  ASSERT_EQ(f.size(), 8212u);
  // Image byte 100 sits at 28 + 100, which shows that the command wrote the first drive image.
  EXPECT_EQ(f[128], 0x5A);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, L"Dati Salvati !");
  EXPECT_EQ(dialogTitles.at(0), L"Salva");
}

TEST_F(Vc2FilesTest, FailedWriteIsReportedNeverSaved) {
  // A regular file in the way of the folder makes the write fail.
  Write(L"blocker", {1});
  // The path runs through a regular file, so neither a folder nor a file can be created there,
  // whatever rights the test runs with.
  names.push_back(home + L"/blocker/x.mot");
  Vc2SaveMotorFileCommand();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].Text, L"Dati Salvati !");
  EXPECT_EQ(boxes[0].Text, L"Impossibile scrivere il file!");
  // A cancelled dialog saves and says nothing.
  boxes.clear();
  // The one queued name was used by the motor save, so this dialog ends as cancelled.
  Vc2SaveDriveFileCommand();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Vc2FilesTest, FactorFileCarriesTheModelIdentity) {
  Settings.DeviceType = kDeviceVc2Usb;
  Vc2InstallFileServices();
  ASSERT_TRUE(g_Vc2FrameServices.ModelApplied);
  // Calls the installed hook for model 2, as a model change would. The saved file must then carry
  // entry 3: family 7 and "ZEB".
  g_Vc2FrameServices.ModelApplied(2);
  FactorAppRecord r{};
  const UnicodeString p = home + L"/f.ftl";
  ASSERT_TRUE(SaveFactorFile(p, r));
  const std::vector<uint8_t> f = Read(p);
  ASSERT_GT(f.size(), 28u);
  EXPECT_EQ(f[1], 7);
  EXPECT_EQ(std::memcmp(&f[2], "ZEB", 4), 0);
  EXPECT_EQ(f[17], 4);
  EXPECT_EQ(f[18], 39);
  // The hooks are global. Without this reset, later tests in the same process would still call the
  // installed ones.
  g_Vc2FrameServices = Vc2FrameServices{};
}
