/*
 * Builds the grid alarm page: three groups stacked in an outer group, each headed by a mode combo
 * on one bit of the alarm flags word. The constructor makes the panels and live displays,
 * CreateEditors fills the field panels, and the text methods caption them. A timer turns the set
 * voltage and its two limits into volt texts, and LoadPage forces that calculation.
 */
#include "afe/pages/Afefrm_AfeAlarm.h"

#include <cwchar>

#include "core/forms/ParamDisplay.h"
#include "links/msg/MessageRequests.h"
#include "pages/PageBlocks.h"

namespace {

constexpr int kFrameWidth = 536;
constexpr int kRowLeft = 6;
// 536 - 40 = 496, which fits the groups' width of 536 - 24 = 512.
constexpr int kRowWidth = kFrameWidth - 40;
constexpr int kRowHeight = 28;
constexpr int kFlagWidth = 48;
constexpr int kValueWidth = 80;

const LangText4 kTitle = {{L"Allarmi QRV", L"QRV alarms", L"Alarmes QRV", L"QRV 报警"}};
const LangText4 kVoltAlarm = {
    {L"Allarme tensione di rete", L"Grid Voltage alarm", L"Alarme tension réseau", L"电网电压报警"}};
const LangText4 kImbalanceAlarm = {
    {L"Allarme dissimmetria fasi", L"Phase asymmetry alarm", L"Alarme asymétrie des phases", L"相位不对称报警"}};
const LangText4 kFreqAlarm = {{L"Allarme Frequenza", L"Frequency Alarm", L"Alarme fréquence", L"频率报警"}};
const LangText4 kVoltMode = {{L"Modo tensione rete", L"Grid voltage mode", L"Mode tension réseau", L"电网电压模式"}};
const LangText4 kImbalanceMode = {
    {L"Modo sbilanciamento tensione", L"Voltage imbalance mode", L"Mode déséquilibre de tension", L"电压不平衡模式"}};
const LangText4 kFreqMode = {
    {L"Modo frequenza rete", L"Grid frequency mode", L"Mode fréquence réseau", L"电网频率模式"}};
const LangText4 kMeasured = {
    {L"Tensione di rete misurata", L"Measured grid voltage", L"Tension réseau mesurée", L"测量电网电压"}};
// The number in brackets is the item's place in the mode combos, so the order stored, then auto
// reset must stay.
const LangText4 kStored = {{L"[0] memorizzato", L"[0] stored", L"[0] mémorisée", L"[0] 保持"}};
const LangText4 kAutoReset = {{L"[1] auto reset", L"[1] auto reset", L"[1] autoreset", L"[1] 自动复位"}};

// Holds the flags word, the eight edited parameters and the five live values; a field added to the
// page belongs here too.
AfeWatchList g_watch{AfeImg(AfeFields::kAlarmFlags),
                     AfeImg(AfeFields::kSetGridVoltage),
                     AfeImg(AfeFields::kMaximumVoltage),
                     AfeImg(AfeFields::kMinimumVoltage),
                     AfeImg(AfeFields::kGridFrequency_258),
                     AfeImg(AfeFields::kMaxFrequency),
                     AfeImg(AfeFields::kMinFrequency),
                     AfeImg(AfeFields::kMaxVoltageImbalance),
                     AfeImg(AfeFields::kFRTTime),
                     AfeLive(AfeFields::kVdGridVoltage),
                     AfeLive(AfeFields::kGridFrequency_Live568),
                     AfeLive(AfeFields::kVoltagesDifferenceVvuVwv),
                     AfeLive(AfeFields::kVoltagesDifferenceVwvVuw),
                     AfeLive(AfeFields::kVoltagesDifferenceVuwVvu)};
AfePageUnit g_unit{"Afefrm_AfeAlarm", MakePageFrame<TAfeFrame_AfeAlarm>, {&g_watch}};

}  // namespace

