/*
 * Shows the drive's sensor-format record as text, with every value panel filled from one decoded
 * copy of the image. ShowFields does the decoding and is the single place that writes values;
 * LoadPage, TextsPage and PageRefresh call it. On view 0, PageRefresh compares the polled
 * read-back with the shown bytes, copies it over them on a difference, and only then calls
 * ShowFields. Captions come from TextsPage, which needs the controls the constructor built.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_SensorFormat.h"

#include <cstring>
#include <span>

#include "core/Messaggi.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageWidgets.h"
#include "vc2/fieldbus/profi/Vc2PrfSensorRows.h"
#include "vc2/main/logic/PrfDrvRecords.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/control/Vc2StatePage.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtSensorFormat = {{L"Formato sensore", L"Sensor format", L"Format du capteur", L"传感器格式"}};
const LangText4 kTxtHeader = {{L"Intestazione", L"Header", L"En-tête", L"标题"}};
const LangText4 kTxtSensorType = {{L"Tipo Sensore", L"Sensor Type", L"Type de capteur", L"传感器类型"}};
const LangText4 kTxtResolution = {
    {L"Risoluzione sensore", L"Sensor resolution", L"Résolution capteur", L"传感器分辨率"}};
const LangText4 kTxtShift1 = {{L"Fattore Shift (Gx_XIST1)", L"Shift factor (Gx_XIST1)",
                               L"Facteur de décalage (Gx_XIST1)", L"移位系数 (Gx_XIST1)"}};
const LangText4 kTxtShift2 = {{L"Fattore Shift (Gx_XIST2)", L"Shift factor (Gx_XIST3)",
                               L"Facteur de décalage (Gx_XIST2)", L"移位系数 (Gx_XIST2)"}};
const LangText4 kTxtRevolutions = {{L"Giri assoluti determinabili", L"Determinable absolute revolutions",
                                    L"Tours absolus déterminables", L"可确定的绝对圈数"}};
const LangText4 kTxtHeaderFields[4] = {
    {{L"Versione struttura(Numero meno significativo)", L"Version structure (Least significant number)",
      L"Version de structure (chiffre de poids faible)", L"结构版本（低位数）"}},
    {{L"Versione struttura(Numero più significativo)", L"Version structure(Most significant number)",
      L"Version de structure (chiffre de poids fort)", L"结构版本（高位数）"}},
    {{L"Numero di sensori descritti", L"Number of described sensors", L"Nombre de capteurs décrits",
      L"描述的传感器数量"}},
    {{L"Numero degli indici assegnati", L"Number of the assigned indices", L"Nombre d'indices attribués",
      L"分配的索引数量"}}};
// Entry i belongs to entry i of kTxtHeaderFields and to panel i of header[] in TextsPage, so the
// three must keep one order.
const wchar_t* const kHeaderBits[4] = {L"[Bits: 0÷3] ", L"[Bits: 4÷7] ", L"[Bits: 8÷11] ", L"[Bits: 12÷15] "};
// Indexed by row, not by bit number: entry b describes bit kPrfSensorTypeBits[b], so entry 3 is
// the text for bit 29.
const LangText4 kTxtTypeBits[6] = {
    {{L"Sensore: rotarivo/lineare", L"Sensor: rotary/linear", L"Capteur : rotatif/linéaire", L"传感器：旋转/直线"}},
    {{L"Risoluzione fine: relativa/assoluta", L"Fine resolution: relative/absolute",
      L"Résolution fine : relative/absolue", L"精细分辨率：相对/绝对"}},
    {{L"Informazioni assolute a 64 bit disponibili", L"64 Bit absolute information available",
      L"Informations absolues 64 bits disponibles", L"64 位绝对信息可用"}},
    {{L"Struttura (parcheggio a stato normale): statica/cambia", L"Structure (parking to state normal): static/change",
      L"Structure (stationnement à état normal) : statique/change", L"结构（驻留到正常状态）：静态/变化"}},
    {{L"Modo validità", L"Validity mode", L"Mode de validité", L"有效性模式"}},
    {{L"Validità", L"Validity", L"Validité", L"有效性"}}};
// The two states of bits 0 and 1; the other bits show "0" or "1".
const LangText4 kTxtBit0[2] = {{{L"0-Rotativo", L"0 Rotary", L"0 Rotatif", L"0 旋转"}},
                               {{L"1-Lineare", L"1 Linear", L"1 Linéaire", L"1 直线"}}};
const LangText4 kTxtBit1[2] = {{{L"0-Relativa", L"0 Relative", L"0 Relative", L"0 相对"}},
                               {{L"1 Assoluta", L"1 Absolute", L"1 Absolue", L"1 绝对"}}};

// One list object serves every instance of the page, which is why only view 0 resolves and updates
// it. A field missing here would still be decoded by ShowFields but would never be refreshed from
// the drive.
Vc2WatchList g_list{PageImg(kSensorFormatHeader),
                    PageImg(kSensorType_7912),
                    PageImg(kSensorResolution_7916),
                    PageImg(kShiftFactorGxXIST1_7920),
                    PageImg(kShiftFactorGxXIST3_7924),
                    PageImg(kDeterminableAbsoluteRevolutions_7928),
                    PageImg(kSensorType_7952),
                    PageImg(kSensorResolution_7956),
                    PageImg(kShiftFactorGxXIST1_7960),
                    PageImg(kShiftFactorGxXIST3_7964),
                    PageImg(kDeterminableAbsoluteRevolutions_7968)};
PageUnit g_unit{"Vc2frm_PrfDrv_SensorFormat", MakePageFrame<TVC2Frame_PrfDrv_SensorFormat>, {&g_list}};

// The element fields of a sensor: type, resolution, shift factors, revolutions.
const DictImageField kSensorFields[2][5] = {{kSensorType_7912, kSensorResolution_7916, kShiftFactorGxXIST1_7920,
                                             kShiftFactorGxXIST3_7924, kDeterminableAbsoluteRevolutions_7928},
                                            {kSensorType_7952, kSensorResolution_7956, kShiftFactorGxXIST1_7960,
                                             kShiftFactorGxXIST3_7964, kDeterminableAbsoluteRevolutions_7968}};

// Takes the real bit number, not the row index. The bool picks the array entry, false being 0 and
// true 1: bit 1 set gives "1 Absolute" in English, while bit 29 set gives plain "1".
UnicodeString BitText(unsigned bit, bool on) {
  if (bit == 0) return Tx(kTxtBit0[on]);
  if (bit == 1) return Tx(kTxtBit1[on]);
  return on ? L"1" : L"0";
}

}  // namespace

// Builds the controls only; they get their captions in TextsPage and their values in ShowFields.
TVC2Frame_PrfDrv_SensorFormat::TVC2Frame_PrfDrv_SensorFormat(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 640, 640, kVc2PageLine) {
  GroupBox_sensor_format = NewTitleGroup(Panel_frm, 16);
  GroupBox_header = new TGroupBox(this);
  GroupBox_header->Parent = GroupBox_sensor_format;
  GroupBox_header->Align = alTop;
  // Five rows of 28 make 140, which leaves 32 for the group's caption and frame. Adding a row
  // means raising this by 28.
  GroupBox_header->Height = 172;
  // Returns the row panel, which carries the caption, and stores the value panel created inside it
  // through the reference. Callers must keep both, since TextsPage writes to the first and
  // ShowFields to the second.
  auto row = [this](TWinControl* parent, TPanel*& value, int width) {
    TPanel* r = NewRowPanel(parent, 28);
    value = NewValuePanel(this, r, width);
    return r;
  };
  Panel_header = row(GroupBox_header, Panel_header_dat, 110);
  Panel_version_struct_least_number = row(GroupBox_header, Panel_version_struct_least_number_dat, 80);
  Panel_version_struct_most_number = row(GroupBox_header, Panel_version_struct_most_number_dat, 80);
  Panel_number_of_described_sensors = row(GroupBox_header, Panel_number_of_described_sensors_dat, 80);
  Panel_number_of_the_assigned_indices = row(GroupBox_header, Panel_number_of_the_assigned_indices_dat, 80);
  PageControl_sensor = new TPageControl(this);
  PageControl_sensor->Parent = GroupBox_sensor_format;
  // Takes the space left below the header group, which is aligned to the top.
  PageControl_sensor->Align = alClient;
  TabSheet_Sensor1 = NewTabSheet(PageControl_sensor);
  TabSheet_Sensor2 = NewTabSheet(PageControl_sensor);
  TTabSheet* tabs[2] = {TabSheet_Sensor1, TabSheet_Sensor2};
  // Index s ties together the tab, Sensor[s], the record's f.Sensor[s] and row s of kSensorFields.
  for (int s = 0; s < 2; ++s) {
    SensorPanels& p = Sensor[s];
    p.GroupBox_sensor_type = new TGroupBox(this);
    p.GroupBox_sensor_type->Parent = tabs[s];
    p.GroupBox_sensor_type->Align = alTop;
    // Seven rows of 28, the type word and its six bits, make 196, plus the same 32 as in the
    // header group.
    p.GroupBox_sensor_type->Height = 228;
    p.Panel_sensor_type = row(p.GroupBox_sensor_type, p.Panel_sensor_type_dat, 110);
    for (int b = 0; b < 6; ++b) p.Panel_bit[b] = row(p.GroupBox_sensor_type, p.Panel_bit_dat[b], 110);
    p.Panel_sensor_resolution = row(tabs[s], p.Panel_sensor_resolution_dat, 110);
    p.Panel_shift_factor_Gx_XIST1 = row(tabs[s], p.Panel_shift_factor_Gx_XIST1_dat, 110);
    p.Panel_shift_factor_Gx_XIST2 = row(tabs[s], p.Panel_shift_factor_Gx_XIST2_dat, 110);
    p.Panel_determinable_revolutions = row(tabs[s], p.Panel_determinable_revolutions_dat, 110);
  }
}

// Decodes the whole record at once, starting at the header field's offset. If there is no image or
// the decoder refuses the bytes, it returns before touching a panel, so the former texts stay.
void TVC2Frame_PrfDrv_SensorFormat::ShowFields() {
  PrfSensorFormat f;
  // The null test must come first, because the span is built by adding an offset to the image
  // pointer.
  if (!Image() ||
      !DecodePrfSensorFormat(std::span<const uint8_t>(Image() + kSensorFormatHeader.offset, kPrfSensorFormatBytes), f))
    return;
  Panel_header_dat->Caption = PageHexDword(f.Header);
  Panel_version_struct_least_number_dat->Caption = std::to_wstring(f.VersionLeast);
  Panel_version_struct_most_number_dat->Caption = std::to_wstring(f.VersionMost);
  Panel_number_of_described_sensors_dat->Caption = std::to_wstring(f.Sensors);
  Panel_number_of_the_assigned_indices_dat->Caption = std::to_wstring(f.Indices);
  for (int s = 0; s < 2; ++s) {
    SensorPanels& p = Sensor[s];
    const PrfSensorDescription& d = f.Sensor[s];
    p.Panel_sensor_type_dat->Caption = PageHexDword(d.Type);
    for (int b = 0; b < 6; ++b) {
      // Turns the row into the bit number that both calls below expect: row 5 reads bit 31, not
      // bit 5.
      const unsigned bit = kPrfSensorTypeBits[b];
      p.Panel_bit_dat[b]->Caption = BitText(bit, PrfSensorTypeBit(d.Type, bit));
    }
    p.Panel_sensor_resolution_dat->Caption = std::to_wstring(d.Resolution);
    p.Panel_shift_factor_Gx_XIST1_dat->Caption = std::to_wstring(d.ShiftXist1);
    p.Panel_shift_factor_Gx_XIST2_dat->Caption = std::to_wstring(d.ShiftXist2);
    p.Panel_determinable_revolutions_dat->Caption = std::to_wstring(d.Revolutions);
  }
}

// Both views show their own image, but only view 0 goes on to prepare the shared poll list.
void TVC2Frame_PrfDrv_SensorFormat::LoadPage() {
  ShowFields();
  if (ViewIndex != 0) return;
  g_list.Resolve();
  g_list.SeedReadBack();
}

// Sets the captions, then draws the values again. Group, tab and bit captions need no image; the
// captions of the dictionary fields are left as they are without one, as ShowParamCaption is given
// the field's address in it.
void TVC2Frame_PrfDrv_SensorFormat::TextsPage() {
  GroupBox_sensor_format->Caption = Tx(kTxtSensorFormat);
  GroupBox_header->Caption = Tx(kTxtHeader);
  uint8_t* image = Image();
  if (image) ShowParamCaption(image + kSensorFormatHeader.offset, Panel_header, Tx(kTxtHeader), nullptr, ViewIndex);
  TPanel* header[4] = {Panel_version_struct_least_number, Panel_version_struct_most_number,
                       Panel_number_of_described_sensors, Panel_number_of_the_assigned_indices};
  // In English, i = 2 gives "[Bits: 8÷11] Number of described sensors".
  for (int i = 0; i < 4; ++i) header[i]->Caption = UnicodeString(kHeaderBits[i]) + Tx(kTxtHeaderFields[i]);
  TTabSheet* tabs[2] = {TabSheet_Sensor1, TabSheet_Sensor2};
  for (int s = 0; s < 2; ++s) {
    SensorPanels& p = Sensor[s];
    tabs[s]->Caption = Vc2PrfSensorTabCaption(s);
    p.GroupBox_sensor_type->Caption = Tx(kTxtSensorType);
    // For b = 3 the English caption reads "[Bit: 29] Structure (parking to state normal):
    // static/change".
    for (int b = 0; b < 6; ++b)
      p.Panel_bit[b]->Caption =
          UnicodeString(L"[Bit: ") + std::to_wstring(kPrfSensorTypeBits[b]) + L"] " + Tx(kTxtTypeBits[b]);
    // texts, panels and the columns of kSensorFields run in parallel: for s = 1, i = 1 the
    // resolution caption goes with kSensorResolution_7956. A change of order in one must be made
    // in all three.
    const LangText4* texts[5] = {&kTxtSensorType, &kTxtResolution, &kTxtShift1, &kTxtShift2, &kTxtRevolutions};
    TPanel* panels[5] = {p.Panel_sensor_type, p.Panel_sensor_resolution, p.Panel_shift_factor_Gx_XIST1,
                         p.Panel_shift_factor_Gx_XIST2, p.Panel_determinable_revolutions};
    for (int i = 0; i < 5; ++i)
      if (image) ShowParamCaption(image + kSensorFields[s][i].offset, panels[i], Tx(*texts[i]), nullptr, ViewIndex);
  }
  // The two-state texts follow the language.
  ShowFields();
  // Each run of TextsPage brings the first sensor's tab back to the front, whichever one was open.
  PageControl_sensor->ActivePage = TabSheet_Sensor1;
}

// Works in two passes: the first looks for a difference and stops at the first one found, the
// second copies the elements. The gate is not consulted; Vc2StatePageOnline decides whether to
// run.
void TVC2Frame_PrfDrv_SensorFormat::PageRefresh(const PageRefreshGate&) {
  if (ViewIndex != 0 || !Vc2StatePageOnline()) return;
  bool differs = false;
  for (uint16_t i = 0; i < g_list.Count() && !differs; ++i) {
    const void* rb = ReadBack(g_list.Shown(i));
    // An element without a read-back counts as equal, so it can't start a redraw by itself. The
    // comparison covers exactly the field's own size.
    differs = rb && std::memcmp(rb, g_list.Shown(i), g_list.Field(i).size) != 0;
  }
  // Without this return the panels would be written again on each refresh, even with nothing new.
  if (!differs) return;
  // The record is shown whole: every polled element is taken at once.
  for (uint16_t i = 0; i < g_list.Count(); ++i)
    if (const void* rb = ReadBack(g_list.Shown(i))) std::memcpy(g_list.Shown(i), rb, g_list.Field(i).size);
  // Must follow the copying, since ShowFields decodes the image and not the read-back.
  ShowFields();
  ++Redraws;
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfDrv_SensorFormat, g_unit)
