// The VC1 main frame as the program creates it: the program's start-up
// wiring, the real main form, the frame entered through the device
// selector's item 0 (from the AFE line's frame), the simulated VC1 drive on
// a pseudo-terminal listed as the port "ttyVC1SIM", settings in the test's
// private home.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "afe/AfeFrmMain.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/FormxMain.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "links/serial/sercom.h"
#include "pages/PagePattern.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "sim/vc1/SimVc1.h"
#include "tests/support/PumpUntil.h"
#include "tests/support_wiring/MainFormHost.h"
#include "tests/support_wiring/ProgramServices.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/VC1Frm_field_bus.h"
#include "vc1/pages/Vc1PageUnits.h"

namespace vc1frame {

inline constexpr const char* kPort = "ttyVC1SIM";

using ::PumpUntil;

// A word of the drive's image in the drive's order (high byte first).
inline void PutBe16(std::vector<uint8_t>& img, uint32_t at, uint16_t v) { byteorder::PutBe16(img.data() + at, v); }

// A tree entry by its parent's caption (null: a root entry) and its own,
// and the unit of the page it opens.
struct PageEntry {
  const wchar_t* parent;
  const wchar_t* caption;
  PageUnit& (*unit)();
};

// The VC2 line's place: a frame that only exists (the tests start there).
class TPlainFrame : public TMainFrame {
 public:
  explicit TPlainFrame(TComponent* o) : TMainFrame(o) {}
  void FrameStart() override {}
  void FrameShutdown() override {}
  int FrameCanClose() override { return 2; }
  void FrameLanguage(unsigned) override {}
};
inline TMainFrame* NewPlainFrame(TComponent* o) { return new TPlainFrame(o); }

class Vc1FrameTest : public MainFormHostTest {
 protected:
  void SetUp() override {
    MainFormHostTest::SetUp();
    RegisterMainFrame(LINE_VC2, &NewPlainFrame);
    sim = std::make_unique<simvc1::TSimVc1>();
    ASSERT_TRUE(sim->Start(kPort));
    sim->Drive().WithImage([this](std::vector<uint8_t>& img) {
      for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i * 7 + 3);
      img[20] = 3;
      img[21] = 22;
      driveImage = img;
    });
    // The frame holds it in host order.
    hostImage = driveImage;
    PrepareDriveImageForSend(hostImage.data());
  }

  void TearDown() override {
    CloseFrame();
    sim.reset();
    SerialClearTestPorts();
    wiring_.reset();
    GlobvarDone();
  }

  // The main form gone and the serial port closed with it (a test that
  // opens the frame again in a loop closes it here first).
  void CloseFrame() {
    DeleteMainForm();
    SerialClose();
  }

  // The main form on the AFE line, then item 0 of its device selector: the
  // VC1 frame, as the user reaches it.
  TVC1FrameMain* Open(uint8_t model = 0, const UnicodeString& commandLine = L"-W", bool autoSave = false) {
    LoadSettings();
    Settings.DeviceType = kDeviceVc2Usb;
    Settings.UiLanguage = 0;
    Settings.Vc1Options = static_cast<uint8_t>((model ? 0x08 : 0) | (autoSave ? OPT_AUTOSAVE : 0));
    EXPECT_TRUE(SaveSettings());
    _VxCm.CommandLine = commandLine;
    UiTest::ModalAnswerer splash([](TForm& f) { f.ModalResult = mrOk; });
    CreateMainForm();
    Settings.DeviceType = kDeviceAfe;
    form_->SwitchProductLine();
    if (!AfeFrameMain) return nullptr;
    UiTest::SelectComboItem(AfeFrameMain->ComboBox_DevType, 0);
    PumpUntil([] { return VC1FrameMain != nullptr; }, 5000);
    return VC1FrameMain;
  }

