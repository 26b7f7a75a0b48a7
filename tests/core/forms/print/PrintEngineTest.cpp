// The print list and the page-layout engine: appending, geometry, fit
// rules of each kind, the column-by-column table, header and footer, page
// counting, preview and printing to PDF.
#include <cmath>

#include "PrintFixture.h"
#include "core/Brand.h"

namespace {

// ---------------------------------------------------------------- list

TEST_F(PrintTest, TextsLongerThanTheirFieldAreDroppedNotCut) {
  // Each field is tried on both sides of its limit. 14 characters for the code, 68 for description
  // and value and 18 for the unit are kept whole; with one more the field stays empty.
  const UnicodeString d68(68, L'd'), d69(69, L'd');
  struct Case {
    UnicodeString code, desc, value, unit;
    bool codeKept, descKept, valueKept, unitKept;
  } cases[] = {
      {UnicodeString(14, L'c'), d68, UnicodeString(68, L'v'), UnicodeString(18, L'u'), true, true, true, true},
      {UnicodeString(15, L'c'), d69, UnicodeString(69, L'v'), UnicodeString(19, L'u'), false, false, false, false},
  };
  for (const auto& k : cases) {
    PrintLine* l = PrintListAddLine(k.code.c_str(), k.desc.c_str(), k.value.c_str(), k.unit.c_str(), 0, 0, 0, 0, 0,
                                    PRINT_KIND_ROW);
    EXPECT_EQ(UnicodeString(l->Code), k.codeKept ? k.code : L"");
    EXPECT_EQ(UnicodeString(l->Description), k.descKept ? k.desc : L"");
    EXPECT_EQ(UnicodeString(l->Value), k.valueKept ? k.value : L"");
    EXPECT_EQ(UnicodeString(l->Unit), k.unitKept ? k.unit : L"");
  }
  // Null texts are allowed and leave empty fields. The numbers all differ, so two arguments stored
  // in each other's place would show.
  PrintLine* n = PrintListAddLine(nullptr, nullptr, nullptr, nullptr, 2, clRed, 3, 4, 5, PRINT_KIND_TITLE);
  EXPECT_EQ(n->Code[0], 0);
  EXPECT_EQ(n->Alignment, 2);
  EXPECT_EQ(n->Colour, clRed);
  EXPECT_EQ(n->Start, 3u);
  EXPECT_EQ(n->End, 4u);
  EXPECT_EQ(n->Columns, 5);
  // Two lines from the cases and this one. Each append moves the tail, and the new tail must end
  // the list.
  EXPECT_EQ(PrintContext.List.Count, 3u);
  EXPECT_EQ(PrintContext.List.Tail, n);
  EXPECT_EQ(n->Next, nullptr);
}

TEST_F(PrintTest, A68CharacterDescriptionIsPrintedA69CharacterOneIsNot) {
  const UnicodeString d68(68, L'x'), d69(69, L'y');
  PrintListAddLine(L"A", d68.c_str(), L"1", L"", 1, 0, 0, 0, 0, PRINT_KIND_ROW);
  PrintListAddLine(L"B", d69.c_str(), L"2", L"", 1, 0, 0, 0, 0, PRINT_KIND_ROW);
  ASSERT_EQ(PrintCountPages(job()), 1u);
  auto texts = Texts(PreviewOps(1));
  EXPECT_NE(std::find(texts.begin(), texts.end(), d68), texts.end());
  // The dropped description consists of y alone, so a single y on the page would mean that a part
  // of it was printed.
  for (const auto& t : texts) EXPECT_EQ(t.find(L'y'), UnicodeString::npos);
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"2"), texts.end());  // the row itself is printed
}

TEST_F(PrintTest, ClearingTheListAlsoDropsThePageIndex) {
  AddRows(3);
  PrintCountPages(job());
  ASSERT_NE(PrintPageFind(1), nullptr);
  // The page index points to lines of this list. If it outlived them, PrintPageFind would return
  // the address of a line that is gone.
  PrintClearLines();
  EXPECT_EQ(PrintContext.List.Head, nullptr);
  EXPECT_EQ(PrintContext.List.Count, 0u);
  EXPECT_EQ(PrintPageFind(1), nullptr);
  EXPECT_TRUE(PreviewOps(1).size() <= 1);  // nothing but the canvas set-up
}

TEST_F(PrintTest, LineAdvanceStopsAtTheTail) {
  AddRows(5);
  PrintLine* h = PrintContext.List.Head;
  EXPECT_EQ(PrintLineAdvance(h, 0), h);
  EXPECT_EQ(PrintLineAdvance(h, 2), h->Next->Next);
  // A step past the end gives the tail and not null, while a null start gives null back.
  EXPECT_EQ(PrintLineAdvance(h, 99), PrintContext.List.Tail);
  EXPECT_EQ(PrintLineAdvance(nullptr, 3), nullptr);
}

// ---------------------------------------------------------------- units and geometry

