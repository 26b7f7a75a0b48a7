/*
 * Creates a block window's close button and page panel, and writes its title from the page.
 */
#include "core/forms/BlockWindowParts.h"
#include "core/forms/WindowParts.h"

BlockWindowControls NewBlockWindowControls(TForm* form, TWinControl* closeHost, int l, int t, int w, int h) {
  auto* close = PlacedControl<TBitBtn>(form, closeHost, l, t, w, h);
  close->Font->Style = TFontStyles{fsBold};
  close->Caption = L"Chiudi";
  // The modal result ends ShowModal without a click handler; Cancel adds the Esc key.
  close->ModalResult = mrCancel;
  close->Cancel = true;
  return {close, NewAlignedPanel(form, form, alClient, 0, bvNone)};
}

void TitleBlockWindow(TForm* form, const PageNode& page) {
  if (form) form->Caption = PageCaption(page, UiLang());
}
