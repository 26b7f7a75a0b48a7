// "Parameters from file": the VC2 parameter dictionary listed by Modbus
// register address (left; search by address or name, "Next"), and a .cdi
// parameter file checked line by line against it (right), whose valid lines
// are sent to the connected drive (Vc2CdiSend.h); below the dictionary the
// oscilloscope settings block, whose edited values "Send" takes into the
// oscilloscope's live configuration. Works on the live drive only. Opened
// modally by Vc2ShowParameterDictionary, from the main menu (no file) or
// with a .cdi file dropped on the VC2 main frame.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui/Vcl.h"
#include "vc2/files/cdi/Vc2CdiFile.h"

class Stbarx;

// One cell as drawn: text pieces with their colours, alignment and the
// marks of a register pair.
struct DizCellPart {
  UnicodeString Text;
  TColor Colour = clBlack;
  bool Bold = false;
};
struct DizCell {
  std::vector<DizCellPart> Parts;
  TAlignment Align = taLeftJustify;
  TColor Fill = clWhite;
  uint32_t PairKind = 0;    // address cell of a pair register (1 H, 2/3 L): light green box, red outline
  bool RedBottom = false;   // the cell just above the first register of a pair
  UnicodeString Text() const;
};

class TForm_DrvDizObj : public TForm {
 public:
  explicit TForm_DrvDizObj(TComponent* AOwner);
  ~TForm_DrvDizObj() override;

  TPanel* Panel_left;
  TPanel* Panel_tools_left;
  TBitBtn* BitBtn_close;
  TPanel* Panel_search;
  TEdit* Edit_search;
  TBitBtn* BitBtnNext;
  TStringGrid* StringGrid_DrvDizObj;
  TPanel* Panel_right;
  TPanel* Panel_tools_right;
  TBitBtn* BitBtn3;
  TBitBtn* BitBtn_invia;
  TBitBtn* BitBtn_F1;
  TBitBtn* BitBtn_F2;
  TBitBtn* BitBtn_F3;
  TStringGrid* StringGrid_Dat;
  TSplitter* Splitter_dat;
  TRichEdit* RichEdit_DatChkState;
  TPanel* PanelDrvTxtDizObj;
  TTimer* Timer_chk;
  TOpenDialog* OpenDialog_open;
  // The oscilloscope settings block: shown from the live configuration,
  // edited here and taken back by "Send".
  TPanel* Panel_osc;
  TStringGrid* StringGrid_Osc;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void StringGrid_DrvDizObjDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void StringGrid_DatDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void Edit_searchChange(TObject* Sender);
  void BitBtnNextClick(TObject* Sender);
  void StringGrid_DatClick(TObject* Sender);
  void StringGrid_DatDblClick(TObject* Sender);
  void BitBtn_inviaClick(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void Timer_chkTimer(TObject* Sender);
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& Files);
  void StringGrid_OscSetEditText(TObject* Sender, int ACol, int ARow, const UnicodeString& Value);

  // Fills the block from the live configuration and lists its values.
  void ShowOscSettings();
  // The edited block back into the live configuration: the running capture
  // stops and an open oscilloscope window shows the new settings.
  void TakeOscSettings();
  bool OscEdited = false;

  void SetTexts();
  void LoadCdiFile(const UnicodeString& path);
  void CheckCdiData(const std::vector<CdiLine>& lines);
  void ShowCdiLineState();
  void UpdateSendButton();
  bool NeedsDriveDisabled() const;
  // Grid row (from 1) of a register address, 0 when the dictionary lacks it
  // or has it only as a number of our own.
  int FindKeyRow(uint32_t address) const;
  // First grid row from `from` on whose name in the UI language begins with
  // `text` (lower case both); 0 when none.
  int FindNameRow(const UnicodeString& text, int from) const;
  // The dictionary row of grid row r (r >= 1), or null.
  const VarDescriptor* DictRow(int gridRow) const;
  uint32_t DictAddress(int gridRow) const;
  // False for a register of our own numbering: its address cell reads "----".
  bool DictAddressShown(int gridRow) const;
  int DictRowCount() const;

  DizCell DictionaryCell(int col, int row, bool selected) const;
  DizCell FileCell(int col, int row, bool selected) const;

  // State of the window.
  int BusColumn = 0;
  int NextStart = 0;
  UnicodeString FilePath;  // handed over by the opener; empty from the menu
  std::vector<CdiEntry> Entries;

 private:
  void DrawCell(TStringGrid* grid, const DizCell& c, const TRect& rect);
  void SelectDictRow(int row);
  UnicodeString SearchText() const;
  Stbarx* statusBar_ = nullptr;
};

extern TForm_DrvDizObj* Form_DrvDizObj;

// The main frame's service: opens the window modally with the file stored
// by Vc2OpenFileRequest (taken and cleared), then frees it.
void Vc2ShowParameterDictionary();
// Puts Vc2ShowParameterDictionary into the VC2 frame services.
void Vc2InstallParameterDictionary();

// Hexadecimal text (every character a hex digit, at least one) to a number.
bool CdiParseHexText(const UnicodeString& text, uint32_t& number);

// The rows of the oscilloscope settings block as the window lists them.
struct DizOscField {
  uint8_t offset;
  uint8_t width;  // 1, 2 or 4 bytes
  bool isSigned;
};
int DizOscFieldCount();
const DizOscField& DizOscFieldAt(int i);
// The field's name in the UI language ("CH1 Signal", "Time base").
UnicodeString DizOscFieldName(int i);
// The field's value in the block as text, and a typed text stored into it;
// false (block unchanged) for a text that is no number of the field's range.
UnicodeString DizOscFieldText(int i);
bool DizOscFieldStore(int i, const UnicodeString& text);
