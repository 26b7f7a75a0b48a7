#include "platform/io/SerialPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

// The far end of a pseudo-terminal, standing in for the device.
class PtyMaster {
 public:
  PtyMaster() {
    fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0 && grantpt(fd_) == 0 && unlockpt(fd_) == 0) slave_ = ptsname(fd_);
  }
  ~PtyMaster() { Close(); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  bool Ok() const { return fd_ >= 0 && !slave_.empty(); }
  const std::string& Slave() const { return slave_; }
  void Write(const std::string& s) { ASSERT_EQ(write(fd_, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
  // Collects n bytes or gives up after ms.
  std::string Read(std::size_t n, uint32_t ms = 5000) {
    std::string out;
    const uint64_t start = MonotonicMs();
    while (out.size() < n && MonotonicMs() - start < ms) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[256];
      const ssize_t r = read(fd_, buf, std::min(sizeof buf, n - out.size()));
      if (r > 0) out.append(buf, static_cast<std::size_t>(r));
    }
    return out;
  }

 private:
  int fd_ = -1;
  std::string slave_;
};

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SerialClearTestPorts();
    ASSERT_TRUE(pty_.Ok());
    ASSERT_TRUE(SerialAddTestPort("ttySIM0", pty_.Slave()));
  }
  void TearDown() override { SerialClearTestPorts(); }
  PtyMaster pty_;
};

TEST_F(SerialPortTest, RoundTripOverPseudoTerminal) {
  TSerialPort port;
  ASSERT_TRUE(port.Open("ttySIM0")) << port.LastError();
  EXPECT_EQ(port.Name(), "ttySIM0");
  EXPECT_EQ(port.Baud(), 57600u);
  // A pseudo-terminal has no modem lines; the calls fail without harm.
  port.SetDtr(true);
  port.SetRts(false);
  uint32_t ms = 0;
  port.GetModemStatus(ms);

  const std::string request("\x05\x0A\x00\x11\x22", 5);
  std::size_t written = 0;
  ASSERT_EQ(port.Write(request.data(), request.size(), written, 2000), IoResult::Done);
  EXPECT_EQ(written, request.size());
  EXPECT_EQ(pty_.Read(request.size()), request);  // raw: no byte translated

  const std::string reply("\r\n\x00\xFF\x13\x11", 6);  // CR, LF, XON/XOFF pass untouched
  pty_.Write(reply);
  char buf[16] = {};
  std::size_t got = 0;
  ASSERT_EQ(port.ReadAll(buf, reply.size(), got, 5000), IoResult::Done);
  EXPECT_EQ(std::string(buf, got), reply);
}

TEST_F(SerialPortTest, ReadTimesOutWhenNothingComes) {
  TSerialPort port;
  ASSERT_TRUE(port.Open("ttySIM0"));
  char buf[8];
  std::size_t got = 99;
  const uint64_t t0 = MonotonicMs();
  EXPECT_EQ(port.Read(buf, sizeof buf, got, 150), IoResult::Timeout);
  EXPECT_GE(MonotonicMs() - t0, 140u);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(port.WaitForInput(50), IoResult::Timeout);

  // A partial message: ReadAll hands back what came and says time-out.
  pty_.Write("ab");
  got = 0;
  EXPECT_EQ(port.ReadAll(buf, 4, got, 300), IoResult::Timeout);
  EXPECT_EQ(std::string(buf, got), "ab");
}

