// The VC1 transfer windows reached as the user reaches them: the frame
// opened through the main form's device selector, its send and disconnect
// buttons clicked, the simulated drive over the pseudo-terminal counting
// the download in result block 1 as a drive does. Every wait is bounded:
// a drive whose count stops ends the transfer with the failure text.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "core/Settings.h"
#include "links/forms/TransferWaitForm.h"
#include "vc1/files/Vc1FileCommands.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1formdattxrx.h"
#include "vc1/main/FrameFixture.h"
#include "vc1/pages/VC1Frm_field_bus.h"

using namespace vc1frame;

namespace {

const wchar_t* const kFailed = L"Trasferimento dati non riuscito: il drive non risponde";

class Vc1Transfer : public Vc1FrameTest {
 protected:
  void TearDown() override {
    TransferStallMs = 15000;
    Vc1FrameTest::TearDown();
  }
  // An edit of a page changes the live image; the frame marks it.
  void EditLiveImage() {
    {
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      _VC1.DriveImage[0][vc1off::CanNodeId] ^= 0x01;
      _VC1.DriveImage[0][1000] ^= 0x5A;
      _VC1.DriveImage[0][2300] ^= 0x3C;  // in the last chunk
    }
    ASSERT_TRUE(PumpUntil([] { return (_VC1.Vc1RemoteFlags & kVc1ImageChanged) != 0; }));
  }
  static std::vector<uint8_t> View(int v) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    return std::vector<uint8_t>(_VC1.DriveImage[v], _VC1.DriveImage[v] + kVc1ImageSize);
  }
  // The live image as the drive holds it (its byte order).
  static std::vector<uint8_t> LiveInDriveOrder() {
    std::vector<uint8_t> img = View(0);
    PrepareDriveImageForSend(img.data());
    return img;
  }
  std::vector<uint8_t> SimImage() {
    std::vector<uint8_t> out;
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) { out = img; });
    return out;
  }
  static UnicodeString StateLine(TVC1Form_send_drive* f) { return f->RichEdit_dialog->Lines->Strings[1](); }
};

struct Chunk {
  uint16_t offset;
  uint8_t length;
  uint8_t flags;
};
std::vector<Chunk> BlockChunks(const std::vector<std::vector<uint8_t>>& frames, uint16_t from) {
  std::vector<Chunk> out;
  for (const auto& f : frames) {
    const Chunk c{static_cast<uint16_t>(f[2] << 8 | f[3]), f[4], f[5]};
    if (c.offset >= from) out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------- send button
TEST_F(Vc1Transfer, SendButtonWritesSizeCodeThenTenChunksAndCompletesOnceWhenTheDriveIsNoLongerBusy) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  EditLiveImage();
  // Long enough to see the count at its target while the drive still stores.
  sim->SetStoreTime(600);
  sim->ClearLog();
  bool busyAtTarget = false;
  UnicodeString lineWhileBusy, lineAtEnd;
  unsigned completions = 0;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<TVC1Form_send_drive*>(&form);
    if (!f) return;
    UiTest::Click(f->BitBtn_send_all);
    busyAtTarget = PumpUntil([] {
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      return _VC1.Link.Results.TransferResult == 4762 && (_VC1.Status.Flags & 0x08);
    });
    lineWhileBusy = StateLine(f);
    PumpUntil([f] { return f->Finished; });
    UiTest::ProcessMessagesFor(100);
    lineAtEnd = StateLine(f);
    completions = f->Completions;
    f->ModalResult = mrOk;
  });
  UiTest::Click(VC1FrameMain->BitBtn_invia);
  ASSERT_EQ(modal.Calls, 1);
  EXPECT_TRUE(busyAtTarget);
  EXPECT_EQ(lineWhileBusy, L"Scrittura Dati...");
  EXPECT_EQ(lineAtEnd, L"Scrittura terminata");
  EXPECT_EQ(completions, 1u);

  // The size code first, as a stored variable (generic index 2), then the
  // block of 28..2407 in nine chunks of 245 and one of 175.
  const auto log = sim->Requests();
  const auto firstWrite = std::find_if(
      log.begin(), log.end(), [](const auto& f) { return f[1] == simvc1::WRITE_VAR || f[1] == simvc1::WRITE_BLOCK; });
  ASSERT_NE(firstWrite, log.end());
  ASSERT_EQ((*firstWrite)[1], simvc1::WRITE_VAR);
  EXPECT_EQ(((*firstWrite)[2] << 8 | (*firstWrite)[3]), 0x0002);
  EXPECT_NE((*firstWrite)[5] & 0x80, 0) << "stored";
  const auto chunks = BlockChunks(sim->RequestsOf(simvc1::WRITE_BLOCK), 0);
  ASSERT_EQ(chunks.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chunks[i].offset, 28 + 245 * i);
    EXPECT_EQ(chunks[i].length, i < 9 ? 245 : 175);
    EXPECT_EQ(chunks[i].flags, i == 0 ? 9 : (i < 9 ? 1 : 2));
  }
  EXPECT_GT(sim->CountOf(simvc1::REQ_BLOCK), 1u);
  EXPECT_EQ(sim->ProgressCount(), 4762);
  // The drive holds the live image in its byte order; views 0 and 2 agree
  // and nothing counts as changed any more.
  const std::vector<uint8_t> want = LiveInDriveOrder(), held = SimImage();
  EXPECT_TRUE(std::equal(want.begin() + 28, want.begin() + 2408, held.begin() + 28));
  EXPECT_EQ(View(0), View(2));
  EXPECT_EQ(_VC1.Vc1RemoteFlags & kVc1ImageChanged, 0);
}

