// Texts that label a parameter (bus address in the format of the bus in
// use, name in the UI language, unit), the bus type of a view or of the
// fitted board, and the edit style of a parameter's editor.
//
// Each text exists as a function returning the text and as a function
// writing into a caller's buffer whose size is given in bytes (capacity
// size / sizeof(wchar_t) characters; cut to capacity - 1 characters so the
// buffer always ends with a zero; the Named and Offset variants copy
// nothing when the text does not fit). A field with no key on the bus in
// use is named by the row another bus finds, without an address; an
// address the dictionary does not hold gives an empty text and warning 1.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/VarDescriptor.h"

// Colours of the edit style, with the values of the window layer's TColor.
constexpr uint32_t kDevColourBlack = 0x000000;
constexpr uint32_t kDevColourNavy = 0x800000;
constexpr uint32_t kDevColourInactiveCaption = 0xFF000003;
constexpr uint32_t kDevColourWindowText = 0xFF000008;

// What a caption shows in front of a field's name or the caller's text: the
// field's address on the bus in use when the drive knows one, otherwise
// nothing, so that the caption reads as the name alone (never "[----] name").
// Every line composes its captions through this rule.
inline std::wstring DevCaptionPrefix(bool addressKnown, std::wstring prefix) {
  return addressKnown ? prefix : std::wstring();
}

// ---- VC2 and AFE texts (active dictionary) -----------------------------------

std::wstring DevGetBusAddressText(const void* address, int viewIndex);
std::wstring DevGetBusAddressShortText(const void* address, int viewIndex);
std::wstring DevGetBusAddressTextIndexed(const void* address, int viewIndex, uint32_t n);
std::wstring DevGetBusAddressTextIndexedAlt(const void* address, int viewIndex, uint32_t n);
std::wstring DevGetBusAddressTextNamed(const void* address, int viewIndex, const std::wstring& text);
std::wstring DevGetBusAddressTextOffset(const void* address, int viewIndex, uint32_t m);
std::wstring DevGetParamName(const void* address, int viewIndex);
// The short text for a hint that names the field's address: empty when the
// field has no address of the drive's on the bus in use (no key there, or
// a key of our own numbering), so that the hint leaves the line out rather
// than show "----".
std::wstring DevGetKnownBusAddressShortText(const void* address, int viewIndex);

void DevGetBusAddressText(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes);
void DevGetBusAddressShortText(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes);
void DevGetBusAddressTextIndexed(const void* address, int viewIndex, uint32_t n, wchar_t* buf, uint32_t sizeBytes);
void DevGetBusAddressTextIndexedAlt(const void* address, int viewIndex, uint32_t n, wchar_t* buf,
                                    uint32_t sizeBytes);
void DevGetBusAddressTextNamed(const void* address, int viewIndex, const std::wstring& text, wchar_t* buf,
                               uint32_t sizeBytes);
void DevGetBusAddressTextOffset(const void* address, int viewIndex, uint32_t m, wchar_t* buf, uint32_t sizeBytes);
void DevGetParamName(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes);

// "(UI16=6)"; the code is left out under EtherNet/IP (bus type 6).
std::string DevGetTypeName(const VariableTable* table, int row, uint16_t busType);
// The name of a data type code, "---" for an unknown code.
const char* DevTypeCodeName(uint8_t type);

// Writes `text` into a caller's buffer by the rules above.
void DevCopyToBuffer(const std::wstring& text, wchar_t* buf, uint32_t sizeBytes, bool wholeOrNothing);

// True for a linear motor on the VC2 line (motor-type word at image offset
// 218 of the view is 1), on both VC2 transports.
bool DevUseAlternateUnits(int viewIndex);

uint16_t DevBusTypeOfBoard();
uint16_t DevBusTypeForBoard(bool canopenFlag, bool eipFlag);

// Lookup with the ActiveControlSource (a field with no key on that bus is
// found through a bus that has one); a field no bus holds shows
// "DevGet_bus_ob_flg: INDEX PAR Not EXIST!" (once per bus and address in a
// run) and answers false.
bool DevGet_bus_ob_flg(const void* address, uint8_t& kind, uint32_t& attr);
// Forgets which missing fields were reported (a new dictionary, tests).
void DevResetStyleWarnings();

// Outputs are written only when the address is found.
void DevGetEditStyle(const void* address, uint16_t rights, uint32_t& stateColour, uint32_t& textColour,
                     bool& editable);

// ---- Routing by DeviceType -------------------------------------------------------

// The VC1 line answers from its own dictionaries; its code installs these.
struct Vc1DictHooks {
  std::function<std::wstring(const void*, int)> busAddressText;
  std::function<std::wstring(const void*, int)> busAddressShortText;
  std::function<std::wstring(const void*, int, const std::wstring&)> busAddressTextNamed;
  // true when the address is in the VC1 dictionaries and the outputs are set
  std::function<bool(const void*, uint16_t, uint32_t&, uint32_t&, bool&)> editStyle;
};
Vc1DictHooks& DevVc1Hooks();

void DevBusAddressText(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes);
void DevBusAddressShortText(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes);
void DevBusAddressTextNamed(const void* address, int viewIndex, const std::wstring& text, wchar_t* buf,
                            uint32_t sizeBytes);
void DevBusAddressTextIndexed(const void* address, int viewIndex, uint32_t n, wchar_t* buf, uint32_t sizeBytes);
void DevBusAddressTextIndexedAlt(const void* address, int viewIndex, uint32_t n, wchar_t* buf, uint32_t sizeBytes);
void DevEditStyle(const void* address, uint16_t rights, uint32_t& stateColour, uint32_t& textColour, bool& editable);

// Text-returning forms of the routing; empty for a line that writes nothing.
std::wstring DevBusAddressText(const void* address, int viewIndex);
std::wstring DevBusAddressShortText(const void* address, int viewIndex);
std::wstring DevBusAddressTextNamed(const void* address, int viewIndex, const std::wstring& text);
std::wstring DevBusAddressTextIndexed(const void* address, int viewIndex, uint32_t n);
std::wstring DevBusAddressTextIndexedAlt(const void* address, int viewIndex, uint32_t n);
