// Whole data sets sent into the simulated drive through the real frame and
// link: the store-all of the close question and of the store button, the
// offline drive and motor sends with their merge rules, the default-data
// send. A send counts as done only when the drive confirmed every byte.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/DevCaption.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2FreqPwmChk.h"
#include "vc2/files/Vc2SendData.h"
#include "vc2/main/frame/FrameFixture.h"

namespace {

bool NormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }

// The block chunks the drive received, (offset, length), recorded by a
// reply hook (the drive's own log is bounded and the idle polls of an
// in-process link fill it fast).
struct ChunkLog {
  std::mutex m;
  std::vector<std::pair<uint16_t, uint16_t>> v;
  void Install(TSimVc2Drive& sim) {
    sim.SetReplyHook([this](const SimVc2Message& r, std::vector<std::vector<uint8_t>>&) {
      if (r.command != CMD_WRITE_BLOCK || r.bytes.size() < 7) return;
      std::lock_guard<std::mutex> lk(m);
      v.emplace_back(static_cast<uint16_t>(r.bytes[2] << 8 | r.bytes[3]),
                     static_cast<uint16_t>(r.bytes[4] << 8 | r.bytes[5]));
    });
  }
  std::vector<std::pair<uint16_t, uint16_t>> From(uint16_t from) {
    std::lock_guard<std::mutex> lk(m);
    std::vector<std::pair<uint16_t, uint16_t>> out;
    for (const auto& c : v)
      if (c.first >= from) out.push_back(c);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> lk(m);
    v.clear();
  }
};

std::vector<uint8_t> ToolImage(int i) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return std::vector<uint8_t>(_VC2.DriveImage[i], _VC2.DriveImage[i] + kDriveImageSize);
}

void PutTool16(int i, uint32_t off, uint16_t v) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  byteorder::PutLe16(_VC2.DriveImage[i] + off, v);
}

class Vc2SendDataTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    sim_.SetStatusBit(9, 1, true);
    chunks_.Install(sim_);
  }
  void TearDown() override {
    Vc2StoreStallMs = 15000;
    Vc2FrameTest::TearDown();
  }
  bool Connect(uint8_t model = 2) {
    if (!sim_.StartUsb()) return false;
    Start(1, model);
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil(NormalCom) && PumpUntil([] { return Vc2FrameState.DriveSizeCode != 0 || true; });
  }
  // A modal answerer for the send window: "Data Send", then wait for the
  // end of the transfer and close.
  static void SendAndClose(TForm& form) {
    if (dynamic_cast<TVC2Form_freq_pwm_chk*>(&form)) {
      form.ModalResult = mrOk;
      return;
    }
    // Other windows (the frame's wait for a read after the data changed)
    // close themselves.
    auto* f = dynamic_cast<TVC2Form_send_drive*>(&form);
    if (!f) return;
    UiTest::Click(f->BitBtn_send_all);
    PumpUntil([f] { return f->Finished; }, 8000);
    f->ModalResult = mrOk;
  }

  ChunkLog chunks_;  // outlives the drive whose hook fills it
  TSimVc2Drive sim_;
};

}  // namespace

TEST_F(Vc2SendDataTest, YesAtClosingStoresTheImageAndTheDrivesPermanentCopyEqualsIt) {
  ASSERT_TRUE(Connect());
  PutTool16(0, 1374, 2345);  // an edit that only image 0 holds
  Vc2SetUnsavedData(true);
  Settings.DriveOptions = static_cast<uint8_t>(Settings.DriveOptions & ~OPT_AUTOSAVE);
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers = {IDYES};
  UiTest::ModalAnswerer modal([](TForm&) {});
  chunks_.Clear();
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 2);
  ASSERT_EQ(boxes.Count(), 1) << boxes.Last().Text;
  EXPECT_EQ(boxes.Calls[0].Text, L"Salvare i dati?");
  const std::vector<uint8_t> img = ToolImage(0);
  const std::vector<uint8_t> saved = sim_.SavedImage();
  ASSERT_EQ(saved.size(), kDriveImageSize);
  EXPECT_TRUE(std::equal(img.begin() + 28, img.end(), saved.begin() + 28));
  EXPECT_EQ(sim_.ImageU16(1374), 2345);
  // 8156 bytes from 28 in chunks of 1014 (USB).
  const auto chunks = chunks_.From(28);
  ASSERT_EQ(chunks.size(), 9u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(chunks[i], std::make_pair(uint16_t(28 + 1014 * i), uint16_t(1014)));
  EXPECT_EQ(chunks[8], std::make_pair(uint16_t(28 + 8 * 1014), uint16_t(8156 - 8 * 1014)));
}

