// The AFE send window reached from the frame's buttons against the
// simulated AFE: the chunked write of image bytes 28..3659, the stored-count
// polling until the drive no longer stores, the completion action only
// once every chunk went, the stall bound with its message, the default-data
// send that keeps the drive's energy counters, and a data file saved from
// the drive and sent back. The transfer wait's AFE form closes as the VC2
// one does and does not nest.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "afe/files/AfeDataFiles.h"
#include "afe/main/AfeFormDatTxRx.h"
#include "afe/model/AfeDefaultData.h"
#include "core/ByteOrder.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "tests/afe/files/AfeFilesFrameFixture.h"
#include "tests/support/WaitUntil.h"

namespace {

struct Chunk {
  uint16_t offset, length;
  uint8_t flags;
  bool operator==(const Chunk&) const = default;
};

std::vector<Chunk> ChunksFrom(const TSimVc2Drive& sim, std::size_t first) {
  std::vector<Chunk> out;
  const std::vector<SimVc2Message> all = sim.Received(CMD_WRITE_BLOCK);
  for (std::size_t i = first; i < all.size(); ++i) {
    const std::vector<uint8_t>& b = all[i].bytes;
    if (b.size() < 7) continue;
    out.push_back({byteorder::Be16(b.data() + 2), byteorder::Be16(b.data() + 4), b[6]});
  }
  return out;
}

// What the send window showed and how it went.
struct SendRun {
  int shown = 0;
  std::wstring caption;
  bool closedByItself = true;
};

// Answers the send window: presses its send button, then calls step every
// 20 ms and closes the window once step says so (or after 20 s).
std::unique_ptr<UiTest::ModalAnswerer> AnswerSend(SendRun& run, std::function<bool(TAfeFormSend_dat&)> step) {
  return std::make_unique<UiTest::ModalAnswerer>([&run, step](TForm& form) {
    auto* w = dynamic_cast<TAfeFormSend_dat*>(&form);
    if (!w) return;
    ++run.shown;
    run.caption = w->Panel_dat_send->Caption();
    UiTest::Click(w->BitBtn_send_all);
    const uint64_t start = MonotonicMs();
    auto* t = new TTimer(&form);
    t->Interval = 20;
    t->OnTimer = [w, t, step, start, &run](TObject*) {
      if (step(*w) || MonotonicMs() - start > 20000) {
        t->Enabled = false;
        run.closedByItself = false;
        UiTest::Click(w->BitBtn_close);
      }
    };
    t->Enabled = true;
  });
}

bool Finished(TAfeFormSend_dat& w) {
  return std::wstring(w.RichEdit_dialog->Text()).find(L"Scrittura terminata") != std::wstring::npos;
}

class AfeSendWindowTest : public AfeFilesFrameTest {};

TEST_F(AfeSendWindowTest, TheSendButtonWritesTheRangeInChunksAndFinishesOnlyOnceTheDriveStoredIt) {
  ASSERT_TRUE(StartConnected());
  TAfeFrameMain* f = AfeFrameMain;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    for (uint32_t i = 28; i < 3660; ++i) _AFE.DriveImage[0][i] = static_cast<uint8_t>(i * 13);
  }
  AfeMainFrameFlags() |= kAfeMffModified;
  const std::size_t before = sim_.Received(CMD_WRITE_BLOCK).size();
  // The drive goes on storing after the last chunk until the test lets it.
  TSimVc2Drive* sim = &sim_;
  sim_.SetReplyHook([sim](const SimVc2Message& req, std::vector<std::vector<uint8_t>>&) {
    if (req.command == CMD_WRITE_BLOCK && req.bytes.size() > 6 && (req.bytes[6] & 0x02)) sim->SetWriteHold(true);
  });
  bool heldWithoutFinish = false;
  unsigned pollsAtHold = 0;
  SendRun run;
  auto answer = AnswerSend(run, [&](TAfeFormSend_dat& w) {
    const bool storing = (sim_.Status()[0] & 0x02) != 0;
    if (storing && !heldWithoutFinish) {
      if (!pollsAtHold) pollsAtHold = sim_.ReceivedCount(CMD_REQ_BLOCK);
      // Several stored-count replies with the whole count while storing.
      if (sim_.ReceivedCount(CMD_REQ_BLOCK) >= pollsAtHold + 3) {
        heldWithoutFinish = !Finished(w) && AfeDataModified();
        sim_.SetWriteHold(false);
      }
    }
    return Finished(w);
  });
  UiTest::Click(f->BitBtn_invia);
  sim_.SetReplyHook(nullptr);
  EXPECT_EQ(run.shown, 1);
  EXPECT_EQ(run.caption, L"salva tutti dati");
  EXPECT_FALSE(run.closedByItself);
  EXPECT_TRUE(heldWithoutFinish) << "finished while the drive was still storing";

