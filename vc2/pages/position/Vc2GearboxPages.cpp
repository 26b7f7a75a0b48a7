/*
 * Builds the gearbox main page and supplies the line-specific parts of the engage and disengage
 * pages: sizes, captions, combos, editors and type fields. The constructor creates the rows before
 * it binds a combo to them, and CreateEditors later ties panels to image fields. Live values take
 * another path: each has a shown copy with the received copy right behind it in the line's live
 * bytes. LoadPage makes the two equal and draws the shown one; PageRefresh then takes over what
 * the drive has sent. The configuration in Bus decides which of these values a page handles.
 */
#include "vc2/pages/position/Vc2GearboxPages.h"

#include <cstring>
#include <mutex>

#include "core/forms/ParamDisplay.h"

#include "core/texts/ControlDiagramTexts.h"
#include "pages/Cia402Texts.h"
#include "pages/ParameterTexts.h"

using namespace Vc2Fields;

// ---- helpers ----------------------------------------------------------------------

TPanel* Vc2MotionComboRow(TPageFrame* f, TWinControl* parent, int comboWidth, int flagWidth, TComboBox*& combo,
                          TPanel** flag) {
  return NewStackedComboRow(f, parent, comboWidth, flagWidth, combo, flag);
}

TPanel* Vc2MotionValueRow(TPageFrame* f, TWinControl* parent, int valueWidth, TPanel*& value) {
  return NewStackedValueRow(f, parent, valueWidth, value);
}

TPageControl* Vc2MotionPageControl(TPageFrame* f, TWinControl* parent, int height) {
  // A row first gives the control its place among the stacked rows.
  TPanel* row = f->NewRowPanel(parent, height);
  // The frame owns the control and frees it; the row is only its visual parent. As the control
  // fills the row, the height asked for is set through the row.
  auto* pc = new TPageControl(f);
  pc->Parent = row;
  pc->Align = alClient;
  return pc;
}

TTabSheet* Vc2MotionSheet(TPageFrame* f, TPageControl* pageControl, bool tabVisible) {
  TTabSheet* s = f->NewTabSheet(pageControl);
  // Without a visible tab the user cannot reach the sheet by clicking, so code has to make it the
  // active one.
  s->TabVisible = tabVisible;
  return s;
}

// Returns null when the field does not fit in the live bytes: a 4-byte field at offset 100 needs a
// live size of at least 104. Only the shown copy is checked, so code that touches the received
// copy needs its own test.
void* Vc2LiveShown(const TPageFrame* f, const DictLiveField& field) {
  const PageLine& line = f->OwnLine();
  if (field.offset + field.size > line.liveSize) return nullptr;
  return line.liveBytes() + field.offset;
}

void Vc2SeedLive(const TPageFrame* f, const DictLiveField& field) {
  auto* shown = static_cast<uint8_t*>(Vc2LiveShown(f, field));
  const PageLine& line = f->OwnLine();
  // Room is needed for both copies. A 4-byte field at offset 100 has its received copy in bytes
  // 104 to 107, so with a live size under 108 nothing is written.
  if (!shown || field.offset + 2u * field.size > line.liveSize) return;
  std::lock_guard<std::mutex> lk(line.lock());
  std::memmove(shown + field.size, shown, field.size);
}

void Vc2ShowLiveSigned(const TPageFrame* f, const DictLiveField& field, TControl* panel) {
  const void* shown = Vc2LiveShown(f, field);
  if (f->ViewIndex != 0 || !shown) {
    panel->Caption = kPageNoValue;
    return;
  }
  // Four bytes are read whatever field.size says, so this suits 4-byte signed values only. Copying
  // them out avoids any demand on the alignment of the live bytes.
  int32_t v = 0;
  std::memcpy(&v, shown, 4);
  panel->Caption = std::to_wstring(v);
}

