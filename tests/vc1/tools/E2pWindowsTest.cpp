// The VC1 drive-error windows as the program opens them: the frame reached
// through the main form's device selector, connected to the simulated
// drive, whose alarm word makes the frame's Timer_ctrl open the window.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/ServiceAccess.h"
#include "links/forms/TransferWaitForm.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/main/FrameFixture.h"
#include "vc1/model/Vc1DriveSize.h"
#include "vc1/tools/Vc1E2pForms.h"

using namespace vc1frame;

namespace {

// Bits of the alarm word. Bits 1 and 20 lead to the offset window, each with its own part of the
// message; bit 0 alone leads to the checksum window.
constexpr uint32_t kBit0 = 1u << 0, kBit1 = 1u << 1, kBit20 = 1u << 20;

struct Chunk {
  uint16_t offset;
  uint8_t length;
  uint8_t flags;
};
// Decodes write requests: bytes 2 and 3 are the offset, high byte first, then length and flags.
// Bytes 00h F5h give offset 245. Each frame must have at least six bytes.
std::vector<Chunk> Chunks(const std::vector<std::vector<uint8_t>>& frames) {
  std::vector<Chunk> out;
  for (const auto& f : frames) out.push_back({static_cast<uint16_t>(f[2] << 8 | f[3]), f[4], f[5]});
  return out;
}

// Fixture that shapes the simulated drive through its identity, status and image. Its copies of
// the drive's image and of the program's views let a test compare both sides byte for byte after a
// transfer.
class Vc1E2p : public Vc1FrameTest {
 protected:
  void TearDown() override {
    // A global that one test shortens; restored here so that the change does not reach the tests
    // that follow.
    TransferStallMs = 15000;
    Vc1FrameTest::TearDown();
  }
  // The drive's family, its size flag, size code and alarm word.
  void Drive(uint32_t product, bool knowsSize, uint8_t sizeCode, uint32_t alarms) {
    simvc1::Vc1Identity id;
    id.deviceCode = product;
    id.flags = knowsSize ? 2 : 0;
    sim->SetIdentity(id);
    simvc1::Vc1Status st;
    st.alarmWord = alarms;
    sim->SetStatus(st);
    // Byte 2 of the image is the size code. The identity flag above is set separately, so a test
    // can combine a code with a drive that does not claim to know its size.
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) { img[2] = sizeCode; });
  }
  // Replaces the whole status, not just the alarm word.
  void ClearAlarms() { sim->SetStatus(simvc1::Vc1Status{}); }
  std::vector<uint8_t> SimImageInHostOrder() {
    std::vector<uint8_t> out;
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) { out = img; });
    // Works on the copy, so the simulated drive's own image stays as it is and the result can be
    // compared with View().
    PrepareDriveImageForSend(out.data());
    return out;
  }
  static std::vector<uint8_t> View(int v) {
    // The copy is made under the lock, so the caller can compare it without holding the lock.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    return std::vector<uint8_t>(_VC1.DriveImage[v], _VC1.DriveImage[v] + kVc1ImageSize);
  }
};

// ---------------------------------------------------------------- offset window
TEST_F(Vc1E2p, OffsetAndEpromAlarmsOpenTheOffsetWindowWithItsMessageAndClosingDisconnects) {
  struct Case {
    uint32_t alarms;
    const wchar_t* message;
  };
  const Case cases[] = {
      {kBit1, L"Errore: Offset correnti. Contattare assistenza!"},
      {kBit20, L"Errore: Eprom. Contattare assistenza!"},
      {kBit1 | kBit20, L"Errore: Offset correnti, Eprom. Contattare assistenza!"},
      // The offset window wins over the checksum window.
      {kBit1 | kBit0, L"Errore: Offset correnti. Contattare assistenza!"},
  };
  ASSERT_NE(Open(0), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Set before Connect, so the alarm is already there when the frame first reads the drive's
    // status.
    Drive(kVc1ProductFirst, true, 1, c.alarms);
    UnicodeString line2, type;
    bool blinked = false;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      auto* f = dynamic_cast<TVC1Form_e2p_offset_er*>(&form);
      if (!f) {
        // Any other window is recorded and cancelled, so a wrong choice fails at the type check
        // instead of leaving the modal loop open.
        type = L"other";
        form.ModalResult = mrCancel;
        return;
      }
      type = L"offset";
      line2 = f->Panel_str_e2p_chk_er_line2->Caption();
      // The first line blinks, so the test waits for the moment it reads ALLARME rather than
      // checking it once.
      blinked = PumpUntil([f] { return f->Panel_str_e2p_chk_er_line1->Caption() == L"ALLARME"; }, 3000);
      UiTest::Click(f->BitBtn_close);
    });
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return modal.Calls >= 1; }, 15000));
    EXPECT_EQ(type, L"offset");
    EXPECT_EQ(line2, c.message);
    EXPECT_TRUE(blinked);
    // Closing while the drive answers drops the link.
    EXPECT_TRUE(PumpUntil([] { return !(_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED); }, 5000));
    EXPECT_EQ(VC1Form_e2p_offset_er, nullptr);
    // The next case connects again, which needs the button back in its disconnected state.
    PumpUntil([] { return VC1FrameMain->BitBtn_connect->Enabled(); }, 5000);
  }
}