TEST_F(Vc1Transfer, AStalledDownloadEndsWithTheFailureTextAndTheWindowCloses) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  EditLiveImage();
  TransferStallMs = 1500;
  sim->StopProgressAt(1000);
  bool everFinished = false;
  unsigned completions = 0;
  UiTest::MessageBoxRecorder boxes;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<TVC1Form_send_drive*>(&form);
    if (!f) return;
    UiTest::Click(f->BitBtn_send_all);
    // The window ends the download by itself.
    PumpUntil([f] {
      if (StateLine(f) == L"Scrittura terminata") return true;
      return f->ModalResult != mrNone;
    });
    everFinished = f->Finished || StateLine(f) == L"Scrittura terminata";
    completions = f->Completions;
  });
  const uint64_t start = MonotonicMs();
  UiTest::Click(VC1FrameMain->BitBtn_invia);
  EXPECT_LT(MonotonicMs() - start, 8000u);
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_FALSE(everFinished);
  EXPECT_EQ(completions, 0u);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, kFailed);
  EXPECT_EQ(boxes.Last().Text, TransferFailedText());
  EXPECT_NE(_VC1.Vc1RemoteFlags & kVc1ImageChanged, 0) << "the image still counts as changed";
}

TEST_F(Vc1Transfer, ClosingTheWindowMidDownloadAsksAndTheEndStillReachesTheImages) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  EditLiveImage();
  sim->SetStoreTime(800);
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers = {IDNO, IDYES};
  bool stillOpenAfterNo = false;
  int runs = 0;
  // The hook runs again after a refused close.
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<TVC1Form_send_drive*>(&form);
    if (!f) return;
    if (++runs == 1) {
      UiTest::Click(f->BitBtn_send_all);
      PumpUntil([this] { return sim->TransfersEnded() == 1; });
      ASSERT_TRUE(f->Sending);
      UiTest::Click(f->BitBtn_close);  // No: it stays
      return;
    }
    stillOpenAfterNo = VC1Form_send_drive == f && f->Sending;
    UiTest::Click(f->BitBtn_close);  // Yes: it goes
  });
  UiTest::Click(VC1FrameMain->BitBtn_invia);
  EXPECT_TRUE(stillOpenAfterNo);
  EXPECT_EQ(runs, 2);
  ASSERT_EQ(boxes.Count(), 2);
  EXPECT_EQ(boxes.Calls[0].Text, L"Trasferimento dati in corso: chiudere la finestra?");
  EXPECT_EQ(VC1Form_send_drive, nullptr);
  EXPECT_TRUE(Vc1TransferFollowed());
  ASSERT_TRUE(PumpUntil([] { return !Vc1TransferFollowed(); }, 5000));
  EXPECT_EQ(View(0), View(2));
  EXPECT_EQ(_VC1.Vc1RemoteFlags & kVc1ImageChanged, 0);
  EXPECT_EQ(boxes.Count(), 2);
}

