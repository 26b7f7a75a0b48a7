// Raw data page: the drive's sixteen general-purpose words as a 4 x 4 table
// of hexadecimal values beside the same 32 bytes as hexadecimal byte pairs
// or ASCII characters. Edits change the image only; "Salva" writes the
// whole block. Editing needs service rights.
#pragma once
#include <vector>

#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

constexpr unsigned kVc2RawWords = 16;
constexpr unsigned kVc2RawBytes = 32;

// The texts of row 1..4 of the byte table for a 32-byte block: in
// hexadecimal mode (0) eight two-digit groups, one per byte in memory
// order; in ASCII mode (1) four two-character groups, one per word, a byte
// that is neither a blank nor a letter or digit shown as ".".
std::vector<UnicodeString> Vc2RawByteGroups(const uint8_t* block, int row, uint8_t mode);
// The value of a typed cell text: empty is 0, otherwise hexadecimal digits
// (at most eight significant ones). Throws Exception when it does not
// convert.
uint32_t Vc2RawCellValue(const UnicodeString& text);

class TVC2Frame_data_var : public TPageFrame {
 public:
  TVC2Frame_data_var(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_dati_generici;
  TControlBar* ControlBar_mem_alarm;
  TToolBar* ToolBar_main;
  TPanel* Panel_show_dati;
  TComboBox* ComboBox_show_dati;
  TBitBtn* BitBtn_Salva;
  TGroupBox* GroupBox_tabella_dati;
  TStringGrid* StringGrid_data_var;
  TStringGrid* StringGrid_data_ascii;

  // The selected cell (row, column), both 1 after PageLoad.
  int SelRow = 1;
  int SelCol = 1;

  void StringGrid_data_varKeyPress(TObject* sender, wchar_t& key);
  void StringGrid_data_varExit(TObject* sender);
  void StringGrid_data_varSelectCell(TObject* sender, int col, int row, bool& canSelect);
  void StringGrid_data_varKeyDown(TObject* sender, WORD& key, TShiftState shift);
  void StringGrid_data_varDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGrid_data_asciiDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void ComboBox_show_datiChange(TObject* sender);
  void BitBtn_SalvaClick(TObject* sender);

  // Commits cell (row, col): its text into the word of this view's image.
  void CommitCell(int row, int col);
  // The text of a fixed cell of the value table ("" when it shows none).
  UnicodeString FixedCellText(int col, int row) const;
  uint8_t DisplayMode() const;
  uint16_t Word(unsigned w) const;

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void BuildCycle(PageRequestCycle& cycle) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void Layout();
  void ShowCells();
  void ApplyRights(uint16_t rights);
};

namespace Vc2frm_data_var {
// The object read of the block.
const WatchItem& Item();
}  // namespace Vc2frm_data_var
PAGE_UNIT_ACCESS(Vc2frm_data_var, TVC2Frame_data_var, VC2Frame_data_var)
