/*
 * Lists serial ports, decides which names and paths may be opened, and moves bytes over one open
 * line with time limits and a stop event. Names come from test ports, the device folder and the
 * by-id links; Open accepts a short name from that list or a path that resolves to a serial
 * terminal. The descriptor is non-blocking, so transfers try the call first and wait in poll only
 * when it would block. Test ports, line observers and folder roots are shared by the process under
 * g_mutex, while the cached folder listing has a lock of its own.
 */
#include "platform/io/SerialPort.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/io/IoConfig.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace io_detail {
bool SerialSetArbitraryBaud(int fd, uint32_t baud);
}

namespace {

// Guards the two test lists and the two root folders below. It is not recursive, so code that runs
// while it is held must not call a function here that takes it again.
std::mutex g_mutex;
std::vector<std::pair<std::string, std::string>> g_testPorts;  // short name, path
std::vector<std::pair<std::string, SerialLineObserver>> g_lineObservers;
// Empty means the system's own folder; EnumWithPaths puts in /dev and /sys/class/tty.
std::string g_devDir;
std::string g_sysDir;

// The index into this array is also the sort key of the port list: ttyACM ports come first, then
// ttyS, then ttyUSB.
const char* const kPrefixes[] = {"ttyACM", "ttyS", "ttyUSB"};

struct BaudEntry {
  uint32_t rate;
  speed_t code;
};
// A rate found here goes through the standard termios calls; SetLine sends other rates through
// SerialSetArbitraryBaud.
const BaudEntry kBauds[] = {
    {50, B50},         {75, B75},         {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},       {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000},
    {4000000, B4000000},
};

// The character sizes of 5 to 8 data bits.
const tcflag_t kCharSizes[] = {CS5, CS6, CS7, CS8};

// The line's settings as they stand; false with errno kept otherwise.
bool ReadLineSettings(int fd, termios& t, std::atomic<int>& lastError) {
  if (tcgetattr(fd, &t) == 0) return true;
  lastError = errno;
  return false;
}

// Leaves code untouched when the rate is not in the table, so the caller must then supply one.
bool BaudCode(uint32_t baud, speed_t& code) {
  for (const auto& e : kBauds) {
    if (e.rate == baud) {
      code = e.code;
      return true;
    }
  }
  return false;
}

// "ttyUSB12" -> prefix index and number; false for anything else.
bool SplitPortName(const std::string& name, int& prefix, unsigned long& number) {
  for (int i = 0; i < 3; ++i) {
    const std::size_t n = std::strlen(kPrefixes[i]);
    if (name.size() <= n || name.compare(0, n, kPrefixes[i]) != 0) continue;
    const std::string digits = name.substr(n);
    // At most six digits keeps std::stoul from throwing on an overlong number, and the digit check
    // keeps names with other endings out. "ttyUSB12" gives prefix 2 and number 12; a bare "ttyUSB"
    // is already dropped by the length test above.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    prefix = i;
    number = std::stoul(digits);
    return true;
  }
  return false;
}

// A ttyS node stands for a real UART when its port type is not "unknown".
bool HasRealUart(const std::string& devPath, const std::string& sysDir, const std::string& name) {
  // The kernel publishes the type without the node being opened, which
  // would raise the modem lines of whatever is attached. Read plainly (no
  // stream): the list is made every second.
  const int tf = open((sysDir + "/" + name + "/type").c_str(), O_RDONLY | O_CLOEXEC);
  // A type that can be read settles the question. A missing or unreadable file falls through to
  // opening the node.
  if (tf >= 0) {
    char text[16] = {};
    const ssize_t got = read(tf, text, sizeof text - 1);
    close(tf);
    int type = -1;
    if (got > 0 && std::sscanf(text, "%d", &type) == 1) return type != PORT_UNKNOWN;
  }
  // O_NONBLOCK keeps the open from waiting for carrier, and O_NOCTTY keeps the port from becoming
  // the process's controlling terminal.
  const int fd = open(devPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY;  // in use by another program: it exists
  serial_struct ss{};
  const bool real = ioctl(fd, TIOCGSERIAL, &ss) == 0 && ss.type != PORT_UNKNOWN;
  close(fd);
  return real;
}

// The names in the device folder that have a port's form, in natural
// order. The folder is read again only when it changed: a node that comes
// or goes sets its modification time, and the list is made every second.
// A folder changed within the last two seconds is read each time (the
// time has a coarse grain, so two changes close together may share it).
struct PortNames {
  std::string dir;
  timespec changed{};
  // False for a listing taken while the folder was freshly changed, which makes the next call read
  // again.
  bool valid = false;
  std::vector<std::pair<int, std::string>> names;  // prefix index, name
};
std::mutex g_namesMutex;
PortNames g_names;

// Sorts by number rather than by text, so ttyUSB2 comes before ttyUSB10. out is replaced only if
// the folder could be opened.
bool ReadPortNames(const std::string& devDir, std::vector<std::pair<int, std::string>>& out) {
  struct Found {
    int prefix;
    unsigned long number;
    std::string name;
  };
  std::vector<Found> found;
  DIR* d = opendir(devDir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    int prefix;
    unsigned long number;
    if (SplitPortName(name, prefix, number)) found.push_back({prefix, number, name});
  }
  closedir(d);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : a.number < b.number;
  });
  out.clear();
  for (auto& f : found) out.emplace_back(f.prefix, std::move(f.name));
  return true;
}

