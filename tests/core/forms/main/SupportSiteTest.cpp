// The support-site address every line's link opens: "http://" and the
// brand's web line, refused when it is anything but a host and a path.
#include <gtest/gtest.h>

#include "core/Brand.h"
#include "core/forms/SupportSite.h"
#include "platform/ui/UiTest.h"

TEST(SupportSite, OnlyHostAndPathCharactersMakeAnAddress) {
  struct Case {
    const wchar_t* address;
    const wchar_t* url;
  };
  const Case cases[] = {
      {L"www.example.com", L"http://www.example.com"},
      {L"example.com/support_pages/it-IT", L"http://example.com/support_pages/it-IT"},
      {L"", L""},
      {L"evil.example; rm -rf /", L""},
      {L"example.com?x=1", L""},
      {L"user@example.com", L""},
      {L"file:///etc/passwd", L""},
      {L"-flag.example", L""},
      {L".example", L""},
      {L"//example.com", L""},
      {L"example.com\\x", L""},
      {L"exämple.com", L""},
      {L"example.com\n", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(SupportSiteUrlOf(c.address), UnicodeString(c.url)) << WideToUtf8(c.address);
  // The prefix adds 7 characters, so 200 become 207. One character more is refused outright, not
  // cut to length.
  EXPECT_EQ(SupportSiteUrlOf(std::wstring(200, L'a')).size(), 207u);
  EXPECT_EQ(SupportSiteUrlOf(std::wstring(201, L'a')), UnicodeString());
}

TEST(SupportSite, OpensTheBrandsOwnAddress) {
  UiTest::ShellOpenRecorder shell;
  EXPECT_TRUE(OpenSupportSite());
  ASSERT_EQ(shell.Opened.size(), 1u);
  // The size assertion above must stop the test first, since this reads element 0.
  EXPECT_EQ(shell.Opened[0], L"http://" + UnicodeString(BrandText(BRAND_WEB_LINE)));
  EXPECT_EQ(SupportSiteUrl(), shell.Opened[0]);
}
