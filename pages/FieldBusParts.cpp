/*
 * Holds the texts, tables and free functions with which fieldbus pages move values between
 * controls and the bytes of an image. The functions keep no state: page, offsets and countdown
 * come in as arguments. An address goes from mask text to four numbers, is checked against 255 and
 * is stored as four bytes in reverse order; IpMaskText leads back to text. FieldbusFlagsForSource
 * puts the bus choice into the flags word and FieldbusBusItemsOf reads it again, so both must
 * agree on bits 3, 4 and 6. Values are stored in the image before they are sent.
 */
#include "pages/FieldBusParts.h"

#include <cstring>

#include "core/Utx.h"
#include "core/forms/WindowParts.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/PnIdentity.h"
#include "links/msg/PrfIdent.h"
#include "pages/PageBlocks.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Forms.h"

// Indexed by control source, so moving an entry would title the wrong bus. Each entry holds
// Italian, English, French and Chinese in that order.
const LangText4 kFieldbusSources[7] = {
    {{L"Controllo Input/OutPut", L"Remote Input/OutPut", L"Contrôle Entrées/Sorties", L"输入/输出控制"}},
    {{L"Controllo Remoto ModBus", L"ModBus Remote Control", L"Contrôle à distance ModBus", L"ModBus 远程控制"}},
    {{L"Controllo Remoto CanOpen", L"CanOpen Remote Control", L"Contrôle à distance CanOpen", L"CanOpen 远程控制"}},
    {{L"Controllo Remoto EtherCat", L"EtherCat Remote Control", L"Contrôle à distance EtherCat", L"EtherCat 远程控制"}},
    {{L"Controllo Remoto Profinet", L"Profinet Remote Control", L"Contrôle à distance Profinet", L"Profinet 远程控制"}},
    {{L"Controllo Remoto Profibus", L"Profibus Remote Control", L"Contrôle à distance Profibus", L"Profibus 远程控制"}},
    {{L"Controllo Remoto Ethernet IP", L"Ethernet IP Remote Control", L"Contrôle à distance Ethernet IP",
      L"Ethernet IP 远程控制"}}};
const LangText4 kFbTxtFieldBus = {{L"Bus di Campo", L"Field Bus", L"Bus de terrain", L"现场总线"}};
const LangText4 kFbTxtType = {{L"Tipo", L"Type", L"Type", L"类型"}};
const LangText4 kFbTxtAddress = {{L"Indirizzo", L"Address", L"Adresse", L"地址"}};
const LangText4 kFbTxtParity = {{L"Bit Parità", L"Parity Bit", L"Bit de parité", L"奇偶校验位"}};
// The position is the stored parity word: 0 none, 1 odd, 2 even.
const LangText4 kFbTxtParities[3] = {{{L"No-Parità", L"No-Parity", L"Sans parité", L"无校验"}},
                                     {{L"Dispari", L"Odd", L"Impaire", L"奇校验"}},
                                     {{L"Pari", L"Even", L"Paire", L"偶校验"}}};
const LangText4 kFbTxtTimeoutAlarm = {{L"Allarme Timeout", L"Timeout Alarm", L"Alarme timeout", L"超时报警"}};
const LangText4 kFbTxtTimeoutEnable = {{L"Abilita Timeout", L"Timeout Enable", L"Activer timeout", L"启用超时"}};
const LangText4 kFbTxtDeviceName = {{L"Nome dispositivo", L"Device name", L"Nom d'appareil", L"设备名称"}};
const LangText4 kFbTxtIpAddress = {{L"Indirizzo IP", L"IP address", L"Adresse IP", L"IP 地址"}};
const LangText4 kFbTxtSave = {{L"Salva", L"Save", L"Enregist.", L"保存"}};
const LangText4 kFbTxtAttention = {{L"Attenzione", L"Attention", L"Attention", L"注意"}};
// These are bits per second, the CAN rates below kilobits. A stored 5 means 115200 here and 250
// there; inserting a rate would shift the meaning of those after it.
const unsigned kFieldbusModbusRates[6] = {9600, 14400, 19200, 38400, 57600, 115200};
const unsigned kFieldbusCanRates[9] = {10, 20, 50, 100, 125, 250, 500, 800, 1000};

TPanel* FieldbusPlain(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  return NewPlainPanel(owner, parent, left, top, width, height);
}

