/*
 * Shows the AFE's reference settings, its live power values and two energy counters, and sends the
 * commands that clear or save those counters. The constructor lays out the rows and registers the
 * live cells; the editors, texts and rights come later through the overrides. The counters take a
 * path of their own: PageRefresh copies changed readback halves into the image, and ShowEnergy
 * draws the image through AfeEnergyText. energyLive_ tells whether the cells hold counts or the
 * no-value text, so a lost link is drawn once and its return forces a redraw.
 */
#include "afe/pages/Afefrm_CrtlAfe.h"

#include <cstring>
#include <cwchar>
#include <utility>

#include "core/forms/ParamDisplay.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/MessageRequests.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "platform/ui/Graphics.h"

#include "core/texts/ToolWindowTexts.h"
#include "pages/Cia301Texts.h"

namespace {

constexpr int kFrameWidth = 542;
constexpr int kRowHeight = 28;
constexpr int kValueWidth = 110;
// Both buttons use this one procedure; the value sent with it picks the command, 0 to clear and 1
// to save.
constexpr uint8_t kProcEnergy = 4;

const LangText4 kAfe = {{L"Active Front End", L"Active Front End", L"Active Front End", L"Active Front End"}};
const LangText4 kRefs = {{L"Riferimenti", L"Riferimenti", L"Riferimenti", L"Riferimenti"}};
const LangText4 kPower = {{L"Potenza attiva/reattiva misurata", L"Measured active/reactive power",
                           L"Puissance active/réactive mesurée", L"测量有功/无功功率"}};
const LangText4 kEnergy = {{L"Energia assorbita/rigenerata misurata", L"Measured absorbed/regenerated energy",
                            L"Énergie absorbée/régénérée mesurée", L"测量吸收/再生能量"}};
const LangText4 kClearHint = {
    {L"Cancella il valore dell'energia", L"Clear the energy value", L"Effacer la valeur de l'énergie", L"清除能量值"}};
const LangText4 kSaveHint = {
    {L"Salva il valore dell'energia", L"Save the energy value", L"Enregistrer la valeur de l'énergie", L"保存能量值"}};
const LangText4 kAbsorbed = {{L"Energia assorbita", L"Absorbed energy", L"Énergie absorbée", L"吸收能量"}};
const LangText4 kRegenerated = {{L"Energia rigenerata", L"Regenerated energy", L"Énergie régénérée", L"再生能量"}};
const LangText4 kClearQuestion = {
    {L"Cancellare la potenza totale?", L"Delete total power?", L"Effacer la puissance totale ?", L"删除总功率？"}};
const LangText4 kClear = tooltext::kClear;
const LangText4 kSave = cia301text::kSave;

// The image entries stand behind the editors and the energy counters, the live entries behind the
// cells registered with AddLiveDisplay. Both halves of each counter are listed, and PageRefresh
// needs a readback of both before it takes a new count.
AfeWatchList g_watch{AfeImg(AfeFields::kDCReferenceVoltage),
                     AfeImg(AfeFields::kVoltageRamp),
                     AfeImg(AfeFields::kRefReactivePowerQ),
                     AfeImg(AfeFields::kNominalCurrent),
                     AfeImg(AfeFields::kCurrentLimit),
                     AfeImg(AfeFields::kI2tTime_312),
                     AfeImg(AfeFields::kAbsorbedEnergyH),
                     AfeImg(AfeFields::kAbsorbedEnergyL),
                     AfeImg(AfeFields::kRegeneratedEnergyH),
                     AfeImg(AfeFields::kRegeneratedEnergyL),
                     AfeLive(AfeFields::kMaxGridVoltage),
                     AfeLive(AfeFields::kVoltRefOff),
                     AfeLive(AfeFields::kVoltRefOn),
                     AfeLive(AfeFields::kMeasuredActivePower),
                     AfeLive(AfeFields::kMeasuredReactivePower)};
// Objects in one source are built in the order of their definition, so g_watch is complete when
// this constructor receives its address. Keep the two in this order.
AfePageUnit g_unit{"Afefrm_CrtlAfe", MakePageFrame<TAfeFrame_CrtlAfe>, {&g_watch}};

// A caption at the left of a row and a value cell at its right.
void ValueRow(TComponent* owner, TWinControl* parent, int top, int width, TPanel*& caption, TPanel*& value) {
  // The caption stops 4 pixels short of the cell: it runs from 10 to width - 124, and the cell
  // from width - 120 to width - 10.
  caption = NewTextPanel(owner, parent, 10, top, width - kValueWidth - 24, false);
  value = NewTextPanel(owner, parent, width - kValueWidth - 10, top, kValueWidth, true);
}

}  // namespace