  const std::vector<Chunk> want = {{28, 1014, 0x01}, {1042, 1014, 0x00}, {2056, 1014, 0x00}, {3070, 590, 0x0E}};
  EXPECT_EQ(ChunksFrom(sim_, before), want);
  const std::vector<uint8_t> first = sim_.Received(CMD_WRITE_BLOCK).at(before).bytes;
  EXPECT_EQ(std::vector<uint8_t>(first.begin() + 2, first.begin() + 7),
            (std::vector<uint8_t>{0x00, 0x1C, 0x03, 0xF6, 0x01}));
  // The drive holds the range; the completion made the saved copy follow.
  const std::vector<uint8_t> drive = sim_.ReadImage(28, 3632);
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  // (What was sent: the frame's polls refresh live fields of image 0 meanwhile.)
  std::vector<uint8_t> sent(3632);
  for (uint32_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>((28 + i) * 13);
  EXPECT_EQ(std::memcmp(_AFE.Transfer.Staging + 28, sent.data(), sent.size()), 0);
  EXPECT_EQ(drive, sent);
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[2], _AFE.DriveImage[0], kDriveImageSize), 0);
  EXPECT_FALSE(AfeDataModified());
}

TEST_F(AfeSendWindowTest, ASendWhoseLastChunkIsNotAnsweredEndsWithTheFailureTextAndNoCompletion) {
  // A byte outside the sent range that image 0 holds changed: only the
  // completion copies it into the saved copy. (The link gives the drive up
  // at last, whenever the machine lets it, and reads the image again: that
  // puts the drive's byte into both copies, never image 0's.)
  constexpr uint32_t kMarker = 5000;
  constexpr uint8_t kDriveByte = 0x11, kEdited = 0x22;
  sim_.SetImageU8(kMarker, kDriveByte);
  ASSERT_TRUE(StartConnected());
  TAfeFrameMain* f = AfeFrameMain;
  AfeMainFrameFlags() |= kAfeMffModified;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    ASSERT_EQ(_AFE.DriveImage[2][kMarker], kDriveByte);
    _AFE.DriveImage[0][kMarker] = kEdited;
  }
  const auto savedCopyTookTheEdit = [&] {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    return _AFE.DriveImage[2][kMarker] == kEdited;
  };
  // The drive reports the whole count stored from the first poll on, but
  // the answer to the last chunk never arrives: the link never marks every
  // chunk sent, so the send must not count as done.
  // The window asks for that count right after it queued the first chunk;
  // a busy machine may hold its thread back while the link runs through
  // every chunk, which would queue the question behind the last chunk that
  // is never answered. So the drive answers a chunk before the last only
  // once the window has asked.
  sim_.SetResultBlock(1, {0x30, 0x0E, 0x30, 0x0E});
  TSimVc2Drive* sim = &sim_;
  const auto countAsks = [sim] {
    std::size_t n = 0;
    for (const SimVc2Message& m : sim->Received(CMD_REQ_BLOCK)) n += m.bytes.size() > 2 && m.bytes[2] == 1;
    return n;
  };
  const std::size_t asksBefore = countAsks();
  sim_.SetReplyHook([countAsks, asksBefore](const SimVc2Message& req, std::vector<std::vector<uint8_t>>& replies) {
    if (req.command != CMD_WRITE_BLOCK || req.bytes.size() <= 6) return;
    if (req.bytes[6] & 0x02) {
      replies.clear();
      return;
    }
    WaitUntil([&] { return DrvIsQueued(CMD_REQ_BLOCK) || countAsks() > asksBefore; }, 10000);
  });
  // The stall bound is cut short only once the window was told the whole
  // count: a loaded machine may take longer than the short bound over the
  // chunks before the last, which would end the send before the drive's
  // count arrived.
  const uint32_t stallBefore = TransferStallMs;
  TransferStallMs = 60000;
  bool sawFinish = false, completedWhileOpen = false;
  uint32_t storedSeen = 0;
  SendRun run;
  auto answer = AnswerSend(run, [&](TAfeFormSend_dat& w) {
    sawFinish = sawFinish || Finished(w);
    storedSeen = std::max(storedSeen, _AFE.Transfer.Progress.load());
    if (storedSeen == 3632u) TransferStallMs = 1500;
    completedWhileOpen = completedWhileOpen || !AfeDataModified() || savedCopyTookTheEdit();
    return false;
  });
  const uint64_t start = MonotonicMs();
  UiTest::Click(f->BitBtn_invia);
  const uint64_t took = MonotonicMs() - start;
  // Read before the frame's own timers react to the link's state.
  const bool modified = AfeDataModified();
  const bool savedCopyFollowed = savedCopyTookTheEdit();
  sim_.SetReplyHook(nullptr);
  TransferStallMs = stallBefore;
  EXPECT_EQ(run.shown, 1);
  // Ended by the stall bound or by the link giving the drive up, whichever
  // comes first; never left waiting.
  EXPECT_TRUE(run.closedByItself) << "the window closes by itself";
  EXPECT_LT(took, 20000u);
  EXPECT_EQ(storedSeen, 3632u) << "the drive reported the whole count";
  EXPECT_FALSE(sawFinish);
  EXPECT_EQ(MessagesWith(L"Trasferimento dati non riuscito: il drive non risponde"), 1u);
  EXPECT_FALSE(completedWhileOpen);
  EXPECT_TRUE(modified) << "no completion action ran";
  EXPECT_FALSE(savedCopyFollowed);
}

