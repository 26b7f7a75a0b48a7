// Pictures of the main frames drawn at run time: the tool-button glyphs
// and the images of the page tree (16 x 16, white transparent), and the
// glyph tool button every line's frame puts on its tool bars. UI thread only.
#pragma once

class TBitBtn;
class TBitmap;
class TComponent;
class TImageList;
class TToolBar;
class TToolButton;
class TWinControl;

enum class FrameGlyph {
  Connect, Disconnect, Preview, Print, DriveDefault, DriveLoad, DriveSave, MotorDefault, MotorLoad, MotorSave,
  State, Scope, ScopeOpen, SendDefault, SendAll, SensorTuning, Remote, Generic,
};

// Draws the glyph into bmp (sized 16 x 16; the lower-left pixel is the
// transparent colour).
void DrawFrameGlyph(TBitmap* bmp, FrameGlyph glyph);
// Fills the list with the tree images 0..64.
void FillPageTreeImages(TImageList* list);

// A frame's tool button: 28 x 26, the glyph without a caption, named
// `name`, its hint shown on hover (the frame sets the hint's text with its
// language).
TBitBtn* NewGlyphButton(TComponent* owner, TWinControl* parent, FrameGlyph glyph, const wchar_t* name);
// A gap of 8 pixels between groups of a tool bar.
TToolButton* NewToolSeparator(TComponent* owner, TToolBar* bar, const wchar_t* name = nullptr);
