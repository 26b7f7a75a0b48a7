// The AFE CANopen data sheet, line for line against a small fixture table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/DevDict.h"
#include "core/DevEds.h"
#include "core/Globvar.h"
#include "platform/sys/Files.h"
#include "tests/support/DescriptorRows.h"

namespace {

// Builds a CANopen electronic data sheet from a hand-made table and compares it with a stored one.
// The rows describe the objects, an index orders them by key, and a byte image supplies the
// values; the text builder combines the three. The date comes from a replaceable global source
// that the tests pin, since a real date would change the text from day to day. The remaining tests
// cover the file name, the header and the export to disk.
const wchar_t* const kDevType[4] = {L"Tipo", L"Device type", L"Type", L"zh"};
const wchar_t* const kErrReg[4] = {L"Errore", L"Error register", L"Erreur", L"zh"};
const wchar_t* const kTxType[4] = {L"Tipo tx", L"Transmission type", L"Type tx", L"zh"};
const wchar_t* const kTorque[4] = {L"Offset coppia", L"Torque offset", L"Offset couple", L"zh"};
const wchar_t* const kOther[4] = {L"Altro", L"Other", L"Autre", L"zh"};

// Gives a place at or above kPlaceConst, for entries whose value is not put in the image. The rows
// built with it have equal limits, such as 4 and 4 for C(1).
constexpr uint32_t C(uint32_t n) { return kPlaceConst + n; }

// key (CANopen only), sub, place, max, min, attr, names, type
VarDescriptor Row(uint32_t k, uint8_t s, uint32_t place, uint32_t max, uint32_t min, uint32_t attr, uint8_t type,
                  const wchar_t* const* names = kOther) {
  // The order changes here: the rows list the maximum before the minimum, while DescriptorRow
  // takes the minimum first.
  return DescriptorRow(kColCanOpen, k, s, place, min, max, attr, type, names);
}

// Attribute words: kind | rw | pdo | size | signed.
constexpr uint32_t A(uint32_t kind, bool rw, uint32_t size, bool pdo = false, bool sgn = false) {
  // Kinds 0 to 2 fit below the read-write bit. For example, A(0, true, 2, true, true) is 4 + 8 +
  // 0x400 + 0x10000 = 0x1040C. The size comes before the two optional flags in the argument list.
  return kind | (rw ? 4u : 0u) | (pdo ? 8u : 0u) | size << 9 | (sgn ? 1u << 16 : 0u);
}

// Rows in no particular order: the sheet follows the CANopen key list.
const std::vector<VarDescriptor> kRows = {
    Row(0x2000, 0, 200, 100, static_cast<uint32_t>(-100), A(0, true, 2, true, true), kTypeI16, kTorque),
    Row(0x1000, 0, 100, 0xFFFFFFFF, 0, A(0, false, 4), kTypeUI32, kDevType),
    Row(0x1001, 0, 104, 255, 0, A(0, false, 1, true), kTypeUI8, kErrReg),
    Row(0x1008, 0, 110, 255, 0, A(0, false, 1), kTypeVisString),
    Row(0x1010, 0, C(0), 1, 1, A(1, false, 1), kTypeUI8),
    Row(0x1010, 1, 120, 0xFFFFFFFF, 0, A(1, true, 4), kTypeUI32),
    Row(0x1014, 0, 124, 0x4FF, 0x81, A(0, true, 4), kTypeUI32),
    Row(0x1018, 0, C(1), 4, 4, A(2, false, 1), kTypeUI8),
    Row(0x1018, 1, 130, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1018, 2, 134, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1018, 3, 138, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1018, 4, 142, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1200, 0, C(2), 2, 2, A(2, false, 1), kTypeUI8),
    Row(0x1200, 1, 150, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1200, 2, 154, 0xFFFFFFFF, 0, A(2, false, 4), kTypeUI32),
    Row(0x1400, 0, C(3), 2, 2, A(2, false, 1), kTypeUI8),
    Row(0x1400, 1, 160, 0xFFFFFFFF, 1, A(2, true, 4), kTypeUI32),
    Row(0x1400, 2, 164, 255, 0, A(2, true, 1), kTypeUI8, kTxType),
    Row(0x1600, 0, C(4), 1, 1, A(1, false, 1), kTypeUI8),
    Row(0x1600, 1, 170, 0xFFFFFFFF, 0, A(1, true, 4), kTypeUI32),
    Row(0x1800, 0, C(5), 5, 5, A(2, false, 1), kTypeUI8),
    Row(0x1800, 1, 180, 0xFFFFFFFF, 1, A(2, true, 4), kTypeUI32),
    Row(0x1800, 2, 188, 255, 0, A(2, true, 1), kTypeUI8, kTxType),
    Row(0x1800, 5, 186, 65535, 0, A(2, true, 2), kTypeUI16),
    Row(0x1A00, 0, C(6), 1, 1, A(1, false, 1), kTypeUI8),
    Row(0x1A00, 1, 190, 0xFFFFFFFF, 0, A(1, true, 4), kTypeUI32),
    Row(0x1F80, 0, 194, 0xFFFFFFFF, 0, A(0, true, 4), kTypeUI32),  // in no section
    Row(0x2001, 0, 204, 1000, 0, A(0, false, 2), kTypeUI16, nullptr),
    Row(0x6040, 0, 206, 65535, 0, A(0, true, 2), kTypeUI16),  // device profile: not written
};

// The expected sheet, line for line (DictEdsFixture.eds beside this file).
std::string ExpectedSheet() {
  // The path is a macro set by the build. Binary mode keeps line ends as stored, and a file that
  // cannot be opened gives an empty string.
  std::ifstream in(FVS_EDS_FIXTURE, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits at newlines and keeps what follows the last one, so "a\nb\n" gives three entries, the
// last empty. The result is never empty: even an empty text gives one entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

class DictEds : public ::testing::Test {
 protected:
  std::vector<uint8_t> image = std::vector<uint8_t>(kDictImageSize, 0);
  // The table points into kRows without copying it, so the rows must live as long as the fixture;
  // being global, they do.
  VariableTable table{kRows.data(), static_cast<uint32_t>(kRows.size()), false, nullptr, "fixture"};
  VarTableIndex index;
  DictContext values;

  void SetUp() override {
    // The date is pinned to 7 March 2025, the date the stored sheet has to carry.
    SetEdsDateSource([] { return EdsDate{2025, 3, 7}; });
    DevBuildVariableIndexLists(table, index);
    values.images.image0 = image.data();
    values.imageSize = kDictImageSize;
    // The offsets repeat the places given in kRows, so moving a row there means moving its value
    // here too.
    Put(100, 4, 0x00020192);
    Put(104, 1, 5);
    Put(124, 4, 0x81);
    Put(130, 4, 0xF5E);
    Put(134, 4, 0x12345678);  // replaced by the device code
    Put(138, 4, 0x00010002);
    Put(142, 4, 7);
    Put(150, 4, 0x601);
    Put(154, 4, 0x581);
    Put(160, 4, 0x201);
    Put(164, 1, 255);
    Put(170, 4, 0x60400010);
    Put(180, 4, 0x181);
    Put(188, 1, 254);
    Put(186, 2, 100);
    Put(200, 2, 0xFFFB);  // -5
    Put(204, 2, 7);
  }
  // The date source is global, so the pinned date must not reach later tests.
  void TearDown() override { SetEdsDateSource(nullptr); }
  // Copies the lowest bytes of the value, which relies on a little-endian machine: 0xFFFB with
  // size 2 stores FB FF. The size may be at most 4.
  void Put(uint32_t off, uint32_t size, uint32_t v) { std::memcpy(image.data() + off, &v, size); }
};

TEST_F(DictEds, SheetMatchesLineForLine) {
  const std::string text = EdsBuildText(table, index, values, L"QRVCanOpenEds", 1, 0);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::vector<std::string> got = Lines(text), want = Lines(ExpectedSheet());
  // An unread sheet splits into one empty entry, so more than one line shows that the file was
  // found.
  ASSERT_GT(want.size(), 1u) << "the expected sheet was not read: " << FVS_EDS_FIXTURE;
  // Stops at the first differing line and names it, counting from 1. The size check that follows
  // catches extra lines at the end of either text.
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
  EXPECT_EQ(got.size(), want.size());
  // The image holds 0x12345678 for this object; the build has to use the device's own code
  // instead.
  EXPECT_EQ(EdsProductCode, 0xAFEC0490u);
}

TEST_F(DictEds, TwoDaysDifferOnlyInTheModificationDate) {
  const std::string a = EdsBuildText(table, index, values, L"QRVCanOpenEds", 1, 0);
  SetEdsDateSource([] { return EdsDate{2026, 12, 31}; });
  const std::string b = EdsBuildText(table, index, values, L"QRVCanOpenEds", 1, 0);
  const auto la = Lines(a), lb = Lines(b);
  ASSERT_EQ(la.size(), lb.size());
  for (size_t i = 0; i < la.size(); ++i) {
    if (la[i] != lb[i]) {
      // Whichever line differs must be this one, so any other text that depends on the day fails
      // the test. The order is month, day, year.
      EXPECT_EQ(la[i], "ModificationDate=03-07-2025");
      EXPECT_EQ(lb[i], "ModificationDate=12-31-2026");
    }
  }
}

TEST(DictEdsFile, NameVersionAndRevision) {
  EXPECT_EQ(EdsFileName(L"QRVCanOpenEds", 1, 0), L"QRVCanOpenEdsV1.00.eds");
  // The file name pads the revision to two digits and leaves the version as it is. The header
  // below prints the revision unpadded, as 7.
  EXPECT_EQ(EdsFileName(L"X", 12, 7), L"XV12.07.eds");
  SetEdsDateSource([] { return EdsDate{2025, 3, 7}; });
  std::string text;
  EdsWriteHeader(text, kEdsHeader, L"X", 12, 7, "QRV", "QRV", 0xAFEC0490);
  EXPECT_NE(text.find("FileName=XV12.07.eds\nFileVersion=12\nFileRevision=7\n"), std::string::npos);
  SetEdsDateSource(nullptr);
}

TEST(DictEdsFile, ExportWritesTheAfeSheetIntoTheFolder) {
  GlobvarInit();
  SetEdsDateSource([] { return EdsDate{2025, 3, 7}; });
  std::vector<uint8_t> img(kDictImageSize, 0);
  // The export takes its values from the images registered for the line, so an all-zero local
  // image is put in place of the global one.
  DevSetLineImages(DictLine::Afe, {img.data(), nullptr, nullptr, 0});
  const std::wstring dir = GetAppHomeFolder() + L"/eds";
  // Starting with a text shows that a successful export clears the message and does not merely
  // leave it alone.
  std::wstring err = L"x";
  ASSERT_TRUE(ExportAfeEds(L"QRVCanOpenEds", 1, 0, &err, dir));
  EXPECT_TRUE(err.empty());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(dir + L"/QRVCanOpenEdsV1.00.eds", bytes));
  const std::string text(bytes.begin(), bytes.end());
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // check.
  EXPECT_EQ(text.rfind("[FileInfo]\nCreatedBy=VOR\n", 0), 0u);
  EXPECT_NE(text.find("ModificationDate=03-07-2025\n"), std::string::npos);
  EXPECT_NE(text.find("[ManufacturerObjects]"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // A second export overwrites the file.
  ASSERT_TRUE(ExportAfeEds(L"QRVCanOpenEds", 1, 0, &err, dir));
  std::vector<uint8_t> again;
  ASSERT_TRUE(ReadWholeFile(dir + L"/QRVCanOpenEdsV1.00.eds", again));
  // Equal bytes also show that the second export replaced the content and did not append to it.
  // The pinned date keeps the two comparable.
  EXPECT_EQ(again, bytes);
  // A folder that cannot exist: reported, not shown as written.
  EXPECT_FALSE(ExportAfeEds(L"QRVCanOpenEds", 1, 0, &err, L"/proc/no-such-folder"));
  EXPECT_FALSE(err.empty());
  // img is local to this test, so the line gets its global images back before the vector is freed.
  DevSetLineImages(DictLine::Afe, DevGlobalLineImages(DictLine::Afe));
  SetEdsDateSource(nullptr);
  GlobvarDone();
}

}  // namespace
