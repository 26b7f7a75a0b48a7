/*
 * Runs the page range dialog and holds the small helpers it shares with the other print dialogs.
 * The constructor lays out the controls and points Job at the shared print record; each showing
 * then reads that record for printer, page count and preview mode, and resets the range to all
 * pages. Clicks on the range buttons go through ChooseRange, which keeps one choice ticked and
 * opens or locks the page fields. The print button turns the choice into a first and last page,
 * stores them in the record and closes with mrOk, so the caller needs PageCount, and CurrentPage
 * for a preview, set beforehand.
 */
#include "core/forms/Printer_Data.h"

#include "core/Messaggi.h"
#include "core/Utx.h"
#include "core/forms/Fz_print.h"
#include "core/forms/WindowParts.h"
#include "platform/ui/Printer.h"

TForm_printer_data* Form_printer_data = nullptr;

const LangText4 kTxtPrintRangeWrong = {
    {L"Intervallo di Stampa errato!", L"Wrong Range Print!", L"Intervalle d'impression erroné !", L"打印范围错误！"}};
const LangText4 kTxtPrintCaption = {{L"Stampa", L"Print", L"Imprimer", L"打印"}};

namespace {

const LangText4 kPrinter = {{L"Stampante", L"Printer", L"Imprimante", L"打印机"}};
const LangText4 kName = {{L"Nome:", L"Name:", L"Nom :", L"名称："}};
const LangText4 kRange = {{L"Intervallo di Stampa", L"Print Range", L"Intervalle d'impression", L"打印范围"}};
const LangText4 kCancel = {{L"Annulla", L"Cancel", L"Annuler", L"取消"}};
const LangText4 kAll = {{L"Tutte", L"All", L"Toutes", L"全部"}};
const LangText4 kCurrent = {{L"Pagina Corrente", L"Current Page", L"Page courante", L"当前页"}};
const LangText4 kFrom = {{L"Pagine da:", L"Pages from:", L"Pages de :", L"页码从："}};
const LangText4 kTo = {{L"a:", L"to:", L"à :", L"到："}};

constexpr int kRowHeight = 26;

}  // namespace

// Reads a page number digit by digit: "120" gives 1, 12, 120. Empty text or any character other
// than 0 to 9 gives 0, which PrintRangeValid refuses, so 0 serves as the error value.
uint32_t PrintRangeNumber(const UnicodeString& text) {
  // Nine digits reach at most 999999999, which fits in 32 bits; a longer text could wrap round to
  // a plausible page.
  if (text.empty() || text.size() > 9) return 0;
  uint32_t v = 0;
  for (wchar_t ch : text) {
    if (ch < L'0' || ch > L'9') return 0;
    v = v * 10 + static_cast<uint32_t>(ch - L'0');
  }
  return v;
}

// True only for 1 <= start <= end <= pageCount. With 5 pages, 2 to 5 passes while 3 to 2 and 4 to
// 6 fail; with no pages every range fails.
bool PrintRangeValid(uint32_t start, uint32_t end, uint32_t pageCount) {
  return !(start > end || start > pageCount || start < 1 || end > pageCount || end < 1);
}

// Each button stands a third of its own width from its edge, centred vertically. In a 352 by 48
// client area, buttons of 100 by 28 go to left 33 and left 352 - 100 - 33 = 219, both at top 10. A
// null button is skipped.
void PrintPlaceDialogButtons(TPanel* panel, TControl* start, TControl* cancel) {
  const int h = panel->ClientHeight;
  if (start) start->SetBounds(start->Width / 3, (h - start->Height) / 2, start->Width, start->Height);
  if (cancel)
    cancel->SetBounds(panel->ClientWidth - cancel->Width - cancel->Width / 3, (h - cancel->Height) / 2,
                      cancel->Width, cancel->Height);
}

void PrintShowDialogTexts(TForm* dialog, TControl* print, TControl* cancel) {
  dialog->Caption = Tx(kTxtPrintCaption);
  print->Caption = Tx(kTxtPrintCaption);
  cancel->Caption = Tx(kCancel);
}