std::vector<std::pair<int, std::string>> PortNamesOf(const std::string& devDir) {
  // The time is taken before the folder is read. A change during the reading then carries a later
  // time than the one stored, and the next call notices it.
  struct stat st {};
  if (stat(devDir.c_str(), &st) != 0) return {};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // With a change at second 100, a call at 101 is not settled and its listing is stored as not
  // valid; a call at 102 may store one that is kept.
  const bool settled = now.tv_sec - st.st_mtim.tv_sec >= 2;
  std::lock_guard<std::mutex> lk(g_namesMutex);
  if (!(g_names.valid && g_names.dir == devDir && g_names.changed.tv_sec == st.st_mtim.tv_sec &&
        g_names.changed.tv_nsec == st.st_mtim.tv_nsec)) {
    std::vector<std::pair<int, std::string>> names;
    if (!ReadPortNames(devDir, names)) return {};
    g_names = PortNames{devDir, st.st_mtim, settled, std::move(names)};
  }
  // A copy made under the lock, so the caller may move the names out without harming the cache.
  return g_names.names;
}

std::vector<std::string> EnumRealPorts(const std::string& devDir, const std::string& sysDir) {
  std::vector<std::string> out;
  for (auto& [prefix, name] : PortNamesOf(devDir)) {
    // Whether a UART is behind a ttyS node is asked each time.
    if (std::strcmp(kPrefixes[prefix], "ttyS") == 0 && !HasRealUart(devDir + "/" + name, sysDir, name)) continue;
    out.push_back(std::move(name));
  }
  return out;
}

// Unix98 pseudo-terminal slaves (/dev/pts/N).
bool IsPtySlaveMajor(unsigned major) { return major >= 136 && major <= 143; }

// The kernel lists every terminal line in its tty class; /sys/dev/char
// names the device of a major:minor pair.
bool InTtyClass(unsigned major, unsigned minor) {
  const std::string link = "/sys/dev/char/" + std::to_string(major) + ":" + std::to_string(minor);
  char target[PATH_MAX];
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  // readlink does not end its text with a zero; the buffer was given one byte less than its size
  // to leave room for it.
  if (n <= 0) return false;
  target[n] = 0;
  return std::strstr(target, "/tty/") != nullptr;
}

// The stable names of USB-serial adapters (full paths), in name order.
std::vector<std::string> EnumById(const std::string& devDir) {
  const std::string dir = devDir + "/serial/by-id";
  std::vector<std::string> out;
  DIR* d = opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    if (SerialIsTerminalDevice(path)) out.push_back(path);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// The list and, for a listed name, the device path to open.
std::vector<std::pair<std::string, std::string>> EnumWithPaths() {
  std::string devDir, sysDir;
  std::vector<std::pair<std::string, std::string>> out;
  {
    // The shared settings are copied and the lock released before the folders are scanned, so slow
    // device access does not hold up other users of g_mutex.
    std::lock_guard<std::mutex> lk(g_mutex);
    out = g_testPorts;
    devDir = g_devDir.empty() ? "/dev" : g_devDir;
    sysDir = g_sysDir.empty() ? "/sys/class/tty" : g_sysDir;
  }
  // A folder given by a test is its own and always read.
  const bool custom = devDir != "/dev";
  if (custom || IoRealDevicesEnabled()) {
    for (auto& n : EnumRealPorts(devDir, sysDir)) {
      // A test port with the name of a real one hides it, so opening that name reaches the test's
      // device.
      const bool shadowed = std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == n; });
      if (!shadowed) out.emplace_back(n, devDir + "/" + n);
    }
    // By-id entries are their own path: the name shown is what gets opened.
    for (auto& p : EnumById(devDir)) out.emplace_back(p, p);
  }
  return out;
}

}  // namespace

