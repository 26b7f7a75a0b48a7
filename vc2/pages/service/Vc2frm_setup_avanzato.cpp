/*
 * Shows the drive's identity and edits three settings packed as bits into shared words: encoder
 * output source, encoder output direction and dead-time compensation. LoadPage fills the controls
 * from the image of the page's view, and the change handlers write the edited bits back to that
 * image and pass them on for sending. PageRefresh merges the encoder bits read back from the drive
 * and swaps the identity texts when the link comes or goes; OnlineTextsShown remembers which texts
 * are on display. ShowVoltageSize also lays out the lower part of the page, so it has to run at
 * each load.
 */
#include "vc2/pages/service/Vc2frm_setup_avanzato.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/LinkMessage.h"
#include "pages/DriveSizeGrid.h"
#include "pages/FlagBit.h"
#include "pages/PageBlocks.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "pages/MotorTexts.h"

namespace {

constexpr int kFrameWidth = 530;  // room for the longest caption (with its bus address) beside its combo
constexpr int kLine = 30;
// The two bits give 0 to 3, but only 0 to 2 have an entry in kSources.
constexpr unsigned kShiftEncoderOut = 4;     // bits 4..5 of Setting flags 2
constexpr unsigned kBitReverseEncoder = 10;  // of Motor flag1
constexpr unsigned kBitDeadTime = 3;         // of the size option word

const LangText4 kDeadTime = {{L"Tempi morti", L"Dead time", L"Temps morts", L"死区时间"}};
const LangText4 kDeadTimeHint = {
    {L"Calcola tempi morti", L"Calculate dead times", L"Calculer les temps morts", L"计算死区时间"}};
const LangText4 kEncoderOut = {{L"Uscita encoder", L"Encoder output", L"Sortie codeur", L"编码器输出"}};
const LangText4 kEncoderOutSel = {
    {L"Selezione encoder out", L"Encoder output selection", L"Sélection sortie codeur", L"编码器输出选择"}};
const LangText4 kReverseEncoder = {
    {L"Inverti uscita encoder", L"Reverse encoder output", L"Inverser sortie codeur", L"反向编码器输出"}};
const LangText4 kDeadTimeComp = {
    {L"Compensazione tempi morti", L"Dead time compensation", L"Compensation temps morts", L"死区时间补偿"}};
// The order is the coding: the index of an entry is the value stored in bits 4..5, so reordering
// the lines would change what gets written to the drive.
const LangText4 kSources[3] = {
    {{L"J7-Enc frequenza input", L"J7-Input frequency enc", L"J7-Codeur fréquence entrée", L"J7-频率输入编码器"}},
    {{L"J6-Enc Feedback2", L"J6-Enc Feedback2", L"J6-Enc Feedback2", L"J6-Enc Feedback2"}},
    {{L"J5-Enc Feedback1", L"J5-Enc Feedback1", L"J5-Enc Feedback1", L"J5-Enc Feedback1"}}};

// These are the two words PageRefresh reads back. The size option word is not among them, so the
// dead-time compensation box follows the image only at a load.
Vc2WatchList g_watch{PageImg(Vc2Fields::kSettingFlags2), PageImg(Vc2Fields::kMotorFlag1)};
PageUnit g_unit{"Vc2frm_setup_avanzato", MakePageFrame<TVC2Frame_setup_avanzato>, {&g_watch}};

// For example, 0x0020 gives 2, the J5 entry, and 0x0030 gives 3, which the callers show as no
// selection.
unsigned EncoderSource(uint16_t w) { return (w >> kShiftEncoderOut) & 3u; }

// Value panels are 24 high so that they fit inside a 30-high caption line when placed 3 below its
// top.
TPanel* Line(TComponent* owner, TWinControl* parent, int left, int top, int width, bool value) {
  return NewTextPanel(owner, parent, left, top, width, value, value ? 24 : kLine);
}

// One global record serves the page whatever its view; only the sizes come from the view's image.
const DriveIdentity& Identity() { return _VxCm._DrvAfeCm._Comx.Identity; }

}  // namespace

