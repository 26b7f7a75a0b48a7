// Fieldbus pages reached as the user reaches them: the frame connected over
// USB to the simulated drive under a fieldbus control source, a page opened
// from its tree entry, the link thread sending what the page queues.
#include <mutex>

#include "FieldbusFrameFixture.h"
#include "links/msg/LinkMessage.h"
#include "tests/support_fieldbus/Vc2DemoFieldbusPage.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl_var.h"
#include "vc2/machine/Vc2frm_winder.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

// The field-bus page's requests: the selector word (block 7 of a small
// drive) and the drive name (bytes 1280..1291), by its key as an object or
// by its image offset where the drive does not know the key.
std::size_t PageReads(const TSimVc2Drive& sim) {
  std::size_t n = 0;
  for (const SimVc2Message& m : sim.Received()) {
    if (m.command == CMD_READ_OBJECT) ++n;
    if (m.command == CMD_REQ_BLOCK && m.bytes.size() >= 3 && m.bytes[2] == 7) ++n;
    if (m.command == CMD_READ_BLOCK && m.bytes.size() >= 6 && (m.bytes[2] | m.bytes[3] << 8) == 1280) ++n;
  }
  return n;
}

}  // namespace

TEST_F(Vc2FieldbusFrameTest, UnderModbusTheTreeOpensAPageByItsPathAndTheFieldBusPagePolls) {
  UiTest::MessageBoxRecorder boxes;
  // A small drive: the page asks for its selector word (under Modbus the
  // name has no address and is not read).
  ASSERT_TRUE(StartFieldbus(1, 0));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Avv/Svol/Guida"}));
  ASSERT_NE(VC2Frame_Winder(0), nullptr);
  EXPECT_EQ(VC2Frame_Winder(0)->GetParent(), Frame()->ScrollBox_Menu);

  ASSERT_TRUE(OpenPage({L"Bus di Campo"}));
  EXPECT_EQ(VC2Frame_Winder(0), nullptr);
  const std::size_t before = PageReads(sim_);
  EXPECT_TRUE(PumpUntil([&] { return PageReads(sim_) >= before + 3; }, 5000));
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(Vc2FieldbusFrameTest, TheDemoPageShowsA64ByteObjectTheDriveHolds) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Controllo"}));
  // Set after the connect's image read: only the page's object read can
  // bring it.
  std::vector<uint8_t> obj(64);
  for (std::size_t i = 0; i < obj.size(); ++i) obj[i] = static_cast<uint8_t>(0x30 + i);
  ASSERT_TRUE(sim_.WriteImage(3180, obj));
  Vc2DemoSettings() = Vc2DemoConfig{};
  Vc2DemoSettings().cycle = Vc2DemoConfig::kObjectOnly;
  Vc2DemoObject().ForgetResolution();
  Vc2frm_demo_fieldbus::PageCreate(0, Frame()->ScrollBox_Menu);
  auto* page = VC2Frame_demo_fieldbus(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Timer_com->Enabled());
  const UnicodeString expected = TVC2Frame_demo_fieldbus::ObjectText(obj.data());
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_object->Caption() == expected; }, 5000))
      << page->Panel_object->Caption();
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 3180, obj.data(), 64), 0);
  }
  Vc2frm_demo_fieldbus::PageDestroy(0);
}

namespace {

TEST_F(Vc2FieldbusFrameTest, TheModbusOptionsPageShowsTheDrivesOptionsFromItsTreeEntry) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(6412, 2);      // halt option code
  sim_.SetImageU16(1466, 0x0001);  // setting flags 2, ramp type bit 10 clear
  ASSERT_TRUE(StartFieldbus(1));
  boxes.Clear();
  ASSERT_TRUE(OpenPage({L"ModBus", L"Impost. Controllo"}));
  TVC2Frame_mdb_ctrl_var* page = VC2Frame_mdb_ctrl_var(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_modo_halt->ItemIndex == 2; }, 5000));
  EXPECT_EQ(page->ComboBox_EmergenzaTipoRampe->ItemIndex, 0);
  EXPECT_EQ(page->Panel_flg2_EmergenzaTipoRampe->Caption(), L"0001h");
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

// "Ethernet-IP > Impost. Controllo": the options' fields have no
// EtherNet/IP key of the drive's, so the page reads and writes them by
// their image offsets: its eight editors, the drive's values on them, and
// one choice written as the one field it changes.
TEST_F(Vc2FieldbusFrameTest, TheOptionsPageUnderEtherNetIpReadsAndWritesItsFieldsByImageOffset) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(6412, 2);       // halt option code
  sim_.SetImageU32(6384, 12345);   // operational deceleration
  sim_.SetImageU16(1466, 0x0401);  // setting flags 2, ramp type bit 10 set
  sim_.SetRemoteAccept(true);      // the drive hands control over when asked
  ASSERT_TRUE(StartFieldbus(6, 2, L"-Y"));
  boxes.Clear();
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"Impost. Controllo"}));
  TVC2Frame_mdb_ctrl_var* page = VC2Frame_mdb_ctrl_var(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Editors().size(), 8u);
  EXPECT_EQ(page->ComboBox_modo_halt->Items->GetCount(), 3);
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_modo_halt->ItemIndex == 2; }, 5000));
  EXPECT_EQ(page->ComboBox_EmergenzaTipoRampe->ItemIndex, 1);
  EXPECT_EQ(page->Panel_flg2_EmergenzaTipoRampe->Caption(), L"0401h");
  auto* decel = static_cast<PageEditorT<uint32_t>*>(page->Editors().at(0).get())->Memo();
  EXPECT_EQ(decel->Memo->Text(), L"12345");

  // The drive's value changes: the page's poll (by image offset) brings it.
  sim_.SetImageU32(6384, 54321);
  EXPECT_TRUE(PumpUntil([&] { return decel->Memo->Text() == L"54321"; }, 5000)) << decel->Memo->Text();

  // The user takes the drive over with the remote button; a choice writes
  // its field and nothing else. The take-over sends the control word 0
  // once: the mark follows its arrival, which may come after the page is
  // already editable. (Clearing the drive's remote bit behind the frame's
  // back had the frame ask five times, half a second apart, to give the
  // drive back; a loaded machine saw one of those after the mark.)
  const std::size_t beforeTakeOver = sim_.ReceivedTotal();
  ASSERT_TRUE(PumpUntil([&] { return Frame()->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(Frame()->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_modo_halt->Enabled(); }, 5000));
  const auto controlWordWritten = [&] {
    for (const ImageWrite& w : ImageWritesSince(beforeTakeOver))
      if (w == ImageWrite{CMD_WRITE_VAR, 0x6664, 0}) return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil(controlWordWritten, 5000));
  const std::size_t mark = sim_.ReceivedTotal();
  UiTest::SelectComboItem(page->ComboBox_modo_halt, 1);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(6412) == 1; }, 5000)) << sim_.ImageU16(6412);
  UiTest::ProcessMessagesFor(200);
  const std::vector<ImageWrite> expected = {{CMD_WRITE_BLOCK, 6412, 2}};
  EXPECT_EQ(ImageWritesSince(mark), expected);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace
