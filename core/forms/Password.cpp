/*
 * Asks for a service password and turns a match into access bits in the global ServiceModeFlags.
 * ShowPasswordDialog stores the mode, then runs the form modally; the OK handler looks for a key
 * that the text opens in that mode, sets its bit and shows the menus or pages that belong to it.
 * The result travels through the flags, not through a return value. When a main frame sets up its
 * rights, ApplyMainFrameAccess gives the same bits their starting state.
 */
#include "core/forms/Password.h"

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/ServiceAccess.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "core/forms/WindowParts.h"

// Set while the dialog is open and null otherwise; ShowPasswordDialog creates and deletes the
// form.
TForm_Password* Form_Password = nullptr;

namespace {

const LangText4 kTxtWrong = {{L"Password  Errata !", L"Incorrect Password !", L"Mot de passe  incorrect !",
                              L"密码错误 !"}};
const LangText4 kTxtRight = {{L"Password  Corretta !", L"Correct Password !", L"Mot de passe  correct !",
                              L"密码正确 !"}};

// The OK button's glyph: a green tick on white (white is transparent).
void DrawTickGlyph(TBitmap* bmp) {
  bmp->SetSize(16, 16);
  TCanvas* c = bmp->Canvas();
  c->Brush->Color = clWhite;
  c->FillRect(TRect(0, 0, 16, 16));
  c->Pen->Color = clGreen;
  c->Pen->Width = 2;
  c->MoveTo(3, 8);
  c->LineTo(6, 12);
  c->LineTo(13, 3);
  bmp->Transparent = true;
}

}  // namespace

TForm_Password::TForm_Password(TComponent* AOwner) : TForm(AOwner) {
  SetUpWindowFrame(this, L"Form_Password", bsDialog, poScreenCenter, 233, 93);
  Caption = L"Password Dialog";

  Label1 = PlacedControl<TLabel>(this, this, 8, 9, 70, 13);
  Label1->Caption = L"Password:";
  Label1->Font->Style = {fsBold};

  Password = PlacedControl<TEdit>(this, this, 8, 27, 217, 21);
  Password->PasswordChar = L'*';
  Password->OnKeyPress = Bind(this, &TForm_Password::PasswordKeyPress);

  BitBtn1 = PlacedControl<TBitBtn>(this, this, 38, 59, 75, 25);
  BitBtn1->Caption = L"OK";
  // Enter in the edit field triggers OK through this.
  BitBtn1->Default = true;
  DrawTickGlyph(BitBtn1->GetGlyph());
  BitBtn1->OnClick = Bind(this, &TForm_Password::BitBtn1Click);

  BitBtn2 = PlacedControl<TBitBtn>(this, this, 120, 59, 75, 25);
  // The kind brings caption, glyph and the modal result for cancelling, so no click handler is
  // needed.
  BitBtn2->Kind = bkCancel;

  OnKeyDown = Bind(this, &TForm_Password::FormKeyDown);
  ActiveControl = Password;
}

void TForm_Password::BitBtn1Click(TObject*) {
  const UnicodeString text = Password->Text();
  VxCmRecord& cm = _VxCm;

  // The key the text opens in this mode; mode 0 tries them in the order
  // set-up, flash, remote.
  int key = -1;
  switch (cm.PasswordMode) {
    case 0:
      // The loop stops at the first match, so the numeric order of ServiceKey decides which key
      // wins.
      for (unsigned k = 0; k < SERVICE_KEY_COUNT && key < 0; ++k)
        if (ServicePasswordMatches(static_cast<ServiceKey>(k), text)) key = static_cast<int>(k);
      break;
    case 1:
      if (ServicePasswordMatches(SERVICE_KEY_SETUP, text)) key = SERVICE_KEY_SETUP;
      break;
    case 2:
      if (ServicePasswordMatches(SERVICE_KEY_FLASH, text)) key = SERVICE_KEY_FLASH;
      break;
    case 3:
      if (ServicePasswordMatches(SERVICE_KEY_REMOTE, text)) key = SERVICE_KEY_REMOTE;
      break;
    default:
      // A mode outside 0 to 3 leaves key at -1, so the text is refused.
      break;
  }

  // ModalResult stays unset on this path, which keeps the dialog open for another try.
  if (key < 0) {
    Application->MessageBox(Tx(kTxtWrong), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    if (Password->CanFocus()) Password->SetFocus();
    Password->Text = L"";
    return;
  }

  TFormMain* main = FormMain;
  if (key == SERVICE_KEY_FLASH) {
    cm.ServiceModeFlags = static_cast<uint16_t>(cm.ServiceModeFlags | 0x02);
    if (main) main->Menu_FlashWrite->Visible = true;
  } else if (key == SERVICE_KEY_REMOTE) {
    cm.ServiceModeFlags = static_cast<uint16_t>(cm.ServiceModeFlags | 0x04);
  } else if ((cm.ServiceModeFlags & 0x01) == 0) {
    // The bit must be set before the folder is revealed, because the reveal checks the service
    // rights and adds nothing without them. If the bit was set already, this whole step is
    // skipped.
    cm.ServiceModeFlags = static_cast<uint16_t>(cm.ServiceModeFlags | 0x01);
    RevealServiceFolder();
    if (main) {
      if (TMainFrame* vc2 = main->Frame(LINE_VC2)) vc2->FrameShowServicePanels();
      main->Menu_Monitor->Visible = true;
      main->Menu_Parametridafile->Visible = true;
    }
  }
  // Runs for each of the three keys, after the flags have changed, so that the reloaded page meets
  // the new rights.
  if (main)
    if (TMainFrame* f = main->ExistingFrame()) f->FrameReloadPage();
  Application->MessageBox(Tx(kTxtRight), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONINFORMATION);
  ModalResult = mrOk;
  Password->Text = L"";
}

void TForm_Password::FormKeyDown(TObject*, WORD&, TShiftState) { Password->Text = L""; }

void TForm_Password::PasswordKeyPress(TObject*, wchar_t&) {}

void ShowPasswordDialog(uint8_t mode) {
  // The OK handler reads the mode from here, so it has to be stored before ShowModal.
  _VxCm.PasswordMode = mode;
  Form_Password = new TForm_Password(Application);
  Form_Password->ShowModal();
  delete Form_Password;
  Form_Password = nullptr;
}

void RevealServiceFolder() {
  if (!FormMain) return;
  const MainFrameLine line = LineOfDeviceType(Settings.DeviceType);
  if (TMainFrame* f = FormMain->Frame(line)) f->FrameRevealServiceFolder();
}

bool ApplyMainFrameAccess() {
  const bool dev = IsDeveloperSwitch(_VxCm.CommandLine);
  if (dev)
    _VxCm.ServiceModeFlags = static_cast<uint16_t>(_VxCm.ServiceModeFlags | 0x07);
  else
    _VxCm.ServiceModeFlags = 0;
  return dev;
}
