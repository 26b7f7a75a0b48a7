/*
 * Builds the gearbox pages' three parameter groups (main, engagement, disengagement) and sets the
 * captions of the last two. Each Add function creates its controls in the order they stack on the
 * page and stores them in the caller's struct; the matching Text function writes through those
 * pointers, so it must run after it. The bus decides which rows exist and how the position type is
 * labelled. Sizes come from the GearboxLayout, apart from a few fixed title and combo sizes.
 */
#include "pages/GearboxRows.h"

#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

const LangText4 kGearboxPhaseShift = {{L"Sfasamento", L"Phase Shift", L"Déphasage", L"相移"}};
// The engagement captions are fixed here, while those for disengagement come from the page's
// GearboxTexts.
const LangText4 kGearboxEngageVelocity = {{L"Dati aggancio velocità", L"Velocity engagement data",
                                           L"Données d'engagement en vitesse", L"速度啮合数据"}};
const LangText4 kGearboxEngagePosition = {{L"Dati aggancio posizione", L"Position engagement data",
                                           L"Données d'engagement en position", L"位置啮合数据"}};
const LangText4 kGearboxPositionType = {{L"Tipo Posizione", L"Position type", L"Type de position", L"位置类型"}};

void AddGearboxMainRows(TPageFrame& page, GearboxMainRows& r, const GearboxLayout& l, GearboxBus bus) {
  const int row = l.rowHeight;
  r.GroupBox_gearbox = page.NewTitleGroup(page.Panel_frm, 16);
  r.FlowPanel_grbx_ratio_num = page.NewFieldPanel(r.GroupBox_gearbox, row);
  r.FlowPanel_grbx_ratio_den = page.NewFieldPanel(r.GroupBox_gearbox, row);
  // The row's panel is the return value and the combo comes back through the last argument. The 0
  // is the flag panel's width: this row has none.
  r.Panel_grbx_mode_enc = NewStackedComboRow(&page, r.GroupBox_gearbox, 170, 0, r.ComboBox_grbx_mode_enc);
  r.FlowPanel_grbx_enc_imp = page.NewFieldPanel(r.GroupBox_gearbox, row);
  // Created between the encoder pulses and the phase shift group because creation order sets the
  // position. For another bus the pointer is not assigned here, so code using it must check the
  // bus first.
  if (bus == GearboxBus::Modbus) r.FlowPanel_pos_reach = page.NewFieldPanel(r.GroupBox_gearbox, row);
  // The group's height is given by the layout, not computed from its three rows; a further row
  // needs a larger shiftGroupHeight.
  r.GroupBox_Sfasamento = page.NewTitleGroup(r.GroupBox_gearbox, 14, alTop, l.shiftGroupHeight);
  r.FlowPanel_grbx_imp_sfasa = page.NewFieldPanel(r.GroupBox_Sfasamento, row);
  r.FlowPanel_grbx_sfasa_vel = page.NewFieldPanel(r.GroupBox_Sfasamento, row);
  r.FlowPanel_grbx_sfasa_acc = page.NewFieldPanel(r.GroupBox_Sfasamento, row);
  r.Panel_grbx_enc_master_str =
      NewStackedValueRow(&page, r.GroupBox_gearbox, l.valueWidth, r.Panel_grbx_enc_master_dat);
  // Measured position and position error rows exist for CiA 402 only; for Modbus these four
  // pointers are not assigned here.
  if (bus == GearboxBus::Cia402) {
    r.Panel_pos_mis_str = NewStackedValueRow(&page, r.GroupBox_gearbox, l.valueWidth, r.Panel_pos_mis_dat);
    r.Panel_pos_error_str = NewStackedValueRow(&page, r.GroupBox_gearbox, l.valueWidth, r.Panel_pos_error_dat);
  }
}

// The bus is unnamed because the engagement rows are the same on both; the parameter keeps the
// call alike for both overloads.
void AddGearboxRows(TPageFrame& page, GearboxEngageRows& r, const GearboxLayout& l, GearboxBus) {
  const int row = l.rowHeight;
  r.GroupBox_aggc = page.NewTitleGroup(page.Panel_frm, 16);
  r.Panel_grbx_mode_aggc = NewStackedComboRow(&page, r.GroupBox_aggc, 170, 0, r.ComboBox_grbx_mode_aggc);
  r.GroupBox_data_aggancio_vel = page.NewTitleGroup(r.GroupBox_aggc, 14, alTop, l.velocityGroupHeight);
  r.FlowPanel_grbx_vel_aggc_acc = page.NewFieldPanel(r.GroupBox_data_aggancio_vel, row);
  r.FlowPanel_grbx_vel_aggc_jerk = page.NewFieldPanel(r.GroupBox_data_aggancio_vel, row);
  // Has its own height, since this group holds one row while the disengagement position group
  // holds four. The two velocity groups hold two rows each and share velocityGroupHeight.
  r.GroupBox_data_aggancio_pos = page.NewTitleGroup(r.GroupBox_aggc, 14, alTop, l.engagePositionHeight);
  r.FlowPanel_grbx_pos_aggc_quota = page.NewFieldPanel(r.GroupBox_data_aggancio_pos, row);
}

