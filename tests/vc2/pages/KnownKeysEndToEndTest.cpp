// The built pages against a simulated drive that knows only the bus keys the
// tables mark as given, as a real drive does, over USB and over Ethernet:
// an edit on each page lands in the drive's image and the drive's value
// comes back to the page, although most of these variables have Modbus
// registers of our own numbering (they go by image offset).
#include <cstdlib>

#include "SimPageFixture.h"
#include "links/Debugx.h"
#include "links/forms/Frm_IP_Drv_Set.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "platform/sys/Files.h"
#include "vc2/pages/alarms/Vc2frm_alarmbits.h"
#include "vc2/pages/alarms/Vc2frm_modo_allarmi.h"
#include "vc2/pages/io/Vc2frm_input_analog.h"
#include "vc2/pages/io/Vc2frm_input_flt.h"
#include "vc2/pages/regulators/Vc2frm_limiti.h"
#include "vc2/pages/service/Vc2frm_fan_ctrl.h"

namespace {

enum class Transport { Usb, Ethernet };

class KnownKeysEndToEnd : public pagetest::SimPageTest, public ::testing::WithParamInterface<Transport> {
 protected:
  UsbComboModel combo;

  bool Usb() const { return GetParam() == Transport::Usb; }

  void SetUp() override {
    SetUpGlobals(Usb() ? 1 : 2);
    _VxCm.HomeFolder = GetAppHomeFolder();
    ForceDirectories(_VxCm.HomeFolder);

    sim.SetKnownKeysOnly(true);
    sim.SetImageU16(90, 1);  // Modbus controls the drive
    sim.SetImageU8(1, 4);
    sim.SetImageU16(58, 1000);
    sim.SetImageU16(222, 1000);

    if (Usb()) {
      DevLinkStart();
      ASSERT_TRUE(sim.StartUsb());
      UsbListPrepare(&combo);
      ASSERT_EQ(combo.Items().size(), 1u);
    } else {
      ASSERT_TRUE(sim.StartEthernet());
      PointLinkAtSim();
    }
    ShowHost(560, 640);
  }

  void TearDown() override {
    Vc2frm_limiti::PageDestroy(0);
    Vc2frm_fan_ctrl::PageDestroy(0);
    Vc2frm_modo_allarmi::PageDestroy(0);
    Vc2frm_Input_Analog::PageDestroy(0);
    Vc2frm_input_flt::PageDestroy(0);
    Vc2frm_AlarmBits::PageDestroy(0);
    Vc2frm_IP_Drv_Set::PageDestroy(0);
    CloseHost();
    if (Usb()) {
      DevUsbDisconnect();
      DevLinkStop();
    } else {
      StopEthernet();
    }
    TearDownGlobals();
  }

  // The link up, the whole image read, and what the main frame's first
  // set-up does for the pages: a fieldbus (Modbus) controls, the tool may
  // edit, the pages take the drive's values.
  void Connect() {
    if (Usb()) {
      combo.SetItemIndex(0);
      ASSERT_TRUE(DevUsbConnect(&combo));
    } else {
      ASSERT_NO_FATAL_FAILURE(ConnectEthernet());
    }
    FinishConnect(0x20, 0x09);
  }

  // The editor of a page bound to a field of image 0.
  static MemoUpDwx<uint16_t>* EditorOf(TPageFrame* f, uint32_t offset) {
    for (const auto& e : f->Editors()) {
      if (e->FieldAddress() == _VC2.DriveImage[0] + offset)
        if (auto* t = dynamic_cast<PageEditorT<uint16_t>*>(e.get())) return t->Memo();
    }
    return nullptr;
  }

