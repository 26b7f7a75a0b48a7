// A numeric edit on a page of each line, reached as a user reaches it (the
// line connected to its simulated drive, the page from its tree entry): a
// value typed and committed with Enter goes to the drive once, and leaving
// the editor afterwards sends nothing more; an editor showing a drive value
// outside its limits can be entered and left without a message or a write,
// while a value the user types outside them is refused with the limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

enum class Line { Vc2, Vc1, Afe };

struct EditCase {
  const char* name;
  Line line;
  const wchar_t* caption;    // the parameter's English name in its editor's caption
  std::size_t offset;        // its place in the drive's image (16 bits)
  uint16_t typed;            // a new value within the limits
  uint16_t outside;          // a drive value outside the editor's limits
  const wchar_t* typedOutside;
  const wchar_t* limits;     // the range message on leaving
};

const EditCase kCases[] = {
    {"VC2 position loop", Line::Vc2, L"Position Kp", 1370, 1234, 5000, L"4500",
     L"Value must be between : [0  and  4000] !"},
    {"VC1 speed regulator", Line::Vc1, L"Speed Kp", 186, 300, 5000, L"4000",
     L"Value must be between : [1  and  3000] !"},
    {"AFE grid alarms", Line::Afe, L"Set grid voltage", 250, 400, 1200, L"1100",
     L"Value must be between : [50  and  1000] !"},
};

class OneWritePerEditTest : public ProgramWalkTest {
 protected:
  // The line connected to its simulated drive, whose image holds `value`
  // at `offset` from the start when `set` (as the frame reads it at connect).
  bool Connect(Line line, std::size_t offset = 0, uint16_t value = 0, bool set = false) {
    switch (line) {
      case Line::Vc2:
        return ConnectUsb([&](TSimVc2Drive& d) {
          if (set) d.SetImageU16(offset, value);
        });
      case Line::Vc1:
        return ConnectVc1(0, {}, [&](uint8_t* hostImage) {
          if (set) byteorder::PutLe16(hostImage + offset, value);
        });
      case Line::Afe:
        return ConnectAfe([&](TSimVc2Drive& d) {
          if (set) d.SetImageU16(offset, value);
        });
    }
    return false;
  }

  // The line's page tree and page host.
  void TreeAndHost(Line line, TTreeView*& tree, TScrollBox*& host) {
    tree = nullptr;
    host = nullptr;
    if (line == Line::Vc2) {
      tree = Tree();
      host = Frame()->ScrollBox_Menu;
    } else if (auto* shell = dynamic_cast<TMainFrameShell*>(form_->ExistingFrame())) {
      tree = shell->TreeView_menu;
      host = shell->ScrollBox_Menu;
    } else if (AfeFrameMain) {
      tree = AfeFrameMain->TreeView_menu;
      host = AfeFrameMain->ScrollBox_Menu;
    }
  }

  // The memo of the editor whose caption names the parameter, on the first
  // page of the tree that shows it enabled (the page opened from its entry).
  TMemo* OpenEditor(Line line, const wchar_t* caption) {
    TTreeView* tree;
    TScrollBox* host;
    TreeAndHost(line, tree, host);
    if (!tree || !host) return nullptr;
    std::vector<TTreeNode*> nodes;
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) nodes.push_back(n);
    for (TTreeNode* n : nodes) {
      UiTest::SelectTreeNode(tree, n);
      UiTest::ProcessMessages();
      if (TMemo* m = FindMemo(host, caption)) return m;
    }
    return nullptr;
  }
  static TMemo* FindMemo(TWinControl* w, const wchar_t* caption) {
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->GetControls(i);
      if (!c->Visible()) continue;
      if (auto* m = dynamic_cast<TMemo*>(c)) {
        const std::wstring label = w->Caption().c_str();
        if (m->Enabled() && label.find(caption) != std::wstring::npos) return m;
      } else if (auto* child = dynamic_cast<TWinControl*>(c)) {
        if (TMemo* m = FindMemo(child, caption)) return m;
      }
    }
    return nullptr;
  }

  // Writes the drive received since the last ClearWrites (of the field, on
  // the VC1 line, whose log holds image writes; every variable write on
  // the others).
  std::size_t Writes(Line line, std::size_t offset) const {
    if (line == Line::Vc1) {
      std::size_t n = 0;
      for (const auto& w : vc1Sim_->ImageWrites()) n += w.offset == offset;
      return n;
    }
    return sim_->ReceivedCount(CMD_WRITE_VAR) + sim_->ReceivedCount(CMD_WRITE_BLOCK);
  }
  void ClearWrites(Line line) {
    if (line == Line::Vc1)
      vc1Sim_->ClearImageWrites();
    else
      sim_->ClearLog();
  }
  uint16_t DriveValue(Line line, std::size_t offset) {
    if (line != Line::Vc1) return sim_->ImageU16(offset);
    const std::vector<uint8_t> b = vc1Sim_->Drive().ReadImage(offset, 2);
    return static_cast<uint16_t>(b[0] << 8 | b[1]);  // the VC1 drive's own order
  }
};

}  // namespace

