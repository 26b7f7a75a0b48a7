// What the lines' main frames share: the firmware variant in the title (the
// VC2 and AFE frames), and the blink of the link flags' phase bits behind
// the "COM-Er" and alarm texts (both phases, both frames).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "LinesFixture.h"
#include "afe/main/AfeFrmMain.h"
#include "core/forms/MainFrameParts.h"
#include "links/FrameLinkSteps.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

using lines::LinesTest;

TEST_F(LinesTest, FirmwareVariantSuffixNamesAKnownVariantElseSpecificFirmware) {
  struct Case {
    uint8_t code;
    unsigned lang;
    std::wstring want;
  };
  const Case cases[] = {
      {0, 0, L""},
      {1, 0, L" [ 1 - GearBox with return to back position]"},
      {1, 2, L" [ 1 - GearBox with return to back position]"},
      {2, 0, L" [ 2 - Firmware specifico]"},
      {2, 1, L" [ 2 - Specific firmware]"},
      {2, 2, L" [ 2 - Firmware spécifique]"},
      {255, 3, L" [ 255 - 明确的固件]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 10 + c.lang);
    Settings.UiLanguage = static_cast<uint8_t>(c.lang);
    EXPECT_EQ(std::wstring(frameparts::FirmwareVariantSuffix(c.code)), c.want);
  }
}

struct BlinkLine {
  const char* name;
  int byte;
  uint8_t phase;
};
const BlinkLine kBlinks[] = {{"Vc2ComEr", 0, LF0_COM_ER_PHASE},
                             {"Vc2Alarm", 1, LF1_ALARM_PHASE},
                             {"AfeComEr", 0, kAfeLf0ComErPhase},
                             {"AfeAlarm", 1, kAfeLf1AlarmPhase}};

// A step comes only more than 500 ms after the last (over the tick's wrap
// too); it flips the phase bit alone.
TEST_F(LinesTest, LinkFlagBlinkStepFlipsThePhaseOnlyAfterHalfASecond) {
  for (const BlinkLine& b : kBlinks) {
    SCOPED_TRACE(b.name);
    DrvLink().LinkFlags[b.byte].store(static_cast<uint8_t>(~b.phase));
    uint32_t last = 0xFFFFFF00u;
    EXPECT_FALSE(LinkFlagBlinkStep(0xFFFFFF00u + 500, last, b.byte, b.phase));
    EXPECT_EQ(last, 0xFFFFFF00u);
    EXPECT_EQ(DrvLink().LinkFlags[b.byte].load(), static_cast<uint8_t>(~b.phase));
    EXPECT_TRUE(LinkFlagBlinkStep(0xFFFFFF00u + 501, last, b.byte, b.phase));  // past the wrap
    EXPECT_EQ(last, 0xFFFFFF00u + 501);
    EXPECT_EQ(DrvLink().LinkFlags[b.byte].load(), 0xFF);
    EXPECT_FALSE(LinkFlagBlinkStep(last + 100, last, b.byte, b.phase));
    EXPECT_TRUE(LinkFlagBlinkStep(last + 501, last, b.byte, b.phase));
    EXPECT_EQ(DrvLink().LinkFlags[b.byte].load(), static_cast<uint8_t>(~b.phase));
    DrvLink().LinkFlags[b.byte].store(0);
  }
}

}  // namespace
