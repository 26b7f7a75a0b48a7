// What each line stamps into the factor files it saves: the identity of the
// line's drive (the AFE line, entered through the main form's line switch,
// carries the VC2 identity), the file kind and the record, each line started
// as the program starts it, the file written by the program's save. The
// whole file is pinned by its checksum, so a change of a line's identity or
// header shows here.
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

TEST_F(FactorFileLinesTest, EachLineStampsItsDriveIdentityIntoTheFactorFile) {
  struct Case {
    const char* Name;
    uint8_t Type;
    const char* Model;  // the identity's model name
    uint8_t Family;
    uint64_t Sum;
  };
  const Case cases[] = {
      {"VC1", kDeviceVc1, "KELVO", 2, 3694056904109262441ull},
      {"VC2 USB", kDeviceVc2Usb, "KELVO EVO", 4, 15892433763318043263ull},
      {"VC2 Ethernet", kDeviceVc2Ethernet, "ZEB", 7, 539636086869037509ull},  // the Ethernet line's one model
      // The same bytes as the VC2 line it was entered from.
      {"AFE", kDeviceAfe, "KELVO EVO", 4, 15892433763318043263ull},
  };
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("fvs_factor_lines_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    StartOn(c.Type);
    ASSERT_EQ(Settings.DeviceType, c.Type);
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
  }
  fs::remove_all(dir);
}

}  // namespace
