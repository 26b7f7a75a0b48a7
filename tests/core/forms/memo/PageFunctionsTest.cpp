// The page switch and the free functions the pages use to colour, enable,
// label and refresh their controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoFixture.h"
#include "core/PageNode.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "tests/support/NewChild.h"

using namespace memotest;

namespace {

// ---------------------------------------------------------------- page switch

std::vector<std::string> g_calls;
// Holds the host from the latest CreateA call. CreateB does not record its host, so only page A
// can be used to check which host was passed on.
TWinControl* g_host = nullptr;

// The log entry joins the callback's name and the view, so "createA0" is page A made for view 0. A
// wrong order or a wrong view both show up when g_calls is compared.
void CreateA(uint8_t view, TWinControl* host) {
  g_calls.push_back("createA" + std::to_string(view));
  g_host = host;
}
uint8_t DestroyA(uint8_t view) {
  g_calls.push_back("destroyA" + std::to_string(view));
  return view;
}
void CreateB(uint8_t view, TWinControl*) { g_calls.push_back("createB" + std::to_string(view)); }
uint8_t DestroyB(uint8_t view) {
  g_calls.push_back("destroyB" + std::to_string(view));
  return view;
}

const wchar_t* const kCaptionsA[4] = {L"Pagina A", L"Page A", L"Page A", L"A"};
const PageNode kPageA{kCaptionsA, nullptr, 3, 0, kPageAllModels, CreateA, DestroyA, nullptr, nullptr, nullptr, nullptr};
// The flags word carries the service flag and kind 2 side by side. The model mask 0x0C is binary
// 1100, so bits 2 and 3 are set and this page suits models 2 and 3 only.
const PageNode kPageB{kCaptionsA, nullptr, 4, kPageServiceFlag | (2 << kPageKindShift), 0x0C,
                      CreateB, DestroyB, nullptr, nullptr, nullptr, nullptr};
const PageNode* const kFolderChildren[] = {&kPageA, &kPageB, nullptr};
// Has neither captions nor create and destroy callbacks, so the switch and the caption lookup both
// have to cope with null pointers here.
const PageNode kFolder{nullptr, kFolderChildren, 1, 0, kPageAllModels, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr};

// Builds a tree whose nodes carry pointers to the constant page records above. SwitchPage reads
// the selected node's record, compares it with `entry`, and updates `entry`, which stands for the
// page now shown in view 0.
class PageSwitchTest : public MemoFixture {
 protected:
  TTreeView* tree = nullptr;
  TScrollBox* host = nullptr;
  TTreeNode *folder = nullptr, *a = nullptr, *b = nullptr, *a2 = nullptr;
  // Starts null, meaning no page is shown, so the first switch has nothing to destroy.
  const PageNode* entry = nullptr;

  void SetUp() override {
    MemoFixture::SetUp();
    g_calls.clear();
    g_host = nullptr;
    tree = PlacedControl<TTreeView>(form, form, 8, 50, 150, 150);
    host = PlacedControl<TScrollBox>(form, form, 170, 50, 200, 150);
    // The node's data pointer is untyped and not const, hence the cast. The records themselves are
    // const, so nothing may write through it.
    folder = tree->Items->AddChildObject(nullptr, L"Folder", const_cast<PageNode*>(&kFolder));
    a = tree->Items->AddChildObject(folder, L"A", const_cast<PageNode*>(&kPageA));
    b = tree->Items->AddChildObject(folder, L"B", const_cast<PageNode*>(&kPageB));
    // The same page under a second folder.
    a2 = tree->Items->AddChildObject(nullptr, L"A again", const_cast<PageNode*>(&kPageA));
  }

  // The tree has no change handler in this fixture, so the switch has to be called by hand after
  // the selection is set.
  void Select(TTreeNode* n) {
    tree->Selected = n;
    SwitchPage(tree, 0, entry, host);
  }
};

TEST_F(PageSwitchTest, DestroysTheOldPageThenCreatesTheNewOne) {
  Select(a);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"createA0"}));
  EXPECT_EQ(g_host, host);
  EXPECT_EQ(entry, &kPageA);
  Select(b);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"createA0", "destroyA0", "createB0"}));
  EXPECT_EQ(entry, &kPageB);
}