// Job refers to the global print record rather than a copy, so the pages chosen here are seen by
// whoever reads that record next.
TForm_printer_data::TForm_printer_data(TComponent* AOwner) : TForm(AOwner), Job(&_VxCm.PrwDat) {
  Form_printer_data = this;
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = 320;

  GroupBox_printer = AlignControl<TGroupBox>(this, this, nullptr, alTop);
  GroupBox_printer->Height = 48;
  Panel_name_printer = NewAlignedPanel(this, GroupBox_printer, alLeft, 60, bvNone);
  Panel_name_printer->Alignment = taLeftJustify;
  Panel_printer = NewAlignedPanel(this, GroupBox_printer, alClient, 0, bvNone);
  Panel_printer->Alignment = taLeftJustify;
  Panel_printer->BevelOuter = bvLowered;

  GroupBox_print_interval = AlignControl<TGroupBox>(this, this, nullptr, alTop);
  GroupBox_print_interval->Top = 48;
  // Four rows of 26 plus 24 for the frame and caption, 128 in all; FormShow replaces this once the
  // row heights are known.
  GroupBox_print_interval->Height = 4 * kRowHeight + 24;
  // Created bottom-up: each alTop panel goes above the ones made before.
  Panel_page_interval = NewAlignedPanel(this, GroupBox_print_interval, alTop, kRowHeight, bvNone);
  Panel_page_current = NewAlignedPanel(this, GroupBox_print_interval, alTop, kRowHeight, bvNone);
  Panel_pages_all = NewAlignedPanel(this, GroupBox_print_interval, alTop, kRowHeight, bvNone);
  Panel_prn_dummy = NewAlignedPanel(this, GroupBox_print_interval, alTop, kRowHeight / 2, bvNone);
  // Panels aligned to the top stack by their Top value, so 0 to 3 fix the order: spacer, all
  // pages, current page, interval.
  Panel_prn_dummy->Top = 0;
  Panel_pages_all->Top = 1;
  Panel_page_current->Top = 2;
  Panel_page_interval->Top = 3;

  RadioButton_pages_all = PlacedControl<TRadioButton>(this, Panel_pages_all, 12, 4, 200, 18);
  RadioButtonl_page_current = PlacedControl<TRadioButton>(this, Panel_page_current, 12, 4, 200, 18);
  RadioButtonl_page_interval = PlacedControl<TRadioButton>(this, Panel_page_interval, 12, 4, 110, 18);
  Memo_page_start = PlacedControl<TMemo>(this, Panel_page_interval, 124, 2, 60, 22);
  Panel_page_tol = PlacedControl<TPanel>(this, Panel_page_interval, 186, 2, 40, 22);
  Panel_page_tol->BevelOuter = bvNone;
  Memo_page_end = PlacedControl<TMemo>(this, Panel_page_interval, 228, 2, 60, 22);
  // The memos serve as single-line number fields: Enter adds no line break, and six characters
  // stay well within what PrintRangeNumber accepts.
  for (TMemo* m : {Memo_page_start, Memo_page_end}) {
    m->Alignment = taRightJustify;
    m->MaxLength = 6;
    m->WantReturns = false;
    m->WordWrap = false;
    m->ScrollBars = ssNone;
  }

  Panel_button = NewAlignedPanel(this, this, alTop, 48, bvNone);
  // A Top beyond both groups makes the button row stack below them.
  Panel_button->Top = 1000;
  BitBtn_print = PlacedControl<TBitBtn>(this, Panel_button, 0, 0, 90, 28);
  BitBtn_print->Default = true;
  BitBtn_cancel = PlacedControl<TBitBtn>(this, Panel_button, 0, 0, 90, 28);
  BitBtn_cancel->Cancel = true;
  // Cancel closes the modal dialog by itself; the print button has no such result, because its
  // handler must first accept the range.
  BitBtn_cancel->ModalResult = mrCancel;

  StatusBar_print = AlignControl<TStatusBar>(this, this, nullptr, alBottom);
  StatusBar_print->Height = 20;

  OnShow = [this](TObject* s) { FormShow(s); };
  RadioButton_pages_all->OnClick = [this](TObject* s) { RadioButton_pages_allClick(s); };
  RadioButtonl_page_current->OnClick = [this](TObject* s) { RadioButtonl_page_currentClick(s); };
  RadioButtonl_page_interval->OnClick = [this](TObject* s) { RadioButtonl_page_intervalClick(s); };
  Memo_page_start->OnKeyPress = [this](TObject* s, wchar_t& k) { Memo_page_startKeyPress(s, k); };
  Memo_page_end->OnKeyPress = [this](TObject* s, wchar_t& k) { Memo_page_endKeyPress(s, k); };
  BitBtn_print->OnClick = [this](TObject* s) { BitBtn_printClick(s); };
}

TForm_printer_data::~TForm_printer_data() {
  // The global is cleared only if it still points here, so destroying an older dialog does not
  // unregister a newer one.
  if (Form_printer_data == this) Form_printer_data = nullptr;
}

