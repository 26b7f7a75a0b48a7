// The VC1 firmware image: S-record reader, container reader, boot-program
// test and stamping.
#include <cstring>

#include "core/Crc16.h"
#include "flash/DevFlashFile.h"
#include "flash/Vc1FlashFile.h"
#include "links/msg/Comxline.h"
#include "tests/flash/FlashFixture.h"

namespace {

using comx::Be32;

class Vc1FlashTest : public FlashTest {
 protected:
  Vc1FlashDataRecord& img() { return _VC1.Vc1FlashData; }
  // Goes through a real file, because the reader takes a path. The result is the reader's own: 1
  // for a loaded image, 0 for a refusal.
  int Read(const std::string& text) {
    WriteText(mot_, text);
    return Vc1ReadSRecordFile(mot_);
  }
  // A boot program image of `size` bytes from `base`, 649 and the marker in place.
  std::string BootImage(uint32_t base, uint32_t size) {
    // The size must be a multiple of 16, since each line below takes 16 whole bytes, and the range
    // has to cover addresses 580 to 613. 649 is 0x0289 and is stored big-endian in four bytes at
    // 580; the marker at 596 is copied with its terminating zero, 18 bytes.
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i) bytes[i] = Pattern(i);
    const uint32_t at = 580 - base;   // same image addresses at any base
    bytes[at] = 0;
    bytes[at + 1] = 0;
    bytes[at + 2] = 649 >> 8;
    bytes[at + 3] = 649 & 0xFF;
    std::memcpy(bytes.data() + (596 - base), "BOOT PROGRAM CTRL", 18);
    std::string t;
    for (uint32_t i = 0; i < size; i += 16)
      t += SLine('1', base + i, std::vector<uint8_t>(bytes.begin() + i, bytes.begin() + i + 16)) + "\r\n";
    return t + "S9030000FC\r\n";
  }
  std::vector<uint8_t> Container(uint32_t n, uint32_t device) {
    // Records follow each other by 128 bytes from 0x1000, each filled with its own index. The 128
    // header bytes passed on begin at offset 128 of the container's header, so the device code at
    // header offset 192 sits at offset 64 here. 787557 is 0x000C0465 and goes in as 0x000C and
    // 0x0465.
    std::vector<Vc1FlashRecord> r(n);
    for (uint32_t i = 0; i < n; ++i) {
      r[i].Address = 0x1000 + 128 * i;
      std::memset(r[i].Data, static_cast<int>(i), 128);
    }
    std::vector<uint8_t> h(128, 0);
    comx::PutBe16(h.data() + 64, device >> 16);   // header offset 192, big-endian
    comx::PutBe16(h.data() + 66, device & 0xFFFF);
    return BuildVc1CdxBytes(r.data(), n, h.data(), container_);
  }
  UnicodeString mot_ = Path(L"vc1.mot");
  UnicodeString cdx_ = Path(L"vc1.cdx");
};

TEST_F(Vc1FlashTest, ContiguousDataGiveOneSlotPer128Bytes) {
  ASSERT_EQ(Read(SData(0, 0x2000, '1') + "S9030000FC\r\n"), 1);
  // 0x2000 bytes divided by 128 give 64 slots. For an S-record file ImageEnd is the address of the
  // last byte, and ImageSize is ImageEnd minus ImageStart, so it is one less than the number of
  // bytes.
  EXPECT_EQ(img().RecordCount, 64u);
  EXPECT_EQ(img().ImageStart, 0u);
  EXPECT_EQ(img().ImageEnd, 0x1FFFu);
  EXPECT_EQ(img().ImageSize, 0x1FFFu);
  EXPECT_EQ(img().ImageLoaded, 1);
  for (uint32_t k = 0; k < 64; ++k) {
    ASSERT_EQ(img().Records[k].Address, 128 * k);
    ASSERT_EQ(img().Records[k].Data[5], Pattern(128 * k + 5));
  }
}

