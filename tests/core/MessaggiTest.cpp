/*
 * Checks the program's fixed texts and pictures: the message table, the brand table, the brand
 * logo and the names and glyphs of state indicators. A message id is the index of the first of
 * four neighbouring slots, and Settings.UiLanguage picks the slot in the order Italian, English,
 * French, Chinese. The tests set that language first and then read through LangText, Tx or the
 * indicator functions, which look it up at each call.
 */
#include <cstring>

#include "CoreFixture.h"
#include "core/Brand.h"
#include "core/Messaggi.h"

namespace {

class MessaggiTest : public CoreTest {};

TEST_F(MessaggiTest, EveryLanguageShowsItsSlot) {
  // English and French share the same word here, so slots 1 and 2 cannot be told apart by it; the
  // Analyseur check below does that for French.
  const wchar_t* expected[4] = {L"Attenzione", L"Attention", L"Attention", L"注意"};
  for (uint8_t lang = 0; lang < 4; ++lang) {
    Settings.UiLanguage = lang;
    EXPECT_STREQ(LangText(TXT_ATTENZIONE), expected[lang]);
    EXPECT_STREQ(LangTextTable[TXT_ATTENZIONE + lang], expected[lang]);
  }
  Settings.UiLanguage = 2;
  EXPECT_STREQ(LangText(TXT_ANALYZER), L"Analyseur");
  EXPECT_STREQ(LangText(TXT_DATI_CORROTTI), L"Données corrompues ou fichier non valide !");
  Settings.UiLanguage = 0;
  EXPECT_STREQ(LangText(TXT_DATI_CORROTTI), L"Dati Corrotti oppure File non valido !");
  EXPECT_STREQ(LangText(TXT_WARNING), L"Warning");
}

TEST_F(MessaggiTest, LanguageOutsideItsRangeReadsAsEnglish) {
  // 4 is the first value past the four languages and 255 the largest a byte can hold.
  for (uint8_t lang : {4, 5, 200, 255}) {
    Settings.UiLanguage = lang;
    EXPECT_EQ(UiLang(), 1u);
    EXPECT_STREQ(LangText(TXT_ATTENZIONE), L"Attention");
    EXPECT_STREQ(Tx(kTxtFileWriteFailed), kTxtFileWriteFailed.Text[1]);
  }
  // An id past the table gives an empty string, not null, so a caller can use the result as text.
  EXPECT_STREQ(LangText(kLangTextCount), L"");
  EXPECT_STREQ(LangText(0xFFFFFFF0u), L"");
}

TEST_F(MessaggiTest, EverySlotHoldsAString) {
  for (unsigned i = 0; i < kLangTextCount; ++i) ASSERT_NE(LangTextTable[i], nullptr) << i;
  for (unsigned i = 0; i < BRAND_TEXT_COUNT; ++i) ASSERT_NE(BrandTextTable[i], nullptr) << i;
  for (const wchar_t* t : kTxtFileWriteFailed.Text) {
    ASSERT_NE(t, nullptr);
    EXPECT_GT(std::wcslen(t), 0u);
  }
}

TEST_F(MessaggiTest, BrandRow) {
  EXPECT_STREQ(BrandText(BRAND_PROGRAM_TITLE), L"FVS Configurator");
  EXPECT_STREQ(BrandText(63), L"1)OLD SERIE");
  EXPECT_STREQ(BrandText(64), L"2)TOR60/TOR-GAV");
  EXPECT_STREQ(BrandText(65), L"3)Ethernet - GAV");
  EXPECT_STREQ(BrandText(74), L"[QRV]");
  EXPECT_STREQ(BrandText(BRAND_MODEL_MENU_0 + 2), L"GAV");
  EXPECT_STREQ(BrandText(BRAND_MODEL_TAG_0), L"[TOR060] ");
  EXPECT_STREQ(BrandText(BRAND_TEXT_COUNT), L"");
  EXPECT_GT(std::wcslen(BrandText(BRAND_WEB_LINE)), 0u);
  EXPECT_GT(std::wcslen(BrandText(BRAND_ADDRESS_LINE)), 0u);
}

// Walks the JPEG markers: start of image, a baseline frame header with the
// picture size, scan data, end of image.
TEST_F(MessaggiTest, BrandLogoIsAWellFormedJpeg) {
  const uint8_t* p = kBrandLogoJpeg;
  const std::size_t n = kBrandLogoJpegSize;
  ASSERT_GT(n, 100u);
  ASSERT_EQ(p[0], 0xFF);
  ASSERT_EQ(p[1], 0xD8);
  EXPECT_EQ(p[n - 2], 0xFF);
  EXPECT_EQ(p[n - 1], 0xD9);
  std::size_t i = 2;
  int width = 0, height = 0;
  bool scan = false;
  // The loop needs four readable bytes, marker and length, and ends at the scan header because the
  // compressed data after it has no segment lengths to step by.
  while (i + 4 <= n && !scan) {
    ASSERT_EQ(p[i], 0xFF) << i;
    const uint8_t marker = p[i + 1];
    const std::size_t len = static_cast<std::size_t>(p[i + 2] << 8 | p[i + 3]);
    ASSERT_LE(i + 2 + len, n);
    // After marker, length and a precision byte come height and width, high byte first. Another
    // kind of frame would leave both at 0 and fail the size checks.
    if (marker == 0xC0) {
      height = p[i + 5] << 8 | p[i + 6];
      width = p[i + 7] << 8 | p[i + 8];
    }
    if (marker == 0xDA) scan = true;
    // The stored length counts its own two bytes but not the two marker bytes.
    i += 2 + len;
  }
  EXPECT_TRUE(scan);
  EXPECT_EQ(width, 160);
  EXPECT_EQ(height, 48);
}

TEST_F(MessaggiTest, IndicatorRecordsNameTheirFunctionAndCheckTheirGlyph) {
  static uint8_t bmp[70] = {'B', 'M', 70, 0, 0, 0};
  StateIndicatorRecord r{};
  const char16_t* names[4] = {u"Abilitazione", u"Enable", u"Validation", u"使能"};
  // Only the characters are copied; the zero-initialised record supplies the terminator.
  for (int l = 0; l < 4; ++l) std::memcpy(r.LongName[l], names[l], std::char_traits<char16_t>::length(names[l]) * 2);
  std::memcpy(r.ShortName[1], u"En", 4);
  r.InactiveColour = 0x808080;
  r.Glyph = bmp;
  r.GlyphSize = sizeof bmp;
  Settings.UiLanguage = 2;
  EXPECT_EQ(IndicatorLongName(r), L"Validation");
  Settings.UiLanguage = 1;
  EXPECT_EQ(IndicatorShortName(r), L"En");
  EXPECT_TRUE(IndicatorGlyphValid(r));
  // The bitmap header gives its own size as 70, so a glyph size of 60 contradicts it.
  r.GlyphSize = 60;
  EXPECT_FALSE(IndicatorGlyphValid(r));
  r.Glyph = nullptr;
  EXPECT_FALSE(IndicatorGlyphValid(r));
}

}  // namespace
