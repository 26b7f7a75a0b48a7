// Each line's main frame on the program's wiring, connected to its
// simulated drive with the frame's own buttons: what the tests of the units
// the lines share run through, one type per line.
#pragma once
#include <cstdint>

#include "afe/tree/AfePageTree.h"
#include "dict/AfeFields.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc2/main/frame/fieldbus/FieldbusFrameFixture.h"
#include "vc1/tree/Vc1PageTree.h"

namespace lines {

// VC2 over USB, drive model 2; ControlSource at image 90.
struct Vc2Line : Vc2FieldbusFrameTest {
  static constexpr const char* kName = "vc2";
  static constexpr uint16_t kSources = 7;  // 0..6
  bool Begin() {
    sim_.SetDeviceCode(DeviceCodeOf(2));
    if (!sim_.StartUsb()) return false;
    Start(1, 2, L"");  // the splash answered
    return Frame() != nullptr;
  }
  void SetDriveSource(uint16_t source) { sim_.SetImageU16(90, source); }
  bool Connect() { return ConnectListed(); }
  static TBitBtn* DisconnectButton() { return VC2FrameMain->BitBtn_disconnect; }
  static bool Disconnected() { return VC2FrameMain->BitBtn_connect->Enabled() && !LinkFlagTest(1, LF1_NORMAL_COM); }
  static bool Follows(uint16_t source) { return _VxCm._DrvAfeCm.ControlSource[2] == source; }
  static TBitBtn* DefaultDataButton() { return VC2FrameMain->BitBtn_open_dati_drive_def; }
  static TWinControl* PageHost() { return VC2FrameMain->ScrollBox_Menu; }
};

// The AFE over USB, entered through the main form's line switch;
// ControlSource at its dictionary's place.
struct AfeLine : AfeUsbFrameTest {
  static constexpr const char* kName = "afe";
  static constexpr uint16_t kSources = 7;  // 0..6
  bool Begin() {
    if (!sim_.StartUsb()) return false;
    _VxCm.CommandLine = L"";
    UiTest::ModalAnswerer logo([](TForm& f) { f.ModalResult = mrOk; });
    return StartAfe() != nullptr;
  }
  void SetDriveSource(uint16_t source) { sim_.SetImageU16(AfeFields::kControlSource.offset, source); }
  bool Connect() { return ConnectListed(); }
  static TBitBtn* DisconnectButton() { return AfeFrameMain->BitBtn_disconnect; }
  static bool Disconnected() { return AfeFrameMain->BitBtn_connect->Enabled() && !LinkFlagTest(1, LF1_NORMAL_COM); }
  static bool Follows(uint16_t source) { return _VxCm._DrvAfeCm.ControlSource[2] == source; }
  static TBitBtn* DefaultDataButton() { return AfeFrameMain->BitBtn_open_dati_afe_def; }
  static TWinControl* PageHost() { return AfeFrameMain->ScrollBox_Menu; }
};

// The VC1 over its serial line, drive model 0; its control type at its
// dictionary's place (the drive's order).
struct Vc1Line : vc1frame::Vc1FrameTest {
  static constexpr const char* kName = "vc1";
  static constexpr uint16_t kSources = 3;  // 0..2
  bool Begin() { return Open(0, L"") != nullptr; }
  void SetDriveSource(uint16_t source) {
    sim->Drive().WithImage(
        [source](std::vector<uint8_t>& img) { vc1frame::PutBe16(img, vc1off::ControlType, source); });
  }
  bool Connect() {
    Vc1FrameTest::Connect();
    return !HasFatalFailure() && PumpUntil(ImageValid);
  }
  static TBitBtn* DisconnectButton() { return VC1FrameMain->BitBtn_disconnect; }
  static bool Disconnected() { return VC1FrameMain->BitBtn_connect->Enabled(); }
  static bool Follows(uint16_t source) { return Vc1SubtreeControlType(0) == static_cast<int32_t>(source); }
  static TTreeView* Tree() { return VC1FrameMain ? VC1FrameMain->TreeView_menu : nullptr; }
  static TBitBtn* DefaultDataButton() { return VC1FrameMain->BitBtn_open_dati_drive_def; }
  static TWinControl* PageHost() { return VC1FrameMain->ScrollBox_Menu; }
};

}  // namespace lines
