// What the windows built around a chart share (the oscilloscope window, the
// capture viewer, the cam editor): the small control factories their
// constructors use and the frame of such a window (status bar along the
// bottom, a column on the right, a control bar on top, the chart in what
// is left). User-interface thread only.
#pragma once
#include "core/forms/WindowParts.h"  // NewPanel
#include "platform/ui/Vcl.h"

namespace chartwindow {

// Controls on a parent, owned by o.
TBitBtn* NewButton(TComponent* o, TWinControl* parent, int l, int w, const UnicodeString& caption);
TComboBox* NewCombo(TComponent* o, TWinControl* parent, int l, int t, int w);
TCheckBox* NewCheck(TComponent* o, TWinControl* parent, int l, int t, int w);
TShape* NewShape(TComponent* o, TWinControl* parent, int l, int t, int w, int h);
TMenuItem* NewItem(TComponent* o, TMenuItem* parent, TNotifyEvent click = nullptr);
TImage* NewImage(TComponent* o, TWinControl* parent, int l, int t, int w, int h);
// A tool-bar toggle of its own group, so that it stays down until clicked
// again (group 0: a plain button).
TSpeedButton* NewToggle(TWinControl* parent, int l, int w, const UnicodeString& caption, int group);

// Tool-button pictures, 16 x 16 (the lower-left pixel is transparent).
enum class ToolGlyph { Open, Save, Print, Preview, Unzoom, Reload, Send };
void DrawToolGlyph(TBitmap* bmp, ToolGlyph glyph);

struct WindowFrame {
  TPanel* statusBar = nullptr;
  TPanel* right = nullptr;
  TControlBar* controlBar = nullptr;
};
// The frame of a chart window of the form's client size: a status-bar
// panel of statusHeight along the bottom, a column of rightWidth on the
// right and a control bar of barHeight on top of the rest.
WindowFrame BuildWindowFrame(TForm* f, int statusHeight, int rightWidth, int barHeight, TNotifyEvent onBarResize);

}  // namespace chartwindow
