// A data set sent from a file while the frame polls the drive, on every
// line, the program started as main starts it and connected as the user
// connects: File > Drive Archive > Load takes a file saved under another
// control source (CANopen) than the drive's (Modbus), the offline window's
// send button opens the line's send window and its "Data Send" writes the
// set. The drive takes the new source with the first chunk and stays busy
// storing after the last one, so that the frame's polls see the new source
// while the send still runs.
//
// The send window holds the link meanwhile: the frame starts no whole-image
// read behind it and takes nothing of the drive's half-written data into
// image 0. Unplugged then, the drive's loss is told once, by the send
// window, and image 0 stays as it was; a send that ends well is followed by
// the read its source change asked for.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "LineDriveStart.h"
#include "afe/files/AfeDataFiles.h"
#include "afe/files/AfeFormxSend_dat.h"
#include "core/ByteOrder.h"
#include "core/forms/OfflineDataForm.h"
#include "core/forms/SendWindowParts.h"
#include "links/forms/TransferWaitForm.h"
#include "tests/support/DialogNames.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1formdattxrx.h"
#include "vc1/model/Vc1DataFiles.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2SendData.h"

namespace {

constexpr uint16_t kModbus = 1, kCanOpen = 2;
const wchar_t* const kFailed = L"Trasferimento dati non riuscito: il drive non risponde";

using SendLine = DriveLine;

// Every line's send window.
const auto& kLines = kEveryDriveLine;
// The lines whose frame reads the whole image when the drive reports
// another control source.
const SendLine kReadingLines[] = {{"Vc2Usb", kDeviceVc2Usb}, {"Vc2Ethernet", kDeviceVc2Ethernet}, {"Afe", kDeviceAfe}};

// What the drive's thread counts (the hook owns it: the thread may call the
// hook after the test).
struct DriveCounts {
  std::atomic<unsigned> wholeReads{0};  // blocks of the whole image's read
};

class SendWhilePolledTest : public LineDriveTest, public ::testing::WithParamInterface<SendLine> {
 protected:
  uint8_t Type() const { return GetParam().deviceType; }
  bool IsVc1() const { return Type() == kDeviceVc1; }
  bool IsAfe() const { return Type() == kDeviceAfe; }
  uint32_t SourceAt() const { return LineDriveTest::SourceAt(Type()); }

  // The line's drive, set to Modbus, plugged in; the program started and
  // connected to it.
  bool PlugAndConnect() {
    MakeDrive(Type(), kModbus);
    if (IsVc1()) {
      // It stores for long once the block has ended.
      vc1_->SetStoreTime(600000);
    } else {
      // Busy storing from the last chunk on, until the test lets it finish
      // (the hook owns what it uses: the drive's thread may call it after
      // the test).
      TSimVc2Drive* sim = sim_.get();
      std::shared_ptr<DriveCounts> counts = counts_;
      sim_->SetReplyHook([sim, counts](const SimVc2Message& m, std::vector<std::vector<uint8_t>>&) {
        if (m.command == CMD_WRITE_BLOCK && m.bytes.size() > 6 && (m.bytes[6] & 0x02)) sim->SetWriteHold(true);
        if (m.command == CMD_READ_BLOCK && m.bytes.size() >= 6 && byteorder::Le16(&m.bytes[4]) >= 512)
          counts->wholeReads.fetch_add(1);
      });
    }
    return PlugAndStart() && ConnectDrive();
  }

  uint16_t Source(int view) const { return byteorder::Le16(Image(view).data() + SourceAt()); }
  unsigned ReadLists() const { return IsVc1() ? 0 : sim_->ReceivedCount(CMD_READ_LIST); }

  // The drive's data saved under CANopen by the line's writer.
  UnicodeString CanOpenFile() {
    std::vector<uint8_t> img = Image(0);
    byteorder::PutLe16(img.data() + SourceAt(), kCanOpen);
    const UnicodeString path = UnicodeString(dataFolder_.wstring()) + L"/canopen.ivt";
    if (IsVc1()) {
      EXPECT_TRUE(WriteVc1DriveFile(path, img.data()));
    } else if (IsAfe()) {
      EXPECT_TRUE(WriteAfeDriveFile(path, img.data()));
    } else {
      img[88] |= 0x10;  // the board's CANopen flag goes with the source
      EXPECT_TRUE(WriteVc2DriveFile(path, img.data()));
    }
    return path;
  }

  // Whether the line's send window is sending.
  static bool Sending(TSendDriveWindow& w) {
    if (auto* v = dynamic_cast<TVC2Form_send_drive*>(&w)) return v->Running;
    if (auto* a = dynamic_cast<TAfeFormSend_dat*>(&w)) return a->SendingActive != 0;
    if (auto* c = dynamic_cast<TVC1Form_send_drive*>(&w)) return c->Sending;
    return false;
  }

