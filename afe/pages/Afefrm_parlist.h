// AFE user parameter list page: twenty user parameters (floats of the
// image at 1392 + 4(k - 1), edited in StringGridPar and written one by one
// with the line's write) and twenty user data values (AfeUserDataList in
// the AFE live block: host copies at 608, received copies at 688), read as
// one 80-byte object every 50 ms in view 0 and only shown. Each row has a
// name the user types (AfeListNames, saved to AfeListStr.dat when the main
// frame shuts down), the same for both views. No page list holds the page,
// so the program reaches it by its unit name only.
//
// A value cell takes digits, one decimal separator ("," or "." typed turn
// into the locale's), Backspace and the clipboard keys; "-" negates the
// stored value at once (and sends it in view 0); Enter or Tab commits. A
// committed text that is not a number (it can come only by pasting) is
// refused with a message and changes nothing. A name is cut to 23
// characters, the room of its slot.
#pragma once
#include <string>

#include "afe/pages/AfePagePattern.h"

constexpr int kAfeUserRows = 20;
constexpr int kAfeListNameChars = 23;

// The page's number format: up to 7 significant digits, shortest form,
// the locale's decimal separator.
UnicodeString AfeUserValueText(float value);
// The number a cell text holds (the locale's decimal separator); false when
// it is not a whole finite number.
bool AfeParseUserValue(const UnicodeString& text, float& value);
// Name slot 0..39 (0..19 the parameters, 20..39 the data values) of
// AfeListNames, and its store: the text cut to 23 characters (what the
// slot then holds is returned).
UnicodeString AfeListName(int slot);
UnicodeString AfeStoreListName(int slot, const UnicodeString& text);

class TAfeFrame_ParList : public TAfePageFrame {
 public:
  TAfeFrame_ParList(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_ParList;
  TGroupBox* GroupBox_parametri;
  TSplitter* Splitter1;
  TGroupBox* GroupBox_dati;
  TStringGrid* StringGridPar;
  TStringGrid* StringGridDat;

  void StringGridParDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGridDatDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGridParKeyDown(TObject* sender, WORD& key, TShiftState shift);
  void StringGridParKeyPress(TObject* sender, wchar_t& key);
  void StringGridParKeyUp(TObject* sender, WORD& key, TShiftState shift);
  void StringGridDatKeyUp(TObject* sender, WORD& key, TShiftState shift);
  void StringGridParSelectCell(TObject* sender, int col, int row, bool& canSelect);
  void StringGridDatSelectCell(TObject* sender, int col, int row, bool& canSelect);

  // User parameter k (1..20) of this view's image.
  float Parameter(int k) const;
  // Commits the text of value cell (2, row): true when stored (and, in
  // view 0, sent); `send` false stores only.
  bool CommitValue(int row, bool send = true);

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  void SetParameter(int k, float value);
  void TakeName(TStringGrid* grid, int slotBase);
  void DrawCell(TStringGrid* grid, bool data, int col, int row, const TRect& rect);
  bool DriveAnswers() const;
};

namespace Afefrm_ParList {
// The object read of the data list.
const WatchItem& Item();
}  // namespace Afefrm_ParList
PAGE_UNIT_ACCESS(Afefrm_ParList, TAfeFrame_ParList, AfeFrame_ParList)
