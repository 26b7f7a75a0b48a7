/*
 * Builds and runs a page whose one set of editors serves two purposes. In a winder the editors
 * work on fields of the parameter image; in an unwinder or wire guide ShowRemote writes text from
 * the live bytes straight into the same memos. The mode in the image picks the path, and
 * WinderRemoteLayout applies it by showing groups and by locking or unlocking rows. LoadPage fills
 * the live bytes before the first layout, then PageRefresh compares them with the readbacks and
 * redraws what differs. Editors, memos and up/downs share one index, so the order in CreateEditors
 * must match the editor numbers in kRemote.
 */
#include "vc2/machine/Vc2frm_winder_ctrlremote.h"

#include <cstring>
#include <mutex>
#include <string>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/HomingMethodCombo.h"
#include "pages/PageBlocks.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/machine/Vc2WinderParts.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "core/texts/DriveControlTexts.h"

namespace {

using namespace Vc2Fields;

// The widths nest: 500 for the frame, 470 for a group and 454 for a row inside a group, which
// leaves 8 pixels on either side of the row.
constexpr int kWidth = 500;
constexpr int kGroupWidth = kWidth - 30;
constexpr int kInner = kGroupWidth - 16;
constexpr int kRow = 30;
constexpr int kLine = 28;

const LangText4 kTitle = {{L"Controllo remoto avvolgitore", L"Remote winder control",
                           L"Commande à distance de l'enrouleur", L"收卷远程控制"}};
const LangText4 kCapMode = drivetext::kMode;
const LangText4 kRemoteUnwinder = {{L"Controllo remoto dati svolgitore", L"Remote control of unwinder data",
                                    L"Commande à distance des données du dérouleur", L"放卷数据远程控制"}};
const LangText4 kRemoteWireGuide = {{L"Controllo remoto dati guidafilo", L"Remote control of wire-guide data",
                                     L"Commande à distance des données du guide-fil", L"导丝数据远程控制"}};
const LangText4 kTxtSpeedStep = {{L"Velocità step", L"Speed step", L"Vitesse pas à pas", L"步进速度"}};
const LangText4 kJogSpeed = {{L"Velocità Jog", L"Jog Speed", L"Vitesse jog", L"点动速度"}};
const LangText4 kPhaseSpeed = {{L"Velocità sfasa", L"Speed phase shift", L"Vitesse de déphasage", L"相移速度"}};
const LangText4 kType = {{L"Tipo", L"Type", L"Type", L"类型"}};

// The two remote switches and the wire-guide mode combo are bits of this one word, so a change to
// one must keep the others.
const uint32_t kFlagsAt = kWinderFlags.offset;

// Holds the image parameters a winder edits together with the measured live values, while g_remote
// holds what a slave received. Both lists are requested whatever the role, so a role change needs
// no new list.
Vc2WatchList g_local{PageImg(kWinderFlags),         PageImg(kMode),
                     PageImg(kApplicationType),     PageImg(kReferenceDancer),
                     PageImg(kGainKp),              PageImg(kGainKi),
                     PageImg(kWinderPosVariation_5800), PageImg(kMaxPosition_5804),
                     PageImg(kMinPosition_5848),    PageImg(kPositionVariation_5808),
                     PageImg(kVelocity_1732),       PageImg(kRounding_5812),
                     PageImg(kVelocity_5816),       PageImg(kSpeedReference_5852),
                     PageImg(kHomingMethod_1640),   PageLive(kVoltDancer),
                     PageLive(kWinderStatus),       PageLive(kMeasuredPosWireGuide),
                     PageLive(kMeasuredWireGuideCurrent), PageLive(kMeasuredUnwinderVelocity),
                     PageLive(kMeasuredWireGuideVelocity)};
Vc2WatchList g_remote{PageLive(kDancerControlReference), PageLive(kKp),
                      PageLive(kKi),                     PageLive(kWinderPosVariation_Live372),
                      PageLive(kMaxPosition_Live380),    PageLive(kMinPosition_Live420),
                      PageLive(kPositionVariation_Live388), PageLive(kSpeedStep),
                      PageLive(kHomingMethod_Live404),   PageLive(kWireGuideMode),
                      PageLive(kRounding_Live428),       PageLive(kSpeedPhaseShift),
                      PageLive(kJogSpeed_Live436)};
// WinderRemoteLayout copies the captions of the two check boxes into their rows in a slave. With
// the texts set before the load, those captions exist when LoadPage calls it.
PageUnit g_unit{"Vc2frm_Winder_CtrlRemote",
                   MakePageFrame<TVC2Frame_Winder_CtrlRemote>,
                   {&g_local, &g_remote},
                   {/*textsBeforeLoad=*/true}};

// A value the drive received from its winder and the editor that shows it
// in a slave.
enum class RemoteKind : uint8_t { S16, U16, U32, S32 };
struct RemoteItem {
  const DictLiveField* field;
  int editor;
  // Decides how many bytes RemoteText reads and whether they are signed. It must agree with
  // field->size, which ShowRemote and LoadPage use for comparing and copying.
  RemoteKind kind;
  int divisor;  // 1, 10 or 100
};
// The editor numbers are positions in the creation order of CreateEditors: 0 to 2 belong to the
// unwinder, 3 to 10 to the wire guide. Inserting an editor there shifts the numbers here.
const RemoteItem kRemote[] = {
    {&kDancerControlReference, 0, RemoteKind::S16, 100},
    {&kKp, 1, RemoteKind::U16, 1},
    {&kKi, 2, RemoteKind::U16, 1},
    {&kWinderPosVariation_Live372, 3, RemoteKind::U32, 1},
    {&kMaxPosition_Live380, 4, RemoteKind::S32, 1},
    {&kMinPosition_Live420, 5, RemoteKind::S32, 1},
    {&kPositionVariation_Live388, 6, RemoteKind::U32, 1},
    {&kSpeedStep, 7, RemoteKind::U32, 1},
    {&kRounding_Live428, 8, RemoteKind::U16, 1},
    {&kJogSpeed_Live436, 9, RemoteKind::S16, 1},
    {&kSpeedPhaseShift, 10, RemoteKind::S16, 10},
};
// The boundary ShowRemote uses to tell unwinder items from wire-guide items. The header's
// WireGuideEditor counts from the same 3.
constexpr int kUnwinderEditors = 3;

// Returns a writable address in the live area. The page keeps the value it has on show there and
// compares it with the readback to detect a change.
uint8_t* Shown(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

// Widens the raw value to double, which holds any 16- or 32-bit integer exactly, so the one set of
// format lines below serves all four kinds.
UnicodeString RemoteText(const RemoteItem& item) {
  const uint8_t* p = Shown(*item.field);
  double v = 0;
  switch (item.kind) {
    case RemoteKind::S16: {
      int16_t x;
      // The bytes are copied rather than read through a cast pointer, so the field's alignment in
      // the live area does not matter.
      std::memcpy(&x, p, 2);
      v = x;
      break;
    }
    case RemoteKind::U16: {
      uint16_t x;
      std::memcpy(&x, p, 2);
      v = x;
      break;
    }
    case RemoteKind::U32: {
      uint32_t x;
      std::memcpy(&x, p, 4);
      v = x;
      break;
    }
    case RemoteKind::S32: {
      int32_t x;
      std::memcpy(&x, p, 4);
      v = x;
      break;
    }
  }
  // A raw 125 with divisor 100 gives 1.25, and a raw -35 with divisor 10 gives -3.5. The separator
  // is the one memo::DecimalSeparator returns.
  if (item.divisor == 100) return memo::FormatFloat(L"0.00", v / 100.0, memo::DecimalSeparator());
  if (item.divisor == 10) return memo::FormatFloat(L"0.0", v / 10.0, memo::DecimalSeparator());
  return UnicodeString(std::to_wstring(static_cast<long long>(v)).c_str());
}

UnicodeString HomingText(int8_t method) { return CiaHomingMethodText(kCiaHomingAllMethods, method, UiLang()); }
// The mask keeps the index within the two names: 0 and 1 select their own, and a received 2 falls
// back to the first instead of reading past them.
const wchar_t* ModeText(uint16_t mode) { return Tx(kWinderWireGuideModes[mode & 1u]); }

int Bottom(TControl* c) { return c->GetTop() + c->GetHeight(); }

}  // namespace

WinderRemoteGroups WinderRemoteGroupsOf(uint16_t role, uint16_t applicationType) {
  WinderRemoteGroups g;
  switch (role) {
    case 0:
      g.known = true;
      // Each test excludes just the one type without that group, so type 2 yields true for both,
      // as would a 5.
      g.unwinder = applicationType != 1;
      g.wireGuide = applicationType != 0;
      break;
    case 1: g = {true, true, false}; break;
    case 2: g = {true, false, true}; break;
    default: break;
  }
  return g;
}

TVC2Frame_Winder_CtrlRemote::TVC2Frame_Winder_CtrlRemote(TComponent* owner, uint8_t view)
    : TVC2MachinePageFrame(owner, view, kWidth, 760) {
  // Controls get fixed coordinates here, but the two groups start at the top of their parent.
  // WinderRemoteLayout gives them their real place and visibility once the role is known.
  GroupBox_Controllo_remoto_avvolgitore = NewTitleGroup(Panel_frm, 16, alNone);
  GroupBox_Controllo_remoto_avvolgitore->SetBounds(8, 8, kWidth - 16, 740);
  TWinControl* top = GroupBox_Controllo_remoto_avvolgitore;
  Panel_Winder_Mode = NewRowPanel(top, kLine);
  // An aligned control takes its bounds from its parent, so the alignment is cleared before the
  // bounds are set.
  Panel_Winder_Mode->Align = alNone;
  Panel_Winder_Mode->SetBounds(8, 22, kGroupWidth, kLine);
  Panel_Winder_Mode_dat = NewValuePanel(this, Panel_Winder_Mode, 120);

  // The height is the title space, the switch line, the rows and a margin. The unwinder's three
  // editors and two lines give 20 + 28 + 90 + 56 + 8 = 202.
  auto group = [this, top](int rowsOfEditors, int lines) {
    TGroupBox* g = NewTitleGroup(top, 14, alNone);
    g->SetBounds(8, 0, kGroupWidth, 20 + kLine + rowsOfEditors * kRow + lines * kLine + 8);
    return g;
  };
  auto field = [this](TWinControl* parent, int y) { return NewFieldPanelAt(*this, parent, 8, y, kInner, kRow); };
  auto line = [this](TWinControl* parent, int y, TPanel*& str, TPanel*& dat) {
    str = NewRowPanel(parent, kLine);
    str->Align = alNone;
    str->SetBounds(8, y, kInner, kLine);
    dat = NewValuePanel(this, str, 110);
  };

  GroupBox_Svolgitore = group(3, 2);
  Panel_CtrlRemSvolg = NewCheckRow(GroupBox_Svolgitore, 8, kInner, kLine, 56, CheckBox_CtrlRemSvolg,
                                   Panel_CtrlRemSvolg_on_off, Panel_flg_CtrlRemSvolg);
  Panel_CtrlRemSvolg->Top = 20;
  Panel_CtrlRemSvolg->Alignment = taLeftJustify;
  int y = 20 + kLine;
  FlowPanel_BallRif = field(GroupBox_Svolgitore, y);
  FlowPanel_kp = field(GroupBox_Svolgitore, y + kRow);
  FlowPanel_ki = field(GroupBox_Svolgitore, y + 2 * kRow);
  y += 3 * kRow;
  line(GroupBox_Svolgitore, y, Panel_DancerVoltMis_str, Panel_DancerVoltMis_dat);
  line(GroupBox_Svolgitore, y + kLine, Panel_SvolgitoreVelMis_str, Panel_SvolgitoreVelMis_dat);

  // The five lines are the two combo rows and the three measured values. With eight editors the
  // height is 20 + 28 + 240 + 140 + 8 = 436, so a row added below must be counted here as well.
  GroupBox_Guidafilo = group(8, 5);
  Panel_CtrlRemGuidaf = NewCheckRow(GroupBox_Guidafilo, 8, kInner, kLine, 56, CheckBox_CtrlRemGuidaf,
                                    Panel_CtrlRemGuidaf_on_off, Panel_flg_CtrlRemGuidaf);
  Panel_CtrlRemGuidaf->Top = 20;
  Panel_CtrlRemGuidaf->Alignment = taLeftJustify;
  y = 20 + kLine;
  // Lists the addresses of the members so that the loop can create and assign the panels from top
  // to bottom. CreateEditors follows the same order, which keeps the editor numbers in line with
  // the rows on screen.
  TFlowPanel** rows[] = {&FlowPanel_PosDeltaAvvolgitore, &FlowPanel_GuidafiloQuotaMax, &FlowPanel_GuidafiloQuotaMin,
                         &FlowPanel_PosStep,             &FlowPanel_pos_speed,         &FlowPanel_GdfRound,
                         &FlowPanel_GuidaFiloJogVel,     &FlowPanel_SfasaVel};
  for (TFlowPanel** r : rows) {
    *r = field(GroupBox_Guidafilo, y);
    y += kRow;
  }
  // Gives a row both a combo and a value panel of the same width. The panel starts hidden, and
  // WinderRemoteLayout later shows one of the two. The flag panel that NewComboRow delivers has no
  // use here and is hidden.
  auto comboLine = [this, &y](TPanel*& row, TComboBox*& combo, TPanel*& dat) {
    TPanel* unusedFlag = nullptr;
    row = NewComboRow(GroupBox_Guidafilo, 8, kInner, kLine, 190, 4, combo, unusedFlag);
    row->Top = y;
    unusedFlag->Visible = false;
    dat = NewValuePanel(this, row, 190);
    dat->Visible = false;
    y += kLine;
  };
  comboLine(Panel_hp_modo, ComboBox_hp_modo, Panel_hp_modo_dat);
  comboLine(Panel_ModoGuidafilo, ComboBox_ModoGuidafilo, Panel_ModoGuidafilo_dat);
  line(GroupBox_Guidafilo, y, Panel_GuidafiloPosMis_str, Panel_GuidafiloPosMis_dat);
  line(GroupBox_Guidafilo, y + kLine, Panel_GuidafiloCorMis_str, Panel_GuidafiloCorMis_dat);
  line(GroupBox_Guidafilo, y + 2 * kLine, Panel_GuidafiloVelMis_str, Panel_GuidafiloVelMis_dat);

  // Only the two switches have handlers of their own; the combos are driven by the control objects
  // that CreateEditors adds.
  CheckBox_CtrlRemSvolg->OnClick = Bind(this, &TVC2Frame_Winder_CtrlRemote::CheckBox_CtrlRemSvolgClick);
  CheckBox_CtrlRemGuidaf->OnClick = Bind(this, &TVC2Frame_Winder_CtrlRemote::CheckBox_CtrlRemGuidafClick);

  // The measured values are registered once and do not depend on the role. The dancer voltage is
  // scaled by 100 with two decimals, so a raw 250 reads 2.50.
  AddLiveDisplay(Panel_DancerVoltMis_dat, PageLive(kVoltDancer), PageShow::Scaled, 100, 2, true);
  AddLiveDisplay(Panel_SvolgitoreVelMis_dat, PageLive(kMeasuredUnwinderVelocity), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_GuidafiloPosMis_dat, PageLive(kMeasuredPosWireGuide), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_GuidafiloCorMis_dat, PageLive(kMeasuredWireGuideCurrent), PageShow::Scaled, 100, 2, true);
  AddLiveDisplay(Panel_GuidafiloVelMis_dat, PageLive(kMeasuredWireGuideVelocity), PageShow::Signed, 1, 0, true);
}

TMemo* TVC2Frame_Winder_CtrlRemote::MemoOf(int editor) const { return memos_[editor]; }

template <class T>
void TVC2Frame_Winder_CtrlRemote::Add(TFlowPanel* host, const DictImageField& f, int width) {
  // The memo and up/down are stored in step with the editor itself. WinderRemoteLayout indexes
  // upDowns_ with positions of Editors(), so an editor added without this helper would shift or
  // overrun that index.
  MemoUpDwx<T>* m = AddEditor<T>(host, f, width);
  memos_.push_back(m->Memo);
  upDowns_.push_back(m->UpDown);
}

void TVC2Frame_Winder_CtrlRemote::CreateEditors() {
  // The template type has to fit the width and sign of the field: dancer reference, jog speed and
  // phase shift are signed, and the two limit positions are signed 32-bit.
  Add<int16_t>(FlowPanel_BallRif, kReferenceDancer, 70);
  Add<uint16_t>(FlowPanel_kp, kGainKp, 70);
  Add<uint16_t>(FlowPanel_ki, kGainKi, 70);
  Add<uint32_t>(FlowPanel_PosDeltaAvvolgitore, kWinderPosVariation_5800, 120);
  Add<int32_t>(FlowPanel_GuidafiloQuotaMax, kMaxPosition_5804, 120);
  Add<int32_t>(FlowPanel_GuidafiloQuotaMin, kMinPosition_5848, 120);
  Add<uint32_t>(FlowPanel_PosStep, kPositionVariation_5808, 120);
  Add<uint32_t>(FlowPanel_pos_speed, kVelocity_1732, 110);
  Add<uint16_t>(FlowPanel_GdfRound, kRounding_5812, 70);
  Add<int16_t>(FlowPanel_GuidaFiloJogVel, kSpeedReference_5852, 70);
  Add<int16_t>(FlowPanel_SfasaVel, kVelocity_5816, 70);
  // Uses the same method table as HomingText, so a method has the same wording in a winder's combo
  // and in a slave's value panel.
  AddControl(std::make_unique<PageHomingCombo>(this, ComboBox_hp_modo, Panel_hp_modo, kHomingMethod_1640.offset,
                                               static_cast<uint8_t>(kHomingMethod_1640.size), kCiaHomingAllMethods));
  // The mask confines the combo to its own bit of the flags word. The two items are in the order
  // ModeText indexes, so both displays name a mode alike.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_ModoGuidafilo, kFlagsAt, 1u << kWinderStepModeBit,
                                             PageComboItems{&kWinderWireGuideModes[0], &kWinderWireGuideModes[1]},
                                             nullptr, nullptr, Panel_ModoGuidafilo));
}