// The page record decides, not the tree node: `a` and `a2` are different nodes but both carry
// &kPageA, so neither repeat destroys or creates anything.
TEST_F(PageSwitchTest, ReselectingTheShownPageLeavesItAlone) {
  Select(a);
  SwitchPage(tree, 0, entry, host);  // the click after the change event
  Select(a2);                         // the same page under another folder
  EXPECT_EQ(g_calls, (std::vector<std::string>{"createA0"}));
}

// The entry moves to the folder even though nothing is created. Going from A to the folder
// therefore still destroys A and leaves the host without a page.
TEST_F(PageSwitchTest, FolderWithoutCallbacksCreatesNothing) {
  Select(folder);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(entry, &kFolder);
  Select(a);
  Select(folder);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"createA0", "destroyA0"}));
  EXPECT_EQ(entry, &kFolder);
}

TEST_F(PageSwitchTest, NothingWithoutATreeOrASelection) {
  SwitchPage(nullptr, 0, entry, host);
  SwitchPage(tree, 0, entry, host);  // nothing selected
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(entry, nullptr);
}

TEST_F(PageSwitchTest, OfflineViewStartsWithoutDestroyingAndUsesItsOwnEntry) {
  Select(a);
  const PageNode** offline = CurrentPageNodeEntry(1, 1);
  ASSERT_NE(offline, nullptr);
  *offline = &kPageB;  // left from an earlier window
  // The leftover entry is the very page selected next. Without the reset, SwitchPage would take B
  // as already shown and createB1 would never be logged. The reset only clears the entry; it calls
  // no destroy callback.
  ResetCurrentPageNodes(1);
  EXPECT_EQ(*offline, nullptr);
  tree->Selected = b;
  SwitchPage(tree, 1, *offline, host);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"createA0", "createB1"}));
  EXPECT_EQ(_VC2.CurrentPageNode[1], &kPageB);
  EXPECT_EQ(entry, &kPageA);  // view 0 untouched
}

// Runs without the fixture, so it has to set up and release the globals itself around the entry
// lookups.
TEST(PageNodeRecord, EntriesPerLineAndFlags) {
  GlobvarInit();
  EXPECT_EQ(CurrentPageNodeEntry(0, 0), &_VC1.CurrentPageNode[0]);
  EXPECT_EQ(CurrentPageNodeEntry(2, 1), &_VC2.CurrentPageNode[1]);
  EXPECT_EQ(CurrentPageNodeEntry(3, 0), &_AFE.CurrentPageNode[0]);
  // An unknown line or a view above 1 gives a null pointer instead of an entry, so a caller must
  // check before dereferencing.
  EXPECT_EQ(CurrentPageNodeEntry(4, 0), nullptr);
  EXPECT_EQ(CurrentPageNodeEntry(1, 2), nullptr);
  ResetCurrentPageNodes(9);  // nothing to reset, nothing breaks
  EXPECT_TRUE(PageIsService(kPageB));
  EXPECT_EQ(PageKind(kPageB), 2);
  EXPECT_FALSE(PageForModel(kPageB, 0));
  EXPECT_TRUE(PageForModel(kPageB, 3));
  EXPECT_FALSE(PageForModel(kPageB, 9));
  EXPECT_STREQ(PageCaption(kPageA, 1), L"Page A");
  // A record without a caption table gives an empty string, not a null pointer.
  EXPECT_STREQ(PageCaption(kFolder, 1), L"");
  GlobvarDone();
}

// ---------------------------------------------------------------- edit rights

using ParamDisplayTest = MemoFixture;

TEST_F(ParamDisplayTest, WithoutADriveAPairIsGreyAndDisabled) {
  auto* combo = NewChild<TComboBox>(form);
  auto* caption = NewChild<TPanel>(form);
  // Only the combo is disabled; the caption panel merely turns grey and stays enabled.
  ApplyEditRightsPair(At<int16_t>(0, kOffGain), combo, caption, 0);
  EXPECT_EQ(combo->Font->Color(), clInactiveCaption);
  EXPECT_EQ(caption->Font->Color(), clInactiveCaption);
  EXPECT_FALSE(combo->Enabled());
  EXPECT_TRUE(caption->Enabled());
  ApplyEditRightsPair(At<int16_t>(0, kOffGain), combo, caption, 9);
  EXPECT_EQ(combo->Font->Color(), clWindowText);
  EXPECT_EQ(caption->Font->Color(), clBlack);
  EXPECT_TRUE(combo->Enabled());
}

