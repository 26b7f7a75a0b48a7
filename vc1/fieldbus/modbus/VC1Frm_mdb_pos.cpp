/*
 * Edits the Modbus positioner: target, speed, ramps, profile type and rounding, with the measured
 * position below. Most values go through editors made in CreateEditors, but the profile combo is
 * handled here by hand: ShowProfile copies the field to the combo, the change handler stores and
 * sends the choice, and PageRefresh brings in the drive's value. The measured position is shown
 * and synchronised in view 0 only.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc1/pages/Vc1PositionFlags.h"

#include "core/texts/ToolWindowTexts.h"
#include "pages/ParameterTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = treetext::kPosition2;
const LangText4 kProfiles[2] = {tooltext::k0ProfileS,
                                paramtext::k1ProfileTrap};

// Each 32-bit value goes out as its two registers. The flag word is polled
// too: the rounding control follows its bit from the read-back copy, which
// would otherwise never be fresh.
Vc1WatchList g_watch{Vc1Img(kType_668),  Vc1Img(kVelocity_660), Vc1Img(kPosition_616),
                     Vc1Img(kAccel_620), Vc1Img(kDecel_624),     Vc1Img(kJerk_628),
                     Vc1MeasuredPositionLive(), Vc1Img(kMdbPositionTime), Vc1Img(kMdbPositionFlags)};
Vc1PageUnit g_unit{"VC1Frm_mdb_pos", MakePageFrame<TVC1Frame_mdb_pos>, {&g_watch}, {/*textsBeforeLoad=*/true}};

}  // namespace

TVC1Frame_mdb_pos::TVC1Frame_mdb_pos(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 430, 380) {
  GroupBox_posizionatore = NewTitleGroup(Panel_frm, 16);
  // The shared row builder also creates a flag panel. This page has no use for it, so it is caught
  // here and hidden.
  TPanel* unusedFlag = nullptr;
  Panel_pos_type_profilo =
      NewComboRow(GroupBox_posizionatore, 6, 414, 28, 180, 1, ComboBox_pos_type_profilo, unusedFlag);
  unusedFlag->Visible = false;
  Panel_pos_type_profilo->Top = 22;
  // The first language fills the list until TextsPage replaces it. The order matters, since the
  // item index is the value written to the register.
  for (const LangText4& t : kProfiles) ComboBox_pos_type_profilo->Items->Add(t.Text[0]);
  ComboBox_pos_type_profilo->OnChange = Bind(this, &TVC1Frame_mdb_pos::ComboBox_pos_type_profiloChange);
  // Both shared builders below get this function, so the profile and rounding rows have the same
  // left edge, width and height.
  auto field = [this](TWinControl* parent, int top) { return NewFieldPanelAt(*this, parent, 6, top, 404, 30); };
  NewPositionProfileRows(*this, GroupBox_posizionatore, 54, 32, field);
  NewPositionRounding(*this, GroupBox_posizionatore,
                      {.left = 6, .top = 184, .width = 414, .height = 128, .modeWidth = 400, .rowHeight = 28,
                       .flagWidth = 60, .modeTop = 20, .jerkTop = 52, .smoothTop = 86},
                      field);
  Vc1FillRoundingCombo(ComboBox_pos_jerk_time);
  auto* below = new TPanel(this);
  below->Parent = GroupBox_posizionatore;
  below->BevelOuter = bvNone;
  // The rounding box ends at 184 + 128 = 312, so a top of 318 leaves a gap of 6. Changing that
  // box's top or height means moving this row.
  below->SetBounds(6, 318, 414, 30);
  values_.Add(this, below, &_VC1.Bus.MeasuredPosition, 4, Panel_mdb_pos_mis_str, Panel_mdb_pos_mis_dat);
}