void TVC2Frame_Winder_CtrlRemote::ShowFlags() {
  // Both panels show the whole word, not their own bit, so a change by either switch has to update
  // the two together.
  const UnicodeString hex = PageHexWord(Flags());
  Panel_flg_CtrlRemSvolg->Caption = hex;
  Panel_flg_CtrlRemGuidaf->Caption = hex;
}

// Takes over changed readbacks into the live bytes and writes them to the slave's editors. With
// `all` the unchanged ones are written too, which a layout needs because the memos may still hold
// a winder's image values.
void TVC2Frame_Winder_CtrlRemote::ShowRemote(bool all) {
  const uint16_t role = Role();
  // Other views are left out, and so is a winder, whose memos belong to its editable image values.
  if (ViewIndex != 0 || (role != 1 && role != 2)) return;
  for (const RemoteItem& item : kRemote) {
    // Skips the items of the other slave. For role 1, editor 2 gives true against true and stays,
    // while editor 3 gives false against true and is skipped; for role 2 it is the reverse.
    if ((item.editor < kUnwinderEditors) != (role == 1)) continue;
    uint8_t* shown = Shown(*item.field);
    // The readback may be null. Then nothing is copied, and with `all` the value already in the
    // live bytes is shown.
    const void* rb = ReadBack(shown);
    const bool changed = rb && std::memcmp(rb, shown, item.field->size) != 0;
    if (changed) std::memcpy(shown, rb, item.field->size);
    if (changed || all) MemoOf(item.editor)->Text = RemoteText(item);
  }
  // The homing method is handled apart from the table because it is a single signed byte shown as
  // a name in a panel, not a number in a memo.
  if (role == 2) {
    uint8_t* shown = Shown(kHomingMethod_Live404);
    const void* rb = ReadBack(shown);
    const bool changed = rb && std::memcmp(rb, shown, 1) != 0;
    if (changed) std::memcpy(shown, rb, 1);
    if (changed || all) Panel_hp_modo_dat->Caption = HomingText(static_cast<int8_t>(*shown));
  }
}