TEST_F(Vc2SendDataTest, ASilentDriveKeepsTheFrameOpenAndSaysSo) {
  ASSERT_TRUE(Connect());
  Vc2SetUnsavedData(true);
  Settings.DriveOptions = static_cast<uint8_t>(Settings.DriveOptions & ~OPT_AUTOSAVE);
  Vc2StoreStallMs = 1500;
  sim_.SetSilent(CMD_WRITE_BLOCK, true);
  sim_.SetSilent(CMD_REQ_BLOCK, true);
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers = {IDYES};
  UiTest::ModalAnswerer modal([](TForm&) {});
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 0);
  ASSERT_GE(boxes.Count(), 2);
  EXPECT_EQ(boxes.Last().Text, L"Dati non salvati nel drive: il drive non ha confermato la scrittura.");
  EXPECT_TRUE(Vc2UnsavedData());
}

TEST_F(Vc2SendDataTest, StoreButtonDoesNothingWithIncompatibleFirmwareAndStoresOtherwise) {
  ASSERT_TRUE(Connect());
  UiTest::ModalAnswerer modal(&SendAndClose);
  LinkFlagClear(0, LF0_FW_COMPATIBLE);
  chunks_.Clear();
  UiTest::Click(Frame()->BitBtn_invia);
  LinkFlagSet(0, LF0_FW_COMPATIBLE);
  EXPECT_EQ(modal.Calls, 0);
  EXPECT_TRUE(chunks_.From(0).empty());

  PutTool16(0, 1376, 777);
  Vc2SetUnsavedData(true);
  Frame()->BitBtn_invia->Enabled = true;
  UiTest::Click(Frame()->BitBtn_invia);
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_EQ(sim_.SavedImage()[1376] | sim_.SavedImage()[1377] << 8, 777);
  EXPECT_FALSE(Vc2UnsavedData());
  EXPECT_EQ(ToolImage(2), ToolImage(0));

  // "Yes" at closing after the button: the size code goes first, as a
  // stored variable, then the block.
  chunks_.Clear();
  Vc2SetUnsavedData(true);
  Settings.DriveOptions = static_cast<uint8_t>(Settings.DriveOptions & ~OPT_AUTOSAVE);
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers = {IDYES};
  EXPECT_EQ(Frame()->AskStoreModifiedData(), 2);
  const auto all = chunks_.From(0);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), std::make_pair(uint16_t(1), uint16_t(1)));
  EXPECT_EQ(chunks_.From(28).size(), 9u);
}

