#include "core/forms/SupportSite.h"

#include "core/Brand.h"
#include "platform/ui/Forms.h"

UnicodeString SupportSiteUrl() {
  const UnicodeString address = BrandText(BRAND_WEB_LINE);
  if (address.empty() || address.size() > 200 || address[0] == L'.' || address[0] == L'-') return UnicodeString();
  for (wchar_t c : address) {
    const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
                    c == L'-' || c == L'/' || c == L'_';
    if (!ok) return UnicodeString();
  }
  return L"http://" + address;
}

bool OpenSupportSite() {
  const UnicodeString url = SupportSiteUrl();
  return !url.empty() && ShellOpen(url);
}
