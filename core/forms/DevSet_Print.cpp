/*
 * Runs the dialog that picks a printer and one section of the parameter list, and the commands
 * built around it. DevPrintCommand checks for a printer, stores the preview flag in the shared job
 * _VxCm.PrwDat and shows the dialog modally. The dialog fills its list when shown and, when closed
 * with OK, writes printer and section into that same job. The command then destroys the dialog and
 * passes the section to the caller's list function. PrintPreviewOrDocument is the closing step of
 * a list print and reads the preview flag stored at the start.
 */
#include "core/forms/DevSet_Print.h"

#include <memory>

#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/Fz_print.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "core/forms/print_preview.h"

TDevForm_Set_Print* DevForm_Set_Print = nullptr;

const wchar_t* const PrintChoiceTexts[4][6] = {
    {L"Stampa dati modo controllo input/output", L"Stampa dati modo controllo Modbus",
     L"Stampa dati modo controllo Canopen", L"Stampa dati modo controllo Ethercat",
     L"Stampa dati modo controllo Profinet", L"Stampa dati modo controllo Profibus"},
    {L"Print data mode control input/output", L"Print data mode control Modbus", L"Print data mode control Canopen",
     L"Print data mode control Ethercat", L"Print data mode control Profinet", L"Print data mode control Profibus"},
    {L"Imprimer données en mode de commande entrées/sorties", L"Imprimer données en mode de commande Modbus",
     L"Imprimer données en mode de commande Canopen", L"Imprimer données en mode de commande Ethercat",
     L"Imprimer données en mode de commande Profinet", L"Imprimer données en mode de commande Profibus"},
    {L"打印输入/输出控制模式数据", L"打印Modbus控制模式数据", L"打印Canopen控制模式数据",
     L"打印Ethercat控制模式数据", L"打印Profinet控制模式数据", L"打印Profibus控制模式数据"},
};

UnicodeString PrintChoiceText(unsigned choice) {
  // Being unsigned, a negative choice arrives as a large number and also gives the empty text.
  // UiLang() indexes the rows unchecked, so it must stay within 0..3.
  return choice < 6 ? PrintChoiceTexts[UiLang()][choice] : L"";
}

std::vector<uint16_t> PrintSelectChoices(uint16_t viewIndex, uint8_t board) {
  if (viewIndex != 0) return {0, 1, 2, 3};
  // I/O comes first in each list, so item 0 has a choice behind it. Item and choice numbers
  // differ: board 3 gives {0, 3}, where item 1 means choice 3.
  std::vector<uint16_t> c{0};
  if (board == 1) {
    c.push_back(1);
    c.push_back(2);
  }
  if (board == 3) c.push_back(3);
  return c;
}

uint16_t PrintSelectChoiceOf(uint16_t viewIndex, uint8_t board, int itemIndex) {
  const auto c = PrintSelectChoices(viewIndex, board);
  // ItemIndex is -1 when nothing is selected; that and an index past the list both fall back to 0.
  // With viewIndex 0 and board 3, item 1 gives c[1] = 3.
  return itemIndex >= 0 && static_cast<std::size_t>(itemIndex) < c.size() ? c[itemIndex] : 0;
}

namespace {

const LangText4 kSelect = {{L"Selezione stampa", L"Print select", L"Sélection impression", L"打印选择"}};

uint8_t BoardCode() { return _VxCm._DrvAfeCm._Comx.FieldbusBoardCode.load(); }

}  // namespace

TDevForm_Set_Print::TDevForm_Set_Print(TComponent* AOwner) : TPrintSetupForm(AOwner), Job(&_VxCm.PrwDat) {
  DevForm_Set_Print = this;
  BorderStyle = bsSizeToolWin;
  Position = poScreenCenter;
  ClientWidth = 360;
  ClientHeight = 300;

  BuildPrinterGroup();
  // Height and button position are provisional; FormShow sets both again once the number of
  // choices is known.
  GroupBox_print_select = PlacedControl<TGroupBox>(this, this, 4, 64, 352, 100);
  RadioGroup_print_list_select = AlignControl<TRadioGroup>(this, GroupBox_print_select, nullptr, alClient);
  BuildButtons(168);
  StatusBar_print->SetBounds(0, 280, 360, 20);

  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  BitBtn_print->OnClick = [this](TObject* s) { BitBtn_printClick(s); };
  BitBtn_preview->OnClick = [this](TObject* s) { BitBtn_previewClick(s); };
  BitBtn_cancel->OnClick = [this](TObject* s) { BitBtn_cancelClick(s); };
}