TEST_F(ParamDisplayTest, EachControlKindGetsItsColourRole) {
  auto* panelCtl = NewChild<TPanel>(form);
  auto* check = NewChild<TCheckBox>(form);
  auto* bar = NewChild<TScrollBar>(form);
  // A colour that none of the edit-rights calls here uses, so any write to the scroll bar's font
  // would be noticed below.
  bar->Font->Color = clGreen;
  // A fieldbus has control: bus-controlled parameters are navy and locked.
  busState = 0x20;
  // The three calls treat the same locked parameter differently: Ctl paints navy, Edit paints the
  // inactive grey, and Enable changes only the enabled state and returns it.
  ApplyEditRightsCtl(At<uint16_t>(0, kOffLevel1), panelCtl, 0x1);
  EXPECT_EQ(panelCtl->Font->Color(), clNavy);
  EXPECT_FALSE(panelCtl->Enabled());
  ApplyEditRightsEdit(At<uint16_t>(0, kOffLevel1), check, 0x1);
  EXPECT_EQ(check->Font->Color(), clInactiveCaption);
  EXPECT_FALSE(check->Enabled());
  EXPECT_FALSE(ApplyEditRightsEnable(At<uint16_t>(0, kOffLevel1), bar, 0x1));
  EXPECT_FALSE(bar->Enabled());
  EXPECT_EQ(bar->Font->Color(), clGreen);  // colour unchanged
  EXPECT_FALSE(IsParamEditable(At<uint16_t>(0, kOffLevel1), 0x1));
  // Bit 3: the tool may change bus-controlled parameters.
  EXPECT_TRUE(ApplyEditRightsEnable(At<uint16_t>(0, kOffLevel1), bar, 0x9));
  // 0x9 is 0x1 with bit 3 added, so that bit alone turns the refusal above into permission while
  // the bus state stays the same.
  EXPECT_TRUE(IsParamEditable(At<uint16_t>(0, kOffLevel1), 0x9));
  ApplyEditRightsCtl(At<uint16_t>(0, kOffLevel1), panelCtl, 0x9);
  EXPECT_EQ(panelCtl->Font->Color(), clBlack);
  EXPECT_TRUE(panelCtl->Enabled());
}

// ---------------------------------------------------------------- captions

TEST_F(ParamDisplayTest, CaptionsCarryTheBusAddressOfTheView) {
  auto* p = NewChild<TPanel>(form);
  ShowParamLabel(At<int16_t>(0, kOffGain), p, 0);
  EXPECT_EQ(p->Caption(), L"[0120h] Speed gain [rpm]");
  ShowParamCaption(At<int16_t>(0, kOffGain), p, L"Gain", L"%", 0);
  EXPECT_EQ(p->Caption(), L"[0120h] Gain [%]");
  // A null name leaves the address and its trailing space; a null unit drops the brackets as well.
  ShowParamCaption(At<int16_t>(0, kOffGain), p, nullptr, nullptr, 0);
  EXPECT_EQ(p->Caption(), L"[0120h] ");
  // The address becomes a range: 12 bytes hold six 16-bit elements, so the last one is 0120h + 5 =
  // 0125h.
  ShowParamElemCaption(At<int16_t>(0, kOffGain), 12, p, L"Name", nullptr, 0);
  EXPECT_EQ(p->Caption(), L"[0120h\u00F70125h] Name");
  ShowParamElemLabel(At<int16_t>(0, kOffGain), 12, p, 0);
  EXPECT_EQ(p->Caption(), L"[0120h\u00F70125h] Speed gain");
  // Under I/O the label has no address: name and unit only.
  SetBus(0);
  ShowParamLabel(At<int16_t>(1, kOffGain), p, 1);
  EXPECT_EQ(p->Caption(), L"Speed gain [rpm]");
}

// ---------------------------------------------------------------- value sync

