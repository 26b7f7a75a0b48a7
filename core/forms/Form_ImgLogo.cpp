/*
 * Shows a borderless logo window that stays on top and closes itself. FormShow loads the picture
 * and starts the timer, whose tick calls Close; FormClose then has the form freed. The form must
 * therefore be created with new and not deleted by its opener.
 */
#include "core/forms/Form_ImgLogo.h"

#include "core/Brand.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"

TForm_ImgLogox* Form_ImgLogox = nullptr;

void LoadBrandLogo(TImage* image) {
  if (!image) return;
  LoadJpegData(image, kBrandLogoJpeg, kBrandLogoJpegSize);
  image->Refresh();
}

TForm_ImgLogox::TForm_ImgLogox(TComponent* AOwner) : TForm(AOwner) {
  Name = L"Form_ImgLogox";
  // No title bar, but the window list and task bar name it: the program's
  // title, not its file name.
  Caption = BrandText(BRAND_PROGRAM_TITLE);
  BorderStyle = bsNone;
  FormStyle = fsStayOnTop;
  Position = poScreenCenter;
  ClientWidth = 628;
  ClientHeight = 367;

  Panel1 = NewAlignedPanel(this, this, alClient);
  Panel1->BevelWidth = 2;

  Panel2 = NewAlignedPanel(this, Panel1, alClient, 0, bvLowered);
  Panel2->BevelWidth = 2;
  Panel2->Color = clWhite;

  Image_about = AlignControl<TImage>(this, Panel2, nullptr, alClient);
  Image_about->Center = true;
  Image_about->Proportional = true;
  Image_about->Stretch = true;

  // Created disabled, so the 2000 ms count from the showing and not from construction.
  Timer_check = new TTimer(this, 2000, false, Bind(this, &TForm_ImgLogox::Timer_checkTimer));

  OnShow = Bind(this, &TForm_ImgLogox::FormShow);
  OnClose = Bind(this, &TForm_ImgLogox::FormClose);
}

void TForm_ImgLogox::FormShow(TObject*) {
  LoadBrandLogo(Image_about);
  Timer_check->Enabled = true;
}

void TForm_ImgLogox::Timer_checkTimer(TObject*) {
  // Stopped before closing, so one showing gives one Close.
  Timer_check->Enabled = false;
  Close();
}

void TForm_ImgLogox::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }
