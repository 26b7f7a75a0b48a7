// The USB device list: which devices are listed, the texts of the combo,
// the selection rules and the refresh interval.
#include "UsbFixture.h"

namespace {

// The location is the last part of a device path, and no two tests here share a bus number, so a
// path never recurs from one test to another.
std::string Loc(int bus, int n) { return std::to_string(bus) + "-" + std::to_string(n); }

}  // namespace

TEST_F(UsbTest, EmptyListShowsOneDashedItem) {
  Start();
  UsbListPrepare(&combo_);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0], L"- - - - -");
  // The dashed placeholder is itself selected, so index 0 alone does not mean that a device is
  // there.
  EXPECT_EQ(combo_.ItemIndex(), 0);
}

TEST_F(UsbTest, SimulatedDriveIsListedWithNumberTagAndName) {
  Start();
  TSimVc2Drive sim;
  ASSERT_TRUE(sim.StartUsb());
  // The name is given after the plug-in and still shows, because the device is asked for its
  // record while the list is being prepared.
  sim.SetDriveName("PRESS-3");
  UsbListPrepare(&combo_);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0], L"01-[GAV]PRESS-3");
  // The request asked for the whole 76-byte record.
  const auto nodes = UsbListSnapshot();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].Accessible, 1);
  EXPECT_EQ(nodes[0].Info.Identity.DeviceCode, kDevCodeGav);
}

// The tag needs both the device code and the device type: kDevCodeGav reads GAV for type 1 but ERR
// for type 3. A device with an unknown or foreign code stays in the list, tagged ERR.
TEST_F(UsbTest, TagsFollowTheDeviceCodeAndTheLine) {
  struct Case {
    uint8_t deviceType;
    uint32_t code;
    const wchar_t* text;
  } cases[] = {
      {1, kDevCodeTor0, L"01-[TOR0]N"}, {1, kDevCodeTord, L"01-[TORD]N"}, {1, kDevCodeGav, L"01-[GAV]N"},
      {1, kDevCodeYol, L"01-[YOL]N"},   {1, 12345, L"01-[ERR]N"},         {3, kDevCodeAfe, L"01-[QRV]N"},
      {3, kDevCodeGav, L"01-[ERR]N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Start(c.deviceType);
    FakeUsbDrive d("246-1", c.code, "N");
    ASSERT_TRUE(d.Plug());
    UsbListPrepare(&combo_);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0], c.text);
    EXPECT_EQ(d.lastLength_, 76);
    d.Unplug();
    // The next case starts with another device type, so the link is stopped and the fixture's flag
    // reset before the loop comes round.
    DevLinkStop();
    started_ = false;
  }
}

TEST_F(UsbTest, ItemsAreNumberedWithTwoDigits) {
  Start();
  // Held by pointer, so each drive keeps its address while the vector grows.
  std::vector<std::unique_ptr<FakeUsbDrive>> drives;
  for (int i = 1; i <= 11; ++i) {
    drives.push_back(std::make_unique<FakeUsbDrive>(Loc(245, i), kDevCodeGav, "D" + std::to_string(i)));
    ASSERT_TRUE(drives.back()->Plug());
  }
  UsbListPrepare(&combo_);
  const auto items = Items();
  ASSERT_EQ(items.size(), 11u);
  // The first three characters are the number and its dash. They are searched for rather than tied
  // to a device, so the order of enumeration does not matter; 09 and 11 show the leading zero and
  // the step to a second digit.
  std::vector<UnicodeString> numbers;
  for (const auto& s : items) numbers.push_back(s.substr(0, 3));
  EXPECT_NE(std::find(numbers.begin(), numbers.end(), L"09-"), numbers.end());
  EXPECT_NE(std::find(numbers.begin(), numbers.end(), L"11-"), numbers.end());
  EXPECT_EQ(items[0].substr(0, 3), L"01-");
}