TEST_F(OneWritePerEditTest, AnEditCommittedWithEnterAndThenLeftIsWrittenOnce) {
  for (const EditCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Connect(c.line));
    UiTest::ClickMenu(form_->Menu_Inglese);
    UiTest::ProcessMessages();
    UiTest::MessageBoxRecorder boxes;
    TMemo* memo = OpenEditor(c.line, c.caption);
    ASSERT_NE(memo, nullptr) << "no page shows the editor";
    ASSERT_NE(DriveValue(c.line, c.offset), c.typed);
    UiTest::ProcessMessagesFor(300);
    ClearWrites(c.line);

    const std::wstring text = std::to_wstring(c.typed);
    UiTest::TypeText(memo, text.c_str(), false);
    UiTest::PressKey(memo, VK_RETURN);
    // The write reaches the drive before the editor is left, so a second
    // one could not merge with it in the queue.
    ASSERT_TRUE(
        PumpUntil([&] { return Writes(c.line, c.offset) >= 1 && DriveValue(c.line, c.offset) == c.typed; }, 10000));
    UiTest::Leave(memo);
    UiTest::ProcessMessagesFor(1500);
    EXPECT_EQ(Writes(c.line, c.offset), 1u);
    EXPECT_EQ(memo->Text(), text.c_str()) << "the drive's value, read back";
    EXPECT_EQ(boxes.Count(), 0);
  }
}

TEST_F(OneWritePerEditTest, OnlyATypedValueOutsideTheLimitsGetsTheirMessage) {
  for (const EditCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The drive holds a value outside the editor's limits; the page shows it.
    ASSERT_TRUE(Connect(c.line, c.offset, c.outside, true));
    UiTest::ClickMenu(form_->Menu_Inglese);
    UiTest::ProcessMessages();
    UiTest::MessageBoxRecorder boxes;
    TMemo* memo = OpenEditor(c.line, c.caption);
    ASSERT_NE(memo, nullptr) << "no page shows the editor";
    const std::wstring shown = std::to_wstring(c.outside);
    ASSERT_TRUE(PumpUntil([&] { return std::wstring(memo->Text().c_str()) == shown; }, 10000));
    UiTest::ProcessMessagesFor(300);
    ClearWrites(c.line);

    UiTest::Focus(memo);
    UiTest::PressKey(memo, VK_RETURN);
    UiTest::Leave(memo);
    UiTest::ProcessMessagesFor(1000);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Writes(c.line, c.offset), 0u);
    EXPECT_EQ(DriveValue(c.line, c.offset), c.outside);
    EXPECT_EQ(std::wstring(memo->Text().c_str()), shown);

    UiTest::TypeText(memo, c.typedOutside);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, c.limits);
    UiTest::ProcessMessagesFor(500);
    EXPECT_EQ(Writes(c.line, c.offset), 0u);
    EXPECT_EQ(DriveValue(c.line, c.offset), c.outside);
  }
}

// What a user met on every line: a value typed outside the limits and
// committed with Enter. The message box is a window of its own and takes
// the focus from the editor while it is up; the entry still gets one
// message, the one that names the parameter, and leaving the editor
// afterwards restores the value without a second one. Nothing is written.
TEST_F(OneWritePerEditTest, AValueRefusedOnEnterGetsOneMessage) {
  for (const EditCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Connect(c.line));
    UiTest::ClickMenu(form_->Menu_Inglese);
    UiTest::ProcessMessages();
    TMemo* memo = OpenEditor(c.line, c.caption);
    ASSERT_NE(memo, nullptr) << "no page shows the editor";
    UiTest::ProcessMessagesFor(300);
    const std::wstring shown = memo->Text().c_str();
    const uint16_t held = DriveValue(c.line, c.offset);
    ClearWrites(c.line);

    std::vector<std::wstring> texts;
    auto previous = UiTest::SetMessageBoxHook([&](const UiTest::MessageBoxCall& call) {
      texts.push_back(call.Text.c_str());
      UiTest::Leave(memo);
      return IDOK;
    });
    UiTest::TypeText(memo, L"99999999", false);
    UiTest::PressKey(memo, VK_RETURN);
    UiTest::Focus(memo);
    UiTest::Leave(memo);
    UiTest::ProcessMessagesFor(500);
    UiTest::SetMessageBoxHook(previous);

    // The limits as the message on leaving gives them, after the name.
    const std::wstring limits = std::wstring(c.limits).substr(std::wstring(L"Value must be between : ").size());
    ASSERT_EQ(texts.size(), 1u) << WideToUtf8(texts.empty() ? L"" : texts.back());
    EXPECT_NE(texts[0].find(c.caption), std::wstring::npos) << WideToUtf8(texts[0]);
    EXPECT_NE(texts[0].find(std::wstring(L" must be between : ") + limits), std::wstring::npos) << WideToUtf8(texts[0]);
    EXPECT_EQ(std::wstring(memo->Text().c_str()), shown);
    EXPECT_EQ(Writes(c.line, c.offset), 0u);
    EXPECT_EQ(DriveValue(c.line, c.offset), held);
  }
}