TEST_F(Vc2SendDataTest, OfflineDriveSendWritesTheFileAndKeepsWhatIsTheDrivesOwn) {
  ASSERT_TRUE(Connect());
  // Image 1: the drive's data with edits, another voltage class, generic
  // data of its own and a PWM frequency at the nominal one.
  std::vector<uint8_t> i1 = ToolImage(0);
  byteorder::PutLe16(&i1[1374], 1111);
  i1[56] = static_cast<uint8_t>((i1[56] & ~0x06) | ((((i1[56] >> 1) & 3) ^ 1) << 1));
  byteorder::PutLe16(&i1[38], 999);
  std::memset(&i1[1292], 0x5A, 10);
  std::memset(&i1[1424], 0x33, 32);
  byteorder::PutLe16(&i1[54], Vc2SizeRowWord(Vc2FrameState.DriveSizeCode, 12));
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[1], i1.data(), kDriveImageSize);
  }
  const std::vector<uint8_t> before = ToolImage(0);
  Settings.DriveOptions = static_cast<uint8_t>(Settings.DriveOptions & ~OPT_OVERWRITE_GENERIC);
  UiTest::MessageBoxRecorder boxes;  // the voltage-class question: OK
  UiTest::ModalAnswerer modal(&SendAndClose);
  Vc2SendOfflineDriveData();
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Count(), 1) << boxes.Last().Text;
  EXPECT_EQ(boxes.Calls[0].Text.substr(0, 27), L"Taglie tensioni differenti!");
  EXPECT_EQ(sim_.ImageU16(1374), 1111);
  // The drive's voltage thresholds, braking resistor and generic data stay.
  EXPECT_EQ(sim_.ImageU16(38), before[38] | before[39] << 8);
  EXPECT_EQ(sim_.ReadImage(1292, 10), std::vector<uint8_t>(before.begin() + 1292, before.begin() + 1302));
  EXPECT_EQ(sim_.ReadImage(1424, 32), std::vector<uint8_t>(before.begin() + 1424, before.begin() + 1456));
  EXPECT_EQ(sim_.ImageU8(56) & 0x06, before[56] & 0x06);
  // Images 0 and 2 took what was sent.
  const std::vector<uint8_t> i0 = ToolImage(0);
  EXPECT_EQ(ImgU16(i0.data(), 1374), 1111);
  EXPECT_EQ(ToolImage(2), i0);
  EXPECT_EQ(sim_.ReadImage(28, kDriveImageSize - 28), std::vector<uint8_t>(i0.begin() + 28, i0.end()));

  // With the overwrite setting on, the file's generic data go to the drive.
  Settings.DriveOptions = static_cast<uint8_t>(Settings.DriveOptions | OPT_OVERWRITE_GENERIC);
  boxes.Answers = {IDOK};
  Vc2SendOfflineDriveData();
  EXPECT_EQ(sim_.ReadImage(1424, 32), std::vector<uint8_t>(32, 0x33));
}

TEST_F(Vc2SendDataTest, PwmAboveNominalOpensTheCheckAndOkSendsTheNominalValue) {
  ASSERT_TRUE(Connect());
  const uint16_t nominal = Vc2SizeRowWord(Vc2FrameState.DriveSizeCode, 12);
  ASSERT_GT(nominal, 0);
  std::vector<uint8_t> i1 = ToolImage(0);
  byteorder::PutLe16(&i1[54], static_cast<uint16_t>(nominal + 20));
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[1], i1.data(), kDriveImageSize);
  }
  std::vector<UnicodeString> shown;
  static std::vector<UnicodeString>* shownPtr;
  shownPtr = &shown;
  UiTest::ModalAnswerer modal([](TForm& f) {
    if (auto* p = dynamic_cast<TVC2Form_freq_pwm_chk*>(&f)) shownPtr->push_back(p->RichEdit_dialog->Lines->Strings[1]);
    SendAndClose(f);
  });
  Vc2SendOfflineDriveData();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(L"maggiore della frequenza PWM nominale"), std::wstring::npos) << shown[0];
  EXPECT_EQ(sim_.ImageU16(54), nominal);

  // Cancel in the check sends nothing.
  chunks_.Clear();
  UiTest::ModalAnswerer cancel([](TForm& f) { f.ModalResult = mrCancel; });
  Vc2SendOfflineDriveData();
  EXPECT_TRUE(chunks_.From(0).empty());
}