// ---------------------------------------------------------------- checksum window
TEST_F(Vc1E2p, FirstFamilyDriveWithoutSizeNeedsThePasswordThenDefaultsRewriteTheWholeImage) {
  // Code 200 matches no row of the size table, which is why the window starts with "---" and with
  // the writing buttons off.
  Drive(kVc1ProductFirst, false, 200, kBit0);
  ASSERT_NE(Open(0), nullptr);
  SetServicePassword(SERVICE_KEY_SETUP, L"ABC1234");  // the program read its keys at start
  UiTest::MessageBoxRecorder boxes;  // answers yes
  // Each flag starts at the opposite of its expected value, so a hook that never reaches the
  // window cannot pass the test.
  bool groupShown = false, confirmAtFirst = true, writesAtFirst = true, confirmAfterWrong = true;
  bool confirmAfterRight = false, writesAfterSize = false;
  UnicodeString numPanel, sizeNumPanel, okLine;
  std::vector<Chunk> chunks;
  unsigned progress = 0;
  uint8_t chosenCode = 0xFF;
  // Runs nested: the click on BitBtn_carica_default opens the send window, which calls this hook
  // again before the click returns. The first branch serves that inner call, the rest the checksum
  // window.
  UiTest::ModalAnswerer modal([&](TForm& form) {
    if (auto* send = dynamic_cast<TVC1Form_send_drive*>(&form)) {
      // Drops earlier traffic, so the chunks collected below are those of this transfer alone.
      sim->ClearLog();
      UiTest::Click(send->BitBtn_send_all);
      PumpUntil([send] { return send->Finished; });
      progress = sim->ProgressCount();
      chunks = Chunks(sim->RequestsOf(simvc1::WRITE_BLOCK));
      send->ModalResult = mrOk;
      return;
    }
    auto* f = dynamic_cast<TVC1Form_e2p_chks*>(&form);
    if (!f) return;
    // The user acts once the frame has taken the drive's image.
    PumpUntil(ImageValid);
    groupShown = f->GroupBox_password_parametri->Visible() && f->BitBtn_conferma_taglia->Visible();
    confirmAtFirst = f->BitBtn_conferma_taglia->Enabled();
    writesAtFirst = f->BitBtn_carica_default->Enabled() || f->BitBtn_load_dati_drive->Enabled();
    numPanel = f->Panel_num_taglia_impostata->Caption();
    f->Edit_Password->Text = L"ABC1235";
    UiTest::Click(f->BitBtn_verifica);
    confirmAfterWrong = f->BitBtn_conferma_taglia->Enabled();
    f->Edit_Password->Text = L"ABC1234";
    UiTest::Click(f->BitBtn_verifica);
    confirmAfterRight = f->BitBtn_conferma_taglia->Enabled();
    // Grid row 0 is the header, so row 2 is entry 1 of the sorted table, and the panel counts from
    // one: "2°".
    f->StringGrid_taglia_corrente->Row = 2;
    chosenCode = _VC1.SizeTable.Sorted[1].Code;
    UiTest::Click(f->BitBtn_conferma_taglia);
    sizeNumPanel = f->Panel_num_taglia_impostata->Caption();
    writesAfterSize = f->BitBtn_carica_default->Enabled() && f->BitBtn_load_dati_drive->Enabled();
    UiTest::Click(f->BitBtn_carica_default);
    // The drive takes the new data and clears its alarm.
    ClearAlarms();
    // The cleared alarm reaches the window only with a later status answer, so the caption is
    // waited for.
    PumpUntil([f] { return f->Panel_str_e2p_chk_er->Caption() == L"E2prom ok"; }, 5000);
    okLine = f->Panel_str_e2p_chk_er->Caption();
    UiTest::Click(f->BitBtn_close);
  });
  ConnectOnline();
  ASSERT_TRUE(PumpUntil([&] { return modal.Calls >= 2; }, 20000));
  EXPECT_TRUE(groupShown);
  EXPECT_FALSE(confirmAtFirst);
  EXPECT_FALSE(writesAtFirst);
  EXPECT_EQ(numPanel, L"---");
  EXPECT_FALSE(confirmAfterWrong);
  EXPECT_TRUE(confirmAfterRight);
  EXPECT_EQ(sizeNumPanel, L" [ 2° ] ");
  EXPECT_TRUE(writesAfterSize);
  // Wrong, right, size, overwrite question.
  const std::vector<UnicodeString> texts = boxes.Texts();
  // The third text, which belongs to the size choice, is not compared; the overwrite question must
  // be the fourth.
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0], L"Password  Errata !");
  EXPECT_EQ(texts[1], L"Password  Corretta !");
  EXPECT_EQ(texts[3], L"Tutti i dati del drive saranno sovrascritti. Continuare?");
  // The whole image, 0..2411, as nine chunks of 245 and one of 207.
  ASSERT_EQ(chunks.size(), 10u);
  // The chunks follow one another without gaps: the last starts at 9 * 245 = 2205, and 2205 + 207
  // = 2412 bytes.
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chunks[i].offset, 245 * i);
    EXPECT_EQ(chunks[i].length, i < 9 ? 245 : 207);
  }
  // Twice the 2412 bytes of the image.
  EXPECT_EQ(progress, 4824u);
  EXPECT_EQ(okLine, L"E2prom ok");
  // View 0 and its backup hold what the drive now holds, of the chosen size.
  const std::vector<uint8_t> held = SimImageInHostOrder();
  EXPECT_EQ(View(0), held);
  EXPECT_EQ(View(2), held);
  EXPECT_EQ(View(0)[2], chosenCode);
}