TEST_F(PrintTest, UnitConversionsAndTheNoPrinterPage) {
  // The whole-number conversions drop the fraction: 15 x 96 / 25.4 is 56.7 and gives 56, and 0.7
  // mm at 360 dpi is 9.9 and gives 9. The versions ending in F keep it.
  EXPECT_EQ(MmToPixels(15, 96), 56u);
  EXPECT_EQ(MmToPixels(210, 360), 2976u);
  EXPECT_EQ(TenthMmToPixels(7, 360), 9u);
  EXPECT_FLOAT_EQ(MmToPixelsF(25.4f, 100), 100.0f);
  EXPECT_FLOAT_EQ(TenthMmToPixelsF(5, 254), 5.0f);
  // The fallback page at 360 dpi. The same values come back for a null printer and for a printer
  // object without an installed printer, and an index outside the table gives 0.
  const int caps[][2] = {{HORZSIZE, 204},       {VERTSIZE, 280},       {HORZRES, 2892},
                         {VERTRES, 3969},       {LOGPIXELSX, 360},     {PHYSICALWIDTH, 2976},
                         {PHYSICALHEIGHT, 4209}, {PHYSICALOFFSETX, 42}, {PHYSICALOFFSETY, 42},
                         {12345, 0}};
  for (const auto& c : caps) {
    EXPECT_EQ(PrinterDeviceCaps(nullptr, c[0]), c[1]);
    EXPECT_EQ(PrinterDeviceCaps(Printer(), c[0]), c[1]);  // no printer installed
  }
  EXPECT_EQ(PrintFontStyle(1), TFontStyles{fsBold});
  EXPECT_EQ(PrintFontStyle(2), TFontStyles{fsItalic});
  EXPECT_TRUE(PrintFontStyle(7).empty());
  // Times are fractions of a day: 0.5 is noon, and a second is 1 / 86400.
  EXPECT_EQ(FormatTimeHms(0.5 + 1.0 / 86400 * 7), L"12:00:07");
}

TEST_F(PrintTest, GeometryOfTheA4FallbackAtTwoResolutions) {
  PrintPageGeometry(360, job());
  EXPECT_FLOAT_EQ(job().PageWidth, 2976);
  EXPECT_FLOAT_EQ(job().PageHeight, 4209);
  EXPECT_FLOAT_EQ(job().UnprintableLeft, 42);
  // The right and bottom borders are what the page has left: 2976 - 42 - 2892 = 42 and 4209 - 42 -
  // 3969 = 198. The bottom one is far larger than the top one, which matters for small margins
  // below.
  EXPECT_FLOAT_EQ(job().UnprintableRight, 2976 - 42 - 2892);
  EXPECT_FLOAT_EQ(job().UnprintableBottom, 4209 - 42 - 3969);
  const float m = 150.0f * 360 / 254;  // 15 mm
  EXPECT_FLOAT_EQ(job().MarginHorz, m);
  EXPECT_FLOAT_EQ(job().PrintableWidth, 2976 - 2 * m);
  // The height gives up one pixel more than the two margins, the width does not. At 360 dpi a
  // margin is 212.6 pixels.
  EXPECT_FLOAT_EQ(job().PrintableHeight, 4209 - 2 * m - 1);

  // Margins below the unprintable border are raised to it.
  job().MarginHorzMm = 1;
  job().MarginVertMm = 1;
  PrintPageGeometry(96, job());
  EXPECT_NEAR(job().PageWidth, 2976 * 96 / 360.0, 1e-3);
  // A margin of 1 mm is 3.8 pixels at 96 dpi. The printer's border of 42 x 96 / 360 = 11.2 is
  // wider and takes its place.
  EXPECT_NEAR(job().MarginHorz, 42 * 96 / 360.0, 1e-3);
  EXPECT_NEAR(job().MarginVert, 42 * 96 / 360.0, 1e-3);
  // Bottom border (198 px at 360 dpi) is larger than the top margin.
  EXPECT_NEAR(job().PrintableHeight, (4209 - 42 - 198) * 96 / 360.0 - 1, 1e-2);
}

TEST_F(PrintTest, MetricsScaleWithTheResolution) {
  // Geometry comes before the fonts, because the description's width is worked out from the
  // printable width.
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  // A copy, since the second measurement overwrites the same job.
  const _Prw_Dat at96 = job();
  PrintPageGeometry(360, job());
  PrintMeasureFonts(job(), 360);
  // 360 / 96 = 3.75. Lengths must grow by just this factor, or a zoomed preview would break its
  // pages elsewhere than the printer.
  EXPECT_NEAR(job().RowPitch, at96.RowPitch * 3.75, 1e-2);
  EXPECT_NEAR(job().CodeWidth, 25 * 360 / 25.4, 1e-2);
  EXPECT_NEAR(at96.ValueWidth, 50 * 96 / 25.4, 1e-2);
  // The description column takes what the code, value and unit columns and three gaps leave over,
  // so a change to one of those widths changes this one too.
  EXPECT_NEAR(job().DescriptionWidth,
              job().PrintableWidth - (3 * job().ColumnGap + job().CodeWidth + job().UnitWidth + job().ValueWidth),
              1e-2);
  // The more lines have to stay together with a heading, the more room it asks for, from the
  // column heading through the title to the section.
  EXPECT_GT(job().KeepHeightKind5, job().KeepHeightKind4);
  EXPECT_GT(job().KeepHeightKind4, job().KeepHeightKind2);
  EXPECT_EQ(PrintContext.MeasuredCount, 7u);
  EXPECT_EQ(PrintContext.Fonts[PRINT_FONT_INDEX].HeightTarget, 0.0f);  // never measured
  EXPECT_STREQ(PrintContext.Fonts[0].FontName, "Arial");
  EXPECT_EQ(PrintContext.Fonts[0].Size, 18);
}

