/*
 * Converts between the address texts the user edits, arrays of four numbers and the 32-bit fields
 * of the two drive images in _VC2, and composes the texts the pages display. A typed text passes
 * through EthParseIpText, then EthIpFieldValue, then EthSetImageU32; the way back is EthImageU32
 * followed by EthIpMaskText. Image bytes are touched only under _VC2.ImageLock, which is held for
 * a single field, so an address and its mask are not updated as one unit.
 */
#include "links/eth/Netutx.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/Utx.h"

const wchar_t* const kEthIpEditMask = L"!999.999.999.999;1; ";
const wchar_t* const kEthNoActualIp = L"---.---.---.---";

namespace {

// Copies at most n bytes and stops at the first zero, so a fixed-size field filled to its last
// byte is still read within its bounds. The step through unsigned char keeps the byte 0xE9 at
// U+00E9, where a signed char would turn it negative.
UnicodeString Widen(const char* p, std::size_t n) {
  UnicodeString w;
  for (std::size_t i = 0; i < n && p[i]; ++i) w += static_cast<wchar_t>(static_cast<unsigned char>(p[i]));
  return w;
}

// Null for a view other than 0 and 1, or when the four bytes would pass the end of the image; the
// last offset accepted is kDriveImageSize - 4. Only a position is computed here, so the callers
// take the lock themselves before they touch the bytes.
uint8_t* ImageField(uint8_t view, uint32_t offset) {
  return (view < 2 && offset + 4 <= kDriveImageSize) ? _VC2.DriveImage[view] + offset : nullptr;
}

}  // namespace

// Fills all four numbers even when it returns false, which lets EthCheckedStore show a refused
// text. An empty text gives four zeros and true; anything after a fourth dot is not looked at.
bool EthParseIpText(const UnicodeString& text, uint16_t n[4]) {
  // Groups end at the dots: the same as the four places of the masked
  // text, and also right for a text whose blanks were left out.
  bool ok = true;
  std::size_t i = 0;
  for (int g = 0; g < 4; ++g) {
    unsigned v = 0;
    for (; i < text.size() && text[i] != L'.'; ++i) {
      const wchar_t c = text[i];
      // The limit ends the accumulation after six significant digits, so v cannot overflow however
      // long the text is: "1234567" ends as 123456.
      if (c >= L'0' && c <= L'9' && v < 100000) v = v * 10 + static_cast<unsigned>(c - L'0');
    }
    if (i < text.size()) ++i;  // the dot
    // Clamped, because a plain cast to 16 bits would turn 65536 into 0. The range test that
    // follows uses v itself.
    n[g] = static_cast<uint16_t>(v > 0xFFFF ? 0xFFFF : v);
    if (v > 255) ok = false;
  }
  return ok;
}

UnicodeString EthIpMaskText(const uint16_t n[4]) {
  char buf[20] = {};
  FormatIpMaskText(n[0], n[1], n[2], n[3], buf, sizeof buf);
  return Widen(buf, sizeof buf);
}

// Expects the layout of the image fields: 0xC0A8010A gives "192.168.  1. 10". Addresses in network
// order go through EthPaddedIp instead.
UnicodeString EthIpMaskText(uint32_t v) {
  const uint16_t n[4] = {static_cast<uint16_t>(v >> 24), static_cast<uint16_t>((v >> 16) & 0xFF),
                         static_cast<uint16_t>((v >> 8) & 0xFF), static_cast<uint16_t>(v & 0xFF)};
  return EthIpMaskText(n);
}

// The masks keep a number from spilling into its neighbour, but 300 would become 44, so the
// callers here go on only after EthParseIpText returned true.
uint32_t EthIpFieldValue(const uint16_t n[4]) {
  return (static_cast<uint32_t>(n[0] & 0xFF) << 24) | (static_cast<uint32_t>(n[1] & 0xFF) << 16) |
         (static_cast<uint32_t>(n[2] & 0xFF) << 8) | (n[3] & 0xFFu);
}

