// Each line's control-word page opened from its tree entry, the frame
// connected to its simulated drive: while the drive's status word alone
// counts its polls in its low bits (every other value still), each changed
// word is drawn on the threads the process had before the word moved, and
// the toolkit's pool threads sleep. A repaint that hands its drawing to
// those threads starts them, or wakes them at every changed word when an
// earlier drawing (the window's first paint) started them: neither may
// happen. Nor may a changed word, a text of plain characters ("0238h"),
// be laid out anew: each is drawn from its font's kept glyphs.
//
// One fixture per line: a new line is one more type in the list below.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "afe/pages/Afefrm_CwSw.h"
#include "core/PageNode.h"
#include "platform/ui/PaintCounter.h"
#include "platform/sys/Str.h"
#include "tests/core/forms/lines/ConnectedLines.h"
#include "tests/sim/SimMovingWords.h"
#include "tests/support/LineTypeName.h"
#include "tests/support/PumpUntil.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl.h"

namespace {

// VC2 under Modbus: "ModBus", "Controllo".
struct Vc2Words : lines::Vc2Line {
  TPanel* OpenWordsPage() {
    SetDriveSource(1);
    if (!Begin() || !Connect()) return nullptr;
    if (!PumpUntil([] { return _VxCm._DrvAfeCm.ControlSource[0] == 1; }, 10000)) return nullptr;
    for (TTreeNode* n = VC2FrameMain->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext()) {
      const auto* page = static_cast<const PageNode*>(n->GetData());
      if (page && page->PageLoad == &Vc2frm_mdb_ctrl::PageLoad) {
        UiTest::SelectTreeNode(VC2FrameMain->TreeView_menu, n);
        break;
      }
    }
    auto* page = PageInstance<TVC2Frame_mdb_ctrl>(Vc2frm_mdb_ctrl::Unit(), 0);
    return page ? page->Panel_status_word_dat : nullptr;
  }
  void MoveStatusWord() { sim_.SetWordsMoveEveryPoll(true, SimWordCount::WholeWord, SimMovingWords::StatusOnly); }
};

// The AFE under CANopen (status word 0200h: it follows its bus), its bus
// folder's "Controllo".
struct AfeWords : lines::AfeLine {
  TPanel* OpenWordsPage() {
    sim_.SetFieldbusBoard(1);
    sim_.SetImageU16(AfeFields::kFieldbusFlags.offset, 0x001A);
    SetDriveSource(2);
    if (!sim_.SetStatusBytes(8, {0x00, 0x02, 0x03, 0x00})) return nullptr;
    if (!Begin() || !Connect()) return nullptr;
    if (!Pump([this] { return AfeFindTreeNode(Tree(), &AfeBusControlNode()) != nullptr; })) return nullptr;
    Open(AfeBusControlNode());
    TAfeFrame_CwSw* page = AfeFrame_CwSw(0);
    return page ? page->Panel_status_word_dat : nullptr;
  }
  void MoveStatusWord() { sim_.SetWordsMoveEveryPoll(true, SimWordCount::WholeWord, SimMovingWords::StatusOnly); }
};

// The VC1 under Modbus (status word 0237h), "ModBus", "Controllo".
struct Vc1Words : lines::Vc1Line {
  TPanel* OpenWordsPage() {
    simvc1::Vc1Status st;
    st.statusWord = 0x0237;
    st.statusWord2 = 0x0003;
    sim->SetStatus(st);
    SetDriveSource(1);
    if (!Begin() || !Connect()) return nullptr;
    if (!OpenEntry(VC1FrameMain, L"ModBus", L"Controllo")) return nullptr;
    TVC1Frame_mdb_ctrl* page = VC1Frame_mdb_ctrl(0);
    return page ? page->Panel_status_word_dat : nullptr;
  }
  void MoveStatusWord() { sim->SetWordsMoveEveryPoll(true, SimWordCount::WholeWord, SimMovingWords::StatusOnly); }
};

// The process's threads by id: their names, and how often each was
// switched off its processor (it slept or was preempted: a thread woken to
// do work counts at least one).
struct ThreadSeen {
  std::string name;
  long switches = 0;
};
std::map<long, ThreadSeen> Threads() {
  std::map<long, ThreadSeen> out;
  DIR* d = opendir("/proc/self/task");
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string task = std::string("/proc/self/task/") + e->d_name;
    ThreadSeen& t = out[std::atol(e->d_name)];
    std::ifstream comm(task + "/comm");
    std::getline(comm, t.name);
    std::ifstream status(task + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        t.switches += std::atol(line.c_str() + line.find(':') + 1);
  }
  closedir(d);
  return out;
}

// The toolkit names the threads of its pools so.
bool PoolThread(const ThreadSeen& t) { return t.name == "Thread (pooled)"; }

template <class Line>
class WordRepaintThreadsTest : public Line {};

// Pumps until `status` has shown `count` changed words (its caption seen
// changing that often); `last` is the word shown last.
::testing::AssertionResult DrewChangedWords(TPanel* status, int count, UnicodeString& last) {
  last = status->Caption();
  int changes = 0;
  if (PumpUntil(
          [&] {
            if (status->Caption() != last) {
              last = status->Caption();
              ++changes;
            }
            return changes >= count;
          },
          15000))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the page drew " << changes << " changed words";
}

using Lines = ::testing::Types<Vc2Words, AfeWords, Vc1Words>;
TYPED_TEST_SUITE(WordRepaintThreadsTest, Lines, LineTypeName);

TYPED_TEST(WordRepaintThreadsTest, AChangedWordIsDrawnOnTheThreadsThereWere) {
  TPanel* status = this->OpenWordsPage();
  ASSERT_NE(status, nullptr) << "the control-word page opened from its tree entry";
  // The still word drawn ("0237h"), and the page settled.
  ASSERT_TRUE(PumpUntil([&] { return !status->Caption().empty() && status->Caption().back() == L'h'; }, 10000))
      << WideToUtf8(status->Caption());
  UiTest::ProcessMessagesFor(500);
  const std::map<long, ThreadSeen> before = Threads();

  this->MoveStatusWord();
  // Eight changed words drawn, each painted.
  UnicodeString last;
  ASSERT_TRUE(DrewChangedWords(status, 8, last));
  UiTest::ProcessMessagesFor(200);

  std::string started, woken;
  for (const auto& [tid, t] : Threads()) {
    const auto was = before.find(tid);
    if (was == before.end())
      started += " " + t.name + " (" + std::to_string(tid) + ")";
    else if (PoolThread(t) && t.switches != was->second.switches)
      woken += " " + std::to_string(tid) + " (" + std::to_string(t.switches - was->second.switches) + " times)";
  }
  EXPECT_TRUE(started.empty()) << "threads started while changed words were drawn:" << started;
  EXPECT_TRUE(woken.empty()) << "pool threads woken while changed words were drawn:" << woken;
}

// The status word counting through new values: each changed word painted,
// and no text laid out for any of them.
TYPED_TEST(WordRepaintThreadsTest, AChangedWordLaysOutNoText) {
  TPanel* status = this->OpenWordsPage();
  ASSERT_NE(status, nullptr) << "the control-word page opened from its tree entry";
  ASSERT_TRUE(PumpUntil([&] { return !status->Caption().empty() && status->Caption().back() == L'h'; }, 10000))
      << WideToUtf8(status->Caption());
  UiTest::ProcessMessagesFor(500);

  UiTest::PaintCounter paints;
  this->MoveStatusWord();
  UnicodeString last;
  ASSERT_TRUE(DrewChangedWords(status, 8, last));
  UiTest::ProcessMessagesFor(200);
  ASSERT_GE(paints.PaintsOf(status), 8) << paints.Describe();
  EXPECT_EQ(paints.TextLayouts(), 0) << "words laid out up to " << WideToUtf8(last);
}

}  // namespace
