// Value pictures shared by the windows: a percentage progress bar, a
// segmented value bar with a numeric header and the 16-row bit table.
// The canvas versions draw into a given rectangle; the image versions
// (gauge, scaled bar, bit tables) fill a whole image of the given size.
#pragma once
#include <cstdint>
#include <memory>

#include "core/NameFields.h"
#include "platform/sys/Str.h"
#include "platform/ui/Graphics.h"

class TImage;

// One bit of a 16-bit word in the bit tables: its name in Italian,
// English, French and Chinese (at most 39 characters each) and whether the
// bit is defined. Tables of 16 are supplied by the calling page.
struct BitNameRecord {
  char16_t Name[4][40];
  uint8_t Defined;
};

// A row of a bit-name table from its four names (cut to 39 characters);
// `used` false draws the row grey (reserved).
constexpr BitNameRecord MakeBitName(const char16_t* it, const char16_t* en, const char16_t* fr, const char16_t* zh,
                                    bool used = true) {
  BitNameRecord r{};
  const char16_t* names[4] = {it, en, fr, zh};
  for (int l = 0; l < 4; ++l)
    for (int c = 0; c < 39 && names[l][c]; ++c) r.Name[l][c] = names[l][c];
  r.Defined = used ? 1 : 0;
  return r;
}

// The same from a shared four-language text.
constexpr BitNameRecord MakeBitName(const LangText4& name, bool used = true) {
  BitNameRecord r{};
  for (int l = 0; l < 4; ++l) CopyName16(r.Name[l], name.Text[l]);
  r.Defined = used ? 1 : 0;
  return r;
}

// Bar with a centred percentage shown inverted over the bar and the white
// part alike. Nothing for a zero maximum or an empty rectangle; a value
// above the maximum counts as the maximum.
void DrawProgressBar(TCanvas* canvas, const TRect& r, TColor colour, uint32_t maximum, uint32_t value, int fontSize);

// The gauge record kept by a window: its picture, bar colour, maximum,
// value and the percentage's font size.
struct GaugeRecord {
  TImage* Image;               // null: nothing drawn
  TColor Colour;
  uint32_t Maximum;
  uint32_t Value;
  uint16_t FontSize;
};
// Clears the picture to clBtnFace and draws the progress bar over all of
// it (maximum 100 and value 0 when both are 0).
void DrawGaugeImage(const GaugeRecord& g);
// The same on a canvas of the given size.
void DrawGaugeCanvas(TCanvas* canvas, int width, int height, TColor colour, uint32_t maximum, uint32_t value,
                     uint16_t fontSize);

// Segmented vertical bar: a header with "value unit" (value formatted with
// format, "0", "0.0", ... "0.0000") over a column of 6-pixel segments: green
// up to the warning level (warningFactor x maximum), yellow from there to
// the value while the value lies between warning level and maximum, silver
// above. Full scale is fullScaleFactor x maximum; the bar shows |value|.
void DrawValueBar(TCanvas* canvas, const TRect& r, double value, double maximum, double fullScaleFactor,
                  double warningFactor, const UnicodeString& format, const UnicodeString& unit);
// DrawValueBar over a whole picture for value / divisor and maximum /
// divisor (divisor 1, 10, 100, 1000 or 10000 giving 0 to 4 decimals), font
// "Arial" 8, after filling it with clBtnFace; any other divisor leaves the
// picture filled.
void DrawScaledValueBar(TCanvas* canvas, int width, int height, int32_t value, int32_t maximum, int divisor,
                        const UnicodeString& unit);

void DrawScaledValueBar(TImage* image, int32_t value, int32_t maximum, int divisor, const UnicodeString& unit);

// Fixed-decimals formatting of the value bar header ("0.00" -> 2
// decimals), rounding half away from zero, '.' as separator.
UnicodeString FormatFixedPattern(double value, const UnicodeString& format);

// Table of the 16 bits of value over a picture: a header with the bits as
// text, then per bit its number, its value and its name in the UI
// language. Names and values grey when not enabled, when the bit is not
// defined or when namesEnabled is false; set bits bold blue when enabled.
// names may be null (no names shown).
void DrawBitTable(TCanvas* canvas, int width, int height, uint16_t value, const BitNameRecord* names, bool enabled,
                  bool namesEnabled);
// The same with taller rows; names greyed while the VC2/AFE link is down.
void DrawBitTableLarge(TCanvas* canvas, int width, int height, uint16_t value, const BitNameRecord* names,
                       bool enabled);
void DrawBitTable(TImage* image, uint16_t value, const BitNameRecord* names, bool enabled, bool namesEnabled);
void DrawBitTableLarge(TImage* image, uint16_t value, const BitNameRecord* names, bool enabled);

// A bit table (DrawBitTable) kept in an image that draws again only what
// changed since its own last drawing: the header's groups of four digits
// that changed (their digits' lines), a row when its bit, name or colours
// changed (a row going back to the look it had copies only the part where
// its two looks differ); only those rectangles are shown again, and an
// unchanged table costs neither a drawing nor a paint.
// Everything is drawn the first time and when the image's size changed.
// The image is drawn by this object alone. User-interface thread.
class BitTableImage {
 public:
  explicit BitTableImage(TImage* image = nullptr);
  ~BitTableImage();
  BitTableImage(BitTableImage&&) noexcept;
  BitTableImage& operator=(BitTableImage&&) noexcept;
  TImage* Image() const { return image_; }
  void Draw(uint16_t value, const BitNameRecord* names, bool enabled, bool namesEnabled);
  // The next drawing draws everything (the picture was drawn over).
  void Forget();
  // Where the header and a bit's row lie in the image (as last drawn;
  // empty before the first drawing).
  TRect HeaderRect() const { return header_; }
  uint16_t Shown() const { return value_; }  // the word as last drawn
  TRect RowRect(int bit) const;
  uint32_t Draws = 0;       // drawings asked for, whether or not a row changed (tests)
  uint32_t RowsDrawn = 0;   // rows shown anew, 16 for a whole table (tests, benchmarks)
  uint32_t RowsCopied = 0;  // of them, rows copied back as they were last shown with that look
  uint32_t WholeDraws = 0;  // whole tables drawn
  uint32_t HeadersDrawn = 0;       // headers drawn as text after the whole drawing
  uint32_t HeaderGroupsCopied = 0;  // header groups of four digits copied from the kept headers

 private:
  struct Rows;
  TImage* image_;
  std::unique_ptr<Rows> shown_;
  int width_ = 0, height_ = 0;
  uint16_t value_ = 0;
  TRect header_{}, row0_{};  // the header and row 0; row i lies i row heights below row 0
};

// Layout variant used by both (row extra height, column extras).
void DrawBitTableWith(TCanvas* canvas, int width, int height, uint16_t value, const BitNameRecord* names,
                      bool enabled, bool namesEnabled, int rowExtra, int col1Extra, int col2Extra);