TPanel* FieldbusValueRow(TPageFrame& page, TWinControl* group, int height, TPanel*& value, int valueWidth) {
  TPanel* row = page.NewRowPanel(group, height);
  value = NewValuePanel(&page, row, valueWidth);
  return row;
}

TPanel* FieldbusCheckRow(TPageFrame& page, TWinControl* group, int height, TCheckBox*& box, TPanel*& onOff,
                         TPanel*& flag) {
  TPanel* row = page.NewRowPanel(group, height);
  // Right-aligned before the on/off panel, so it takes the outer edge.
  flag = page.NewFlagPanel(row, 60);
  flag->Align = alRight;
  onOff = new TPanel(&page);
  onOff->Parent = row;
  onOff->Align = alRight;
  onOff->Width = 40;
  onOff->BevelOuter = bvNone;
  onOff->Caption = L"";
  box = new TCheckBox(&page);
  box->Parent = row;
  // Takes what the two right-aligned panels leave, the row's width less 100 pixels.
  box->Align = alClient;
  return row;
}

TPanel* FieldbusValue(TComponent* owner, TWinControl* parent, int left, int top) {
  TPanel* p = FieldbusPlain(owner, parent, left, top, 70, 22);
  p->BevelOuter = bvLowered;
  p->ParentColor = false;
  p->Color = clWhite;
  p->Alignment = taRightJustify;
  p->Font->Style = TFontStyles() << fsBold;
  return p;
}

TComboBox* FieldbusCombo(TComponent* owner, TWinControl* parent, int left, int width) {
  return NewListCombo(owner, parent, left, 2, width);
}

TGroupBox* FieldbusGroup(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  auto* g = new TGroupBox(owner);
  g->Parent = parent;
  g->SetBounds(left, top, width, height);
  g->Font->Name = L"Arial";
  // A negative height is the character height in pixels, without the internal leading.
  g->Font->Height = -13;
  return g;
}

TBitBtn* FieldbusSaveButton(TComponent* owner, TWinControl* parent) {
  auto* b = new TBitBtn(owner);
  b->Parent = parent;
  // A default size; NewTextRow replaces it when the layout gives the button a width.
  b->SetBounds(0, 0, 80, 26);
  return b;
}

std::array<unsigned, 4> ParseIpMaskText(const UnicodeString& text) {
  std::array<unsigned, 4> out{};
  for (size_t g = 0; g < 4; ++g) {
    unsigned v = 0;
    for (size_t i = g * 4; i < g * 4 + 3 && i < text.size(); ++i) {
      const wchar_t ch = text[i];
      if (ch >= L'0' && ch <= L'9') v = v * 10 + static_cast<unsigned>(ch - L'0');
    }
    out[g] = v;
  }
  return out;
}

UnicodeString IpMaskText(const std::array<unsigned, 4>& n) {
  // Four groups of three characters, three separators and the closing zero take 16 bytes.
  char buf[20];
  FormatIpMaskText(static_cast<uint16_t>(n[0]), static_cast<uint16_t>(n[1]), static_cast<uint16_t>(n[2]),
                   static_cast<uint16_t>(n[3]), buf, sizeof buf);
  UnicodeString s;
  for (const char* p = buf; *p; ++p) s += static_cast<wchar_t>(*p);
  return s;
}

bool FieldbusIpValid(const std::array<unsigned, 4>& groups) {
  for (unsigned v : groups)
    if (v > 255) return false;
  return true;
}

void FieldbusStoreIp(uint8_t* field, const std::array<unsigned, 4>& groups) {
  for (unsigned i = 0; i < 4; ++i) field[3 - i] = static_cast<uint8_t>(groups[i]);
}

UnicodeString FieldbusImageIpText(const uint8_t* field) {
  return IpMaskText({field[3], field[2], field[1], field[0]});
}

UnicodeString FieldbusStationIpText(const PnIdentity& id) { return UnicodeString(PnAddressText(id.Ip).c_str()); }

UnicodeString FieldbusStationNameText(const PnIdentity& id) {
  UnicodeString name;
  // The step through uint8_t prevents sign extension where char is signed: byte 0xE0 becomes
  // character 0x00E0 and not 0xFFE0.
  for (const char* p = id.StationName; *p; ++p) name += static_cast<wchar_t>(static_cast<uint8_t>(*p));
  return name;
}