UnicodeString AfeEnergyText(uint32_t low, uint32_t high) {
  // The cast must come before the shift, as shifting a 32-bit value by 32 is undefined. A high
  // half of 1 with a low half of 0 gives 4294967296, shown as 4294967.296.
  const uint64_t raw = (static_cast<uint64_t>(high) << 32) | low;
  // The top bit of the high half is the sign of the whole 64-bit count; the low half has no sign
  // of its own.
  const bool negative = (high & 0x80000000u) != 0;
  // The magnitude as unsigned, so that the most negative count has one too.
  const uint64_t magnitude = negative ? ~raw + 1 : raw;
  // The longest text is -9223372036854775.808, 21 characters and the terminator, so 40 leaves room
  // to spare.
  wchar_t buf[40];
  // The sign is printed on its own because the quotient can lose it: -500 has a quotient of 0 and
  // must still read -0.500. The remainder is padded to three digits, otherwise 5 would read 0.5
  // instead of 0.005. A count of -1500 has the magnitude 1500 and gives -1.500.
  std::swprintf(buf, 40, L"%s%llu.%03llu", negative ? L"-" : L"", static_cast<unsigned long long>(magnitude / 1000),
                static_cast<unsigned long long>(magnitude % 1000));
  return buf;
}

// The field panels made here stay empty until CreateEditors puts the editors into them, and the
// captions stay blank until the text methods run.
TAfeFrame_CrtlAfe::TAfeFrame_CrtlAfe(TComponent* owner, uint8_t view) : TAfePageFrame(owner, view, kFrameWidth, 517) {
  const int inner = kFrameWidth - 24;
  GroupBox_AFE_rif = NewTitleGroup(Panel_frm, 18, alTop, 24 + 8 * kRowHeight + 40);
  GroupBox_riferimenti = NewTitleGroup(GroupBox_AFE_rif, 14, alNone);
  GroupBox_riferimenti->Font->Color = clGreen;
  // Room for seven rows of 28 below a 20 pixel title: the last row starts at 188 and ends at 216,
  // inside the height of 222. Another row needs a larger factor here and in the outer group's
  // height.
  GroupBox_riferimenti->SetBounds(8, 24, inner, 20 + 7 * kRowHeight + 6);
  auto field = [&](TWinControl* parent, int left, int top, int width) {
    return NewFieldPanelAt(*this, parent, left, top, width, kRowHeight);
  };
  FlowPanel_rif_DCBus = field(GroupBox_riferimenti, 6, 20, inner - 16);
  // Two caption and value pairs share this row, one in each half. With half at 251 the first cell
  // covers 171 to 241 and the second 422 to 492.
  const int half = (inner - 16) / 2;
  Panel_VdcRifEnaOff_str = NewTextPanel(this, GroupBox_riferimenti, 10, 22 + kRowHeight, half - 90, false);
  Panel_VdcRifEnaOff_dat = NewTextPanel(this, GroupBox_riferimenti, half - 80, 22 + kRowHeight, 70, true);
  Panel_VdcRifEnaOn_str = NewTextPanel(this, GroupBox_riferimenti, half + 10, 22 + kRowHeight, half - 90, false);
  Panel_VdcRifEnaOn_dat = NewTextPanel(this, GroupBox_riferimenti, 2 * half - 80, 22 + kRowHeight, 70, true);
  ValueRow(this, GroupBox_riferimenti, 22 + 2 * kRowHeight, inner, Panel_VdcMaxNet_str, Panel_VdcMaxNet_dat);
  FlowPanel_VoltRamp = field(GroupBox_riferimenti, 6, 20 + 3 * kRowHeight, inner - 16);
  FlowPanel_rif_Q = field(GroupBox_riferimenti, 6, 20 + 4 * kRowHeight, inner - 16);
  FlowPanel_corr_nom = field(GroupBox_riferimenti, 6, 20 + 5 * kRowHeight, inner - 16);
  FlowPanel_limite_corrente = field(GroupBox_riferimenti, 6, 20 + 6 * kRowHeight, inner - 16);
  // This row belongs to the outer group, below the inner one, so its top follows the inner group's
  // height: 24 + 222 + 4 = 250.
  FlowPanel_I2t_time = field(GroupBox_AFE_rif, 14, 24 + GroupBox_riferimenti->GetHeight() + 4, inner - 16);

  GroupBox_power_mis = NewTitleGroup(Panel_frm, 14, alTop, 20 + 2 * kRowHeight + 8);
  ValueRow(this, GroupBox_power_mis, 22, inner, Panel_PwrP_str, Panel_PwrP_dat);
  ValueRow(this, GroupBox_power_mis, 22 + kRowHeight, inner, Panel_PwrQ_str, Panel_PwrQ_dat);

  GroupBox_power_mis_tot = NewTitleGroup(Panel_frm, 14, alTop, 20 + 3 * kRowHeight + 8);
  BitBtn_canc = new TBitBtn(this);
  BitBtn_canc->Parent = GroupBox_power_mis_tot;
  BitBtn_canc->SetBounds(10, 20, 100, 24);
  BitBtn_canc->ShowHint = true;
  BitBtn_canc->OnClick = Bind(this, &TAfeFrame_CrtlAfe::BitBtn_cancClick);
  BitBtn_save = new TBitBtn(this);
  BitBtn_save->Parent = GroupBox_power_mis_tot;
  BitBtn_save->SetBounds(116, 20, 100, 24);
  BitBtn_save->ShowHint = true;
  BitBtn_save->OnClick = Bind(this, &TAfeFrame_CrtlAfe::BitBtn_saveClick);
  Panel_energy_msg = NewTextPanel(this, GroupBox_power_mis_tot, 226, 20, 200, false);
  Panel_energy_msg->Font->Color = clRed;
  ValueRow(this, GroupBox_power_mis_tot, 22 + kRowHeight, inner, Panel_PwrInWh_str, Panel_PwrInWh_dat);
  ValueRow(this, GroupBox_power_mis_tot, 22 + 2 * kRowHeight, inner, Panel_PwrOutWh_str, Panel_PwrOutWh_dat);
  // A counter's cell holds every count its two halves can give, the most
  // negative one included; its caption takes the rest of the row.
  const int energyWidth = ScreenTextWidth(*Panel_PwrInWh_dat->Font, AfeEnergyText(0, 0x80000000u)) + 16;
  // ValueRow gave these two rows the common cell width. Here the cell is refitted with its right
  // edge kept at inner - 10, and the caption gives up or gains what the cell takes or frees. One
  // width, measured in the font of the absorbed cell, serves both rows.
  for (auto [caption, value] :
       {std::pair{Panel_PwrInWh_str, Panel_PwrInWh_dat}, std::pair{Panel_PwrOutWh_str, Panel_PwrOutWh_dat}}) {
    value->SetBounds(inner - energyWidth - 10, value->GetTop(), energyWidth, value->GetHeight());
    caption->Width = inner - energyWidth - 24;
  }

  // The energy cells are not registered here: a count spans two image fields, so PageRefresh and
  // ShowEnergy look after them.
  AddLiveDisplay(Panel_PwrP_dat, AfeLive(AfeFields::kMeasuredActivePower), PageShow::Scaled, 10, 1, true);
  AddLiveDisplay(Panel_PwrQ_dat, AfeLive(AfeFields::kMeasuredReactivePower), PageShow::Scaled, 10, 1, true);
  AddLiveDisplay(Panel_VdcMaxNet_dat, AfeLive(AfeFields::kMaxGridVoltage), PageShow::Unsigned, 1, 0, true);
  AddLiveDisplay(Panel_VdcRifEnaOff_dat, AfeLive(AfeFields::kVoltRefOff), PageShow::Unsigned, 1, 0, true);
  AddLiveDisplay(Panel_VdcRifEnaOn_dat, AfeLive(AfeFields::kVoltRefOn), PageShow::Unsigned, 1, 0, true);
}

