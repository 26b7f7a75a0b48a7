// The toolkit's own windows in the user's language: the file dialogs, the
// print dialog, the questions they ask (a file that already exists) and the
// standard buttons of every message box. The toolkit ships their texts in
// its translation catalogues (Debian: qt6-translations-l10n, installed by
// scripts/install-deps.sh); one catalogue is loaded at a time, none for
// English, the toolkit's own language. User-interface thread.
#pragma once

// `locale`: "it", "en", "fr", "zh_CN". Takes effect for the windows made
// from now on. False when the catalogue of a language other than English
// is missing: those windows then stay in English.
bool SetToolkitLanguage(const char* locale);
