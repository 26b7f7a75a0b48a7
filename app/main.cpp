// Program entry: the help option (and the answer to an unknown argument or
// a missing or unreachable display), the command line, the global records,
// the program's start-up wiring (app/wiring: the service records, the
// product-line frames, the message box of the units without windows), the
// main form and the message loop.
#include <cstdio>
#include <exception>
#include <string>

#include "app/wiring/ProgramWiring.h"
#include "core/CommandLineHelp.h"
#include "core/Globvar.h"
#include "core/PrcsVx.h"
#include "core/UiHooks.h"
#include "core/forms/FormxMain.h"
#include "platform/sys/Files.h"
#include "platform/ui/Vcl.h"
#include "platform/ui/WindowSystem.h"

namespace {

// The whole command-line text after the program name, as one string (the
// developer switches are compared with all of it).
UnicodeString JoinCommandLine(int argc, char** argv) {
  UnicodeString text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += L' ';
    text += Utf8ToWide(argv[i]);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // The help goes before anything starts: no window, no settings written.
  if (IsHelpRequest(argc, argv)) {
    const std::string text = CommandLineHelpText(HelpLanguage(), WideToUtf8(GetAppHomeFolder()));
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // Nor does it start on an argument it does not know, or without a
  // display to open.
  if (const char* unknown = UnknownArgument(argc, argv)) {
    const unsigned lang = HelpLanguage();
    const std::string text =
        UnknownArgumentText(lang, unknown) + "\n" + CommandLineHelpText(lang, WideToUtf8(GetAppHomeFolder()));
    std::fputs(text.c_str(), stderr);
    return 2;
  }
  if (!WindowSystemNamed()) {
    std::fputs(NoDisplayText(HelpLanguage()).c_str(), stderr);
    return 1;
  }
  // A display named but not reached (left over from a remote session) gets
  // the same words, not the window layer's abort.
  SetWindowSystemFailureTeller([] { std::fputs(NoDisplayText(HelpLanguage(), WindowSystemNames()).c_str(), stderr); });
  GlobvarInit();
  _VxCm.CommandLine = JoinCommandLine(argc, argv);
  int rc = 0;
  try {
    Application->Initialize(argc, argv);
    Application->MainFormOnTaskBar = true;
    Application->Title = L"FVS Configurator";
    // Every service record the frames and windows reach.
    InstallProgramServices();
    Application->CreateForm(FormMain);
    Application->MainFormOnTaskBar = false;
    rc = Application->Run();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  } catch (...) {
    Application->ShowException(Exception(L""));
  }
  // The windows go while the records they show still exist.
  Application->DestroyComponents();
  // No discovery worker may outlive the records it writes.
  PrcsVx::WaitIdle(5000);
  g_MessageBoxHook = nullptr;
  GlobvarDone();
  return rc;
}