UnicodeString FieldbusImageText(const uint8_t* p, unsigned size) {
  UnicodeString s;
  // The size limit comes first, so a completely filled field without a closing zero is not read
  // past its end.
  for (unsigned i = 0; i < size && p[i]; ++i) s += static_cast<wchar_t>(p[i]);
  return s;
}

void FieldbusStoreText(uint8_t* p, unsigned size, const UnicodeString& text) {
  // Clearing first removes the tail of a longer old text: "AB" stored over "MOTOR1" leaves A, B
  // and zeros.
  std::memset(p, 0, size);
  for (unsigned i = 0; i < size && i < text.size(); ++i) p[i] = static_cast<uint8_t>(text[i] & 0xFF);
}

// `out` is a fixed block and not a C string: with 12 printable bytes it has no closing zero.
void FieldbusDeviceName(const uint8_t* field, char out[12]) {
  std::memset(out, 0, 12);
  for (unsigned i = 0; i < 12; ++i) {
    const uint8_t b = field[i];
    // Leaves out the control codes below 0x20 and the range 0x7F to 0x9F; accented Latin letters
    // from 0xA0 up pass.
    const bool printable = (b >= 0x20 && b < 0x7F) || b >= 0xA0;
    if (!printable) break;
    out[i] = static_cast<char>(b);
  }
}

// Bits 4 and 6 change only for the buses they tell apart and otherwise keep their value. From
// flags 0, kBusEtherNetIp sets bits 3 and 6, giving 0x48; kBusIo then clears only bit 3, giving
// 0x40.
uint16_t FieldbusFlagsForSource(uint16_t flags, uint16_t source) {
  auto with = [](uint16_t w, unsigned bit, bool on) {
    return static_cast<uint16_t>(on ? (w | (1u << bit)) : (w & ~(1u << bit)));
  };
  flags = with(flags, 3, source != kBusIo);
  if (source == kBusModbus) flags = with(flags, 4, false);
  if (source == kBusCanOpen) flags = with(flags, 4, true);
  if (source == kBusProfinet) flags = with(flags, 6, false);
  if (source == kBusEtherNetIp) flags = with(flags, 6, true);
  return flags;
}

FieldbusBusItems FieldbusBusItemsOf(uint8_t board, uint16_t flags, bool ioSelect, bool profibusOffered) {
  FieldbusBusItems r;
  const bool bus = (flags & (1u << 3)) != 0;
  switch (board) {
    case 1:
    case 4: {
      // The bit that separates the board's two buses, the same one that FieldbusFlagsForSource
      // sets.
      const unsigned bit = board == 1 ? 4 : 6;
      if (!ioSelect) r.sources.push_back(0);
      r.sources.push_back(board == 1 ? 1 : 4);
      r.sources.push_back(board == 1 ? 2 : 6);
      const int pick = (flags & (1u << bit)) != 0 ? 1 : 0;
      // Without the terminals' item the buses start at index 0, otherwise at 1. Board 4 with flags
      // 0x48 gives {0, 4, 6} and item 2, or {4, 6} and item 1 with ioSelect.
      r.selected = ioSelect ? pick : (bus ? 1 + pick : 0);
      break;
    }
    case 2:
      r.sources.push_back(0);
      if (profibusOffered) {
        r.sources.push_back(5);
        r.selected = bus ? 1 : 0;
      } else {
        r.boardKnown = false;
      }
      break;
    case 3:
      r.sources.push_back(0);
      r.sources.push_back(3);
      r.selected = bus ? 1 : 0;
      break;
    default:
      r.sources.push_back(0);
      r.boardKnown = false;
      break;
  }
  return r;
}

void FieldbusComboWord(TPageFrame& page, TComboBox* combo, uint32_t offset) {
  // An index of -1 means no selection and would be stored as 65535.
  if (!page.Ready() || combo->ItemIndex < 0) return;
  const uint16_t v = static_cast<uint16_t>(combo->ItemIndex);
  if (v == page.ImageU16(offset)) return;
  // The image must change before the send, which is given only the offset.
  page.SetImageU16(offset, v);
  page.SendIfLive(offset);
}

// Reads the whole word and puts it back with one bit replaced, as the bus choice lives in the same
// word.
void FieldbusFlagCheckClick(TPageFrame& page, uint32_t flags, unsigned bit, TCheckBox* box, TPanel* onOff) {
  if (!page.Ready()) return;
  page.SetImageU16(flags, PageWithBit(page.ImageU16(flags), bit, ReadOnOffState(box, onOff)));
  page.SendIfLive(flags);
}

