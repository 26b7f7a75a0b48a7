/*
 * Edits how the cam disengages, on one tab for cyclic and one for acyclic cams. Both tabs are
 * built by BuildSide from the same Side structure and differ in their parameters and in the number
 * of types offered. Inside each tab a second page control shows either the deceleration or the
 * position fields; ShowInnerSheets picks the sheet from the type words in the image on load, after
 * a user's choice and on a refresh that takes parameters. The constructor must fill both sides
 * before CreateEditors uses their panels.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_sga.h"

#include "core/forms/ParamDisplay.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTitle = {{L"Sgancio camma", L"Cam disengagement", L"Désengagement came", L"凸轮脱开"}};
const LangText4 kCyclic = {{L"Ciclico", L"Cyclic", L"Cyclique", L"循环"}};
const LangText4 kAcyclic = {{L"Aciclico", L"Acyclic", L"Acyclique", L"非循环"}};
const LangText4 kDecGroup = {
    {L"Sgancio dec. velocità", L"Disengagement dec. speed", L"Désengagement déc. vitesse", L"脱开减速"}};
const LangText4 kPosGroup = {{L"Dati posizione sgancio", L"Disengagement position data",
                              L"Données de position de désengagement", L"脱开位置数据"}};
const LangText4 kDisengType = {{L"Tipo sgancio", L"Diseng. type", L"Type désengag.", L"脱开方式"}};
const LangText4 kTypePosit = {{L"Tipo posiz.", L"Type Posit.", L"Type posit.", L"位置类型"}};
// The position in the array is the value of the type word, and its lowest bit tells the two kinds
// apart: 0 and 2 decelerate, 1 and 3 go to a position. ShowInnerSheets relies on this, and the
// acyclic combo on the first two being the end-of-cam types, so the order must stay.
const LangText4 kItems[4] = {
    {{L"Fine cam - dec. velocità", L"End cam - dec. speed", L"Fin came - déc. vitesse", L"凸轮结束 - 减速"}},
    {{L"Fine cam - posizione", L"End cam - position", L"Fin came - position", L"凸轮结束 - 位置"}},
    {{L"Immediato - dec. velocità", L"Immediate - dec. speed", L"Immédiat - déc. vitesse", L"立即 - 减速"}},
    {{L"Immediato - posizione", L"Immediate - position", L"Immédiat - position", L"立即 - 位置"}},
};

Vc2WatchList g_watch{PageImg(kCamFlags),        PageImg(kDisengType_3170), PageImg(kDisengType_3172),
                     PageImg(kPosition_3132),   PageImg(kVelocity_3136),   PageImg(kAccelDecel_3140),
                     PageImg(kDeceleration_3156), PageImg(kPosition_3144), PageImg(kVelocity_3148),
                     PageImg(kAccelDecel_3152), PageImg(kDeceleration_3160)};
PageUnit g_unit{"Vc2frm_mdb_cam_sga", MakePageFrame<TVC2Frame_mdb_cam_sga>, {&g_watch}};

}  // namespace

TVC2Frame_mdb_cam_sga::TVC2Frame_mdb_cam_sga(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 500, 360, kVc2PageLine) {
  GroupBox_cam_sga = NewTitleGroup(Panel_frm, 16);
  PageControl_cam_sga = new TPageControl(this);
  PageControl_cam_sga->Parent = GroupBox_cam_sga;
  PageControl_cam_sga->Align = alClient;
  BuildSide(Cyclic, true);
  BuildSide(Acyclic, false);
  // The outer tab is set only here; neither loading nor refreshing changes it, so the user stays
  // on the side they chose.
  PageControl_cam_sga->ActivePage = Cyclic.TabSheet;
}

// Fills s from the outside in, because each control is the parent of the next: tab, inner page
// control, sheets, groups, then rows. The pointers in s are not usable before this has run.
void TVC2Frame_mdb_cam_sga::BuildSide(Side& s, bool cyclic) {
  s.TabSheet = Vc2MotionSheet(this, PageControl_cam_sga, true);
  s.Panel_modo_sgancio = Vc2MotionComboRow(this, s.TabSheet, 220, 0, s.ComboBox_modo_sgancio);
  s.PageControl_inner = Vc2MotionPageControl(this, s.TabSheet, 200);
  // The inner sheets get no visible tabs, unlike the outer one, because the type decides which is
  // shown and not a click.
  s.TabSheet_dec = Vc2MotionSheet(this, s.PageControl_inner, false);
  s.TabSheet_pos = Vc2MotionSheet(this, s.PageControl_inner, false);
  s.GroupBox_dec = NewTitleGroup(s.TabSheet_dec, 14);
  s.FlowPanel_dec = NewFieldPanel(s.GroupBox_dec, 34);
  s.GroupBox_pos = NewTitleGroup(s.TabSheet_pos, 14);
  s.Panel_pos_ass_rel =
      Vc2MotionComboRow(this, s.GroupBox_pos, 110, 53, s.ComboBox_pos_ass_rel, &s.Panel_cam_flg_pos_ass_rel);
  s.FlowPanel_pos = NewFieldPanel(s.GroupBox_pos, 34);
  s.FlowPanel_pos_vel = NewFieldPanel(s.GroupBox_pos, 34);
  s.FlowPanel_pos_acc = NewFieldPanel(s.GroupBox_pos, 34);
  // The acyclic type offers only the two end-of-cam ways.
  const PageComboItems types =
      cyclic ? PageComboItems{&kItems[0], &kItems[1], &kItems[2], &kItems[3]} : PageComboItems{&kItems[0], &kItems[1]};
  // The mask 0xFFFF gives the combo the whole type word, and each side has a word of its own. The
  // combo for absolute or relative position instead shares the flag word, so its mask is a single
  // bit: 0x0002 or 0x0004.
  auto* type = AddControl(std::make_unique<PageBitsCombo>(this, s.ComboBox_modo_sgancio,
                                                          (cyclic ? kDisengType_3170 : kDisengType_3172).offset, 0xFFFF,
                                                          types, nullptr, nullptr, s.Panel_modo_sgancio));
  // Refreshes both sides whichever combo changed; the side that did not change already shows its
  // sheet and is left alone.
  type->OnUserChange = [this] { ShowInnerSheets(); };
  // Bit 1 (cyclic) or 2 (acyclic) of the flag word; both flag panels show the word.
  AddControl(std::make_unique<PageBitsCombo>(this, s.ComboBox_pos_ass_rel, kCamFlags.offset, cyclic ? 0x0002 : 0x0004,
                                             PageComboItems{&kVc2AbsoluteItem, &kVc2RelativeItem}, nullptr,
                                             s.Panel_cam_flg_pos_ass_rel, s.Panel_pos_ass_rel));
}

void TVC2Frame_mdb_cam_sga::CreateEditors() {
  // Only the two positions are signed, so a target can lie on either side of zero; velocities and
  // ramps are unsigned. No parameter is shared between the sides.
  AddEditor<int32_t>(Cyclic.FlowPanel_pos, kPosition_3132, 0);
  AddEditor<uint32_t>(Cyclic.FlowPanel_pos_vel, kVelocity_3136, 0);
  AddEditor<uint32_t>(Cyclic.FlowPanel_pos_acc, kAccelDecel_3140, 0);
  AddEditor<uint32_t>(Cyclic.FlowPanel_dec, kDeceleration_3156, 0);
  AddEditor<int32_t>(Acyclic.FlowPanel_pos, kPosition_3144, 0);
  AddEditor<uint32_t>(Acyclic.FlowPanel_pos_vel, kVelocity_3148, 0);
  AddEditor<uint32_t>(Acyclic.FlowPanel_pos_acc, kAccelDecel_3152, 0);
  AddEditor<uint32_t>(Acyclic.FlowPanel_dec, kDeceleration_3160, 0);
}

void TVC2Frame_mdb_cam_sga::ShowInnerSheets() {
  // Even types decelerate, odd ones move to a position.
  auto show = [](Side& s, uint16_t type) {
    // A value above 3 has no sheet, so the one shown before stays. The limit is the same for both
    // sides: an acyclic type of 2 has no item in its combo but still selects the deceleration
    // sheet.
    if (type > 3) return;
    // Type 3 gives remainder 1 and opens the position sheet; type 2 gives 0 and opens the
    // deceleration sheet.
    TTabSheet* sheet = type % 2 ? s.TabSheet_pos : s.TabSheet_dec;
    if (s.PageControl_inner->ActivePage() != sheet) s.PageControl_inner->ActivePage = sheet;
  };
  show(Cyclic, ImageU16(kDisengType_3170.offset));
  show(Acyclic, ImageU16(kDisengType_3172.offset));
}

// The constructor chooses only the outer tab, so the inner sheets get their first selection here,
// once the image can be read.
void TVC2Frame_mdb_cam_sga::LoadPage() { ShowInnerSheets(); }

void TVC2Frame_mdb_cam_sga::TextsPage() {
  GroupBox_cam_sga->Caption = Tx(kTitle);
  Cyclic.TabSheet->Caption = Tx(kCyclic);
  Acyclic.TabSheet->Caption = Tx(kAcyclic);
  for (Side* s : {&Cyclic, &Acyclic}) {
    s->GroupBox_dec->Caption = Tx(kDecGroup);
    s->GroupBox_pos->Caption = Tx(kPosGroup);
    // Both captions belong to the same flag word, so this fits in the loop; the type words differ
    // per side and are handled after it.
    ShowParamCaption(Field<uint16_t>(kCamFlags), s->Panel_pos_ass_rel, Tx(kTypePosit), nullptr, ViewIndex);
  }
  ShowParamCaption(Field<uint16_t>(kDisengType_3170), Cyclic.Panel_modo_sgancio, Tx(kDisengType), nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(kDisengType_3172), Acyclic.Panel_modo_sgancio, Tx(kDisengType), nullptr,
                   ViewIndex);
}

void TVC2Frame_mdb_cam_sga::PageRefresh(const PageRefreshGate& gate) {
  // Has to come before the sheets are chosen, so that a type taken over in this refresh counts at
  // once.
  TPageFrame::PageRefresh(gate);
  if (gate.params) ShowInnerSheets();
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_cam_sga, g_unit)