// A field outside the image reads as 0, which a caller cannot tell from a stored 0.0.0.0.
uint32_t EthImageU32(uint8_t view, uint32_t offset) {
  const uint8_t* p = ImageField(view, offset);
  if (!p) return 0;
  uint32_t v;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // memcpy, because the offset need not be a multiple of four. The bytes are taken in the PC's own
  // order, which matches the image's fields on a little-endian PC.
  std::memcpy(&v, p, 4);
  return v;
}

// A write outside the image is dropped silently; EthEditIpField and EthCheckedStore still return
// true then.
void EthSetImageU32(uint8_t view, uint32_t offset, uint32_t value) {
  uint8_t* p = ImageField(view, offset);
  if (!p) return;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(p, &value, 4);
}

bool EthImageDhcp(uint8_t view) {
  if (view >= 2) return false;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return (_VC2.DriveImage[view][Vc2Fields::kFieldbusFlags.offset] & 0x80) != 0;
}

void EthSetImageDhcp(uint8_t view, bool on) {
  if (view >= 2) return;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  uint8_t& b = _VC2.DriveImage[view][Vc2Fields::kFieldbusFlags.offset];
  // The other seven bits are kept: 0x05 becomes 0x85 when switched on and 0x05 again when switched
  // off. The lock spans the read and the write, so a change to a neighbouring bit made under the
  // same lock is not lost.
  b = static_cast<uint8_t>(on ? (b | 0x80) : (b & 0x7F));
}

// Leaves the text as typed, unlike EthCheckedStore, which hands back a reformatted one. Since
// missing groups count as 0, a half-typed "192.168" already stores 192.168.0.0.
bool EthEditIpField(uint8_t view, uint32_t offset, const UnicodeString& text) {
  uint16_t n[4];
  if (!EthParseIpText(text, n)) return false;
  EthSetImageU32(view, offset, EthIpFieldValue(n));
  return true;
}

bool EthCheckedStore(uint8_t view, uint32_t offset, const UnicodeString& text, const wchar_t* fieldName,
                     UnicodeString& message, UnicodeString& shown) {
  uint16_t n[4];
  const bool ok = EthParseIpText(text, n);
  // Formatted before the result is tested, because the refusal needs the text for its message and
  // the success returns it as the field's new text.
  shown = EthIpMaskText(n);
  if (!ok) {
    message = UnicodeString(Tx(ethtxt::Error)) + L"[" + fieldName + L"]:" + shown;
    return false;
  }
  message.clear();
  EthSetImageU32(view, offset, EthIpFieldValue(n));
  return true;
}

UnicodeString EthPaddedIp(uint32_t networkOrder) {
  char buf[20] = {};
  FormatIpAddressPadded(networkOrder, buf, sizeof buf);
  return Widen(buf, sizeof buf);
}

UnicodeString EthDriveGridCell(int col, int row, const std::vector<DriveListEntry>& drives) {
  if (row == 0) {
    switch (col) {
      case 0: return Tx(ethtxt::Number);
      case 1: return Tx(ethtxt::Name);
      case 2: return Tx(ethtxt::IpAddress);
      case 3: return Tx(ethtxt::Mac);
      default: return L"";
    }
  }
  // Answered before the list is consulted, so row 1 shows its number even while no drive is
  // listed.
  if (col == 0) return std::to_wstring(row);
  if (row < 1 || static_cast<std::size_t>(row) > drives.size()) return L"";
  // Row 0 is the header, so row 1 shows drives[0].
  const DriveListEntry& d = drives[static_cast<std::size_t>(row - 1)];
  switch (col) {
    case 1: return Widen(d.Name, sizeof d.Name);
    case 2: return EthPaddedIp(d.Address);
    case 3: {
      char buf[20] = {};
      FormatMacAddress(d.Mac, buf, sizeof buf);
      return Widen(buf, sizeof buf);
    }
    default: return L"";
  }
}

