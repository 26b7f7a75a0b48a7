// Port list, port names and line settings of the VC1 serial link.
#include <string>
#include <vector>

#include "platform/io/SerialPort.h"
#include "platform/sys/Tick.h"
#include "sim/SimDrive.h"
#include "Vc1TestSupport.h"

using namespace vc1test;

namespace {

// Checks how the serial layer picks, lists, opens and configures ports. Most tests call one
// function and inspect its result or the shared link state; the scan test drives a fake clock, and
// the last one opens a simulated port and closes it again. Registered test ports outlive a single
// test, so teardown clears them.
class Vc1Port : public Vc1Fixture {
 protected:
  void TearDown() override {
    SerialClearTestPorts();
    Vc1Fixture::TearDown();
  }
};

TEST_F(Vc1Port, ReplyTimeOutFollowsTheBaudRate) {
  // The last two rates, 4800 and 0, have no entry of their own and get the 1000 ms fallback.
  const std::pair<uint32_t, uint32_t> table[] = {
      {9600, 1200}, {19200, 700}, {38400, 450}, {56000, 220}, {57600, 200}, {115200, 150},
      {128000, 150}, {250000, 80}, {256000, 80}, {4800, 1000}, {0, 1000},
  };
  for (const auto& [baud, ms] : table) {
    SCOPED_TRACE(baud);
    Vc1ReplyTimeout(baud);
    EXPECT_EQ(_VC1.Link.ReplyTimeout.load(), ms);
  }
}

TEST_F(Vc1Port, OnlyPlainShortNamesFromTheSettingsAreUsed) {
  const std::pair<const char*, bool> names[] = {
      {"ttyUSB0", true}, {"ttyS10", true}, {"ttyACM123A", true},  // 10 characters
      {"ttyACM1234A", false},                                      // 11: longer than the field
      {"../ttyS0", false}, {"pts/3", false}, {"", false}, {"tty S0", false},
  };
  for (const auto& [name, ok] : names) {
    SCOPED_TRACE(name);
    SetSettingsPort(name);
    // A refused name comes back as an empty string, not as a shortened one.
    EXPECT_EQ(SerialSettingsPortName(), ok ? std::string(name) : std::string());
  }
}

TEST_F(Vc1Port, APortOutsideTheListIsNotOpenedAndNoThreadStarts) {
  SetSettingsPort("ttyNOPE9");
  EXPECT_EQ(SerialConnect(1), 0);
  EXPECT_EQ(_VC1.Link.LinkState.load(), kLinkCreated);
  EXPECT_EQ(_VC1.Link.TxThread, nullptr);
  EXPECT_EQ(_VC1.Link.LinkFlags[0].load() & VC1_LF0_PORT_CONNECTED, 0);
}

TEST_F(Vc1Port, ComboListsThePortsAndSelectsTheSettingsPort) {
  int sel = -1;
  // With no ports the list still holds one placeholder row, and that row is selected even though a
  // settings port is named.
  EXPECT_EQ(SerialPortComboItems({}, L"ttyS7", sel), (std::vector<std::wstring>{L"- - - - -"}));
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(SerialPortComboItems({"ttyS3", "ttyS7"}, L"ttyS7", sel), (std::vector<std::wstring>{L"ttyS3", L"ttyS7"}));
  EXPECT_EQ(sel, 1);
  // A settings port missing from the list selects the first row; sel was 1 before, so the 0 must
  // have been written by this call.
  SerialPortComboItems({"ttyS3", "ttyS7"}, L"ttyUSB0", sel);
  EXPECT_EQ(sel, 0);
}

TEST_F(Vc1Port, PortListIsScannedAtMostOncePer1001ms) {
  FakeTickClock clock(50000);
  std::vector<std::vector<std::string>> changes;
  Vc1Hooks().PortListChanged = [&](const std::vector<std::string>& p) { changes.push_back(p); };
  SerialRefreshComPorts();
  const unsigned scans = SerialPortScanCount();
  // Added after the first scan, so only a new scan can find it and report a changed list.
  ASSERT_TRUE(SerialAddTestPort("ttyT1", "/dev/null"));
  // At 51000 exactly 1000 ms have passed and the old list stands; one more millisecond allows the
  // scan.
  clock.Advance(1000);
  SerialRefreshComPorts();
  EXPECT_EQ(SerialPortScanCount(), scans);
  clock.Advance(1);
  SerialRefreshComPorts();
  EXPECT_EQ(SerialPortScanCount(), scans + 1);
  ASSERT_FALSE(changes.empty());
  const auto& last = changes.back();
  EXPECT_NE(std::find(last.begin(), last.end(), "ttyT1"), last.end());
  // No change, no call.
  const std::size_t calls = changes.size();
  // Long enough for another scan, but the list is the same, so the hook stays silent.
  clock.Advance(2000);
  SerialRefreshComPorts();
  EXPECT_EQ(changes.size(), calls);
}

TEST_F(Vc1Port, ConnectOpensAPseudoTerminalAndDisconnectClosesIt) {
  TSimDrive sim(2412);
  ASSERT_TRUE(sim.AddSerial("ttyVC1P"));
  SetSettingsPort("ttyVC1P");
  Settings.SerialBaudRate = 115200;
  ASSERT_EQ(SerialConnect(1), 1);
  EXPECT_EQ(_VC1.Link.LinkState.load(), kLinkRunning);
  EXPECT_EQ(_VC1.Link.RxRun.load(), 2);
  EXPECT_EQ(_VC1.Link.ReplyTimeout.load(), 150u);
  EXPECT_TRUE(_VC1.Link.LinkFlags[0].load() & VC1_LF0_PORT_CONNECTED);
  ASSERT_NE(SerialPort(), nullptr);
  EXPECT_EQ(SerialPort()->Baud(), 115200u);
  // The drive end hears connect frames; it does not answer here.
  EXPECT_TRUE(sim.WaitForRequests(1, 5000));
  // Changing the line on an open port also renews the reply time-out, here from 150 to 1200 ms.
  EXPECT_TRUE(SerialSetLine(9600, 0, 1, true));
  EXPECT_EQ(_VC1.Link.ReplyTimeout.load(), 1200u);
  SerialDisconnect();
  EXPECT_EQ(_VC1.Link.LinkState.load(), kLinkStopped);
  EXPECT_EQ(SerialPort(), nullptr);
  // Without an open port there is no line to set, so the call reports failure.
  EXPECT_FALSE(SerialSetLine(9600, 0, 1, true));
  // Connect again on the same port.
  ASSERT_EQ(SerialConnect(1), 1);
  SerialDisconnect();
}

}  // namespace
