// What the fieldbus settings pages of the drive lines share: the same
// controls and rules on images whose offsets differ (each line gives the
// offsets of its flags and control source: FieldbusLine). The texts of the bus choice and the
// settings groups, the layout blocks, the IP mask text and its four groups
// (stored last group first), the 8-bit name fields, the flag rules of a
// chosen bus, the buses a fieldbus board offers, and the station data the
// Profinet interface reports (links/msg/PnIdentity.h). User-interface thread.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/Messaggi.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PagePattern.h"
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
// A label row `height` high in the page's group and its value panel
// `valueWidth` wide at the row's right; returns the row.
TPanel* FieldbusValueRow(TPageFrame& page, TWinControl* group, int height, TPanel*& value, int valueWidth);
// A row `height` high in the page's group holding, at its right end, the
// flag panel (60 wide) and left of it the box's on/off panel (40 wide, no
// caption), and the check box filling the rest; returns the row.
TPanel* FieldbusCheckRow(TPageFrame& page, TWinControl* group, int height, TCheckBox*& box, TPanel*& onOff,
                         TPanel*& flag);

// ---- IP address
// The four numbers of an IP mask text: four groups of three characters
// separated by single characters; blanks inside a group are skipped.
std::array<unsigned, 4> ParseIpMaskText(const UnicodeString& text);
// "  10.  0.  0.  1" for {10, 0, 0, 1}.
UnicodeString IpMaskText(const std::array<unsigned, 4>& n);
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

// ---- what both pages do with their controls
// The controls both pages build and name alike.
struct FieldbusControls {
  TGroupBox* GroupBox_device_name = nullptr;
  TPanel* Panel_nome = nullptr;
  TEdit* Edit_name = nullptr;
  TPanel* Panel_salva_nome = nullptr;
  TBitBtn* BitBtn_Salva = nullptr;
  TGroupBox* GroupBox_bus_campo = nullptr;
  TPanel* Panel_bus_control_type = nullptr;
  TComboBox* ComboBox_bus_control_type = nullptr;
  TPageControl* PageControl_filed_bus = nullptr;
  TTabSheet* TabSheet_ModBus = nullptr;
  TTabSheet* TabSheet_CanOpen = nullptr;
  TTabSheet* TabSheet_EtherCat = nullptr;
  TTabSheet* TabSheet_Profinet = nullptr;
  TTabSheet* TabSheet_ProfiBus = nullptr;
  TFlowPanel* FlowPanel_mdb_addr_mem = nullptr;
  TPanel* Panel_modbus_bit_rate = nullptr;
  TComboBox* ComboBox_modbus_bit_rate = nullptr;
  TPanel* Panel_modbus_parity = nullptr;
  TComboBox* ComboBox_modbus_parity = nullptr;
  TGroupBox* GroupBox_mdb_alarm_timeout = nullptr;
  TFlowPanel* FlowPanel_mdb_timeout = nullptr;
  TCheckBox* CheckBox_mdb_timeout_enable = nullptr;
  TPanel* Panel_mdb_timeout_enable_on_off = nullptr;
  TFlowPanel* FlowPanel_canbus_node_id = nullptr;
  TPanel* Panel_canopen_bit_rate = nullptr;
  TComboBox* ComboBox_canopen_bit_rate = nullptr;
  TGroupBox* GroupBox_can_alarm_timeout = nullptr;
  TFlowPanel* FlowPanel_can_timeout = nullptr;
  TCheckBox* CheckBox_can_timeout_enable = nullptr;
  TPanel* Panel_can_timeout_enable_on_off = nullptr;
  TFlowPanel* FlowPanel_cfg_station_alias = nullptr;
  TFlowPanel* FlowPanel_profibus_addr = nullptr;
  TGroupBox* GroupBox_Profinet = nullptr;
  TGroupBox* GroupBox_prf_namedev = nullptr;
  TPanel* Panel_prf_namedev = nullptr;
  TEdit* Edit_prf_namedev = nullptr;
  TPanel* Panel_salva_prf_namedev = nullptr;
  TBitBtn* BitBtn_Salva_prf_namedev = nullptr;
  TPanel* Panel_StationName_dat = nullptr;
  TGroupBox* GroupBox_ip_address = nullptr;
  TPanel* Panel_prf_IpAddr = nullptr;
  TMaskEdit* MaskEdit_IpAddr = nullptr;
  TPanel* Panel_salva_prf_ip_address = nullptr;
  TBitBtn* BitBtn_prf_ip_address = nullptr;
  TPanel* Panel_IpAddr = nullptr;
  // Refresh rounds a saved field stays red.
  uint8_t RedCountdown = 0;
};