TVC2Frame_setup_avanzato::TVC2Frame_setup_avanzato(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, 330, kVc2PageLine) {
  Panel_toolbar = Line(this, Panel_frm, 4, 4, kFrameWidth - 24, false);
  Panel_toolbar->Height = 34;
  BitBtn_deadtime = new TBitBtn(this);
  BitBtn_deadtime->Name = L"BitBtn_deadtime";
  BitBtn_deadtime->Parent = Panel_toolbar;
  BitBtn_deadtime->SetBounds(2, 3, 110, 28);
  BitBtn_deadtime->OnClick = Bind(this, &TVC2Frame_setup_avanzato::BitBtn_deadtimeClick);
  int top = 40;
  // Makes one identity row. The value panel is a child of the caption panel, so moving the caption
  // moves both, and ShowVoltageSize finds the row's top through the parent. After four rows, top
  // has gone from 40 to 160.
  auto pair = [&](TPanel*& caption, TPanel*& value) {
    caption = Line(this, Panel_frm, 8, top, kFrameWidth - 30, false);
    value = Line(this, caption, 200, 3, 230, true);
    top += kLine;
  };
  pair(Panel_taglia_drive, Panel_nome_taglia_corrente);
  pair(Panel_taglia_tensione, Panel_nome_taglia_tensione);
  pair(Panel_software_drive, Panel_VerSF);
  pair(Panel_device, Panel_dat_device);

  GroupBox_encoder_out = NewTitleGroup(Panel_frm, 14, alNone);
  // The height is two lines of 30 plus 28 for the title and margins, 88 in all; with top at 160
  // the group covers 164 to 252.
  GroupBox_encoder_out->SetBounds(8, top + 4, kFrameWidth - 30, 2 * kLine + 28);
  Panel_select_encoder_out = NewComboRow(GroupBox_encoder_out, 6, kFrameWidth - 44, kLine, 180, 52,
                                         ComboBox_select_encoder_out, Panel_flgx_select_encoder_out);
  Panel_select_encoder_out->Top = 20;
  ComboBox_select_encoder_out->OnChange = Bind(this, &TVC2Frame_setup_avanzato::ComboBox_select_encoder_outChange);
  Panel_reverse_enc_simulato = Line(this, GroupBox_encoder_out, 6, 20 + kLine, kFrameWidth - 44, false);
  CheckBox_reverse_enc_simulato = new TCheckBox(this);
  CheckBox_reverse_enc_simulato->Parent = Panel_reverse_enc_simulato;
  CheckBox_reverse_enc_simulato->SetBounds(4, 6, 280, 18);
  CheckBox_reverse_enc_simulato->OnClick = Bind(this, &TVC2Frame_setup_avanzato::CheckBox_reverse_enc_simulatoClick);
  Panel_reverse_enc_simulato_on_off = NewTextPanel(this, Panel_reverse_enc_simulato, 300, 3, 40, false, kLine - 6);
  Panel_reverse_enc_simulato_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_par_mot_flg_reverse_enc_simulato = NewFlagPanel(Panel_reverse_enc_simulato, 52);
  Panel_par_mot_flg_reverse_enc_simulato->SetBounds(kFrameWidth - 44 - 54, 5, 52, 20);

  // Top 0 is only provisional: ShowVoltageSize sets the real position once the drive model is
  // known.
  Panel_DeadTimeCompensa = Line(this, Panel_frm, 8, 0, kFrameWidth - 30, false);
  CheckBox_DeadTimeCompensa = new TCheckBox(this);
  CheckBox_DeadTimeCompensa->Parent = Panel_DeadTimeCompensa;
  CheckBox_DeadTimeCompensa->SetBounds(4, 6, 280, 18);
  CheckBox_DeadTimeCompensa->OnClick = Bind(this, &TVC2Frame_setup_avanzato::CheckBox_DeadTimeCompensaClick);
  Panel_DeadTimeCompensa_on_off = NewTextPanel(this, Panel_DeadTimeCompensa, 300, 3, 40, false, kLine - 6);
  Panel_DeadTimeCompensa_on_off->Font->Style = TFontStyles() << fsBold;
}