// The type argument carries the sign of the field. Reactive power is the signed one; read as
// uint16_t, a reference of -100 would become 65436.
void TAfeFrame_CrtlAfe::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_rif_DCBus, AfeFields::kDCReferenceVoltage, 70);
  AddEditor<uint16_t>(FlowPanel_VoltRamp, AfeFields::kVoltageRamp, 70);
  AddEditor<int16_t>(FlowPanel_rif_Q, AfeFields::kRefReactivePowerQ, 70);
  AddEditor<uint16_t>(FlowPanel_corr_nom, AfeFields::kNominalCurrent, 70);
  AddEditor<uint16_t>(FlowPanel_limite_corrente, AfeFields::kCurrentLimit, 70);
  AddEditor<uint16_t>(FlowPanel_I2t_time, AfeFields::kI2tTime_312, 70);
}

// Draws from the image and not from the readback, so new values must be copied into the image
// before the call. It also sets energyLive_, which ends the no-value state.
void TAfeFrame_CrtlAfe::ShowEnergy() {
  uint32_t low = 0, high = 0;
  // Copying bytes works whatever the alignment of the field's address; each half is taken in the
  // host's byte order.
  std::memcpy(&low, Field<uint8_t>(AfeFields::kAbsorbedEnergyL), 4);
  std::memcpy(&high, Field<uint8_t>(AfeFields::kAbsorbedEnergyH), 4);
  Panel_PwrInWh_dat->Caption = AfeEnergyText(low, high);
  std::memcpy(&low, Field<uint8_t>(AfeFields::kRegeneratedEnergyL), 4);
  std::memcpy(&high, Field<uint8_t>(AfeFields::kRegeneratedEnergyH), 4);
  Panel_PwrOutWh_dat->Caption = AfeEnergyText(low, high);
  ++EnergyDraws;
  energyLive_ = true;
}

