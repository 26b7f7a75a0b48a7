// Serial ports on POSIX termios.
//
// Port list
//   SerialEnumPorts() lists the usable ports by short name ("ttyS0",
//   "ttyUSB0", "ttyACM0"), in natural order (ttyS2 before ttyS10): every
//   /dev/ttyUSB<n> and /dev/ttyACM<n>, and the /dev/ttyS<n> that have a real
//   UART behind them (the kernel creates ttyS nodes for absent UARTs too;
//   those report the "unknown" port type and are left out). Real ports are
//   listed only while IoRealDevicesEnabled() (see IoConfig.h). The device
//   folder is read again only when its modification time changed (or the
//   change is under two seconds old); the UART check is made every time.
//   Test ports come first: SerialAddTestPort("ttySIM0", "/dev/pts/7") makes
//   a pseudo-terminal's slave appear under a short name of the test's
//   choosing. Registering the same short name again re-points it (a
//   simulated drive that reconnects gets a new pty).
//   After the short names come the stable names of USB-serial adapters,
//   as full paths: every /dev/serial/by-id entry that leads to a serial
//   terminal (SerialIsTerminalDevice), in name order.
//
// Opening
//   TSerialPort::Open(name) accepts a short name that the current
//   enumeration lists, so a name read from the settings can never reach
//   another file: no '/', no "..", nothing outside the list. It also
//   accepts a device path a user typed or chose (a by-id entry, a
//   pseudo-terminal), but only one that SerialIsTerminalDevice accepts,
//   and it opens the device that check resolved. The port is
//   opened non-blocking, exclusively (TIOCEXCL), as a non-controlling
//   terminal, in raw mode, 8N1, 57600 baud, no flow control, DTR on, RTS
//   off. Every later setting can be changed while the port is open.
//
// Transfers (all return IoResult, see IoResult.h)
//   WaitForInput(ms, stop): waits until bytes are waiting (Done), the stop
//     event is set, or ms pass. A hang-up of the line (the other end of a
//     pseudo-terminal closed, a USB adapter unplugged) gives Error.
//   Read(buf, max, got, ms, stop): waits for the first byte as above, then
//     takes every byte already waiting, up to max, without further waiting.
//     Bytes already waiting are returned even when the stop event is set
//     (as an overlapped read that completes at once would).
//   ReadWaiting(buf, max, got): takes the bytes already waiting, up to max,
//     and never waits: Done with got 0 when none is there (one system call
//     either way; no count asked first). A hang-up gives Error.
//   ReadAll(buf, n, got, ms, stop): collects exactly n bytes within ms;
//     Timeout with got < n when they did not all come.
//   Write(buf, n, written, ms, stop): Done when all n bytes went to the
//     driver; Timeout (written < n) when the driver's buffer stayed full.
//   The overloads without a time-out use the port's SetTimeouts() values
//   (both 1000 ms after Open).
//
// Modem lines: SetDtr/SetRts/GetModemStatus fail quietly (false) on a
// pseudo-terminal, which has none; callers may ignore the result there.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/IoResult.h"
#include "platform/sys/NonCopyable.h"

class TEvent;

std::vector<std::string> SerialEnumPorts();
// Extra ports for tests; shortName must be 1..15 characters of [A-Za-z0-9_].
bool SerialAddTestPort(const std::string& shortName, const std::string& devicePath);
void SerialRemoveTestPort(const std::string& shortName);
void SerialClearTestPorts();
// Tests: a pseudo-terminal has no modem lines and ignores the baud rate,
// so the line settings a test port is given are reported to an observer
// registered under its short name (the simulated drive's end of the line
// records them). With an observer, SetRts/SetDtr on that port succeed.
// The observer runs on the caller's thread, under the registry's lock.
enum class SerialLineEvent : uint8_t { Baud, Rts, Dtr, Purge };
using SerialLineObserver = std::function<void(SerialLineEvent event, uint32_t value)>;
void SerialSetTestLineObserver(const std::string& shortName, SerialLineObserver observer);
void SerialRemoveTestLineObserver(const std::string& shortName);

// Where the enumeration looks ("/dev" and "/sys/class/tty" normally), so a
// test can check the filtering on a folder of its own. Empty = defaults.
void SerialSetEnumRoots(const std::string& devDir, const std::string& sysTtyDir);

