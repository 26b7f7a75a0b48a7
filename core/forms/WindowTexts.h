// The words the program's windows show letter for letter alike: the close
// button, the attention box, the cancel button, opening and saving a file. A window that words one of
// them its own way keeps its own text.
#pragma once
#include "core/Messaggi.h"

namespace windowtext {
inline constexpr LangText4 kClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
inline constexpr LangText4 kAttention = {{L"Attenzione", L"Attention", L"Attention", L"注意"}};
inline constexpr LangText4 kCancel = {{L"Annulla", L"Cancel", L"Annuler", L"取消"}};
inline constexpr LangText4 kOpen = {{L"Apri", L"Open", L"Ouvrir", L"打开"}};
inline constexpr LangText4 kSave = {{L"Salva", L"Save", L"Enregistrer", L"保存"}};
}  // namespace windowtext