void TAfeFrame_CrtlAfe::LoadPage() {
  // The counts are drawn here whatever the link's state. If it is down, the next PageRefresh finds
  // energyLive_ set and puts the no-value text over them.
  ShowEnergy();
  // Removes a not-sent notice left from an earlier command.
  Panel_energy_msg->Caption = L"";
  // The offline copy has no drive to command.
  BitBtn_canc->Enabled = ViewIndex == 0;
  BitBtn_save->Enabled = ViewIndex == 0;
}

void TAfeFrame_CrtlAfe::TextsPage() {
  GroupBox_AFE_rif->Caption = Tx(kAfe);
  GroupBox_riferimenti->Caption = Tx(kRefs);
  GroupBox_power_mis->Caption = Tx(kPower);
  GroupBox_power_mis_tot->Caption = Tx(kEnergy);
  BitBtn_canc->Caption = Tx(kClear);
  BitBtn_canc->Hint = Tx(kClearHint);
  BitBtn_save->Caption = Tx(kSave);
  BitBtn_save->Hint = Tx(kSaveHint);
}

void TAfeFrame_CrtlAfe::AfterTexts() {
  // The labels of the live rows are looked up by the address of the field inside this line's live
  // bytes, so the offset must be that of the value shown in the same row.
  uint8_t* live = OwnLine().liveBytes();
  ShowParamLabel(live + AfeFields::kMeasuredActivePower.offset, Panel_PwrP_str, ViewIndex);
  ShowParamLabel(live + AfeFields::kMeasuredReactivePower.offset, Panel_PwrQ_str, ViewIndex);
  ShowParamLabel(live + AfeFields::kMaxGridVoltage.offset, Panel_VdcMaxNet_str, ViewIndex);
  ShowParamLabel(live + AfeFields::kVoltRefOff.offset, Panel_VdcRifEnaOff_str, ViewIndex);
  ShowParamLabel(live + AfeFields::kVoltRefOn.offset, Panel_VdcRifEnaOn_str, ViewIndex);
  // A counter has one caption for its two fields: the address of the low half stands for the pair,
  // and the page supplies the name and the unit.
  ShowParamCaption(Field<uint8_t>(AfeFields::kAbsorbedEnergyL), Panel_PwrInWh_str, Tx(kAbsorbed), L"KWh", ViewIndex);
  ShowParamCaption(Field<uint8_t>(AfeFields::kRegeneratedEnergyL), Panel_PwrOutWh_str, Tx(kRegenerated), L"KWh",
                   ViewIndex);
}