bool FieldbusCheckIp(TPageFrame& page, TMaskEdit* edit, uint32_t ipAddr, bool store) {
  // EditText holds the mask's separators and blanks, which keeps the groups at the positions the
  // parser expects.
  const auto n = ParseIpMaskText(edit->EditText);
  if (!FieldbusIpValid(n)) return false;
  if (store) FieldbusStoreIp(page.Image() + ipAddr, n);
  return true;
}

// Only the layout changes: a group above 255 stays as typed, so the user can correct it.
void FieldbusReformatIp(TMaskEdit* edit) { edit->Text = IpMaskText(ParseIpMaskText(edit->EditText)); }

// While the text is red the image keeps the last valid address.
void FieldbusIpChange(TPageFrame& page, TMaskEdit* edit, uint32_t ipAddr) {
  if (!page.Ready()) return;
  edit->Font->Color = FieldbusCheckIp(page, edit, ipAddr, true) ? clBlack : kFieldbusRed;
}

void FieldbusIpExit(TPageFrame& page, TMaskEdit* edit) {
  if (!page.Ready()) return;
  FieldbusReformatIp(edit);
}

void FieldbusIpKeyPress(TPageFrame& page, TMaskEdit* edit, wchar_t& key) {
  if (key != L'\r') return;
  // A key set to 0 is dropped by the VCL, so Enter is not passed on to the edit; this happens even
  // when the page is not ready.
  key = 0;
  if (page.Ready()) FieldbusReformatIp(edit);
}

void FieldbusIpSaveClick(TPageFrame& page, TMaskEdit* edit, uint32_t ipAddr, uint8_t& redCountdown) {
  if (!FieldbusCheckIp(page, edit, ipAddr, false)) {
    const UnicodeString text = IpMaskText(ParseIpMaskText(edit->EditText));
    Application->MessageBox(UnicodeString(L"IP address Error: ") + text, Tx(kFbTxtAttention), MB_OK);
    edit->Text = text;
    return;
  }
  // Stored before the link is tested, so a valid address reaches the image even when it cannot be
  // sent.
  FieldbusCheckIp(page, edit, ipAddr, true);
  FieldbusReformatIp(edit);
  if (page.ViewIndex != 0 || !LinkFlagTest(0, LF0_LINK_UP)) return;
  // Set after the text was laid out again, because setting the text can raise OnChange, whose
  // handler colours a valid address black.
  edit->Font->Color = kFieldbusRed;
  redCountdown = kFieldbusRedCycles;
  page.SendIfLive(ipAddr);
}

void FieldbusFadeRed(uint32_t& lastTick, uint32_t gap, TEdit* const (&edits)[3], uint8_t& redCountdown,
                     bool blackenAll) {
  const uint32_t now = GetTickCount();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 it gives
  // 10.
  if (static_cast<uint32_t>(now - lastTick) <= gap) return;
  lastTick = now;
  bool red = false;
  for (TEdit* e : edits) red = red || e->Font->Color == kFieldbusRed;
  // With no red text the countdown is left alone, but lastTick has moved on, so the first count
  // after a save can come sooner than a full gap.
  if (!red) return;
  // Starting from 8, eight passes count down to 0 and the ninth turns the texts black.
  if (redCountdown == 0) {
    for (TEdit* e : edits)
      if (blackenAll || e->Font->Color == kFieldbusRed) e->Font->Color = clBlack;
  } else {
    --redCountdown;
  }
}

// Clearing a list loses its selection, so each index is set again from the image once the items
// are back. A Modbus word of 3 selects 38400.
void FieldbusFillWordCombos(TPageFrame& page, const FieldbusLine& at, TComboBox* mdbRate, TComboBox* canRate,
                            TComboBox* parity) {
  mdbRate->Items->Clear();
  for (unsigned r : kFieldbusModbusRates) mdbRate->Items->Add(std::to_wstring(r));
  mdbRate->ItemIndex = page.ImageU16(at.mdbBitRate);
  canRate->Items->Clear();
  for (unsigned r : kFieldbusCanRates) canRate->Items->Add(std::to_wstring(r));
  canRate->ItemIndex = page.ImageU16(at.canBitRate);
  parity->Items->Clear();
  for (const LangText4& p : kFbTxtParities) parity->Items->Add(Tx(p));
  parity->ItemIndex = page.ImageU16(at.mdbParity);
}