// Writes the voltage name and then places everything below the identity rows, because whether the
// encoder group is shown depends on the drive model.
void TVC2Frame_setup_avanzato::ShowVoltageSize() {
  const unsigned model = Vc2DriveModel();
  // This must be set before the position below is worked out, since that reads the group's
  // visibility back.
  GroupBox_encoder_out->Visible = model == 2 || model == 3;
  // Bits 1..2 hold the voltage size. With 0x000A the result is 1, so models other than 0 show 460
  // V; bit 3 of the same word is the separate dead-time switch. Values 2 and 3 have no name.
  const unsigned v = (ImageU16(Vc2Fields::kSizeOptions.offset) >> 1) & 3u;
  if (v >= 2)
    Panel_nome_taglia_tensione->Caption = kPageNoValue;
  else
    Panel_nome_taglia_tensione->Caption = model == 0 ? L"60 V " : v == 0 ? L"230 V " : L"460 V ";
  // The dead-time line follows the encoder group when that is shown.
  const int below = GroupBox_encoder_out->GetVisible()
                        ? GroupBox_encoder_out->GetTop() + GroupBox_encoder_out->GetHeight() + 4
                        : Panel_dat_device->GetParent()->GetTop() + kLine + 4;
  // With the encoder group shown the line stands at 164 + 88 + 4 = 256; without it, it takes the
  // group's own place at 130 + 30 + 4 = 164.
  Panel_DeadTimeCompensa->Top = below;
  // The panel ends 8 below the dead-time line, and the frame is one more: 294 and 295 with the
  // encoder group, 202 and 203 without.
  Panel_frm->Height = below + kLine + 8;
  Height = Panel_frm->GetHeight() + 1;
}

// Shows the whole word in hex, not just the reverse bit, so it has to run after each change of the
// image word.
void TVC2Frame_setup_avanzato::ShowMotorFlags() {
  Panel_par_mot_flg_reverse_enc_simulato->Caption = PageHexWord(ImageU16(Vc2Fields::kMotorFlag1.offset));
}

void TVC2Frame_setup_avanzato::ShowIdentity() {
  // A size code the table does not hold has no name to show.
  const DriveSizeTableDescriptor& t = Vc2DriveSizeTableOfModel(Vc2DriveModel());
  // The code indexes the table directly, so it must be checked against Rows before Table is read.
  const uint8_t code = Image()[Vc2Fields::kDriveSize.offset];
  if (code < t.Rows) {
    Panel_nome_taglia_corrente->Caption = DriveSizeRowName(t.Table[code]) + L" ";
  } else {
    Panel_nome_taglia_corrente->Caption = kPageNoValue;
  }
  ShowVoltageSize();
  const DriveIdentity& id = Identity();
  Panel_VerSF->Caption = SetupVersionText(id.FwMajor, id.FwMinor, id.FwBuild);
  Panel_dat_device->Caption = SetupDeviceText(id.DeviceCode, id.HardwareVersion);
}

void TVC2Frame_setup_avanzato::ShowNoIdentity() { ShowNoSetupIdentity(*this); }

// Everything taken from the image is shown first, whatever the link state; only the identity texts
// depend on the view and the link.
void TVC2Frame_setup_avanzato::LoadPage() {
  const uint16_t flags2 = ImageU16(Vc2Fields::kSettingFlags2.offset);
  const unsigned src = EncoderSource(flags2);
  // The unused code 3 leaves the combo empty instead of pointing past its three entries.
  ComboBox_select_encoder_out->ItemIndex = src < 3 ? static_cast<int>(src) : -1;
  Panel_flgx_select_encoder_out->Caption = PageHexWord(flags2);
  ShowOnOffState(CheckBox_reverse_enc_simulato, Panel_reverse_enc_simulato_on_off,
                 PageBit(ImageU16(Vc2Fields::kMotorFlag1.offset), kBitReverseEncoder));
  ShowOnOffState(CheckBox_DeadTimeCompensa, Panel_DeadTimeCompensa_on_off,
                 PageBit(ImageU16(Vc2Fields::kSizeOptions.offset), kBitDeadTime));
  ShowMotorFlags();
  // Called here as well as from ShowIdentity, because the layout is needed even when no identity
  // can be shown.
  ShowVoltageSize();
  // Views other than 0 do not depend on the link: their identity is shown at once, and the
  // dead-time window cannot be opened from them at load.
  if (ViewIndex != 0) {
    BitBtn_deadtime->Enabled = false;
    ShowIdentity();
    return;
  }
  // OnlineTextsShown must match the texts chosen here, since PageRefresh changes them only when
  // the flag disagrees with the link.
  if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
    ShowIdentity();
    OnlineTextsShown = 1;
  } else {
    OnlineTextsShown = 0;
    ShowNoIdentity();
  }
}

