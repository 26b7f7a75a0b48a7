// .cdx containers of the VC2/AFE line, the header builder, the developer
// conversion and the key file.
#include <cstring>

#include "core/Crc16.h"
#include "flash/Aes128.h"
#include "flash/DevFlashFile.h"
#include "links/msg/Comxline.h"
#include "tests/flash/FlashFixture.h"

namespace {

using comx::Le16;
using comx::Le32;

// Checks the .cdx container from both ends: bytes are built in memory with the fixture's random
// container key, often altered, and then the reader's result, its messages and the global flash
// image are examined. Records, Header and Container make the input, and ReadFile passes it through
// a disk file into the image that img() returns. That image outlives each read, so a test can see
// what a refused file left behind. Reading a file needs the key file, so tests expecting success
// call WriteKeyFile first. ConversionTest extends this fixture and starts from S-record text
// instead.
class CdxTest : public FlashTest {
 protected:
  _UsbFlshDat& img() { return DevFlashImage(); }

  // Byte j of record i is (3 * i + j) mod 256, so record 2 begins with 6, 7, 8. Neighbouring
  // records differ, which makes a swapped or repeated record visible.
  static std::vector<FlashRecord> Records(uint32_t n, uint32_t base = kFlashImageBase) {
    std::vector<FlashRecord> r(n);
    for (uint32_t i = 0; i < n; ++i) {
      r[i].Address = base + 256 * i;
      for (int j = 0; j < 256; ++j) r[i].Data[j] = static_cast<uint8_t>(i * 3 + j);
    }
    return r;
  }
  static std::vector<uint8_t> Header(uint8_t kind = 1, uint32_t device = 787587) {
    std::vector<uint8_t> h(128, 0);
    h[FWH_KIND] = kind;
    comx::PutLe32(h.data() + FWH_DEVICE, device);
    comx::PutLe16(h.data() + FWH_HW_VERSION, 7);
    return h;
  }
  // Sealed with container_, the key that WriteKeyFile stores. The XOR word is computed for
  // whatever header is passed, so a bad kind or device reaches the header tests instead of failing
  // the checksum.
  std::vector<uint8_t> Container(uint32_t n, uint8_t kind = 1, uint32_t device = 787587) {
    const auto r = Records(n);
    return BuildCdxBytes(r.data(), n, Header(kind, device).data(), container_);
  }
  int ReadFile(const std::vector<uint8_t>& bytes, int show = 1) {
    WriteBytes(file_, bytes);
    return DevReadCdxFile(file_, img(), show);
  }
  // Path() needs home_, which the base constructor has already filled when this initializer runs.
  UnicodeString file_ = Path(L"fw.cdx");
};

TEST_F(CdxTest, WriteThenReadGivesTheSameAddressesCountAndHeader) {
  WriteKeyFile();
  const auto r = Records(7);
  img().RecordCount = 7;
  std::memcpy(img().Records, r.data(), 7 * sizeof(FlashRecord));
  std::memcpy(img().SpareRecord.Data, Header().data(), 128);
  ASSERT_TRUE(DevWriteCdxFile(file_, img(), container_));
  EXPECT_EQ(Le32(img().ContainerHeader + 20), 7u);
  std::memset(img().Records, 0, 7 * sizeof(FlashRecord));
  ASSERT_EQ(DevReadCdxFile(file_, img(), 1), 1);
  EXPECT_TRUE(CoreMessages().empty());
  ASSERT_EQ(img().RecordCount, 7u);
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(img().Records[i].Address, r[i].Address);
    EXPECT_EQ(0, std::memcmp(img().Records[i].Data, r[i].Data, 256));   // data travel as stored
  }
  // The firmware header is the second half of the 256-byte container header, so its fields sit 128
  // further on: the device at 128 + 60 = 188.
  EXPECT_EQ(0, std::memcmp(img().ContainerHeader + 128, Header().data(), 128));
  EXPECT_EQ(Le32(img().ContainerHeader + 188), 787587u);
  EXPECT_EQ(Le16(img().ContainerHeader + 194), 7u);
  EXPECT_EQ(img().ImageStart, kFlashImageBase);
  // After a container read ImageEnd is the start of the last record, not its last byte: seven
  // records give base + 1536.
  EXPECT_EQ(img().ImageEnd, kFlashImageBase + 6 * 256);
  EXPECT_EQ(img().ImageSize, 6u * 256);
  EXPECT_EQ(img().ImageLoaded, 1);
  // The addresses on disk are not in clear.
  const auto bytes = ReadBytes(file_);
  EXPECT_NE(Le32(bytes.data() + 256), kFlashImageBase);
}

