// The program started as main starts it (ProgramStartTest) on any line,
// connected to the line's simulated drive as the user connects: VC2 over
// USB and the AFE as ProgramStartTest connects them, VC2 over Ethernet to
// a drive on loopback found by the frame's discovery, VC1 to a drive on a
// pseudo-terminal listed as the port "ttyVC1SIM". The drive's control
// source is set before the program sees it. User-interface thread.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

#include "ProgramStartFixture.h"
#include "core/ByteOrder.h"
#include "links/serial/sercom.h"
#include "platform/io/SerialPort.h"
#include "tests/sim/vc1/SimVc1.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/model/Vc1Image.h"

// A line a test runs on, by its name in the test's name and its device
// type (0 VC1, 1 VC2 over USB, 2 VC2 over Ethernet, 3 AFE).
struct DriveLine {
  const char* name;
  uint8_t deviceType;
};

inline void PrintTo(const DriveLine& l, std::ostream* os) { *os << l.name; }

// Every line, for a test that runs on all of them.
inline constexpr DriveLine kEveryDriveLine[] = {
    {"Vc2Usb", kDeviceVc2Usb}, {"Vc2Ethernet", kDeviceVc2Ethernet}, {"Afe", kDeviceAfe}, {"Vc1", kDeviceVc1}};

class LineDriveTest : public ProgramStartTest {
 protected:
  void TearDown() override {
    DeleteMainForm();
    SerialClose();
    vc1_.reset();
    SerialClearTestPorts();
    ProgramStartTest::TearDown();
  }

  static constexpr const char* kVc1Port = "ttyVC1SIM";

  // The drive of device type `type` (0 VC1, 1 VC2 over USB, 2 VC2 over
  // Ethernet, 3 AFE) made, with `source` as its control source, and not
  // yet plugged in: sim_ or vc1_ may be set up further.
  void MakeDrive(uint8_t type, uint16_t source) {
    type_ = type;
    if (type == kDeviceVc1) {
      vc1_ = std::make_unique<simvc1::TSimVc1>();
      vc1_->Drive().WithImage(
          [source](std::vector<uint8_t>& img) { byteorder::PutBe16(img.data() + vc1off::ControlType, source); });
      return;
    }
    sim_ = std::make_unique<TSimVc2Drive>(type == kDeviceAfe ? SimLine::Afe : SimLine::Vc2);
    sim_->SetStatusBit(9, 1, true);  // not under remote control
    sim_->SetImageU16(SourceAt(type), source);
  }

  // The drive plugged in and the program started on its line (a first
  // start in a new data folder); true once the line's frame stands.
  bool PlugAndStart() {
    if (type_ == kDeviceVc1) {
      if (!vc1_->Start(kVc1Port)) return false;
    } else if (type_ == kDeviceVc2Ethernet) {
      if (!sim_->StartEthernet()) return false;
      NetConfig().DiscoveryPort.store(sim_->DiscoveryPort());
      NetConfig().DataPort.store(sim_->DataPort());
    } else if (!sim_->StartUsb()) {
      return false;
    }
    return StartProgram() && ChooseLine(type_);
  }

  // The drive chosen in the frame's port list, then its connect button;
  // true once the link has read the drive and runs normally.
  bool ConnectDrive() {
    if (type_ == kDeviceVc1) {
      TVC1FrameMain* f = VC1FrameMain;
      if (!f) return false;
      int index = -1;
      for (int i = 0; i < f->ComboBox_porta_com->Items->Count(); ++i)
        if (f->ComboBox_porta_com->Items->Strings[i]() == L"ttyVC1SIM") index = i;
      if (index < 0) return false;
      UiTest::SelectComboItem(f->ComboBox_porta_com, index);
      UiTest::Click(f->BitBtn_connect);
      return PumpUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; });
    }
    const bool afe = type_ == kDeviceAfe;
    if (afe ? !AfeFrameMain : !VC2FrameMain) return false;
    TComboBox* ports = afe ? AfeFrameMain->ComboBox_com : VC2FrameMain->ComboBox_com;
    // A drive the Ethernet line's discovery found is listed as "01-...".
    const wchar_t* listed = type_ == kDeviceVc2Ethernet ? L"01-" : L"";
    if (!PumpUntil([&] {
          return ports->Items->GetCount() > 0 && ports->Items->Get(0) != L"- - - - -" &&
                 ports->Items->Get(0).rfind(listed, 0) == 0;
        }))
      return false;
    ports->ItemIndex = 0;
    UiTest::Click(afe ? static_cast<TControl*>(AfeFrameMain->BitBtn_connect)
                      : static_cast<TControl*>(VC2FrameMain->BitBtn_connect));
    return PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); });
  }

  // The control source's place in the line's image (VC1: in host order in
  // the program's images, the drive's order in the drive's).
  static uint32_t SourceAt(uint8_t type) {
    return type == kDeviceVc1 ? vc1off::ControlType : type == kDeviceAfe ? 94 : 90;
  }

  // Image `view` of the line in the program (host order).
  std::vector<uint8_t> Image(int view) const {
    if (type_ == kDeviceVc1) {
      std::lock_guard<std::mutex> lk(_VC1.ImageLock);
      return {_VC1.DriveImage[view], _VC1.DriveImage[view] + kVc1ImageSize};
    }
    const bool afe = type_ == kDeviceAfe;
    std::lock_guard<std::mutex> lk(afe ? _AFE.ImageLock : _VC2.ImageLock);
    const uint8_t* img = afe ? _AFE.DriveImage[view] : _VC2.DriveImage[view];
    return {img, img + kDriveImageSize};
  }

  // The control source the drive holds now.
  uint16_t DriveSource() const {
    if (type_ != kDeviceVc1) return sim_->ImageU16(SourceAt(type_));
    uint16_t v = 0;
    vc1_->Drive().WithImage([&](std::vector<uint8_t>& img) { v = byteorder::Be16(img.data() + vc1off::ControlType); });
    return v;
  }

  // The drive taken away: unplugged, its line hung up, or silent on the
  // network.
  void UnplugDrive() {
    if (type_ == kDeviceVc1)
      vc1_->Drive().Disconnect();
    else
      sim_->Drive().Disconnect();
  }

  uint8_t type_ = kDeviceVc2Usb;
  std::unique_ptr<simvc1::TSimVc1> vc1_;
};
