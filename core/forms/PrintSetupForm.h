// What the two print settings dialogs (the parameter list's and the
// chart's) have in common: the printer group at the top, the row with the
// one start button (print or preview) and cancel, the status bar, and how
// they are filled when the dialog shows. Each dialog adds its own choices
// between the printer group and the buttons.
#pragma once
#include <cstdint>

#include "core/Globvar.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TPrintSetupForm : public TForm {
 public:
  TGroupBox* GroupBox_printer;
  TPanel* Panel_nome;
  TComboBox* ComboBox_list_printer;
  TPanel* Panel_button;
  TBitBtn* BitBtn_print;
  TBitBtn* BitBtn_preview;
  TBitBtn* BitBtn_cancel;
  TStatusBar* StatusBar_print;
  // The chart prints' mode group (null in the list's dialog): the part of
  // the chart shown on screen or the whole chart.
  TGroupBox* GroupBox_mode = nullptr;
  TRadioButton* RadioButton_grafico_visualiz = nullptr;
  TRadioButton* RadioButton_grafico_completo = nullptr;

  void RadioButton_grafico_visualizClick(TObject* Sender);
  void RadioButton_grafico_completoClick(TObject* Sender);

 protected:
  explicit TPrintSetupForm(TComponent* AOwner) : TForm(AOwner) {}

  // Created in this order so that the dialog's own choices lie between
  // them: the printer group first, the buttons (at `buttonTop`) and the
  // status bar last.
  void BuildPrinterGroup();
  void BuildButtons(int buttonTop);
  // The mode group at top, width wide; its radio buttons set *whole (0 the
  // part shown, 1 the whole chart).
  void BuildModeGroup(int top, int width, uint8_t* whole);

  // The system's printers in the combo with the default one chosen; the
  // job's printer count and index follow.
  void ShowPrinters(_Prw_Dat& job);
  // Captions of the form, the printer group and the buttons.
  void ShowCommonTexts();
  // The mode group's texts, "the part shown" ticked and *whole cleared.
  void ShowModeGroup();
  // Only the start button the job asks for (preview or print) is shown.
  void ShowStartButton(const _Prw_Dat& job);

 private:
  uint8_t* whole_ = nullptr;
};