// ---------------------------------------------------------------- fit rules

TEST_F(PrintTest, EachKindNeedsItsRoomBelowTheCurrentPosition) {
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  struct Case {
    uint8_t kind;
    float room;
  } cases[] = {{PRINT_KIND_ROW, job().RowPitch},
               {PRINT_KIND_COLUMN_HEADING, job().KeepHeightKind2},
               {PRINT_KIND_TABLE_HEADING, job().KeepHeightKind2},
               {PRINT_KIND_TITLE, job().KeepHeightKind4},
               {PRINT_KIND_SECTION, job().KeepHeightKind5},
               {PRINT_KIND_TABLE_CELL, job().RowPitch}};
  for (const auto& c : cases) {
    // The list is emptied for each kind so that the line under test stands alone and no following
    // line adds a gap.
    PrintClearLines();
    PrintLine* l = PrintListAddLine(L"X", L"T", L"1", L"", 0, 0, 0, 4, 2, c.kind);
    TRecordingCanvas canvas;
    PrintLine* last = nullptr;
    float y = 100;
    EXPECT_FALSE(PrintDrawLine(&canvas, l, last, job(), 50, y, 100 + c.room, true)) << int(c.kind);
    // The limit itself is tested: room that equals the need is refused, and 0.01 more is accepted.
    // A refusal must leave both y and the canvas untouched, so that the same line can be offered
    // again at the top of the next page.
    EXPECT_EQ(y, 100);
    EXPECT_TRUE(canvas.Ops.empty());
    EXPECT_TRUE(PrintDrawLine(&canvas, l, last, job(), 50, y, 100 + c.room + 0.01f, true)) << int(c.kind);
    EXPECT_GT(y, 100);
    EXPECT_FALSE(canvas.Ops.empty());
  }
}

TEST_F(PrintTest, TitleGapBeforeTitlesAndSections) {
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  const float rowAdvance = PrintContext.Fonts[PRINT_FONT_ROW].HeightTarget + job().LineGap;
  struct Case {
    uint8_t kind, nextKind;
    bool gap;
  } cases[] = {{PRINT_KIND_ROW, PRINT_KIND_TITLE, true},   {PRINT_KIND_ROW, PRINT_KIND_SECTION, true},
               {PRINT_KIND_ROW, PRINT_KIND_ROW, false},    {PRINT_KIND_TITLE, PRINT_KIND_TITLE, false},
               {PRINT_KIND_TITLE, PRINT_KIND_SECTION, true}};
  for (const auto& c : cases) {
    PrintClearLines();
    PrintLine* l = PrintListAddLine(L"X", L"T", L"1", L"", 0, 0, 0, 0, 0, c.kind);
    // The gap depends on the line that follows, so a case needs two lines. A title after a row
    // gets it, a title straight after a title does not, and a section after a title does.
    PrintListAddLine(L"Y", L"T", L"1", L"", 0, 0, 0, 0, 0, c.nextKind);
    PrintLine* last = nullptr;
    float y = 0;
    // With no canvas and drawing turned off the call just measures, and y still moves on as if the
    // line had been drawn. The huge limit keeps the fit rule out of the way.
    ASSERT_TRUE(PrintDrawLine(nullptr, l, last, job(), 0, y, 1e6f, false));
    // For a row the advance is known exactly. For a title the test asks whether y went clearly
    // past the title's own height.
    if (c.kind == PRINT_KIND_ROW) EXPECT_NEAR(y, rowAdvance + (c.gap ? job().TitleGap : 0), 1e-3);
    else EXPECT_EQ(y > PrintContext.Fonts[PRINT_FONT_TITLE].HeightTarget + job().LineGap + 1, c.gap);
  }
}

// ---------------------------------------------------------------- tables

// Index cells of a drawn table block, in drawing order (row by row).
std::vector<int> IndexCells(const TRecordingCanvas& c) {
  std::vector<int> out;
  // An index cell is known by its font and a leading digit. The values of the test table begin
  // with a v and so stay out.
  for (const auto& op : c.OfKind(CanvasOp::TextRect))
    if (op.fontName == L"Times New Roman" && !op.text.empty() && iswdigit(op.text[0])) out.push_back(std::stoi(op.text));
  return out;
}