// The first path runs through a regular file, so its folder cannot exist. The second write fails
// on the count and must leave no file.
TEST_F(CdxTest, WriteFailureIsReported) {
  img().RecordCount = 2;
  WriteText(Path(L"plain-file"), "x");   // a file where a folder should be
  EXPECT_FALSE(DevWriteCdxFile(Path(L"plain-file/fw.cdx"), img(), container_));
  img().RecordCount = 2400;   // more than a container holds
  EXPECT_FALSE(DevWriteCdxFile(file_, img(), container_));
  EXPECT_FALSE(FileExists(file_));
}

// Addresses are enciphered four to a 16-byte block, so the last block may hold words that belong
// to no record. The container header keeps them: their number at offset 2, up to three words from
// offset 4. Five records take two blocks of four words, hence 8 - 5 = 3 surplus; eight records
// leave none.
TEST_F(CdxTest, SurplusWordsOfTheLastAddressBlock) {
  const auto five = Container(5);
  EXPECT_EQ(Le16(five.data() + 2), 3u);
  EXPECT_NE(Le32(five.data() + 4) | Le32(five.data() + 8) | Le32(five.data() + 12), 0u);
  const auto six = Container(6);
  EXPECT_EQ(Le16(six.data() + 2), 2u);
  EXPECT_EQ(Le32(six.data() + 12), 0u);
  const auto eight = Container(8);
  EXPECT_EQ(Le16(eight.data() + 2), 0u);
  for (int i = 2; i < 16; ++i) EXPECT_EQ(eight[i], 0) << i;
  // Each size reads back with its addresses.
  for (uint32_t n : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
    CdxImage c;
    ASSERT_EQ(ParseCdxImage(Container(n).data(), Container(n).size(), container_, c), CDX_OK) << n;
    ASSERT_EQ(c.Records.size(), n);
    for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(c.Records[i].Address, kFlashImageBase + 256 * i) << n;
  }
}

// The 16-bit words of a container XOR to zero, so one flipped bit shows wherever it sits. The
// offsets reach the XOR word, the surplus count, the rest of the header, the first address, record
// data and the last byte. A damaged surplus count also gives the checksum message, not the
// corruption one.
TEST_F(CdxTest, OneFlippedBitAnywhereIsAChecksumError) {
  WriteKeyFile();
  const auto good = Container(3);
  for (std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{40}, std::size_t{255}, std::size_t{256},
                         std::size_t{300}, good.size() - 1}) {
    auto bad = good;
    bad[at] ^= 0x10;
    CoreMessages().clear();
    EXPECT_EQ(ReadFile(bad), 0) << at;
    ASSERT_EQ(CoreMessages().size(), 1u) << at;
    EXPECT_EQ(CoreMessages()[0].Text, L"Checksum error");
    EXPECT_EQ(CoreMessages()[0].Caption, L"Attention");
    EXPECT_EQ(CoreMessages()[0].Flags, kMbOk | kMbIconWarning);
  }
}

TEST_F(CdxTest, BytesAfterTheLastWholeRecordAreIgnored) {
  WriteKeyFile();
  auto bytes = Container(4);
  // As words the tail is (1,2), (3,4), (5,6): the low bytes XOR to 7 and the high bytes to 0,
  // which the change to word 0 cancels. Seven bytes are less than a 260-byte record, so the count
  // stays 4.
  const uint8_t tail[7] = {1, 2, 3, 4, 5, 6, 7};
  bytes.insert(bytes.end(), tail, tail + 7);
  // Keep the XOR of the words zero: the odd last byte does not count.
  bytes[0] ^= 1 ^ 3 ^ 5;
  bytes[1] ^= 2 ^ 4 ^ 6;
  ASSERT_EQ(ReadFile(bytes), 1);
  EXPECT_EQ(img().RecordCount, 4u);
}

