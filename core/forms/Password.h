// Service access levels (ServiceModeFlags bits 0..2) and the service
// password dialog. The passwords are checked against salted hashes
// (core/ServiceAccess.h); the dialog's own texts are not translated.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

class TForm_Password : public TForm {
 public:
  explicit TForm_Password(TComponent* AOwner);
  TLabel* Label1;
  TEdit* Password;
  TBitBtn* BitBtn1;
  TBitBtn* BitBtn2;

  void BitBtn1Click(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void PasswordKeyPress(TObject* Sender, wchar_t& Key);
};

extern TForm_Password* Form_Password;

// Which passwords the dialog accepts (PasswordMode): 0 any, 1 only the
// set-up one (bit 0), 2 only the flash one (bit 1), 3 only the remote one
// (bit 2). Callers test ServiceModeFlags afterwards.
void ShowPasswordDialog(uint8_t mode);
// Adds the reserved-setup folder to the page tree of the frame of DeviceType.
void RevealServiceFolder();
// The rights a main frame gives itself when it is created: bits 0..2 with
// a developer switch on the command line, none otherwise. Returns whether
// a switch is on.
bool ApplyMainFrameAccess();
