/*
 * Edits the ramps of the speed reference and draws their shape. The acceleration, deceleration and
 * jerk values and the flag word live in the page image. The Drawn fields hold what the picture
 * shows, and the Shown fields hold the values last seen, which TrackChanges compares with the
 * image to find what changed. Each drawing goes through DrawRamp and Geometry, so image and Drawn
 * fields must be up to date before it is called.
 */
#include "pages/SpeedRampsPage.h"

#include <tuple>

#include "core/ByteOrder.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kRamps = {{L"Rampe", L"Ramps", L"Rampes", L"斜坡"}};
const LangText4 kTypeS = {{L"Tipo S", L"Type S", L"Type S", L"S 型"}};
const LangText4 kEnableS = {{L"Abilita rampe S", L"Enable ramp S", L"Activer rampe S", L"启用 S 斜坡"}};
const LangText4 kEnable = {{L"Abilita rampe", L"Enable ramp", L"Activer rampe", L"启用斜坡"}};

// Bit 3 (0x0008) enables the ramps and bit 4 (0x0010) selects the S shape; both are in the same
// flag word.
constexpr unsigned kRampsBit = 3;
constexpr unsigned kSBit = 4;

TCheckBox* Check(TComponent* owner, TWinControl* parent, int top) {
  auto* c = new TCheckBox(owner);
  c->Parent = parent;
  c->SetBounds(8, top, 230, 18);
  c->Font->Name = L"Arial";
  c->Font->Height = -13;
  return c;
}

}  // namespace

// fields is passed by reference and read by nearly every method. The derived page's editors must
// come in the order the tab handlers expect: CW acceleration and deceleration, the same two for
// CCW, then jerk.
TSpeedRampsFrame::TSpeedRampsFrame(TComponent* owner, uint8_t view, const PageLine& line,
                                   const SpeedRampsFields& fields)
    : TPageFrame(owner, view, 395, 391, line), fields_(fields) {
  GroupBox_rampe = NewTitleGroup(Panel_frm, 16);
  PageControl_rampe = new TPageControl(this);
  PageControl_rampe->Parent = GroupBox_rampe;
  // Tall enough for a sheet to hold its two rows below the tabs.
  PageControl_rampe->SetBounds(6, 20, 375, 101);
  TabSheet_rampe_CW = NewSheet(this, PageControl_rampe, true, L"CW");
  TabSheet_rampe_CCW = NewSheet(this, PageControl_rampe, true, L"CCW");
  TabSheet_rampe_S = NewSheet(this, PageControl_rampe, true, L"Tipo S");
  FlowPanel_accel_cw = NewFieldPanelAt(*this, TabSheet_rampe_CW, 2, 2, 364, 30);
  FlowPanel_decel_cw = NewFieldPanelAt(*this, TabSheet_rampe_CW, 2, 34, 364, 30);
  FlowPanel_accel_ccw = NewFieldPanelAt(*this, TabSheet_rampe_CCW, 2, 2, 364, 30);
  FlowPanel_decel_ccw = NewFieldPanelAt(*this, TabSheet_rampe_CCW, 2, 34, 364, 30);
  FlowPanel_jerk = NewFieldPanelAt(*this, TabSheet_rampe_S, 2, 2, 364, 30);

  // The parts are stacked by fixed numbers: the tabs end at 20 + 101 = 121, this panel covers 123
  // to 173 and the picture starts at 175. A change of one height moves all that follows.
  TPanel* checks = NewCentredPanel(this, GroupBox_rampe, 6, 123, 375, 50);
  CheckBox_enable_rampe = Check(this, checks, 4);
  Panel_enable_rampe_on_off = NewCentredPanel(this, checks, 250, 3, 40, 20);
  Panel_enable_rampe_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_par_cm_vel_flg_dat_enable_rampe = NewFlagPanel(checks, 60);
  Panel_par_cm_vel_flg_dat_enable_rampe->SetBounds(300, 3, 60, 20);
  CheckBox_enable_rampe_S = Check(this, checks, 28);
  Panel_enable_rampe_S_on_off = NewCentredPanel(this, checks, 250, 27, 40, 20);
  Panel_enable_rampe_S_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_par_cm_vel_flg_dat_enable_rampe_S = NewFlagPanel(checks, 60);
  Panel_par_cm_vel_flg_dat_enable_rampe_S->SetBounds(300, 27, 60, 20);

  Panel_ramp = NewCentredPanel(this, GroupBox_rampe, 6, 175, 375, 206);
  Image_ramp = new TImage(this);
  Image_ramp->Parent = Panel_ramp;
  Image_ramp->Align = alClient;

  CheckBox_enable_rampe->OnClick = Bind(this, &TSpeedRampsFrame::CheckBox_enable_rampeClick);
  CheckBox_enable_rampe_S->OnClick = Bind(this, &TSpeedRampsFrame::CheckBox_enable_rampe_SClick);
  TabSheet_rampe_CW->OnShow = Bind(this, &TSpeedRampsFrame::TabSheet_rampe_CWShow);
  TabSheet_rampe_CCW->OnShow = Bind(this, &TSpeedRampsFrame::TabSheet_rampe_CCWShow);
  TabSheet_rampe_S->OnShow = Bind(this, &TSpeedRampsFrame::TabSheet_rampe_SShow);
}