TEST_F(Vc2SendDataTest, MotorSendCoversTheMotorBlockOnlyAndNeverOffersGenericData) {
  ASSERT_TRUE(Connect());
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[1], _VC2.DriveImage[0], kDriveImageSize);
    byteorder::PutLe16(_VC2.DriveImage[1] + 222, 4321);
    byteorder::PutLe16(_VC2.DriveImage[1] + 1374, 17);  // outside the block
  }
  bool panelShown = true;
  static bool* panelPtr;
  panelPtr = &panelShown;
  UiTest::ModalAnswerer modal([](TForm& f) {
    if (auto* s = dynamic_cast<TVC2Form_send_drive*>(&f)) *panelPtr = s->Panel_overwrite_generic_data->Visible();
    SendAndClose(f);
  });
  chunks_.Clear();
  Vc2SendOfflineMotorData();
  EXPECT_FALSE(panelShown);
  const auto chunks = chunks_.From(0);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0], std::make_pair(uint16_t(196), uint16_t(1014)));
  EXPECT_EQ(chunks[1], std::make_pair(uint16_t(1210), uint16_t(70)));
  EXPECT_EQ(sim_.ImageU16(222), 4321);
  EXPECT_NE(sim_.ImageU16(1374), 17);
  EXPECT_EQ(ImgU16(ToolImage(0).data(), 222), 4321);
}

TEST_F(Vc2SendDataTest, DefaultDataSendWritesTheDefaultsAndRunsTheFirstSetUpAgain) {
  ASSERT_TRUE(Connect());
  UiTest::ModalAnswerer modal(&SendAndClose);
  Vc2SetUnsavedData(true);
  Frame()->BitBtn_carica_default->Enabled = true;
  UiTest::Click(Frame()->BitBtn_carica_default);
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_EQ(modal.Captions.size(), 1u);
  // The default image (IP address bytes) reached the drive and image 0.
  EXPECT_EQ(sim_.ReadImage(112, 4), (std::vector<uint8_t>{10, 1, 168, 192}));
  EXPECT_EQ(ToolImage(0)[112], 10);
  EXPECT_FALSE(Vc2UnsavedData());
}

// The merge rules on their own.
TEST(Vc2DriveSendMerge, KeepsTheDrivesOwnFieldsAndTakesTheRest) {
  std::vector<uint8_t> i0(kDriveImageSize, 0x11), i1(kDriveImageSize, 0x22), out(kDriveImageSize);
  i0[1] = 3;
  i1[1] = 4;
  i0[56] = 0x02;  // class 1
  i1[56] = 0x04;  // class 2
  i0[88] = 0x80;
  i1[88] = 0x10;  // CANopen board bit, no bit 7
  byteorder::PutLe16(&i1[58], 1000);
  Vc2DriveSendInputs in;
  in.Offline = i1.data();
  in.Live = i0.data();
  in.Pwm = 50;
  in.I2tTime = 30;
  Vc2BuildDriveSendImage(in, out.data());
  EXPECT_EQ(ImgU16(out.data(), 54), 50);
  EXPECT_EQ(ImgU16(out.data(), 46), 30);
  EXPECT_EQ(out[1], 3);
  EXPECT_EQ(out[56], 0x02);
  for (uint32_t off : {38u, 44u, 1292u, 1301u, 5472u, 5727u, 60u, 65u, 116u, 127u}) EXPECT_EQ(out[off], 0x11) << off;
  for (uint32_t off : {37u, 46u + 2, 66u, 115u, 128u, 1291u, 1302u, 5471u, 5728u}) EXPECT_EQ(out[off], 0x22) << off;
  EXPECT_EQ(out[88], 0x90);
  EXPECT_EQ(ImgU16(out.data(), 90), DevBusTypeForBoard(true, false));
  EXPECT_EQ(ImgU16(out.data(), 58), 0x1111);  // 1000 from a file: the drive's
  in.OfflineIsDefault = true;
  Vc2BuildDriveSendImage(in, out.data());
  EXPECT_EQ(ImgU16(out.data(), 58), 1000);
  // Same class and size: the thresholds and tables are the file's.
  i1[1] = 3;
  i1[56] = 0x02;
  Vc2BuildDriveSendImage(in, out.data());
  EXPECT_EQ(out[38], 0x22);
  EXPECT_EQ(out[1292], 0x22);
  EXPECT_EQ(out[5472], 0x22);
}
