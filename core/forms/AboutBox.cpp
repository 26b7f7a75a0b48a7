/*
 * Builds the about dialog in code and fills it when it is shown. The constructor creates and
 * places the controls without any language or brand text; FormShow then sets the captions through
 * Tx and loads the brand's lines and logo, so a later showing picks up a changed language.
 * SoftwareReleaseText formats the version bytes for the release panel and keeps no state.
 */
#include "core/forms/AboutBox.h"

#include <cstdio>

#include "core/Brand.h"
#include "core/Messaggi.h"
#include "core/forms/Form_ImgLogo.h"
#include "core/forms/SupportSite.h"
#include "core/forms/WindowParts.h"

TForm_AboutBox* Form_AboutBox = nullptr;

namespace {

const LangText4 kTxtCaption = {{L"Finestra Informazioni", L"Dialog About", L"Fenêtre À propos", L"关于窗口"}};
const LangText4 kTxtRelease = {{L"Vesione software", L"Software release", L"Version du logiciel", L"软件版本"}};
const LangText4 kTxtWebSite = {{L"Sito internet", L"Internet Site", L"Site Internet", L"网站"}};

}  // namespace

UnicodeString SoftwareReleaseText(uint8_t major, uint8_t minor, uint8_t release) {
  char text[32];
  std::snprintf(text, sizeof(text), "%u.%02u.%02u.%02u", unsigned{major}, unsigned{minor}, unsigned{release},
                unsigned{release});
  return Utf8ToWide(text);
}

TForm_AboutBox::TForm_AboutBox(TComponent* AOwner) : TForm(AOwner) {
  SetUpWindowFrame(this, L"Form_AboutBox", bsDialog, poScreenCenter, 743, 585);

  StatusBar_Com = AlignControl<TStatusBar>(this, this, nullptr, alBottom);

  Image_about = PlacedControl<TImage>(this, this, 8, 8, 727, 330);
  // Together these three scale the logo to the 727 by 330 area with its aspect ratio kept, and
  // centre what is left over.
  Image_about->Center = true;
  Image_about->Proportional = true;
  Image_about->Stretch = true;

  Panel_ver = PlacedControl<TPanel>(this, this, 8, 348, 727, 30);
  Panel_ver->BevelOuter = bvLowered;
  Panel_ver->Font->Style = {fsBold};

  Label_sito_internet_str = PlacedControl<TLabel>(this, this, 16, 392, 120, 16);

  Label_sito_internet_dat = PlacedControl<TLabel>(this, this, 140, 392, 400, 16);
  Label_sito_internet_dat->Font->Color = clBlue;
  Label_sito_internet_dat->Font->Style = {fsBold};
  Label_sito_internet_dat->Cursor = crHandPoint;
  Label_sito_internet_dat->OnClick = Bind(this, &TForm_AboutBox::Label_sito_internet_datClick);

  Panel_indirizzo = PlacedControl<TPanel>(this, this, 8, 420, 727, 90);
  Panel_indirizzo->BevelOuter = bvNone;
  Panel_indirizzo->Caption = L"";
  // A disabled parent also keeps mouse and keyboard from the rich edit inside it; ReadOnly alone
  // would still allow focus and text selection.
  Panel_indirizzo->Enabled = false;

  RichEdit_indirizzo_ditta = AlignControl<TRichEdit>(Panel_indirizzo, Panel_indirizzo, nullptr, alClient);
  RichEdit_indirizzo_ditta->BorderStyle = bsNone;
  RichEdit_indirizzo_ditta->ReadOnly = true;
  RichEdit_indirizzo_ditta->Color = clBtnFace;

  BitBtn_ok = PlacedControl<TBitBtn>(this, this, 334, 522, 75, 25);
  BitBtn_ok->Default = true;
  BitBtn_ok->OnClick = Bind(this, &TForm_AboutBox::BitBtn_okClick);

  OnShow = Bind(this, &TForm_AboutBox::FormShow);
}

void TForm_AboutBox::FormShow(TObject*) {
  Caption = Tx(kTxtCaption);
  Panel_ver->Caption = UnicodeString(Tx(kTxtRelease)) + L": " +
                       SoftwareReleaseText(kVc2DataVersionMajor, kVc2DataVersionMinor, kVc2DataVersionRevision);
  Label_sito_internet_str->Caption = UnicodeString(Tx(kTxtWebSite)) + L":";
  BitBtn_ok->Caption = L"Ok";
  Label_sito_internet_dat->Caption = BrandText(BRAND_WEB_LINE);
  RichEdit_indirizzo_ditta->Text = BrandText(BRAND_ADDRESS_LINE);
  LoadBrandLogo(Image_about);
}

void TForm_AboutBox::Label_sito_internet_datClick(TObject*) {
  // The brand's address, not whatever the label was given.
  OpenSupportSite();
}

// Setting ModalResult is what ends a modal showing; Enter arrives here too, because the button is
// the default one.
void TForm_AboutBox::BitBtn_okClick(TObject*) { ModalResult = mrOk; }
