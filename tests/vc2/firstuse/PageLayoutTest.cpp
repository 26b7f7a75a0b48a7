// Layouts a user met with controls over one another or texts cut, each
// reached as the program reaches it and measured with the stricter fit rule
// (no control over another that is not its container, none outside its
// host, no text cut).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/ByteOrder.h"
#include "dict/Vc1Fields.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Files.h"
#include "tests/vc2/firstuse/FitWalk.h"
#include "tests/vc2/firstuse/ProgramWalk.h"
#include "vc1/pages/VC1Frm_mot_feedback.h"

namespace {

class PageLayoutTest : public ProgramWalkTest {
 protected:
  static ::testing::AssertionResult NoneFound(const std::vector<walk::Clipped>& found) {
    if (found.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << found.size() << " found:\n" << walk::Describe(found);
  }
  // The VC1 tree's entry whose page is of class F, selected; its page.
  template <class F>
  F* OpenVc1Page() {
    auto* shell = dynamic_cast<TMainFrameShell*>(form_->ExistingFrame());
    if (!shell) return nullptr;
    for (TTreeNode* n = shell->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext()) {
      UiTest::SelectTreeNode(shell->TreeView_menu, n);
      UiTest::ProcessMessages();
      for (int i = 0; i < shell->ScrollBox_Menu->ControlCount(); ++i)
        if (auto* page = dynamic_cast<F*>(shell->ScrollBox_Menu->GetControls(i))) return page;
    }
    return nullptr;
  }
};

}  // namespace

// The VC1 feedback page with an incremental encoder and Halls (type 1) and
// with Halls only (type 2): the Hall dial lies apart from the Hall-code
// grid, the cogging row and the pulses-per-revolution editor, in every
// language.
TEST_F(PageLayoutTest, TheVc1HallDialLiesApartFromTheRows) {
  UiTest::MessageBoxRecorder boxes;
  for (uint16_t type : {1, 2}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(ConnectVc1(
        0, {}, [type](uint8_t* image) { byteorder::PutLe16(image + Vc1Fields::kFeedbackType.offset, type); }));
    for (unsigned lang = 0; lang < 4; ++lang) {
      SCOPED_TRACE(lang);
      ChooseLanguage(lang);
      DefaultSize();
      TVC1Frame_mot_feedback* page = OpenVc1Page<TVC1Frame_mot_feedback>();
      ASSERT_NE(page, nullptr);
      TImage* dial = type == 1 ? page->Image_encoder_and_hall : page->Image_hall_only;
      ASSERT_TRUE(dial->Showing());
      std::vector<walk::Clipped> found;
      walk::CheckFit(page, L"feedback", found, walk::kNoEdge, walk::kStrict);
      EXPECT_TRUE(NoneFound(found));
    }
  }
}

// A USB-serial adapter listed by its stable /dev/serial/by-id path, longer
// than the VC1 frame's port box: chosen from the list, the box's hint shows
// the whole path (the fit rule takes a text the hint shows whole).
TEST_F(PageLayoutTest, ALongPortPathShowsWholeInThePortBoxHint) {
  namespace fs = std::filesystem;
  UiTest::MessageBoxRecorder boxes;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const fs::path root = fs::path(WideToUtf8(GetAppHomeFolder().c_str())) / "serial-root";
  fs::create_directories(root / "dev" / "serial" / "by-id");
  fs::create_directories(root / "sys");
  const fs::path adapter = root / "dev" / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  fs::create_symlink(ptsname(master), adapter);
  SerialSetEnumRoots((root / "dev").string(), (root / "sys").string());
  const bool switched = SwitchLine(0);
  if (switched) {
    TComboBox* ports = VC1FrameMain->ComboBox_porta_com;
    const UnicodeString path = Utf8ToWide(adapter.string());
    PumpUntil([&] { return ports->Items->IndexOf(path) >= 0; }, 5000);
    const int index = ports->Items->IndexOf(path);
    EXPECT_GE(index, 0);
    if (index >= 0) {
      UiTest::SelectComboItem(ports, index);
      std::vector<walk::Clipped> found;
      walk::CheckFit(ports, L"port", found);
      EXPECT_GT(walk::NeededWidth(ports, path.c_str()), ports->Width());  // the box cuts the path...
      EXPECT_TRUE(NoneFound(found));                                      // ... and its hint shows it whole
      EXPECT_EQ(ports->Hint(), path);
      EXPECT_TRUE(UiTest::HintShown(ports));
    }
  }
  SerialSetEnumRoots("", "");
  close(master);
  fs::remove_all(root);
  EXPECT_TRUE(switched);
}

// The main window's input picture: each row's name shows whole, the value
// box of an analog input at the row's end beside it, not over it (the
// French "Entrée analogique 1" is the longest), in every language.
TEST_F(PageLayoutTest, TheInputPictureNamesLieClearOfTheirValueBoxes) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2, L"-Y");
  TImage* image = Frame()->Image_Input;
  const int rowHeight = static_cast<int>(image->Tag);
  ASSERT_GT(rowHeight, 0);
  // Italian last: the program starts in it, and the picture draws again
  // only the rows a choice changes, so each choice must change the names.
  for (unsigned lang : {1u, 2u, 3u, 0u}) {
    SCOPED_TRACE(lang);
    UiTest::DrawnTextRecorder drawn;
    ChooseLanguage(lang);
    TCanvas* cv = image->Canvas;
    int names = 0;
    for (const UiTest::DrawnText& t : drawn.Texts) {
      // The names: the texts right of each row's "I." label.
      if (t.Canvas != cv || t.Width <= 0 || std::wstring(t.Text.c_str()).rfind(L"I.", 0) == 0) continue;
      const int top = t.Y / rowHeight * rowHeight;
      if (std::wstring(t.Text.c_str()).find_first_not_of(L" -+.0123456789") == std::wstring::npos)
        continue;  // a value, not a name
      ++names;
      // Along the row's top, under the name: the row's own face, no
      // value box (white) or lamp drawn over it.
      for (int x = t.X; x < t.X + t.Width; ++x)
        if (static_cast<TColor>(cv->Pixels[x][top + 2]) == clWhite) {
          ADD_FAILURE() << std::string(WideToUtf8(t.Text.c_str())) << " covered at " << x;
          break;
        }
    }
    EXPECT_GE(names, 3);  // the analog inputs' at least
  }
}