TEST_F(CdxTest, RecordCountLimit) {
  WriteKeyFile();
  ASSERT_EQ(ReadFile(Container(2399)), 1);
  EXPECT_EQ(img().RecordCount, 2399u);
  EXPECT_EQ(img().ImageEnd, kFlashImageBase + 2398u * 256);
  // 2400 records: the header's count may say so, the reader still refuses.
  const auto r = Records(2400);
  EXPECT_EQ(ReadFile(BuildCdxBytes(r.data(), 2400, Header().data(), container_)), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !");
}

// None of these has a wrong checksum: the builder or the mending below sets it, and zero bytes XOR
// to zero. The refusal must therefore come from another test.
TEST_F(CdxTest, HeaderTestsRefuseAsCorrupted) {
  WriteKeyFile();
  const auto r = Records(3);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"kind byte 2", Container(3, 2)},
      {"unknown device", Container(3, 1, 787599)},
      {"count field", BuildCdxBytes(r.data(), 3, Header().data(), container_)},
      {"header only", std::vector<uint8_t>(256, 0)},
      {"empty", {}},
      {"short", std::vector<uint8_t>(100, 0)},
  };
  // The count field says 3; drop the last record and mend the XOR word.
  auto& c = cases[2].bytes;
  c.resize(c.size() - 260);
  // Word 0 must be zero before the sum is taken, or the old checksum would be mixed into the new
  // one.
  comx::PutLe16(c.data(), 0);
  comx::PutLe16(c.data(), CdxXorWords(c.data(), c.size()));
  for (const Case& k : cases) {
    CoreMessages().clear();
    EXPECT_EQ(ReadFile(k.bytes), 0) << k.what;
    ASSERT_EQ(CoreMessages().size(), 1u) << k.what;
    EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !") << k.what;
  }
  Settings.UiLanguage = 0;
  EXPECT_EQ(CdxMessage(CDX_CORRUPT), L"Dati Corrotti oppure File non valido !");
  EXPECT_EQ(CdxMessage(CDX_CHECKSUM), L"Errore checksum");
  // Every device code of the line is accepted.
  for (uint32_t code : {787556u, 787587u, 787600u, 787603u, 0xAFEC0490u}) EXPECT_EQ(ReadFile(Container(2, 1, code)), 1);
}