TEST_F(Vc1FlashTest, DataAtOrAbove0x40000AreSkipped) {
  // Nothing below the limit: no program, refused with the message of a
  // container without records.
  EXPECT_EQ(Read(SData(0x40000, 0x40100, '2')), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !");
  EXPECT_EQ(img().ImageLoaded, 0);
  CoreMessages().clear();
  // Here the data straddle the limit: the 256 bytes from 0x3FF00 to 0x3FFFF are kept and fill two
  // slots, and the rest is dropped without refusing the file.
  ASSERT_EQ(Read(SData(0x3FF00, 0x40100, '2')), 1);
  EXPECT_EQ(img().ImageEnd, 0x3FFFFu);
  EXPECT_EQ(img().RecordCount, 2u);
  // Data covering one byte (size 0) and an empty file: not loaded, the same message.
  for (const std::string& text : {SLine('1', 0x100, {1}) + "\r\n", std::string()}) {
    CoreMessages().clear();
    EXPECT_EQ(Read(text), 0);
    ASSERT_EQ(CoreMessages().size(), 1u);
    EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !");
  }
  CoreMessages().clear();
  // Line feeds only: not an S-record file.
  EXPECT_EQ(Read(SLine('1', 0, std::vector<uint8_t>(16, 1)) + "\n" + SLine('1', 16, std::vector<uint8_t>(16, 2)) + "\n"), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Error: Not S-Record File!");
}

TEST_F(Vc1FlashTest, LineCrossingASlotEndFillsTheNextSlot) {
  std::vector<uint8_t> d(16);
  for (int i = 0; i < 16; ++i) d[i] = static_cast<uint8_t>(0x30 + i);
  // The last line covers addresses 120 to 135. Its first eight bytes, 0x30 to 0x37, end slot 0,
  // and the other eight, 0x38 to 0x3F, open slot 1, whose remainder keeps the 0xFF fill.
  ASSERT_EQ(Read(SData(0, 120, '1') + SLine('1', 120, d) + "\r\n"), 1);
  ASSERT_EQ(img().RecordCount, 2u);
  EXPECT_EQ(img().Records[0].Data[120], 0x30);
  EXPECT_EQ(img().Records[0].Data[127], 0x37);
  EXPECT_EQ(img().Records[1].Address, 128u);
  EXPECT_EQ(img().Records[1].Data[0], 0x38);
  EXPECT_EQ(img().Records[1].Data[7], 0x3F);
  for (int i = 8; i < 128; ++i) ASSERT_EQ(img().Records[1].Data[i], 0xFF);
}

TEST_F(Vc1FlashTest, GapsBetweenDataAreNotRecordsAndLinesMustAscend) {
  ASSERT_EQ(Read(SData(0, 0x80, '1') + SData(0x400, 0x480, '1')), 1);
  ASSERT_EQ(img().RecordCount, 2u);
  EXPECT_EQ(img().Records[0].Address, 0u);
  EXPECT_EQ(img().Records[1].Address, 0x400u);
  // A line below an earlier one is refused with the address message.
  EXPECT_EQ(Read(SData(0x400, 0x480, '1') + SData(0, 0x80, '1')), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Errore: S-Record Address!");
  EXPECT_EQ(img().RecordCount, 2u);   // the image before stays
  // A refusal clears ImageLoaded even though the old records are still in place, so the record
  // count alone does not tell whether there is an image to use.
  EXPECT_EQ(img().ImageLoaded, 0);
  // So is a line that starts after the previous one but in a slot already left behind.
  EXPECT_EQ(Read(SLine('1', 0, std::vector<uint8_t>(200, 1)) + "\r\n" + SLine('1', 8, {2}) + "\r\n"), 0);
  // The 200-byte line covers 0 to 199 and ends in slot 1. Address 8 is above that line's start but
  // belongs to slot 0.
  EXPECT_EQ(CoreMessages().back().Text, L"Errore: S-Record Address!");
}

TEST_F(Vc1FlashTest, ADamagedDigitRefusesTheFileWithItsLineNumber) {
  std::string damaged = SLine('1', 0x80, {0x10, 0x20});
  damaged[9] = 'O';  // "10" -> "1O": read as 0 the checksum would still match
  EXPECT_EQ(Read(SData(0, 0x80, '1') + damaged + "\r\n"), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !\nLine 9");
  EXPECT_EQ(img().ImageLoaded, 0);
}

TEST_F(Vc1FlashTest, UnalignedStartKeepsBytesAtTheirAddresses) {
  ASSERT_EQ(Read(SData(0x10, 0x90, '1')), 1);
  // Records start on multiples of 128, so the data from 0x10 to 0x8F need two of them. ImageStart
  // keeps the true first address, and the 16 bytes before it read as 0xFF.
  ASSERT_EQ(img().RecordCount, 2u);
  EXPECT_EQ(img().ImageStart, 0x10u);
  EXPECT_EQ(img().Records[0].Address, 0u);
  EXPECT_EQ(img().Records[0].Data[0x0F], 0xFF);
  EXPECT_EQ(img().Records[0].Data[0x10], Pattern(0x10));
  EXPECT_EQ(img().Records[1].Data[0x0F], Pattern(0x8F));
}

TEST_F(Vc1FlashTest, BootProgramImageIsRecognisedOnlyFromZeroAndBelow0x2000) {
  ASSERT_EQ(Read(BootImage(0, 0x1800)), 1);
  EXPECT_TRUE(img().ImageFlags.load() & VC1_IMAGE_BOOT);
  // The content is the same at the same addresses, but this image starts at 0x100. The next one
  // starts at zero and runs up to 0x200F. Either alone is enough to lose the boot flag.
  ASSERT_EQ(Read(BootImage(0x100, 0x1800)), 1);
  EXPECT_FALSE(img().ImageFlags.load() & VC1_IMAGE_BOOT);
  ASSERT_EQ(Read(BootImage(0, 0x2010)), 1);
  EXPECT_FALSE(img().ImageFlags.load() & VC1_IMAGE_BOOT);
}

TEST_F(Vc1FlashTest, StampingWritesDeviceCodeSizesAndTheHeaderCrc) {
  ASSERT_EQ(Read(BootImage(0, 0x1800)), 1);
  // The first selection picks the device from a table: index 1 gives 787557, stored big-endian at
  // 584 as 00 0C 04 65. The other two values land unchanged at 628 and 629, both in record 4,
  // which covers 512 to 639.
  const uint8_t selections[3] = {1, 3, 1};
  ASSERT_TRUE(Vc1StampDeviceData(selections));
  uint8_t b[4];
  ASSERT_TRUE(Vc1ReadImageBytes(584, b, 4));
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(b[1], 0x0C);
  EXPECT_EQ(b[2], 0x04);
  EXPECT_EQ(b[3], 0x65);
  EXPECT_EQ(img().Records[4].Data[628 - 512], 3);
  EXPECT_EQ(img().Records[4].Data[629 - 512], 1);
  uint8_t header[128];
  // The header runs from 524 to 651 and so crosses from record 4 into record 5. Its last two bytes
  // hold the CRC of the 126 before them, big-endian. That range includes the stamped fields, so
  // the CRC has to be worked out after they are written.
  ASSERT_TRUE(Vc1ReadImageBytes(524, header, 128));
  EXPECT_EQ(comx::Be16(header + 126), Crc16Modbus(header, 126));
  // Device selection outside the table: nothing stamped.
  const uint8_t bad[3] = {2, 5, 5};
  EXPECT_FALSE(Vc1StampDeviceData(bad));
  EXPECT_EQ(img().Records[4].Data[628 - 512], 3);
}

TEST_F(Vc1FlashTest, StampingNeedsABootProgram) {
  ASSERT_EQ(Read(SData(0, 0x1000, '1')), 1);
  const uint8_t selections[3] = {0, 1, 1};
  EXPECT_FALSE(Vc1StampDeviceData(selections));
  // The refusal comes before the device code is written: address 584 still holds the pattern byte.
  EXPECT_EQ(img().Records[4].Data[584 - 512], Pattern(584));
}

TEST_F(Vc1FlashTest, WriteImageBytesSpansRecordsAndRefusesOutsideTheImage) {
  ASSERT_EQ(Read(SData(0, 0x200, '1')), 1);
  const uint8_t d[6] = {1, 2, 3, 4, 5, 6};
  // Addresses 125 to 127 take 1, 2 and 3 in record 0, and 4 to 6 go on into record 1. The later
  // write at 0x1FE would run past the last byte, 0x1FF, and is refused as a whole: even the two
  // bytes that would fit stay as they were.
  ASSERT_TRUE(Vc1WriteImageBytes(125, d, 6));
  EXPECT_EQ(img().Records[0].Data[127], 3);
  EXPECT_EQ(img().Records[1].Data[0], 4);
  EXPECT_FALSE(Vc1WriteImageBytes(0x1FE, d, 6));
  EXPECT_EQ(img().Records[3].Data[126], Pattern(0x1FE));
}

TEST_F(Vc1FlashTest, ContainerOfTheLineIsRead) {
  WriteKeyFile();
  WriteBytes(cdx_, Container(6, 787557));
  ASSERT_EQ(Vc1ReadCdxFile(cdx_, 1), 1);
  EXPECT_TRUE(CoreMessages().empty());
  ASSERT_EQ(img().RecordCount, 6u);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(img().Records[i].Address, 0x1000 + 128 * i);
  EXPECT_EQ(img().Records[5].Data[0], 5);
  EXPECT_EQ(img().ImageStart, 0x1000u);
  // For a container ImageEnd is the address of the last record, here 0x1280, and not that of its
  // last byte as after an S-record file.
  EXPECT_EQ(img().ImageEnd, 0x1000u + 5 * 128);
  EXPECT_EQ(Be32(img().ContainerHeader + 192), 787557u);
  EXPECT_TRUE(img().ImageFlags.load() & VC1_IMAGE_CDX);
  // A second device code of this line is accepted too; 787600, used in the refusal test, is not.
  WriteBytes(cdx_, Container(2, 787544));
  EXPECT_EQ(Vc1ReadCdxFile(cdx_, 1), 1);
}

TEST_F(Vc1FlashTest, ContainerRefusals) {
  WriteKeyFile();
  WriteBytes(cdx_, Container(3, 787600));
  EXPECT_EQ(Vc1ReadCdxFile(cdx_, 1), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !");
  auto bytes = Container(3, 787557);
  // One changed bit is enough for the checksum message, which differs from the one for a wrong
  // device.
  bytes[300] ^= 4;
  WriteBytes(cdx_, bytes);
  CoreMessages().clear();
  EXPECT_EQ(Vc1ReadCdxFile(cdx_, 1), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Checksum error");
  CoreMessages().clear();
  // With 0 as the second argument the same damaged file is refused without a message.
  EXPECT_EQ(Vc1ReadCdxFile(cdx_, 0), 0);
  EXPECT_TRUE(CoreMessages().empty());
  // 2400 records of 132 bytes are too many.
  WriteBytes(cdx_, Container(2400, 787557));
  EXPECT_EQ(Vc1ReadCdxFile(cdx_, 1), 0);
  EXPECT_EQ(CoreMessages().back().Text, L"Corrupted Data or Invalid File !");
  // Without the key file the message names it.
  DeleteFileW(FirmwareKeyFilePath());
  WriteBytes(cdx_, Container(3, 787557));
  EXPECT_EQ(Vc1ReadCdxFile(cdx_, 1), 0);
  EXPECT_NE(CoreMessages().back().Text.find(FirmwareKeyFilePath()), std::wstring::npos);
}

}  // namespace
