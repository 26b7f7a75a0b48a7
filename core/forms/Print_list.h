// The print list and the printing engine's shared state: the lines the
// print-list builders append, the page index built by the page count, the
// eight text styles and the print context that holds them.
#pragma once
#include <cstdint>

#include "platform/ui/Graphics.h"

// Kinds of print line.
enum : uint8_t {
  PRINT_KIND_ROW = 0,            // parameter row: code, name, value, unit
  PRINT_KIND_TABLE_CELL = 1,     // one cell of a table laid out column by column
  PRINT_KIND_COLUMN_HEADING = 2, // headings of the parameter-row columns
  PRINT_KIND_TABLE_HEADING = 3,  // "Index" / "Value" headings of a table
  PRINT_KIND_TITLE = 4,
  PRINT_KIND_SECTION = 5,
};

// Field sizes, terminator included: a longer text is not stored at all.
constexpr unsigned kPrintCodeSize = 16;
constexpr unsigned kPrintDescriptionSize = 70;
constexpr unsigned kPrintValueSize = 70;
constexpr unsigned kPrintUnitSize = 20;

// One line of the list, zero-filled when appended and owned by the list.
struct PrintLine {
  PrintLine* Next;
  wchar_t Code[kPrintCodeSize];          // bus address text, or the code column heading
  wchar_t Description[kPrintDescriptionSize];  // parameter name or title text
  wchar_t Value[kPrintValueSize];
  wchar_t Unit[kPrintUnitSize];
  TColor Colour;                         // colour of the value text
  uint8_t Alignment;                     // titles: 0 left, 1 right, 2 centred
  uint32_t Start;                        // table cell: its index in the table
  uint32_t End;                          // table cell: one past the table's last index
  uint16_t Columns;                      // table cell and heading: column count
  uint8_t Kind;                          // PRINT_KIND_*
};

struct PrintList {
  PrintLine* Head;
  PrintLine* Tail;
  uint32_t Count;
};

// Page index: the first line of each page, rebuilt by every page count.
struct PrintPageEntry {
  PrintPageEntry* Next;
  PrintLine* Line;
  uint32_t Page;
};

struct PrintPageIndex {
  PrintPageEntry* Head;
  PrintPageEntry* Tail;
  uint32_t Count;
};

// A print text style. The heights are computed by PrintMeasureFonts.
struct PrintFontRecord {
  char FontName[50];
  uint16_t Size;                         // points
  uint16_t SpacingMm;                    // above and below the text
  TColor Colour;
  float HeightPrinter;                   // line height at the printer's resolution
  float HeightTarget;                    // line height at the target resolution
  uint8_t Style;                         // 0 normal, 1 bold, 2 italic, other normal
};

// Order of the eight styles in PrintContext.Fonts.
enum : unsigned {
  PRINT_FONT_MODEL_TITLE = 0,
  PRINT_FONT_SECTION = 1,
  PRINT_FONT_TITLE = 2,
  PRINT_FONT_ROW = 3,
  PRINT_FONT_HEADING = 4,
  PRINT_FONT_INDEX = 5,
  PRINT_FONT_HEADER = 6,
  PRINT_FONT_FOOTER = 7,
  PRINT_FONT_COUNT = 8,
};

struct PrintContextRecord {
  PrintList List;
  PrintPageIndex Pages;
  PrintFontRecord Fonts[PRINT_FONT_COUNT];
  // The seven styles whose heights are measured (all but the index style).
  PrintFontRecord* Measured[7];
  uint32_t MeasuredCount;
  // Where the last page count stopped early (a line that fits on no page);
  // null when it reached the end of the list. Preview and print stop there.
  PrintLine* CountEndLine;
};

// The one print context (user-interface thread only).
extern PrintContextRecord PrintContext;
