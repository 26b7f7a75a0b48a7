// The oscilloscope as the VC2 main frame opens it, against the simulated
// drive over USB: the frame's model set-up picks the catalogue of the
// drive's model, the capture request names that catalogue's signals, a
// reconnection to a linear motor changes the speed scale of the open
// window, and the drive refuses a signal its model does not have.
#include "scope/Oscx/Oscx.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscHooks.h"
#include "scope/core/OscSignals.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/commissioning/Vc2pos_quote_test.h"
#include "vc2/files/Form_DrvDizObj.h"

namespace {

bool NormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }

const OscSignalDescriptor* CurrentSignal(uint16_t id) {
  const uint16_t i = FindSignalById(_OscxVar.Catalogue, _OscxVar.CatalogueCount, id);
  return i < _OscxVar.CatalogueCount ? &_OscxVar.Catalogue[i] : nullptr;
}

class Vc2FrameScope : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    OscSortCatalogues();  // once per run; kept as sorted here
    for (int n = 1; n <= 4; ++n) saved_[n - 1].assign(OscCatalogue(n), OscCatalogue(n) + OscCatalogueCount(n));
    sim_.SetStatusBit(9, 1, true);
  }
  void TearDown() override {
    OscxCloseWindow();
    FreePosQuoteTestForm();
    _OscxVar.CaptureRunning.store(0);
    for (int n = 1; n <= 4; ++n)
      if (!saved_[n - 1].empty()) std::copy(saved_[n - 1].begin(), saved_[n - 1].end(), OscCatalogue(n));
    OscSelectCatalogue(1);
    Vc2FrameTest::TearDown();
  }

  bool Connect(uint8_t settingsModel) {
    if (!sim_.StartUsb()) return false;
    Start(1, settingsModel);
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil(NormalCom);
  }
  bool OpenScope() {
    UiTest::Click(Frame()->BitBtn_oscx);
    return Form_Oscx != nullptr && Form_Oscx->Visible();
  }
  bool StartCapture() {
    if (!PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); })) return false;
    UiTest::Click(Form_Oscx->BitBtn_cmp_start);
    return true;
  }

  TSimVc2Drive sim_;
  std::vector<OscSignalDescriptor> saved_[4];
};

}  // namespace

TEST_F(Vc2FrameScope, ADriveOfModelBits0x10OffersCatalogueThreeAndItsCodesReachTheDrive) {
  // The settings name a KELVO EVO; the drive's identity says model bits 0x10.
  ASSERT_TRUE(Connect(0));
  ASSERT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0x10);
  ASSERT_TRUE(OpenScope());
  EXPECT_EQ(Form_Oscx->ComboBox_CH[0]->Items->GetCount(), 153);
  const uint16_t idRef = FindSignalById(OscCatalogue(3), OscCatalogueCount(3), 140);
  ASSERT_EQ(std::wstring(OscCatalogue(3)[idRef].Name[0]), L"Corrente Id rif.");
  Form_Oscx->ComboBox_CH[0]->UserSelect(idRef);
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[0].SignalId, 140);
  ASSERT_TRUE(StartCapture());
  ASSERT_TRUE(PumpUntil([&] { return sim_.ScopeRunning(); }));
  EXPECT_EQ(sim_.ScopeSignals()[0], 140);
  EXPECT_EQ(sim_.ScopeSignals()[1], 2);  // measured speed, the same id in every catalogue
  EXPECT_EQ(sim_.ScopeRefused(), 0u);
}

TEST_F(Vc2FrameScope, AModelChangeWithTheWindowOpenListsTheNewCatalogue) {
  sim_.SetDeviceCode(787556);  // KELVO EVO: model bits 0
  ASSERT_TRUE(Connect(2));
  ASSERT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0);
  ASSERT_TRUE(OpenScope());
  EXPECT_EQ(Form_Oscx->ComboBox_CH[0]->Items->GetCount(), 139);
  // Another drive on the same cable: its identity names model bits 0x10.
  UiTest::Click(Frame()->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([&] { return Frame()->AlarmPanelText == L"COM-Off"; }, 3000));
  sim_.SetDeviceCode(787600);
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(NormalCom));
  ASSERT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0x10);
  ASSERT_NE(Form_Oscx, nullptr);
  for (TComboBox* box : Form_Oscx->ComboBox_CH) EXPECT_EQ(box->Items->GetCount(), 153);
  for (int c = 0; c < 4; ++c) {
    const OscChannelRecord& r = _OscxVar.LiveConfig.Channel[c];
    EXPECT_EQ(Form_Oscx->ComboBox_CH[c]->ItemIndex(), r.SignalIndex);
    EXPECT_EQ(r.SignalId, OscCatalogue(3)[r.SignalIndex].Id);
  }
}

TEST_F(Vc2FrameScope, AReconnectionToALinearMotorScalesTheSpeedsOfTheOpenWindow) {
  ASSERT_TRUE(Connect(2));
  ASSERT_TRUE(OpenScope());
  ASSERT_NE(CurrentSignal(2), nullptr);
  EXPECT_EQ(CurrentSignal(2)->Numerator, 600000u);
  EXPECT_EQ(CurrentSignal(2)->Denominator, 65536u);

  UiTest::Click(Frame()->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([&] { return Frame()->AlarmPanelText == L"COM-Off"; }, 3000));
  sim_.SetImageU16(218, 1);      // linear motor
  sim_.SetImageU32(200, 32000);  // pole pitch
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(NormalCom));
  ASSERT_NE(Form_Oscx, nullptr);
  EXPECT_EQ(CurrentSignal(2)->Numerator, 3200000u);
  EXPECT_EQ(CurrentSignal(2)->Denominator, 655360u);
  EXPECT_EQ(CurrentSignal(2)->Decimals, 1);
  // Channel 2 shows the measured speed: its decimals follow.
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[1].SignalIndex, CurrentSignal(2) - _OscxVar.Catalogue);
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[1].Decimals, 1);
}

