// "Setup Riservato" (service): the drive's power size. The sizes of the
// table in force in a grid sorted by probe current, the stored size (image
// byte 2) and the voltage class (byte 64); confirming a row writes its
// code and the over-temperature threshold of the class (offset 48). Also
// the drive's I2t time, I2t frequency limit and over-temperature alarm. No
// poll; a size code the table does not hold shows dashes and, 30 ms after
// the load, a message.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_taglia_drive : public TVC1PageFrame {
 public:
  static constexpr int kColumns = 7;
  TVC1Frame_taglia_drive(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_lista_taglia_correnti;
  TPanel* Panel_taglia_drive;
  TPanel* Panel_nome_taglia_corrente;
  TPanel* Panel_num_taglia_corrente;
  TPanel* ControlBar_set_taglia_cor;
  TBitBtn* BitBtn_carica_drive;
  TPanel* Panel_num_taglia_corrente_select;
  TPanel* Panel_taglia_corrente_select;
  TPanel* Panel_taglia_corrente;
  TStringGrid* StringGrid_taglia_corrente;
  TPanel* Panel_tens_rete;
  TPanel* Panel_tensione_drive;
  TFlowPanel* FlowPanel_time_i2t_drive;
  TFlowPanel* FlowPanel_lim_freq_I2t;
  TFlowPanel* FlowPanel_overtemp_alarm;
  TTimer* Timer_ctrl;
  MemoUpDwx<uint16_t>* MemoI2tTime = nullptr;
  MemoUpDwx<uint16_t>* MemoI2tFrequency = nullptr;
  MemoUpDwx<uint16_t>* MemoOverTemperature = nullptr;

  // What a cell of the grid shows and how.
  struct Cell {
    UnicodeString Text;
    TColor Colour = clBlack;
    bool Bold = false;
    TAlignment Align = taRightJustify;
  };
  Cell GridCell(int col, int row, bool selected) const;

  void BitBtn_carica_driveClick(TObject* sender);
  void StringGrid_taglia_correnteKeyPress(TObject* sender, wchar_t& key);
  void StringGrid_taglia_correnteClick(TObject* sender);
  void StringGrid_taglia_correnteDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void Timer_ctrlTimer(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;

 private:
  void ShowSelectedRow();
  void ShowVoltage();
};

PAGE_UNIT_ACCESS(VC1Frm_taglia_drive, TVC1Frame_taglia_drive, VC1Frame_taglia_drive)
