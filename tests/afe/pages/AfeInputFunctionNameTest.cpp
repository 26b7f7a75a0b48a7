// The function names of the AFE digital inputs, as the input pages and the
// print list will show them: terminal and Modbus set-up words, the analog
// terminals switched to digital use by "Flags QRV", codes beyond the
// offered functions, inputs beyond I.10, the buffer limit and the language.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "afe/model/AfeDefaultData.h"
#include "afe/tree/AfePageTree.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"

namespace {

constexpr uint32_t kFlagsAt = 224;   // "Flags QRV"; bits 1..3: I.8..I.10 digital
constexpr uint32_t kIoAt = 162;      // terminal set-up word of I.0
constexpr uint32_t kModbusAt = 2154; // Modbus set-up word of I.0
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0x808080;

enum class Set { Io, Modbus };

struct Case {
  const char* what;
  Set set;
  unsigned input;
  uint8_t useBits;      // bits 1..3 of the flags' low byte
  uint16_t ioWord;      // word of the input in the terminal set-up
  uint16_t modbusWord;  // and in the Modbus set-up
  unsigned language;
  const wchar_t* text;
  uint32_t colour;
};

const Case kCases[] = {
    {"offered terminal code", Set::Io, 0, 0, 1, 3, 0, L" Power on", kBlack},
    {"last offered code", Set::Io, 5, 0, 3, 0, 0, L" Reset Allarmi", kBlack},
    {"code 0", Set::Io, 2, 0, 0, 1, 0, L" -----", kGrey},
    {"row beyond the offered ones", Set::Io, 6, 0, 4, 1, 0, L" -----", kGrey},
    {"code beyond the table", Set::Io, 7, 0, 200, 1, 0, L" -----", kGrey},
    {"only the low byte is the code", Set::Io, 4, 0, 0x0302, 0, 0, L" Power on / Reset", kBlack},
    {"high byte alone is code 0", Set::Io, 3, 0, 0x0100, 0, 0, L" -----", kGrey},
    {"I.8 analog", Set::Io, 8, 0x0C, 1, 1, 0, L"In. Analogico 1", kBlack},
    {"I.8 digital by bit 1", Set::Io, 8, 0x02, 1, 3, 0, L" Power on", kBlack},
    {"I.9 analog whatever its code", Set::Io, 9, 0x0A, 200, 200, 0, L"In. Analogico 2", kBlack},
    {"I.9 digital by bit 2", Set::Io, 9, 0x04, 3, 0, 0, L" Reset Allarmi", kBlack},
    {"I.10 analog", Set::Io, 10, 0x06, 2, 2, 0, L"In. Analogico 3", kBlack},
    {"I.10 digital by bit 3", Set::Io, 10, 0x08, 0, 2, 0, L" -----", kGrey},
    {"I.11 has no name", Set::Io, 11, 0x0E, 1, 1, 0, L"", kBlack},
    {"far input", Set::Modbus, 1000, 0x0E, 1, 1, 0, L"", kBlack},
    {"Modbus code 1", Set::Modbus, 0, 0, 3, 1, 0, L" Potenza On/Off", kBlack},
    {"Modbus code 2", Set::Modbus, 7, 0, 1, 2, 0, L" Fault reset", kBlack},
    {"Modbus code 3", Set::Modbus, 1, 0, 0, 3, 0, L" Power/Reset", kBlack},
    {"Modbus row beyond the offered ones", Set::Modbus, 2, 0, 1, 5, 0, L" -----", kGrey},
    {"Modbus code 0", Set::Modbus, 3, 0, 1, 0, 0, L" -----", kGrey},
    {"Modbus I.10 digital", Set::Modbus, 10, 0x08, 0, 0x0402, 0, L" Fault reset", kBlack},
    {"Modbus I.8 analog", Set::Modbus, 8, 0x0C, 1, 1, 0, L"In. Analogico 1", kBlack},
    {"English terminal name", Set::Io, 5, 0, 3, 0, 1, L" Reset Alarm", kBlack},
    {"English Modbus name", Set::Modbus, 4, 0, 0, 1, 1, L" Power On", kBlack},
    {"English analog name", Set::Io, 9, 0, 1, 1, 1, L"Analog Input 2", kBlack},
    {"French terminal name", Set::Io, 0, 0, 1, 0, 2, L" Mise sous tension", kBlack},
    {"Chinese Modbus name", Set::Modbus, 0, 0, 0, 2, 3, L" 故障复位", kBlack},
};

class AfeInputFunctionNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLanguage_ = Settings.UiLanguage;
    AfeSetDefaultDriveData(image_.data(), 0, 0);
  }
  void TearDown() override { Settings.UiLanguage = savedLanguage_; }

  // The words of input n; the other bits of the flag word stay as they are.
  void Put(const Case& c) {
    image_[kFlagsAt] = static_cast<uint8_t>((image_[kFlagsAt] & ~0x0E) | c.useBits);
    image_[kFlagsAt + 1] |= 0x0E;  // the high byte holds no input use
    if (c.input < 11) {
      byteorder::PutLe16(image_.data() + kIoAt + 2 * c.input, c.ioWord);
      byteorder::PutLe16(image_.data() + kModbusAt + 2 * c.input, c.modbusWord);
    }
  }

  wchar_t* Name(Set set, unsigned input, uint32_t& colour, wchar_t* buffer, uint32_t size) {
    return set == Set::Io ? AfeIoInputFunctionName(image_.data(), input, colour, buffer, size)
                          : AfeInputFunctionName(image_.data(), input, colour, buffer, size);
  }

  std::vector<uint8_t> image_ = std::vector<uint8_t>(kDriveImageSize);
  uint8_t savedLanguage_ = 0;
};

