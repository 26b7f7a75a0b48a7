// The CiA 402 factor page as the user reaches it: the VC1 frame connected
// to the simulated drive under CANopen control, "Fattori" opened from
// "CanOpen CiA402", "Calcola fattori" and "Aggiorna" in its result window:
// the factors of a belt axis in millimetres reach the drive's 6093h, 6094h
// and 6097h fields, in that order.
#include "core/Factor.h"
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/factor/Vc1FactorPages.h"
#include "vc1/pages/Vc1PageUnits.h"

using namespace vc1frame;

namespace {

class FactorFrame : public Vc1FrameTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      img[vc1off::ControlType] = 0;  // CANopen control, drive order
      img[vc1off::ControlType + 1] = 2;
    });
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;
    sim->SetStatus(st);
  }
  // After the settings were loaded.
  static void BeltAxisInMillimetres() {
    FactorAppRecord& r = Settings.FactorApp[0];
    FactorAppDefaults(r);
    r.AppType = 2;  // conveyor belt, flat
    r.BeltPulleyDiameter = 50000;  // 50 mm
    r.LinearUnitIndex = 1;  // mm
    r.PositionChoice = r.VelocityChoice = r.AccelerationChoice = 0;
  }
  static TTreeNode* Entry(TTreeView* tree, const wchar_t* parent, const wchar_t* caption) {
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
      if (n->GetText() == caption && n->Parent && n->Parent->GetText() == parent) return n;
    return nullptr;
  }
};

TEST_F(FactorFrame, ComputedFactorsOfALinearAxisReachTheDriveInFieldOrder) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  BeltAxisInMillimetres();
  ConnectOnline();
  TTreeNode* node = Entry(f->TreeView_menu, L"CanOpen CiA402", L"Fattori");
  ASSERT_NE(node, nullptr);
  UiTest::SelectTreeNode(f->TreeView_menu, node);
  TVC2Frame_factor* page = VC1Frame_CanDS402_Factor(0);
  ASSERT_NE(page, nullptr) << "the page replaces the stub";
  EXPECT_EQ(Vc1StubPageInstance("VC1Frm_CanDS402_Factor", 0), nullptr);
  EXPECT_EQ(page->Panel_unita_pos_mis_mot->Caption(), L"mm");

  double r[6] = {};
  const uint16_t motorType = Vc1ImageU16(_VC1.DriveImage[0], Vc1Fields::kMotorType.offset);
  ASSERT_TRUE(ComputePositionFactor(r[0], r[1], motorType, 0));
  ASSERT_TRUE(ComputeVelocityFactor(r[2], r[3], motorType, 0));
  ASSERT_TRUE(ComputeAccelerationFactor(r[4], r[5], motorType, 0));

  sim->ClearImageWrites();
  UiTest::MessageBoxRecorder answers;
  answers.Answers.push_back(kIdOk);  // "Factors data will be overwritten !"
  bool shown = false;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    // The queue's wait window closes by itself.
    auto* w = dynamic_cast<TVC2Form_can_factor_tool*>(&form);
    if (!w) return;
    shown = true;
    ASSERT_TRUE(PumpUntil([&] { return w->BitBtn_aggiorna->Enabled(); }, 5000));
    UiTest::Click(w->BitBtn_aggiorna);
  });
  UiTest::Click(page->BitBtn_calcola_fattori);
  EXPECT_TRUE(shown);
  const uint16_t fields[6] = {2144, 2148, 2156, 2160, 2168, 2172};
  ASSERT_TRUE(PumpUntil([&] { return sim->ImageWrites().size() >= 6; }, 10000));
  const auto writes = sim->ImageWrites();
  ASSERT_EQ(writes.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(writes[i].offset, fields[i]) << i;
    EXPECT_EQ(writes[i].value, static_cast<uint32_t>(FactorShownValue(r[i]))) << i;
  }
  EXPECT_EQ(answers.Last().Text, L"Fattori aggiornati !");
}

}  // namespace