// Reports the state the slave itself sends, bit 0 for the unwinder and bit 1 for the wire guide. A
// status of 2 therefore shows a wire guide as on. In a winder nothing is drawn, since there the
// switches follow the flags word.
void TVC2Frame_Winder_CtrlRemote::ShowStatus() {
  uint16_t status;
  std::memcpy(&status, Shown(kWinderStatus), 2);
  if (Role() == 1) ShowOnOffState(CheckBox_CtrlRemSvolg, Panel_CtrlRemSvolg_on_off, PageBit(status, 0));
  if (Role() == 2) ShowOnOffState(CheckBox_CtrlRemGuidaf, Panel_CtrlRemGuidaf_on_off, PageBit(status, 1));
}

// Applies role and application type to the whole page. It can be called repeatedly, because it
// sets both the winder and the slave state of each control and so undoes what an earlier role left
// behind.
void TVC2Frame_Winder_CtrlRemote::WinderRemoteLayout() {
  const uint16_t role = Role();
  const WinderRemoteGroups g = WinderRemoteGroupsOf(role, ImageU16(kApplicationType.offset));
  if (!g.known) {
    // A role the page does not know leaves the groups shown as they are,
    // each at its own place below the mode (not on top of each other).
    GroupBox_Svolgitore->Top = Bottom(Panel_Winder_Mode) + 4;
    GroupBox_Guidafilo->Top =
        GroupBox_Svolgitore->Visible() ? Bottom(GroupBox_Svolgitore) + 4 : Bottom(Panel_Winder_Mode) + 4;
    return;
  }
  GroupBox_Svolgitore->Visible = g.unwinder;
  GroupBox_Guidafilo->Visible = g.wireGuide;
  GroupBox_Svolgitore->Top = Bottom(Panel_Winder_Mode) + 4;
  // The wire guide moves up directly below the mode row when the unwinder's group is hidden, so no
  // gap stays open.
  GroupBox_Guidafilo->Top = g.unwinder ? Bottom(GroupBox_Svolgitore) + 4 : Bottom(Panel_Winder_Mode) + 4;
  const bool winder = role == 0;
  for (std::size_t i = 0; i < Editors().size(); ++i) {
    // Up/down and the host panel: editable in a winder, locked in a slave.
    upDowns_[i]->Visible = winder;
    Editors()[i]->Host()->Enabled = winder;
    // Puts the image value back into the memo. After a change from slave to winder the memo would
    // otherwise go on showing the received text, which ShowRemote wrote past the editor.
    if (winder) Editors()[i]->ShowValue();
  }
  const bool flagsShown = winder;
  CheckBox_CtrlRemSvolg->Visible = winder;
  CheckBox_CtrlRemGuidaf->Visible = winder;
  Panel_flg_CtrlRemSvolg->Visible = flagsShown;
  Panel_flg_CtrlRemGuidaf->Visible = flagsShown;
  // The caption is copied, not linked, so the check box must have its text before this runs and a
  // new text needs another layout.
  Panel_CtrlRemSvolg->Caption = winder ? UnicodeString(L"") : CheckBox_CtrlRemSvolg->Caption();
  Panel_CtrlRemGuidaf->Caption = winder ? UnicodeString(L"") : CheckBox_CtrlRemGuidaf->Caption();
  if (winder) {
    ShowOnOffState(CheckBox_CtrlRemSvolg, Panel_CtrlRemSvolg_on_off, PageBit(Flags(), kWinderRemoteUnwinderBit));
    ShowOnOffState(CheckBox_CtrlRemGuidaf, Panel_CtrlRemGuidaf_on_off, PageBit(Flags(), kWinderRemoteWireGuideBit));
    ComboBox_hp_modo->Visible = true;
    Panel_hp_modo_dat->Visible = false;
    // Under a fieldbus the mode is the master's: shown, not chosen.
    const bool io = ViewControlSource() == kBusIo;
    ComboBox_ModoGuidafilo->Visible = io;
    Panel_ModoGuidafilo_dat->Visible = !io;
  } else {
    ComboBox_hp_modo->Visible = false;
    Panel_hp_modo_dat->Visible = true;
    ComboBox_ModoGuidafilo->Visible = false;
    Panel_ModoGuidafilo_dat->Visible = true;
    // Only the own drive's view reads the received values; in another view the state panel gets
    // dashes instead.
    if (ViewIndex == 0) {
      ShowRemote(true);
      ShowStatus();
    } else {
      (role == 1 ? Panel_CtrlRemSvolg_on_off : Panel_CtrlRemGuidaf_on_off)->Caption = L"---";
    }
  }
  Panel_Winder_Mode_dat->Caption = WinderRoleText(role);
}