EthFirmwareView EthFirmwareState(uint8_t major, uint8_t minor, uint8_t build, bool controller) {
  EthFirmwareView v;
  wchar_t buf[24];
  // The longest result, "255.255.255", takes 11 characters and fits the buffer with room to spare.
  std::swprintf(buf, 24, L"%u.%02u.%02u", major, minor, build);
  v.Version = buf;
  // Compared as a pair, as every firmware test: 5.00 is past 4.30.
  const bool old = !FirmwareAtLeast(major, minor, 4, 30);
  // Tested before the age, because 0.00.00 also lies below 4.30 and would otherwise be shown in
  // red as inactive.
  if (major == 0 && minor == 0 && build == 0) {
    v.Firmware = L"-----";
    v.FirmwareColour = EthStateColour::Black;
  } else if (old) {
    v.Firmware = Tx(ethtxt::EthernetDown);
    v.FirmwareColour = EthStateColour::Red;
  } else {
    v.Firmware = Tx(ethtxt::EthernetActive);
    v.FirmwareColour = EthStateColour::Green;
  }
  // Below 4.30 the controller argument is ignored and the hardware shows dashes.
  if (old) {
    v.Hardware = L"-----";
    v.HardwareColour = EthStateColour::Black;
  } else {
    v.Hardware = Tx(controller ? ethtxt::ControllerPresent : ethtxt::ControllerAbsent);
    v.HardwareColour = controller ? EthStateColour::Green : EthStateColour::Red;
  }
  return v;
}

namespace ethtxt {
// Each table holds Italian, English, French and Chinese in that order. The header must stay
// included: its extern declarations give these constants external linkage, which a const at
// namespace scope lacks by default.
const LangText4 Error = {{L"Errore", L"Error", L"Erreur", L"错误"}};
const LangText4 IpAddress = {{L"Indirizzo IP", L"IP address", L"Adresse IP", L"IP 地址"}};
const LangText4 SubnetMask = {{L"Subnet mask", L"Subnet mask", L"Subnet mask", L"Subnet mask"}};
const LangText4 Gateway = {{L"Gateway", L"Gateway", L"Gateway", L"Gateway"}};
const LangText4 Connection = {{L"Connessione", L"Connection", L"Connexion", L"连接"}};
const LangText4 LocalNetwork = {{L"Rete locale", L"Local network", L"Réseau local", L"局域网"}};
// Quoted, like Connection, by EthNoDriveAnsweredText, so a new caption changes that message too.
const LangText4 SpecificIp = {{L"IP specifico", L"Specific IP", L"IP spécifique", L"具体IP"}};
const LangText4 FromIpData = {
    {L"Impostazione da dati IP", L"Setting from IP data", L"Réglage par données IP", L"根据IP数据设置"}};
const LangText4 ByDhcp = {{L"Impostazione da DHCP", L"Setting by DHCP", L"Réglage par DHCP", L"通过DHCP设置"}};
const LangText4 IpAddressSetting = {
    {L"Impostazione indirizzo IP", L"IP address setting", L"Réglage de l'adresse IP", L"IP地址设置"}};
const LangText4 DriveIpAddresses = {
    {L"Drive IP addresses", L"Drive IP addresses", L"Drive IP addresses", L"Drive IP addresses"}};
const LangText4 Save = {{L"Salva", L"Save", L"Enregistrer", L"保存"}};
const LangText4 IpData = {{L"Dati IP", L"IP data", L"Données IP", L"IP数据"}};
const LangText4 Number = {{L"N°", L"N°", L"N°", L"N°"}};
const LangText4 Name = {{L"Nome", L"Name", L"Nom", L"名称"}};
const LangText4 Mac = {{L"MAC", L"MAC", L"MAC", L"MAC"}};
const LangText4 EthernetFirmware = {
    {L"Firmware ethernet", L"Firmware ethernet", L"Firmware ethernet", L"Firmware ethernet"}};
const LangText4 EthernetHardware = {
    {L"Hardware ethernet", L"Hardware ethernet", L"Hardware ethernet", L"Hardware ethernet"}};
const LangText4 EthernetDown = {{L"Ethernet inattivo", L"Ethernet down", L"Ethernet inactif", L"以太网未激活"}};
const LangText4 EthernetActive = {{L"Ethernet attivo", L"Active Ethernet", L"Ethernet actif", L"以太网已激活"}};
const LangText4 ControllerPresent = {{L"Controller ethernet presente", L"Ethernet controller present",
                                      L"Contrôleur Ethernet présent", L"以太网控制器存在"}};
const LangText4 ControllerAbsent = {
    {L"Controller ethernet assente", L"No ethernet controller", L"Pas de contrôleur Ethernet", L"无以太网控制器"}};
const LangText4 EthernetPage = {{L"Ethernet", L"Ethernet", L"Ethernet", L"Ethernet"}};
const LangText4 IpDrivePage = {
    {L"Impostazione IP drive", L"IP drive setting", L"Réglage IP du drive", L"驱动器IP设置"}};
const LangText4 DeviceHeld = {{L"Dispositivo già connesso con un altro utente",
                               L"Device already connected with another user",
                               L"Appareil déjà connecté à un autre utilisateur", L"设备已被其他用户连接"}};
const LangText4 SearchHint = {{L"Cerca i drive sulla rete locale", L"Search the local network for drives",
                               L"Rechercher les variateurs sur le réseau local", L"在局域网中搜索驱动器"}};
const LangText4 NoAdapter = {{L"Nessuna scheda di rete trovata.\nCollegare il PC alla rete del drive e riprovare.",
                              L"No network adapter found.\nConnect the PC to the drive's network and try again.",
                              L"Aucune carte réseau trouvée.\nConnectez le PC au réseau du variateur et réessayez.",
                              L"未找到网络适配器。\n请将电脑连接到驱动器所在的网络后重试。"}};
}  // namespace ethtxt