void TAfeFrame_CrtlAfe::StatePage(uint16_t rights) {
  // One field decides for both buttons, so clearing and saving follow the same edit rights.
  const void* field = Field<uint8_t>(AfeFields::kAbsorbedEnergyL);
  ApplyEditRightsEdit(field, BitBtn_canc, rights);
  ApplyEditRightsEdit(field, BitBtn_save, rights);
}

void TAfeFrame_CrtlAfe::PageRefresh(const PageRefreshGate& gate) {
  // The base refresh runs in either link state; the early return below skips only the counters'
  // part.
  TAfePageFrame::PageRefresh(gate);
  if (!gate.linkNormal) {
    // As every live value: no counts while the link is down (shown once),
    // the counters again when it is back.
    if (energyLive_) {
      Panel_PwrInWh_dat->Caption = kPageNoValue;
      Panel_PwrOutWh_dat->Caption = kPageNoValue;
      energyLive_ = false;
    }
    return;
  }
  // A counter takes both halves when either changed.
  bool changed = !energyLive_;
  // changed starts out true when the cells hold the no-value text, so they are drawn again after a
  // link loss even if neither count has moved.
  for (auto [low, high] : {std::pair{AfeFields::kAbsorbedEnergyL, AfeFields::kAbsorbedEnergyH},
                           std::pair{AfeFields::kRegeneratedEnergyL, AfeFields::kRegeneratedEnergyH}}) {
    uint8_t* l = Field<uint8_t>(low);
    uint8_t* h = Field<uint8_t>(high);
    const void* rl = ReadBack(l);
    const void* rh = ReadBack(h);
    // A counter is left alone when either half has no readback or when both equal the image.
    // Taking one half alone would mix two counts: going from 0x00000000FFFFFFFF to
    // 0x0000000100000000, a new low half beside the old high half would read 0.
    if (!rl || !rh || (std::memcmp(l, rl, 4) == 0 && std::memcmp(h, rh, 4) == 0)) continue;
    std::memcpy(l, rl, 4);
    std::memcpy(h, rh, 4);
    changed = true;
  }
  // One call draws both counters, even when only one has changed.
  if (changed) ShowEnergy();
}

// Reports failure on the page itself, so callers may ignore the result. True means that the
// command was handed to AfeSetProc, not that the drive has carried it out.
bool TAfeFrame_CrtlAfe::SendEnergy(uint16_t value) {
  if (!DrvLinkReady()) {
    Panel_energy_msg->Caption = Tx(kTxtPageNotSent);
    return false;
  }
  Panel_energy_msg->Caption = L"";
  AfeSetProc(kProcEnergy, value);
  return true;
}

void TAfeFrame_CrtlAfe::BitBtn_cancClick(TObject*) {
  // Tested here as well as in LoadPage, so a click in another view sends nothing whatever state
  // StatePage gave the button.
  if (ViewIndex != 0) return;
  if (!DrvLinkReady()) {
    // No question for a command that cannot go out.
    SendEnergy(0);
    return;
  }
  // The link can drop while the question is open; SendEnergy tests it again once the answer is in.
  // An answer other than Yes sends nothing.
  if (Application->MessageBox(Tx(kClearQuestion), LangText(TXT_ATTENZIONE), MB_YESNO | MB_ICONWARNING) == IDYES) SendEnergy(0);
}

void TAfeFrame_CrtlAfe::BitBtn_saveClick(TObject*) {
  // Saving goes out without a question, unlike clearing.
  if (ViewIndex == 0) SendEnergy(1);
}

AFE_PAGE_CALLBACKS(Afefrm_CrtlAfe, g_unit)
