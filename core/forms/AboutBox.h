// The about box: brand logo, software release, web and address lines.
#pragma once
#include "platform/sys/Str.h"
#include "platform/ui/Vcl.h"

class TForm_AboutBox : public TForm {
 public:
  explicit TForm_AboutBox(TComponent* AOwner);
  TImage* Image_about;
  TPanel* Panel_ver;
  TLabel* Label_sito_internet_str;
  TLabel* Label_sito_internet_dat;
  TPanel* Panel_indirizzo;
  TRichEdit* RichEdit_indirizzo_ditta;
  TBitBtn* BitBtn_ok;
  TStatusBar* StatusBar_Com;

  void FormShow(TObject* Sender);
  void Label_sito_internet_datClick(TObject* Sender);
  void BitBtn_okClick(TObject* Sender);
};

extern TForm_AboutBox* Form_AboutBox;

// The software release shown by the about box: major in decimal, then the
// minor and twice the release byte as two digits ("4.39.02.02").
UnicodeString SoftwareReleaseText(uint8_t major, uint8_t minor, uint8_t release);
