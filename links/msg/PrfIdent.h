// What the identification pages of the PROFIdrive, Profinet and EtherNet/IP
// interfaces read out of the drive's bytes and how their cells read, kept
// free of windows and of any line so that the VC2 and the AFE pages share
// them:
//   - the I&M object (identification and maintenance records 1 to 4, 356
//     bytes read as one object; its texts are 8-bit, zero-padded and not
//     necessarily terminated, so each is taken up to its first zero or its
//     length, whichever comes first; a block of another length decodes to
//     nothing);
//   - the cells: a PROFIdrive firmware version ("1.05"), day and month
//     ("25-07"), a CIP revision ("2.10"), an address of the Profinet block
//     ("192.168.  0.  1", its byte 3 first), a MAC address with points
//     ("00.1B.2C.3D.4E.5F"), an 8-bit text.
// Any thread; no state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "links/msg/PnIdentity.h"

// ---- I&M object -------------------------------------------------------------------

constexpr uint32_t kPnImObjectBytes = 356;

// The fields the page shows: offset within the object and length.
struct PnImField {
  uint32_t at;
  uint32_t length;
};
constexpr PnImField kPnImFunction{0, 32};     // I&M1 tag function
constexpr PnImField kPnImLocation{32, 22};    // I&M1 tag location
constexpr PnImField kPnImDate{54, 16};        // I&M2 date
constexpr PnImField kPnImDescriptor{70, 54};  // I&M3 descriptor
constexpr PnImField kPnImSignature{124, 54};  // I&M4 signature; 178 bytes behind it are not shown

struct PnImRecord {
  char Function[kPnImFunction.length + 1] = {};
  char Location[kPnImLocation.length + 1] = {};
  char Date[kPnImDate.length + 1] = {};
  char Descriptor[kPnImDescriptor.length + 1] = {};
  char Signature[kPnImSignature.length + 1] = {};
};

// True and `out` filled for exactly kPnImObjectBytes bytes; false and
// `out` cleared otherwise.
bool ReadPnImObject(const uint8_t* block, std::size_t length, PnImRecord& out);

// ---- cells ------------------------------------------------------------------------

// Value / 100, ".", value % 100 in two digits: 105 "1.05", 1234 "12.34".
std::wstring PrfVersionText(uint16_t value);
// Value / 100, "-", value % 100 in two digits: 2507 "25-07", 112 "1-12".
std::wstring PrfDayMonthText(uint16_t value);
// Major (high byte) in decimal, ".", minor (low byte) in two digits:
// 0x020A "2.10".
std::wstring CipRevisionText(uint16_t value);
// The four bytes of an address field, the byte at the highest offset
// first, each right-aligned in three places: {1, 0, 168, 192}
// "192.168.  0.  1".
std::wstring PnAddressText(const uint8_t field[4]);
// Six bytes in order, two upper-case hex digits each, "." between.
std::wstring PnMacText(const uint8_t mac[6]);
// An 8-bit text (terminated) as it stands.
std::wstring IdentText(const char* text);