TDevForm_Set_Print::~TDevForm_Set_Print() {
  // A later instance may have taken the pointer over, so it is cleared only while it still names
  // this one.
  if (DevForm_Set_Print == this) DevForm_Set_Print = nullptr;
}

// The list is filled here and not in the constructor because DevPrintCommand assigns Choices only
// after construction.
void TDevForm_Set_Print::FormShow(TObject*) {
  _Prw_Dat& job = *Job;
  ShowPrinters(job);
  ShowCommonTexts();
  GroupBox_print_select->Caption = Tx(kSelect);

  // Without clearing, a second showing would append the same items again.
  RadioGroup_print_list_select->Items->Clear();
  const auto choices = Offered();
  for (uint16_t c : choices) RadioGroup_print_list_select->Items->Add(PrintChoiceText(c));
  int tw, th;
  MeasureText(UnicodeString(L"0"), *RadioGroup_print_list_select->Font, tw, th);
  // Three text heights for each item plus 32 pixels for the frame: 4 choices at a height of 13
  // give 4 * 3 * 13 + 32 = 188. The button panel then goes to 64 + 188 + 4 = 256.
  GroupBox_print_select->Height = static_cast<int>(choices.size()) * 3 * th + 32;
  RadioGroup_print_list_select->ItemIndex = 0;

  Panel_button->Top = GroupBox_print_select->Top + GroupBox_print_select->Height + 4;
  ShowStartButton(job);
  // The window ends below the buttons with the status bar docked at its
  // foot.
  ClientHeight = Panel_button->Top + Panel_button->Height + StatusBar_print->Height;
}

void TDevForm_Set_Print::BitBtn_printClick(TObject*) { ModalResult = mrOk; }
// Same result as the print button: preview or print was settled by PreviewRequested before the
// dialog opened.
void TDevForm_Set_Print::BitBtn_previewClick(TObject*) { ModalResult = mrOk; }
void TDevForm_Set_Print::BitBtn_cancelClick(TObject*) { ModalResult = mrCancel; }

void TDevForm_Set_Print::FormClose(TObject*, TCloseAction&) {
  // Any result but OK leaves the job's printer and choice as they were.
  if (ModalResult != mrOk) return;
  _Prw_Dat& job = *Job;
  const int printer = ComboBox_list_printer->ItemIndex;
  // No selected printer is -1, which must not be cast to unsigned; the default printer's index is
  // used instead.
  job.PrinterIndex = printer >= 0 ? static_cast<uint32_t>(printer) : PrintDefaultPrinterIndex();
  const auto choices = Offered();
  const int item = RadioGroup_print_list_select->ItemIndex;
  job.PrintChoice = item >= 0 && static_cast<std::size_t>(item) < choices.size() ? choices[item] : 0;
}

std::vector<uint16_t> TDevForm_Set_Print::Offered() const {
  return Choices.empty() ? PrintSelectChoices(_VxCm.CurrentViewIndex, BoardCode()) : Choices;
}

bool DevPrintCommand(bool preview, uint8_t* image, uint16_t view, const UnicodeString& fileName,
                     const PrintListFunction& listPrint) {
  // The empty list makes Offered() work out the choices from the current view and board.
  return DevPrintCommand(preview, image, view, fileName, listPrint, {});
}

bool DevPrintCommand(bool preview, uint8_t* image, uint16_t view, const UnicodeString& fileName,
                     const PrintListFunction& listPrint, const std::vector<uint16_t>& choices) {
  _Prw_Dat& job = _VxCm.PrwDat;
  // Comes before the flag is stored and the dialog is built, so a refusal shows no selection.
  if (!PrintCheckPrinter(job)) return false;
  job.PreviewRequested = preview ? 1 : 0;
  std::unique_ptr<TDevForm_Set_Print> form(new TDevForm_Set_Print(Application));
  form->Choices = choices;
  const TModalResult r = form->ShowModal();
  // The dialog goes away before the list function opens windows of its own; its answers live on in
  // the job.
  form.reset();
  if (r != mrOk) return false;
  // Calling an empty std::function throws, so it is tested first.
  if (listPrint) listPrint(image, view, job.PrintChoice, job.PreviewRequested, fileName);
  return true;
}

void PrintPreviewOrDocument(_Prw_Dat& job) {
  if (job.PreviewRequested == 1) {
    std::unique_ptr<TForm_print_preview> form(new TForm_print_preview(Application, &job));
    form->ShowModal();
    return;
  }
  std::unique_ptr<TForm_printer_data> form(new TForm_printer_data(Application));
  form->Job = &job;
  const TModalResult r = form->ShowModal();
  // Closes the page-range dialog for good before printing starts.
  form.reset();
  if (r == mrOk) PrintDocument(job);
}
