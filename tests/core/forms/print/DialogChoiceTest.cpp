// What the print selection and page-range dialogs offer and accept.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Settings.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Printer_Data.h"

namespace {

// Checks the rules behind the print dialogs without opening a window: which sections a view and a
// board code allow, how a position in that shortened list leads back to a section number, the
// section texts in four languages, and which typed page ranges are accepted.
TEST(PrintSelection, OfferedSectionsDependOnViewAndBoard) {
  struct Case {
    uint16_t view;
    uint8_t board;
    std::vector<uint16_t> choices;
  } cases[] = {
      {0, 0, {0}}, {0, 2, {0}}, {0, 4, {0}}, {0, 1, {0, 1, 2}}, {0, 3, {0, 3}},
      {1, 0, {0, 1, 2, 3}}, {1, 3, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintSelectChoices(c.view, c.board), c.choices) << c.view << "/" << int(c.board);
  // EtherCAT board: the second item prints the EtherCAT section.
  EXPECT_EQ(PrintSelectChoiceOf(0, 3, 1), 3);
  EXPECT_EQ(PrintSelectChoiceOf(0, 1, 2), 2);
  EXPECT_EQ(PrintSelectChoiceOf(1, 0, 3), 3);
  EXPECT_EQ(PrintSelectChoiceOf(0, 3, 5), 0);   // out of range
  EXPECT_EQ(PrintSelectChoiceOf(0, 3, -1), 0);
}

TEST(PrintSelection, SectionTextsInEveryLanguage) {
  // Zeroed settings select language 0, in which the first text is expected.
  std::memset(&Settings, 0, sizeof Settings);
  EXPECT_EQ(PrintChoiceText(3), L"Stampa dati modo controllo Ethercat");
  Settings.UiLanguage = 1;
  EXPECT_EQ(PrintChoiceText(0), L"Print data mode control input/output");
  Settings.UiLanguage = 2;
  EXPECT_EQ(PrintChoiceText(1).rfind(L"Imprimer données en mode de commande", 0), 0u);
  // The table holds six texts, 0 to 5; a number past them gives an empty text instead of a read
  // beyond the table.
  EXPECT_EQ(PrintChoiceText(6), L"");
  for (int lang = 0; lang < 4; ++lang)
    for (int c = 0; c < 6; ++c) {
      EXPECT_GT(std::wcslen(PrintChoiceTexts[lang][c]), 0u);
      EXPECT_LT(std::wcslen(PrintChoiceTexts[lang][c]), 60u);
    }
}

TEST(PrintRange, RefusesReversedEmptyAndOutOfRangeIntervals) {
  struct Case {
    const wchar_t* start;
    const wchar_t* end;
    bool ok;
  } cases[] = {{L"2", L"1", false}, {L"", L"3", false}, {L"1", L"", false}, {L"1", L"5", true},
               {L"5", L"5", true},  {L"0", L"2", false}, {L"4", L"6", false}, {L"6", L"6", false},
               {L"3", L"4", true},  {L"1x", L"2", false}};
  // Each pair is checked against a document of 5 pages. Pages start at 1, so a 0 read from an
  // empty field is refused by the same range check as a reversed pair.
  for (const auto& c : cases)
    EXPECT_EQ(PrintRangeValid(PrintRangeNumber(c.start), PrintRangeNumber(c.end), 5), c.ok) << c.start << ".." << c.end;
  EXPECT_EQ(PrintRangeNumber(L"000012"), 12u);
  EXPECT_EQ(PrintRangeNumber(L"9999999999"), 0u);  // too long for a page number
}

}  // namespace
