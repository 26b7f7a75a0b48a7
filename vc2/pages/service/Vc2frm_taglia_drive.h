// Drive size page: the sizes of the drive-size table in force, sorted by
// nominal current, with the drive's own size (image byte 1) highlighted;
// the voltage size; the size-related protection editors (PWM frequency,
// I2t time, I2t frequency limit, over-temperature alarm) and, on drive
// models 2 and 3, the voltage fault alarm switch. The page reads the drive
// only at its load: it has no poll. A size code the table does not hold
// shows "-----" and a one-shot message after the load.
#pragma once
#include "pages/DriveSizeGrid.h"
#include "pages/DriveSizeRows.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_taglia_drive : public TPageFrame, public DriveSizeRatingRows {
 public:
  static constexpr int kColumns = kDriveSizeGridColumns;
  TVC2Frame_taglia_drive(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_lista_taglia_correnti;
  TStringGrid* StringGrid_taglia_corrente;
  TPanel* Panel_taglia_drive;
  TPanel* Panel_nome_taglia_corrente;
  TPanel* Panel_num_taglia_corrente;
  TTimer* Timer_ctrl;
  MemoUpDwx<uint16_t>* MemoPwm = nullptr;

  // What a cell of the grid shows and how (pages/DriveSizeGrid.h).
  using Cell = DriveSizeGridCell;
  Cell GridCell(int col, int row) const;
  // The table in force (by the drive model) and the sorted position of the
  // view's size code; 0xFFFF when the table has no such code.
  static const DriveSizeTableDescriptor& Table();
  uint16_t SizePosition() const;
  // The voltage size name of the view ("-----" when there is none).
  UnicodeString VoltageText() const;

  void Timer_ctrlTimer(TObject* sender);
  void CheckBox_fault_mancanza_tensioneClick(TObject* sender);
  void StringGrid_taglia_correnteDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
};

PAGE_UNIT_ACCESS(Vc2frm_taglia_drive, TVC2Frame_taglia_drive, VC2Frame_taglia_drive)
// Upper limit (raw, 0.1 kHz) of the PWM frequency for a feedback type: the
// serial encoders need time between PWM periods.
uint16_t Vc2PwmLimitForFeedback(uint16_t feedbackType);