TEST_F(SerialPortTest, StopEventEndsPendingReadLongBeforeItsTimeout) {
  for (bool manual : {true, false}) {
    SCOPED_TRACE(manual ? "manual-reset" : "auto-reset");
    TSerialPort port;
    ASSERT_TRUE(port.Open("ttySIM0"));
    TEvent stop(manual, false);
    std::thread setter([&] {
      Sleep(100);
      stop.Set();
    });
    char buf[8];
    std::size_t got = 0;
    const uint64_t t0 = MonotonicMs();
    EXPECT_EQ(port.Read(buf, sizeof buf, got, 30000, &stop), IoResult::Stopped);
    EXPECT_LT(MonotonicMs() - t0, 15000u);
    setter.join();
    // A manual-reset event stays set for the caller; an auto-reset one is taken.
    EXPECT_EQ(stop.IsSet(), manual);
    // Set before the call: it ends a read that would wait at once, but
    // bytes already waiting are handed over, not lost.
    stop.Set();
    EXPECT_EQ(port.Read(buf, sizeof buf, got, 30000, &stop), IoResult::Stopped);
    stop.Set();
    pty_.Write("x");
    ASSERT_EQ(port.WaitForInput(5000), IoResult::Done);
    EXPECT_EQ(port.Read(buf, sizeof buf, got, 1000, &stop), IoResult::Done);
    EXPECT_EQ(got, 1u);
    stop.Reset();
  }
}

TEST_F(SerialPortTest, HangUpOfTheOtherEndIsAnError) {
  TSerialPort port;
  ASSERT_TRUE(port.Open("ttySIM0"));
  TEvent stop(true, false);
  std::thread closer([&] {
    Sleep(100);
    pty_.Close();
  });
  char buf[8];
  std::size_t got = 0;
  const uint64_t t0 = MonotonicMs();
  EXPECT_EQ(port.Read(buf, sizeof buf, got, 30000, &stop), IoResult::Error);
  EXPECT_LT(MonotonicMs() - t0, 15000u);
  closer.join();
  EXPECT_EQ(port.WaitForInput(30000, &stop), IoResult::Error);
}

// What the link reads after each wake: the bytes there, in one piece, and
// never a wait for more.
TEST_F(SerialPortTest, ReadWaitingTakesWhatIsThereAndNeverWaits) {
  TSerialPort port;
  ASSERT_TRUE(port.Open("ttySIM0"));
  char buf[8];
  std::size_t got = 99;
  EXPECT_EQ(port.ReadWaiting(buf, sizeof buf, got), IoResult::Done);
  EXPECT_EQ(got, 0u) << "nothing there";
  pty_.Write("abcdefghij");
  ASSERT_EQ(port.WaitForInput(5000), IoResult::Done);
  const uint64_t t0 = MonotonicMs();
  while (port.BytesWaiting() < 10 && MonotonicMs() - t0 < 5000) Sleep(5);
  std::string taken;
  ASSERT_EQ(port.ReadWaiting(buf, sizeof buf, got), IoResult::Done);
  EXPECT_EQ(got, sizeof buf) << "at most max";
  taken.append(buf, got);
  ASSERT_EQ(port.ReadWaiting(buf, sizeof buf, got), IoResult::Done);
  taken.append(buf, got);
  EXPECT_EQ(taken, "abcdefghij");
  EXPECT_EQ(port.ReadWaiting(buf, sizeof buf, got), IoResult::Done);
  EXPECT_EQ(got, 0u);
  pty_.Close();
  EXPECT_EQ(port.ReadWaiting(buf, sizeof buf, got), IoResult::Error) << "a hang-up";
  EXPECT_EQ(got, 0u);
}

TEST_F(SerialPortTest, WriteTimesOutWhenTheLineDoesNotDrain) {
  TSerialPort port;
  ASSERT_TRUE(port.Open("ttySIM0"));
  std::vector<uint8_t> big(4 << 20, 0x55);  // far more than a terminal buffers
  std::size_t written = 0;
  EXPECT_EQ(port.Write(big.data(), big.size(), written, 300), IoResult::Timeout);
  EXPECT_LT(written, big.size());
  EXPECT_TRUE(port.Purge(false, true));
}