void TVC2Frame_Winder_CtrlRemote::LoadPage() {
  if (ViewIndex == 0) {
    // The values last received, shown at once.
    std::lock_guard<std::mutex> lock(OwnLine().lock());
    // The source is the copy that lies directly behind the shown value, one field size further on.
    // For a 4-byte field at offset n it is read from n + 4. The lock is held across all these
    // copies.
    for (const RemoteItem& item : kRemote)
      std::memcpy(Shown(*item.field), Shown(*item.field) + item.field->size, item.field->size);
    std::memcpy(Shown(kHomingMethod_Live404), Shown(kHomingMethod_Live404) + 1, 1);
    std::memcpy(Shown(kWireGuideMode), Shown(kWireGuideMode) + 2, 2);
    std::memcpy(Shown(kWinderStatus), Shown(kWinderStatus) + 2, 2);
  }
  // Has to follow the copies above, because in a slave the layout draws the editors and the state
  // from those live bytes.
  ShowFlags();
  WinderRemoteLayout();
  // The mode text is set in every role, since a winder under a fieldbus shows this panel too.
  if (ViewIndex == 0) {
    uint16_t mode;
    std::memcpy(&mode, Shown(kWireGuideMode), 2);
    Panel_ModoGuidafilo_dat->Caption = ModeText(mode);
  } else {
    Panel_hp_modo_dat->Caption = kPageNoValue;
    Panel_ModoGuidafilo_dat->Caption = kPageNoValue;
  }
}