// True when name has the form of a port name (no path, no dots).
bool SerialIsPlainName(const std::string& name);

// True when `path` is a serial terminal a user may choose by its path: an
// absolute path that, with every link followed, names a character device
// under /dev/ that is a terminal line (a pseudo-terminal's slave, or a
// serial port the kernel's tty class lists), never the console, a virtual
// terminal, /dev/tty or the pty multiplexer, and no other file. Real
// serial lines (all but pseudo-terminals) only while IoRealDevicesEnabled().
// `resolved` receives the device path to open. Nothing is opened.
bool SerialIsTerminalDevice(const std::string& path, std::string* resolved = nullptr);
// A device path TSerialPort::Open accepts: one the enumeration lists, or a
// path under /dev/ (as a user types it); either way a serial terminal by
// SerialIsTerminalDevice, whose `resolved` it passes on.
bool SerialIsUsablePath(const std::string& path, std::string* resolved = nullptr);

// True when the rate is one the port can be set to (the termios rates from
// 50 to 4000000, and other rates through the kernel's arbitrary-rate call).
bool SerialIsStandardBaud(uint32_t baud);

enum class SerialParity : uint8_t { None, Odd, Even };

// Modem status bits as GetModemStatus reports them.
constexpr uint32_t SERIAL_MS_CTS = 0x10;
constexpr uint32_t SERIAL_MS_DSR = 0x20;
constexpr uint32_t SERIAL_MS_RING = 0x40;
constexpr uint32_t SERIAL_MS_DCD = 0x80;

class TSerialPort : NonCopyable {
 public:
  TSerialPort() = default;
  ~TSerialPort();

  // A listed short name or a device path (see Opening above).
  bool Open(const std::string& name);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  // errno of the last failure.
  int LastError() const { return lastError_; }

  // Baud rate, data bits (5..8), parity and stop bits (1 or 2).
  bool SetLine(uint32_t baud, uint8_t dataBits = 8, SerialParity parity = SerialParity::None,
               uint8_t stopBits = 1);
  bool SetBaud(uint32_t baud);
  uint32_t Baud() const { return baud_; }
  void SetTimeouts(uint32_t readMs, uint32_t writeMs);

  bool SetDtr(bool on);
  bool SetRts(bool on);
  bool GetModemStatus(uint32_t& bits);

  // Discards bytes received and not read (rx) and bytes written and not
  // yet sent (tx).
  bool Purge(bool rx = true, bool tx = true);
  // Bytes received and waiting to be read; -1 on error.
  int BytesWaiting();

  IoResult WaitForInput(uint32_t ms, TEvent* stop = nullptr);
  IoResult Read(void* buf, std::size_t max, std::size_t& got, uint32_t ms, TEvent* stop = nullptr);
  IoResult Read(void* buf, std::size_t max, std::size_t& got, TEvent* stop = nullptr) {
    return Read(buf, max, got, readTimeout_, stop);
  }
  IoResult ReadWaiting(void* buf, std::size_t max, std::size_t& got);
  IoResult ReadAll(void* buf, std::size_t n, std::size_t& got, uint32_t ms, TEvent* stop = nullptr);
  IoResult Write(const void* buf, std::size_t n, std::size_t& written, uint32_t ms,
                 TEvent* stop = nullptr);
  IoResult Write(const void* buf, std::size_t n, std::size_t& written, TEvent* stop = nullptr) {
    return Write(buf, n, written, writeTimeout_, stop);
  }

  int Fd() const { return fd_; }

 private:
  bool ModemBits(int bits, bool on);
  // Reports to a test observer; true when one is registered for this port.
  bool ReportLine(SerialLineEvent event, uint32_t value);
  IoResult Fail();
  // Waits until the line is ready for `events` (POLLIN, POLLOUT); a line
  // that hung up or failed instead is an error (EIO).
  IoResult WaitLine(short events, uint32_t ms, TEvent* stop);

  int fd_ = -1;
  std::string name_;
  uint32_t baud_ = 0;
  uint32_t readTimeout_ = 1000;
  uint32_t writeTimeout_ = 1000;
  // Set by whichever thread's call failed (one thread reads while another
  // writes or purges).
  std::atomic<int> lastError_{0};
};