  // The sim's port in the port combo, then the connect button.
  void Connect() {
    TVC1FrameMain* f = VC1FrameMain;
    ASSERT_NE(f, nullptr);
    int index = -1;
    for (int i = 0; i < f->ComboBox_porta_com->Items->Count(); ++i)
      if (f->ComboBox_porta_com->Items->Strings[i]() == L"ttyVC1SIM") index = i;
    ASSERT_GE(index, 0) << "the simulated port is listed";
    UiTest::SelectComboItem(f->ComboBox_porta_com, index);
    UiTest::Click(f->BitBtn_connect);
  }
  static bool ImageValid() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }
  void ConnectOnline() {
    Connect();
    ASSERT_TRUE(PumpUntil(ImageValid)) << "the image was read and taken";
  }
  // A tree entry by its caption and its parent's (null: a root entry).
  static TTreeNode* Entry(TTreeView* tree, const wchar_t* parent, const wchar_t* caption) {
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) {
      if (n->GetText() != caption) continue;
      if (!parent && !n->Parent) return n;
      if (parent && n->Parent && n->Parent->GetText() == parent) return n;
    }
    return nullptr;
  }
  // Selects the entry as the user does; false when the tree has no such entry.
  static bool OpenEntry(TVC1FrameMain* f, const wchar_t* parent, const wchar_t* caption) {
    TTreeNode* node = Entry(f->TreeView_menu, parent, caption);
    if (!node) return false;
    UiTest::SelectTreeNode(f->TreeView_menu, node);
    return true;
  }
  // The frame online, the entry opened from its tree; null when either fails.
  TVC1FrameMain* OpenOnlineAt(const wchar_t* parent, const wchar_t* caption) {
    TVC1FrameMain* f = Open();
    if (!f) return nullptr;
    ConnectOnline();
    return OpenEntry(f, parent, caption) ? f : nullptr;
  }
  // The field-bus page opened from its tree entry, the drive connected and
  // under the frame's remote control, its control-type combo ready.
  void OpenFieldBusPageUnderRemote(TVC1Frame_field_bus*& page) {
    TVC1FrameMain* f = Open();
    ASSERT_NE(f, nullptr);
    ConnectOnline();
    ASSERT_TRUE(OpenEntry(f, nullptr, L"Bus di Campo"));
    page = VC1Frame_field_bus(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
    UiTest::Click(f->SpeedButton_bus_remote);
    ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_bus_control_type->Enabled(); }, 5000));
  }
  // Opens each entry from the tree as the user does: its page replaces the
  // stub, in the frame's scroll box.
  static void OpenEach(TVC1FrameMain* f, std::initializer_list<PageEntry> entries) {
    for (const PageEntry& e : entries) {
      SCOPED_TRACE(WideToUtf8(e.caption));
      ASSERT_TRUE(OpenEntry(f, e.parent, e.caption));
      TPageFrame* page = e.unit().Instance(0);
      ASSERT_NE(page, nullptr) << "the page replaces the stub";
      EXPECT_EQ(page->GetParent(), f->ScrollBox_Menu);
      EXPECT_EQ(Vc1StubPageInstance(e.unit().Name, 0), nullptr);
    }
  }
  // The drive follows its bus until the user takes it over.
  void DriveFollowsItsBus() {
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;
    sim->SetStatus(st);
  }
  bool ViewIs(int view, const std::vector<uint8_t>& bytes) const {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    return std::memcmp(_VC1.DriveImage[view], bytes.data(), kVc1ImageSize) == 0;
  }

  std::unique_ptr<simvc1::TSimVc1> sim;
  std::vector<uint8_t> driveImage;
  std::vector<uint8_t> hostImage;
};

// A frame test run once against a drive that knows every index and once
// against one that knows only the given ones (the test's parameter).
template <class Base>
class KnownKeysSweep : public Base, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Base::SetUp();
    this->sim->SetKnownKeysOnly(this->GetParam());
  }
};
using Vc1FrameKeysTest = KnownKeysSweep<Vc1FrameTest>;

// The parameter's part of the test names.
inline std::string SimModeName(const ::testing::TestParamInfo<bool>& i) {
  return i.param ? "KnownKeysOnly" : "AllKeys";
}

}  // namespace vc1frame
