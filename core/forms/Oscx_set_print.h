// The chart print settings dialog (printer, span of the chart, FFT page)
// and the print and preview commands of the oscilloscope windows.
#pragma once
#include "core/forms/Oscx_print_preview.h"
#include "core/forms/PrintSetupForm.h"

class TForm_Oscx_Set_Print : public TPrintSetupForm {
 public:
  explicit TForm_Oscx_Set_Print(TComponent* AOwner);
  ~TForm_Oscx_Set_Print() override;

  // The chart whose FFT-print flag the check box sets.
  OscPrintChart* Chart;

  TPanel* Panel11;
  TCheckBox* CheckBox_FFtPrintEnable;

  void FormShow(TObject* Sender);
  void CheckBox_FFtPrintEnableClick(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_previewClick(TObject* Sender);
};

extern TForm_Oscx_Set_Print* Form_Oscx_Set_Print;

// The oscilloscope window's and the capture viewer's print (preview false)
// and preview commands, after they have set OscPrintModelCode: refuse
// without a printer ("Nessuna Stampante Rilevata !") or without samples in
// the time view ("Nessun dato da stampare!"); otherwise the settings dialog
// and, on OK, PrintOscChart or ShowOscPrintPreview. Returns whether the
// print or preview ran.
bool OscPrintCommand(OscPrintChart* chart, bool preview);