void Vc2SyncLiveSigned(const TPageFrame* f, const DictLiveField& field, TControl* panel) {
  void* shown = Vc2LiveShown(f, field);
  // ReadBack is given the address of the shown copy, not the field, so the pointer must come from
  // this line's live bytes. A field that does not fit leaves the panel untouched.
  if (shown) SyncShowSigned(shown, f->ReadBack(shown), panel, 4);
}

// ---- texts ------------------------------------------------------------------------

namespace {

const LangText4 kGearboxTitle = diagramtext::kGearBoxMode;
// The combo gets these by position, with no separate list of values, so reordering them would
// change which text stands for which setting.
const LangText4 kEncoderItems[3] = {
    paramtext::kChannelAB,
    paramtext::kFreqDirection,
    paramtext::kImpulsesCWCCW,
};
const LangText4 kEngaging = {{L"Aggancio", L"Engaging", L"Engagement", L"啮合"}};
const LangText4 kDisengaging = {{L"Sgancio", L"Disengaging", L"Désengagement", L"脱开"}};
const LangText4 kDisengageVel = {{L"Dati sgancio velocità", L"Velocity disengagement data",
                                  L"Données de désengagement en vitesse", L"速度脱开数据"}};
const LangText4 kDisengagePos = {{L"Dati sgancio posizione", L"Position disengagement data",
                                  L"Données de désengagement en position", L"位置脱开数据"}};

}  // namespace

// The position in the array has to agree with the number in brackets, as in "[1] Velocity" at
// index 1; both type combos rely on it.
const LangText4 kVc2GearboxTypeItems[3] = {
    cia402text::k0Immediate,
    {{L"[1] Velocità", L"[1] Velocity", L"[1] vitesse", L"[1] 速度"}},
    cia402text::k2Position,
};
const LangText4 kVc2PhaseShiftPosVel = {
    {L"Sfasamento Pos/Vel", L"Phase Shift Pos/Vel", L"Déphasage Pos/Vit", L"相移 位置/速度"}};
const LangText4 kVc2AbsoluteItem = {{L"Assoluto", L"Absolute", L"Absolu", L"绝对"}};
const LangText4 kVc2RelativeItem = {{L"Relativo", L"Relative", L"Relatif", L"相对"}};

// The VC2 sizes and the captions it words its own way (rows: pages/GearboxRows).
template <>
const GearboxLayout Vc2GearboxLine::kLayout = {
    .width = 470,
    .mainHeight = {440, 480},
    .engageHeight = {300, 300},
    .disengageHeight = {380, 380},
    .rowHeight = 34,
    .shiftGroupHeight = 130,
    .valueWidth = 120,
    .velocityGroupHeight = 100,
    .engagePositionHeight = 64,
    .disengagePositionHeight = 170,
    .positionComboWidth = 110,
    .positionFlagWidth = 53,
};
// Holds addresses, not copies, so the texts must be objects that live as long as the program, as
// the constants above do.
template <>
const GearboxTexts Vc2GearboxLine::kTexts = {&kGearboxTitle, &kEngaging, &kDisengaging, &kDisengageVel, &kDisengagePos};

TVC2GearboxPage::TVC2GearboxPage(TComponent* owner, uint8_t view, int width, int height, GearboxBus bus, unsigned)
    : TPageFrame(owner, view, width, height, kVc2PageLine), Bus(bus) {}

// ---- gearbox page -----------------------------------------------------------------

TVC2GearboxFrame::TVC2GearboxFrame(TComponent* owner, uint8_t view, GearboxBus bus)
    : TVC2GearboxPage(owner, view, Vc2GearboxLine::kLayout.width,
                      Vc2GearboxLine::kLayout.mainHeight[GearboxBusIndex(bus)], bus, 0) {
  // The frame is passed twice because it is both the page and the holder of the row pointers. This
  // must come first: the combo below uses the box and caption panel created here.
  AddGearboxMainRows(*this, *this, Vc2GearboxLine::kLayout, bus);
  EncoderType = AddControl(std::make_unique<PageBitsCombo>(
      this, ComboBox_grbx_mode_enc, kEncoderType.offset, 0xFFFF,
      PageComboItems{&kEncoderItems[0], &kEncoderItems[1], &kEncoderItems[2]}, nullptr, nullptr, Panel_grbx_mode_enc));
}

