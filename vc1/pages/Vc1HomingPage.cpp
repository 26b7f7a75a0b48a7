/*
 * Builds the homing page of either bus from a layout record. The constructor places the method
 * combo, three editor rows and, if the record asks for it, a read-only position row; CreateEditors
 * then puts number editors bound to the record's fields into the three rows. The page keeps only a
 * reference to its record, so the record has to outlive it, as the two constants here do.
 */
#include "vc1/pages/Vc1HomingPage.h"

#include <memory>

#include "core/Globvar.h"
#include "pages/PageBlocks.h"

// Its rows end at the group's frame, inside it.
const Vc1HomingLine kVc1HomingCia402{395,
                                     321,
                                     379,
                                     24,
                                     Vc1Fields::kHomingMethod_2184,
                                     Vc1Fields::kSpeedDuringSearchForSwitch,
                                     Vc1Fields::kSpeedDuringSearchForZero,
                                     Vc1Fields::kHomingAcceleration,
                                     1,
                                     4294967295.0,
                                     100,
                                     0,
                                     true};
// Wide enough for the French caption beside the method's combo.
const Vc1HomingLine kVc1HomingModbus{430,
                                     200,
                                     414,
                                     0,
                                     Vc1Fields::kHomingMethod_712,
                                     Vc1Fields::kSearchSpeedS,
                                     Vc1Fields::kExitSpeedS,
                                     Vc1Fields::kAccelDecel_708,
                                     0,
                                     2147483647.0,
                                     0,
                                     0,
                                     false};

namespace {

const LangText4 kTitle = {{L"Ricerca Origine", L"Home Position", L"Position Initiale", L"原点位置"}};
constexpr int kRowStep = 34;

}  // namespace

TVC1HomingFrame::TVC1HomingFrame(TComponent* owner, uint8_t view, const Vc1HomingLine& line)
    : TVC1PageFrame(owner, view, line.width, line.height), Line(line) {
  GroupBox_pos_hp = NewTitleGroup(Panel_frm, 16);
  TPanel* unusedFlag = nullptr;
  Panel_hp_modo = NewComboRow(GroupBox_pos_hp, 6, line.rowWidth, 28, 200, 1, ComboBox_hp_modo, unusedFlag);
  unusedFlag->Visible = false;
  Panel_hp_modo->Top = 22;
  // Beside the combo the longest (French) label and the widest method
  // would not both show whole on the narrower page.
  if (line.labelLine) PutCaptionAbove(Panel_hp_modo, line.labelLine);
  AddControl(std::make_unique<PageHomingCombo>(this, ComboBox_hp_modo, Panel_hp_modo, line.method.offset,
                                               line.method.size, kCiaHomingNoMechanicalStops));
  // The method row ends at 50, or lower when its label has a line of its own: the editor rows
  // start at 56 on the Modbus page and at 56 + 24 = 80 on the CiA 402 one.
  int top = 56 + line.labelLine;
  // The order of the calls is the order on screen: 80, 114 and 148 on the CiA 402 page, leaving
  // top at 182 for the position row.
  auto field = [&] {
    TFlowPanel* p = NewFieldPanelAt(*this, GroupBox_pos_hp, 6, top, line.rowWidth, 30);
    top += kRowStep;
    return p;
  };
  FlowPanel_pos_hp_vel_search = field();
  FlowPanel_pos_hp_vel_sensor = field();
  FlowPanel_pos_hp_accel_decel = field();
  if (line.measuredPosition) {
    auto* below = new TPanel(this);
    below->Parent = GroupBox_pos_hp;
    below->BevelOuter = bvNone;
    below->SetBounds(6, top + 4, line.rowWidth, 30);
    // Bound to image 0 whatever the view, which is why PageRefresh syncs it in view 0 only.
    values_.Add(this, below, _VC1.DriveImage[0] + Vc1Fields::kPositionActualValue.offset, 4, Panel_pos_mis_str,
                Panel_pos_mis_dat);
  }
}

void TVC1HomingFrame::CreateEditors() {
  // The editors share one pair of raw limits, 1 to 4294967295 on CiA 402 and 0 to 2147483647 on
  // Modbus; a double holds these exactly.
  AddEditor<uint32_t>(FlowPanel_pos_hp_vel_search, Line.searchSpeed, 0, Line.minimum, Line.maximum, Line.speedWidth);
  AddEditor<uint32_t>(FlowPanel_pos_hp_vel_sensor, Line.secondSpeed, 0, Line.minimum, Line.maximum, Line.speedWidth);
  AddEditor<uint32_t>(FlowPanel_pos_hp_accel_decel, Line.acceleration, 0, Line.minimum, Line.maximum, Line.accelWidth);
}

void TVC1HomingFrame::LoadPage() { values_.Show(); }

void TVC1HomingFrame::TextsPage() {
  GroupBox_pos_hp->Caption = Tx(kTitle);
  values_.Texts(ViewIndex);
}

void TVC1HomingFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  // The measured position follows whenever the image was read.
  if (ViewIndex == 0) values_.Sync(*this);
}
