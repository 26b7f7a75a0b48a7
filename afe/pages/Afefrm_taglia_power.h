// AFE drive size page (root of the reserved pages): the sizes of
// AfeSizeTable sorted by nominal current, the size stored in image byte 1
// marked; Enter in the list applies the selected size (byte 1, then the
// over-temperature alarm at 48 from the size's row for the voltage class);
// the voltage class (bits 1..2 of 56); four size-related editors (54, 46,
// 36, 48) and the voltage-fault alarm (bit 0 of 56). No poll: the values
// are those of the page's load. A size code outside the table marks no row,
// shows "-----" and warns once, 30 ms after the load. The list's cells are
// composed and drawn as the VC2 size page's (pages/DriveSizeGrid.h).
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/DriveSizeGrid.h"
#include "pages/DriveSizeRows.h"

class TAfeFrame_taglia_power : public TAfePageFrame, public DriveSizeRatingRows {
 public:
  TAfeFrame_taglia_power(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_lista_taglia_correnti;
  // Never shown: the page keeps its selection panels up to date.
  TPanel* ControlBar_taglia_drive;
  TBitBtn* BitBtn_carica_drive;
  TPanel* Panel_num_taglia_corrente_select;
  TPanel* Panel_taglia_corrente_select;
  TPanel* Panel_taglia_drive;
  TPanel* Panel_num_taglia_corrente;
  TPanel* Panel_nome_taglia_corrente;
  TPanel* Panel_taglia_corrente;
  TStringGrid* StringGrid_taglia_corrente;
  TTimer* Timer_ctrl;
  MemoUpDwx<uint16_t>* MemoOverTemperature = nullptr;

  // Sorted position of the view's size code; -1 when the table has none.
  int32_t SizePosition() const;
  // Voltage class of the view (bits 1..2 of 56).
  unsigned VoltageClass() const;
  DriveSizeGridCell GridCell(int col, int row) const;
  // Applies the size of the selected grid row (Enter, BitBtn_carica_drive).
  void ApplySelectedSize();

  void StringGrid_taglia_correnteDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGrid_taglia_correnteClick(TObject* sender);
  void StringGrid_taglia_correnteKeyPress(TObject* sender, wchar_t& key);
  void BitBtn_carica_driveClick(TObject* sender);
  void CheckBox_fault_mancanza_tensioneClick(TObject* sender);
  void Timer_ctrlTimer(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;

 private:
  void ShowSelection();
};

PAGE_UNIT_ACCESS(Afefrm_taglia_power, TAfeFrame_taglia_power, AfeFrame_taglia_power)