std::vector<std::string> SerialEnumPorts() {
  std::vector<std::string> names;
  for (auto& p : EnumWithPaths()) names.push_back(std::move(p.first));
  return names;
}

// Letters, digits and underscore only, so a short name cannot contain a slash or a dot and lead to
// another folder.
bool SerialIsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 15) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Judges the device a path finally leads to, not its spelling: links are resolved first, and the
// result must be a character device under /dev. resolved is written only on success.
bool SerialIsTerminalDevice(const std::string& path, std::string* resolved) {
  if (path.size() < 2 || path[0] != '/' || path.size() >= PATH_MAX || path.find('\0') != std::string::npos)
    return false;
  char real[PATH_MAX];
  if (!realpath(path.c_str(), real)) return false;
  if (std::strncmp(real, "/dev/", 5) != 0) return false;
  struct stat st {};
  if (stat(real, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned maj = major(st.st_rdev);
  const unsigned min = minor(st.st_rdev);
  if (!IsPtySlaveMajor(maj)) {
    // /dev/tty, the console and the pty multiplexer (major 5) and the
    // virtual terminals (major 4 below 64) are terminals, not serial lines.
    if (maj == 5 || (maj == 4 && min < 64)) return false;
    // Pseudo-terminal slaves skip this test, so they stay usable while real devices are hidden.
    if (!IoRealDevicesEnabled() || !InTtyClass(maj, min)) return false;
  }
  if (resolved) *resolved = real;
  return true;
}

// A path outside /dev/ must be one the list offers, such as a by-id link below a folder set by
// SerialSetEnumRoots. It still has to resolve to a terminal device afterwards.
bool SerialIsUsablePath(const std::string& path, std::string* resolved) {
  if (path.empty() || path[0] != '/') return false;
  if (path.compare(0, 5, "/dev/") != 0) {
    const auto listed = EnumWithPaths();
    if (std::none_of(listed.begin(), listed.end(), [&](const auto& p) { return p.first == path; })) return false;
  }
  return SerialIsTerminalDevice(path, resolved);
}

// Adding a name again replaces its path, so a name occurs once in the list. The path itself is not
// checked here beyond being non-empty.
bool SerialAddTestPort(const std::string& shortName, const std::string& devicePath) {
  if (!SerialIsPlainName(shortName) || devicePath.empty()) return false;
  std::lock_guard<std::mutex> lk(g_mutex);
  for (auto& p : g_testPorts) {
    if (p.first == shortName) {
      p.second = devicePath;
      return true;
    }
  }
  g_testPorts.emplace_back(shortName, devicePath);
  return true;
}

void SerialRemoveTestPort(const std::string& shortName) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_testPorts.erase(std::remove_if(g_testPorts.begin(), g_testPorts.end(),
                                   [&](const auto& p) { return p.first == shortName; }),
                    g_testPorts.end());
}

// One observer per port name; a second one replaces the first.
void SerialSetTestLineObserver(const std::string& shortName, SerialLineObserver observer) {
  std::lock_guard<std::mutex> lk(g_mutex);
  for (auto& o : g_lineObservers) {
    if (o.first == shortName) {
      o.second = std::move(observer);
      return;
    }
  }
  g_lineObservers.emplace_back(shortName, std::move(observer));
}

void SerialRemoveTestLineObserver(const std::string& shortName) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_lineObservers.erase(std::remove_if(g_lineObservers.begin(), g_lineObservers.end(),
                                       [&](const auto& o) { return o.first == shortName; }),
                        g_lineObservers.end());
}

// The observer runs with g_mutex held, on the thread that changed the line. It must not list ports
// or add and remove observers, which would lock the same mutex again. The result tells whether
// somebody listened, which ModemBits relies on.
bool TSerialPort::ReportLine(SerialLineEvent event, uint32_t value) {
  std::lock_guard<std::mutex> lk(g_mutex);
  for (const auto& o : g_lineObservers) {
    if (o.first == name_ && o.second) {
      o.second(event, value);
      return true;
    }
  }
  return false;
}

