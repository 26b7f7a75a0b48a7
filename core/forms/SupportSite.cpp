/*
 * Builds the support link's address and hands it to the desktop; a brand line that the filter
 * refuses becomes an empty address, so ShellOpen is not called.
 */
#include "core/forms/SupportSite.h"

#include "core/Brand.h"
#include "platform/ui/Forms.h"

namespace {

bool Alnum(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'); }

}  // namespace

UnicodeString SupportSiteUrlOf(const UnicodeString& address) {
  // The host comes first: a letter or a digit.
  if (address.empty() || address.size() > 200 || !Alnum(address[0])) return UnicodeString();
  // Nothing is repaired: a single ':', '?' or space empties the whole result.
  for (wchar_t c : address)
    if (!Alnum(c) && c != L'.' && c != L'-' && c != L'/' && c != L'_') return UnicodeString();
  return L"http://" + address;
}

UnicodeString SupportSiteUrl() { return SupportSiteUrlOf(BrandText(BRAND_WEB_LINE)); }

bool OpenSupportSite() {
  const UnicodeString url = SupportSiteUrl();
  return !url.empty() && ShellOpen(url);
}