void TVC2Frame_Winder_CtrlRemote::TextsPage() {
  GroupBox_Controllo_remoto_avvolgitore->Caption = Tx(kTitle);
  GroupBox_Svolgitore->Caption = Tx(kWinderRoleNames[1]);
  GroupBox_Guidafilo->Caption = Tx(kWinderRoleNames[2]);
  Panel_ModoGuidafilo->Caption = Tx(kType);
  // Pairs each label with its live field. The label is looked up by the field's address, so the
  // address must be the one in the live area.
  for (auto [panel, field] : {std::pair{Panel_DancerVoltMis_str, &kVoltDancer},
                              std::pair{Panel_SvolgitoreVelMis_str, &kMeasuredUnwinderVelocity},
                              std::pair{Panel_GuidafiloPosMis_str, &kMeasuredPosWireGuide},
                              std::pair{Panel_GuidafiloCorMis_str, &kMeasuredWireGuideCurrent},
                              std::pair{Panel_GuidafiloVelMis_str, &kMeasuredWireGuideVelocity}})
    ShowParamLabel(Shown(*field), panel, ViewIndex);
}

void TVC2Frame_Winder_CtrlRemote::AfterTexts() {
  // One word stands behind three captions, the two switches and the mode row, so each is given a
  // text of its own.
  const void* flags = Field<uint16_t>(kFlagsAt);
  ShowParamCaption(Field<uint16_t>(kMode), Panel_Winder_Mode, Tx(kCapMode), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_CtrlRemSvolg, Tx(kRemoteUnwinder), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_CtrlRemGuidaf, Tx(kRemoteWireGuide), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_ModoGuidafilo, Tx(kType), nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(kGainKp), FlowPanel_kp, L"Kp", nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(kGainKi), FlowPanel_ki, L"Ki", nullptr, ViewIndex);
  ShowParamCaption(Field<uint32_t>(kVelocity_1732), FlowPanel_pos_speed, Tx(kTxtSpeedStep), nullptr, ViewIndex);
  ShowParamCaption(Field<int16_t>(kSpeedReference_5852), FlowPanel_GuidaFiloJogVel, Tx(kJogSpeed), L"rpm", ViewIndex);
  ShowParamCaption(Field<int16_t>(kVelocity_5816), FlowPanel_SfasaVel, Tx(kPhaseSpeed), L"rpm", ViewIndex);
  // A slave shows the switch's caption in its line (the box is hidden).
  if (Role() == 1 || Role() == 2) WinderRemoteLayout();
}

