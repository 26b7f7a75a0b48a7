// The program started from a shell with -h or --help: it prints its usage
// and options and ends with status 0 without starting (no window, nothing
// written to its data folder), in the language of its settings (the
// system's without them); the developer switches are not listed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/sys/Files.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out;
};

// The program with `args`, its data folder `home` and the locale `lang`;
// a program that does not end by itself is stopped after 30 s.
Ran RunProgram(const std::string& args, const fs::path& home, const std::string& lang = "C") {
  const std::string cmd = "FVS_HOME='" + home.string() + "' LANG=" + lang + " LC_ALL=" + lang +
                          " LC_MESSAGES= timeout 30 '" FVS_APP_PATH "' " + args + " 2>&1";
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