void AddGearboxRows(TPageFrame& page, GearboxDisengageRows& r, const GearboxLayout& l, GearboxBus bus) {
  const int row = l.rowHeight;
  const bool modbus = bus == GearboxBus::Modbus;
  r.GroupBox_sgnc = page.NewTitleGroup(page.Panel_frm, 16);
  r.Panel_grbx_mode_sgnc = NewStackedComboRow(&page, r.GroupBox_sgnc, 170, 0, r.ComboBox_grbx_mode_sgnc);
  r.GroupBox_data_sgancio_vel = page.NewTitleGroup(r.GroupBox_sgnc, 14, alTop, l.velocityGroupHeight);
  r.FlowPanel_grbx_vel_sgnc_acc = page.NewFieldPanel(r.GroupBox_data_sgancio_vel, row);
  r.FlowPanel_grbx_vel_sgnc_jerk = page.NewFieldPanel(r.GroupBox_data_sgancio_vel, row);
  r.GroupBox_data_sgancio_pos = page.NewTitleGroup(r.GroupBox_sgnc, 14, alTop, l.disengagePositionHeight);
  // Only Modbus gets a flag panel beside the combo. Otherwise the width is 0 and the pointer null,
  // and the struct's flag panel member is not assigned.
  r.Panel_grbx_pos_sgnc_as_rel = NewStackedComboRow(&page, r.GroupBox_data_sgancio_pos, l.positionComboWidth,
                                                    modbus ? l.positionFlagWidth : 0, r.ComboBox_grbx_pos_sgnc_as_rel,
                                                    modbus ? &r.Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel : nullptr);
  r.FlowPanel_grbx_pos_sgnc_quota = page.NewFieldPanel(r.GroupBox_data_sgancio_pos, row);
  r.FlowPanel_grbx_pos_sgnc_vel = page.NewFieldPanel(r.GroupBox_data_sgancio_pos, row);
  r.FlowPanel_grbx_pos_sgnc_acc = page.NewFieldPanel(r.GroupBox_data_sgancio_pos, row);
}

// Dereferences t.engaging and the group pointers unchecked, so the rows must have been built and
// the text set.
void TextGearboxRows(const TPageFrame& page, GearboxEngageRows& r, const GearboxTexts& t, GearboxBus,
                     GearboxTypeFields fields) {
  r.GroupBox_aggc->Caption = Tx(*t.engaging);
  r.GroupBox_data_aggancio_vel->Caption = Tx(kGearboxEngageVelocity);
  r.GroupBox_data_aggancio_pos->Caption = Tx(kGearboxEngagePosition);
  ShowParamLabel(fields.type, r.Panel_grbx_mode_aggc, page.ViewIndex);
}

// Needs three texts from the page: engaging's counterpart plus the velocity and position titles.
void TextGearboxRows(const TPageFrame& page, GearboxDisengageRows& r, const GearboxTexts& t, GearboxBus bus,
                     GearboxTypeFields fields) {
  r.GroupBox_sgnc->Caption = Tx(*t.disengaging);
  r.GroupBox_data_sgancio_vel->Caption = Tx(*t.disengageVelocity);
  r.GroupBox_data_sgancio_pos->Caption = Tx(*t.disengagePosition);
  ShowParamLabel(fields.type, r.Panel_grbx_mode_sgnc, page.ViewIndex);
  // Modbus shows the fixed "Position type" text as caption; the other bus shows the label that
  // goes with the field itself. The bus must be the one the rows were built with.
  if (bus == GearboxBus::Modbus)
    ShowParamCaption(fields.position, r.Panel_grbx_pos_sgnc_as_rel, Tx(kGearboxPositionType), nullptr, page.ViewIndex);
  else
    ShowParamLabel(fields.position, r.Panel_grbx_pos_sgnc_as_rel, page.ViewIndex);
}