TEST_F(AfeSendWindowTest, SendAllFollowsTheDrivesWriteRefusal) {
  ASSERT_TRUE(StartConnected());
  sim_.SetStatusBit(0, 3, true);  // the drive refuses parameter writes
  bool disabledWhileRefused = false, enabledAfter = false;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* w = dynamic_cast<TAfeFormSend_dat*>(&form);
    if (!w) return;
    const uint64_t start = MonotonicMs();
    auto* t = new TTimer(&form);
    t->Interval = 20;
    t->OnTimer = [&, w, t, start](TObject*) {
      const bool refused = (sim_.Status()[0] & 0x08) != 0;
      if (refused && MonotonicMs() - start > 500) {
        disabledWhileRefused = !w->BitBtn_send_all->Enabled();
        sim_.SetStatusBit(0, 3, false);
      } else if (!refused && w->BitBtn_send_all->Enabled()) {
        enabledAfter = true;
      }
      if (enabledAfter || MonotonicMs() - start > 10000) {
        t->Enabled = false;
        UiTest::Click(w->BitBtn_close);
      }
    };
    t->Enabled = true;
  });
  UiTest::Click(AfeFrameMain->BitBtn_invia);
  EXPECT_TRUE(disabledWhileRefused);
  EXPECT_TRUE(enabledAfter);
}

TEST_F(AfeSendWindowTest, DefaultDataKeepTheDrivesEnergyCountersAndWriteOnlyTheirRange) {
  const std::vector<uint8_t> energy = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  sim_.WriteImage(348, energy);
  sim_.SetImageU8(20, 0x66);
  sim_.SetImageU8(3660, 0x77);
  sim_.SetImageU8(8000, 0x78);
  ASSERT_TRUE(StartConnected());
  std::vector<uint8_t> defaults(kDriveImageSize);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    const uint8_t* live = _AFE.DriveImage[0];
    AfeSetDefaultDriveData(defaults.data(), live[1], static_cast<uint8_t>((live[56] >> 1) & 3));
  }
  std::memcpy(defaults.data() + 348, energy.data(), energy.size());
  SendRun run;
  auto answer = AnswerSend(run, [](TAfeFormSend_dat& w) { return Finished(w); });
  UiTest::Click(AfeFrameMain->BitBtn_carica_default);
  EXPECT_EQ(run.caption, L"Carica Dati Default");
  EXPECT_FALSE(run.closedByItself);
  const std::vector<uint8_t> drive = sim_.ReadImage(0, kDriveImageSize);
  EXPECT_EQ(std::memcmp(drive.data() + 28, defaults.data() + 28, 3632), 0);
  EXPECT_EQ(std::vector<uint8_t>(drive.begin() + 348, drive.begin() + 364), energy);
  EXPECT_EQ(drive[20], 0x66);
  EXPECT_EQ(drive[3660], 0x77);
  EXPECT_EQ(drive[8000], 0x78);
  // The completion put the defaults into the live image and asks the
  // first-read work again.
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[0] + 28, defaults.data() + 28, 3632), 0);
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[2], _AFE.DriveImage[0], kDriveImageSize), 0);
}

