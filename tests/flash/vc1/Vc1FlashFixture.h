// The VC1 firmware tests' set-up: the flash fixture's records and keys,
// the serial link's sync objects and the firmware hooks, the settings'
// port, and writers of containers, S-record images and the four boot
// programs.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Brand.h"
#include "flash/ShBoot.h"
#include "flash/Vc1FlashFile.h"
#include "flash/Vc1FlashLink.h"
#include "links/msg/Comxline.h"
#include "links/serial/sercom.h"
#include "platform/io/SerialPort.h"
#include "tests/flash/FlashFixture.h"
#include "tests/support/WaitUntil.h"

class Vc1FlashFixture : public FlashTest {
 protected:
  static constexpr uint32_t kLong = 20000;  // generous: a loaded machine is slow, a hang is not

  void SetUp() override {
    FlashTest::SetUp();
    Vc1Hooks() = Vc1LinkHooks{};
    SerialResetGlobals();
    SerialCreateSyncObjects();
    Vc1FlashInstallLinkHooks();
    Settings.SerialBaudRate = 57600;
  }
  void TearDown() override {
    SerialDisconnect();
    SerialClose();
    SerialClearTestPorts();
    ShBootForgetPrograms();
    Vc1Hooks() = Vc1LinkHooks{};
    FlashTest::TearDown();
  }

  Vc1FlashDataRecord& img() { return _VC1.Vc1FlashData; }

  static void SetPort(const std::string& name) {
    std::memset(Settings.SerialPortName, 0, sizeof Settings.SerialPortName);
    for (std::size_t i = 0; i < name.size() && i < 10; ++i)
      Settings.SerialPortName[i] = static_cast<char16_t>(name[i]);
  }

  // A container of n records from 0x1000 for a device, written with this
  // fixture's keys.
  UnicodeString WriteContainer(const wchar_t* name, uint32_t n, uint32_t device) {
    WriteKeyFile();
    std::vector<Vc1FlashRecord> r(n);
    for (uint32_t i = 0; i < n; ++i) {
      r[i].Address = 0x1000 + 128 * i;
      for (int k = 0; k < 128; ++k) r[i].Data[k] = static_cast<uint8_t>(i * 3 + k);
    }
    std::vector<uint8_t> h(128, 0);
    comx::PutBe32(h.data() + 64, device);  // header offset 192
    const UnicodeString path = Path(name);
    WriteBytes(path, BuildVc1CdxBytes(r.data(), n, h.data(), container_));
    return path;
  }
  bool LoadContainer(uint32_t n, uint32_t device) {
    const int ok = Vc1ReadCdxFile(WriteContainer(L"vc1.cdx", n, device), 1);
    return ok == 1;
  }
  // An S-record image covering [from, to).
  UnicodeString WriteImage(const wchar_t* name, uint32_t from, uint32_t to) {
    const UnicodeString path = Path(name);
    WriteText(path, SData(from, to) + "S70500000000FA\r\n");
    return path;
  }
  bool LoadImage(uint32_t from, uint32_t to) { return Vc1ReadSRecordFile(WriteImage(L"vc1.mot", from, to)) == 1; }

  // Dummy boot programs of the sizes the boot mode checks.
  void WriteBootPrograms(int wrongSizeIndex = -1) {
    for (int i = 0; i < 4; ++i) {
      std::vector<uint8_t> b(kShBootProgramFiles[i].Size + (i == wrongSizeIndex ? 1 : 0));
      for (std::size_t k = 0; k < b.size(); ++k) b[k] = static_cast<uint8_t>(k * 11 + i);
      WriteBytes(Path(kShBootProgramFiles[i].Name), b);
    }
  }

  static std::vector<std::vector<uint8_t>> Frames(const std::vector<std::vector<uint8_t>>& log, uint8_t command) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& f : log)
      if (f.size() > 1 && f[1] == command) out.push_back(f);
    return out;
  }
};

// A VC1 flash fixture (Base) with a simulated drive or boot loader (Sim) on
// a test serial port; the link is closed before the simulation stops.
template <class Base, class Sim>
class Vc1FlashWithSim : public Base {
 protected:
  void StartSim(const std::string& port) {
    sim = std::make_unique<Sim>();
    ASSERT_TRUE(sim->Start(port));
    this->SetPort(port);
  }
  void TearDown() override {
    SerialDisconnect();
    sim.reset();
    Base::TearDown();
  }
  std::unique_ptr<Sim> sim;
};