void TVC2Frame_setup_avanzato::TextsPage() {
  BitBtn_deadtime->Caption = Tx(kDeadTime);
  BitBtn_deadtime->Hint = Tx(kDeadTimeHint);
  BitBtn_deadtime->ShowHint = true;
  FitBitBtnWidth(BitBtn_deadtime);
  ShowSetupIdentityCaptions(*this);
  GroupBox_encoder_out->Caption = Tx(kEncoderOut);
  ShowParamCaption(Field<uint16_t>(Vc2Fields::kSettingFlags2), Panel_select_encoder_out, Tx(kEncoderOutSel), nullptr,
                   ViewIndex);
  ShowParamCaption(Field<uint16_t>(Vc2Fields::kMotorFlag1), CheckBox_reverse_enc_simulato, Tx(kReverseEncoder),
                   nullptr, ViewIndex);
  CheckBox_DeadTimeCompensa->Caption = Tx(kDeadTimeComp);
  // Refilling the list in the new language drops the selection, so it is set again from the image
  // afterwards.
  ComboBox_select_encoder_out->Items->Clear();
  for (const LangText4& s : kSources) ComboBox_select_encoder_out->Items->Add(Tx(s));
  const unsigned src = EncoderSource(ImageU16(Vc2Fields::kSettingFlags2.offset));
  ComboBox_select_encoder_out->ItemIndex = src < 3 ? static_cast<int>(src) : -1;
  // On view 0 the version and device are rewritten only while they are on display and the link is
  // up; otherwise a language change would put them over the no-identity texts.
  if (ViewIndex != 0 || (ViewIndex == 0 && OnlineTextsShown && LinkFlagTest(0, LF0_LINK_UP))) {
    const DriveIdentity& id = Identity();
    Panel_VerSF->Caption = SetupVersionText(id.FwMajor, id.FwMinor, id.FwBuild);
    Panel_dat_device->Caption = SetupDeviceText(id.DeviceCode, id.HardwareVersion);
  }
}

// Rights go by the word that holds the setting: the dead-time button has no value of its own here
// and shares the rights of the size option word with the compensation box.
void TVC2Frame_setup_avanzato::StatePage(uint16_t rights) {
  const void* options = Field<uint16_t>(Vc2Fields::kSizeOptions);
  ApplyEditRightsEdit(options, BitBtn_deadtime, rights);
  ApplyEditRightsEdit(options, CheckBox_DeadTimeCompensa, rights);
  ApplyEditRightsEdit(Field<uint16_t>(Vc2Fields::kMotorFlag1), CheckBox_reverse_enc_simulato, rights);
  ApplyEditRightsPair(Field<uint16_t>(Vc2Fields::kSettingFlags2), ComboBox_select_encoder_out,
                      Panel_select_encoder_out, rights);
}