void TVC1Frame_mdb_pos::CreateEditors() {
  // The target position is signed and takes the full 32-bit range, so negative targets can be
  // entered. The speed, ramps and jerk below start at 1.
  AddEditor<int32_t>(FlowPanel_pos_rif, kPosition_616, 0, -2147483648.0, 2147483647.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_speed, kVelocity_660, 0, 1, 2147483647.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_accel, kAccel_620, 0, 1, 2147483647.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_decel, kDecel_624, 0, 1, 2147483647.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_jerk, kJerk_628, 0, 1, 2147483647.0, 0);
  AddEditor<uint16_t>(FlowPanel_pos_time_smooth, kMdbPositionTime, 0, 1, 65535, 0);
  // Only its own bit follows the drive: the other bits of the word belong
  // to other pages and are left as image 0 holds them.
  Rounding = AddControl(std::make_unique<PageFlagBit>(
      this, Vc1PositionFlagConfig(Vc1PositionFlag::MdbRounding, PageFlagBit::Follow::OwnBit), ComboBox_pos_jerk_time,
      nullptr, nullptr, Panel_flgx_pos_jerk_time, Panel_rounding_mode));
}

void TVC1Frame_mdb_pos::ShowProfile() {
  const int16_t type = *Field<int16_t>(kType_668);
  // A type other than 0 or 1 leaves the combo without a selection instead of showing a wrong
  // profile; a register value of 5, for example, gives -1.
  ComboBox_pos_type_profilo->ItemIndex = type == 0 || type == 1 ? type : -1;
}

void TVC1Frame_mdb_pos::LoadPage() {
  ShowProfile();
  if (ViewIndex == 0) {
    {
      // What the page shows is the value it compares the drive's with.
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      _VC1.Bus.MeasuredPositionReadBack = _VC1.Bus.MeasuredPosition;
    }
    // Called after the lock's scope has closed, so the lock is not held while the row is shown.
    values_.Show();
  } else {
    Panel_mdb_pos_mis_dat->Caption = kPageNoValue;
  }
}

void TVC1Frame_mdb_pos::TextsPage() {
  GroupBox_posizionatore->Caption = Tx(kTitle);
  ComboBox_pos_type_profilo->Items->Clear();
  for (const LangText4& t : kProfiles) ComboBox_pos_type_profilo->Items->Add(Tx(t));
  // Clearing the items dropped the selection, so it is set again from the field.
  ShowProfile();
  ShowParamLabel(Field<int16_t>(kType_668), Panel_pos_type_profilo, ViewIndex);
  GroupBox_rounding->Caption = Tx(kVc1RoundingTitle);
  Vc1FillRoundingCombo(ComboBox_pos_jerk_time);
  // Rounding stays null until CreateEditors has run, and texts may be set before that. Once it
  // exists, the refilled combo needs its selection loaded again.
  if (Rounding) Rounding->Load();
  ShowParamCaption(Field<uint16_t>(kMdbPositionFlags), Panel_rounding_mode, Tx(kVc1RoundingMode), nullptr, ViewIndex);
  values_.Texts(ViewIndex);
}

void TVC1Frame_mdb_pos::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<int16_t>(kType_668), ComboBox_pos_type_profilo, Panel_pos_type_profilo, rights);
}

void TVC1Frame_mdb_pos::ComboBox_pos_type_profiloChange(TObject*) {
  // A change that arrives before the page is ready is neither stored nor sent.
  if (!Ready()) return;
  const int item = ComboBox_pos_type_profilo->ItemIndex;
  // An empty selection has index -1 and must not reach the register.
  if (item < 0 || item > 1) return;
  *Field<int16_t>(kType_668) = static_cast<int16_t>(item);
  // The field is written first, then sent by its offset.
  SendIfLive(kType_668.offset);
}

void TVC1Frame_mdb_pos::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex == 0 && gate.params) {
    if (const void* rb = ReadBack(Field<int16_t>(kType_668))) {
      int16_t fresh;
      std::memcpy(&fresh, rb, 2);
      // Touching the combo only on a real difference leaves it alone during ordinary polls.
      if (fresh != *Field<int16_t>(kType_668)) {
        *Field<int16_t>(kType_668) = fresh;
        ShowProfile();
      }
    }
  }
  TPageFrame::PageRefresh(gate);
  // Runs after the base refresh; other views show a fixed text and have nothing to synchronise.
  if (ViewIndex == 0) values_.Sync(*this);
}

namespace VC1Frm_mdb_pos {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_mdb_pos

VC1_PAGE_CALLBACKS(VC1Frm_mdb_pos, g_unit)
