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
  for (int i = 1; i < argc; ++i)
    if (argv[i] && (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)) return true;
  return false;
}

unsigned HelpLanguage() {
  uint8_t lang = 0;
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
