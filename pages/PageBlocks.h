// Layout blocks and value texts the parameter pages of every line share
// (kept out of the page pattern's header, which every page includes).
// User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

class TPageFrame;

// A panel without bevel or caption, of the given size and alignment (rows
// and value cells a page fills itself).
TPanel* NewBlankPanel(TComponent* owner, TWinControl* parent, TAlign align, int width, int height);
// A plain left-justified caption panel of the given bounds (Arial 13 px, no
// bevel, hint shown when set).
TPanel* NewPlainPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height);
// The same with the text centred and no hint (check rows and their flags).
TPanel* NewCentredPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height);
// A text line at (left, top), 24 pixels high unless told: a plain black
// label, or (value) a lowered white cell with a bold blue right-justified text.
TPanel* NewTextPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, bool value, int height = 24);
// The same line 22 pixels high with a plain (not bold) value: the look of the
// live field rows.
TPanel* NewFieldTextPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, bool value);
// An editor's host panel (TPageFrame::NewFieldPanel) placed at its own row
// (left, top) of the given size instead of docked at the parent's top.
TFlowPanel* NewFieldPanelAt(TPageFrame& page, TWinControl* parent, int left, int top, int width, int height);
// A row too narrow for its caption beside its controls: the caption on a
// line of its own at the row's top, its controls moved down by `line` and
// the row grown by as much. Its parent's later rows are the caller's.
inline constexpr int kCaptionLine = 20;
void PutCaptionAbove(TPanel* row, int line = kCaptionLine);
// A bold, right-aligned white value panel at the right end of a row panel,
// as the fieldbus pages of every line show what they read.
TPanel* NewValuePanel(TComponent* owner, TWinControl* row, int width, int fontHeight = -13);
// A raw value divided by 10^decimals with that many decimals and a point
// ("0.8500" for 8500 with 4).
UnicodeString PageFixedText(int value, int decimals);
// The output states word of the digital outputs pages: at least two
// upper-case hexadecimal digits and "h" ("05h").
UnicodeString OutputStatesText(uint16_t value);
// A row stacked below the page's last one (its caption at the left) with a
// drop-down combo at its right and, when flagWidth > 0, a flag panel at its
// right end (the motion pages of every line).
TPanel* NewStackedComboRow(TPageFrame* f, TWinControl* parent, int comboWidth, int flagWidth, TComboBox*& combo,
                           TPanel** flag = nullptr);
// A stacked row (its caption at the left) with a read-only value panel at
// its right end.
TPanel* NewStackedValueRow(TPageFrame* f, TWinControl* parent, int valueWidth, TPanel*& value);
