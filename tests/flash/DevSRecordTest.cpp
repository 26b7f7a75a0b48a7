// The S-record reader of the VC2/AFE firmware image.
#include <cstring>

#include "flash/DevFlashFile.h"
#include "flash/SRecord.h"
#include "links/msg/Comxline.h"
#include "tests/flash/FlashFixture.h"

namespace {

// The line with the '0' at `at` turned into the letter 'O'.
std::string Damaged(std::string line, std::size_t at) {
  // Catches a wrong offset in the case table: the damage only tests something where a '0' stood,
  // since an 'O' read as 0 would keep the checksum.
  EXPECT_EQ(line.at(at), '0') << line;
  line[at] = 'O';
  return line;
}

// Feeds S-record text to the reader and inspects the global image and the logged messages. Read
// overwrites the same file each time and returns 1 for an accepted text, 0 for a refused one. The
// image carries over from one Read to the next within a test, which the tests of refused files
// rely on. Messages pile up as well until CoreMessages is cleared.
class DevSRecordTest : public FlashTest {
 protected:
  int Read(const std::string& text) {
    WriteText(file_, text);
    return DevReadSRecordFile(file_);
  }
  _UsbFlshDat& img() { return DevFlashImage(); }
  UnicodeString file_ = Path(L"fw.mot");
};

// A file without a data line (an end line alone, header and end lines, or
// no byte at all) holds no program: refused with the message a container
// without records gives, and the image held before stays.
TEST_F(DevSRecordTest, AFileWithoutDataIsRefusedWithItsMessage) {
  const std::string data = SData(0x1000, 0x1040, '1');
  for (const std::string& text : {std::string("S9030000FC\r\n"), std::string("S00600004844521B\r\nS9030000FC\r\n"),
                                  std::string()}) {
    SCOPED_TRACE(text);
    CoreMessages().clear();
    // A good image is loaded anew in each pass, so there is something to preserve when the file
    // without data is refused.
    ASSERT_EQ(Read(data), 1);
    const std::vector<FlashRecord> before(img().Records, img().Records + img().RecordCount);
    EXPECT_EQ(Read(text), 0);
    EXPECT_EQ(img().ImageLoaded, 0);
    ASSERT_EQ(img().RecordCount, before.size());
    EXPECT_EQ(0, std::memcmp(img().Records, before.data(), before.size() * sizeof(FlashRecord)));
    ASSERT_EQ(CoreMessages().size(), 1u);
    EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !");
  }
}

TEST_F(DevSRecordTest, LinesWithoutDataChangeNothingInAnImage) {
  const std::string data = SData(0x1000, 0x1040, '1');
  ASSERT_EQ(Read("S00600004844521B\r\n" + data), 1);
  std::vector<FlashRecord> without(img().Records, img().Records + img().RecordCount);
  ASSERT_EQ(Read("S00600004844521B\r\n" + data + "S5030001FB\r\nS9030000FC\r\n"), 1);
  ASSERT_EQ(img().RecordCount, without.size());
  EXPECT_EQ(0, std::memcmp(img().Records, without.data(), without.size() * sizeof(FlashRecord)));
  EXPECT_TRUE(CoreMessages().empty());
}

// For messages 1 to 6 the tests run in the order mark, type, count digits, length, checksum,
// address, and each case passes the ones before its own. S3030000FC, for example, has the right
// checksum (~03 = FC) and fails only at the address.
TEST_F(DevSRecordTest, RefusedLinesGiveTheirMessageInTestOrder) {
  const std::string good = SLine('1', 0, std::vector<uint8_t>(16, 0x11));
  std::string badSum = good;
  // Adds one to the checksum in the last two digits. The line's bytes sum to 0x13 + 16 * 0x11 =
  // 0x123, so DC is right and DD gets written.
  const uint8_t sum = static_cast<uint8_t>(std::stoi(good.substr(good.size() - 2), nullptr, 16) + 1);
  badSum.replace(badSum.size() - 2, 2, Hex(&sum, 1));
  struct Case {
    std::string line;
    int message;
    const wchar_t* text;
  } cases[] = {
      {"X9030000FC", 1, L"Error: Not S-Record File!"},
      {"", 1, L"Error: Not S-Record File!"},
      {"S4030000FC", 2, L"Error: S-Record Type!"},
      {"S6030000FC", 2, L"Error: S-Record Type!"},
      {"S9G30000FC", 3, L"Error: S-Record code lenght!"},
      {"S9040000FC", 4, L"Error: S-Record lenght!"},
      {"S9030000FC00", 4, L"Error: S-Record lenght!"},
      {badSum, 5, L"Error: CheckSum S-Record!"},
      {"S3030000FC", 6, L"Errore: S-Record Address!"},                // count 3 cannot hold a 4-byte address
      {SLine('3', 0xFFFFFFF8, std::vector<uint8_t>(16, 1)), 6, L"Errore: S-Record Address!"},  // wraps past 2^32
      // A damaged digit, read as 0, would keep the checksum: refused with the line's number.
      {Damaged(SLine('1', 0x0100, {0x11, 0x00, 0x22}), 10), 8, L"Corrupted Data or Invalid File !\nLine 2"},  // data
      {Damaged(SLine('1', 0x0100, {0x11}), 6), 8, L"Corrupted Data or Invalid File !\nLine 2"},  // address
      {Damaged("S9030000FC", 4), 8, L"Corrupted Data or Invalid File !\nLine 2"},  // address of an end line
      {"S9030000F ", 8, L"Corrupted Data or Invalid File !\nLine 2"},  // checksum
  };
  for (const Case& c : cases) {
    CoreMessages().clear();
    // A valid header line goes first, which makes the line under test number 2, as the message 8
    // texts say.
    EXPECT_EQ(Read("S00600004844521B\r\n" + c.line + "\r\nS9030000FC\r\n"), 0) << c.line;
    ASSERT_EQ(CoreMessages().size(), 1u) << c.line;
    EXPECT_EQ(CoreMessages()[0].Text, c.text) << c.line;
    EXPECT_EQ(CoreMessages()[0].Caption, L"Error");
    EXPECT_EQ(CoreMessages()[0].Flags, kMbOk | kMbIconInformation);
  }
  EXPECT_EQ(SRecordMessage(5), L"Error: CheckSum S-Record!");
  Settings.UiLanguage = 0;
  EXPECT_EQ(SRecordMessage(6), L"Errore: Indirizzo S-Record!");
  EXPECT_EQ(SRecordCaption(), L"Errore");
}

// Sixteen bytes still make a whole record, with the rest of the page filled with 0xFF. ImageEnd is
// the last byte given, 15, not the end of the page. No end line is required.
TEST_F(DevSRecordTest, ShortLinesAndTrailerLinesAreAccepted) {
  // A type-5 count line and a type-1 line of 16 bytes at 0 with their checksums.
  ASSERT_EQ(Read("S5030001FB\r\n" + SLine('1', 0, std::vector<uint8_t>(16, 0xAB)) + "\r\n"), 1);
  EXPECT_EQ(img().RecordCount, 1u);
  EXPECT_EQ(img().Records[0].Data[0], 0xAB);
  EXPECT_EQ(img().Records[0].Data[15], 0xAB);
  EXPECT_EQ(img().Records[0].Data[16], 0xFF);
  EXPECT_EQ(img().ImageEnd, 15u);
}

TEST_F(DevSRecordTest, LowerCaseMarkIsAccepted) {
  // Type 2 carries a three-byte address, enough for 0x10000. The end line below has a small mark
  // as well.
  std::string line = SLine('2', 0x10000, {1, 2, 3, 4});
  line[0] = 's';
  ASSERT_EQ(Read(line + "\r\ns9030000FC\r\n"), 1);
  EXPECT_EQ(img().Records[0].Address, 0x10000u);
  EXPECT_EQ(img().Records[0].Data[3], 4);
}

// From 0xFFF800F8 eight bytes fit in the page, so A0 to A7 end the first record and A8 to AF begin
// the second. The last byte is at 0xFFF800F8 + 15 = 0xFFF80107.
TEST_F(DevSRecordTest, LineCrossingAPageEndFillsTheNextRecord) {
  std::vector<uint8_t> d;
  for (int i = 0; i < 16; ++i) d.push_back(static_cast<uint8_t>(0xA0 + i));
  ASSERT_EQ(Read(SLine('3', 0xFFF800F8, d) + "\r\n"), 1);
  ASSERT_EQ(img().RecordCount, 2u);
  EXPECT_EQ(img().Records[0].Address, 0xFFF80000u);
  EXPECT_EQ(img().Records[1].Address, 0xFFF80100u);
  EXPECT_EQ(img().Records[0].Data[0xF7], 0xFF);
  EXPECT_EQ(img().Records[0].Data[0xF8], 0xA0);
  EXPECT_EQ(img().Records[0].Data[0xFF], 0xA7);
  EXPECT_EQ(img().Records[1].Data[0], 0xA8);
  EXPECT_EQ(img().Records[1].Data[7], 0xAF);
  EXPECT_EQ(img().Records[1].Data[8], 0xFF);
  EXPECT_EQ(img().ImageEnd, 0xFFF80107u);
  EXPECT_EQ(img().ImageSize, 256u);
}

TEST_F(DevSRecordTest, DistantLinesGiveTwoRecordsWithoutThePagesBetween) {
  ASSERT_EQ(Read(SLine('3', 0xFFF80000, {1}) + "\r\n" + SLine('3', 0xFFF81000, {2}) + "\r\n"), 1);
  ASSERT_EQ(img().RecordCount, 2u);
  EXPECT_EQ(img().Records[1].Address, 0xFFF81000u);
  // ImageSize follows the record count and not the address span: (2 - 1) * 256, although the pages
  // lie 0x1000 apart.
  EXPECT_EQ(img().ImageSize, 256u);
  EXPECT_EQ(img().ImageStart, 0xFFF80000u);
  EXPECT_EQ(img().ImageEnd, 0xFFF81000u);
}

// The lines at 0x200 and 0x210 share a page, so four lines give three records.
TEST_F(DevSRecordTest, PagesComeOutSortedAndMergedWhateverTheLineOrder) {
  ASSERT_EQ(Read(SLine('3', 0x200, {1}) + "\r\n" + SLine('3', 0x000, {2}) + "\r\n" + SLine('3', 0x210, {3}) +
                 "\r\n" + SLine('3', 0x100, {4}) + "\r\n"),
            1);
  ASSERT_EQ(img().RecordCount, 3u);
  EXPECT_EQ(img().Records[0].Address, 0x000u);
  EXPECT_EQ(img().Records[1].Address, 0x100u);
  EXPECT_EQ(img().Records[2].Address, 0x200u);
  EXPECT_EQ(img().Records[2].Data[0], 1);
  EXPECT_EQ(img().Records[2].Data[0x10], 3);
  EXPECT_EQ(img().ImageStart, 0u);
}

TEST_F(DevSRecordTest, AFileNeedingMoreRecordsThanAContainerHoldsIsRefused) {
  std::string text;
  // Each line puts one byte on a page of its own, so lines and records are equal in number. 2399
  // still fits, and the line added later makes 2400.
  for (uint32_t i = 0; i < 2399; ++i) text += SLine('3', 0x100000 + 256 * i, {static_cast<uint8_t>(i)}) + "\r\n";
  ASSERT_EQ(Read(text), 1);
  EXPECT_EQ(img().RecordCount, 2399u);
  EXPECT_TRUE(CoreMessages().empty());
  text += SLine('3', 0x100000 + 256 * 2399, {1}) + "\r\n";
  EXPECT_EQ(Read(text), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Error: S-Record file too large!");
}

TEST_F(DevSRecordTest, RefusedFileLeavesTheImageAsItWasAndClearsTheLoadedFlag) {
  ASSERT_EQ(Read(SData(0x2000, 0x2100)), 1);
  // The image has one record, but the next slot is compared too, so a partly stored new file would
  // show.
  std::vector<FlashRecord> before(img().Records, img().Records + 2);
  const uint32_t start = img().ImageStart, end = img().ImageEnd, count = img().RecordCount;
  // A truncated file: its last line lost its end.
  std::string cut = SData(0x8000, 0x8400);
  // Seven characters are the line end, the checksum and three data digits. Read gets the line end
  // back, so the last line is shorter than its count says. The 63 good lines before it must not
  // reach the image.
  cut.resize(cut.size() - 7);
  EXPECT_EQ(Read(cut + "\r\n"), 0);
  EXPECT_EQ(img().ImageLoaded, 0);
  EXPECT_EQ(img().RecordCount, count);
  EXPECT_EQ(img().ImageStart, start);
  EXPECT_EQ(img().ImageEnd, end);
  EXPECT_EQ(0, std::memcmp(img().Records, before.data(), 2 * sizeof(FlashRecord)));
}

TEST_F(DevSRecordTest, MissingFileGivesZeroWithoutMessage) {
  EXPECT_EQ(DevReadSRecordFile(Path(L"none.mot")), 0);
  EXPECT_TRUE(CoreMessages().empty());
  // Text after the last carriage return is not a line.
  EXPECT_EQ(Read(SLine('3', 0x300, {9}) + "\r\nS4 not read"), 1);
  // A text without carriage returns is no S-record file, not an empty image.
  EXPECT_EQ(Read(SLine('3', 0x300, {9}) + "\n" + SLine('3', 0x400, {9}) + "\n"), 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Error: Not S-Record File!");
}

TEST_F(DevSRecordTest, BootProgramHeaderIsRecognised) {
  auto image = [&](uint32_t base, bool marker) {
    std::vector<uint8_t> h(128, 0);
    h[FWH_KIND] = 1;
    comx::PutLe32(h.data() + FWH_BOOT_VALUE, 649);
    h[FWH_BOOT_FLAG] = 1;
    // Seventeen characters and the closing zero make 18 bytes.
    if (marker) std::memcpy(h.data() + FWH_NAME, "BOOT PROGRAM CTRL", 18);
    std::string text;
    for (unsigned i = 0; i < 128; i += 16)
      text += SLine('3', base + i, std::vector<uint8_t>(h.begin() + i, h.begin() + i + 16)) + "\r\n";
    return text + "S70500000000FA\r\n";
  };
  // Bit 0x02 needs both the marker and kBootProgramBase. Each negative case follows a positive
  // one, so the read has to clear the bit and not merely leave it unset.
  ASSERT_EQ(Read(image(kBootProgramBase, true)), 1);
  EXPECT_TRUE(img().FlashImageFlags.load() & 0x02);
  ASSERT_EQ(Read(image(kBootProgramBase, false)), 1);
  EXPECT_FALSE(img().FlashImageFlags.load() & 0x02);
  ASSERT_EQ(Read(image(kBootProgramBase, true)), 1);
  ASSERT_EQ(Read(image(kFlashImageBase, true)), 1);
  EXPECT_FALSE(img().FlashImageFlags.load() & 0x02);
}

}  // namespace