TEST_F(UsbTest, BootLoaderDevicesAreKeptByTheirAccessBits) {
  Start();
  // All four values have bit 0 set; bits 1 and 2 decide. With both clear (0x0001) or both set
  // (0x0007) the device is listed, with just one of them (0x0003, 0x0005) it is left out.
  struct Case {
    uint16_t status;
    bool listed;
  } cases[] = {{0x0001, true}, {0x0007, true}, {0x0003, false}, {0x0005, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Each round plugs in the same path with another status, so the node of the round before has
    // to go first.
    UsbListClear();
    FakeUsbDrive d("244-1", kDevCodeGav, "LOADER");
    d.info_.Status = c.status;
    ASSERT_TRUE(d.Plug());
    UsbListPrepare(&combo_);
    if (c.listed) {
      ASSERT_EQ(Items().size(), 1u);
      // The tag still follows the device code, but the fixed loader text replaces the name LOADER.
      EXPECT_EQ(Items()[0], L"01-[GAV]CtrlBoot");
    } else {
      EXPECT_EQ(Items()[0], L"- - - - -");
    }
    d.Unplug();
  }
}

TEST_F(UsbTest, DeviceThatDoesNotAnswerIsAccessDeniedUntilItAnswers) {
  Start();
  FakeUsbDrive d("243-1", kDevCodeGav, "LATE");
  d.answers_ = false;
  ASSERT_TRUE(d.Plug());
  const uint64_t t0 = MonotonicMs();
  UsbListPrepare(&combo_);
  // The request gives up after its short time-out.
  EXPECT_LT(MonotonicMs() - t0, 2000u);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0], L"01-[Error]Access denied");
  // The node is kept with a stand-by name of its own, which differs from the text the combo shows.
  EXPECT_EQ(UsbInfoName(UsbListSnapshot()[0].Info), "Access Off");

  // Asked again at the next enumeration; once it answers the combo follows.
  d.answers_ = true;
  UsbEnumDevices(UsbDrivePattern(), &combo_);
  EXPECT_EQ(Items()[0], L"01-[GAV]LATE");
}

TEST_F(UsbTest, OtherVendorsAndOverlongPathsAreNotListed) {
  Start();
  FakeUsbDrive other("242-1", kDevCodeGav, "OTHER", 0x1234, 1);
  // This one has the right vendor id and differs in the product id, so matching the vendor alone
  // would list it.
  FakeUsbDrive wrongPid("242-2", kDevCodeGav, "PID2", kBrandUsbVendorId, 2);
  // "usb#vid_xxxx&pid_xxxx#" is 22 characters: the location makes it 129.
  FakeUsbDrive longPath("242-" + std::string(103, '1'), kDevCodeGav, "LONG");
  // 22 + 4 + 102 makes 128 characters, the longest path still listed; the one above is a single
  // character longer.
  FakeUsbDrive fits("242-" + std::string(102, '2'), kDevCodeGav, "FITS");
  ASSERT_EQ(longPath.Path().size(), 129u);
  for (FakeUsbDrive* d : {&other, &wrongPid, &longPath, &fits}) ASSERT_TRUE(d->Plug());
  UsbListPrepare(&combo_);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0], L"01-[GAV]FITS");
}

TEST_F(UsbTest, PathsThatArePrefixesOfOthersAreDifferentDevices) {
  Start();
  FakeUsbDrive a("241-1", kDevCodeGav, "A");
  FakeUsbDrive b("241-10", kDevCodeGav, "B");
  // The longer path is plugged in first, so a search that compared only the beginning would meet
  // 241-10 before 241-1.
  ASSERT_TRUE(b.Plug());
  ASSERT_TRUE(a.Plug());
  UsbListPrepare(&combo_);
  ASSERT_EQ(Items().size(), 2u);

  // Only the device with exactly that path is marked in use.
  UsbDeviceRecord r{};
  for (const auto& n : UsbListSnapshot()) {
    if (UsbInfoName(n.Info) == "A") r = n;
  }
  ASSERT_EQ(UsbInfoName(r.Info), "A");
  UsbClearInUse();
  EXPECT_TRUE(UsbMarkInUse(r));
  for (const auto& n : UsbListSnapshot()) EXPECT_EQ(n.InUse, UsbInfoName(n.Info) == "A" ? 1 : 0);

  // Unplugging the short path does not keep it listed through the long one.
  a.Unplug();
  UsbEnumDevices(UsbDrivePattern(), &combo_);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0], L"01-[GAV]B");
  // The copied record outlives its node. Marking it must find nothing, although the path of B
  // begins with the same characters.
  EXPECT_FALSE(UsbMarkInUse(r));
}