// ---------------------------------------------------------------- motor send
TEST_F(Vc1Transfer, MotorSendIsOneSendDataOf60BytesAndTheRecordBecomesTheLiveMotorData) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  Vc1SetDefaultMotorData(Vc1MotorEditRecord);
  Vc1MotorEditRecord.RatedCurrent = 1234;
  Vc1MotorEditRecord.EncoderPulses = 0x00012345;
  Vc1MotorEditRecord.MultiTurnOffset = -77;
  sim->ClearLog();
  uint16_t gaugeMax = 0;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<TVC1Form_send_drive*>(&form);
    if (!f || f != VC1Form_send_motor) return;
    UiTest::Click(f->BitBtn_send_all);
    PumpUntil([f] { return f->Finished; });
    gaugeMax = static_cast<uint16_t>(f->Image_cgauge->Max());
    f->ModalResult = mrOk;
  });
  Vc1ShowSendMotorWindow();
  const auto sends = sim->RequestsOf(simvc1::SEND_DATA);
  ASSERT_EQ(sends.size(), 1u);
  ASSERT_EQ(sends[0].size(), 64u);
  Vc1MotorRecord drive = Vc1MotorEditRecord;
  SwapVc1MotorRecord(drive);
  EXPECT_EQ(std::memcmp(sends[0].data() + 2, &drive, 60), 0) << "in the drive's byte order";
  EXPECT_EQ(sim->ProgressCount(), 122);
  EXPECT_EQ(gaugeMax, 122);
  const std::vector<uint8_t> live = View(0);
  EXPECT_EQ(std::memcmp(live.data() + 120, &Vc1MotorEditRecord, 60), 0);
  EXPECT_EQ(sim->CountOf(simvc1::WRITE_BLOCK), 0u);
}

// ---------------------------------------------------------------- store of all data
TEST_F(Vc1Transfer, DisconnectingWithChangesStoresThemThenDisconnects) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  EditLiveImage();
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers = {IDYES};
  UnicodeString headline, finished;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<TVC1Form_send_dat*>(&form);
    if (!f) return;
    headline = f->Panel_dat_send->Caption();
    PumpUntil([f] { return f->Done; });
    finished = f->Panel_dat_send->Caption();
    // It closes by itself a second after the drive reported the end.
  });
  const std::vector<uint8_t> want = LiveInDriveOrder();
  UiTest::Click(VC1FrameMain->BitBtn_disconnect);
  ASSERT_EQ(boxes.Count(), 1) << boxes.Last().Text;
  EXPECT_EQ(boxes.Calls[0].Text, L"Salvare i dati?");
  EXPECT_EQ(headline, L"salva tutti dati!");
  EXPECT_EQ(finished, L"Scrittura terminata");
  const std::vector<uint8_t> held = SimImage();
  EXPECT_TRUE(std::equal(want.begin() + 28, want.begin() + 2408, held.begin() + 28));
  EXPECT_EQ(sim->TransfersEnded(), 1u);
  EXPECT_TRUE(VC1FrameMain->BitBtn_connect->Enabled()) << "disconnected after the store";
}