// Where a line keeps the words both pages show.
struct FieldbusLine {
  uint32_t flags;
  uint32_t mdbParity;
  uint32_t mdbBitRate;
  uint32_t canBitRate;
  uint32_t ipAddr;
};
// A combo whose item index is the word at `offset`: stored and sent when
// it changed.
void FieldbusComboWord(TPageFrame& page, TComboBox* combo, uint32_t offset);
// A time-out check box: its bit of the flags word, sent.
void FieldbusFlagCheckClick(TPageFrame& page, uint32_t flags, unsigned bit, TCheckBox* box, TPanel* onOff);
// The IP mask edit: red while a group is above 255, else stored; its text
// laid out again on leaving and on Enter.
bool FieldbusCheckIp(TPageFrame& page, TMaskEdit* edit, uint32_t ipAddr, bool store);
void FieldbusReformatIp(TMaskEdit* edit);
void FieldbusIpChange(TPageFrame& page, TMaskEdit* edit, uint32_t ipAddr);
void FieldbusIpExit(TPageFrame& page, TMaskEdit* edit);
void FieldbusIpKeyPress(TPageFrame& page, TMaskEdit* edit, wchar_t& key);
// The IP save button: a wrong address is shown and not stored; on the live
// link the address is sent and the text stays red for a while.
void FieldbusIpSaveClick(TPageFrame& page, TMaskEdit* edit, uint32_t ipAddr, uint8_t& redCountdown);
// Once more than `gap` ms after the last time: while a saved text is red,
// count down and then make the red texts black (all three when
// `blackenAll`).
void FieldbusFadeRed(uint32_t& lastTick, uint32_t gap, TEdit* const (&edits)[3], uint8_t& redCountdown,
                     bool blackenAll);
// The bit-rate and parity lists, each on the image's word.
void FieldbusFillWordCombos(TPageFrame& page, const FieldbusLine& at, TComboBox* mdbRate, TComboBox* canRate,
                            TComboBox* parity);

// Texts the two pages set alike; both name these controls the same.
template <class Page>
void FieldbusSharedTexts(Page& p, const FieldbusLine& at) {
  p.GroupBox_bus_campo->Caption = Tx(kFbTxtFieldBus);
  p.Panel_bus_control_type->Caption = Tx(kFbTxtType);
  p.FlowPanel_mdb_addr_mem->Caption = Tx(kFbTxtAddress);
  p.FlowPanel_profibus_addr->Caption = Tx(kFbTxtAddress);
  p.Panel_modbus_bit_rate->Caption = L"Bit-rate[Bits/s]";
  p.Panel_canopen_bit_rate->Caption = L"Bit-rate[Kbits/s]";
  p.FlowPanel_canbus_node_id->Caption = L"Node ID";
  p.Panel_modbus_parity->Caption = Tx(kFbTxtParity);
  p.GroupBox_mdb_alarm_timeout->Caption = Tx(kFbTxtTimeoutAlarm);
  p.GroupBox_can_alarm_timeout->Caption = Tx(kFbTxtTimeoutAlarm);
  p.CheckBox_mdb_timeout_enable->Caption = Tx(kFbTxtTimeoutEnable);
  p.CheckBox_can_timeout_enable->Caption = Tx(kFbTxtTimeoutEnable);
  p.GroupBox_device_name->Caption = Tx(kFbTxtDeviceName);
  p.Edit_name->Hint = L"Max: 12 Bytes";
  p.GroupBox_prf_namedev->Caption = UnicodeString(Tx(kFbTxtDeviceName)) + L"[ProfiNet]";
  p.Edit_prf_namedev->Hint = L"Max: 32 Bytes";
  p.Panel_prf_IpAddr->Caption = Tx(kFbTxtIpAddress);
  for (TBitBtn* b : {p.BitBtn_Salva, p.BitBtn_Salva_prf_namedev, p.BitBtn_prf_ip_address}) b->Caption = Tx(kFbTxtSave);
  FieldbusFillWordCombos(p, at, p.ComboBox_modbus_bit_rate, p.ComboBox_canopen_bit_rate, p.ComboBox_modbus_parity);
}

// The bus words' controls on the image, as both pages load them.
template <class Page>
void FieldbusLoadWords(Page& p, const FieldbusLine& at) {
  const uint16_t flags = p.ImageU16(at.flags);
  p.ComboBox_modbus_parity->ItemIndex = p.ImageU16(at.mdbParity);
  p.ComboBox_modbus_bit_rate->ItemIndex = p.ImageU16(at.mdbBitRate);
  ShowOnOffState(p.CheckBox_mdb_timeout_enable, p.Panel_mdb_timeout_enable_on_off, PageBit(flags, 1));
  p.ComboBox_canopen_bit_rate->ItemIndex = p.ImageU16(at.canBitRate);
  ShowOnOffState(p.CheckBox_can_timeout_enable, p.Panel_can_timeout_enable_on_off, PageBit(flags, 2));
  p.MaskEdit_IpAddr->EditMask = L"!999.999.999.999;1; ";
  p.MaskEdit_IpAddr->Text = FieldbusImageIpText(p.Image() + at.ipAddr);
}
