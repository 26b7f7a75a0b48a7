// The start-up splash window: the brand logo for about two seconds.
#pragma once
#include "platform/ui/Vcl.h"

class TForm_ImgLogox : public TForm {
 public:
  explicit TForm_ImgLogox(TComponent* AOwner);
  TPanel* Panel1;
  TPanel* Panel2;
  TImage* Image_about;
  TTimer* Timer_check;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer_checkTimer(TObject* Sender);
};

extern TForm_ImgLogox* Form_ImgLogox;

// Decodes the brand logo into an image control and refreshes it.
void LoadBrandLogo(TImage* image);
