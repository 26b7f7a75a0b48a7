// The application's loop ended by a signal (a logout, `kill`, Ctrl+C, a
// closed terminal): the modal window open is cancelled first, then the main
// form closes as the user closes it; a close the main form refuses leaves
// the program running until a second signal, which ends the loop without
// asking. Each case runs in a child process (the loop ends the process's
// application state); a case that would hang ends its child with code 2.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "platform/ui/Vcl.h"

namespace {

constexpr int kHangLimitMs = 20000;

void ExitIfHung(TForm* main) {
  auto* hung = new TTimer(main);
  hung->Interval = kHangLimitMs;
  hung->OnTimer = [](TObject*) { std::_Exit(2); };
}

bool DefaultAction(int sig) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler == SIG_DFL;
}

// A modal window open over the main form when `sig` comes.
void EndWithAModalOpen(int sig) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  ExitIfHung(main);
  int closes = 0;
  TModalResult modal = -1;
  bool modalGoneFirst = false;
  main->OnClose = [&](TObject*, TCloseAction&) {
    ++closes;
    modalGoneFirst = modal != -1;
  };
  auto* open = new TTimer(main);
  open->Interval = 20;
  open->OnTimer = [&modal, open, main, sig](TObject*) {
    open->Enabled = false;
    auto* dialog = new TForm(main);
    auto* signal = new TTimer(dialog);
    signal->Interval = 20;
    signal->OnTimer = [signal, sig](TObject*) {
      signal->Enabled = false;
      raise(sig);
    };
    modal = dialog->ShowModal();
  };
  const int rc = Application->Run();
  std::exit(rc == 0 && closes == 1 && modal == mrCancel && modalGoneFirst && DefaultAction(sig) ? 0 : 1);
}

TEST(EndSignals, TheModalWindowIsCancelledThenTheMainFormClosesAsTheUserClosesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(EndWithAModalOpen(sig), ::testing::ExitedWithCode(0), "");
  }
}

// The main form refuses to close (as a question answered "Cancel" does):
// the first signal leaves it open, the second ends the loop.
void SecondSignalAfterARefusedClose() {
  TForm* main = nullptr;
  Application->CreateForm(main);
  ExitIfHung(main);
  int asked = 0, raised = 0;
  main->OnCloseQuery = [&asked](TObject*, bool& can) {
    ++asked;
    can = false;
  };
  auto* t = new TTimer(main);
  t->Interval = 50;
  t->OnTimer = [&](TObject*) {
    if (raised == 0 || (raised == 1 && asked == 1)) {
      ++raised;
      raise(SIGTERM);
    }
  };
  const int rc = Application->Run();
  std::exit(rc == 0 && asked == 1 && raised == 2 ? 0 : 1);
}

TEST(EndSignals, ASecondSignalEndsTheLoopTheFirstCloseLeftRunning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SecondSignalAfterARefusedClose(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
