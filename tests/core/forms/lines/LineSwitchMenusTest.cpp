// The main form's menus after a product-line switch, as a user switches:
// the frame's device selector (the VC2 line over USB and over Ethernet in
// place), the main form's own line switch for the AFE line. Whatever line
// was shown before, every menu item stands as it does when the program
// starts on the new line (the AFE line, which the program never starts
// on, as after a switch from the VC2 line over USB).
#include <string>
#include <utility>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc1/main/VC1FrmMain.h"

namespace {

const char* LineName(uint8_t type) {
  static const char* const kNames[4] = {"VC1", "VC2 USB", "VC2 Ethernet", "AFE"};
  return type < 4 ? kNames[type] : "?";
}

// What a user sees of a menu item.
struct ItemState {
  std::string Name;
  bool Visible, Enabled, Checked;
  std::wstring Caption, Hint;
  bool operator==(const ItemState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ItemState& s) {
  return os << s.Name << (s.Visible ? " shown" : " hidden") << (s.Enabled ? " enabled" : " greyed")
            << (s.Checked ? " checked" : "") << " \"" << WideToUtf8(s.Caption) << "\" hint \"" << WideToUtf8(s.Hint)
            << "\"";
}

// Every item of a menu tree, depth first, with whether the user sees it
// (it and every menu above it shown).
void CollectItems(TMenuItem* item, bool shown, std::vector<std::pair<TMenuItem*, bool>>& out) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* c = item->GetItems(i);
    const bool seen = shown && c->Visible();
    out.emplace_back(c, seen);
    CollectItems(c, seen, out);
  }
}

class LineSwitchMenusTest : public Vc2FrameTest {
 protected:
  // The program started on a line with the developer switch, so that the
  // reserved items (monitor, firmware) are shown on every line; the AFE
  // line entered through the main form's line switch from the VC2 line.
  void StartOn(uint8_t type) {
    Start(type == 3 ? 1 : type, 2, L"-Y");
    if (type == 3) SwitchTo(3);
  }

  TComboBox* Selector() const {
    if (VC2FrameMain) return VC2FrameMain->ComboBox_DevType;
    if (VC1FrameMain) return VC1FrameMain->ComboBox_DevType;
    if (AfeFrameMain) return AfeFrameMain->ComboBox_DevType;
    return nullptr;
  }

  // The selector's entry, or the main form's line switch for the AFE line
  // (the selector offers none).
  void SwitchTo(uint8_t type) {
    if (type < 3) {
      TComboBox* combo = Selector();
      ASSERT_NE(combo, nullptr);
      UiTest::SelectComboItem(combo, type);
    } else {
      Settings.DeviceType = kDeviceAfe;
      form_->Timer_check->Enabled = true;
    }
    const MainFrameLine line = type == 0 ? LINE_VC1 : type == 3 ? LINE_AFE : LINE_VC2;
    ASSERT_TRUE(PumpUntil([&] { return Settings.DeviceType == type && form_->Frame(line) != nullptr; }, 10000));
    UiTest::ProcessMessagesFor(200);
  }

  std::vector<ItemState> Menus() const {
    std::vector<std::pair<TMenuItem*, bool>> items;
    CollectItems(form_->MainMenu_Main->Items, true, items);
    std::vector<ItemState> out;
    // An item the user does not see shows nothing else.
    for (auto [i, seen] : items)
      out.push_back(seen ? ItemState{WideToUtf8(i->Name()), true, i->Enabled(), i->Checked(), i->Caption().c_str(),
                                     i->Hint().c_str()}
                         : ItemState{WideToUtf8(i->Name()), false, false, false, L"", L""});
    return out;
  }
};

TEST_F(LineSwitchMenusTest, EveryLineAfterASwitchShowsTheMenusOfItsOwnStart) {
  for (uint8_t to = 0; to < 4; ++to) {
    StartOn(to);
    const std::vector<ItemState> own = Menus();
    ASSERT_FALSE(own.empty());
    for (uint8_t from = 0; from < 4; ++from) {
      if (from == to) continue;
      SCOPED_TRACE(std::string(LineName(from)) + " -> " + LineName(to));
      StartOn(from);
      SwitchTo(to);
      EXPECT_EQ(Menus(), own);
    }
  }
}

// What the user met: the firmware item of the VC1 line (its firmware goes
// over the serial link) after the VC2 line over Ethernet had greyed it.
TEST_F(LineSwitchMenusTest, TheVc1FirmwareItemOpensAfterTheEthernetLine) {
  StartOn(2);
  ASSERT_FALSE(form_->Menu_FlashWrite->Enabled());
  SwitchTo(0);
  EXPECT_TRUE(form_->Menu_FlashWrite->Visible());
  EXPECT_TRUE(form_->Menu_FlashWrite->Enabled());
  EXPECT_TRUE(form_->Menu_FlashWrite->Hint().empty());
  EXPECT_TRUE(form_->Menu_TipoDrive1->Enabled()) << "the VC1 models can be chosen";
}

}  // namespace
