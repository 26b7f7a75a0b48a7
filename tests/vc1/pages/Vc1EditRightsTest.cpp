// The pages' edit rights as the VC1 frame composes them from the link
// flags, the drive's status flags and the remote flags.
#include <gtest/gtest.h>

#include "core/LinkRecords.h"
#include "vc1/main/VC1FrmMain.h"

namespace {

TEST(Vc1EditRights, ComposedFromLinkStatusAndRemoteFlags) {
  constexpr uint8_t up = VC1_LF0_LINKED | VC1_LF0_COMPATIBLE;
  const struct {
    uint8_t flags0, flags1;
    uint16_t status;
    uint8_t remote;
    uint16_t rights;
  } cases[] = {
      {up, VC1_LF1_READ_LISTS, 0x0000, 0x00, 0x01},
      {up, VC1_LF1_READ_LISTS, 0x0020, 0x00, 0x03},  // power on
      {up, VC1_LF1_READ_LISTS, 0x0060, 0x00, 0x07},  // and status bit 6
      {up, VC1_LF1_READ_LISTS, 0xFF9F, 0x00, 0x01},  // other status bits are not rights
      {up, VC1_LF1_READ_LISTS, 0x0000, 0x08, 0x09},  // the PC commands the drive
      {up, VC1_LF1_READ_LISTS, 0x0000, 0xF7, 0x01},  // other remote bits are not rights
      {up, 0, 0x0060, 0x08, 0x00},                    // image not read yet
      {VC1_LF0_LINKED, VC1_LF1_READ_LISTS, 0x0060, 0x08, 0x00},      // another firmware
      {VC1_LF0_COMPATIBLE, VC1_LF1_READ_LISTS, 0x0060, 0x08, 0x00},  // link lost
  };
  for (const auto& c : cases)
    EXPECT_EQ(Vc1ComposeEditRights(c.flags0, c.flags1, c.status, c.remote), c.rights)
        << std::hex << int(c.flags0) << " " << int(c.flags1) << " " << c.status << " " << int(c.remote);
}

}  // namespace
