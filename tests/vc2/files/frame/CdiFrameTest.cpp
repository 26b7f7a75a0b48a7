// A .cdi file dropped on the frame connected to the simulated drive, sent
// from the parameter dictionary window: a register of our own numbering is
// not the drive's and never goes out, unless the user's tables give it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "core/DevUserDict.h"
#include "core/ServiceAccess.h"
#include "core/forms/Password.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Str.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "vc2/files/Form_DrvDizObj.h"
#include "vc2/main/frame/FrameFixture.h"

namespace {

namespace fs = std::filesystem;

class Vc2CdiFrameTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    fs::remove_all(fs::path(WideToUtf8(home_)) / "dict");
  }
  void TearDown() override {
    Vc2FrameTest::TearDown();
    fs::remove_all(fs::path(WideToUtf8(home_)) / "dict");
    DevResetUserTables();
  }
  void WriteUserTable(const std::string& text) {
    const fs::path dir = fs::path(WideToUtf8(home_)) / "dict";
    fs::create_directories(dir);
    std::ofstream(dir / "maker.dict") << text;
  }
  bool Connect() {
    if (!sim_.StartUsb()) return false;
    Start(1, 2);
    SetServicePassword(SERVICE_KEY_SETUP, L"cdi-test");  // the program read its keys at start
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); });
  }
  // Drops the file on the frame, sends from the window (answering the
  // set-up password) and closes it; the window's message boxes are kept.
  void DropAndSend(const std::string& text) {
    const std::string path = WideToUtf8(home_) + "/drive.cdi";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    UiTest::ModalAnswerer modal([&](TForm& form) {
      if (auto* p = dynamic_cast<TForm_Password*>(&form)) {
        UiTest::TypeText(p->Password, L"cdi-test");
        UiTest::Click(p->BitBtn1);
        return;
      }
      auto* w = dynamic_cast<TForm_DrvDizObj*>(&form);
      if (!w) return;  // the transfer window closes by itself
      PumpUntil([&] { return w->BitBtn_invia->Enabled(); }, 5000);
      UiTest::Click(w->BitBtn_invia);
      w->ModalResult = mrCancel;
    });
    UiTest::DropFiles(Frame(), {Utf8ToWide(path)});
  }
  std::vector<uint16_t> WrittenKeys() const {
    std::vector<uint16_t> keys;
    for (const SimVc2Message& m : sim_.Received(CMD_WRITE_VAR))
      if (m.bytes.size() >= 4) keys.push_back(static_cast<uint16_t>(m.bytes[2] | m.bytes[3] << 8));
    return keys;
  }
  TSimVc2Drive sim_;
};

}  // namespace

TEST_F(Vc2CdiFrameTest, ARegisterOfOursIsReportedAndNotSent) {
  ASSERT_TRUE(Connect());
  const uint16_t before = sim_.ImageU16(236);
  const unsigned blocks = sim_.ReceivedCount(CMD_WRITE_BLOCK);
  UiTest::MessageBoxRecorder boxes;
  // 40EC is our number for the current Kp; 1023 the drive's first cam count.
  DropAndSend("40EC,500\r\n1023,7\r\n");
  ASSERT_TRUE(sim_.WaitForCommand(CMD_WRITE_VAR, 1, 5000));
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(WrittenKeys(), (std::vector<uint16_t>{0x1023}));
  EXPECT_EQ(sim_.ImageU16(3244), 7);
  EXPECT_EQ(sim_.ImageU16(236), before);
  EXPECT_EQ(sim_.ReceivedCount(CMD_WRITE_BLOCK), blocks) << "nor by its image offset";
  // The load's one report, then the password's and the send's own boxes.
  ASSERT_EQ(boxes.Count(), 3);
  EXPECT_EQ(boxes.Calls[0].Text,
            L"Righe con registri che le tabelle di questo drive non prevedono: 1 (prima: riga 1). Queste righe non "
            L"vengono inviate.");
  EXPECT_EQ(boxes.Last().Text, L"Dati inviati!");
}

TEST_F(Vc2CdiFrameTest, AUserTableThatGivesTheRegisterSendsIt) {
  WriteUserTable(
      "at=236\tsize=2\ttype=UI16\tmin=1\tmax=65535\trw=1\tmb=0x40EC\tit=Kp Corrente\ten=Current Kp\tfr=Kp courant"
      "\tzh=\xE7\x94\xB5\xE6\xB5\x81 Kp\n");
  sim_.AddVariable(1, 0x40EC, 0, 236, 2);  // the maker's drive knows it
  ASSERT_TRUE(Connect());
  UiTest::MessageBoxRecorder boxes;
  DropAndSend("40EC,500\r\n1023,7\r\n");
  ASSERT_TRUE(sim_.WaitForCommand(CMD_WRITE_VAR, 2, 5000));
  EXPECT_EQ(WrittenKeys(), (std::vector<uint16_t>{0x40EC, 0x1023}));
  EXPECT_EQ(sim_.ImageU16(236), 500);
  ASSERT_EQ(boxes.Count(), 2);  // the password's and the send's: nothing to report
  EXPECT_EQ(boxes.Last().Text, L"Dati inviati!");
}
