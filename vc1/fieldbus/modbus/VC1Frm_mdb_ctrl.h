// "Controllo" under "ModBus": the control word, status word and auxiliary
// status word (0302h, polled) bit by bit, named by the ModBus control type
// (0401h; a type above 3 names as type 0): the image's type when loaded
// and offline, the drive's (status record) while online. Refreshed on a
// 40 ms timer.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1WordBits.h"

class TVC1Frame_mdb_ctrl : public TVC1PageFrame {
 public:
  static constexpr uint32_t kTimerMs = 40;

  TVC1Frame_mdb_ctrl(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_control;
  TGroupBox* GroupBox_control_word;
  TImage* Image_control_word;
  TGroupBox* GroupBox_status_word;
  TPageControl* PageControl_rif_main_vel;
  TTabSheet* TabSheet_status_word;
  TTabSheet* TabSheet_status_word_aux;
  TImage* Image_status_word;
  TImage* Image_status_word_aux;
  TPanel* Panel_control_word_str;
  TPanel* Panel_control_word_dat;
  TPanel* Panel_status_word_str;
  TPanel* Panel_status_word_dat;
  TPanel* Panel_status_word_aux_str;
  TPanel* Panel_status_word_aux_dat;
  // The selector the tables were last drawn for, and draws (tests).
  std::size_t SelectorShown = 0;
  uint32_t TableDraws = 0;
  // What the tables drew and where (tests, benchmarks).
  const BitTableImage& ControlTable() const { return controlTable_; }
  const BitTableImage& StatusTable() const { return statusTable_; }

  void LoadPage() override;
  void TextsPage() override;
  void TimerPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void DrawAll(std::size_t selector, uint16_t control, uint16_t status, uint16_t aux, bool live);
  // Each table draws again only the rows that changed.
  BitTableImage controlTable_, statusTable_, auxTable_;
  bool redraw_ = true;
  bool wasOnline_ = false;
  std::size_t selector_ = 0;
  uint16_t shownControl_ = 0, shownStatus_ = 0, shownAux_ = 0;
};

// The name set of a ModBus control type (a type outside 0..3 names as 0).
std::size_t Vc1MdbWordSelector(int value);

PAGE_UNIT_ACCESS(VC1Frm_mdb_ctrl, TVC1Frame_mdb_ctrl, VC1Frame_mdb_ctrl)