void SerialClearTestPorts() {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_testPorts.clear();
}

// Empty strings bring back the system folders.
void SerialSetEnumRoots(const std::string& devDir, const std::string& sysTtyDir) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_devDir = devDir;
  g_sysDir = sysTtyDir;
}

bool SerialIsStandardBaud(uint32_t baud) {
  speed_t code;
  return BaudCode(baud, code);
}

TSerialPort::~TSerialPort() { Close(); }

// To be called straight after the failing call, before something else can change errno.
IoResult TSerialPort::Fail() {
  lastError_ = errno;
  return IoResult::Error;
}

// Finds the device, opens it, puts it in raw mode at 57600 baud with 8 data bits, no parity and 1
// stop bit, then raises DTR and drops RTS. The members are set only after the settings were
// accepted, so a failure leaves the port closed with the reason in lastError_.
bool TSerialPort::Open(const std::string& name) {
  Close();
  const bool byPath = !name.empty() && name[0] == '/';
  if (!byPath && !SerialIsPlainName(name)) {
    lastError_ = EINVAL;
    return false;
  }
  std::string path;
  if (!byPath) {
    // The first match wins, and test ports stand first in the list.
    for (const auto& p : EnumWithPaths()) {
      if (p.first == name) {
        path = p.second;
        break;
      }
    }
  }
  // Only a serial terminal is opened by its path, and the very device the
  // check resolved.
  if (byPath && !SerialIsUsablePath(name, &path)) path.clear();
  if (path.empty()) {
    lastError_ = ENOENT;
    return false;
  }
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    lastError_ = errno;
    return false;
  }
  struct stat st {};
  // Looks at the opened descriptor itself, since the node could have been replaced between the
  // check of the path and the open.
  if (byPath && (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))) {
    lastError_ = ENODEV;
    close(fd);
    return false;
  }
  // Another program (or a second window) must not share the line.
  ioctl(fd, TIOCEXCL);
  termios t{};
  if (!ReadLineSettings(fd, t, lastError_)) {
    close(fd);
    return false;
  }
  cfmakeraw(&t);
  // CLOCAL makes the driver ignore the carrier line, and CREAD turns the receiver on; without it
  // no bytes would arrive.
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CRTSCTS | CSTOPB | PARENB | CSIZE);
  t.c_cflag |= CS8;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With VMIN 0 a terminal read returns 0 for "no data", which could not
  // be told from a hang-up; VMIN 1 on a non-blocking descriptor gives EAGAIN.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B57600);
  cfsetospeed(&t, B57600);
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    lastError_ = errno;
    close(fd);
    return false;
  }
  fd_ = fd;
  // Set before SetDtr and SetRts, because ReportLine finds the observer by this name.
  name_ = name;
  baud_ = 57600;
  readTimeout_ = writeTimeout_ = 1000;
  lastError_ = 0;
  // The results are not looked at: a pseudo-terminal refuses modem lines and must still open.
  SetDtr(true);
  SetRts(false);
  // Drops bytes left over from before the new settings took effect.
  tcflush(fd_, TCIOFLUSH);
  return true;
}

void TSerialPort::Close() {
  if (fd_ >= 0) {
    // Exclusive use is a state of the terminal, not of this descriptor, so it is lifted while the
    // descriptor is still open.
    ioctl(fd_, TIOCNXCL);
    close(fd_);
  }
  fd_ = -1;
  name_.clear();
  baud_ = 0;
}

// Changes character format and rate together, starting from the line's present settings so that
// raw mode and the rest survive. baud_ and the observer follow only when the whole change has
// succeeded.
bool TSerialPort::SetLine(uint32_t baud, uint8_t dataBits, SerialParity parity, uint8_t stopBits) {
  if (fd_ < 0 || baud == 0 || dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2)) {
    lastError_ = EINVAL;
    return false;
  }
  termios t{};
  if (!ReadLineSettings(fd_, t, lastError_)) return false;
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
  // The range check above makes this index valid: 5 data bits give entry 0, 8 give entry 3.
  t.c_cflag |= kCharSizes[dataBits - 5];
  if (parity != SerialParity::None) t.c_cflag |= PARENB;
  if (parity == SerialParity::Odd) t.c_cflag |= PARODD;
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  speed_t code;
  const bool standard = BaudCode(baud, code);
  if (!standard) code = B38400;  // placeholder, replaced just below
  cfsetispeed(&t, code);
  cfsetospeed(&t, code);
  if (tcsetattr(fd_, TCSANOW, &t) != 0) {
    lastError_ = errno;
    return false;
  }
  // Has to come after tcsetattr, which would otherwise put the placeholder rate back over the
  // wanted one.
  if (!standard && !io_detail::SerialSetArbitraryBaud(fd_, baud)) {
    lastError_ = errno;
    return false;
  }
  baud_ = baud;
  ReportLine(SerialLineEvent::Baud, baud);
  return true;
}

