// The program ended without File > Exit, in a process of its own: killed
// (nothing it can do: the next start must not take what its first start
// wrote for a size the user left), or sent an end signal (a logout, `kill`,
// Ctrl+C, a closed terminal: it closes its window as File > Exit does, its
// size stored, a modal window open at that moment cancelled).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramStartFixture.h"
#include "core/Settings.h"
#include "core/forms/Form_ImgLogo.h"
#include "platform/sys/Tick.h"
#include "tests/support/RerunTest.h"

extern char** environ;

namespace {

constexpr const char* kReadyVariable = "FVS_END_SIGNAL_READY";

// `path` started with `args`, this environment but for `home` as the data
// folder (and the offscreen display, and not one shard of a test run), in
// the root folder, its standard output dropped; its pid, or -1.
pid_t Spawn(const std::string& path, std::vector<std::string> args, const std::filesystem::path& home,
            const std::vector<std::string>& extraEnv = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("FVS_HOME=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
        entry.rfind(kReadyVariable, 0) == 0 || reruntest::ShardEntry(*e))
      continue;
    env.push_back(entry);
  }
  env.push_back("FVS_HOME=" + home.string());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  for (const std::string& e : extraEnv) env.push_back(e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  args.insert(args.begin(), path);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  // This process's working folder may be a data folder an earlier test
  // removed.
  posix_spawn_file_actions_addchdir_np(&quiet, "/");
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, path.c_str(), &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  return rc == 0 ? pid : -1;
}

// Waits up to `ms` for `path` to exist.
bool WaitForFile(const std::filesystem::path& path, uint64_t ms) {
  const uint64_t start = MonotonicMs();
  while (!std::filesystem::exists(path) && MonotonicMs() - start < ms)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return std::filesystem::exists(path);
}

// The child's status once it ended, within `ms`; killed and -1 when it did
// not end by then.
int WaitForEnd(pid_t child, uint64_t ms) {
  const uint64_t start = MonotonicMs();
  int status = 0;
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child) return status;
    if (MonotonicMs() - start >= ms) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

using ProgramEndTest = ProgramStartTest;

// The program run by itself, as a user runs it, on this test's data folder
// (its first start there), and killed once it has written its settings and
// shown its window: it never closed its window. The next start, on a
// 1920 x 1080 screen, takes the default size the killed one left as no
// stored size: it opens at the size a first start without any settings
// file opens at, fitted to the line's pages.
TEST_F(ProgramEndTest, TheDefaultSizeAKilledFirstStartLeftCountsAsNoStoredSize) {
  const std::filesystem::path settings = std::filesystem::path(WideToUtf8(home_)) / "set_dat.dat";
  ASSERT_FALSE(std::filesystem::exists(settings));
  const pid_t child = Spawn(FVS_APP_PATH, {}, dataFolder_);
  ASSERT_GT(child, 0);
  // Its first start writes the settings before its window shows; the
  // window stands a while (its splash gone) before the end comes.
  const bool written = WaitForFile(settings, 60000);
  if (written) std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(written) << "the program wrote no settings";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  UiTest::MessageBoxRecorder boxes;
  UiTest::ScreenWorkArea screen(TRect(0, 0, 1920, 1040));
  ASSERT_NE(StartProgram(), nullptr);
  UiTest::ProcessMessages();
  // What the killed start left is the default size.
  ASSERT_EQ(Settings.MainWidth, 800);
  ASSERT_EQ(Settings.MainHeight, 560);
  const int width = form_->Width(), height = form_->Height();
  EXPECT_GT(width, 800);
  EXPECT_FALSE(form_->ClientScrolls());

  // A first start with no settings at all.
  DeleteMainForm();
  ASSERT_TRUE(std::filesystem::remove(settings));
  ASSERT_NE(StartProgram(), nullptr);
  UiTest::ProcessMessages();
  EXPECT_EQ(form_->Width(), width);
  EXPECT_EQ(form_->Height(), height);
}

// The program's part of the end-signal test, in this test program started
// again: the main form made and run as main makes and runs it; once it
// shows, the user sizes the window and opens the drive's version window
// (modal), and the file `ready` tells the test so, with the window's size. Once the signal ended
// the loop, the settings the program left go beside `ready` as `left`
// (this process's data folder goes with it).
void RunUntilSignalled(const std::filesystem::path& ready, const UnicodeString& home) {
  UiTest::ModalAnswerer modal([&ready](TForm& f) {
    if (dynamic_cast<TForm_ImgLogox*>(&f)) {
      f.ModalResult = mrOk;
      return;
    }
    // The window's size as the user left it.
    std::ofstream(ready) << FormMain->Width() << ' ' << FormMain->Height();
  });
  Application->CreateForm(FormMain);
  ASSERT_NE(FormMain, nullptr);
  TTimer* user = new TTimer(Application);
  user->Interval = 200;
  user->OnTimer = [user](TObject*) {
    user->Enabled = false;
    UiTest::ResizeFromFrame(FormMain, 1000, 700);
    UiTest::ClickMenu(FormMain->Menu_Ver_Drive);
  };
  user->Enabled = true;
  Application->Run();
  std::filesystem::copy_file(std::filesystem::path(WideToUtf8(home)) / "set_dat.dat", ready.parent_path() / "left");
}

// The user sized the window; a signal ends the program while a modal window
// is open: the window closes, the program ends normally, and the next start
// opens at the user's size.
class EndSignalTest : public ProgramStartTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndSignalTest, TheSizeTheUserGaveIsStoredAndTheNextStartOpensAtIt) {
  if (const char* ready = std::getenv(kReadyVariable)) {
    RunUntilSignalled(ready, home_);
    return;
  }
  const int sig = GetParam();
  const std::filesystem::path ready = dataFolder_ / "ready";
  std::filesystem::create_directories(dataFolder_);
  const std::string program = reruntest::ThisProgram();
  ASSERT_FALSE(program.empty());
  const pid_t child =
      Spawn(program, {reruntest::ThisTestFilter()}, dataFolder_, {std::string(kReadyVariable) + "=" + ready.string()});
  ASSERT_GT(child, 0);
  const bool shown = WaitForFile(ready, 60000);
  kill(child, sig);
  const int status = WaitForEnd(child, 60000);
  ASSERT_TRUE(shown) << "the program's modal window never showed";
  int width = 0, height = 0;
  std::ifstream(ready) >> width >> height;
  ASSERT_NE(status, -1) << "the program did not end after the signal";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  // The settings the ended program left.
  const std::filesystem::path left = dataFolder_ / "left";
  ASSERT_TRUE(std::filesystem::exists(left));
  std::filesystem::copy_file(left, std::filesystem::path(WideToUtf8(home_)) / "set_dat.dat");
  UiTest::MessageBoxRecorder boxes;
  UiTest::ScreenWorkArea screen(TRect(0, 0, 1920, 1040));
  ASSERT_NE(StartProgram(), nullptr);
  UiTest::ProcessMessages();
  EXPECT_GT(width, 1000);
  EXPECT_GT(height, 700);
  EXPECT_EQ(Settings.MainWidth, width);
  EXPECT_EQ(Settings.MainHeight, height);
  EXPECT_EQ(form_->Width(), width);
  EXPECT_EQ(form_->Height(), height);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
  return std::string(info.param == SIGTERM ? "Term" : info.param == SIGINT ? "Int" : "Hup");
});

}  // namespace