TEST_F(PrintTest, FortyCellsInFourColumnsBreakAfterSixRows) {
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  AddTable(40, 4);
  // The table has two lines in front of its cells, so the first cell is two steps from the head.
  // The check on Start confirms it.
  PrintLine* first = PrintLineAdvance(PrintContext.List.Head, 2);
  ASSERT_EQ(first->Start, 0u);

  TRecordingCanvas page1;
  PrintLine* last = nullptr;
  float y = 100;
  // Room for 6.5 pitches holds six rows, as the half that is left is too little for a seventh. Six
  // rows of four columns take cells 0 to 23.
  ASSERT_TRUE(PrintDrawLine(&page1, first, last, job(), 40, y, 100 + 6.5f * job().RowPitch, true));
  std::vector<int> expect;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 4; ++c) expect.push_back(r + 6 * c);  // column 1: 0..5, column 2: 6..11, ...
  // Numbers run down the columns while drawing runs along the rows, so the first row reads 0, 6,
  // 12, 18.
  EXPECT_EQ(IndexCells(page1), expect);
  // The call reports the last cell it used through last. The line after it is where the next page
  // has to begin.
  EXPECT_EQ(last->Start, 23u);
  EXPECT_NEAR(y, 100 + 6 * (PrintContext.Fonts[PRINT_FONT_ROW].HeightTarget + job().LineGap), 1e-3);

  // The rest on the next page: rows = ceiling(16 / 4) = 4.
  TRecordingCanvas page2;
  PrintLine* rest = last->Next;
  ASSERT_EQ(rest->Start, 24u);
  y = 100;
  // There is room for about twenty rows, but the sixteen cells are spread evenly over the four
  // columns. The first row therefore reads 24, 28, 32, 36.
  ASSERT_TRUE(PrintDrawLine(&page2, rest, last, job(), 40, y, 100 + 20 * job().RowPitch, true));
  expect.clear();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) expect.push_back(24 + r + 4 * c);
  EXPECT_EQ(IndexCells(page2), expect);
  EXPECT_EQ(last->Start, 39u);
  EXPECT_EQ(last->Next, nullptr);
}

TEST_F(PrintTest, RaggedLastColumnAndTheRowsColour) {
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  AddTable(10, 4);
  PrintLine* first = PrintLineAdvance(PrintContext.List.Head, 2);
  first->Next->Colour = clRed;  // second row's first cell colours its row
  TRecordingCanvas c;
  PrintLine* last = nullptr;
  float y = 0;
  ASSERT_TRUE(PrintDrawLine(&c, first, last, job(), 0, y, 1e6f, true));
  // Ten cells in four columns need three rows. The columns hold 0 to 2, 3 to 5, 6 to 8 and 9
  // alone, so the second and third rows are one cell short.
  EXPECT_EQ(IndexCells(c), (std::vector<int>{0, 3, 6, 9, 1, 4, 7, 2, 5, 8}));
  EXPECT_EQ(last->Start, 9u);
  // Cell 1 carries the colour, and 4 and 7 are its neighbours to the right in the second row.
  for (const auto& op : c.OfKind(CanvasOp::TextRect))
    if (op.text == L"v4" || op.text == L"v7") { EXPECT_EQ(op.fontColor, clRed); }
}

TEST_F(PrintTest, TableHeadingShowsIndexAndValueWithTheUnitInNavy) {
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  PrintLine* h = PrintListAddLine(nullptr, nullptr, nullptr, L"rpm", 0, clGreen, 0, 0, 3, PRINT_KIND_TABLE_HEADING);
  TRecordingCanvas c;
  PrintLine* last = nullptr;
  float y = 0;
  ASSERT_TRUE(PrintDrawLine(&c, h, last, job(), 0, y, 1e6f, true));
  // The line asks for three columns, so the index heading has to appear three times. The line's
  // own green goes to the value word and the opening bracket, while the unit and the closing
  // bracket have colours of their own.
  int index = 0;
  for (const auto& op : c.OfKind(CanvasOp::TextRect)) {
    if (op.text == L"Indice") ++index;
    if (op.text == L"Valore" || op.text == L" [") { EXPECT_EQ(op.fontColor, clGreen); }
    if (op.text == L"rpm") { EXPECT_EQ(op.fontColor, clNavy); }
    if (op.text == L"]") { EXPECT_EQ(op.fontColor, clBlack); }
  }
  EXPECT_EQ(index, 3);
}

// ---------------------------------------------------------------- pages

TEST_F(PrintTest, AnEmptyListIsOnePageWithNothingOnIt) {
  EXPECT_EQ(PrintCountPages(job()), 1u);
  // With nothing to print the count is still 1, so first, last and current page all name a page
  // that exists.
  EXPECT_EQ(job().PageCount, 1u);
  EXPECT_EQ(job().FirstPage, 1u);
  EXPECT_EQ(job().LastPage, 1u);
  EXPECT_EQ(job().CurrentPage, 1u);
  // Counting must not leave a canvas behind in the job.
  EXPECT_EQ(job().Canvas, nullptr);
  auto ops = PreviewOps(1);
  EXPECT_TRUE(Texts(ops).empty());
  // The band of the model title would show up as a frame, so this also rules out a title on the
  // blank page.
  for (const auto& op : ops) EXPECT_NE(op.kind, CanvasOp::FrameRect);
  EXPECT_TRUE(CoreMessages().empty());
}

