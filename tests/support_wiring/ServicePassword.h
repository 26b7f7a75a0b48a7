// The set-up password as a user gives it: a service-access file in the
// program's home that knows it, and the main form's "Password" dialog with
// a text typed and OK pressed (a refused text leaves the dialog open: it is
// cancelled then). ServiceAccessDefaults() undoes the file's keys.
#pragma once
#include <cstdint>
#include <fstream>
#include <functional>

#include "core/ServiceAccess.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Password.h"
#include "platform/sys/Str.h"
#include "platform/ui/UiTest.h"

namespace servicepassword {

inline constexpr const wchar_t* kSetup = L"SRV1234";

// The keys of a file in `home` that opens the set-up key with kSetup.
inline bool KnowSetupPassword(const UnicodeString& home) {
  const uint8_t salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const UnicodeString path = home + L"/" + kServiceAccessFileName;
  std::ofstream(WideToUtf8(path), std::ios::trunc) << ServiceKeyLine(SERVICE_KEY_SETUP, kSetup, salt) << "\n";
  return LoadServiceAccess(path);
}

// The dialog of the main form's "Password" item, `text` typed, OK;
// `whileOpen` is called with the shown dialog before the typing.
inline void EnterPassword(const wchar_t* text, const std::function<void(TForm&)>& whileOpen = {}) {
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* p = dynamic_cast<TForm_Password*>(&form);
    if (!p) return;
    if (whileOpen) whileOpen(form);
    UiTest::TypeText(p->Password, text);
    UiTest::Click(p->BitBtn1);
    if (p->ModalResult() != mrOk) p->ModalResult = mrCancel;
  });
  UiTest::ClickMenu(FormMain->Menu_Password);
  UiTest::ProcessMessages();
}

}  // namespace servicepassword