UnicodeString AfeGridThresholdText(uint16_t volts, uint16_t tenthsPercent) {
  // Widened before the multiplication: 65535 x 65535 still fits 32 unsigned bits but would
  // overflow a signed int. A limit of 1100 (110.0 %) on 400 V gives 440000, shown as 440.0V.
  const uint32_t product = static_cast<uint32_t>(volts) * tenthsPercent;
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%.1fV", static_cast<double>(product) / 1000.0);
  return buf;
}

// Tall enough for the three groups inside the outer group's frame.
TAfeFrame_AfeAlarm::TAfeFrame_AfeAlarm(TComponent* owner, uint8_t view) : TAfePageFrame(owner, view, kFrameWidth, 510) {
  GroupBox_Allarmi_Afe = NewTitleGroup(Panel_frm, 16);
  // A group's height is 20 for its title, 28 for each row and 6 below: six rows give 194. It is
  // placed by hand, hence alNone.
  auto group = [&](int top, int rows) {
    TGroupBox* g = NewTitleGroup(GroupBox_Allarmi_Afe, 13, alNone);
    g->SetBounds(8, top, kFrameWidth - 24, 20 + rows * kRowHeight + 6);
    return g;
  };
  const uint32_t word = AfeFields::kAlarmFlags.offset;
  // Makes row 0 of a group. NewComboRow fills row, combo and flag through the references, so it
  // must run before the PageBitsCombo that takes them. The combo's mask is the single bit given:
  // bit 9 is 0x0200, so the three modes share the word without touching each other.
  auto modeRow = [&](TGroupBox* g, TPanel*& row, TComboBox*& combo, TPanel*& flag, unsigned bit) {
    row = NewComboRow(g, kRowLeft, kRowWidth, kRowHeight, 144, kFlagWidth, combo, flag);
    row->Top = 20;
    auto* b = AddControl(std::make_unique<PageBitsCombo>(this, combo, word, static_cast<uint16_t>(1u << bit),
                                                         PageComboItems{&kStored, &kAutoReset}, nullptr, flag, row));
    b->LinkUsable = &DrvLinkReady;
  };
  // Index 0 is the mode row, so fields start at 1. The width of 496 - 80 - 8 = 408 leaves the
  // right-hand column free for a value.
  auto field = [&](TGroupBox* g, int index) {
    return NewFieldPanelAt(*this, g, kRowLeft, 20 + index * kRowHeight, kRowWidth - kValueWidth - 8, kRowHeight);
  };
  // Starts at 6 + 496 - 80 = 422, eight pixels after a field of the same index ends.
  auto value = [&](TGroupBox* g, int index) {
    return NewTextPanel(this, g, kRowLeft + kRowWidth - kValueWidth, 22 + index * kRowHeight, kValueWidth, true);
  };

  // The groups start at 24, 220 and 332, and the last ends at 498, inside the frame height of 510.
  // A new row needs a higher row count in its group, and may need a taller frame.
  int top = 24;
  GroupBox_AFE_Volt_al = group(top, 6);
  modeRow(GroupBox_AFE_Volt_al, Panel_ModoTensioneRete, ComboBox_ModoTensioneRete, Panel_flg_ModoTensioneRete, 9);
  FlowPanel_AFE_GridVolt = field(GroupBox_AFE_Volt_al, 1);
  FlowPanel_AFE_Volt_min = field(GroupBox_AFE_Volt_al, 2);
  FlowPanel_AFE_Volt_min_set = value(GroupBox_AFE_Volt_al, 2);
  FlowPanel_AFE_Volt_max = field(GroupBox_AFE_Volt_al, 3);
  FlowPanel_AFE_Volt_max_set = value(GroupBox_AFE_Volt_al, 3);
  // A live value's caption reaches up to its value.
  const int liveLabelWidth = kRowWidth - kValueWidth - 8;
  Panel_VdGridFlt_str =
      NewTextPanel(this, GroupBox_AFE_Volt_al, kRowLeft + 4, 22 + 4 * kRowHeight, liveLabelWidth, false);
  Panel_VdGridFlt_dat = value(GroupBox_AFE_Volt_al, 4);
  FlowPanel_AFE_timer_FRT = field(GroupBox_AFE_Volt_al, 5);
  top += GroupBox_AFE_Volt_al->GetHeight() + 2;

  GroupBox_AFE_Imbalance_al = group(top, 3);
  modeRow(GroupBox_AFE_Imbalance_al, Panel_ModoImbalanceRete, ComboBox_ModoImbalanceRete, Panel_flg_ModoImbalanceRete,
          10);
  FlowPanel_AFE_Imbalance_al = field(GroupBox_AFE_Imbalance_al, 1);
  // (496 - 8) / 3 = 162 pixels for each difference: a caption of 100, a gap of 2 and a value of
  // 56. The first value spans 108 to 164, and the next caption starts at 168.
  const int column = (kRowWidth - 8) / 3;
  // Addresses of the members, so that the loop stores each new panel in its own field.
  TPanel** columns[3] = {&Panel1, &Panel3, &Panel5};
  TPanel** values[3] = {&Panel_dV_vu_wv_dat, &Panel_dV_wv_uw_dat, &Panel_dV_uw_vu_dat};
  for (int i = 0; i < 3; ++i) {
    *columns[i] =
        NewTextPanel(this, GroupBox_AFE_Imbalance_al, kRowLeft + i * column, 22 + 2 * kRowHeight, column - 62, false);
    *values[i] =
        NewTextPanel(this, GroupBox_AFE_Imbalance_al, kRowLeft + (i + 1) * column - 60, 22 + 2 * kRowHeight, 56, true);
  }
  top += GroupBox_AFE_Imbalance_al->GetHeight() + 2;

  GroupBox_AFE_Freq_al = group(top, 5);
  modeRow(GroupBox_AFE_Freq_al, Panel_ModoFrequenzaRete, ComboBox_ModoFrequenzaRete, Panel_flg_ModoFrequenzaRete, 11);
  FlowPanel_AFE_GridFreq = field(GroupBox_AFE_Freq_al, 1);
  FlowPanel_AFE_freq_min = field(GroupBox_AFE_Freq_al, 2);
  FlowPanel_AFE_freq_max = field(GroupBox_AFE_Freq_al, 3);
  Panel_FreqGridFlt_str =
      NewTextPanel(this, GroupBox_AFE_Freq_al, kRowLeft + 4, 22 + 4 * kRowHeight, liveLabelWidth, false);
  Panel_FreqGridFlt_dat = value(GroupBox_AFE_Freq_al, 4);

  // The differences further down use the unsigned form, as they are absolute values.
  AddLiveDisplay(Panel_VdGridFlt_dat, AfeLive(AfeFields::kVdGridVoltage), PageShow::Scaled, 10, 1, true);
  AddLiveDisplay(Panel_FreqGridFlt_dat, AfeLive(AfeFields::kGridFrequency_Live568), PageShow::Scaled, 10, 1, true);
  AddLiveDisplay(Panel_dV_vu_wv_dat, AfeLive(AfeFields::kVoltagesDifferenceVvuVwv), PageShow::ScaledUnsigned, 10, 1,
                 true);
  AddLiveDisplay(Panel_dV_wv_uw_dat, AfeLive(AfeFields::kVoltagesDifferenceVwvVuw), PageShow::ScaledUnsigned, 10, 1,
                 true);
  AddLiveDisplay(Panel_dV_uw_vu_dat, AfeLive(AfeFields::kVoltagesDifferenceVuwVvu), PageShow::ScaledUnsigned, 10, 1,
                 true);

  // Made last, since its handler writes to the two threshold panels.
  Timer_chk = new TTimer(this, 100, true, Bind(this, &TAfeFrame_AfeAlarm::Timer_chkTimer));
}

