// The print selection dialog: the printer and the control-mode section of
// the parameter list to print; and the print and preview commands of the
// main frames and of the data-file window, which lead through it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Globvar.h"
#include "core/forms/PrintSetupForm.h"
#include "platform/sys/Str.h"

// Section texts by print choice (0 I/O, 1 Modbus, 2 CANopen, 3 EtherCAT,
// 4 Profinet, 5 Profibus), four languages of six texts each.
extern const wchar_t* const PrintChoiceTexts[4][6];
// Text of a print choice in the UI language ("" outside 0..5).
UnicodeString PrintChoiceText(unsigned choice);

// The choices the dialog offers, in item order: with the data-file window
// open (viewIndex not 0) I/O, Modbus, CANopen and EtherCAT; for the live
// drive I/O, plus Modbus and CANopen with board 1, plus EtherCAT with
// board 3.
std::vector<uint16_t> PrintSelectChoices(uint16_t viewIndex, uint8_t fieldbusBoard);
// The print choice of a chosen item (choice 0 for an item out of range).
uint16_t PrintSelectChoiceOf(uint16_t viewIndex, uint8_t fieldbusBoard, int itemIndex);

class TDevForm_Set_Print : public TPrintSetupForm {
 public:
  explicit TDevForm_Set_Print(TComponent* AOwner);
  ~TDevForm_Set_Print() override;

  // The parameter-list job.
  _Prw_Dat* Job;
  // The print choices offered, in item order; empty: those of the VC2 and
  // AFE lines (PrintSelectChoices).
  std::vector<uint16_t> Choices;
  std::vector<uint16_t> Offered() const;

  TGroupBox* GroupBox_print_select;
  TRadioGroup* RadioGroup_print_list_select;

  void FormShow(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_previewClick(TObject* Sender);
  void BitBtn_cancelClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TDevForm_Set_Print* DevForm_Set_Print;

// A product line's list print: builds the list for the image and view,
// prepares the job, counts the pages and shows the preview or the
// page-range dialog and the print (PrintPreviewOrDocument does the last).
using PrintListFunction = std::function<void(uint8_t* image, uint16_t view, uint16_t choice, uint8_t preview,
                                             const UnicodeString& fileName)>;

// The print (preview false) or preview command: refuses without a printer,
// shows the selection dialog and on OK calls the list print function with
// the job's choice. fileName is the loaded file's path in the data-file
// window and empty for the live drive. Returns whether the list function
// ran.
bool DevPrintCommand(bool preview, uint8_t* image, uint16_t view, const UnicodeString& fileName,
                     const PrintListFunction& listPrint);
// The same offering the given choices (the VC1: I/O, Modbus, CANopen).
bool DevPrintCommand(bool preview, uint8_t* image, uint16_t view, const UnicodeString& fileName,
                     const PrintListFunction& listPrint, const std::vector<uint16_t>& choices);

// The end of a list print: the preview when the job asks for it, else the
// page-range dialog and, on OK, the print.
void PrintPreviewOrDocument(_Prw_Dat& job);