TEST_F(Vc1E2p, SecondFamilyOrKnownSizeShowsNoPasswordAndSelectsTheDrivesRow) {
  struct Case {
    uint32_t product;
    bool knowsSize;
  };
  // Each case meets just one of the two conditions, showing that either the second family or a
  // known size is enough to do without the password.
  const Case cases[] = {{kVc1ProductSecond, false}, {kVc1ProductFirst, true}};
  ASSERT_NE(Open(0), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    Drive(c.product, c.knowsSize, 1, kBit0);
    bool groupShown = true, writes = false;
    UnicodeString num, name;
    int row = -1, rows = -1;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      auto* f = dynamic_cast<TVC1Form_e2p_chks*>(&form);
      if (!f) return;
      PumpUntil(ImageValid);
      UiTest::ProcessMessagesFor(100);
      groupShown = f->GroupBox_password_parametri->Visible();
      writes = f->BitBtn_carica_default->Enabled() && f->BitBtn_load_dati_drive->Enabled();
      num = f->Panel_num_taglia_impostata->Caption();
      name = f->Panel_nome_taglia_impostata->Caption();
      row = f->StringGrid_taglia_corrente->Row();
      rows = f->StringGrid_taglia_corrente->RowCount();
      f->ModalResult = mrCancel;
    });
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return modal.Calls >= 1; }, 15000));
    const vc1::DriveSizeTable& t = c.product == kVc1ProductFirst ? Vc1DriveSizeTableFirst : Vc1DriveSizeTableSecond;
    // Code 1 is looked up in the table of the case's family. The position p counts from zero, so
    // the grid row is p + 1 and the row count is one more than the table's, both because of the
    // header.
    const uint16_t p = Vc1FindDriveSizeRow(t, 1);
    EXPECT_FALSE(groupShown);
    EXPECT_TRUE(writes);
    EXPECT_EQ(rows, t.Count + 1);
    EXPECT_EQ(row, p + 1);
    EXPECT_EQ(num, L" [ " + std::to_wstring(p + 1) + L"° ] ");
    // The name field is 12 bytes and may fill them all; the zeroed thirteenth byte guarantees an
    // end for strlen.
    char n[13] = {};
    std::memcpy(n, t.Sorted[p].Row.Name, 12);
    EXPECT_EQ(name, UnicodeString(n, n + std::strlen(n)) + L" ");
    // Left with the checksum alarm on: the link goes.
    EXPECT_TRUE(PumpUntil([] { return !(_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED); }, 5000));
    PumpUntil([] { return VC1FrameMain->BitBtn_connect->Enabled(); }, 5000);
  }
}