TEST_F(SerialPortTest, PurgeDiscardsReceivedBytes) {
  TSerialPort port;
  ASSERT_TRUE(port.Open("ttySIM0"));
  pty_.Write("abc");
  const uint64_t t0 = MonotonicMs();
  while (port.BytesWaiting() < 3 && MonotonicMs() - t0 < 5000) Sleep(5);
  ASSERT_EQ(port.BytesWaiting(), 3);
  EXPECT_TRUE(port.Purge(true, false));
  EXPECT_EQ(port.BytesWaiting(), 0);
  char buf[4];
  std::size_t got = 0;
  EXPECT_EQ(port.Read(buf, sizeof buf, got, 100), IoResult::Timeout);
}

TEST_F(SerialPortTest, LineSettings) {
  TSerialPort port;
  ASSERT_TRUE(port.Open("ttySIM0"));
  for (uint32_t baud : {9600u, 19200u, 38400u, 57600u, 115200u, 230400u, 460800u, 921600u}) {
    EXPECT_TRUE(SerialIsStandardBaud(baud)) << baud;
    EXPECT_TRUE(port.SetBaud(baud)) << baud;
    EXPECT_EQ(port.Baud(), baud);
  }
  // Rates outside the termios table go through the arbitrary-rate call.
  for (uint32_t baud : {56000u, 128000u, 250000u}) {
    EXPECT_FALSE(SerialIsStandardBaud(baud));
    EXPECT_TRUE(port.SetBaud(baud)) << baud;
    EXPECT_EQ(port.Baud(), baud);
  }
  EXPECT_TRUE(port.SetLine(19200, 8, SerialParity::Even, 1));
  EXPECT_TRUE(port.SetLine(19200, 7, SerialParity::Odd, 2));
  EXPECT_FALSE(port.SetLine(0));
  EXPECT_FALSE(port.SetLine(9600, 9));
  EXPECT_FALSE(port.SetLine(9600, 8, SerialParity::None, 3));
  EXPECT_EQ(port.Baud(), 19200u);
  // Still usable after all that.
  std::size_t w = 0;
  EXPECT_EQ(port.Write("ok", 2, w, 1000), IoResult::Done);
  EXPECT_EQ(pty_.Read(2), "ok");
}

TEST_F(SerialPortTest, OpensOnlyListedPlainNames) {
  EXPECT_EQ(SerialEnumPorts(), std::vector<std::string>{"ttySIM0"});
  TSerialPort port;
  for (const char* bad : {"", "../ttySIM0", "/dev/ptmx", "ttySIM0/..", "ttyS0 ", "ttyUSB77", "..", "ttySIM1"}) {
    EXPECT_FALSE(port.Open(bad)) << bad;
    EXPECT_FALSE(port.IsOpen());
  }
  EXPECT_FALSE(SerialAddTestPort("bad/name", "/dev/null"));
  EXPECT_FALSE(SerialAddTestPort("..", "/dev/null"));
  // Exclusive: a second opener is refused while the first holds the line
  // (root bypasses the terminal's exclusive mode, so only check when not root).
  ASSERT_TRUE(port.Open("ttySIM0"));
  if (geteuid() != 0) {
    TSerialPort second;
    EXPECT_FALSE(second.Open("ttySIM0"));
  }
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  SerialRemoveTestPort("ttySIM0");
  EXPECT_FALSE(port.Open("ttySIM0"));
}

