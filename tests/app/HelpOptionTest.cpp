// The program started from a shell with -h or --help: it prints its usage
// and options and ends with status 0 without starting (no window, nothing
// written to its data folder), in the language of its settings (the
// system's without them); the developer switches are not listed. With an
// argument it does not know it prints the usage to standard error and ends
// with status 2; where no display can be opened it says so and ends with a
// status other than 0; neither starts it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/CommandLineHelp.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/sys/Files.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out;
};

// Where the program's output is read: both streams, or standard error
// alone (standard output then discarded).
enum class Streams { Both, ErrorOnly };

// The program with `args`, its data folder `home` and the locale `lang`,
// the environment changed by `env` (arguments of env(1): "-u DISPLAY");
// a program that does not end by itself is stopped after 30 s.
Ran RunProgram(const std::string& args, const fs::path& home, const std::string& lang = "C",
               const std::string& env = "", Streams streams = Streams::Both) {
  const std::string cmd = "env " + env + " FVS_HOME='" + home.string() + "' LANG=" + lang + " LC_ALL=" + lang +
                          " LC_MESSAGES= timeout 30 '" FVS_APP_PATH "' " + args +
                          (streams == Streams::Both ? " 2>&1" : " 2>&1 >/dev/null");
  Ran r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class HelpOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("FVS_HOME");
    home_ = fs::path(base ? base : "/tmp") / "help-home";
    fs::remove_all(home_);
    fs::create_directories(home_);
  }
  void TearDown() override { fs::remove_all(home_); }

  // A settings file in the help's data folder holding a language.
  void StoreLanguage(uint8_t lang) {
    const char* saved = std::getenv("FVS_HOME");
    const std::string previous = saved ? saved : "";
    setenv("FVS_HOME", home_.c_str(), 1);
    GlobvarInit();
    LoadSettings();
    Settings.UiLanguage = lang;
    ASSERT_TRUE(SaveSettings());
    GlobvarDone();
    setenv("FVS_HOME", previous.c_str(), 1);
  }
  fs::path home_;
};

}  // namespace

TEST_F(HelpOptionTest, BothOptionsPrintTheUsageAndEndWithoutStarting) {
  for (const char* option : {"--help", "-h", "-Y --help"}) {
    SCOPED_TRACE(option);
    const Ran r = RunProgram(option, home_);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Has(r.out, "Usage: fvs-configurator [-h | --help]")) << r.out;
    EXPECT_TRUE(Has(r.out, "  -h, --help   print this help and exit")) << r.out;
    EXPECT_TRUE(Has(r.out, "Settings and data: " + home_.string())) << r.out;
    // The service levels' switches stay unlisted.
    EXPECT_FALSE(Has(r.out, "-W")) << r.out;
    EXPECT_FALSE(Has(r.out, "-Y")) << r.out;
    // The program did not start: it wrote no settings and no service file.
    EXPECT_TRUE(fs::is_empty(home_)) << "files written in " << home_;
  }
}

TEST_F(HelpOptionTest, TheHelpSpeaksTheLanguageOfTheSettingsOrOfTheSystem) {
  struct Case {
    int stored;  // -1: no settings file
    const char* locale;
    const char* usage;
    const char* option;
  } cases[] = {
      {-1, "it_IT.UTF-8", "Uso: fvs-configurator", "mostra questo aiuto ed esce"},
      {-1, "C", "Usage: fvs-configurator", "print this help and exit"},
      {0, "C", "Uso: fvs-configurator", "mostra questo aiuto ed esce"},
      {1, "it_IT.UTF-8", "Usage: fvs-configurator", "print this help and exit"},
      {2, "C", "Utilisation : fvs-configurator", "affiche cette aide et quitte"},
      {3, "C", "用法：fvs-configurator", "显示本帮助并退出"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.locale);
    fs::remove_all(home_);
    fs::create_directories(home_);
    if (c.stored >= 0) StoreLanguage(static_cast<uint8_t>(c.stored));
    const Ran r = RunProgram("--help", home_, c.locale);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Has(r.out, c.usage)) << r.out;
    EXPECT_TRUE(Has(r.out, c.option)) << r.out;
  }
}