TEST_F(Vc1Transfer, ASilentDriveMakesTheStoreFailWithAMessageAndTheLinkStays) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  EditLiveImage();
  TransferStallMs = 1500;
  sim->SetSilent(true);
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers = {IDYES};
  UiTest::ModalAnswerer modal([](TForm&) {});
  const uint64_t start = MonotonicMs();
  UiTest::Click(VC1FrameMain->BitBtn_disconnect);
  EXPECT_LT(MonotonicMs() - start, 8000u);
  ASSERT_EQ(boxes.Count(), 3) << boxes.Last().Text;
  EXPECT_EQ(boxes.Calls[1].Text, kFailed);
  EXPECT_EQ(boxes.Calls[2].Text, L"Dati non salvati nel drive: il programma resta aperto.");
  EXPECT_FALSE(VC1FrameMain->BitBtn_connect->Enabled()) << "still connected";
  EXPECT_NE(_VC1.Vc1RemoteFlags & kVc1ImageChanged, 0);
}

TEST_F(Vc1Transfer, ClosingTheStoreWindowAsksThenTheStoreIsFollowedToItsEnd) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  EditLiveImage();
  sim->SetStoreTime(800);
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers = {IDYES, IDYES};  // save the data; close the window
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<TVC1Form_send_dat*>(&form);
    if (!f) return;
    PumpUntil([this] { return sim->TransfersEnded() == 1; });
    f->Close();  // the caption's close button
  });
  UiTest::Click(VC1FrameMain->BitBtn_disconnect);
  ASSERT_EQ(boxes.Count(), 3);
  EXPECT_EQ(boxes.Calls[1].Text, L"Trasferimento dati in corso: chiudere la finestra?");
  EXPECT_EQ(boxes.Calls[2].Text, L"Dati non salvati nel drive: il programma resta aperto.");
  EXPECT_FALSE(VC1FrameMain->BitBtn_connect->Enabled()) << "still connected";
  ASSERT_TRUE(PumpUntil([] { return !Vc1TransferFollowed(); }, 5000));
  EXPECT_EQ(View(0), View(2));
  EXPECT_EQ(_VC1.Vc1RemoteFlags & kVc1ImageChanged, 0);
}

// ---------------------------------------------------------------- queue wait
TEST_F(Vc1Transfer, QueueWaitEndsWhenTheQueueDrainsAndAnswersFalseOnASilentDrive) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  UiTest::MessageBoxRecorder boxes;
  UiTest::ModalAnswerer modal([](TForm&) {});
  for (int i = 0; i < 6; ++i) Vc1RequestBlock(1);
  EXPECT_TRUE(Vc1WaitSendQueue(0));
  EXPECT_EQ(_VC1.Link.QueueCount.load(), 0);
  EXPECT_EQ(boxes.Count(), 0);

  TransferStallMs = 1500;
  sim->SetSilent(true);
  for (int i = 0; i < 6; ++i) Vc1RequestBlock(1);
  const uint64_t start = MonotonicMs();
  EXPECT_FALSE(Vc1WaitSendQueue(1));
  EXPECT_LT(MonotonicMs() - start, 8000u);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, kFailed);

  // The failure is told in the language in use.
  const struct {
    uint8_t lang;
    const wchar_t* text;
  } told[] = {{1, L"Data transfer failed: the drive does not answer"},
              {2, L"Échec du transfert de données : le variateur ne répond pas"},
              {3, L"数据传输失败：驱动器无应答"}};
  TransferStallMs = 400;
  for (const auto& t : told) {
    Settings.UiLanguage = t.lang;
    Vc1RequestBlock(1);
    EXPECT_FALSE(Vc1WaitSendQueue(1));
    EXPECT_EQ(boxes.Last().Text, t.text) << int(t.lang);
  }
  Settings.UiLanguage = 0;
}