// Both switches are judged by the rights of the same flags word, so they are locked or released
// together.
void TVC2Frame_Winder_CtrlRemote::StatePage(uint16_t rights) {
  const void* flags = Field<uint16_t>(kFlagsAt);
  ApplyEditRightsEdit(flags, CheckBox_CtrlRemSvolg, rights);
  ApplyEditRightsEdit(flags, CheckBox_CtrlRemGuidaf, rights);
}

// Outside a winder the click is dropped, because there the box only mirrors the drive's state.
// After a change both hex panels and the layout are brought up to date, as they depend on the
// shared word.
void TVC2Frame_Winder_CtrlRemote::SwitchClicked(TCheckBox* box, TPanel* onOff, unsigned bit) {
  if (Role() != 0) return;
  FlagCheckClicked(*this, kFlagsAt, box, onOff, bit, [this] {
    ShowFlags();
    WinderRemoteLayout();
  });
}

void TVC2Frame_Winder_CtrlRemote::CheckBox_CtrlRemSvolgClick(TObject*) {
  SwitchClicked(CheckBox_CtrlRemSvolg, Panel_CtrlRemSvolg_on_off, kWinderRemoteUnwinderBit);
}

void TVC2Frame_Winder_CtrlRemote::CheckBox_CtrlRemGuidafClick(TObject*) {
  SwitchClicked(CheckBox_CtrlRemGuidaf, Panel_CtrlRemGuidaf_on_off, kWinderRemoteWireGuideBit);
}