// What the program does not know: an option, a developer switch written
// otherwise, a word. The usage goes to standard error after the line that
// names the argument; the status is 2 and nothing starts or is written.
// The developer switches themselves are known (they start the program, so
// they are not run here).
TEST_F(HelpOptionTest, AnUnknownArgumentPrintsTheUsageToStandardErrorAndEndsWithTwo) {
  for (const char* args : {"--bogus-option", "-Y --bogus-option", "-y", "-Wx", "file.dat"}) {
    SCOPED_TRACE(args);
    const Ran r = RunProgram(args, home_, "C", "", Streams::ErrorOnly);
    EXPECT_EQ(r.status, 2) << r.out;
    const std::string first = std::string(args).substr(std::string(args).rfind(' ') + 1);
    const char* what = first[0] == '-' ? "unknown option" : "unexpected argument";
    EXPECT_TRUE(Has(r.out, std::string("fvs-configurator: ") + what + " '" + first + "'")) << r.out;
    EXPECT_TRUE(Has(r.out, "Usage: fvs-configurator [-h | --help]")) << r.out;
    EXPECT_TRUE(fs::is_empty(home_)) << "files written in " << home_;
  }
  const char* argv[] = {"fvs-configurator", "-W", nullptr};
  EXPECT_EQ(UnknownArgument(2, argv), nullptr);
  argv[1] = "-Y";
  EXPECT_EQ(UnknownArgument(2, argv), nullptr);
}

// Without a display named in the environment (and no platform asked for
// by name) the program says it cannot open one, in the language of its
// settings, and ends; QT_QPA_PLATFORM=offscreen is the way to run it
// without windows.
TEST_F(HelpOptionTest, WithoutADisplayTheProgramSaysSoAndEnds) {
  for (uint8_t lang : {1, 0}) {
    SCOPED_TRACE(lang);
    fs::remove_all(home_);
    fs::create_directories(home_);
    StoreLanguage(lang);
    const Ran r = RunProgram("", home_, "C", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", Streams::ErrorOnly);
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.status, 124) << "it did not start and wait";
    EXPECT_TRUE(Has(r.out, lang == 1 ? "fvs-configurator: cannot open a display"
                                     : "fvs-configurator: impossibile aprire un display"))
        << r.out;
  }
}

namespace {

// A display number no X server listens on (no socket file, no abstract
// socket), so a program told to use it cannot reach it.
std::string UnreachableDisplay() {
  std::string sockets;
  if (FILE* f = std::fopen("/proc/net/unix", "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) sockets.append(buf, n);
    std::fclose(f);
  }
  for (int d = 97; d < 200; ++d) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(d);
    if (!fs::exists(socket) && !Has(sockets, socket + "\n")) return ":" + std::to_string(d);
  }
  return "";
}

}  // namespace

// A display named but not reached (a DISPLAY left over from a remote
// session): the program says it cannot open it, naming what the
// environment names, and ends with status 1, not with the window system's
// abort and its advice to reinstall.
TEST_F(HelpOptionTest, AnUnreachableDisplayIsNamedAndTheProgramEnds) {
  const std::string display = UnreachableDisplay();
  ASSERT_FALSE(display.empty()) << "every display from :97 to :199 has a server";
  struct Case {
    uint8_t lang;
    std::string env;
    std::string line;
  } cases[] = {
      {1, "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=" + display,
       "fvs-configurator: cannot open a display (DISPLAY=" + display + " cannot be reached).\n"},
      {0, "-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=" + display,
       "fvs-configurator: impossibile aprire un display (QT_QPA_PLATFORM=xcb, DISPLAY=" + display +
           " non raggiungibile).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    fs::remove_all(home_);
    fs::create_directories(home_);
    StoreLanguage(c.lang);
    const Ran r = RunProgram("", home_, "C", c.env, Streams::ErrorOnly);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(Has(r.out, c.line)) << r.out;
    // Only the program's own words: the window system's notes of the
    // failure are dropped.
    EXPECT_FALSE(Has(r.out, "Reinstalling")) << r.out;
    EXPECT_FALSE(Has(r.out, "qt.qpa")) << r.out;
  }
}