// The firmware window of each line, from its menu item, with the drive-data
// settings group hidden as it opens: the controls below the group moved up
// with it, the status strip the window's last row inside it.
TEST_F(PageLayoutTest, TheFirmwareWindowsEndWithTheirStatusStrip) {
  UiTest::MessageBoxRecorder boxes;
  for (uint8_t line : {1, 0, 3}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(OpenLine(line));
    std::vector<walk::Clipped> found;
    int seen = 0;
    SeeModal(
        [&](TWinControl* root, TForm*, const std::wstring&) {
          ++seen;
          walk::CheckFit(root, L"firmware", found, walk::kNoEdge, walk::kStrict);
        },
        L"firmware", OpenMenu(form_->Menu_FlashWrite),
        [](TForm& f) { return dynamic_cast<TVC1Form_FlashSH*>(&f) || dynamic_cast<TDevForm_FlashRX*>(&f); });
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(NoneFound(found));
  }
}

// The stricter rule itself: two controls of one parent that overlap and an
// editor whose value is cut are found under it and not under the placement
// rule; a control inside its container, a bevel over a panel, the sheets of
// a page control and an editor whose hint shows its value are not.
TEST(FitWalkStrictRule, OverlapsAndCutValuesAreFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 600, 400);
  form.ClientWidth = 600;
  form.ClientHeight = 400;
  auto* grid = walk::Place<TPanel>(form, &form, L"grid", 0, 0, 200, 100);
  grid->Caption = L"";
  auto* dial = walk::Place<TPanel>(form, &form, L"dial", 150, 50, 100, 100);  // over the grid's corner
  dial->Caption = L"";
  auto* inner = walk::Place<TPanel>(form, grid, L"inner", 10, 10, 50, 30);  // inside its container
  inner->Caption = L"";
  auto* bevel = walk::Place<TBevel>(form, &form, L"bevel", 300, 0, 100, 100);
  auto* under = walk::Place<TPanel>(form, &form, L"under", 310, 10, 50, 30);  // under a bevel
  under->Caption = L"";
  auto* pages = walk::Place<TPageControl>(form, &form, L"pages", 0, 200, 200, 150);
  for (int i = 0; i < 2; ++i) {
    auto* sheet = new TTabSheet(&form);
    sheet->PageControl = pages;
  }
  auto* address = walk::Place<TEdit>(form, &form, L"address", 420, 0, 30, 22);
  address->Text = L"35977";
  auto* path = walk::Place<TEdit>(form, &form, L"path", 420, 40, 30, 22);
  path->Text = L"/dev/serial/by-id/usb-Adapter";
  path->Hint = L"/dev/serial/by-id/usb-Adapter";
  (void)bevel;
  (void)under;
  form.Show();
  UiTest::ProcessMessages();
  std::vector<walk::Clipped> found;
  walk::CheckFit(&form, L"form", found, walk::kNoEdge, walk::kPlacement);
  EXPECT_TRUE(found.empty()) << walk::Describe(found);
  found.clear();
  walk::CheckFit(&form, L"form", found, walk::kNoEdge, walk::kStrict);
  std::set<std::wstring> places;
  for (const walk::Clipped& c : found) places.insert(c.where);
  EXPECT_EQ(places, (std::set<std::wstring>{L"form/grid@overlap", L"form/address@value"})) << walk::Describe(found);
  EXPECT_EQ(walk::CountPerWindow(found), "form: 2\n");
}