TEST_F(UsbTest, UnplugRefillsAndSelectionFallsBackByCount) {
  Start();
  FakeUsbDrive a("240-1", kDevCodeGav, "A");
  FakeUsbDrive b("240-2", kDevCodeGav, "B");
  FakeUsbDrive c("240-3", kDevCodeGav, "C");
  ASSERT_TRUE(a.Plug());
  ASSERT_TRUE(b.Plug());
  UsbListPrepare(&combo_);
  ASSERT_EQ(Items().size(), 2u);
  combo_.SetItemIndex(1);

  // Same count (one gone, one new): the former index stays.
  a.Unplug();
  ASSERT_TRUE(c.Plug());
  UsbEnumDevices(UsbDrivePattern(), &combo_);
  ASSERT_EQ(Items().size(), 2u);
  EXPECT_EQ(combo_.ItemIndex(), 1);

  // Fewer devices: back to the first item.
  b.Unplug();
  UsbEnumDevices(UsbDrivePattern(), &combo_);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0], L"01-[GAV]C");
  EXPECT_EQ(combo_.ItemIndex(), 0);
}

TEST_F(UsbTest, RememberedDeviceIsSelectedOnce) {
  Start();
  FakeUsbDrive a("239-1", kDevCodeGav, "FIRST");
  FakeUsbDrive b("239-2", kDevCodeYol, "SECOND-ONE");
  ASSERT_TRUE(a.Plug());
  ASSERT_TRUE(b.Plug());
  Settings.UsbLastDeviceCode = kDevCodeYol;
  // Only the first six characters of the name are stored, and SECOND-ONE is still the item
  // selected.
  std::memcpy(Settings.UsbLastDeviceName, "SECOND", 6);
  UsbListPrepare(&combo_);
  ASSERT_EQ(Items().size(), 2u);
  EXPECT_EQ(Items()[combo_.ItemIndex()], L"02-[YOL]SECOND-ONE");
  EXPECT_TRUE(UsbDevices().ListFlags.load() & 0x02);

  // Choosing a device stores it as the remembered one.
  int first = 0;
  while (first < 2 && Items()[first].find(L"FIRST") == UnicodeString::npos) ++first;
  UsbDeviceRecord out;
  EXPECT_EQ(UsbGetDevice(out, first), 1);
  EXPECT_EQ(Settings.UsbLastDeviceCode, kDevCodeGav);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Settings.UsbLastDeviceName), 5), "FIRST");
}

TEST_F(UsbTest, SelectRefusesDevicesOfAnotherLineAndGoneDevices) {
  Start();
  FakeUsbDrive afe("238-1", kDevCodeAfe, "AFE");
  FakeUsbDrive gav("238-2", kDevCodeGav, "GAV");
  ASSERT_TRUE(afe.Plug());
  ASSERT_TRUE(gav.Plug());
  UsbListPrepare(&combo_);
  ASSERT_EQ(Items().size(), 2u);
  // With two items, 1 - afeAt is the place of the other drive, whichever was enumerated first.
  const int afeAt = Items()[0].find(L"AFE") != UnicodeString::npos ? 0 : 1;
  UsbDeviceRecord out;
  combo_.SetItemIndex(afeAt);
  EXPECT_FALSE(UsbSelectDevice(out, &combo_));
  combo_.SetItemIndex(1 - afeAt);
  EXPECT_TRUE(UsbSelectDevice(out, &combo_));
  EXPECT_EQ(out.InUse, 1);
  UsbDeviceRecord selected;
  ASSERT_TRUE(UsbCopySelected(selected));
  EXPECT_EQ(std::wstring(selected.Path), Utf8ToWide(gav.Path()));

  // Unplugged but still listed: refused and shown as denied.
  gav.Unplug();
  EXPECT_FALSE(UsbSelectDevice(out, &combo_));
  // The number in front depends on the place in the list, so the comparison starts after its three
  // characters.
  EXPECT_EQ(Items()[1 - afeAt].substr(3), L"[Error]Access denied");
  combo_.SetItemIndex(5);
  EXPECT_FALSE(UsbSelectDevice(out, &combo_));
}

