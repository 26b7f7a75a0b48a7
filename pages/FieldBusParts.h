// What the fieldbus settings pages of the VC2 and the AFE lines share: the
// same controls and rules on images whose offsets differ (VC2 flags 88 and
// control source 90, AFE 92 and 94). The texts of the bus choice and the
// settings groups, the layout blocks, the IP mask text and its four groups
// (stored last group first), the 8-bit name fields, the flag rules of a
// chosen bus, the buses a fieldbus board offers, and the station data the
// Profinet interface reports (links/PnIdentity.h). User-interface thread.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/Messaggi.h"
#include "platform/ui/Vcl.h"

struct PnIdentity;

// Bus choice: text k belongs to control source k (0 terminals .. 6 EtherNet/IP).
extern const LangText4 kFieldbusSources[7];
extern const LangText4 kFbTxtFieldBus;
extern const LangText4 kFbTxtType;
extern const LangText4 kFbTxtAddress;
extern const LangText4 kFbTxtParity;
extern const LangText4 kFbTxtParities[3];
extern const LangText4 kFbTxtTimeoutAlarm;
extern const LangText4 kFbTxtTimeoutEnable;
extern const LangText4 kFbTxtDeviceName;
extern const LangText4 kFbTxtIpAddress;
extern const LangText4 kFbTxtSave;
extern const LangText4 kFbTxtAttention;
// Bit-rate items (item index = stored value).
extern const unsigned kFieldbusModbusRates[6];
extern const unsigned kFieldbusCanRates[9];
// The red of a saved field and of an IP group above 255.
constexpr TColor kFieldbusRed = static_cast<TColor>(0x0606FF);
// Refresh rounds a saved field stays red.
constexpr uint8_t kFieldbusRedCycles = 8;

// ---- layout blocks
TPanel* FieldbusPlain(TComponent* owner, TWinControl* parent, int left, int top, int width, int height);
TPanel* FieldbusValue(TComponent* owner, TWinControl* parent, int left, int top);
TComboBox* FieldbusCombo(TComponent* owner, TWinControl* parent, int left, int width);
TGroupBox* FieldbusGroup(TComponent* owner, TWinControl* parent, int left, int top, int width, int height);
TBitBtn* FieldbusSaveButton(TComponent* owner, TWinControl* parent);

// ---- IP address
// The four numbers of an IP mask text: four groups of three characters
// separated by single characters; blanks inside a group are skipped.
std::array<unsigned, 4> Vc2ParseIpMaskText(const UnicodeString& text);
// "  10.  0.  0.  1" for {10, 0, 0, 1}.
UnicodeString Vc2IpMaskText(const std::array<unsigned, 4>& n);
// No group above 255.
bool FieldbusIpValid(const std::array<unsigned, 4>& groups);
// The four bytes of an image's IP field: the last group first.
void FieldbusStoreIp(uint8_t* field, const std::array<unsigned, 4>& groups);
// The mask text of an image's IP field (its byte 3 the first group).
UnicodeString FieldbusImageIpText(const uint8_t* field);
// The station data's address, padded: record byte 3 the first group, as
// the Profinet communication page shows it.
UnicodeString FieldbusStationIpText(const PnIdentity& id);
UnicodeString FieldbusStationNameText(const PnIdentity& id);

// ---- 8-bit name fields
// The bytes up to the first zero as text.
UnicodeString FieldbusImageText(const uint8_t* p, unsigned size);
// Zeros, then the low byte of each of the first `size` characters.
void FieldbusStoreText(uint8_t* p, unsigned size, const UnicodeString& text);
// The 12 bytes the USB device list takes as a drive's name: the field's
// bytes up to the first zero or the first one that is not printable, the
// rest zero; never more than 12.
void FieldbusDeviceName(const uint8_t* field, char out[12]);

// ---- bus choice
// The flags word with the bits of a chosen control source: bit 3 := a bus
// is chosen; 1 clears bit 4, 2 sets it; 4 clears bit 6, 6 sets it.
uint16_t FieldbusFlagsForSource(uint16_t flags, uint16_t source);
// The buses a board offers on the live drive, by control source, and the
// item the flags select. boardKnown false: the page counts the board as
// absent (an unknown code, or Profibus where it is not offered).
struct FieldbusBusItems {
  std::vector<int> sources;
  int selected = 0;
  bool boardKnown = true;
};
// ioSelect: an input chooses between bus and terminals, so the terminals'
// item is left out on boards 1 and 4.
FieldbusBusItems FieldbusBusItemsOf(uint8_t board, uint16_t flags, bool ioSelect, bool profibusOffered);
