// What the EEPROM error windows of every line share: the support box (the
// maker's contact lines, "Internet Site:" and the link label) and the texts
// of the drive-size grid, from a line-free view of one size row. Each line
// keeps its own windows, size tables and sends.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

struct E2pSupportBox {
  TGroupBox* GroupBox_assistenza = nullptr;
  TRichEdit* RichEdit_indirizzo_ditta = nullptr;
  TLabel* Label_sito_internet_str = nullptr;
  TLabel* Label_sito_internet_dat = nullptr;
};

// Builds the box filling `parent`; `click` is the link label's (null: a
// label without action).
void BuildE2pSupportBox(E2pSupportBox& box, TForm* owner, TWinControl* parent, TNotifyEvent click);
// Its texts in the language in use.
void E2pSupportTexts(E2pSupportBox& box);

// One size row as the grid shows it: currents in hundredths of an ampere,
// the temperature of the drive's voltage class in tenths of a degree.
struct E2pSizeRowView {
  char Name[13] = {};
  int32_t SensorCurrent = 0;
  int32_t PeakCurrent = 0;
  int32_t NominalCurrent = 0;
  uint16_t MaxTemperature = 0;
  unsigned Id = 0;  // the row's number in the line's constant table
};
// Text of grid cell (col, row): row 0 the headings, row r > 0 the sorted
// row r - 1 (`view`; null: empty). Columns: number, name, sensor current,
// peak current, nominal current, maximum temperature, id.
UnicodeString E2pSizeCellText(int col, int row, const E2pSizeRowView* view);