TEST_F(CdxTest, ContainerOfAnotherKeyIsRefused) {
  WriteKeyFile();
  uint8_t other[16];
  std::memcpy(other, container_, 16);
  // One changed bit guarantees a different key. The XOR covers the bytes as stored and still comes
  // out right, so a foreign key is reported as corruption and not as a checksum error.
  other[5] ^= 1;
  const auto r = Records(3);
  EXPECT_EQ(ReadFile(BuildCdxBytes(r.data(), 3, Header().data(), other)), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !");
}

// Five records are loaded before the damaged container of nine. Count and header must remain those
// of the five, and only ImageLoaded tells that the last read failed.
TEST_F(CdxTest, RefusedContainerLeavesTheImageAndHasNoMessageWhenNotAsked) {
  WriteKeyFile();
  ASSERT_EQ(ReadFile(Container(5)), 1);
  std::vector<uint8_t> header(img().ContainerHeader, img().ContainerHeader + 256);
  auto bad = Container(9);
  bad[500] ^= 1;
  EXPECT_EQ(ReadFile(bad, 0), 0);
  EXPECT_TRUE(CoreMessages().empty());
  EXPECT_EQ(img().ImageLoaded, 0);
  EXPECT_EQ(img().RecordCount, 5u);
  EXPECT_EQ(0, std::memcmp(img().ContainerHeader, header.data(), 256));
  EXPECT_EQ(DevReadCdxFile(Path(L"missing.cdx"), img(), 1), 0);
  EXPECT_TRUE(CoreMessages().empty());
}

TEST_F(CdxTest, KeyFileMissingOpenOrMalformedRefusesTheContainer) {
  const auto bytes = Container(2);
  const std::string keyHex = Hex(container_, 16);
  // Missing: the message names the file.
  EXPECT_EQ(ReadFile(bytes), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_NE(CoreMessages()[0].Text.find(FirmwareKeyFilePath()), std::wstring::npos);
  EXPECT_NE(CoreMessages()[0].Text.find(L"missing"), std::wstring::npos);
  // Readable by others.
  WriteKeyFile(0644);
  CoreMessages().clear();
  EXPECT_EQ(ReadFile(bytes), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_NE(CoreMessages()[0].Text.find(L"other users"), std::wstring::npos);
  EXPECT_EQ(CoreMessages()[0].Text.find(Utf8ToWide(keyHex)), std::wstring::npos);
  // One line short.
  WriteText(FirmwareKeyFilePath(), keyHex + "\n");
  ::chmod(WideToUtf8(FirmwareKeyFilePath()).c_str(), 0600);
  CoreMessages().clear();
  EXPECT_EQ(ReadFile(bytes), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_NE(CoreMessages()[0].Text.find(L"Invalid firmware key file"), std::wstring::npos);
  // No message when the file is loaded on its own.
  CoreMessages().clear();
  EXPECT_EQ(ReadFile(bytes, 0), 0);
  EXPECT_TRUE(CoreMessages().empty());
  // Four languages, each naming the file.
  for (uint8_t lang = 0; lang < 4; ++lang) {
    Settings.UiLanguage = lang;
    EXPECT_NE(FirmwareKeyFileMessage(KeyFileStatus::Missing, L"/x/firmware_keys.cfg").find(L"/x/firmware_keys.cfg"),
              std::wstring::npos);
  }
}

// The file holds two lines of 32 hex digits, container key first. Comments, blank lines,
// surrounding spaces, CRLF and a missing final line end are accepted. One key, three keys, 30 or
// 33 digits, or non-hex characters at the right length are malformed.
TEST_F(CdxTest, KeyFileParsing) {
  FirmwareKeys k;
  const UnicodeString p = FirmwareKeyFilePath();
  struct Case {
    std::string text;
    KeyFileStatus status;
  } cases[] = {
      {Hex(container_, 16) + "\n" + Hex(firmware_, 16) + "\n", KeyFileStatus::Ok},
      {"# c\n\n  " + Hex(container_, 16) + "  \r\n" + Hex(firmware_, 16), KeyFileStatus::Ok},
      {Hex(container_, 16) + "\n", KeyFileStatus::Malformed},
      {Hex(container_, 16) + "\n" + Hex(firmware_, 15) + "\n", KeyFileStatus::Malformed},
      {Hex(container_, 16) + "\n" + Hex(firmware_, 16) + "0\n", KeyFileStatus::Malformed},
      {Hex(container_, 16) + "\n" + Hex(firmware_, 16) + "\n" + Hex(firmware_, 16) + "\n", KeyFileStatus::Malformed},
      {"zz" + Hex(container_, 15) + "\n" + Hex(firmware_, 16) + "\n", KeyFileStatus::Malformed},
  };
  for (const Case& c : cases) {
    WriteText(p, c.text);
    ::chmod(WideToUtf8(p).c_str(), 0600);
    EXPECT_EQ(LoadFirmwareKeys(p, k), c.status) << c.text;
    if (c.status == KeyFileStatus::Ok) {
      EXPECT_EQ(0, std::memcmp(k.Container, container_, 16));
      EXPECT_EQ(0, std::memcmp(k.Firmware, firmware_, 16));
    }
  }
  ::chmod(WideToUtf8(p).c_str(), 0640);
  EXPECT_EQ(LoadFirmwareKeys(p, k), KeyFileStatus::OpenToOthers);
  DeleteFileW(p);
  EXPECT_EQ(LoadFirmwareKeys(p, k), KeyFileStatus::Missing);
}

// The image CRC runs from behind the 128-byte header to ImageEnd. Here that is 128 bytes of the
// first record, 1024 - 256 = 768 filler bytes for pages without a record, and 256 bytes of the
// second: 1152 in all.
TEST_F(CdxTest, ImageCrcCoversTheGapAsFFBytes) {
  FlashRecord& a = img().Records[0];
  FlashRecord& b = img().Records[1];
  a.Address = kFlashImageBase;
  b.Address = kFlashImageBase + 1024;
  for (int i = 0; i < 256; ++i) {
    a.Data[i] = static_cast<uint8_t>(i);
    b.Data[i] = static_cast<uint8_t>(255 - i);
  }
  img().RecordCount = 2;
  img().ImageEnd = kFlashImageBase + 1024 + 255;
  std::vector<uint8_t> covered(a.Data + 128, a.Data + 256);
  covered.insert(covered.end(), 768, 0xFF);
  covered.insert(covered.end(), b.Data, b.Data + 256);
  ASSERT_EQ(covered.size(), 128u + 768 + 256);
  // Taken before the header is built, because DevBuildFirmwareHeader enciphers the records in
  // place.
  const uint16_t expected = Crc16Modbus(covered.data(), covered.size());
  std::vector<uint8_t> plainB(b.Data, b.Data + 256);

  DevBuildFirmwareHeader(img(), firmware_);
  const uint8_t* h = img().SpareRecord.Data;   // the header before enciphering
  EXPECT_EQ(img().SpareRecord.Address, kFlashImageBase);
  EXPECT_EQ(Le16(h + FWH_IMAGE_CRC), expected);
  EXPECT_EQ(Le32(h + FWH_CRC_START), kFlashImageBase + 128);
  EXPECT_EQ(Le32(h + FWH_END), kFlashImageBase + 1024 + 255);
  // The header CRC covers the first 126 of the 128 bytes, including the image CRC and addresses
  // checked above.
  EXPECT_EQ(Le16(h + FWH_HEADER_CRC), Crc16Modbus(h, 126));
  // The data blocks are now enciphered with the firmware key.
  uint8_t schedule[kAesScheduleSize];
  AesKeyExpand(schedule, firmware_);
  // Blocks are not chained, so sixteen separate decryptions with one schedule recover the record.
  for (int blk = 0; blk < 256; blk += 16) AesDecryptBlock(b.Data + blk, schedule);
  EXPECT_EQ(0, std::memcmp(b.Data, plainB.data(), 256));
}

// With the first record at kBootProgramBase the builder must neither encipher the data nor write a
// header CRC into it.
TEST_F(CdxTest, HeaderBuilderLeavesOtherImagesAlone) {
  img().Records[0].Address = kBootProgramBase;
  img().Records[0].Data[0] = 0x5A;
  img().RecordCount = 1;
  DevBuildFirmwareHeader(img(), firmware_);
  EXPECT_EQ(img().Records[0].Data[0], 0x5A);
  EXPECT_EQ(img().Records[0].Data[FWH_HEADER_CRC], 0);
}

// ---------------------------------------------------------------- developer conversion
// The step the reader takes after a successful read in developer mode (the
// frame started with a developer switch reaches it through the firmware
// window: tests/flash/forms/DeveloperSwitchTest.cpp).
class ConversionTest : public CdxTest {
 protected:
  // Converts only after a read that returned 1, and returns the reader's value. The conversion has
  // to be judged by the .cdx file, the messages and the image.
  int ReadAndConvert() {
    const int r = DevReadSRecordFile(mot_);
    if (r == 1) DevConvertSRecordImage(mot_, img());
    return r;
  }
  // Three pages from the base and one line in the last flash page, so the reader yields four
  // records. The closing S7 line has count 5 and a zero address, which makes its checksum ~05 =
  // FA.
  std::string Application() const {
    std::vector<uint8_t> h = Header();
    std::string t;
    for (unsigned i = 0; i < 128; i += 16)
      t += SLine('3', kFlashImageBase + i, std::vector<uint8_t>(h.begin() + i, h.begin() + i + 16)) + "\r\n";
    t += SData(kFlashImageBase + 128, kFlashImageBase + 0x300);
    t += SLine('3', kFlashLastPage, {1, 2, 3, 4}) + "\r\n";
    return t + "S70500000000FA\r\n";
  }
  UnicodeString mot_ = Path(L"app.mot");
  UnicodeString cdx_ = Path(L"app.cdx");
};

TEST_F(ConversionTest, ApplicationImageIsWrittenAsAContainerBesideTheFile) {
  WriteKeyFile();
  WriteText(mot_, Application());
  ASSERT_EQ(ReadAndConvert(), 1);
  EXPECT_TRUE(CoreMessages().empty());
  ASSERT_TRUE(FileExists(cdx_));
  EXPECT_EQ(img().RecordCount, 3u);   // the page at 0xFFFFFF00 is dropped
  // The conversion leaves ImageEnd one past the last kept page: 3 * 256 = 0x300.
  EXPECT_EQ(img().ImageEnd, kFlashImageBase + 0x300);
  // Read back: the same addresses and the built header.
  std::vector<uint8_t> spare(img().SpareRecord.Data, img().SpareRecord.Data + 128);
  ASSERT_EQ(DevReadCdxFile(cdx_, img(), 1), 1);
  ASSERT_EQ(img().RecordCount, 3u);
  EXPECT_EQ(img().Records[2].Address, kFlashImageBase + 0x200);
  EXPECT_EQ(0, std::memcmp(img().ContainerHeader + 128, spare.data(), 128));
}

TEST_F(ConversionTest, ExistingContainerIsReplacedOnlyAfterYes) {
  WriteKeyFile();
  WriteText(mot_, Application());
  WriteText(cdx_, "old");
  // This hook takes the place of the fixture's message log, so it must record the message itself.
  g_MessageBoxHook = [](const UnicodeString& t, const UnicodeString& c, unsigned f) {
    CoreMessages().push_back({t, c, f});
    return int{kIdNo};
  };
  ASSERT_EQ(ReadAndConvert(), 1);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Flags, kMbYesNo | kMbIconQuestion);
  EXPECT_NE(CoreMessages()[0].Text.find(cdx_), std::wstring::npos);
  EXPECT_EQ(ReadBytes(cdx_).size(), 3u);
  EXPECT_EQ(img().RecordCount, 4u);   // nothing converted
  g_MessageBoxHook = [](const UnicodeString& t, const UnicodeString& c, unsigned f) {
    CoreMessages().push_back({t, c, f});
    return int{kIdYes};
  };
  ASSERT_EQ(ReadAndConvert(), 1);
  // The header and three records: 256 + 780 = 1036 bytes in place of the old three.
  EXPECT_EQ(ReadBytes(cdx_).size(), 256u + 3 * 260);
}

// Reading S-records needs no key, so the read succeeds and only the conversion stops, before the
// last page is dropped.
TEST_F(ConversionTest, WithoutTheKeyFileNothingIsConverted) {
  WriteText(mot_, Application());
  ASSERT_EQ(ReadAndConvert(), 1);
  EXPECT_FALSE(FileExists(cdx_));
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_NE(CoreMessages()[0].Text.find(kFirmwareKeyFileName), std::wstring::npos);
  EXPECT_EQ(img().RecordCount, 4u);
}

// An image outside the application base gets no container, but its header is filled even without a
// key file. Kind, device and version come from the template.
TEST_F(ConversionTest, OtherImagesGetTheHeaderTemplate) {
  WriteText(mot_, SData(0x1000, 0x1100));
  ASSERT_EQ(ReadAndConvert(), 1);
  EXPECT_FALSE(FileExists(cdx_));
  EXPECT_EQ(img().ContainerHeader[130], 2);
  EXPECT_EQ(Le32(img().ContainerHeader + 188), 787600u);
  EXPECT_EQ(Le16(img().ContainerHeader + 194), 0u);
}

}  // namespace
