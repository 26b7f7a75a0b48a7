// The IP texts of the Ethernet pages: EthParseIpText and the edits' change
// rule and checked store, the masked and padded address texts, the drive
// grid cells built from a discovery entry, and the strict dotted-quad
// parser of the io layer. Input byte 0: bit 0 the view, bits 1..2 the
// field (address, mask, gateway, or an offset outside the image), bits 3..4
// the language, bit 5 the text as UTF-16 units (else one character per
// byte). The rest is the text (the first 24 bytes also a discovered drive).
//
// Checks: a text is stored exactly when its four numbers are at most 255,
// and then the field holds them; a refused text leaves the field alone and
// its message names the field; masked texts are 15 characters and read
// back to the same numbers; the padded address is 15 characters; a text
// the strict parser accepts formats back to the same address.
#include <cstring>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "fuzz/support/FuzzSupport.h"
#include "links/eth/Netutx.h"
#include "platform/io/Udp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const uint8_t view = mode & 1;
  static const uint32_t kFields[4] = {Vc2Fields::kEthIpAddress.offset, Vc2Fields::kSubnetMask.offset,
                                      Vc2Fields::kGateway.offset, kDriveImageSize - 2};
  const uint32_t offset = kFields[(mode >> 1) & 3];
  const bool inImage = offset + 4 <= kDriveImageSize;
  Settings.UiLanguage = static_cast<uint8_t>((mode >> 3) & 3);
  UnicodeString text;
  if (mode & 0x20) {
    for (std::size_t i = 1; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  } else {
    for (std::size_t i = 1; i < size; ++i) text += static_cast<wchar_t>(data[i]);
  }

  uint16_t n[4];
  const bool ok = EthParseIpText(text, n);
  bool below = true;
  for (uint16_t v : n) below = below && v <= 255;
  FUZZ_CHECK(ok == below);
  const UnicodeString masked = EthIpMaskText(n);
  FUZZ_CHECK(masked.size() == 15);
  uint16_t back[4];
  EthParseIpText(masked, back);
  for (int i = 0; i < 4; ++i) FUZZ_CHECK(back[i] == n[i] % 1000);
  if (ok) FUZZ_CHECK(EthIpMaskText(EthIpFieldValue(n)) == masked);

  const uint32_t before = 0xA5A5A5A5u;
  EthSetImageU32(view, offset, before);
  FUZZ_CHECK(EthEditIpField(view, offset, text) == ok);
  const uint32_t expected = ok && inImage ? EthIpFieldValue(n) : (inImage ? before : 0);
  FUZZ_CHECK(EthImageU32(view, offset) == expected);

  EthSetImageU32(view, offset, before);
  UnicodeString message, shown;
  FUZZ_CHECK(EthCheckedStore(view, offset, text, L"Gateway", message, shown) == ok);
  FUZZ_CHECK(shown == masked);
  FUZZ_CHECK(EthImageU32(view, offset) == expected);
  if (!ok) FUZZ_CHECK(message.find(L"[Gateway]:" + masked) != UnicodeString::npos);
  if (ok) FUZZ_CHECK(message.empty());

  uint32_t raw = 0;
  std::memcpy(&raw, data + 1, std::min<std::size_t>(size - 1, 4));
  FUZZ_CHECK(EthPaddedIp(raw).size() == 15);

  // A discovered drive from the first bytes, as the grid shows it.
  DriveListEntry d{};
  std::memcpy(&d, data + 1, std::min<std::size_t>(size - 1, sizeof d));
  const std::vector<DriveListEntry> drives{d};
  FUZZ_CHECK(EthDriveGridCell(1, 1, drives).size() <= sizeof d.Name);
  FUZZ_CHECK(EthDriveGridCell(2, 1, drives).size() == 15);
  FUZZ_CHECK(EthDriveGridCell(3, 1, drives).size() == 17);
  FUZZ_CHECK(EthDriveGridCell(1, 2, drives).empty());

  const std::string narrow(reinterpret_cast<const char*>(data + 1), size - 1);
  uint32_t addr = 0;
  if (IpParse(narrow, addr)) {
    uint32_t again = 0;
    FUZZ_CHECK(IpParse(IpFormat(addr), again) && again == addr);
  }
  return 0;
}