  // The file loaded from File > Drive Archive > Load, sent with the
  // offline window's send button and the send window's "Data Send"; once
  // the drive stores the new source and the frame has polled it for a
  // while, `meanwhile` runs in the send window, which is closed after it.
  void SendTheFile(const std::function<void(TSendDriveWindow&)>& meanwhile) {
    std::deque<UnicodeString> names{CanOpenFile()};
    std::vector<UnicodeString> titles;
    AnswerDialogsFrom(names, titles);
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (auto* offline = dynamic_cast<TOfflineDataForm*>(&f)) {
        // Enabled by the window's timer once it sees the drive.
        if (PumpUntil([&] { return offline->BitBtn_invia->Enabled(); }, 5000)) UiTest::Click(offline->BitBtn_invia);
        f.ModalResult = mrOk;
        return;
      }
      auto* w = dynamic_cast<TSendDriveWindow*>(&f);
      if (!w || sendWindowSeen_) return;  // the others close themselves
      sendWindowSeen_ = true;
      wholeReadsBefore_ = counts_->wholeReads.load();
      UiTest::Click(w->BitBtn_send_all);
      unsigned lists = 0;
      polled_ = PumpUntil([&] {
        if (DriveSource() != kCanOpen) return false;
        if (IsVc1()) return true;
        // The frame's polls brought the new source, then went on for a few
        // of its rounds (or it started a read).
        if (!lists) {
          if (Source(4) == kCanOpen) lists = ReadLists();
          return QueueWaitForm != nullptr;
        }
        return ReadLists() > lists + 6 || QueueWaitForm != nullptr;
      }, 20000);
      stillSending_ = Sending(*w);
      if (polled_ && stillSending_) meanwhile(*w);
      f.ModalResult = mrOk;
    });
    UiTest::ClickMenu(form_->Menu_Carica_Drive);
    UiTest::SetDialogHook({});
  }

  std::string BoxTexts() const {
    std::string all;
    for (const UnicodeString& t : boxes_.Texts()) all += "\n  " + WideToUtf8(t);
    return all;
  }

  std::shared_ptr<DriveCounts> counts_ = std::make_shared<DriveCounts>();
  UiTest::MessageBoxRecorder boxes_;
  bool sendWindowSeen_ = false, polled_ = false, stillSending_ = false;
  unsigned wholeReadsBefore_ = 0;
};

class SendUnplugTest : public SendWhilePolledTest {};
class SendEndsWellTest : public SendWhilePolledTest {};

TEST_P(SendUnplugTest, TheDriveGoneMidSendIsToldOnceAndNothingIsTakenIntoImage0) {
  ASSERT_TRUE(PlugAndConnect());
  UiTest::ClickMenu(form_->Menu_Italiano);
  const std::vector<uint8_t> before = Image(0);
  bool ended = false;
  SendTheFile([&](TSendDriveWindow& w) {
    UnplugDrive();
    // Told, the send over and no transfer window left.
    ended = PumpUntil([&] { return boxes_.Count() > 0 && !Sending(w) && !QueueWaitForm && !VC1Form_DatTxRx; }, 30000);
    // Time for a second message, were one to come.
    UiTest::ProcessMessagesFor(1000);
  });
  ASSERT_TRUE(sendWindowSeen_) << "the send window was not reached" << BoxTexts();
  ASSERT_TRUE(polled_) << "the drive did not take the new source, or the frame did not poll it";
  ASSERT_TRUE(stillSending_) << "the send ended before the drive was unplugged";
  EXPECT_TRUE(ended);
  ASSERT_EQ(boxes_.Count(), 1) << BoxTexts();
  EXPECT_EQ(boxes_.Calls[0].Text, kFailed);
  EXPECT_EQ(boxes_.Calls[0].Caption, L"Attenzione");
  EXPECT_EQ(counts_->wholeReads.load(), wholeReadsBefore_) << "a whole-image read ran behind the send";
  const std::vector<uint8_t> after = Image(0);
  std::string changed;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i])
      changed += " " + std::to_string(i) + ":" + std::to_string(before[i]) + "->" + std::to_string(after[i]);
  EXPECT_TRUE(changed.empty()) << "image 0 changed at" << changed;
}

TEST_P(SendEndsWellTest, TheReadTheSourceChangeAskedForFollowsTheSendsEnd) {
  ASSERT_TRUE(PlugAndConnect());
  UiTest::ClickMenu(form_->Menu_Italiano);
  unsigned readsAtTheEnd = 0;
  bool finished = false, read = false;
  SendTheFile([&](TSendDriveWindow& w) {
    // Nothing read behind the send, and image 0 keeps its source.
    readsAtTheEnd = counts_->wholeReads.load();
    EXPECT_EQ(Source(0), kModbus);
    sim_->SetWriteHold(false);
    finished = PumpUntil([&] { return !Sending(w); }, 20000);
    // The read the change asked for, with the queue's wait window.
    read = PumpUntil([&] { return counts_->wholeReads.load() > readsAtTheEnd && LinkFlagTest(1, LF1_NORMAL_COM); },
                     20000);
  });
  ASSERT_TRUE(sendWindowSeen_) << "the send window was not reached" << BoxTexts();
  ASSERT_TRUE(polled_) << "the drive did not take the new source, or the frame did not poll it";
  ASSERT_TRUE(stillSending_) << "the send ended before the drive let it";
  EXPECT_EQ(readsAtTheEnd, wholeReadsBefore_) << "a whole-image read ran behind the send";
  EXPECT_TRUE(finished);
  EXPECT_TRUE(read) << "no whole-image read after the send";
  EXPECT_EQ(boxes_.Count(), 0) << BoxTexts();
  EXPECT_EQ(Source(0), kCanOpen);
  EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[2], kCanOpen) << "the page tree follows the new source";
}

INSTANTIATE_TEST_SUITE_P(Lines, SendUnplugTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Lines, SendEndsWellTest, ::testing::ValuesIn(kReadingLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
