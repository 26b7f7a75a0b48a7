// Input filter page: the filter time of each digital input I.0 .. I.10.
// The rows shown follow the drive model and the control source of the view;
// the polled list follows the drive model.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "pages/InputFilterRows.h"

class TVC2Frame_input_flt : public TPageFrame {
 public:
  static constexpr int kInputs = kInputFilterRows;
  TVC2Frame_input_flt(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_In[kInputs];           // Panel_In0 .. Panel_In10
  TPanel* Panel_InLabel[kInputs];      // "I.0" .. "I.10"
  TFlowPanel* FlowPanel_input_flt_timer[kInputs];

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  PageWatchList* PolledList() override;
  void ResolveLists() override;
  // Shows the rows of the drive model and the view's control source, one
  // under the other, and sizes the page to the last one.
  void LayoutRows();
  // Index of the last row shown.
  int LastRow() const { return lastRow_; }

 private:
  int lastRow_ = kInputs - 1;
};

namespace Vc2frm_input_flt {
// The two lists: inputs 0..7, and 0..10.
PageWatchList& ListA();
PageWatchList& ListB();
}  // namespace Vc2frm_input_flt
PAGE_UNIT_ACCESS(Vc2frm_input_flt, TVC2Frame_input_flt, VC2Frame_input_flt)