  // Types into the editor of `offset`, waits for the drive to hold the
  // value, then lets the drive change it and waits for the page to show it.
  void EditAndReadBack(TPageFrame* f, uint32_t offset, const wchar_t* typed, uint16_t stored, uint16_t drives,
                       const wchar_t* shown, bool polled = true) {
    SCOPED_TRACE(offset);
    MemoUpDwx<uint16_t>* m = EditorOf(f, offset);
    ASSERT_NE(m, nullptr);
    UiTest::TypeText(m->Memo, typed);
    EXPECT_TRUE(WaitUntil([&] { return sim.ImageU16(offset) == stored; })) << "not written";
    if (!polled) return;
    sim.SetImageU16(offset, drives);
    EXPECT_TRUE(PumpUntil([&] { return m->Memo->Text() == shown; })) << "read-back not shown: " << m->Memo->Text();
  }
};

TEST_P(KnownKeysEndToEnd, AnEditOnEachPageReachesTheDriveAndItsValueComesBack) {
  Connect();
  ASSERT_EQ(_VxCm._DrvAfeCm.ControlSource[0], 1);

  Vc2frm_limiti::PageCreate(0, host);
  EditAndReadBack(VC2Frame_limiti(0), Vc2Fields::kSpeedLimit.offset, L"2500", 2500, 2400, L"2400");
  Vc2frm_limiti::PageDestroy(0);

  Vc2frm_fan_ctrl::PageCreate(0, host);  // the fan page does not poll
  EditAndReadBack(VC2Frame_fan_ctrl(0), 50, L"7.0", 70, 0, L"", false);
  Vc2frm_fan_ctrl::PageDestroy(0);

  Vc2frm_modo_allarmi::PageCreate(0, host);
  EditAndReadBack(VC2Frame_modo_allarmi(0), Vc2Fields::kTimeAlarmI2t.offset, L"5.00", 500, 700, L"7.00");
  Vc2frm_modo_allarmi::PageDestroy(0);

  Vc2frm_Input_Analog::PageCreate(0, host);
  EditAndReadBack(VC2Frame_Input_Analog(0), 1614, L"12", 12, 13, L"13");
  Vc2frm_Input_Analog::PageDestroy(0);

  Vc2frm_input_flt::PageCreate(0, host);  // its registers are the drive's: by key
  EditAndReadBack(VC2Frame_input_flt(0), 1402, L"0.8", 8, 9, L"0.9");
  Vc2frm_input_flt::PageDestroy(0);

  // The alarm word has no Modbus register the drive gives: not read, no value.
  sim.SetAlarmWord(0x104);
  Vc2frm_AlarmBits::PageCreate(0, host);
  EXPECT_TRUE(PumpUntil([&] { return VC2Frame_AlarmBits(0)->Panel_alarm_dat->Caption() == L"-----"; }));
  Vc2frm_AlarmBits::PageDestroy(0);

  Vc2frm_IP_Drv_Set::PageCreate(0, form);
  TFrame_IP_Drv_Set* ip = Frame_IP_Drv_Set[0];
  ASSERT_NE(ip, nullptr);
  UiTest::TypeText(ip->MaskEdit_IpMask, L"255.255.255.  0");
  UiTest::Click(ip->BitBtn_save_ip_address);
  EXPECT_TRUE(WaitUntil([&] { return sim.ImageU32(120) == 0xFFFFFF00u; })) << "mask not written";

  // The drive refused nothing: no key it does not know ever reached it.
  for (const SimVc2Message& m : sim.Received(CMD_WRITE_VAR)) {
    const uint16_t key = static_cast<uint16_t>(m.bytes[2] | m.bytes[3] << 8);
    EXPECT_TRUE(key == 0x42B) << std::hex << key;
  }
  // The IP page's drive name (1280) has no Modbus register at all: the
  // dictionary's own warning for a field it does not hold under that bus.
  for (const std::wstring& w : warnings) EXPECT_EQ(w, L"INDEX NOT EXIST 5");
  EXPECT_EQ(boxes->Count(), 0) << (boxes->Count() ? boxes->Last().Text : L"");
}

INSTANTIATE_TEST_SUITE_P(Transports, KnownKeysEndToEnd, ::testing::Values(Transport::Usb, Transport::Ethernet),
                         [](const ::testing::TestParamInfo<Transport>& i) {
                           return i.param == Transport::Usb ? std::string("Usb") : std::string("Ethernet");
                         });

}  // namespace