// The image holds each 32-bit value in host order.
uint32_t TSpeedRampsFrame::U32(uint32_t offset) const { return byteorder::Le32(Image() + offset); }

// Both rows show the same word, so a change of either bit has to be written to both panels.
void TSpeedRampsFrame::ShowFlags() {
  const UnicodeString w = PageHexWord(ImageU16(fields_.flags));
  Panel_par_cm_vel_flg_dat_enable_rampe->Caption = w;
  Panel_par_cm_vel_flg_dat_enable_rampe_S->Caption = w;
}

RampGeometry TSpeedRampsFrame::Geometry() const {
  // The S flag of the frame's own image: a change from the drive shows in
  // the check box and takes shape at the next drawing.
  if (PageBit(ImageU16(fields_.flags), kSBit)) return RampSGeometry(DrawnAccel, DrawnDecel, U32(fields_.jerk));
  return RampLinearGeometry(DrawnAccel, DrawnDecel);
}

// Without a canvas the picture goes to Image_ramp in its current size, and the w and h passed in
// are ignored. If that image has no size yet, nothing is drawn and PictureDraws is not raised. A
// caller with its own canvas gives the size itself.
void TSpeedRampsFrame::DrawRamp(RampMark mark, TCanvas* canvas, int w, int h) {
  if (!canvas) {
    w = Image_ramp->Width();
    h = Image_ramp->Height();
    if (w <= 0 || h <= 0) return;
    canvas = Image_ramp->Canvas;
  }
  DrawRampPicture(canvas, w, h, Geometry(), mark, DrawnDirection);
  ++PictureDraws;
}

void TSpeedRampsFrame::LoadPage() {
  const uint16_t flags = ImageU16(fields_.flags);
  ShowOnOffState(CheckBox_enable_rampe, Panel_enable_rampe_on_off, PageBit(flags, kRampsBit));
  ShowOnOffState(CheckBox_enable_rampe_S, Panel_enable_rampe_S_on_off, PageBit(flags, kSBit));
  ShowFlags();
  // These values are the starting point for TrackChanges; without them the first refresh would
  // take the loaded ramps for a change and mark them.
  ShownCwAccel = U32(fields_.accelCw);
  ShownCwDecel = U32(fields_.decelCw);
  ShownCcwAccel = U32(fields_.accelCcw);
  ShownCcwDecel = U32(fields_.decelCcw);
  PageControl_rampe->ActivePage = TabSheet_rampe_CW;
  // Direction 1 stands for CW and 2 for CCW. It is set with the two drawn values before the
  // drawing, which reads all three.
  DrawnDirection = 1;
  DrawnAccel = ShownCwAccel;
  DrawnDecel = ShownCwDecel;
  DrawRamp(RampMark::None);
}

void TSpeedRampsFrame::TextsPage() {
  GroupBox_rampe->Caption = Tx(kRamps);
  TabSheet_rampe_S->Caption = Tx(kTypeS);
  ShowParamCaption(Field<uint16_t>(fields_.flags), CheckBox_enable_rampe_S, Tx(kEnableS), nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(fields_.flags), CheckBox_enable_rampe, Tx(kEnable), nullptr, ViewIndex);
}

void TSpeedRampsFrame::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(fields_.flags), CheckBox_enable_rampe, rights);
  ApplyEditRightsEdit(Field<uint16_t>(fields_.flags), CheckBox_enable_rampe_S, rights);
}

// This bit does not enter Geometry, so the ramp picture is left as it is and only the control
// diagram is redrawn, if the line has one.
void TSpeedRampsFrame::CheckBox_enable_rampeClick(TObject*) {
  if (!Ready() || !CheckBox_enable_rampe->Enabled) return;
  const bool on = ReadOnOffState(CheckBox_enable_rampe, Panel_enable_rampe_on_off);
  SetImageU16(fields_.flags, PageWithBit(ImageU16(fields_.flags), kRampsBit, on));
  Panel_par_cm_vel_flg_dat_enable_rampe->Caption = PageHexWord(ImageU16(fields_.flags));
  if (fields_.redrawDiagram) fields_.redrawDiagram();
  SendIfLive(fields_.flags);
}

