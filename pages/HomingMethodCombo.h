// The homing-method combo of every line's homing pages: a control bound to
// the signed method field (one or two bytes) of the frame's view, listing
// a part of the CiA 402 method table (core/drive/HomingMethods.h).
//
//   - it shows the item of the view's method; a method the list does not
//     hold (a reserved one, or one below the list's first) shows no
//     selection and stays in the image as it is: loading, naming or
//     refreshing the page never writes it back;
//   - a user's pick stores the item's method and, in view 0, sends it;
//   - view 0 takes a method the drive reports (while the gate allows
//     parameters) and shows its item.
// The unit's watch list names the field. HomingPageControls: the controls
// every line's homing page has, under the names its tests use.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "core/drive/HomingMethods.h"
#include "pages/PagePattern.h"

struct HomingPageControls {
  TGroupBox* GroupBox_pos_hp = nullptr;
  TPanel* Panel_hp_modo = nullptr;  // the method's label
  TComboBox* ComboBox_hp_modo = nullptr;
  TFlowPanel* FlowPanel_pos_hp_vel_search = nullptr;
  TFlowPanel* FlowPanel_pos_hp_vel_sensor = nullptr;
  TFlowPanel* FlowPanel_pos_hp_accel_decel = nullptr;
  TPanel* Panel_pos_mis_str = nullptr;  // the measured position, where the page shows it
  TPanel* Panel_pos_mis_dat = nullptr;
};

class PageHomingCombo : public PageBoundControl {
 public:
  // caption: the panel that shows the field's parameter label and takes
  // the edit rights with the combo.
  PageHomingCombo(TPageFrame* frame, TComboBox* combo, TControl* caption, uint32_t offset, uint8_t size,
                  const CiaHomingList& list);
  TComboBox* const Combo;
  // The method the frame's view holds.
  int16_t Method() const;

  void Load() override;
  void Refresh(const PageRefreshGate& gate) override;
  void Texts() override;
  void ApplyRights(uint16_t rights) override;

 private:
  void SetMethod(int16_t method);
  TPageFrame* const frame_;
  TControl* const caption_;
  const uint32_t offset_;
  const uint8_t size_;
  const CiaHomingList list_;
};
