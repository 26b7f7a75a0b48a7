/*
 * Builds and fills the controls shared by the print settings dialogs, in two phases. The Build
 * methods create controls without captions, and the Show methods later write texts, the printer
 * list and button positions. What the user should start from travels in the job record passed to
 * the Show methods, while the chart choice is written straight through a pointer kept by
 * BuildModeGroup. BuildPrinterGroup and BuildButtons must have run before the Show methods, which
 * use their controls unchecked.
 */
#include "core/forms/PrintSetupForm.h"

#include "core/Messaggi.h"
#include "core/forms/Fz_print.h"
#include "core/forms/WindowParts.h"
#include "core/forms/Printer_Data.h"

namespace {

const LangText4 kPrinterSetting = {{L"Imposta Stampante", L"Printer Setting", L"Réglage imprimante", L"打印机设置"}};
const LangText4 kName = {{L"Nome", L"Name", L"Nom", L"名称"}};
const LangText4 kPreview = {{L"Anteprima", L"Preview", L"Aperçu", L"预览"}};
const LangText4 kMode = {{L"Modo", L"Mode", L"Mode", L"模式"}};
const LangText4 kShown = {{L"Grafico Visulizzato", L"Graphic Displayed", L"Graphique affiché", L"显示的图形"}};
const LangText4 kComplete = {{L"Grafico Completo", L"Graphic Complete", L"Graphique complet", L"完整图形"}};

}  // namespace

void TPrintSetupForm::BuildPrinterGroup() {
  GroupBox_printer = PlacedControl<TGroupBox>(this, this, 4, 4, 352, 56);
  Panel_nome = PlacedControl<TPanel>(this, GroupBox_printer, 8, 20, 60, 24);
  Panel_nome->BevelOuter = bvNone;
  ComboBox_list_printer = PlacedControl<TComboBox>(this, GroupBox_printer, 72, 20, 270, 24);
  ComboBox_list_printer->Style = csDropDownList;
  ComboBox_list_printer->ItemHeight = 18;
}

// The buttons get only a size here; all three sit at 0, 0 until ShowStartButton places the visible
// ones.
void TPrintSetupForm::BuildButtons(int buttonTop) {
  Panel_button = PlacedControl<TPanel>(this, this, 4, buttonTop, 352, 48);
  Panel_button->BevelOuter = bvNone;
  BitBtn_print = new TBitBtn(this);
  BitBtn_preview = new TBitBtn(this);
  BitBtn_cancel = new TBitBtn(this);
  for (TBitBtn* b : {BitBtn_print, BitBtn_preview, BitBtn_cancel}) {
    b->Parent = Panel_button;
    b->SetBounds(0, 0, 100, 28);
  }
  // Both start buttons answer Enter, which works because ShowStartButton leaves just one of them
  // visible.
  BitBtn_print->Default = true;
  BitBtn_preview->Default = true;
  BitBtn_cancel->Cancel = true;

  StatusBar_print = new TStatusBar(this);
  StatusBar_print->Parent = this;
}

void TPrintSetupForm::ShowPrinters(_Prw_Dat& job) {
  const auto names = PrintPrinterNames();
  job.PrinterCount = static_cast<uint32_t>(names.size());
  job.PrinterIndex = PrintDefaultPrinterIndex();
  ComboBox_list_printer->Items->Clear();
  for (const auto& n : names) ComboBox_list_printer->Items->Add(n);
  // With no printers the combo stays empty and nothing is selected, though the job's index has
  // still been written.
  if (!names.empty()) ComboBox_list_printer->ItemIndex = static_cast<int>(job.PrinterIndex);
}

void TPrintSetupForm::ShowCommonTexts() {
  PrintShowDialogTexts(this, BitBtn_print, BitBtn_cancel);
  GroupBox_printer->Caption = Tx(kPrinterSetting);
  Panel_nome->Caption = Tx(kName);
  BitBtn_preview->Caption = Tx(kPreview);
}

// Only the value 1 selects preview; any other value shows the print button.
void TPrintSetupForm::ShowStartButton(const _Prw_Dat& job) {
  const bool preview = job.PreviewRequested == 1;
  BitBtn_preview->Visible = preview;
  BitBtn_print->Visible = !preview;
  PrintPlaceDialogButtons(Panel_button, preview ? static_cast<TControl*>(BitBtn_preview) : BitBtn_print,
                          BitBtn_cancel);
}

// The pointer is kept, not the value, so its target must outlive the form's use; null is accepted
// and makes the choice write nothing.
void TPrintSetupForm::BuildModeGroup(int top, int width, uint8_t* whole) {
  whole_ = whole;
  GroupBox_mode = PlacedControl<TGroupBox>(this, this, 4, top, width, 72);
  RadioButton_grafico_visualiz = PlacedControl<TRadioButton>(this, GroupBox_mode, 12, 20, width - 40, 20);
  RadioButton_grafico_completo = PlacedControl<TRadioButton>(this, GroupBox_mode, 12, 44, width - 40, 20);
  RadioButton_grafico_visualiz->OnClick = [this](TObject* s) { RadioButton_grafico_visualizClick(s); };
  RadioButton_grafico_completo->OnClick = [this](TObject* s) { RadioButton_grafico_completoClick(s); };
}

void TPrintSetupForm::ShowModeGroup() {
  if (!GroupBox_mode) return;
  // Written directly so that the flag is 0 whether or not ticking the button below runs its click
  // handler.
  if (whole_) *whole_ = 0;
  RadioButton_grafico_visualiz->Checked = true;
  GroupBox_mode->Caption = Tx(kMode);
  RadioButton_grafico_visualiz->Caption = Tx(kShown);
  RadioButton_grafico_completo->Caption = Tx(kComplete);
}

void TPrintSetupForm::RadioButton_grafico_visualizClick(TObject*) {
  if (whole_) *whole_ = 0;
}

void TPrintSetupForm::RadioButton_grafico_completoClick(TObject*) {
  if (whole_) *whole_ = 1;
}
