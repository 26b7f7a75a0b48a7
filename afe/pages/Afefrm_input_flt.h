// AFE input filter page: the filter time of inputs I.0..I.7 and, when the
// view's control source is I/O or Modbus, of I.8..I.10. The editors of
// I.8..I.10 exist only when the frame was created under those sources
// (the frame is made again each time the page is shown), and the polled
// list follows the editors; the rows follow the source at each load. The
// rows are the input filter rows of every line (pages/InputFilterRows.h).
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/InputFilterRows.h"

class TAfeFrame_input_flt : public TAfePageFrame {
 public:
  static constexpr int kInputs = kInputFilterRows;
  TAfeFrame_input_flt(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_In[kInputs];
  TPanel* Panel_InLabel[kInputs];
  TFlowPanel* FlowPanel_input_flt_timer[kInputs];
  // Whether the editors of I.8..I.10 were made with the frame.
  const bool HighInputs;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  PageWatchList* PolledList() override;
  void ResolveLists() override;
  void LayoutRows();
};

PAGE_UNIT_ACCESS(Afefrm_input_flt, TAfeFrame_input_flt, AfeFrame_input_flt)