void TVC2GearboxFrame::CreateEditors() {
  AddEditor<int16_t>(FlowPanel_grbx_ratio_num, kNumeratorRatio_1666, 80);
  AddEditor<uint16_t>(FlowPanel_grbx_ratio_den, kDenominatorRatio_1668, 80);
  AddEditor<uint32_t>(FlowPanel_grbx_enc_imp, kEncoderImpulses_1676, 0);
  // The position-reached row exists in the Modbus configuration only; elsewhere the pointer is
  // null and no editor is made.
  if (FlowPanel_pos_reach) AddEditor<uint16_t>(FlowPanel_pos_reach, kPulsePositionReached, 0);
  AddEditor<int32_t>(FlowPanel_grbx_imp_sfasa, kPhaseShift, 0);
  AddEditor<uint16_t>(FlowPanel_grbx_sfasa_vel, kVelocity_1460, 70);
  AddEditor<uint16_t>(FlowPanel_grbx_sfasa_acc, kRamp_1462, 70);
}

void TVC2GearboxFrame::LoadPage() {
  if (ViewIndex == 0) {
    // If the shown copy holds 1500 and the received one an old 900, the next refresh would take
    // 900 as news. Seeding sets both to 1500, so the panel waits for a real reply.
    Vc2SeedLive(this, kMeasImpEncoder);
    if (Bus == GearboxBus::Cia402) {
      Vc2SeedLive(this, kMeasPosition);
      Vc2SeedLive(this, kPositionError);
    }
  }
  // Runs in both views, since the offline view needs its placeholder drawn too.
  Vc2ShowLiveSigned(this, kMeasImpEncoder, Panel_grbx_enc_master_dat);
  if (Bus == GearboxBus::Cia402) {
    Vc2ShowLiveSigned(this, kMeasPosition, Panel_pos_mis_dat);
    Vc2ShowLiveSigned(this, kPositionError, Panel_pos_error_dat);
  }
}

void TVC2GearboxFrame::TextsPage() {
  GroupBox_gearbox->Caption = Tx(kGearboxTitle);
  ShowParamLabel(Field<uint16_t>(kEncoderType), Panel_grbx_mode_enc, ViewIndex);
  GroupBox_Sfasamento->Caption = Tx(Bus == GearboxBus::Modbus ? kVc2PhaseShiftPosVel : kGearboxPhaseShift);
  ShowParamLabel(Vc2LiveShown(this, kMeasImpEncoder), Panel_grbx_enc_master_str, ViewIndex);
  if (Bus == GearboxBus::Cia402) {
    ShowParamLabel(Vc2LiveShown(this, kMeasPosition), Panel_pos_mis_str, ViewIndex);
    ShowParamLabel(Vc2LiveShown(this, kPositionError), Panel_pos_error_str, ViewIndex);
  }
}

// The two gates are independent: with the link normal but parameters held back, editors keep their
// values while the live panels still move.
void TVC2GearboxFrame::PageRefresh(const PageRefreshGate& gate) {
  // Editors and the combo follow only when parameters may be taken.
  TPageFrame::PageRefresh(gate);
  // A dropped link leaves the live panels as they were.
  if (!gate.linkNormal) return;
  Vc2SyncLiveSigned(this, kMeasImpEncoder, Panel_grbx_enc_master_dat);
  if (Bus == GearboxBus::Cia402) {
    Vc2SyncLiveSigned(this, kMeasPosition, Panel_pos_mis_dat);
    Vc2SyncLiveSigned(this, kPositionError, Panel_pos_error_dat);
  }
}

// ---- engage and disengage pages ---------------------------------------------------