void TVC2Frame_Winder_CtrlRemote::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0) return;
  // Status and its readback are fetched before the link test, since both the broken and the normal
  // path need them.
  uint8_t* status = Shown(kWinderStatus);
  const void* statusRb = ReadBack(status);
  if (!gate.linkNormal) {
    // Shown again once the link is back.
    if (statusRb) {
      uint16_t v;
      std::memcpy(&v, statusRb, 2);
      // Stores the complement of the last reading, for example 0xFFFE for 0x0001. The comparison
      // at the end of the normal path then finds a difference even if the drive reports the same
      // status again, and redraws it.
      v = static_cast<uint16_t>(~v);
      std::memcpy(status, &v, 2);
    }
    return;
  }
  if (gate.params) {
    bool relayout = false;
    // Mode and application type decide the layout, so a change is taken into the image first and
    // the layout is run later, once, after the flags and controls are also current.
    for (uint32_t off : {kMode.offset, kApplicationType.offset}) {
      uint16_t fresh;
      if (!ReadBackU16(off, fresh) || fresh == ImageU16(off)) continue;
      SetImageU16(off, fresh);
      relayout = true;
    }
    uint16_t fresh;
    if (ReadBackU16(kFlagsAt, fresh)) {
      // Takes over just the two switch bits. The mode bit of the same word is the combo's, which
      // gets its own refresh below, and copying the whole word would change that bit in the image
      // before the combo looks at it.
      for (unsigned bit : {kWinderRemoteUnwinderBit, kWinderRemoteWireGuideBit}) {
        if (PageBit(fresh, bit) == PageBit(Flags(), bit)) continue;
        SetImageU16(kFlagsAt, PageWithBit(Flags(), bit, PageBit(fresh, bit)));
        ShowFlags();
        relayout = true;
      }
    }
    for (const auto& c : Controls()) c->Refresh(gate);
    if (relayout) WinderRemoteLayout();
    // In a slave the memos show received values, so synchronising the editors with image readbacks
    // there would overwrite them. The role is read again here because it may have changed just
    // above.
    if (Role() == 0)
      for (const auto& e : Editors())
        if (const void* rb = ReadBack(e->FieldAddress())) e->SyncValue(rb);
  }
  // Runs on each normal refresh, also without gate.params, and redraws changed values only.
  ShowRemote(false);
  // Follows the received mode in every role and writes the panel even while it is hidden, so the
  // text is current when a layout shows it.
  uint8_t* mode = Shown(kWireGuideMode);
  if (const void* rb = ReadBack(mode); rb && std::memcmp(rb, mode, 2) != 0) {
    std::memcpy(mode, rb, 2);
    uint16_t m;
    std::memcpy(&m, mode, 2);
    Panel_ModoGuidafilo_dat->Caption = ModeText(m);
  }
  // Must stay after the role update above, since ShowStatus picks the switch and the bit by the
  // role.
  if (statusRb && std::memcmp(statusRb, status, 2) != 0) {
    std::memcpy(status, statusRb, 2);
    ShowStatus();
  }
}

void TVC2Frame_Winder_CtrlRemote::ResolveLists() {
  g_local.Resolve();
  g_remote.Resolve();
}

// Both lists go into one cycle, so a refusal of one can pass the turn to the other.
void TVC2Frame_Winder_CtrlRemote::BuildCycle(PageRequestCycle& cycle) { cycle.List(g_local).List(g_remote); }

PAGE_UNIT_CALLBACKS(Vc2frm_Winder_CtrlRemote, g_unit)
