// The page-range dialog shown before a parameter list is printed: all
// pages, the current page (when printing from the preview) or an interval.
#pragma once
#include <cstdint>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "platform/sys/Str.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// A memo's page number: digits only; empty (or anything else) counts 0.
uint32_t PrintRangeNumber(const UnicodeString& text);
// A range is accepted when 1 <= start <= end <= pageCount.
bool PrintRangeValid(uint32_t start, uint32_t end, uint32_t pageCount);

// Modal result OK means the job's first and last page are set.
class TForm_printer_data : public TForm {
 public:
  explicit TForm_printer_data(TComponent* AOwner);
  ~TForm_printer_data() override;

  // The job the dialog sets (the parameter-list job unless changed before
  // showing).
  _Prw_Dat* Job;

  TGroupBox* GroupBox_printer;
  TPanel* Panel_name_printer;
  TPanel* Panel_printer;
  TGroupBox* GroupBox_print_interval;
  TPanel* Panel_prn_dummy;
  TPanel* Panel_pages_all;
  TRadioButton* RadioButton_pages_all;
  TPanel* Panel_page_current;
  TRadioButton* RadioButtonl_page_current;
  TPanel* Panel_page_interval;
  TRadioButton* RadioButtonl_page_interval;
  TMemo* Memo_page_start;
  TPanel* Panel_page_tol;
  TMemo* Memo_page_end;
  TPanel* Panel_button;
  TBitBtn* BitBtn_print;
  TBitBtn* BitBtn_cancel;
  TStatusBar* StatusBar_print;

  void FormShow(TObject* Sender);
  void RadioButton_pages_allClick(TObject* Sender);
  void RadioButtonl_page_currentClick(TObject* Sender);
  void RadioButtonl_page_intervalClick(TObject* Sender);
  void Memo_page_startKeyPress(TObject* Sender, wchar_t& Key);
  void Memo_page_endKeyPress(TObject* Sender, wchar_t& Key);
  void BitBtn_printClick(TObject* Sender);

 private:
  void ChooseRange(TRadioButton* chosen);
};

extern TForm_printer_data* Form_printer_data;

// Places the start button a third of its width from the left and the
// cancel button a third of its width from the right, both centred
// vertically in the button panel (shared by the print dialogs).
void PrintPlaceDialogButtons(TPanel* panel, TControl* start, TControl* cancel);
// The print dialogs' title and their print and cancel buttons, worded
// alike in the chosen language.
void PrintShowDialogTexts(TForm* dialog, TControl* print, TControl* cancel);

extern const LangText4 kTxtPrintRangeWrong;   // "Intervallo di Stampa errato!"
extern const LangText4 kTxtPrintCaption;      // "Stampa"