TEST_F(PrintTest, HeaderFooterAndModelTitleOnTheFirstPage) {
  Settings.DriveOptions = 0x10;  // model bits: third VC2 model
  job().FileName = L"motore.ivt";
  AddRows(2);
  PrintCountPages(job());
  auto ops = PreviewOps(1);
  auto texts = Texts(ops);
  auto has = [&](const UnicodeString& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has(L"Ore: 10:20:30"));
  EXPECT_TRUE(has(L"Data: 05-06-2026"));
  EXPECT_TRUE(has(L"File: motore.ivt"));
  EXPECT_TRUE(has(L"Pag.: 1"));
  EXPECT_TRUE(has(BrandText(BRAND_VER_DRIVE_0 + 2)));
  // "Pag.: 1" ends at the right edge of the printable area.
  PrintPageGeometry(96, job());
  // The margin is cut to a whole pixel before the width is added, and the sum is cut again.
  // Cutting just once could end up one pixel away from the drawn edge.
  const int right = static_cast<int>(static_cast<int>(job().MarginHorz) + job().PrintableWidth);
  for (const auto& op : ops)
    if (op.kind == CanvasOp::TextRect && op.text == L"Pag.: 1") { EXPECT_EQ(op.args[2], right); }
  // Grey rules under the header and over the footer.
  int grey = 0;
  for (const auto& op : ops)
    if (op.kind == CanvasOp::LineTo && op.penColor == clGray) ++grey;
  EXPECT_EQ(grey, 2);
}

TEST_F(PrintTest, EmptyFileNameLeavesTheFooterLeftBlankAndLanguageChangesTexts) {
  Settings.UiLanguage = 1;
  AddRows(1);
  PrintCountPages(job());
  auto texts = Texts(PreviewOps(1));
  // With no file name the label has to go as well, not just the name behind it.
  for (const auto& t : texts) EXPECT_EQ(t.rfind(L"File:", 0), UnicodeString::npos);
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Time: 10:20:30"), texts.end());
  // The page label reads the same in language 1, unlike the label of the time.
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"Pag.: 1"), texts.end());
}

TEST_F(PrintTest, ModelTitleFollowsTheProductLine) {
  struct Case {
    uint8_t deviceType, lang;
    UnicodeString title;
  } cases[] = {{3, 0, L"Active Front End"}, {3, 3, L"主动前端"}, {7, 0, L""},
               {1, 0, BrandText(BRAND_VER_DRIVE_0)}, {0, 0, BrandText(BRAND_VER_DRIVE_0 + 1)}};
  Settings.Vc1Options = 0x08;
  for (const auto& c : cases) {
    Settings.DeviceType = c.deviceType;
    Settings.UiLanguage = c.lang;
    EXPECT_EQ(PrintModelTitleText(), c.title);
  }
  // An empty title still gets its framed band.
  Settings.DeviceType = 7;
  // The title is drawn here without rendering a page, so the geometry and the font heights have to
  // be worked out first.
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  TRecordingCanvas c;
  // The height comes from the font and not from the text, so an empty title takes up as much room
  // as a written one and the lines below keep their place.
  const float h = PrintDrawModelTitle(&c, job(), 10, 10, true);
  EXPECT_EQ(h, PrintContext.Fonts[PRINT_FONT_MODEL_TITLE].HeightTarget);
  EXPECT_EQ(c.OfKind(CanvasOp::FrameRect).size(), 1u);
  TRecordingCanvas none;
  PrintDrawModelTitle(&none, job(), 10, 10, false);
  EXPECT_TRUE(none.Ops.empty());
}

// Rows R0000.. drawn on each counted page.
std::vector<std::vector<UnicodeString>> RowsByPage(uint16_t dpi) {
  std::vector<std::vector<UnicodeString>> pages;
  for (uint32_t p = 1; p <= PrintTest::job().PageCount; ++p) {
    std::vector<UnicodeString> rows;
    // Row codes are an R and four digits. The length and the first letter keep header, footer and
    // table texts out of the result.
    for (const auto& t : PrintTest::Texts(PrintTest::PreviewOps(p, dpi)))
      if (t.size() == 5 && t[0] == L'R') rows.push_back(t);
    // A page without rows still adds an empty entry, which keeps the position in the result equal
    // to the page number less 1.
    pages.push_back(rows);
  }
  return pages;
}

