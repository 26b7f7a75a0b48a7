/*
 * Scans the command line and words the answers to it: the help page, the complaint about an
 * argument and the one about a display that cannot be opened. The builders join wide strings and
 * return UTF-8; printing and exiting are left to the caller. Language numbers are 0 Italian, 1
 * English, 2 French and 3 Chinese, and each builder falls back to English for a number above 3.
 */
#include "core/CommandLineHelp.h"

#include <cstring>

#include "core/Brand.h"
#include "core/Settings.h"
#include "platform/sys/Locale.h"
#include "platform/sys/Str.h"

namespace {

// Each head carries its language's colon.
struct HelpTexts {
  const wchar_t* Usage;
  const wchar_t* TitleColon;
  const wchar_t* Purpose;
  const wchar_t* NoOptions;
  const wchar_t* Options;
  const wchar_t* Help;
  const wchar_t* Home;
};

// Rows are indexed by language number. The tables inside the functions below use the same order,
// so a new language needs a row in each of them and wider range checks, including the one in
// HelpLanguage.
const HelpTexts kTexts[4] = {
    {L"Uso: ", L": ", L"messa in servizio, configurazione e diagnosi degli azionamenti VC1, VC2 e AFE.",
     L"Avviato senza opzioni apre la finestra principale.", L"Opzioni:", L"mostra questo aiuto ed esce",
     L"Impostazioni e dati: "},
    {L"Usage: ", L": ", L"commissioning, configuration and diagnosis of VC1, VC2 and AFE motor drives.",
     L"Started without options it opens its main window.", L"Options:", L"print this help and exit",
     L"Settings and data: "},
    {L"Utilisation : ", L" : ", L"mise en service, configuration et diagnostic des variateurs VC1, VC2 et AFE.",
     L"Lancé sans option, il ouvre sa fenêtre principale.", L"Options :", L"affiche cette aide et quitte",
     L"Réglages et données : "},
    {L"用法：", L"：", L"VC1、VC2 和 AFE 电机驱动器的调试、配置与诊断。", L"不带选项启动时打开主窗口。", L"选项：",
     L"显示本帮助并退出", L"设置与数据："},
};

}  // namespace

bool IsHelpRequest(int argc, const char* const* argv) {
  // Starts at 1 because argv[0] is the program's name. A help option counts at any position,
  // whatever stands before it.
  for (int i = 1; i < argc; ++i)
    if (argv[i] && (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)) return true;
  return false;
}

const char* UnknownArgument(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!a) continue;
    bool known = false;
    // Compares whole words, so -W and -Y pass but -Wx does not. The result is argv's own pointer,
    // not a copy.
    for (const char* k : {"-h", "--help", "-W", "-Y"}) known = known || std::strcmp(a, k) == 0;
    if (!known) return a;
  }
  return nullptr;
}

std::string UnknownArgumentText(unsigned lang, const std::string& argument) {
  static const wchar_t* const kOption[4] = {L"opzione sconosciuta", L"unknown option", L"option inconnue", L"未知选项"};
  static const wchar_t* const kWord[4] = {L"argomento inatteso", L"unexpected argument", L"argument inattendu",
                                          L"意外的参数"};
  static const wchar_t* const kColon[4] = {L": ", L": ", L" : ", L"："};
  const unsigned l = lang < 4 ? lang : 1;
  // The empty test comes first, so an empty argument is worded as unexpected. In English, -x gives
  // "unknown option '-x'" and abc gives "unexpected argument 'abc'".
  const wchar_t* head = !argument.empty() && argument[0] == '-' ? kOption[l] : kWord[l];
  const std::wstring w =
      std::wstring(L"fvs-configurator") + kColon[l] + head + L" '" + Utf8ToWide(argument) + L"'\n";
  return WideToUtf8(w);
}

std::string NoDisplayText(unsigned lang, const std::string& unreachable) {
  static const wchar_t* const kText[4] = {
      L"fvs-configurator: impossibile aprire un display (DISPLAY e WAYLAND_DISPLAY non sono impostati).\n",
      L"fvs-configurator: cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n",
      L"fvs-configurator : impossible d'ouvrir un affichage (ni DISPLAY ni WAYLAND_DISPLAY n'est défini).\n",
      L"fvs-configurator：无法打开显示（DISPLAY 和 WAYLAND_DISPLAY 均未设置）。\n"};
  // Text before and after the display's name, split because Chinese puts the verb ahead of the
  // name.
  static const wchar_t* const kUnreachable[4][2] = {
      {L"fvs-configurator: impossibile aprire un display (", L" non raggiungibile).\n"},
      {L"fvs-configurator: cannot open a display (", L" cannot be reached).\n"},
      {L"fvs-configurator : impossible d'ouvrir un affichage (", L" injoignable).\n"},
      {L"fvs-configurator：无法打开显示（无法连接 ", L"）。\n"}};
  if (lang >= 4) lang = 1;
  if (unreachable.empty()) return WideToUtf8(kText[lang]);
  return WideToUtf8(std::wstring(kUnreachable[lang][0]) + Utf8ToWide(unreachable) + kUnreachable[lang][1]);
}

unsigned HelpLanguage() {
  uint8_t lang = 0;
  // The saved language wins if it can be read and is in range. Otherwise only 1040, the Windows id
  // of Italian (Italy), selects Italian; French and Chinese come from the settings alone.
  if (PeekSettingsLanguage(lang) && lang < 4) return lang;
  return GetSystemDefaultLangID() == 1040 ? 0u : 1u;
}

std::string CommandLineHelpText(unsigned lang, const std::string& homeFolder) {
  const HelpTexts& t = kTexts[lang < 4 ? lang : 1];
  std::wstring w;
  w += std::wstring(t.Usage) + L"fvs-configurator [-h | --help]\n\n";
  w += std::wstring(BrandText(BRAND_PROGRAM_TITLE)) + t.TitleColon + t.Purpose + L"\n";
  w += std::wstring(t.NoOptions) + L"\n\n";
  w += std::wstring(t.Options) + L"\n";
  w += std::wstring(L"  -h, --help   ") + t.Help + L"\n\n";
  w += std::wstring(t.Home) + Utf8ToWide(homeFolder) + L"\n";
  return WideToUtf8(w);
}
