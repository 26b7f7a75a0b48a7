// The toolbar's file commands in the real main window: open and open-default
// reach the offline editors through one entry (or say the function is not
// available yet), the model's identity follows the model, and the caption.
// The default drive data fill the PROFIdrive sensor format of the offline
// image from that image's motor settings (the bytes around the record are
// checked with the function alone, as the default data build the whole
// image).
#include "vc2/main/frame/FrameFixture.h"

#include "core/ByteOrder.h"
#include "dict/Vc2Fields.h"
#include "platform/sys/WholeFile.h"
#include "vc2/files/Vc2DataFiles.h"

namespace {

struct EditorSeen {
  int calls = 0;
  uint16_t view = 0;
  const PageNode* node = reinterpret_cast<const PageNode*>(1);
  uint8_t byte100 = 0;
};
EditorSeen* g_seen = nullptr;

void RecordEditor(TSaveDialog*) {
  ++g_seen->calls;
  g_seen->view = _VxCm.CurrentViewIndex;
  g_seen->node = _VC2.CurrentPageNode[1];
  g_seen->byte100 = _VC2.DriveImage[1][100];
}

class Vc2FileCommandsTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    // These tests watch the entry itself: no editor window behind it.
    g_Vc2OfflineEditors.ShowDriveEditor = nullptr;
    g_Vc2OfflineEditors.ShowMotorEditor = nullptr;
    g_seen = &seen;
  }
  void TearDown() override {
    g_seen = nullptr;
    Vc2FrameTest::TearDown();
  }
  EditorSeen seen;
};

}  // namespace

TEST_F(Vc2FileCommandsTest, CaptionAndModelIdentity) {
  Start(1, 0);
  EXPECT_EQ(FormMain->Caption, L"FVS Configurator[TOR060] Versione: 4.39.02");
  EXPECT_EQ(_VC2.CurrentIdentity, Vc2IdentityOfModel(0));
  // The drive's special firmware 1 adds its name.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    reinterpret_cast<uint8_t*>(&DrvLink().Identity)[51] = 1;
  }
  LinkFlagSet(0, LF0_LINK_UP);
  Frame()->ShowProgramTitle();
  LinkFlagClear(0, LF0_LINK_UP);
  EXPECT_EQ(FormMain->Caption,
            L"FVS Configurator[TOR060] Versione: 4.39.02 [ 1 - GearBox with return to back position]");
  // A model change makes that model's record current.
  Settings.DriveOptions = static_cast<uint8_t>((Settings.DriveOptions & ~0x18) | (2 << 3));
  Frame()->FrameModelChanged();
  EXPECT_EQ(_VC2.CurrentIdentity, Vc2IdentityOfModel(2));
}

TEST_F(Vc2FileCommandsTest, OpenDefaultsEndInTheEditorOrSayNotAvailable) {
  Start(1, 1);
  UiTest::MessageBoxRecorder boxes;
  bool sent = false;
  static bool* sentPtr;
  sentPtr = &sent;
  g_Vc2FrameServices.SendDefaultData = [] { *sentPtr = true; };
  _VC2.DriveFilePath = L"old";
  UiTest::Click(Frame()->BitBtn_open_dati_drive_def);
  EXPECT_FALSE(sent);  // opening defaults never sends them
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Funzione non ancora disponibile");
  EXPECT_EQ(_VxCm.CurrentViewIndex, 0);
  EXPECT_TRUE(Vc2DefaultDataMark());
  EXPECT_TRUE(_VC2.DriveFilePath.empty());
  EXPECT_EQ(_VC2.DriveImage[1][112], 10);  // default IP address byte

  g_Vc2OfflineEditors.ShowMotorEditor = &RecordEditor;
  UiTest::Click(Frame()->BitBtn_open_dati_motor_def);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.view, 1);
  EXPECT_EQ(seen.node, nullptr);
  EXPECT_EQ(_VxCm.CurrentViewIndex, 0);
  EXPECT_EQ(byteorder::Le16(&_VC2.DriveImage[1][216]), 0x0A80);
}

TEST_F(Vc2FileCommandsTest, DroppedDriveFileOpensTheEditorOnImage1) {
  Start(1, 1);
  g_Vc2OfflineEditors.ShowDriveEditor = &RecordEditor;
  std::vector<uint8_t> img(kDriveImageSize, 0);
  img[100] = 0x42;
  const UnicodeString p = home_ + L"/drop.ivt";
  ASSERT_TRUE(WriteVc2DriveFile(p, img.data()));
  Frame()->DropFiles(nullptr, {p});
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.view, 1);
  EXPECT_EQ(seen.byte100, 0x42);
  EXPECT_EQ(_VxCm.CurrentViewIndex, 0);
  EXPECT_FALSE(Vc2DefaultDataMark());
  EXPECT_EQ(_VC2.DriveFilePath, p);

  // A file that fails to load opens no editor.
  const UnicodeString bad = home_ + L"/bad.ivt";
  ASSERT_TRUE(WriteWholeFile(bad, img.data(), 100));
  UiTest::MessageBoxRecorder boxes;
  Frame()->DropFiles(nullptr, {bad});
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(Vc2FileCommandsTest, TheDefaultDataButtonWritesTheSensorFormat) {
  Start(1, 2);
  UiTest::MessageBoxRecorder boxes;
  uint8_t* img = _VC2.DriveImage[1];
  const uint32_t at = Vc2Fields::kSensorFormatHeader.offset;
  UiTest::Click(Frame()->BitBtn_open_dati_drive_def);
  EXPECT_EQ(img[at], 0x12);
  EXPECT_EQ(img[at + 1], 0x51);
  EXPECT_EQ(img[at + 2], 0);
  EXPECT_EQ(img[at + 3], 0);
  EXPECT_EQ(byteorder::Le32(img + Vc2Fields::kSensorResolution_7916.offset), 65536u);
  // Sensor 1 valid (bits 30 and 31), rotary for the default motor.
  EXPECT_EQ(byteorder::Le32(img + Vc2Fields::kSensorType_7912.offset) & 0xE0000007u, 0xC0000000u);
  // The default feedback is not a multi-turn absolute one: no revolutions.
  EXPECT_EQ(byteorder::Le32(img + Vc2Fields::kDeterminableAbsoluteRevolutions_7928.offset), 0u);
}