TEST_F(AfeInputFunctionNameTest, TextAndColourOfEachCase) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Put(c);
    Settings.UiLanguage = static_cast<uint8_t>(c.language);
    wchar_t buffer[40];
    std::wmemset(buffer, L'X', 40);
    uint32_t colour = 0x123456;
    EXPECT_EQ(Name(c.set, c.input, colour, buffer, sizeof buffer), buffer);
    EXPECT_EQ(std::wstring(buffer), c.text);
    EXPECT_EQ(colour, c.colour);
    // The rest of the buffer is cleared, not left with old characters.
    for (std::size_t i = std::wcslen(c.text); i < 40; ++i) ASSERT_EQ(buffer[i], L'\0') << i;
  }
}

TEST_F(AfeInputFunctionNameTest, TextIsCutToTheBufferAndEndsWithZero) {
  Settings.UiLanguage = 0;
  byteorder::PutLe16(image_.data() + kIoAt, 2);  // " Power on / Reset"
  struct Cut {
    uint32_t size;  // bytes
    const wchar_t* text;
  };
  const Cut cuts[] = {
      {8 * sizeof(wchar_t), L" Power "},
      {8 * sizeof(wchar_t) + 1, L" Power "},  // an odd byte holds no character
      {2 * sizeof(wchar_t), L" "},
      {1 * sizeof(wchar_t), L""},
      {18 * sizeof(wchar_t), L" Power on / Reset"},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.size);
    wchar_t buffer[20];
    std::wmemset(buffer, L'X', 20);
    uint32_t colour = 1;
    AfeIoInputFunctionName(image_.data(), 0, colour, buffer, c.size);
    EXPECT_EQ(std::wstring(buffer), c.text);
    EXPECT_EQ(colour, kBlack);
    const std::size_t cap = c.size / sizeof(wchar_t);
    // Nothing is written beyond the size given.
    for (std::size_t i = cap; i < 20; ++i) ASSERT_EQ(buffer[i], L'X') << i;
  }
  // No room at all: the buffer is not touched.
  wchar_t buffer[2] = {L'X', L'X'};
  uint32_t colour = 1;
  AfeIoInputFunctionName(image_.data(), 0, colour, buffer, 0);
  EXPECT_EQ(buffer[0], L'X');
}

}  // namespace