// The queue's window as the field-bus page opens it: a bus type chosen
// live reads the whole image again behind the window. The drive answers
// nothing more once the window is up; the window closes as soon as the
// link gives up, long before the program's own stall bound, and says why.
TEST_F(Vc1Transfer, TheFieldBusPagesQueueWaitFailsAtOnceWhenTheLinkDrops) {
  ASSERT_EQ(TransferStallMs, 15000u) << "the program's own stall bound";
  TVC1Frame_field_bus* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenFieldBusPageUnderRemote(page));

  UiTest::MessageBoxRecorder boxes;
  bool shown = false;
  uint64_t shownAt = 0;
  UiTest::ModalAnswerer modal([&](TForm& w) {
    if (&w != VC1Form_DatTxRx || shown) return;
    shown = true;
    shownAt = MonotonicMs();
    // The cable is pulled as the read begins; the window is left open:
    // its own timer has to close it.
    sim->SetSilent(true);
  });
  UiTest::SelectComboItem(page->ComboBox_bus_control_type, 2);
  ASSERT_TRUE(shown) << "the page waits in the queue's window";
  ASSERT_GE(boxes.Count(), 1);
  const uint64_t took = MonotonicMs() - shownAt;
  EXPECT_EQ(VC1Form_DatTxRx, nullptr);
  // The link gives up after its retries; a wait for the stall would take
  // all of its 15 s.
  EXPECT_LT(took, 5000u);
  EXPECT_EQ(boxes.Calls.front().Text, kFailed);
  EXPECT_EQ(boxes.Calls.front().Caption, L"Attenzione");
}

// The stall bound counts time without progress, not the transfer's length:
// with a short bound, the field-bus page's whole-image read whose every
// block the drive answers late (one block at a time, the queue's count
// standing at one) ends completed with nothing said; a read the drive
// leaves unanswered while it answers everything else ends within about two
// bounds, told as failed (the link, which gives up only after its
// retries, is still up then).
TEST_F(Vc1Transfer, TheFieldBusPagesQueueWaitOutlastsTheStallWhileItMovesAndEndsWithinTwoWhenFrozen) {
  // The other lines' stall table's bound: a frozen read has as much room
  // to be seen late on a loaded machine.
  constexpr uint32_t kStall = 400;
  TVC1Frame_field_bus* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenFieldBusPageUnderRemote(page));
  TransferStallMs = kStall;  // the bound the program's windows read; the fixture restores it
  for (const bool moving : {true, false}) {
    SCOPED_TRACE(moving ? "moving" : "frozen");
    UiTest::MessageBoxRecorder boxes;
    uint64_t shownAt = 0;
    UiTest::ModalAnswerer modal([&](TForm& w) {
      if (&w == VC1Form_DatTxRx && !shownAt) shownAt = MonotonicMs();
    });
    // The filter owns its state: the drive's thread may call it after the test.
    auto reading = std::make_shared<std::atomic<bool>>(true);
    sim->SetSilence([reading, moving](const std::vector<uint8_t>& req) {
      if (req.size() < 2 || req[1] != simvc1::READ_BLOCK || !reading->load()) return false;
      if (!moving) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(120));  // each of the ten blocks this late
      return false;
    });
    const std::size_t blocksBefore = sim->CountOf(simvc1::READ_BLOCK);
    UiTest::SelectComboItem(page->ComboBox_bus_control_type, moving ? 2 : 1);
    const uint64_t took = MonotonicMs() - shownAt;
    reading->store(false);
    ASSERT_NE(shownAt, 0u) << "the page waits in the queue's window";
    EXPECT_EQ(VC1Form_DatTxRx, nullptr);
    if (moving) {
      EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Last().Text.c_str()) : "");
      EXPECT_GT(took, 2 * kStall) << "the read outlasted the bound";
      EXPECT_GE(sim->CountOf(simvc1::READ_BLOCK) - blocksBefore, 10u);
    } else {
      ASSERT_GE(boxes.Count(), 1);
      EXPECT_EQ(boxes.Calls.front().Text, kFailed);
      EXPECT_GE(took + 50, kStall);
      EXPECT_LT(took, 2 * kStall) << "ended by the stall bound, not by the link giving up";
    }
  }
}

}  // namespace