TEST_F(Vc2FrameScope, TheDriveRefusesASignalItsModelDoesNotHave) {
  sim_.SetDeviceCode(787556);  // KELVO EVO: signals up to id 140
  ASSERT_TRUE(Connect(0));
  ASSERT_TRUE(OpenScope());
  // The catalogue of another model, as a frame that forgot the model would
  // leave it: "Enc thx" is id 153 there.
  OscxSelectDriveModel(1, 0x10);
  const uint16_t encThx = FindSignalById(OscCatalogue(3), OscCatalogueCount(3), 153);
  Form_Oscx->ComboBox_CH[0]->UserSelect(encThx);
  sim_.ClearLog();
  ASSERT_TRUE(StartCapture());
  ASSERT_TRUE(PumpUntil([&] { return sim_.ScopeRefused() > 0; }));
  EXPECT_FALSE(sim_.ScopeRunning());
}

TEST_F(Vc2FrameScope, TheFramesScopeButtonHidesThePositioningTest) {
  sim_.SetImageU16(218, 0);
  ASSERT_TRUE(Connect(2));
  ASSERT_TRUE(OpenScope());
  UiTest::Click(Form_Oscx->BitBtn_pos_test);
  ASSERT_NE(VC2Form_pos_quote_test, nullptr);
  ASSERT_TRUE(VC2Form_pos_quote_test->Visible());
  UiTest::Click(Frame()->BitBtn_oscx);
  ASSERT_NE(VC2Form_pos_quote_test, nullptr);  // hidden, not closed
  EXPECT_FALSE(VC2Form_pos_quote_test->Visible());
  EXPECT_TRUE(Form_Oscx->Visible());
}

namespace {

// The grid row of the block's field at a byte offset.
int OscSettingsRow(int offset) {
  for (int i = 0; i < DizOscFieldCount(); ++i)
    if (DizOscFieldAt(i).offset == offset) return i + 1;
  return 0;
}

void TypeInto(TStringGrid* g, int row, const std::wstring& text) {
  UiTest::ClickCell(g, 1, row);
  for (wchar_t ch : text) UiTest::PressChar(g, ch);
  UiTest::PressKey(g, VK_RETURN);
}

}  // namespace

TEST_F(Vc2FrameScope, TheDictionaryWindowListsTheScopeSettingsAndAChangedSignalReachesTheDrive) {
  ASSERT_TRUE(Connect(0));  // model bits 0x10: catalogue 3
  ASSERT_TRUE(OpenScope());
  ASSERT_TRUE(StartCapture());
  ASSERT_TRUE(PumpUntil([&] { return sim_.ScopeRunning(); }));
  const OscChannelRecord before = _OscxVar.LiveConfig.Channel[0];
  const uint16_t idRef = FindSignalById(OscCatalogue(3), OscCatalogueCount(3), 140);  // "Corrente Id rif."
  ASSERT_NE(idRef, before.SignalIndex);
  const uint16_t timeBefore = _OscxVar.LiveConfig.SampleTimeIndex;
  const uint16_t timeBase = timeBefore == 4 ? 5 : 4;

  std::wstring listedSignal, listedTimeBase;
  bool sendEnabled = false;
  {
    UiTest::ModalAnswerer modal([&](TForm& form) {
      auto* w = dynamic_cast<TForm_DrvDizObj*>(&form);
      if (!w) return;
      TStringGrid* g = w->StringGrid_Osc;
      const int signalRow = OscSettingsRow(14);  // channel 1's signal, 1-based
      const int timeRow = OscSettingsRow(106);   // time-base index
      listedSignal = g->Cells[1][signalRow]();
      listedTimeBase = g->Cells[1][timeRow]();
      TypeInto(g, signalRow, std::to_wstring(idRef + 1));
      TypeInto(g, timeRow, std::to_wstring(timeBase));
      sendEnabled = w->BitBtn_invia->Enabled();
      UiTest::Click(w->BitBtn_invia);
      w->ModalResult = mrCancel;
    });
    Frame()->FrameShowParameterDictionary();
  }
  // Listed from the live configuration as the window opened.
  EXPECT_EQ(listedSignal, std::to_wstring(before.SignalIndex + 1));
  EXPECT_EQ(listedTimeBase, std::to_wstring(timeBefore));
  ASSERT_TRUE(sendEnabled);
  // Taken back: the window shows the new choice and the running capture
  // starts again with it.
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[0].SignalIndex, idRef);
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[0].SignalId, 140);
  EXPECT_EQ(_OscxVar.LiveConfig.SampleTimeIndex, timeBase);
  EXPECT_EQ(Form_Oscx->ComboBox_CH[0]->ItemIndex(), idRef);
  EXPECT_EQ(Form_Oscx->ComboBox_time_cmp->ItemIndex(), timeBase);
  ASSERT_TRUE(PumpUntil([&] { return sim_.ScopeRunning() && sim_.ScopeSignals()[0] == 140; }));
  EXPECT_EQ(sim_.ScopeTimeBase(), OscTimeBaseTable(1).Entries[timeBase].Multiplier);
}
