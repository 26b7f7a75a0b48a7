// What the block windows of the lines (the page of one control-diagram
// block, shown modally: VC2 vc2/files/Vc2BlockForm, VC1
// vc1/diagram/Vc1BlockForm) build alike: the bold "Chiudi" button that
// closes the window and the borderless panel the page is shown in. Each
// window keeps its own frame around the button, its sizing and its page.
//
// User-interface thread only; nothing here keeps state.
#pragma once
#include "core/Messaggi.h"
#include "core/PageNode.h"
#include "core/forms/WindowTexts.h"
#include "platform/ui/Vcl.h"

// The close button's caption in the four languages.
inline constexpr const LangText4& kBlockWindowClose = windowtext::kClose;

struct BlockWindowControls {
  TBitBtn* Close;
  TPanel* Page;
};
// The close button on closeHost at the given bounds (cancels the window)
// and the page panel filling what the form has left.
BlockWindowControls NewBlockWindowControls(TForm* form, TWinControl* closeHost, int l, int t, int w, int h);
// The window titled by its page's caption in the user's language (without
// a title the window system shows the program's file name).
void TitleBlockWindow(TForm* form, const PageNode& page);
