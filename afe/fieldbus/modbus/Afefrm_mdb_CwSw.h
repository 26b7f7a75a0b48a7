// AFE Modbus control word page ("ModBus > Controllo"): the control word
// and status word of the poll reply and the auxiliary status word the page
// reads, each as a 16-row bit table and in hexadecimal, and the save
// command ("Salva dati") with the gauge of the AFE's save (block 1:
// maximum, position). The tables are the PageWordTables of the other
// control word pages with the AFE's bit names; the gauge is the shared
// PageSaveGauge on the AFE link, so that a save that never starts or never
// ends is reported. The page ticks every 40 ms. The save goes out only
// where the bus in force gives "Salva dati" an address the drive knows:
// elsewhere the button stays disabled.
#pragma once
#include <memory>

#include "afe/pages/AfePagePattern.h"
#include "pages/CtrlWordTables.h"
#include "pages/PageWidgets.h"

class TAfeFrame_mdb_CwSw : public TAfePageFrame {
 public:
  TAfeFrame_mdb_CwSw(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_control;
  TPanel* Panel47;
  TGroupBox* GroupBox_control_word;
  TImage* Image_control_word;
  TGroupBox* GroupBox_status_word;
  TPageControl* PageControl_rif_main_vel;
  TTabSheet* TabSheet_status_word;
  TImage* Image_status_word;
  TTabSheet* TabSheet_status_word_aux;
  TImage* Image_status_word_aux;
  TPanel* Panel_control_word_str;
  TPanel* Panel_control_word_dat;
  TPanel* Panel_status_word_str;
  TPanel* Panel_status_word_dat;
  TPanel* Panel_status_word_aux_str;
  TPanel* Panel_status_word_aux_dat;
  TPanel* Panel_FieldBusSave_srt;
  TPanel* Panel_FieldBusSave_dat;
  TBitBtn* BitBtn_FieldBusSave;
  TPanel* Panel_Image_cgauge;
  TImage* Image_cgauge;
  TPanel* Panel_save_msg;  // what went wrong with a save
  PageWordTables* Words = nullptr;  // 0 control, 1 status, 2 auxiliary status
  std::unique_ptr<PageSaveGauge> Gauge;

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint32_t TickInterval() const override { return 40; }
  void BitBtn_FieldBusSaveClick(TObject* sender);
  // True when the bus in force carries the save command to the drive.
  static bool SaveOnBus();

 private:
  uint8_t flagsShown_ = 0;  // byte 3 of the status record's flags, last drawn
  bool saveShown_ = false;
  uint16_t save_ = 0;
};

PAGE_UNIT_ACCESS(Afefrm_mdb_CwSw, TAfeFrame_mdb_CwSw, AfeFrame_mdb_CwSw)
