// Drawing helpers shared by many windows: text placed in a rectangle, text
// measuring, bevelled frames and 3-D button faces, and pictures decoded from
// bytes in memory. None keeps state; all draw on the canvas they are given.
//
// Rectangles are (left, top, right, bottom) in pixels; colours 0x00BBGGRR.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sys/Str.h"
#include "platform/ui/Graphics.h"

class TImage;
class TSpeedButton;
class TBitBtn;

// Horizontal alignment of DrawTextInRect and DrawButtonFace.
enum : int { TEXT_ALIGN_LEFT = 0, TEXT_ALIGN_RIGHT = 1, TEXT_ALIGN_CENTER = 2 };

// Draws text clipped to r and vertically centred: left-aligned one pixel in,
// right-aligned ending at r.Right, or centred. An unknown alignment counts
// as left.
void DrawTextInRect(TCanvas* canvas, const TRect& r, int alignment, const UnicodeString& text);

// Width and height of text in font, measured on a scratch bitmap at the
// font's own resolution. The 8-bit overload reads bytes as Latin-1.
void MeasureText(const UnicodeString& text, const TFont& font, int& width, int& height);
void MeasureText(const std::string& text, const TFont& font, int& width, int& height);
// The same for a font given by name, size in points and pixels per inch.
void MeasureTextWithFont(const UnicodeString& text, const UnicodeString& fontName, int sizePt, int pixelsPerInch,
                         int& width, int& height);

// Fills the canvas's clip rectangle (the whole canvas without a clip); the
// brush keeps the colour.
void FillCanvas(TCanvas* canvas, TColor colour);

// Four edge polygons of the given width on r as given; only the brush is
// set (the outline uses the canvas's pen); the brush colour is restored.
void DrawBevel(TCanvas* canvas, const TRect& r, int width, TColor left, TColor top, TColor right, TColor bottom);
// The same on (l, t, r - 1, b - 1) with pen and brush in each edge colour;
// width 0 gives one-pixel lines.
void DrawBevelRect(TCanvas* canvas, int l, int t, int r, int b, int width, TColor left, TColor top, TColor right,
                   TColor bottom);
// A raised (white light, grey shade) or sunken 3-D box with an optional
// black outline, filled with fill, and optional text in the canvas's font.
// The brush colour is restored.
void DrawButtonFace(TCanvas* canvas, const TRect& r, TColor fill, int bevel, bool raised, bool outline, int alignment,
                    const UnicodeString& text);

// A chart cursor's handle: a yellow pentagon with a black outline in the
// size x size square at (x, y), pointing down at its line (pointsDown) or
// left, raised by a grey and a white inner polygon, with the cursor's
// number written in its middle in the canvas's font.
void DrawCursorHandle(TCanvas* canvas, int x, int y, int size, bool pointsDown, const UnicodeString& number);

// Decodes a picture (BMP, or any format TBitmap reads) from memory and
// draws it centred in r with white transparent. False (nothing drawn) when
// the bytes do not decode; width and height receive the picture's size
// (0 when it does not decode).
bool DrawBitmapDataCentered(TCanvas* canvas, const TRect& r, const uint8_t* data, std::size_t size);
bool DrawBitmapDataCenteredSize(TCanvas* canvas, const TRect& r, const uint8_t* data, std::size_t size, int& width,
                                int& height);
// Decodes a JPEG picture from memory into bmp (transparent set). False and
// bmp unchanged when the bytes do not decode.
bool LoadJpegData(TBitmap* bmp, const uint8_t* data, std::size_t size);

// Decodes a JPEG picture from memory into the image's bitmap.
bool LoadJpegData(TImage* image, const uint8_t* data, std::size_t size);

// Width of a speed button or bit button fitted to its caption in the
// button's font and its glyph; set only when it differs.
void FitSpeedButtonWidth(TSpeedButton* button);
void FitBitBtnWidth(TBitBtn* button);

// Button width fitting its caption: caption width - 4 + glyph width for a
// speed button, caption width + glyph width for a bit button; an empty
// glyph counts 8 pixels.
int FitSpeedButtonWidthFor(int captionWidth, int glyphWidth);
int FitBitBtnWidthFor(int captionWidth, int glyphWidth);
// The width a button needs on this screen to show its glyph and caption
// whole: the glyph, 4 pixels between glyph and caption, the caption and 4
// pixels each side. FitSpeedButtonWidth and FitBitBtnWidth never go below
// it (the formulas above leave too little room for some screen fonts).
int SpeedButtonWidthForCaption(TSpeedButton* b);
int BitBtnWidthForCaption(TBitBtn* b);
