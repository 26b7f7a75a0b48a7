// Sending a checked .cdi file: what goes into the live image and out to the
// drive, the Power On block and the password asked at the send.
#include "CdiFixture.h"
#include "core/forms/Password.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"

using namespace cdi_test;

TEST_F(CdiTest, SendsValidLinesLow16BitsWithoutStoreFlag) {
  _VxCm.ServiceModeFlags = 1;
  std::memset(_VC2.DriveImage[0] + 300, 0xAA, 4);
  _VC2.DriveImage[0][315] = 0x5A;
  auto e = Check("0152,1500\r\n0153,-5\r\n0152,99999\r\n0200,1\r\n0201,65538\r\n0301,5\r\n0302,7\r\n9999,1\r\n");
  UiTest::MessageBoxRecorder boxes;
  EXPECT_EQ(CdiSendEntries(e), CdiSendResult::Sent);
  // Valid lines in file order; the range error, the unwritable parameter and
  // the unknown index stay out.
  const std::vector<const void*> expected = {Image(200), Image(202), Image(302), Image(300), Image(314)};
  EXPECT_EQ(Sent::fields, expected);
  EXPECT_EQ(Image(200)[0] | Image(200)[1] << 8, 1500);
  EXPECT_EQ(Image(202)[0] | Image(202)[1] << 8, 0xFFFB);
  // The high register writes its own half; the 32-bit row only its low word.
  EXPECT_EQ(Image(302)[0] | Image(302)[1] << 8, 1);
  EXPECT_EQ(Image(300)[0] | Image(300)[1] << 8, 2);
  EXPECT_EQ(Image(314)[0], 7);
  EXPECT_EQ(Image(315)[0], 0x5A);  // a one-byte field leaves its neighbour alone
  EXPECT_EQ(Image(312)[0], 0);
  EXPECT_EQ(Sent::waits, 1);
  EXPECT_EQ(Sent::reloads, 1);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Data sent!");
  EXPECT_EQ(boxes.Last().Caption, L"Attention");
  EXPECT_EQ(boxes.Last().Flags & 0xF0, MB_ICONINFORMATION);
}

TEST_F(CdiTest, PowerOnRefusesTheWholeFileWhenAnyLineNeedsTheDriveOff) {
  _VxCm.ServiceModeFlags = 1;
  Sent::powerOn = true;
  UiTest::MessageBoxRecorder boxes;
  // The Power Off line has a range error and would not go out itself.
  for (const char* text : {"0152,10\r\n0200,9\r\n", "0152,10\r\n0300,1\r\n"}) {
    boxes.Clear();
    auto e = Check(text);
    EXPECT_EQ(CdiSendEntries(e), CdiSendResult::PowerOn) << text;
    EXPECT_TRUE(Sent::fields.empty());
    EXPECT_EQ(Image(200)[0], 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, L"Disable the drive before sending the data!");
    EXPECT_EQ(boxes.Last().Flags & 0xF0, MB_ICONWARNING);
  }
  EXPECT_EQ(Sent::waits, 0);
  // Parameters writable at any time go out while powered on.
  auto e = Check("0152,10\r\n0301,1\r\n");
  EXPECT_EQ(CdiSendEntries(e), CdiSendResult::Sent);
  EXPECT_EQ(Sent::fields.size(), 1u);
}

TEST_F(CdiTest, NothingHappensWithoutLinkOrEntries) {
  _VxCm.ServiceModeFlags = 1;
  UiTest::MessageBoxRecorder boxes;
  Sent::linkReady = false;
  EXPECT_EQ(CdiSendEntries(Check("0152,10\r\n")), CdiSendResult::NotReady);
  Sent::linkReady = true;
  EXPECT_EQ(CdiSendEntries({}), CdiSendResult::NotReady);
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_TRUE(Sent::fields.empty());
}

TEST_F(CdiTest, SendAsksThePasswordWhenAccessIsMissing) {
  _VxCm.ServiceModeFlags = 0;
  auto e = Check("0152,10\r\n");
  int asked = 0;
  {
    // Cancelled: nothing is written or sent.
    UiTest::ModalAnswerer modal([&](TForm& form) {
      if (dynamic_cast<TForm_Password*>(&form)) ++asked;
      form.ModalResult = mrCancel;
    });
    EXPECT_EQ(CdiSendEntries(e), CdiSendResult::NoAccess);
  }
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Sent::fields.empty());
  EXPECT_EQ(Image(200)[0], 0);
  {
    // Granted in the dialog: the send goes on.
    UiTest::MessageBoxRecorder boxes;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      if (dynamic_cast<TForm_Password*>(&form)) ++asked;
      _VxCm.ServiceModeFlags |= 1;
      form.ModalResult = mrOk;
    });
    EXPECT_EQ(CdiSendEntries(e), CdiSendResult::Sent);
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Sent::fields.size(), 1u);
}

// Through the program's own dictionary and message layer: a register the
// drive knows goes out as CMD_WRITE_VAR of its key with the store flag
// clear, the value's low 16 bits from the live image.
TEST(CdiSendRealLayer, QueuesWriteVarWithoutStoreFlag) {
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  Settings.DeviceType = kDeviceVc2Usb;
  Settings.DriveOptions = OPT_AUTOSAVE;  // the send never stores, whatever the setting
  DevSelectVc2Dictionary();
  LinkQueueOpen();
  LinkRecords& l = DrvLink();
  l.LinkState.store(kLinkRunning);
  l.LinkFlags[0].store(LF0_LINK_UP | LF0_FW_COMPATIBLE);
  l.LinkMode.store(1);
  l.StatusFlags.store(0);
  _VxCm._DrvAfeCm.ControlSource[0] = 0;
  _VxCm.ServiceModeFlags = 1;
  const CdiSendHost saved = CdiHost();
  CdiHost().waitWrites = [] {};
  CdiHost().reloadPage = [] {};
  {
    UiTest::MessageBoxRecorder boxes;
    const std::string text = "1110,66049\r\n";  // 0x10201: the low 16 bits are 0x0201
    auto lines = CdiReadText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    auto entries = CdiCheckLines(lines, DictActive().table, Vc2Index().keys[kColModbus]);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(entries[0].var);
    entries[0].flags = 0;  // range checked elsewhere; here only the route counts
    EXPECT_EQ(CdiSendEntries(entries), CdiSendResult::Sent);
  }
  const uint32_t place = DevRow(DictActive().table, DevLookupArrayEntry(0x1110, 0, DictActive().table,
                                                                        Vc2Index().keys[kColModbus]))->var;
  EXPECT_EQ(_VC2.DriveImage[0][place], 0x01);
  EXPECT_EQ(_VC2.DriveImage[0][place + 1], 0x02);
  LinkMessage* m = DrvNextRequest();
  ASSERT_NE(m, nullptr);
  ASSERT_GE(m->length, 10);
  EXPECT_EQ(m->data[2] | m->data[3] << 8, 0x1110);
  EXPECT_EQ(m->data[5] & 0x80, 0);  // no store flag
  EXPECT_EQ(m->data[6] | m->data[7] << 8, 0x0201);
  DrvDropHead();
  CdiHost() = saved;
  LinkQueueClose();
  DictActive() = DictContext{};
  GlobvarDone();
}
