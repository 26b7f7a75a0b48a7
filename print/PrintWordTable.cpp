/*
 * Builds the table as a title line, a heading line, then the cells.
 */
#include "print/PrintWordTable.h"

#include "core/Messaggi.h"
#include "core/forms/Fz_print.h"
#include "print/PrintFormat.h"

const LangText4 kTxtPrintCamTable = {{L"Tabella camma", L"Cam table", L"Tableau came", L"凸轮表"}};

uint16_t PrintListWordTable(const uint16_t* values, uint16_t count) {
  PrintListAddLine(nullptr, Tx(kTxtPrintCamTable), nullptr, nullptr, 2, kPrintBlack, 0, 0, 0, PRINT_KIND_TITLE);
  PrintListAddLine(nullptr, nullptr, nullptr, nullptr, 0, kPrintBlack, 0, 0, 4, PRINT_KIND_TABLE_HEADING);
  // The null test is part of the loop condition: null values still leave the title and heading,
  // and count is returned unchanged.
  for (uint16_t i = 0; i < count && values; ++i) PrintListAddTableValue(values[i], 0, i, count, 4);
  return count;
}