// The panels must already exist. No editor calls the threshold code: the timer finds a changed
// voltage or limit by polling the image.
void TAfeFrame_AfeAlarm::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_AFE_GridVolt, AfeFields::kSetGridVoltage, 70);
  AddEditor<uint16_t>(FlowPanel_AFE_Volt_max, AfeFields::kMaximumVoltage, 70);
  AddEditor<uint16_t>(FlowPanel_AFE_Volt_min, AfeFields::kMinimumVoltage, 70);
  AddEditor<uint16_t>(FlowPanel_AFE_GridFreq, AfeFields::kGridFrequency_258, 70);
  AddEditor<uint16_t>(FlowPanel_AFE_freq_max, AfeFields::kMaxFrequency, 70);
  AddEditor<uint16_t>(FlowPanel_AFE_freq_min, AfeFields::kMinFrequency, 70);
  AddEditor<uint16_t>(FlowPanel_AFE_Imbalance_al, AfeFields::kMaxVoltageImbalance, 70);
  AddEditor<uint16_t>(FlowPanel_AFE_timer_FRT, AfeFields::kFRTTime, 70);
}

void TAfeFrame_AfeAlarm::Timer_chkTimer(TObject*) {
  const uint16_t volts = ImageU16(AfeFields::kSetGridVoltage.offset);
  const uint16_t max = ImageU16(AfeFields::kMaximumVoltage.offset);
  const uint16_t min = ImageU16(AfeFields::kMinimumVoltage.offset);
  // Without shown_, an image holding three zeros would match the initial remembered values and the
  // panels would stay empty.
  if (shown_ && volts == lastVolts_ && max == lastMax_ && min == lastMin_) return;
  shown_ = true;
  lastVolts_ = volts;
  lastMax_ = max;
  lastMin_ = min;
  // Both texts depend on the set voltage, so a change of it alone redraws both.
  FlowPanel_AFE_Volt_max_set->Caption = AfeGridThresholdText(volts, max);
  FlowPanel_AFE_Volt_min_set->Caption = AfeGridThresholdText(volts, min);
}