// A port by its device path: a pseudo-terminal (what a user types for one)
// opens; any other file, a terminal that is no serial line, a path outside
// /dev that the list does not hold, and, in a test process, a real serial
// port are refused before anything is opened.
TEST_F(SerialPortTest, ATypedPathOpensOnlyASerialTerminalUnderDev) {
  namespace fs = std::filesystem;
  const char* home = std::getenv("FVS_HOME");
  const fs::path dir = fs::path(home ? home : "/tmp") / "typed-paths";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "plain") << "x";
  fs::create_symlink(pty_.Slave(), dir / "to-pty");
  TSerialPort port;
  struct Case {
    std::string path;
    bool opens;
  } cases[] = {
      {pty_.Slave(), true},
      {"/dev/pts/../pts/" + fs::path(pty_.Slave()).filename().string(), true},
      {"/dev/null", false},                        // a character device, no terminal
      {"/dev/zero", false},
      {"/dev/tty", false},                         // terminals, but no serial line
      {"/dev/ptmx", false},
      {"/dev/console", false},
      {"/dev/tty1", false},
      {"/dev/ttyS0", false},                       // a real port: hidden from tests
      {"/dev/ttyUSB0", false},
      {"/dev/", false},
      {"/dev/../" + (dir / "plain").string(), false},  // leads out of /dev
      {(dir / "plain").string(), false},
      {(dir / "to-pty").string(), false},          // outside /dev and not listed
      {"/dev/pts/999999", false},                  // no such device
      {"dev/pts/0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SerialIsUsablePath(c.path), c.opens);
    EXPECT_EQ(port.Open(c.path), c.opens);
    if (c.opens) {
      // The line works: bytes reach the far end.
      std::size_t w = 0;
      EXPECT_EQ(port.Write("id", 2, w, 1000), IoResult::Done);
      EXPECT_EQ(pty_.Read(2), "id");
      port.Close();
    }
    EXPECT_FALSE(port.IsOpen());
  }
  fs::remove_all(dir);
}

// USB-serial adapters also appear by their stable /dev/serial/by-id names,
// as full paths after the short names, in name order; an entry that leads
// to no serial terminal is left out. A listed entry opens.
TEST_F(SerialPortTest, ByIdEntriesAreListedAsPathsAndOpen) {
  namespace fs = std::filesystem;
  const char* home = std::getenv("FVS_HOME");
  const fs::path root = fs::path(home ? home : "/tmp") / "serial-by-id";
  fs::remove_all(root);
  fs::create_directories(root / "dev" / "serial" / "by-id");
  fs::create_directories(root / "sys");
  const fs::path byId = root / "dev" / "serial" / "by-id";
  fs::create_symlink(pty_.Slave(), byId / "usb-Maker_Adapter_B-if00-port0");
  fs::create_symlink(pty_.Slave(), byId / "usb-Maker_Adapter_A-if00-port0");
  fs::create_symlink("/dev/null", byId / "usb-Not_A_Terminal-if00");
  fs::create_symlink(root / "missing", byId / "usb-Gone-if00");
  SerialSetEnumRoots((root / "dev").string(), (root / "sys").string());
  const std::vector<std::string> expected{"ttySIM0", (byId / "usb-Maker_Adapter_A-if00-port0").string(),
                                          (byId / "usb-Maker_Adapter_B-if00-port0").string()};
  EXPECT_EQ(SerialEnumPorts(), expected);
  TSerialPort port;
  EXPECT_TRUE(port.Open(expected[1]));
  port.Close();
  EXPECT_FALSE(port.Open((byId / "usb-Not_A_Terminal-if00").string()));
  SerialSetEnumRoots("", "");
  // Without the folder in the list, its entry is a path outside /dev.
  EXPECT_FALSE(port.Open(expected[1]));
  fs::remove_all(root);
}