// Reads the present data bits, parity and stop bits back from the terminal and passes them to
// SetLine, so only the rate changes.
bool TSerialPort::SetBaud(uint32_t baud) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return false;
  }
  termios t{};
  if (!ReadLineSettings(fd_, t, lastError_)) return false;
  uint8_t bits = 8;
  for (uint8_t i = 0; i < 4; ++i)
    if ((t.c_cflag & CSIZE) == kCharSizes[i]) bits = static_cast<uint8_t>(5 + i);
  const SerialParity par =
      !(t.c_cflag & PARENB) ? SerialParity::None : (t.c_cflag & PARODD) ? SerialParity::Odd : SerialParity::Even;
  return SetLine(baud, bits, par, (t.c_cflag & CSTOPB) ? 2 : 1);
}

void TSerialPort::SetTimeouts(uint32_t readMs, uint32_t writeMs) {
  readTimeout_ = readMs;
  writeTimeout_ = writeMs;
}

// bits is one modem line, DTR or RTS; TIOCMBIS and TIOCMBIC set or clear that bit and leave the
// other lines alone.
bool TSerialPort::ModemBits(int bits, bool on) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return false;
  }
  const bool observed = ReportLine(bits == TIOCM_RTS ? SerialLineEvent::Rts : SerialLineEvent::Dtr, on ? 1 : 0);
  if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
    lastError_ = errno;  // a pseudo-terminal has no modem lines
    // On a test line the change counts as done when an observer received it; without one the
    // ioctl's failure is returned.
    return observed;
  }
  return true;
}

bool TSerialPort::SetDtr(bool on) { return ModemBits(TIOCM_DTR, on); }
bool TSerialPort::SetRts(bool on) { return ModemBits(TIOCM_RTS, on); }

// Translates the kernel's bits into the SERIAL_MS_ ones. bits is 0 on failure, so the return value
// is needed to tell that from four inactive lines.
bool TSerialPort::GetModemStatus(uint32_t& bits) {
  bits = 0;
  int m = 0;
  if (fd_ < 0 || ioctl(fd_, TIOCMGET, &m) != 0) {
    lastError_ = fd_ < 0 ? EBADF : errno;
    return false;
  }
  if (m & TIOCM_CTS) bits |= SERIAL_MS_CTS;
  if (m & TIOCM_DSR) bits |= SERIAL_MS_DSR;
  if (m & TIOCM_RI) bits |= SERIAL_MS_RING;
  if (m & TIOCM_CD) bits |= SERIAL_MS_DCD;
  return true;
}

bool TSerialPort::Purge(bool rx, bool tx) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return false;
  }
  if (!rx && !tx) return true;
  // The value is a mask: 1 for input, 2 for output, 3 for both. It is reported before the flush
  // takes place.
  ReportLine(SerialLineEvent::Purge, (rx ? 1u : 0u) | (tx ? 2u : 0u));
  const int q = rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH;
  if (tcflush(fd_, q) != 0) {
    lastError_ = errno;
    return false;
  }
  return true;
}

// Gives -1 on failure, since 0 is a valid answer.
int TSerialPort::BytesWaiting() {
  int n = 0;
  if (fd_ < 0 || ioctl(fd_, FIONREAD, &n) != 0) {
    lastError_ = fd_ < 0 ? EBADF : errno;
    return -1;
  }
  return n;
}

