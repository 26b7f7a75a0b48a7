// Import of a cam table from a text file: the grammar, the row numbers of
// the messages and the cam data an accepted file gives.
#include <cstring>
#include <string>

#include "cam/CamData.h"
#include "cam/CamFile.h"
#include "tests/cam/CamFixture.h"

namespace {

// Feeds small text tables to the importer and checks the cam data or the message that comes out.
// Import writes the text to a file, zeroes the buffer and the message log and runs ImportCamText;
// Data then copies the cam data out of the buffer. A row is a whole number from 0 to 65535 ended
// by CR LF, and a table has at most 800 of them.
class CamImportTest : public CamTest {
 protected:
  // Imports text from a file as the editor does; the buffer starts cleared.
  bool Import(const std::string& text) {
    const UnicodeString path = Path(L"table.txt");
    Write(path, std::vector<uint8_t>(text.begin(), text.end()));
    // Starting from zeros lets the refusal test recognise an untouched buffer by finding only
    // zeros.
    buffer_.assign(kCamFileBytes, 0);
    CoreMessages().clear();
    return ImportCamText(path, buffer_.data());
  }
  CamData Data() const {
    CamData d;
    std::memcpy(&d, buffer_.data() + kCamFileDataOffset, sizeof d);
    return d;
  }
  std::vector<uint8_t> buffer_;
};

TEST_F(CamImportTest, TwoLinesGiveCamOneAndSixteenZeroPointsInTheOtherCams) {
  ASSERT_TRUE(Import("100\r\n200\r\n"));
  const CamData d = Data();
  EXPECT_EQ(d.PointCounts[0], 2);
  // The table fills cam 1 only; the other seven get 16 points each, so 1024 - 2 - 7 * 16 = 910
  // stay free.
  for (unsigned k = 1; k < 8; ++k) EXPECT_EQ(d.PointCounts[k], 16);
  EXPECT_EQ(d.PointPool[0], 100);
  EXPECT_EQ(d.PointPool[1], 200);
  for (unsigned i = 2; i < kCamPoolPoints; ++i) ASSERT_EQ(d.PointPool[i], 0);
  EXPECT_EQ(CamFreePoints(d), 910);
  EXPECT_TRUE(CoreMessages().empty());
}

TEST_F(CamImportTest, AcceptedForms) {
  struct Case {
    const char* text;
    std::vector<uint16_t> points;
  };
  // An empty file is a cam without points, not an error. Several blanks or tabs may stand before a
  // number, but only one after it.
  const Case cases[] = {
      {"", {}},
      {" \t 5\t\r\n", {5}},
      {"65535 \r\n0\r\n", {65535, 0}},
      {"007\r\n", {7}},
      {"7\r\n8", {7, 8}},   // the last line without CR LF keeps its value
      {"7\r\n8 ", {7, 8}},
      {"7\r\n8\r", {7, 8}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Import(c.text)) << c.text;
    const CamData d = Data();
    ASSERT_EQ(d.PointCounts[0], c.points.size()) << c.text;
    for (size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(d.PointPool[i], c.points[i]) << c.text;
  }
}

TEST_F(CamImportTest, RefusedFormsTellTheRowAndLeaveTheBufferAsItWas) {
  struct Case {
    std::string text;
    const wchar_t* message;
  };
  std::string many;
  // One row more than the limit. The message names row 800, the last that fits, not 801.
  for (int i = 0; i < 801; ++i) many += std::to_string(i) + "\r\n";
  std::string full;
  for (int i = 0; i < 800; ++i) full += "1\r\n";
  // After 800 full rows any further text counts as too many points, so the x in the second such
  // case is not reported as a bad number. Two blanks after a number, an empty row, a sign, a
  // decimal point and a line feed without its CR are all number errors.
  const Case cases[] = {
      {"65536\r\n", L"Riga: 1 - Overflow valore numerico!"},
      {"1\r\n999999\r\n", L"Riga: 2 - Overflow valore numerico!"},
      {many, L"Riga: 800 - Overflow max punti camma!"},
      {full + " x", L"Riga: 800 - Overflow max punti camma!"},
      {"1  \r\n", L"Riga: 1 - Errore valore numerico!"},
      {"\r\n", L"Riga: 1 - Errore valore numerico!"},
      {"1\r\n\r\n", L"Riga: 2 - Errore valore numerico!"},
      {"1 2\r\n", L"Riga: 1 - Errore valore numerico!"},
      {"-1\r\n", L"Riga: 1 - Errore valore numerico!"},
      {"1.5\r\n", L"Riga: 1 - Errore valore numerico!"},
      {"1\n", L"Riga: 1 - Errore valore numerico!"},
      {"1\r\n2\r\r\n", L"Riga: 2 - Errore valore numerico!"},
      {"5\r\n6\r\n#", L"Riga: 3 - Errore valore numerico!"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Import(c.text)) << c.text.substr(0, 20);
    ASSERT_EQ(CoreMessages().size(), 1u);
    EXPECT_EQ(CoreMessages()[0].Text, c.message) << c.text.substr(0, 20);
    EXPECT_EQ(CoreMessages()[0].Caption, L"Attenzione");
    for (uint8_t b : buffer_) ASSERT_EQ(b, 0);
  }
  // Exactly 800 rows pass, so the limit itself is allowed.
  ASSERT_TRUE(Import(full));
  EXPECT_EQ(Data().PointCounts[0], 800);
}

TEST_F(CamImportTest, MessagesInEveryLanguage) {
  const wchar_t* expected[4] = {L"Riga: 1 - Errore valore numerico!", L"Row: 1 - Number value error!",
                                L"Ligne: 1 - Erreur de valeur numérique!", L"行: 1 - 数值错误!"};
  // Import empties the log each time, so one message per language is expected, not a growing
  // number.
  for (uint8_t lang = 0; lang < 4; ++lang) {
    Settings.UiLanguage = lang;
    EXPECT_FALSE(Import("x\r\n"));
    ASSERT_EQ(CoreMessages().size(), 1u);
    EXPECT_EQ(CoreMessages()[0].Text, expected[lang]);
  }
}

}  // namespace