// Works in two stages: first the identity texts follow the link, then, if the gate lets parameters
// through, the encoder bits follow the drive.
void TVC2Frame_setup_avanzato::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) {
    // The flag limits this to the first pass after the link is lost, so later passes leave the
    // texts alone.
    if (OnlineTextsShown) {
      OnlineTextsShown = 0;
      ShowNoIdentity();
    }
    return;
  }
  if (!OnlineTextsShown) {
    ShowIdentity();
    OnlineTextsShown = 1;
  }
  if (!gate.params) return;
  uint16_t fresh;
  if (ReadBackU16(Vc2Fields::kSettingFlags2.offset, fresh)) {
    const uint16_t w = ImageU16(Vc2Fields::kSettingFlags2.offset);
    const uint16_t mask = 3u << kShiftEncoderOut;
    // Only bits 4..5 are compared and taken over; the rest of the image word stays. With 0x1010 in
    // the image and 0x2020 read back, the result is 0x1020.
    if ((w & mask) != (fresh & mask)) {
      const uint16_t n = static_cast<uint16_t>((w & ~mask) | (fresh & mask));
      SetImageU16(Vc2Fields::kSettingFlags2.offset, n);
      const unsigned src = EncoderSource(n);
      ComboBox_select_encoder_out->ItemIndex = src < 3 ? static_cast<int>(src) : -1;
      Panel_flgx_select_encoder_out->Caption = PageHexWord(n);
    }
  }
  if (ReadBackU16(Vc2Fields::kMotorFlag1.offset, fresh)) {
    const uint16_t w = ImageU16(Vc2Fields::kMotorFlag1.offset);
    // Same merge for bit 10 alone: a difference elsewhere in the word changes neither the image
    // nor the display.
    if (PageBit(w, kBitReverseEncoder) != PageBit(fresh, kBitReverseEncoder)) {
      const uint16_t n = PageWithBit(w, kBitReverseEncoder, PageBit(fresh, kBitReverseEncoder));
      SetImageU16(Vc2Fields::kMotorFlag1.offset, n);
      ShowOnOffState(CheckBox_reverse_enc_simulato, Panel_reverse_enc_simulato_on_off, PageBit(n, kBitReverseEncoder));
      ShowMotorFlags();
    }
  }
}

uint8_t TVC2Frame_setup_avanzato::PollMode(PageWatchList& list) { return PageFirstItemBusKind(list); }

void TVC2Frame_setup_avanzato::ComboBox_select_encoder_outChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_select_encoder_out->ItemIndex;
  // Without this check, -1 for no selection would be shifted into the word and set its upper bits
  // as well as bits 4..5.
  if (item < 0 || item > 2) return;
  const uint16_t mask = 3u << kShiftEncoderOut;
  const uint16_t w = static_cast<uint16_t>((ImageU16(Vc2Fields::kSettingFlags2.offset) & ~mask) |
                                           (static_cast<unsigned>(item) << kShiftEncoderOut));
  // The image is updated before sending, because SendIfLive is given only the offset and no value.
  // Choosing entry 2 with 0x0013 stored gives 0x0023, so the neighbouring flags survive.
  SetImageU16(Vc2Fields::kSettingFlags2.offset, w);
  Panel_flgx_select_encoder_out->Caption = PageHexWord(w);
  SendIfLive(Vc2Fields::kSettingFlags2.offset);
}

void TVC2Frame_setup_avanzato::CheckBox_reverse_enc_simulatoClick(TObject*) {
  // The callback brings the hex text into line with the changed word.
  FlagCheckClicked(*this, Vc2Fields::kMotorFlag1.offset, CheckBox_reverse_enc_simulato,
                   Panel_reverse_enc_simulato_on_off, kBitReverseEncoder, [this] { ShowMotorFlags(); });
}

void TVC2Frame_setup_avanzato::CheckBox_DeadTimeCompensaClick(TObject*) {
  // No callback is needed here, as the page has no hex text for the size option word.
  FlagCheckClicked(*this, Vc2Fields::kSizeOptions.offset, CheckBox_DeadTimeCompensa, Panel_DeadTimeCompensa_on_off,
                   kBitDeadTime);
}

void TVC2Frame_setup_avanzato::BitBtn_deadtimeClick(TObject*) { Vc2OpenCommissioning(g_Vc2Commissioning.DeadTime); }

PAGE_UNIT_CALLBACKS(Vc2frm_setup_avanzato, g_unit)