UnicodeString EthNoDriveAnsweredText(const UnicodeString& adapter, uint32_t waitMs) {
  // Sentences around the adapter, the wait and the two captions of the
  // page, so that the message names what the user sees there.
  static const LangText4 kHead = {{L"Nessun drive ha risposto sulla scheda di rete ",
                                   L"No drive answered on the network adapter ",
                                   L"Aucun variateur n'a répondu sur la carte réseau ", L"网络适配器 "}};
  static const LangText4 kWithin = {{L" entro ", L" within ", L" en ", L" 在 "}};
  static const LangText4 kMs = {{L" ms.", L" ms.", L" ms.", L" 毫秒内没有驱动器应答。"}};
  // The quotation mark opened at the end of this piece is closed at the start of kIn, which opens
  // the next one for kTail to close. Change the three together, in every language.
  static const LangText4 kCheck = {{L"\nControllare il cavo e la scheda scelta, oppure scegliere \"",
                                    L"\nCheck the cable and the chosen adapter, or choose \"",
                                    L"\nVérifiez le câble et la carte choisie, ou choisissez « ",
                                    L"\n请检查电缆和所选适配器，或在“"}};
  static const LangText4 kIn = {{L"\" in \"", L"\" under \"", L" » dans « ", L"”中选择“"}};
  static const LangText4 kTail = {{L"\" e digitare l'indirizzo IP del drive.", L"\" and type the drive's IP address.",
                                   L" » et saisissez l'adresse IP du variateur.", L"”并输入驱动器的IP地址。"}};
  // Index 3 is the Chinese column of the tables. Its kHead only names the adapter; "no drive
  // answered" comes after the wait, in kMs.
  const bool zh = UiLang() == 3;
  UnicodeString t =
      UnicodeString(Tx(kHead)) + L"\"" + adapter + L"\"" + Tx(kWithin) + std::to_wstring(waitMs) + Tx(kMs) + Tx(kCheck);
  // Chinese names the combo first ("in Connection choose Specific IP").
  t += zh ? UnicodeString(Tx(ethtxt::Connection)) : UnicodeString(Tx(ethtxt::SpecificIp));
  t += Tx(kIn);
  t += zh ? UnicodeString(Tx(ethtxt::SpecificIp)) : UnicodeString(Tx(ethtxt::Connection));
  t += Tx(kTail);
  return t;
}
