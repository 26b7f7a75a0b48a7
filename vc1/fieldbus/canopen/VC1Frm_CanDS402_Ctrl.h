// "Controllo" under "CanOpen CiA402": the drive's control word and status
// word bit by bit, named by the mode of operation (6060h, chosen in the
// combo and sent), and the mode display 6061h (polled). The words come
// with every poll of the link (the status record); the tables are drawn
// when a word or the mode changes, grey with 0 once when the link stops.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1WordBits.h"

class TVC1Frame_CanDS402_Ctrl : public TVC1PageFrame {
 public:
  TVC1Frame_CanDS402_Ctrl(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_control;
  TGroupBox* GroupBox_control_word;
  TImage* Image_control_word;
  TGroupBox* GroupBox_status_word;
  TImage* Image_status_word;
  TPanel* Panel_modes_of_operation;
  TComboBox* ComboBox_modes_of_operation;
  TPanel* Panel_str_modes_of_operation_display;
  TPanel* Panel_modes_of_operation_display;
  TPanel* Panel_control_word_str;
  TPanel* Panel_control_word_dat;
  TPanel* Panel_status_word_str;
  TPanel* Panel_status_word_dat;
  // The names each table was last drawn with, and draws (tests).
  const BitNameRecord* ControlNames = nullptr;
  const BitNameRecord* StatusNames = nullptr;
  uint32_t TableDraws = 0;
  // What the tables drew and where (tests).
  const BitTableImage& ControlTable() const { return controlTable_; }
  const BitTableImage& StatusTable() const { return statusTable_; }

  void ComboBox_modes_of_operationChange(TObject* sender);

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  int8_t* Mode() const { return Field<int8_t>(Vc1Fields::kModesOfOperation); }
  void DrawTables(uint16_t control, uint16_t status, bool live);
  void FillCombo();
  // Each table draws again only the rows that changed.
  BitTableImage controlTable_, statusTable_;
  bool redraw_ = true;
  bool wasOnline_ = false;
  uint16_t shownControl_ = 0;
  uint16_t shownStatus_ = 0;
  int8_t shownDisplay_ = 0;  // 6061h as last shown
};

PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Ctrl, TVC1Frame_CanDS402_Ctrl, VC1Frame_CanDS402_Ctrl)