TEST(SerialEnumTest, ListsPortsWithRealUartsInNaturalOrder) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("FVS_HOME");
  fs::path root = fs::path(tmp ? tmp : "/tmp") / "serial-enum";
  fs::remove_all(root);
  fs::create_directories(root / "dev");
  fs::create_directories(root / "sys");
  auto touch = [](const fs::path& p, const std::string& text = "") { std::ofstream(p) << text; };
  for (const char* n : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB1", "ttyUSB0", "ttyACM3", "ttyX1", "ttyS",
                        "ttySx", "ttyUSB", "console", "ttyS9"})
    touch(root / "dev" / n);
  // Kernel port types: 0 is "unknown", i.e. no UART behind the node.
  for (auto [n, type] : std::vector<std::pair<const char*, const char*>>{
           {"ttyS0", "4\n"}, {"ttyS1", "0\n"}, {"ttyS2", "4\n"}, {"ttyS10", "14\n"}, {"ttyS9", "0\n"}}) {
    fs::create_directories(root / "sys" / n);
    touch(root / "sys" / n / "type", type);
  }
  SerialClearTestPorts();
  SerialSetEnumRoots((root / "dev").string(), (root / "sys").string());
  const std::vector<std::string> expected{"ttyACM3", "ttyS0", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB1"};
  EXPECT_EQ(SerialEnumPorts(), expected);
  // Test ports come first and hide a listed port of the same name.
  SerialAddTestPort("ttyS2", "/dev/null");
  SerialAddTestPort("ttySIM0", "/dev/null");
  const std::vector<std::string> withTest{"ttyS2", "ttySIM0", "ttyACM3", "ttyS0", "ttyS10", "ttyUSB0", "ttyUSB1"};
  EXPECT_EQ(SerialEnumPorts(), withTest);
  SerialClearTestPorts();
  SerialSetEnumRoots("", "");
  fs::remove_all(root);
}

// The list is made every second while the folder it reads seldom changes:
// a node that comes or goes is listed or left out on the next call whether
// the folder changed a moment ago or long before, and a ttyS node's UART
// is asked each time.
TEST(SerialEnumTest, TheListFollowsNodesAndUartsOnTheNextCall) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("FVS_HOME");
  const fs::path root = fs::path(tmp ? tmp : "/tmp") / "serial-enum-kept";
  fs::remove_all(root);
  fs::create_directories(root / "dev");
  fs::create_directories(root / "sys" / "ttyS0");
  auto touch = [](const fs::path& p, const std::string& text = "") { std::ofstream(p) << text; };
  touch(root / "dev" / "ttyS0");
  touch(root / "dev" / "ttyUSB0");
  touch(root / "sys" / "ttyS0" / "type", "4\n");
  // The folder's time as it is long after a change, a different one each step.
  int step = 0;
  auto settle = [&] { fs::last_write_time(root / "dev", fs::file_time_type::clock::now() - std::chrono::hours(1 + step++)); };
  SerialClearTestPorts();
  SerialSetEnumRoots((root / "dev").string(), (root / "sys").string());
  using List = std::vector<std::string>;
  // settled: the folder's time is then set back as if the change were old.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool settled;
    List expected;
  } const steps[] = {
      {"as made", [] {}, true, {"ttyS0", "ttyUSB0"}},
      {"asked again", [] {}, false, {"ttyS0", "ttyUSB0"}},
      {"the UART went", [&] { touch(root / "sys" / "ttyS0" / "type", "0\n"); }, false, {"ttyUSB0"}},
      {"a node came", [&] { touch(root / "dev" / "ttyACM0"); }, true, {"ttyACM0", "ttyUSB0"}},
      {"a node went", [&] { fs::remove(root / "dev" / "ttyUSB0"); }, true, {"ttyACM0"}},
      {"a node came just now", [&] { touch(root / "dev" / "ttyUSB3"); }, false, {"ttyACM0", "ttyUSB3"}},
      {"another one just now", [&] { touch(root / "dev" / "ttyUSB4"); }, false, {"ttyACM0", "ttyUSB3", "ttyUSB4"}},
  };
  for (const Step& s : steps) {
    s.change();
    if (s.settled) settle();
    EXPECT_EQ(SerialEnumPorts(), s.expected) << s.what;
  }
  SerialSetEnumRoots("", "");
  fs::remove_all(root);
}

TEST(SerialEnumTest, PlainNames) {
  EXPECT_TRUE(SerialIsPlainName("ttyUSB0"));
  EXPECT_TRUE(SerialIsPlainName("ttyS_SIM1"));
  for (const char* bad : {"", "a/b", "..", ".x", "tty S0", "ttyS0\n", "0123456789abcdef"}) EXPECT_FALSE(SerialIsPlainName(bad)) << bad;
}

}  // namespace