void TSpeedRampsFrame::CheckBox_enable_rampe_SClick(TObject*) {
  if (!Ready() || !CheckBox_enable_rampe_S->Enabled) return;
  const bool on = ReadOnOffState(CheckBox_enable_rampe_S, Panel_enable_rampe_S_on_off);
  SetImageU16(fields_.flags, PageWithBit(ImageU16(fields_.flags), kSBit, on));
  // The image already holds the new S bit here, which Geometry reads to choose the shape for the
  // drawing that follows.
  ShowFlags();
  DrawRamp(RampMark::None);
  SendIfLive(fields_.flags);
}

void TSpeedRampsFrame::TabSheet_rampe_CWShow(TObject*) {
  const auto& ed = Editors();
  // Editors are shown by position, and a page with fewer of them skips the rest.
  for (std::size_t i : {0u, 1u})
    if (i < ed.size()) ed[i]->ShowValue();
  DrawnDirection = 1;
  DrawnAccel = U32(fields_.accelCw);
  DrawnDecel = U32(fields_.decelCw);
  DrawRamp(RampMark::None);
}

void TSpeedRampsFrame::TabSheet_rampe_CCWShow(TObject*) {
  const auto& ed = Editors();
  for (std::size_t i : {2u, 3u})
    if (i < ed.size()) ed[i]->ShowValue();
  DrawnDirection = 2;
  DrawnAccel = U32(fields_.accelCcw);
  DrawnDecel = U32(fields_.decelCcw);
  DrawRamp(RampMark::None);
}

// Direction, acceleration and deceleration stay those of the ramp drawn last, since the S sheet
// has none of its own; only the jerk value is shown again.
void TSpeedRampsFrame::TabSheet_rampe_SShow(TObject*) {
  if (Editors().size() > 4) Editors()[4]->ShowValue();
  DrawRamp(RampMark::None);
}

// Handles one group per call, in the order CW, CCW, jerk. If CW and CCW values change together, CW
// is marked now and CCW is still different from its Shown values at the next call, which then
// marks it.
void TSpeedRampsFrame::TrackChanges() {
  const uint32_t cwA = U32(fields_.accelCw), cwD = U32(fields_.decelCw);
  const uint32_t ccwA = U32(fields_.accelCcw), ccwD = U32(fields_.decelCcw);
  const uint32_t jerk = U32(fields_.jerk);
  if (cwA != ShownCwAccel || cwD != ShownCwDecel) {
    // The tab is moved before the marked drawing, because the sheet's OnShow handler draws without
    // a mark and would otherwise wipe it.
    if (PageControl_rampe->GetTabIndex() != 0) PageControl_rampe->SetTabIndex(0);
    // Deceleration is marked only if acceleration is unchanged; when both differ, acceleration
    // wins. For example, 500 and 300 becoming 500 and 400 marks the deceleration.
    HighlightPart = cwA == ShownCwAccel ? RampMark::Decel : RampMark::Accel;
    ShownCwAccel = DrawnAccel = cwA;
    ShownCwDecel = DrawnDecel = cwD;
    DrawnDirection = 1;
    DrawRamp(HighlightPart);
  } else if (ccwA != ShownCcwAccel || ccwD != ShownCcwDecel) {
    if (PageControl_rampe->GetTabIndex() != 1) PageControl_rampe->SetTabIndex(1);
    HighlightPart = ccwA == ShownCcwAccel ? RampMark::Decel : RampMark::Accel;
    ShownCcwAccel = DrawnAccel = ccwA;
    ShownCcwDecel = DrawnDecel = ccwD;
    DrawnDirection = 2;
    DrawRamp(HighlightPart);
  } else if (jerk != ShownJerk) {
    // A new jerk is drawn on the ramp already shown, and the tab stays where it is.
    HighlightPart = RampMark::Jerk;
    ShownJerk = jerk;
    DrawRamp(HighlightPart);
  }
}

// Only view 0 with a normal link is refreshed. The flag word is read back only when the gate lets
// parameters through, but TrackChanges runs either way, after the base class has refreshed.
void TSpeedRampsFrame::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  TPageFrame::PageRefresh(gate);
  if (gate.params) {
    uint16_t fresh;
    if (ReadBackU16(fields_.flags, fresh)) {
      // mine is the word before the loop and serves only for comparing. Each write starts from the
      // image again, so both bits can change in one pass: 0x0008 against a fresh 0x0010 goes to
      // 0x0000, then to 0x0010. Building on mine would bring bit 3 back.
      const uint16_t mine = ImageU16(fields_.flags);
      for (auto [bit, box, panel] : {std::tuple{kRampsBit, CheckBox_enable_rampe, Panel_enable_rampe_on_off},
                                     std::tuple{kSBit, CheckBox_enable_rampe_S, Panel_enable_rampe_S_on_off}}) {
        if (PageBit(fresh, bit) == PageBit(mine, bit)) continue;
        SetImageU16(fields_.flags, PageWithBit(ImageU16(fields_.flags), bit, PageBit(fresh, bit)));
        ShowOnOffState(box, panel, PageBit(fresh, bit));
        ShowFlags();
      }
    }
  }
  TrackChanges();
}