TEST_F(PrintTest, RowsFillPagesAndEveryZoomShowsTheCountedPages) {
  AddRows(70);
  AddTable(40, 4);
  PrintListAddLine(nullptr, L"Sezione", nullptr, nullptr, 2, 0, 0, 0, 0, PRINT_KIND_SECTION);
  // Numbering goes on at 70, so the codes run from R0000 to R0129 across the table and the
  // section, and a lost or repeated row breaks the sequence.
  AddRows(60, 70);
  const uint32_t pages = PrintCountPages(job());
  ASSERT_GE(pages, 3u);

  // Each page is full: its last row sits within a row pitch of the limit.
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  // 96 dpi serves as the reference. The other resolutions are compared with it page by page,
  // because rounding, strongest at 11 dpi, must not push a row over a page break.
  auto at96 = RowsByPage(96);
  std::vector<UnicodeString> all;
  for (const auto& p : at96) all.insert(all.end(), p.begin(), p.end());
  ASSERT_EQ(all.size(), 130u);  // every row once, in order
  for (std::size_t i = 0; i < all.size(); ++i) {
    wchar_t code[16];
    std::swprintf(code, 16, L"R%04zu", i);
    EXPECT_EQ(all[i], code);
  }
  // The same pages at other resolutions (zoomed previews, the printer).
  for (uint16_t dpi : {11, 58, 174, 360}) EXPECT_EQ(RowsByPage(dpi), at96) << dpi;
}

TEST_F(PrintTest, ARowThatDoesNotFitMovesToTheNextPageWithHeaderAndFooter) {
  AddRows(200);
  const uint32_t pages = PrintCountPages(job());
  ASSERT_GE(pages, 4u);
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  // Starts at 2 because each pass also looks at the page before.
  for (uint32_t p = 2; p <= pages; ++p) {
    auto ops = PreviewOps(p);
    auto texts = Texts(ops);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Pag.: " + std::to_wstring(p)), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Ore: 10:20:30"), texts.end());
    // No model title after page 1.
    for (const auto& op : ops) EXPECT_NE(op.fontSize, 18);
    // The page before is full: one more row would have reached the footer.
    const float y0 = static_cast<float>(static_cast<int>(job().MarginVert));
    // The footer takes the last part of the printable height, so the rows have to end above this
    // line.
    const float bottom = y0 + static_cast<int>(job().PrintableHeight) - job().FooterHeight;
    int lastRowTop = 0;
    for (const auto& op : PreviewOps(p - 1))
      if (op.kind == CanvasOp::FrameRect) lastRowTop = std::max(lastRowTop, op.args[1]);
    // The lowest frame marks the last row of the page. Its top plus its own pitch and one more
    // must reach the limit; otherwise another row would have fitted. The extra 1 allows for
    // rounding to whole pixels.
    EXPECT_GE(lastRowTop + 2 * job().RowPitch + 1, bottom) << p;
  }
}

TEST_F(PrintTest, TableSplitAcrossPagesContinuesWhereThePageStopped) {
  AddRows(50);
  AddTable(400, 4);
  const uint32_t pages = PrintCountPages(job());
  ASSERT_GE(pages, 2u);
  // A page that starts inside the table starts at a whole table row.
  bool seen = false;
  for (uint32_t p = 2; p <= pages; ++p) {
    PrintLine* l = PrintPageFind(p);
    ASSERT_NE(l, nullptr);
    // A page that begins outside the table, or with its cell 0, does not continue a split table
    // and is passed over.
    if (l->Kind != PRINT_KIND_TABLE_CELL || l->Start == 0) continue;
    seen = true;
    PrintLine* prev = PrintPageFind(p - 1);
    // Pages break between whole rows of four cells, so the starts of two pages inside the table
    // lie a multiple of 4 apart.
    if (prev->Kind == PRINT_KIND_TABLE_CELL) { EXPECT_EQ((l->Start - prev->Start) % 4, 0u); }
    // The page shows its block column by column from that cell.
    TRecordingCanvas c(2000, 3000);
    // Rendered by hand here, because IndexCells reads from the canvas and not from a list of
    // operations.
    job().Canvas = &c;
    PrintRenderPages(job(), p, PRINT_MODE_PREVIEW);
    job().Canvas = nullptr;
    auto cells = IndexCells(c);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), static_cast<int>(l->Start));
    // The next page's first cell marks the end of this one, or 400 where the table ends. The cell
    // count then shows that none is lost or drawn twice at the break.
    PrintLine* next = PrintPageFind(p + 1);
    const int end = next && next->Kind == PRINT_KIND_TABLE_CELL ? static_cast<int>(next->Start) : 400;
    EXPECT_EQ(static_cast<int>(cells.size()), end - static_cast<int>(l->Start));
  }
  // Guards the loop above, which would check nothing if no page broke inside the table.
  EXPECT_TRUE(seen);
}

