// What each line stamps into the factor files it saves: the identity of the
// line's drive (the AFE line, entered through the main form's line switch,
// carries the VC2 identity), the file kind and the record, each line started
// as the program starts it, the file written by the program's save. The
// whole file is pinned by its checksum, so a change of a line's identity or
// header shows here. The pole pitch of a linear motor is read from the
// line's own images.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "core/Factor.h"
#include "core/FileRecords.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc1/main/VC1FrmMain.h"

namespace {

uint64_t Fnv1a(const std::vector<uint8_t>& b) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t c : b) h = (h ^ c) * 1099511628211ull;
  return h;
}

class FactorFileLinesTest : public Vc2FrameTest {
 protected:
  // The line of a device type as a user reaches it: VC1 and VC2 started on
  // it, the AFE line through the main form's line switch from VC2 over USB.
  void StartOn(uint8_t type) {
    // Drive model 0: the VC2 identity differs from the Ethernet line's.
    Start(type == kDeviceAfe ? uint8_t{kDeviceVc2Usb} : type, 0);
    if (type != kDeviceAfe) return;
    Settings.DeviceType = kDeviceAfe;
    form_->Timer_check->Enabled = true;
    ASSERT_TRUE(PumpUntil([&] { return form_->Frame(LINE_AFE) != nullptr; }, 10000));
    UiTest::ProcessMessagesFor(200);
  }
};

TEST_F(FactorFileLinesTest, EachLineGivesItsFactorFilesItsIdentityAndItsPolePitch) {
  struct Case {
    const char* Name;
    uint8_t Type;
    const char* Model;  // the identity's model name
    uint8_t Family;
    uint64_t Sum;
    const IdentityRecord* const* Identity;  // the line record's identity, which the save copies
    uint8_t* (*Image)(unsigned view);        // the images that hold the pole pitch, and where
    unsigned PitchAt;
  };
  auto vc1 = [](unsigned view) -> uint8_t* { return _VC1.DriveImage[view]; };
  auto vc2 = [](unsigned view) -> uint8_t* { return _VC2.DriveImage[view]; };
  const Case cases[] = {
      {"VC1", kDeviceVc1, "KELVO", 2, 3694056904109262441ull, &_VC1.CurrentIdentity, vc1, 124},
      {"VC2 USB", kDeviceVc2Usb, "KELVO EVO", 4, 15892433763318043263ull, &_VC2.CurrentIdentity, vc2, 200},
      // The Ethernet line's one model.
      {"VC2 Ethernet", kDeviceVc2Ethernet, "ZEB", 7, 539636086869037509ull, &_VC2.CurrentIdentity, vc2, 200},
      // The same bytes as the VC2 line it was entered from.
      {"AFE", kDeviceAfe, "KELVO EVO", 4, 15892433763318043263ull, &_VC2.CurrentIdentity, vc2, 200},
  };
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("fvs_factor_lines_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    StartOn(c.Type);
    ASSERT_EQ(Settings.DeviceType, c.Type);
    ASSERT_NE(*c.Identity, nullptr);
    const IdentityRecord before = **c.Identity;
    FactorAppRecord r{};
    FactorAppDefaults(r);
    r.PositionChoice = 7;
    const fs::path file = dir / (std::string(c.Name) + ".ftl");
    ASSERT_TRUE(SaveFactorFile(file.wstring(), r));
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), kFactorFileSize);
    IdentityRecord id{};
    std::memcpy(&id, bytes.data() + 1, sizeof id);
    const std::string model(id.ModelName, strnlen(id.ModelName, sizeof id.ModelName));
    EXPECT_EQ(model, c.Model);
    EXPECT_EQ(id.FamilyCode, c.Family);
    EXPECT_EQ(bytes[19], FILE_KIND_FACTOR);
    EXPECT_EQ(Fnv1a(bytes), c.Sum);
    // The pole pitch of a linear motor comes from the line's images, per view.
    for (unsigned view = 0; view < 2; ++view) {
      const int32_t pitch = 5000 + 2000 * static_cast<int32_t>(view);
      std::memcpy(c.Image(view) + c.PitchAt, &pitch, 4);
      EXPECT_EQ(DefaultFactorValue(view), pitch) << "view " << view;
    }
    EXPECT_EQ(std::memcmp(&before, *c.Identity, sizeof before), 0) << "the static identity itself is not touched";
  }
  fs::remove_all(dir);
}

}  // namespace