TEST_F(ParamDisplayTest, SyncFunctionsCopyAndPrintOnlyChangedValues) {
  auto* p = NewChild<TPanel>(form);
  uint16_t shown = 0, back = 0xFFFF;
  SyncShowSigned(&shown, &back, p, 2);
  EXPECT_EQ(p->Caption(), L"-1");
  EXPECT_EQ(shown, 0xFFFF);
  // A marker text: if the next call printed despite equal values, it would be overwritten with -1.
  p->Caption = L"kept";
  SyncShowSigned(&shown, &back, p, 2);  // equal: the text stays
  EXPECT_EQ(p->Caption(), L"kept");
  // Makes the two values differ again, since otherwise nothing would be printed. The same bits,
  // 0xFFFF, now read as 65535 instead of -1.
  shown = 0;
  SyncShowUnsigned(&shown, &back, p, 2);
  EXPECT_EQ(p->Caption(), L"65535");

  // Hex output is padded to two digits per byte, so the size argument sets the width: 8, 2 and 4
  // digits in these three calls.
  uint32_t s4 = 0, b4 = 0x00001A2B;
  SyncShowHex(&s4, &b4, p, 4);
  EXPECT_EQ(p->Caption(), L"00001A2Bh");
  uint8_t s1 = 0, b1 = 0x0F;
  SyncShowHex(&s1, &b1, p, 1);
  EXPECT_EQ(p->Caption(), L"0Fh");
  uint16_t s2 = 0, b2 = 0x1A2B;
  SyncShowHex(&s2, &b2, p, 2);
  EXPECT_EQ(p->Caption(), L"1A2Bh");

  // Too large for 32 bits, so a copy or a print that cut the value to four bytes would fail here.
  int64_t s8 = 0, b8 = -5000000000LL;
  SyncShowSigned(&s8, &b8, p, 8);
  EXPECT_EQ(p->Caption(), L"-5000000000");
  EXPECT_EQ(s8, b8);

  // No control: the value is still copied; a bad size or address does nothing.
  uint32_t s = 1, b = 2;
  SyncShowUnsigned(&s, &b, nullptr, 4);
  EXPECT_EQ(s, 2u);
  // Has to differ from `s`, which is 2, or a wrongly accepted size of 3 would go unnoticed.
  b = 3;
  SyncShowUnsigned(&s, &b, p, 3);
  SyncShowUnsigned(nullptr, &b, p, 4);
  EXPECT_EQ(s, 2u);
}

TEST_F(ParamDisplayTest, TransmissionTypes) {
  struct Case {
    uint8_t type, index;
  };
  // Both ends of each range are listed: 1 to 240 share index 1 and 241 to 251 share index 2, while
  // 0 and 252 to 255 each have their own.
  const Case cases[] = {{0, 0}, {1, 1}, {240, 1}, {241, 2}, {251, 2}, {252, 3}, {253, 4}, {254, 5}, {255, 6}};
  for (const auto& c : cases) EXPECT_EQ(TransmissionTypeIndex(c.type), c.index) << int(c.type);
  auto* p = NewChild<TPanel>(form);
  uint8_t shown = 0, back = 1;
  SyncShowTransmissionType(&shown, &back, p);
  EXPECT_EQ(p->Caption(), L"1 - (Cyclic-Sync)");
  Settings.UiLanguage = 3;
  back = 255;
  SyncShowTransmissionType(&shown, &back, p);
  EXPECT_EQ(p->Caption(), L"255 - (异步-设备)");
  Settings.UiLanguage = 0;
  back = 245;
  SyncShowTransmissionType(&shown, &back, nullptr);  // no panel: still copied
  EXPECT_EQ(shown, 245);
  EXPECT_STREQ(TransmissionTypeText(0), L"(Aciclica-Sync)");
}

TEST_F(ParamDisplayTest, OnOffStateSetsTheBoxFirstThenThePanel) {
  auto* box = NewChild<TCheckBox>(form);
  auto* p = NewChild<TPanel>(form);
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  ShowOnOffState(box, p, true);
  EXPECT_TRUE(box->Checked());
  // Setting the box from code raises OnClick just as a user's click does, so a page's handler runs
  // during ShowOnOffState.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(p->Caption(), L"On");
  EXPECT_EQ(p->Font->Color(), clRed);
  box->Checked = false;
  // Works in the other direction: the box is the source, its state is returned, and the panel's
  // text and colour are brought into line with it.
  EXPECT_FALSE(ReadOnOffState(box, p));
  EXPECT_EQ(p->Caption(), L"Off");
  EXPECT_EQ(p->Font->Color(), clGray);
  Settings.UiLanguage = 3;
  ShowOnOffState(box, p, true);
  EXPECT_EQ(p->Caption(), L"开机");
}

}  // namespace