TEST_F(PrintTest, ALineThatFitsOnNoPageEndsTheCountWithAMessage) {
  // Margins of 128 mm leave a band of about 40 mm: a row fits, a section
  // title (room for itself, a title and two rows) never does.
  job().MarginVertMm = 128;
  AddRows(3);
  PrintListAddLine(nullptr, L"Sezione", nullptr, nullptr, 2, 0, 0, 0, 0, PRINT_KIND_SECTION);
  AddRows(3, 3);
  PrintPageGeometry(96, job());
  PrintMeasureFonts(job(), 96);
  // These two conditions make the case valid: the band between header and footer must hold a row
  // but be too low for a section.
  ASSERT_GT(job().PrintableHeight - job().HeaderHeight - job().FooterHeight, job().RowPitch);
  ASSERT_LT(job().PrintableHeight - job().HeaderHeight - job().FooterHeight, job().KeepHeightKind5);

  // A new page offers the section no more room than the last one. The count has to stop there, as
  // moving the line on would add pages without end.
  const uint32_t pages = PrintCountPages(job());
  EXPECT_TRUE(PrintCountStoppedEarly());
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Caption, L"Attenzione");
  EXPECT_EQ(CoreMessages()[0].Text, Tx(kTxtPrintLineTooLarge));
  // The line that fits nowhere is kept as the end of the count.
  EXPECT_EQ(PrintContext.CountEndLine->Kind, PRINT_KIND_SECTION);
  EXPECT_EQ(job().PageCount, pages);
  // The rows before the section are on the counted pages, nothing after it.
  std::vector<UnicodeString> rows;
  for (uint32_t p = 1; p <= pages; ++p)
    for (const auto& t : TextsWith(PreviewOps(p), L"R0")) rows.push_back(t);
  // Rows 3 to 5 would fit by themselves but come after the section, so they are left out with it.
  EXPECT_EQ(rows, (std::vector<UnicodeString>{L"R0000", L"R0001", L"R0002"}));

  // Printing stops there as well.
  const auto file = TempFile("too-tall.pdf");
  Printer()->SetPdfOutput(file.wstring());
  ASSERT_TRUE(PrintDocument(job()));
  EXPECT_EQ(CountPdfPages(ReadAll(file)), static_cast<int>(pages));
}

TEST_F(PrintTest, KindsAboveFiveAreSkipped) {
  AddRows(1);
  PrintListAddLine(L"Z", L"Zeta", L"9", L"", 0, 0, 0, 0, 0, 9);
  AddRows(1, 1);
  EXPECT_EQ(PrintCountPages(job()), 1u);
  auto texts = Texts(PreviewOps(1));
  EXPECT_EQ(std::find(texts.begin(), texts.end(), L"Zeta"), texts.end());
  // Both rows around the unknown kind are present, so it was passed over without ending the page
  // or the count.
  EXPECT_EQ(TextsWith(PreviewOps(1), L"R000").size(), 2u);
}

// ---------------------------------------------------------------- printing

TEST_F(PrintTest, PrintedPdfHasThePredictedPageCount) {
  AddRows(10);
  PrintListAddLine(L"Codice", nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, PRINT_KIND_COLUMN_HEADING);
  AddRows(120, 10);
  AddTable(90, 3);
  PrintListAddLine(nullptr, L"Allarmi", nullptr, nullptr, 2, 0, 0, 0, 0, PRINT_KIND_SECTION);
  AddRows(40, 130);
  const uint32_t predicted = PrintCountPages(job());
  ASSERT_GE(predicted, 4u);
  const auto file = TempFile("list.pdf");
  // A file left from an earlier run would otherwise be counted if this print wrote nothing.
  std::filesystem::remove(file);
  Printer()->SetPdfOutput(file.wstring());
  // The print has to give the orientation back as it found it, so a known value is set first.
  Printer()->Orientation = poLandscape;
  ASSERT_TRUE(PrintDocument(job()));
  EXPECT_EQ(CountPdfPages(ReadAll(file)), static_cast<int>(predicted));
  EXPECT_EQ(Printer()->Orientation(), poLandscape);  // restored
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_EQ(job().Canvas, nullptr);

  // A range prints just those pages.
  job().FirstPage = 2;
  // The range includes both ends, so 2 to 3 makes two pages. The same file is written again and
  // now holds this second job.
  job().LastPage = 3;
  ASSERT_TRUE(PrintDocument(job()));
  EXPECT_EQ(CountPdfPages(ReadAll(file)), 2);
}

TEST_F(PrintTest, PagesTwoToThreeStartAtTheRecordedLineWithoutModelTitle) {
  AddRows(200);
  ASSERT_GE(PrintCountPages(job()), 3u);
  job().FirstPage = 2;
  job().LastPage = 3;
  TRecordingCanvas c(2000, 3000);
  job().Canvas = &c;  // not the printer's: pages are drawn over each other
  // In print mode the range comes from FirstPage and LastPage, and the page argument is 0. The
  // result is the number of the last page drawn, 3, and not how many were drawn.
  EXPECT_EQ(PrintRenderPages(job(), 0, PRINT_MODE_PRINT), 3u);
  job().Canvas = nullptr;
  auto texts = Texts(c.Ops);
  EXPECT_EQ(TextsWith(c.Ops, L"Pag.: "), (std::vector<UnicodeString>{L"Pag.: 2", L"Pag.: 3"}));
  auto rows = TextsWith(c.Ops, L"R");
  ASSERT_FALSE(rows.empty());
  // Page 2 begins with the line noted when the pages were counted.
  EXPECT_EQ(rows.front(), UnicodeString(PrintPageFind(2)->Code));
  // Up to the line in front of page 4's first line.
  uint32_t n = 0;
  // If there is no page 4 the lookup gives null, and the loop runs to the end of the list instead.
  for (PrintLine* l = PrintPageFind(2); l && l != PrintPageFind(4); l = l->Next) ++n;
  EXPECT_EQ(rows.size(), n);
  for (const auto& op : c.Ops) EXPECT_NE(op.fontSize, 18);
}

