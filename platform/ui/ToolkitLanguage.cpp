/*
 * Swaps the one installed Qt translator for the catalogue of the requested locale, or leaves none
 * installed for English.
 */
#include "platform/ui/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "platform/ui/UiTest.h"

namespace {
std::unique_ptr<QTranslator> g_catalogue;
}  // namespace

bool SetToolkitLanguage(const char* locale) {
  UiTest::EnsureApplication();
  // The old catalogue goes first, so English and a failed load both end without a translator.
  if (g_catalogue) {
    QCoreApplication::removeTranslator(g_catalogue.get());
    g_catalogue.reset();
  }
  const QLocale language(QString::fromLatin1(locale));
  if (language.language() == QLocale::English) return true;
  auto catalogue = std::make_unique<QTranslator>();
  // "qtbase" holds every text of the widgets, the dialogs and printing.
  if (!catalogue->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  // Qt keeps only the pointer, so g_catalogue must own the object afterwards.
  QCoreApplication::installTranslator(catalogue.get());
  g_catalogue = std::move(catalogue);
  return true;
}