namespace {

// A link lost during the store and found again: the store starts over from
// the size-code write and the first chunk, and views 0 and 2 end as the
// data the drive now holds.
TEST_F(Vc1Transfer, AStoreInterruptedByALinkLossStartsOverAndEndsWithTheEditedData) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  EditLiveImage();
  const std::vector<uint8_t> edited = View(0);
  const std::vector<uint8_t> want = LiveInDriveOrder();
  sim->ClearLog();
  // The drive falls silent at the fourth chunk (the cable is pulled) until
  // the test plugs it in again.
  struct Cable {
    std::atomic<bool> pulled{false};
    std::atomic<bool> armed{true};
  };
  auto cable = std::make_shared<Cable>();
  sim->SetSilence([cable](const std::vector<uint8_t>& f) {
    if (cable->armed && f[1] == simvc1::WRITE_BLOCK && (f[2] << 8 | f[3]) >= 28 + 3 * 245) cable->pulled = true;
    return cable->pulled.load();
  });
  bool lost = false;
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers = {IDYES};
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<TVC1Form_send_dat*>(&form);
    if (!f) return;
    // Plugged in again once the window saw the link go.
    lost = PumpUntil([f] { return f->LinkLost; });
    cable->armed = false;
    cable->pulled = false;
    PumpUntil([f] { return f->Done; }, 20000);
  });
  UiTest::Click(VC1FrameMain->BitBtn_disconnect);
  EXPECT_TRUE(lost);
  ASSERT_EQ(boxes.Count(), 1) << boxes.Last().Text;
  const auto vars = sim->RequestsOf(simvc1::WRITE_VAR);
  // Started over at least once (a link that flickers while it comes back
  // may start it over again).
  EXPECT_GE(std::count_if(vars.begin(), vars.end(), [](const auto& f) { return (f[2] << 8 | f[3]) == 2; }), 2);
  const auto chunks = BlockChunks(sim->RequestsOf(simvc1::WRITE_BLOCK), 0);
  EXPECT_GE(std::count_if(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.flags == 9; }), 2);
  // The last start sent the whole block.
  const auto last = std::find_if(chunks.rbegin(), chunks.rend(), [](const Chunk& c) { return c.flags == 9; });
  ASSERT_NE(last, chunks.rend());
  EXPECT_GE(std::distance(chunks.rbegin(), last) + 1, 10);
  const std::vector<uint8_t> held = SimImage();
  EXPECT_TRUE(std::equal(want.begin() + 28, want.begin() + 2408, held.begin() + 28));
  const std::vector<uint8_t> v0 = View(0);
  EXPECT_TRUE(std::equal(edited.begin() + 28, edited.begin() + 2408, v0.begin() + 28));
  EXPECT_EQ(View(2), v0);
}

// The default-data button: the defaults go to the drive through the drive
// window under its headline and become the live data when the drive has them.
TEST_F(Vc1Transfer, DefaultDataButtonSendsTheDefaultsAndTheyBecomeTheLiveData) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  UnicodeString headline;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<TVC1Form_send_drive*>(&form);
    if (!f) return;
    headline = f->Panel_dat_send->Caption();
    UiTest::Click(f->BitBtn_send_all);
    PumpUntil([f] { return f->Finished; });
    f->ModalResult = mrOk;
  });
  const uint8_t size = View(0)[vc1off::DriveSize];
  const uint8_t voltage = static_cast<uint8_t>(View(0)[vc1off::VoltageClass] & 0x03);
  UiTest::Click(VC1FrameMain->BitBtn_carica_default);
  EXPECT_EQ(headline, L"Carica Dati Default");
  std::vector<uint8_t> defaults(kVc1ImageSize);
  Vc1SetDefaultDriveData(defaults.data(), size, voltage);
  const std::vector<uint8_t> v0 = View(0);
  EXPECT_TRUE(std::equal(defaults.begin() + 28, defaults.begin() + 2408, v0.begin() + 28));
  EXPECT_EQ(View(2), v0);
  std::vector<uint8_t> drive = defaults;
  PrepareDriveImageForSend(drive.data());
  const std::vector<uint8_t> held = SimImage();
  EXPECT_TRUE(std::equal(drive.begin() + 28, drive.begin() + 2408, held.begin() + 28));
}

}  // namespace