// Clearing shown_ redraws the thresholds even when the loaded values equal the remembered ones,
// and the direct call saves waiting for the next tick. The handler ignores its sender, so null
// will do.
void TAfeFrame_AfeAlarm::LoadPage() {
  shown_ = false;
  Timer_chkTimer(nullptr);
}

void TAfeFrame_AfeAlarm::TextsPage() {
  GroupBox_Allarmi_Afe->Caption = Tx(kTitle);
  GroupBox_AFE_Volt_al->Caption = Tx(kVoltAlarm);
  GroupBox_AFE_Imbalance_al->Caption = Tx(kImbalanceAlarm);
  GroupBox_AFE_Freq_al->Caption = Tx(kFreqAlarm);
  // The three mode rows share this one word, so each passes a caption text of its own.
  const void* word = Field<uint16_t>(AfeFields::kAlarmFlags);
  ShowParamCaption(word, Panel_ModoTensioneRete, Tx(kVoltMode), nullptr, ViewIndex);
  ShowParamCaption(word, Panel_ModoImbalanceRete, Tx(kImbalanceMode), nullptr, ViewIndex);
  ShowParamCaption(word, Panel_ModoFrequenzaRete, Tx(kFreqMode), nullptr, ViewIndex);
  Panel1->Caption = L"|Vvu - Vwv| [V]";
  Panel3->Caption = L"|Vwv - Vuw| [V]";
  Panel5->Caption = L"|Vuw - Vvu| [V]";
}

// Captions the two measured values by their addresses in the line's live bytes. The voltage passes
// its own text and unit, the frequency none.
void TAfeFrame_AfeAlarm::AfterTexts() {
  uint8_t* live = OwnLine().liveBytes();
  ShowParamCaption(live + AfeFields::kVdGridVoltage.offset, Panel_VdGridFlt_str, Tx(kMeasured), L"V", ViewIndex);
  ShowParamLabel(live + AfeFields::kGridFrequency_Live568.offset, Panel_FreqGridFlt_str, ViewIndex);
}

// The namespace named here must be the one the page table declares for this unit.
AFE_PAGE_CALLBACKS(Afefrm_AfeAlarm, g_unit)