TEST_F(PrintTest, NoPrinterAndNoPdfTargetPrintsNothing) {
  AddRows(5);
  PrintCountPages(job());
  // The refusal has to come before a print job is begun, as the next check shows.
  EXPECT_FALSE(PrintDocument(job()));
  EXPECT_FALSE(Printer()->Printing());
}

TEST_F(PrintTest, AnExceptionWhilePrintingAbortsAndPassesOn) {
  AddRows(5);
  PrintCountPages(job());
  const auto file = TempFile("aborted.pdf");
  Printer()->SetPdfOutput(file.wstring());
  // A drawing failure: the printer canvas's font refuses every change.
  struct Boom {};
  // Boom is a type of its own, so the catch below cannot mistake another failure for this one.
  bool thrown = false;
  TFont* f = Printer()->Canvas()->Font;
  // Setting a font property calls this handler, so the print fails at its first font change, in
  // the middle of the job.
  f->OnChange = [] { throw Boom{}; };
  try {
    PrintDocument(job());
  } catch (const Boom&) {
    thrown = true;
  }
  // The printer outlives the test, and a handler left on its font would make later prints throw as
  // well.
  Printer()->Canvas()->Font->OnChange = nullptr;
  EXPECT_TRUE(thrown);
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

namespace {

TEST_F(PrintTest, NoPrinterIsRefusedOnlyWhenNotEvenAPdfCanBeMade) {
  // A PDF target counts as a printer, so it has to be switched off too before the check can
  // refuse.
  Printer()->SetPdfTargetAvailableForTest(false);
  EXPECT_FALSE(PrintCheckPrinter(job()));
  EXPECT_EQ(job().PrinterCount, 0u);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Nessuna Stampante Rilevata !");
  EXPECT_EQ(CoreMessages()[0].Caption, L"Attenzione");
  EXPECT_EQ(CoreMessages()[0].Flags, kMbOk | kMbIconWarning);
  Settings.UiLanguage = 1;
  // Called again just for the message in the other language. The first one is still in the list,
  // hence the look at the last entry.
  PrintCheckPrinter(job());
  EXPECT_EQ(CoreMessages().back().Text, L"No Printer Present !");

  // The test switch is still off, yet a PDF file that has been named is accepted as the one
  // printer.
  Printer()->SetPdfOutput(TempFile("target.pdf").wstring());
  // Emptied so that the check for no messages covers just the next call.
  CoreMessages().clear();
  EXPECT_TRUE(PrintCheckPrinter(job()));
  EXPECT_EQ(job().PrinterCount, 1u);
  EXPECT_EQ(job().PrinterIndex, 0u);
  EXPECT_TRUE(CoreMessages().empty());
  ASSERT_EQ(PrintPrinterNames().size(), 1u);
  EXPECT_EQ(PrintPrinterNames()[0].rfind(L"PDF: ", 0), 0u);
}

// With the system's printer list empty the PDF target is offered; printing
// on it asks for the file, writes it, and leaves no PDF target set behind.
TEST_F(PrintTest, WithoutASystemPrinterThePdfTargetPrintsToTheFileChosen) {
  // The rest makes sense only on a system without printers, so the test ends here if one is
  // installed.
  ASSERT_TRUE(Printer()->GetPrinters().empty());
  EXPECT_TRUE(PrintCheckPrinter(job()));
  EXPECT_EQ(job().PrinterCount, 1u);
  EXPECT_EQ(job().PrinterIndex, 0u);
  EXPECT_TRUE(CoreMessages().empty());
  EXPECT_EQ(PrintPrinterNames(), std::vector<UnicodeString>{L"PDF"});

  AddRows(3);
  job().PageCount = PrintCountPages(job());
  const auto file = TempFile("chosen.pdf");
  int asked = 0;
  // Takes the place of the file dialog, and counts its calls because one print must ask once.
  PrintPdfFileChooser() = [&] {
    ++asked;
    return UnicodeString(file.wstring());
  };
  ASSERT_TRUE(PrintDocument(job()));
  EXPECT_EQ(asked, 1);
  EXPECT_GE(CountPdfPages(ReadAll(file)), 1);
  // The chosen file holds for one print. A target left set would send the next print to the same
  // file without asking.
  EXPECT_FALSE(Printer()->HasPdfOutput());

  // Cancelling the file prints nothing.
  const auto none = TempFile("cancelled.pdf");
  // An empty name means that the user cancelled. The print then has to report false and not start
  // a job.
  PrintPdfFileChooser() = [] { return UnicodeString(); };
  EXPECT_FALSE(PrintDocument(job()));
  EXPECT_FALSE(std::filesystem::exists(none));
  EXPECT_FALSE(Printer()->Printing());
}

}  // namespace