TEST_F(Vc1E2p, AnUnknownSizeCodeIsRefusedAndNothingIsSent) {
  // The drive claims to know its size, yet code 200 has no row, so the claim alone must not let
  // the defaults through.
  Drive(kVc1ProductSecond, true, 200, kBit0);
  ASSERT_NE(Open(0), nullptr);
  UiTest::MessageBoxRecorder boxes;
  UnicodeString num;
  int sendWindows = 0;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    if (dynamic_cast<TVC1Form_send_drive*>(&form)) {
      ++sendWindows;
      form.ModalResult = mrCancel;
      return;
    }
    auto* f = dynamic_cast<TVC1Form_e2p_chks*>(&form);
    if (!f) return;
    PumpUntil(ImageValid);
    UiTest::ProcessMessagesFor(100);
    num = f->Panel_num_taglia_impostata->Caption();
    // Cleared just before the click, so the count of block writes below covers only what the click
    // causes.
    sim->ClearLog();
    UiTest::Click(f->BitBtn_carica_default);
    // Leaves time for a write to show up; checking at once could miss one still on its way.
    UiTest::ProcessMessagesFor(200);
    f->ModalResult = mrCancel;
  });
  Connect();
  ASSERT_TRUE(PumpUntil([&] { return modal.Calls >= 1; }, 15000));
  EXPECT_EQ(num, L"---");
  EXPECT_EQ(sendWindows, 0);
  EXPECT_EQ(sim->CountOf(simvc1::WRITE_BLOCK), 0u);
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Calls[0].Text, L"Taglia del drive non valida!");
}

TEST_F(Vc1E2p, ADriveThatStopsAnsweringMidWriteEndsWithTheFailureTextAndTheWindowsClose) {
  Drive(kVc1ProductSecond, true, 1, kBit0);
  ASSERT_NE(Open(0), nullptr);
  // Must lie well under the 10 s the hook waits, so that the stall ends the transfer and not the
  // test's own timeout. TearDown restores it.
  TransferStallMs = 1500;
  UiTest::MessageBoxRecorder boxes;
  bool finished = true;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    if (auto* send = dynamic_cast<TVC1Form_send_drive*>(&form)) {
      sim->ClearLog();
      UiTest::Click(send->BitBtn_send_all);
      // Waiting for three of the ten chunks places the silence inside the transfer, after it has
      // started and before it can finish.
      PumpUntil([this] { return sim->CountOf(simvc1::WRITE_BLOCK) >= 3; }, 5000);
      sim->SetSilent(true);
      // The hook sets no result itself; the send window has to end on its own.
      PumpUntil([send] { return send->ModalResult != mrNone; }, 10000);
      finished = send->Finished;
      return;
    }
    auto* f = dynamic_cast<TVC1Form_e2p_chks*>(&form);
    if (!f) return;
    PumpUntil(ImageValid);
    // No close click follows, so the checksum window too must go away by itself once the transfer
    // has failed.
    UiTest::Click(f->BitBtn_carica_default);
  });
  const uint64_t start = MonotonicMs();
  Connect();
  ASSERT_TRUE(PumpUntil([&] { return modal.Calls >= 1; }, 15000));
  ASSERT_TRUE(PumpUntil([] { return VC1Form_e2p_chks == nullptr && VC1Form_send_drive == nullptr; }, 20000));
  // Measured from before Connect and below the usual 15 s stall time, so the shortened limit must
  // have been the one in effect.
  EXPECT_LT(MonotonicMs() - start, 15000u);
  EXPECT_FALSE(finished);
  const std::vector<UnicodeString> texts = boxes.Texts();
  // The text may stand anywhere among the boxes, since the overwrite question comes through the
  // same recorder.
  EXPECT_NE(std::find(texts.begin(), texts.end(), UnicodeString(TransferFailedText())), texts.end());
}

}  // namespace
