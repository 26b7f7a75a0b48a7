/*
 * Runs the print and preview commands of the oscilloscope chart. OscPrintCommand checks printer
 * and data, publishes the chart in OscChartToPrint, shows the settings dialog and, on OK, starts
 * the print or the preview. The dialog returns no settings of its own: it writes them to the
 * chart, to OscPrintCompleteChart and to the shared job in _OscxVar.
 */
#include "core/forms/Oscx_set_print.h"

#include <memory>

#include "core/forms/Fz_print.h"
#include "core/forms/WindowParts.h"
#include "core/forms/Printer_Data.h"

TForm_Oscx_Set_Print* Form_Oscx_Set_Print = nullptr;

namespace {

const LangText4 kFft = {{L"Stampa FFT", L"FFT print", L"Imprimer FFT", L"打印FFT"}};

}  // namespace

TForm_Oscx_Set_Print::TForm_Oscx_Set_Print(TComponent* AOwner) : TPrintSetupForm(AOwner), Chart(OscChartToPrint) {
  Form_Oscx_Set_Print = this;
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = 360;

  BuildPrinterGroup();
  Panel11 = new TPanel(this);
  Panel11->Parent = this;
  Panel11->BevelOuter = bvNone;
  Panel11->SetBounds(4, 64, 352, 28);
  CheckBox_FFtPrintEnable = PlacedControl<TCheckBox>(this, Panel11, 8, 4, 200, 20);

  BuildModeGroup(96, 352, &OscPrintCompleteChart);

  BuildButtons(172);
  // Print and preview both close with mrOk, so the result does not tell them apart; the preview
  // argument of OscPrintCommand decides.
  BitBtn_print->ModalResult = mrOk;
  BitBtn_preview->ModalResult = mrOk;
  BitBtn_cancel->ModalResult = mrCancel;
  StatusBar_print->Align = alBottom;
  StatusBar_print->Height = 20;
  ClientHeight = 244;

  OnShow = [this](TObject* s) { FormShow(s); };
  CheckBox_FFtPrintEnable->OnClick = [this](TObject* s) { CheckBox_FFtPrintEnableClick(s); };
  BitBtn_print->OnClick = [this](TObject* s) { BitBtn_printClick(s); };
  BitBtn_preview->OnClick = [this](TObject* s) { BitBtn_previewClick(s); };
}

TForm_Oscx_Set_Print::~TForm_Oscx_Set_Print() {
  if (Form_Oscx_Set_Print == this) Form_Oscx_Set_Print = nullptr;
}

void TForm_Oscx_Set_Print::FormShow(TObject*) {
  _Prw_Dat& job = _OscxVar.PrwDat;
  ShowPrinters(job);

  ShowModeGroup();
  ShowCommonTexts();
  CheckBox_FFtPrintEnable->Caption = Tx(kFft);

  // Showing the flag must not write it back through the click handler.
  const auto handler = CheckBox_FFtPrintEnable->OnClick;
  CheckBox_FFtPrintEnable->OnClick = nullptr;
  CheckBox_FFtPrintEnable->Checked = Chart && Chart->GetPrintFft();
  CheckBox_FFtPrintEnable->OnClick = handler;

  ShowStartButton(job);
}

void TForm_Oscx_Set_Print::CheckBox_FFtPrintEnableClick(TObject*) {
  // Written at each click, without waiting for OK.
  if (Chart) Chart->SetPrintFft(CheckBox_FFtPrintEnable->Checked ? 1 : 0);
}

void TForm_Oscx_Set_Print::BitBtn_printClick(TObject*) {
  const int i = ComboBox_list_printer->ItemIndex;
  // ItemIndex is -1 when nothing is selected; the job then keeps its printer, as the cast would
  // turn -1 into 4294967295.
  if (i >= 0) _OscxVar.PrwDat.PrinterIndex = static_cast<uint32_t>(i);
}

void TForm_Oscx_Set_Print::BitBtn_previewClick(TObject*) { BitBtn_printClick(this); }

bool OscPrintCommand(OscPrintChart* chart, bool preview) {
  _Prw_Dat& job = _OscxVar.PrwDat;
  if (!PrintCheckPrinter(job)) return false;
  OscPrintView* time = chart ? chart->TimeView() : nullptr;
  // A missing chart, a missing time view and an empty one are refused alike; the FFT view is not
  // looked at.
  if (!time || time->SampleCount() == 0) {
    PrintWarning(Tx(kTxtOscNoData));
    return false;
  }
  // Must precede the dialog, whose constructor copies this pointer.
  OscChartToPrint = chart;
  job.PreviewRequested = preview ? 1 : 0;
  std::unique_ptr<TForm_Oscx_Set_Print> form(new TForm_Oscx_Set_Print(Application));
  const TModalResult r = form->ShowModal();
  // Destroys the dialog before the preview window opens or printing starts.
  form.reset();
  if (r != mrOk) return false;
  if (preview) ShowOscPrintPreview(chart);
  else PrintOscChart(job, chart);
  return true;
}