namespace {
// The engage or disengage type, a whole word.
void AddTypeCombo(TVC2GearboxPage& page, TComboBox* combo, const DictImageField& f, TPanel* caption) {
  // The mask covers all 16 bits, so the combo stands for the complete word, unlike the position
  // type below, which uses one bit.
  page.AddControl(std::make_unique<PageBitsCombo>(
      &page, combo, f.offset, 0xFFFF,
      PageComboItems{&kVc2GearboxTypeItems[0], &kVc2GearboxTypeItems[1], &kVc2GearboxTypeItems[2]}, nullptr, nullptr,
      caption));
}
}  // namespace

template <>
void Vc2GearboxLine::AddTypes(Frame& page, GearboxEngageRows& r) {
  AddTypeCombo(page, r.ComboBox_grbx_mode_aggc, kEngagementType_1670, r.Panel_grbx_mode_aggc);
}

template <>
void Vc2GearboxLine::AddTypes(Frame& page, GearboxDisengageRows& r) {
  // For the position type that follows, a flag word of 0x0006 has bit 0 clear and shows Absolute,
  // while 0x0007 shows Relative.
  AddTypeCombo(page, r.ComboBox_grbx_mode_sgnc, kDisengagementType, r.Panel_grbx_mode_sgnc);
  // Bit 0 of the flag word only; the whole word goes to the drive.
  page.AddControl(std::make_unique<PageBitsCombo>(&page, r.ComboBox_grbx_pos_sgnc_as_rel, kPositionType.offset, 0x0001,
                                                  PageComboItems{&kVc2AbsoluteItem, &kVc2RelativeItem}, nullptr,
                                                  r.Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel,
                                                  r.Panel_grbx_pos_sgnc_as_rel));
}

template <>
void Vc2GearboxLine::AddEditors(Frame& page, GearboxEngageRows& r) {
  page.AddEditor<uint32_t>(r.FlowPanel_grbx_vel_aggc_acc, kAcceleration_1680, 0);
  page.AddEditor<uint32_t>(r.FlowPanel_grbx_vel_aggc_jerk, kJerk_1684, 0);
  // Signed, unlike the two above, because a position may be negative.
  page.AddEditor<int32_t>(r.FlowPanel_grbx_pos_aggc_quota, kPosition_1688, 0);
}

template <>
void Vc2GearboxLine::AddEditors(Frame& page, GearboxDisengageRows& r) {
  page.AddEditor<uint32_t>(r.FlowPanel_grbx_vel_sgnc_acc, kDeceleration_1692, 0);
  page.AddEditor<uint32_t>(r.FlowPanel_grbx_vel_sgnc_jerk, kJerk_1696, 0);
  page.AddEditor<int32_t>(r.FlowPanel_grbx_pos_sgnc_quota, kPosition_1704, 0);
  // This velocity and the ramp after it are 16-bit, whereas the velocity disengagement data above
  // is 32-bit. The type argument must match the stored width, or an edit would reach into the
  // bytes behind the field.
  page.AddEditor<uint16_t>(r.FlowPanel_grbx_pos_sgnc_vel, kVelocity_1700, 0);
  page.AddEditor<uint16_t>(r.FlowPanel_grbx_pos_sgnc_acc, kAccelDecel_1702, 0);
}

template <>
GearboxTypeFields Vc2GearboxLine::TypeFields(const Frame& page, const GearboxEngageRows&) {
  // The engage page has no absolute or relative choice, so only the first member is given and the
  // second keeps its default.
  return {page.Field<uint16_t>(kEngagementType_1670)};
}

template <>
GearboxTypeFields Vc2GearboxLine::TypeFields(const Frame& page, const GearboxDisengageRows&) {
  // The order matters: disengagement type first, then the flag word with the absolute or relative
  // bit.
  return {page.Field<uint16_t>(kDisengagementType), page.Field<uint16_t>(kPositionType)};
}