TEST_F(UsbTest, RenameChangesTheNodeAndTheSelection) {
  Start();
  FakeUsbDrive d("237-1", kDevCodeGav, "OLD");
  ASSERT_TRUE(d.Plug());
  UsbListPrepare(&combo_);
  combo_.SetItemIndex(0);
  const char name[12] = {'N', 'E', 'W', '-', 'N', 'A', 'M', 'E', 0, 0, 0, 0};
  EXPECT_TRUE(UsbSetDeviceName(name, &combo_));
  EXPECT_EQ(Items()[0], L"01-[GAV]NEW-NAME");
  // The name is kept in the node and in the selected record; the rename has to reach both, or the
  // caption and the selection would disagree.
  UsbDeviceRecord selected;
  ASSERT_TRUE(UsbCopySelected(selected));
  EXPECT_EQ(UsbInfoName(selected.Info), "NEW-NAME");

  // A name as long as its field has no terminating zero: the caption ends
  // with its twelfth character, whatever follows the field.
  const char full[12] = {'T', 'W', 'E', 'L', 'V', 'E', '-', 'C', 'H', 'A', 'R', 'S'};
  EXPECT_TRUE(UsbSetDeviceName(full, &combo_));
  EXPECT_EQ(Items()[0], L"01-[GAV]TWELVE-CHARS");
  ASSERT_TRUE(UsbCopySelected(selected));
  EXPECT_EQ(UsbInfoName(selected.Info), "TWELVE-CHARS");
}

TEST_F(UsbTest, RefreshEnumeratesAtMostOncePer401Ms) {
  // Time moves only through Advance from here on, which makes the limit exact to the millisecond.
  FakeTickClock clock(100000);
  Start();
  UsbRefreshDevices(&combo_);  // enumerates (long since the last one)
  FakeUsbDrive d("236-1", kDevCodeGav, "LATE");
  ASSERT_TRUE(d.Plug());
  clock.Advance(400);
  UsbRefreshDevices(&combo_);
  EXPECT_EQ(Items()[0], L"- - - - -");
  // 401 ms since the enumeration, but only 1 ms since the last call: a refresh that was turned
  // down must not restart the interval, or the drive would not appear here.
  clock.Advance(1);
  UsbRefreshDevices(&combo_);
  EXPECT_EQ(Items()[0], L"01-[GAV]LATE");
}

TEST_F(UsbTest, FirmwareWindowComboGetsEveryFilling) {
  Start();
  UsbComboModel flash;
  UsbFlashCombo() = &flash;
  FakeUsbDrive d("235-1", kDevCodeGav, "COPY");
  ASSERT_TRUE(d.Plug());
  UsbListPrepare(&combo_);
  EXPECT_EQ(flash.Items(), Items());
  EXPECT_EQ(flash.ItemIndex(), combo_.ItemIndex());
  // The pointer refers to a local combo, so it is cleared before that goes out of scope; a later
  // filling would otherwise write through it.
  UsbFlashCombo() = nullptr;
}

TEST_F(UsbTest, BootModeListsTheMicrocontrollerDevice) {
  Start();
  FakeUsbDrive boot("234-1", 0, "", 0x045B, 0x0025);
  FakeUsbDrive drive("234-2", kDevCodeGav, "DRIVE");
  ASSERT_TRUE(boot.Plug());
  ASSERT_TRUE(drive.Plug());
  // The mode is set before the list is prepared and swaps what is looked for: the microcontroller
  // is listed and the ordinary drive, though plugged in, is not.
  UsbDevices().BootModeSelected.store(1);
  UsbListPrepare(&combo_);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0], L"01-Renesas USB");
  EXPECT_EQ(boot.controls_, 0);  // a boot-mode device is not asked
  UsbDeviceRecord out;
  combo_.SetItemIndex(0);
  EXPECT_TRUE(UsbSelectDevice(out, &combo_));
  // Bit 0 of Flags goes out with the selected record and is set for this boot-mode device.
  EXPECT_EQ(out.Flags & 1, 1);
}
