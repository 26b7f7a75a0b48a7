// What the two Ethernet pages (the Ethernet connection page and the drive
// IP settings page) compute without windows: the IP texts of their masked
// edits, the checked store of an address field, the texts of the drive
// grid, the status bar and the Ethernet firmware state, and their captions
// in the four languages.
//
// IP texts: the edits use the mask "!999.999.999.999;1; ", so a text is 15
// characters, four groups of three at positions 0, 4, 8 and 12 with blanks
// for missing digits ("192.168.  1. 10"). The image fields of the drive's
// address, mask and gateway (Vc2Fields::kEthIpAddress, kSubnetMask,
// kGateway) hold u32 little-endian values with the first octet in the most
// significant byte; DHCP is bit 7 of Vc2Fields::kFieldbusFlags.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "dict/Vc2Fields.h"
#include "platform/sys/Str.h"

extern const wchar_t* const kEthIpEditMask;

// The four numbers of an IP text: groups up to each dot, blanks skipped,
// digits accumulated, anything else ignored; missing groups are 0. True
// when all four are at most 255.
bool EthParseIpText(const UnicodeString& text, uint16_t n[4]);
// Four numbers right-aligned in three places: "300.  1.  2.  3".
UnicodeString EthIpMaskText(const uint16_t n[4]);
UnicodeString EthIpMaskText(uint32_t fieldValue);
uint32_t EthIpFieldValue(const uint16_t n[4]);

// Image fields of view 0 or 1, under the image lock.
uint32_t EthImageU32(uint8_t view, uint32_t offset);
void EthSetImageU32(uint8_t view, uint32_t offset, uint32_t value);
bool EthImageDhcp(uint8_t view);
void EthSetImageDhcp(uint8_t view, bool on);

// The change rule of a drive IP edit: stores the numbers when all are at
// most 255 (true); otherwise stores nothing (false: the edit turns to the
// warning colour).
bool EthEditIpField(uint8_t view, uint32_t offset, const UnicodeString& text);
// The checked store of a send: refused (false) when a number exceeds 255,
// with `message` "Errore[<field>]:300.  1.  2.  3" (in the UI language)
// and `shown` the numbers as written; otherwise the field is stored and
// `shown` is its new text.
bool EthCheckedStore(uint8_t view, uint32_t offset, const UnicodeString& text, const wchar_t* fieldName,
                     UnicodeString& message, UnicodeString& shown);
// The warning colour of an IP edit holding a number above 255.
constexpr uint32_t kEthWarningColour = 0x0606FF;  // RGB(255, 6, 6) as a TColor

// Texts of the actual address panels ("---.---.---.---" without values).
UnicodeString EthPaddedIp(uint32_t networkOrder);
extern const wchar_t* const kEthNoActualIp;

// The drive grid of the Ethernet page: header row, number column, and for
// rows 1..count the drive's name, address (padded) and MAC.
UnicodeString EthDriveGridCell(int col, int row, const std::vector<DriveListEntry>& drives);

// The Ethernet firmware and controller state of the drive IP settings page.
enum class EthStateColour : uint8_t { Black, Red, Green };
struct EthFirmwareView {
  UnicodeString Version;         // "4.30.07"
  UnicodeString Firmware;        // "-----", "Ethernet inattivo", "Ethernet attivo"
  EthStateColour FirmwareColour;
  UnicodeString Hardware;        // "-----", "Controller ethernet presente" / "... assente"
  EthStateColour HardwareColour;
};
EthFirmwareView EthFirmwareState(uint8_t major, uint8_t minor, uint8_t build, bool controller);

// Captions and messages, four languages each.
namespace ethtxt {
extern const LangText4 Error;             // "Errore" prefix of the checked store
// "Indirizzo IP", the drive-list header; the drive's address field takes
// its caption from its dictionary row.
extern const LangText4 IpAddress;
extern const LangText4 SubnetMask;
extern const LangText4 Gateway;
extern const LangText4 Connection;
extern const LangText4 LocalNetwork;
extern const LangText4 SpecificIp;
extern const LangText4 FromIpData;
extern const LangText4 ByDhcp;
extern const LangText4 IpAddressSetting;
extern const LangText4 DriveIpAddresses;
extern const LangText4 Save;
extern const LangText4 IpData;
extern const LangText4 Number;            // grid header
extern const LangText4 Name;
extern const LangText4 Mac;
extern const LangText4 EthernetFirmware;
extern const LangText4 EthernetHardware;
extern const LangText4 EthernetDown;
extern const LangText4 EthernetActive;
extern const LangText4 ControllerPresent;
extern const LangText4 ControllerAbsent;
extern const LangText4 EthernetPage;      // "Ethernet"
extern const LangText4 IpDrivePage;       // "Impostazione IP drive"
extern const LangText4 DeviceHeld;        // the drive serves another PC
extern const LangText4 SearchHint;        // hint of the page's "List" button
extern const LangText4 NoAdapter;         // a search asked for with no adapter listed
}  // namespace ethtxt

// The message that ends a drive search in which no drive answered: names
// the adapter searched and the wait, and points to the "Specific IP"
// connection (in the UI language).
UnicodeString EthNoDriveAnsweredText(const UnicodeString& adapter, uint32_t waitMs);