void TForm_printer_data::FormShow(TObject*) {
  _Prw_Dat& job = *Job;
  PrintPlaceDialogButtons(Panel_button, BitBtn_print, BitBtn_cancel);
  // The same names the selection dialog offered, the PDF target included
  // (shown as "PDF" until its file is chosen).
  const auto names = PrintPrinterNames();
  UnicodeString name;
  // The index may lie outside the list, for instance when there are no printers; the name then
  // stays empty.
  if (job.PrinterIndex < names.size()) name = names[job.PrinterIndex];
  Panel_printer->Caption = L" " + name;

  RadioButton_pages_all->Checked = true;
  // Called explicitly so that the other choices are cleared and the page fields locked even if
  // setting Checked runs no click handler.
  ChooseRange(RadioButton_pages_all);
  job.FirstPage = 1;
  job.LastPage = job.PageCount;
  Memo_page_start->Text = L"1";
  Memo_page_end->Text = std::to_wstring(job.PageCount);

  PrintShowDialogTexts(this, BitBtn_print, BitBtn_cancel);
  GroupBox_printer->Caption = Tx(kPrinter);
  Panel_name_printer->Caption = Tx(kName);
  GroupBox_print_interval->Caption = Tx(kRange);
  RadioButton_pages_all->Caption = Tx(kAll);
  RadioButtonl_page_current->Caption = Tx(kCurrent);
  RadioButtonl_page_interval->Caption = Tx(kFrom);
  Panel_page_tol->Caption = Tx(kTo);

  // The current-page option exists only when printing from the preview.
  if (job.PreviewRequested == 1) {
    // The heights trade off so that the group keeps its size. With rows of 26, preview gives 0 +
    // 26 + 26 + 26 + 24 = 102, and direct printing gives 13 + 26 + 13 + 26 + 24 = 102.
    Panel_prn_dummy->Height = 0;
    RadioButtonl_page_current->Visible = true;
    Panel_page_current->Height = Panel_pages_all->Height;
  } else {
    Panel_prn_dummy->Height = Panel_pages_all->Height / 2;
    RadioButtonl_page_current->Visible = false;
    Panel_page_current->Height = Panel_pages_all->Height / 2;
  }
  GroupBox_print_interval->Height = Panel_prn_dummy->Height + Panel_pages_all->Height + Panel_page_current->Height +
                                    Panel_page_interval->Height + 24;
  // Summed last, since it needs the group height just computed: 48 + 102 + 48 + 20 = 218 with the
  // constructor's sizes.
  ClientHeight = GroupBox_printer->Height + GroupBox_print_interval->Height + Panel_button->Height +
                 StatusBar_print->Height;
}

// A ticked range choice clears the other two; only the interval lets the
// page numbers be typed.
void TForm_printer_data::ChooseRange(TRadioButton* chosen) {
  // A handler run for a button that is being cleared stops here; otherwise it would untick the
  // choice just made.
  if (!chosen->Checked) return;
  // The three buttons sit on different panels, so radio grouping by parent does not clear the
  // others.
  for (TRadioButton* b : {RadioButton_pages_all, RadioButtonl_page_current, RadioButtonl_page_interval})
    if (b != chosen) b->Checked = false;
  Memo_page_start->Enabled = Memo_page_end->Enabled = chosen == RadioButtonl_page_interval;
}

void TForm_printer_data::RadioButton_pages_allClick(TObject*) { ChooseRange(RadioButton_pages_all); }
void TForm_printer_data::RadioButtonl_page_currentClick(TObject*) { ChooseRange(RadioButtonl_page_current); }
void TForm_printer_data::RadioButtonl_page_intervalClick(TObject*) { ChooseRange(RadioButtonl_page_interval); }

// This acts on keys as they arrive; the finished text is still checked by PrintRangeNumber when
// printing is confirmed.
void TForm_printer_data::Memo_page_startKeyPress(TObject*, wchar_t& Key) { FilterDigitKey(Key); }
void TForm_printer_data::Memo_page_endKeyPress(TObject*, wchar_t& Key) { FilterDigitKey(Key); }

void TForm_printer_data::BitBtn_printClick(TObject*) {
  _Prw_Dat& job = *Job;
  // The range is held in locals until it is accepted, so a refused interval leaves the job's pages
  // as they were.
  uint32_t first, last;
  if (RadioButton_pages_all->Checked) {
    first = 1;
    last = job.PageCount;
  } else if (RadioButtonl_page_current->Checked) {
    first = last = job.CurrentPage;
  } else if (RadioButtonl_page_interval->Checked) {
    first = PrintRangeNumber(Memo_page_start->Text());
    last = PrintRangeNumber(Memo_page_end->Text());
    if (!PrintRangeValid(first, last, job.PageCount)) {
      PrintWarning(Tx(kTxtPrintRangeWrong));
      // ModalResult is not set, so the dialog stays open for the numbers to be corrected.
      return;
    }
  } else {
    return;
  }
  job.FirstPage = first;
  job.LastPage = last;
  // Set after both pages are stored, so a caller that sees mrOk finds the chosen range in the job.
  ModalResult = mrOk;
}
