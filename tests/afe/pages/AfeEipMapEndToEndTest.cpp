// The EtherNet/IP map pages end to end: the main form switched to the AFE
// line, the simulated AFE under EtherNet/IP (ControlSource 6) plugged into
// the USB layer and connected with the frame's own button. A custom map
// edited in the editor opened by the custom page's button and sent is what
// the drive's image then holds at 3536..3635; the active map page opened
// from its node shows the map the drive reports. Also run against the
// simulated AFE that knows only the keys a real one knows (KnownKeys.*).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "afe/fieldbus/eip/Afefrm_EIP_MapCustom.h"
#include "afe/fieldbus/eip/Afefrm_Eip_MapActive.h"
#include "afe/tree/AfePageTree.h"
#include "core/Globvar.h"
#include "dict/AfeFields.h"
#include "tests/afe/pages/AfeMapEditorRun.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/support_pages/MapRecords.h"

using namespace maptest;

namespace {

constexpr uint32_t kMap = 3536;      // EipAssemblyMap in the AFE image
constexpr uint32_t kActiveMap = 1124;  // AfeActiveMap in the live values

using AfeEipMapEndToEnd = AfeUsbFrameTest;

TEST_F(AfeEipMapEndToEnd, AnEditedMapReachesTheDriveAndTheActivePageShowsTheReportedOne) {
  sim_.SetImageU16(AfeFields::kControlSource.offset, 6);  // EtherNet/IP
  sim_.WriteLive(kActiveMap, MapRecord({0x6464}, {0x6465, 0x646D}));
  ASSERT_TRUE(StartConnected());
  ASSERT_TRUE(Pump([this] { return AfeFindTreeNode(Tree(), &AfeEipCustomMapNode()) != nullptr; }));

  Open(AfeEipCustomMapNode());
  TAfeFrame_EIP_MapCustom* custom = AfeFrame_EIP_MapCustom(0);
  ASSERT_NE(custom, nullptr);
  uint16_t added = 0;
  ASSERT_TRUE(RunMapEditor(custom, [&](TTelegramMapEditor& e) {
    // The all-zero map opened with its defaults; one more actual value.
    auto& act = e.List[kMapActList];
    const std::vector<MapCandidate> cand = e.Candidates(kMapActList);
    for (std::size_t i = 0; i < cand.size() && !added; ++i) {
      if (cand[i].mapped) continue;
      UiTest::ClickCell(act.AllPar, 1, static_cast<int>(i) + 1);
      UiTest::ClickCell(act.MapPar, 1, e.Model().Count(kMapActList) + 1);
      UiTest::Click(act.Right);
      added = static_cast<uint16_t>(cand[i].id);
    }
    UiTest::Click(e.BitBtn_invia);
  }));
  ASSERT_NE(added, 0);
  const std::vector<uint8_t> expected = MapRecord({0x6464}, {0x6465, 0x646D, added});
  EXPECT_TRUE(Pump([&] { return sim_.ReadImage(kMap, 100) == expected; }));
  EXPECT_EQ(std::vector<uint8_t>(_AFE.DriveImage[0] + kMap, _AFE.DriveImage[0] + kMap + 100), expected);

  Open(AfeEipActiveMapNode());
  TAfeFrame_Eip_MapActive* active = AfeFrame_Eip_MapActive(0);
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(Pump([active] {
    return active->StringGrid_MapParSet->Cells[1][1] == L"[100,1,100]" &&
           active->StringGrid_MapParMis->Cells[1][2] == L"[100,1,109]" &&
           active->Panel_NumSet_dat->Caption() == L"1" && active->Panel_NumMis_dat->Caption() == L"2";
  })) << WideToUtf8(UnicodeString(active->StringGrid_MapParSet->Cells[1][1])) << " "
      << WideToUtf8(active->Panel_NumMis_dat->Caption());
}

}  // namespace