// Waits without taking bytes out of the line. After a hang-up it still returns Done while received
// bytes remain, so the caller can read them before it gets the error.
IoResult TSerialPort::WaitForInput(uint32_t ms, TEvent* stop) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return IoResult::Error;
  }
  const uint64_t start = MonotonicMs();
  for (;;) {
    short rev = 0;
    const IoResult r = io_detail::WaitFd(fd_, POLLIN, io_detail::Remaining(start, ms), stop, &rev);
    if (r == IoResult::Error) return Fail();
    if (r != IoResult::Done) return r;
    const bool down = (rev & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    if (rev & POLLIN) {
      // With the line up the terminal layer reports input only when a
      // byte (VMIN) is there: no count is asked. After a hang-up it is
      // reported anyway, so bytes that came before it are looked for.
      if (!down) return IoResult::Done;
      const int n = BytesWaiting();
      if (n > 0) return IoResult::Done;
      if (n < 0) return IoResult::Error;
    }
    if (down) {
      lastError_ = EIO;  // the line hung up
      return IoResult::Error;
    }
    if (io_detail::Remaining(start, ms) == 0) return IoResult::Timeout;
  }
}

// Returns as soon as at least one byte is there, not when max is reached. Waiting bytes are taken
// before the first wait, so a time limit of 0 polls the line, and data already received wins over
// a stop event that is set.
IoResult TSerialPort::Read(void* buf, std::size_t max, std::size_t& got, uint32_t ms, TEvent* stop) {
  got = 0;
  if (fd_ < 0) {
    lastError_ = EBADF;
    return IoResult::Error;
  }
  if (max == 0) return IoResult::Done;
  const uint64_t start = MonotonicMs();
  for (;;) {
    const IoResult r = ReadWaiting(buf, max, got);
    if (r != IoResult::Done || got > 0) return r;
    const IoResult w = WaitLine(POLLIN, io_detail::Remaining(start, ms), stop);
    if (w != IoResult::Done) return w;
  }
}

// Does not wait. Done with got at 0 means that nothing was there, which Read uses as its signal to
// wait.
IoResult TSerialPort::ReadWaiting(void* buf, std::size_t max, std::size_t& got) {
  got = 0;
  if (fd_ < 0) {
    lastError_ = EBADF;
    return IoResult::Error;
  }
  if (max == 0) return IoResult::Done;
  for (;;) {
    const ssize_t n = read(fd_, buf, max);
    if (n > 0) {
      got = static_cast<std::size_t>(n);
      return IoResult::Done;
    }
    if (n == 0) {
      lastError_ = EIO;  // end of file: the line hung up
      return IoResult::Error;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return IoResult::Done;  // nothing waiting
    return Fail();
  }
}

// When the wanted event comes together with a hang-up it returns Done, so the following read or
// write can still fetch remaining data or meet the error itself.
IoResult TSerialPort::WaitLine(short events, uint32_t ms, TEvent* stop) {
  short rev = 0;
  const IoResult r = io_detail::WaitFd(fd_, events, ms, stop, &rev);
  if (r == IoResult::Error) return Fail();
  if (r != IoResult::Done) return r;
  if (!(rev & events) && (rev & (POLLHUP | POLLERR | POLLNVAL))) {
    lastError_ = EIO;
    return IoResult::Error;
  }
  return IoResult::Done;
}

// One time limit covers the whole block: with 1000 ms and a first part after 300 ms, the next Read
// gets 700. When it ends early, got tells how many bytes at the start of buf are filled.
IoResult TSerialPort::ReadAll(void* buf, std::size_t n, std::size_t& got, uint32_t ms, TEvent* stop) {
  got = 0;
  const uint64_t start = MonotonicMs();
  auto* p = static_cast<uint8_t*>(buf);
  while (got < n) {
    std::size_t part = 0;
    const IoResult r = Read(p + got, n - got, part, io_detail::Remaining(start, ms), stop);
    got += part;
    if (r != IoResult::Done) return r;
  }
  return IoResult::Done;
}

// Done means the kernel has taken the n bytes, not that they have left the wire. On another result
// written tells how many were taken, so a caller must not simply send the block again.
IoResult TSerialPort::Write(const void* buf, std::size_t n, std::size_t& written, uint32_t ms, TEvent* stop) {
  written = 0;
  if (fd_ < 0) {
    lastError_ = EBADF;
    return IoResult::Error;
  }
  const auto* p = static_cast<const uint8_t*>(buf);
  const uint64_t start = MonotonicMs();
  while (written < n) {
    const ssize_t w = write(fd_, p + written, n - written);
    if (w > 0) {
      written += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN) return Fail();
    // Reached when the output buffer is full; waits for room with what is left of ms.
    const IoResult r = WaitLine(POLLOUT, io_detail::Remaining(start, ms), stop);
    if (r != IoResult::Done) return r;
  }
  return IoResult::Done;
}