// Default data are built for the size and class the frame took at its
// image read, not for what image 0 holds when the button is pressed (the
// drive size page may have changed it since).
TEST_F(AfeSendWindowTest, DefaultDataAreBuiltForTheSizeAndClassOfTheLastImageRead) {
  sim_.SetImageU8(1, 3);
  sim_.SetImageU8(56, 0x02);  // class 1
  ASSERT_TRUE(StartConnected());
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    _AFE.DriveImage[0][1] = 7;
    _AFE.DriveImage[0][56] = 0x04;  // class 2
  }
  std::vector<uint8_t> defaults(kDriveImageSize), ofImage0(kDriveImageSize);
  AfeSetDefaultDriveData(defaults.data(), 3, 1);
  AfeSetDefaultDriveData(ofImage0.data(), 7, 2);
  ASSERT_NE(std::memcmp(defaults.data() + 28, ofImage0.data() + 28, 3632), 0);
  SendRun run;
  auto answer = AnswerSend(run, [](TAfeFormSend_dat& w) { return Finished(w); });
  UiTest::Click(AfeFrameMain->BitBtn_carica_default);
  ASSERT_EQ(run.shown, 1);
  const std::vector<uint8_t> drive = sim_.ReadImage(0, kDriveImageSize);
  EXPECT_EQ(std::memcmp(drive.data() + 28, defaults.data() + 28, 348 - 28), 0);
  EXPECT_EQ(std::memcmp(drive.data() + 364, defaults.data() + 364, 3660 - 364), 0);
}

TEST_F(AfeSendWindowTest, ALiveImageSavedToAFileAndSentBackRestoresTheDrive) {
  sim_.SetImageU16(400, 0x1234);
  sim_.SetImageU16(3000, 0x5678);
  ASSERT_TRUE(StartConnected());
  TAfeFrameMain* f = AfeFrameMain;
  const UnicodeString path = _VxCm.HomeFolder + L"/e2e.ivt";
  auto oldHook = UiTest::SetDialogHook([path](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = path;
    return true;
  });
  UiTest::Click(f->BitBtn_salva_dati_afe);
  UiTest::SetDialogHook(std::move(oldHook));
  EXPECT_EQ(MessagesWith(L"Dati Salvati !"), 1u);
  std::vector<uint8_t> file;
  ASSERT_TRUE(ReadWholeFile(path, file));
  ASSERT_EQ(file.size(), 8212u);

  // The drive changes; the file goes back through the offline editor's
  // send (the editor's unit stands in here: it stages image 1 and opens the
  // send window as its send button does).
  sim_.SetImageU16(400, 0xAAAA);
  sim_.SetImageU16(3000, 0xBBBB);
  g_AfeFrameServices.ShowOfflineEditor = [](TSaveDialog*) {
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      std::memcpy(_AFE.Transfer.Staging, _AFE.DriveImage[1], kDriveImageSize);
    }
    AfePrepareTransferRange(nullptr);
    AfeShowSendWindow(L"Carica dati da file");
  };
  SendRun run;
  auto answer = AnswerSend(run, [](TAfeFormSend_dat& w) { return Finished(w); });
  UiTest::DropFiles(f, {path});
  EXPECT_EQ(run.shown, 1);
  EXPECT_EQ(_AFE.DriveFilePath, path);
  const std::vector<uint8_t> drive = sim_.ReadImage(28, 3632);
  EXPECT_EQ(drive, std::vector<uint8_t>(file.begin() + 56, file.begin() + 56 + 3632));
  EXPECT_EQ(byteorder::Le16(drive.data() + 400 - 28), 0x1234);
}

// ---------------------------------------------------------------- the transfer wait

class AfeTransferWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    GlobvarInit();
    Settings.DeviceType = kDeviceAfe;
    LinkQueueOpen();
    LinkFlagSet(0, LF0_LINK_UP);
  }
  void TearDown() override {
    LinkQueueClose();
    GlobvarDone();
  }
  static void Queue(int n) {
    for (int i = 0; i < n; ++i) {
      LinkMessage* m = LinkMessageNew(4);
      DrvPutHeader(m->data, 4, CMD_WRITE_VAR);
      DrvEnqueue(m, 0);
    }
  }
};

TEST_F(AfeTransferWaitTest, ZeroWaitsAsOneAndANestedWaitReturnsAtOnce) {
  std::vector<std::wstring> names;
  int nestedReturned = 0;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    names.push_back(f.Name());
    // A second wait while the window is up returns at once.
    if (AfeWaitSendQueue(1)) ++nestedReturned;
    auto* t = new TTimer(&f);
    t->Interval = 60;
    // The link thread works the queue off meanwhile.
    t->OnTimer = [](TObject*) {
      if (DrvQueueCount()) DrvDropHead();
    };
    t->Enabled = true;
  });
  Queue(3);
  EXPECT_TRUE(AfeWaitSendQueue(0));
  EXPECT_EQ(DrvQueueCount(), 0) << "0 waits as 1: until the queue is empty";
  EXPECT_EQ(DrvLink().ImageReadMark.load(), 1);
  EXPECT_EQ(nestedReturned, 1);
  EXPECT_EQ(names, std::vector<std::wstring>{L"AfeForm_DatTxRx"});
  EXPECT_EQ(QueueWaitForm, nullptr);
}

}  // namespace
