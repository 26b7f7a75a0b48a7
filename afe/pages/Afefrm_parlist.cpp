/*
 * Shows two lists side by side: float parameters from the image, which can be edited, and data
 * values that are only read. A typed value goes through AfeParseUserValue into the image, back to
 * its cell in uniform notation and on to the link. Data values arrive in one object read as a
 * received copy, from which PageRefresh updates the shown copy. The cells are painted from the
 * stored values and names, not from the cell texts, so whatever changes a cell must change the
 * store as well.
 */
#include "afe/pages/Afefrm_parlist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "core/AfeLiveValues.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/MemoUpDwx.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/LinkMessage.h"

#include "core/texts/ToolWindowTexts.h"
#include "pages/Cia402Texts.h"
#include "pages/ParameterTexts.h"

namespace {

const LangText4 kTitle = {{L"Lista Parametri", L"Parameter List", L"Liste des paramètres", L"参数列表"}};
const LangText4 kParams = paramtext::kParameters;
const LangText4 kData = cia402text::kData;
const LangText4 kParamName = {{L"Nome parametro", L"Parameter name", L"Nom du paramètre", L"参数名称"}};
const LangText4 kDataName = {{L"Nome dato", L"Data Name", L"Nom de la donnée", L"数据名称"}};
const LangText4 kValue = {{L"Valore", L"Value", L"Valeur", L"数值"}};
const LangText4 kNotANumber = {{L"Valore non valido: ", L"Not a valid number: ", L"Valeur non valide : ", L"无效数值: "}};
const LangText4 kAttention = tooltext::kAttention;

// Row 0 is the header, so grid rows 1 to kAfeUserRows equal the value numbers k used below.
constexpr int kRows = kAfeUserRows + 1;
constexpr uint32_t kDataBytes = 4 * kAfeUserRows;
constexpr TColor kNameFill = static_cast<TColor>(0xC0DCC0);  // RGB C0h, DCh, C0h
constexpr TColor kGreyText = static_cast<TColor>(0x808080);

AfePageUnit g_unit{"Afefrm_ParList", MakePageFrame<TAfeFrame_ParList>, {}};

// The whole data list in one object read: user data value 1 names it, the
// reply fills the 20 received copies.
PageObjectRead g_data{_AFE.Live.Bytes + kAfeLiveUserData, _AFE.Live.Bytes + kAfeLiveUserDataReceived,
                     static_cast<uint16_t>(kDataBytes), kAfePageLine};

// Numbers count from 1 and the parameters lie one after another as 4-byte floats: parameter 3 is 8
// bytes after the first.
uint32_t ParamOffset(int k) { return AfeFields::kUserParameter1.offset + 4u * static_cast<uint32_t>(k - 1); }

// Reads the shown copy, so a received value appears only after PageRefresh has taken it over.
float HostData(int k) {
  float v;
  std::memcpy(&v, _AFE.Live.Bytes + kAfeLiveUserData + 4 * (k - 1), 4);
  return v;
}

// Parameter names take slots 0 to kAfeUserRows - 1 and data names the same number after them. The
// range is not checked here; AfeListName and AfeStoreListName do that before they call.
char16_t* NameSlot(int slot) {
  auto* names = reinterpret_cast<AfeListNamesBlock*>(_VxCm.AfeListNames);
  return slot < kAfeUserRows ? names->Param[slot] : names->Data[slot - kAfeUserRows];
}

bool ValueRow(int row) { return row >= 1 && row <= kAfeUserRows; }

}  // namespace

// Rounds to seven significant digits and changes to an exponent for large values: 12345678 becomes
// 1.234568E+07. The point is replaced by the separator in use, the form AfeParseUserValue accepts.
UnicodeString AfeUserValueText(float value) {
  wchar_t buf[40];
  std::swprintf(buf, 40, L"%.7G", static_cast<double>(value));
  UnicodeString s = buf;
  const wchar_t sep = memo::DecimalSeparator();
  for (auto& c : s)
    if (c == L'.') c = sep;
  return s;
}

// Writes value only on success. With a comma as separator "1,5" gives 1.5, while "1.5" is refused.
bool AfeParseUserValue(const UnicodeString& text, float& value) {
  const wchar_t sep = memo::DecimalSeparator();
  std::wstring t;
  for (wchar_t c : text) {
    // Plain decimal notation only (no hexadecimal, no "inf").
    if (c != sep && std::wcschr(L"0123456789+-.eE", c) == nullptr) return false;
    if (c == sep) c = L'.';
    else if (c == L'.') return false;  // a point is not the separator here
    t += c;
  }
  // An empty text has to be refused here: wcstod would return 0 with end on the closing zero,
  // which passes the tests below.
  if (t.empty() || std::iswspace(static_cast<wint_t>(t[0]))) return false;
  wchar_t* end = nullptr;
  const double d = std::wcstod(t.c_str(), &end);
  // A rest after the number refuses texts such as "1-2", where wcstod stops at the second sign.
  // The limit is the largest float; a larger double would not fit the cast.
  if (!end || *end != 0 || !std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38) return false;
  value = static_cast<float>(d);
  return true;
}

UnicodeString AfeListName(int slot) {
  if (slot < 0 || slot >= 2 * kAfeUserRows) return UnicodeString();
  const char16_t* s = NameSlot(slot);
  UnicodeString out;
  // Stops at the zero or at the slot's last character, so a slot without a zero is not read past
  // its end.
  for (int i = 0; i < kAfeListNameChars + 1 && s[i]; ++i) out += static_cast<wchar_t>(s[i]);
  return out;
}

// Returns the name as stored, by which the caller can tell that it was cut or altered. A slot out
// of range stores nothing and returns an empty text.
UnicodeString AfeStoreListName(int slot, const UnicodeString& text) {
  if (slot < 0 || slot >= 2 * kAfeUserRows) return UnicodeString();
  char16_t* s = NameSlot(slot);
  // The slot has room for 23 characters and the terminating zero; a longer
  // text is cut, never written past it.
  std::memset(s, 0, sizeof(char16_t) * (kAfeListNameChars + 1));
  const std::size_t n = std::min<std::size_t>(text.size(), kAfeListNameChars);
  // A slot character has 16 bits, so a code above 0xFFFF, possible where wchar_t is wider, is
  // stored as a question mark.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char16_t>(text[i] > 0xFFFF ? L'?' : text[i]);
  return AfeListName(slot);
}

TAfeFrame_ParList::TAfeFrame_ParList(TComponent* owner, uint8_t view) : TAfePageFrame(owner, view, 557, 522) {
  Panel_frm->SetBounds(0, 0, 555, 519);
  GroupBox_ParList = NewTitleGroup(Panel_frm, 19);
  GroupBox_parametri = NewTitleGroup(GroupBox_ParList, 16, alLeft);
  GroupBox_parametri->Width = 269;
  GroupBox_parametri->Font->Color = clGreen;
  // Made between the two groups, so that it aligns left after the parameter group and dragging it
  // resizes that group; the data group takes what remains.
  Splitter1 = new TSplitter(this);
  Splitter1->Parent = GroupBox_ParList;
  Splitter1->Align = alLeft;
  Splitter1->Width = 6;
  GroupBox_dati = NewTitleGroup(GroupBox_ParList, 16);
  GroupBox_dati->Font->Color = clGreen;
  auto grid = [this](TWinControl* parent) {
    auto* g = new TStringGrid(this);
    g->Parent = parent;
    g->Align = alClient;
    g->ColCount = 3;
    g->RowCount = kRows;
    g->FixedCols = 1;
    g->FixedRows = 1;
    g->DefaultRowHeight = 20;
    g->ColWidths[0] = 26;
    g->ColWidths[1] = 116;
    g->ColWidths[2] = 80;
    g->Font->Name = L"Tahoma";
    g->Font->Height = -12;
    // Leaves the painting of the cells to the OnDrawCell handlers.
    g->DefaultDrawing = false;
    g->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine,         goHorzLine,
                              goDrawFocusSelected, goColSizing, goEditing, goTabs, goAlwaysShowEditor};
    return g;
  };
  StringGridPar = grid(GroupBox_parametri);
  StringGridDat = grid(GroupBox_dati);
  StringGridPar->OnDrawCell = Bind(this, &TAfeFrame_ParList::StringGridParDrawCell);
  StringGridPar->OnKeyDown = Bind(this, &TAfeFrame_ParList::StringGridParKeyDown);
  StringGridPar->OnKeyPress = Bind(this, &TAfeFrame_ParList::StringGridParKeyPress);
  StringGridPar->OnKeyUp = Bind(this, &TAfeFrame_ParList::StringGridParKeyUp);
  StringGridPar->OnSelectCell = Bind(this, &TAfeFrame_ParList::StringGridParSelectCell);
  StringGridDat->OnDrawCell = Bind(this, &TAfeFrame_ParList::StringGridDatDrawCell);
  StringGridDat->OnKeyUp = Bind(this, &TAfeFrame_ParList::StringGridDatKeyUp);
  StringGridDat->OnSelectCell = Bind(this, &TAfeFrame_ParList::StringGridDatSelectCell);
}

float TAfeFrame_ParList::Parameter(int k) const {
  float v;
  std::memcpy(&v, Image() + ParamOffset(k), 4);
  return v;
}

// Changes the image only; sending is up to the caller.
void TAfeFrame_ParList::SetParameter(int k, float value) { std::memcpy(Image() + ParamOffset(k), &value, 4); }

bool TAfeFrame_ParList::DriveAnswers() const { return LinkFlagTest(0, LF0_LINK_UP); }

void TAfeFrame_ParList::LoadPage() {
  for (int k = 1; k <= kAfeUserRows; ++k) {
    StringGridPar->Cells[1][k] = AfeListName(k - 1);
    StringGridPar->Cells[2][k] = AfeUserValueText(Parameter(k));
    StringGridDat->Cells[1][k] = AfeListName(kAfeUserRows + k - 1);
  }
  // Data values are shown in view 0 only; other views get the names and the parameters.
  if (ViewIndex != 0) return;
  g_data.Resolve();
  for (int k = 1; k <= kAfeUserRows; ++k) StringGridDat->Cells[2][k] = AfeUserValueText(HostData(k));
}

void TAfeFrame_ParList::TextsPage() {
  GroupBox_ParList->Caption = Tx(kTitle);
  GroupBox_parametri->Caption = Tx(kParams);
  GroupBox_dati->Caption = Tx(kData);
  // The column titles are painted in DrawCell from the current language, so a repaint is enough to
  // change them.
  StringGridPar->Invalidate();
  StringGridDat->Invalidate();
}

void TAfeFrame_ParList::StatePage(uint16_t) {
  // The value colours follow the link state; nothing is enabled or greyed.
  StringGridPar->Invalidate();
  StringGridDat->Invalidate();
}

void TAfeFrame_ParList::BuildCycle(PageRequestCycle& cycle) { cycle.Object(g_data); }

void TAfeFrame_ParList::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  const uint8_t* fresh = g_data.Bytes();
  uint8_t* shown = g_data.ShownBytes();
  // Ends the usual tick, in which nothing has changed, with one comparison.
  if (std::memcmp(fresh, shown, kDataBytes) == 0) return;
  for (int k = 1; k <= kAfeUserRows; ++k) {
    float a, b;
    std::memcpy(&a, fresh + 4 * (k - 1), 4);
    std::memcpy(&b, shown + 4 * (k - 1), 4);
    // Compared as numbers, so +0 and -0 need no new text. A NaN is unequal even to itself, so its
    // cell is rewritten whenever any byte of the list differs.
    if (a == b) continue;
    // Written before the cell text, because painting the cell reads this copy through HostData.
    std::memcpy(shown + 4 * (k - 1), &a, 4);
    StringGridDat->Cells[2][k] = AfeUserValueText(a);
  }
  // Bytes that differ without a different value (+0 and -0, NaN patterns)
  // are taken as they are, so the list is not compared again each tick.
  std::memcpy(shown, fresh, kDataBytes);
}

// Returns true once the value is stored. An empty text, a lone minus or a lone separator counts as
// unfinished typing and is refused without a message; other texts that are no number are reported.
// After a refusal the image keeps its former value.
bool TAfeFrame_ParList::CommitValue(int row, bool send) {
  if (!ValueRow(row)) return false;
  const UnicodeString text = StringGridPar->Cells[2][row];
  if (text.empty() || text == L"-" || (text.size() == 1 && text[0] == memo::DecimalSeparator())) return false;
  float v;
  if (!AfeParseUserValue(text, v)) {
    // A pasted text that is not a number: nothing is stored or sent.
    if (Application)
      Application->MessageBox(UnicodeString(Tx(kNotANumber)) + L"\"" + text + L"\"", Tx(kAttention),
                              MB_OK | MB_ICONWARNING);
    return false;
  }
  SetParameter(row, v);
  // The cell shows what was stored, in uniform notation: "1,50" becomes "1,5" where the comma is
  // the separator.
  StringGridPar->Cells[2][row] = AfeUserValueText(v);
  if (send) SendIfLive(ParamOffset(row));
  return true;
}

// Filters typing in the value column only; names take any character. Setting key to 0 swallows the
// character.
void TAfeFrame_ParList::StringGridParKeyPress(TObject*, wchar_t& key) {
  const int row = StringGridPar->Row;
  if (StringGridPar->Col != 2 || !ValueRow(row)) return;
  const UnicodeString text = StringGridPar->Cells[2][row];
  const wchar_t sep = memo::DecimalSeparator();
  switch (key) {
    // These control characters pass untouched, where the default case would swallow them.
    case 3:
    case 22:
    case 26:
      return;
    case L'\r':
      CommitValue(row);
      return;
    // Either key gives the separator in use, and a second one is swallowed.
    case L',':
    case L'.':
      if (text.find(sep) != UnicodeString::npos)
        key = 0;
      else
        key = sep;
      return;
    case L'-': {
      // The stored value changes sign at once, whatever was typed.
      const float v = -Parameter(row);
      SetParameter(row, v);
      StringGridPar->Cells[2][row] = AfeUserValueText(v);
      SendIfLive(ParamOffset(row));
      key = 0;
      return;
    }
    // StringGridParKeyDown has already committed on the same key press, so nothing is sent from
    // here.
    case L'\t':
      CommitValue(row, false);
      key = 0;
      return;
    default:
      // An exponent cannot be typed, but the parser still accepts one, because AfeUserValueText
      // may have put it into the cell.
      if ((key >= L'0' && key <= L'9') || key == 8) return;
      key = 0;
  }
}

void TAfeFrame_ParList::StringGridParKeyDown(TObject*, WORD& key, TShiftState) {
  // Commits on key down, while the cell being left is still the selected one.
  if (key == VK_TAB && StringGridPar->Col == 2 && ValueRow(StringGridPar->Row)) CommitValue(StringGridPar->Row);
}

// Runs on each key release, so a name is stored while it is typed, without Enter. Row 3 of the
// data grid goes to slot kAfeUserRows + 2. The cell is rewritten only if storing altered the text.
void TAfeFrame_ParList::TakeName(TStringGrid* grid, int slotBase) {
  const int row = grid->Row;
  if (grid->Col != 1 || !ValueRow(row)) return;
  const UnicodeString text = grid->Cells[1][row];
  const UnicodeString stored = AfeStoreListName(slotBase + row - 1, text);
  if (stored != text) grid->Cells[1][row] = stored;
}

void TAfeFrame_ParList::StringGridParKeyUp(TObject*, WORD&, TShiftState) { TakeName(StringGridPar, 0); }
void TAfeFrame_ParList::StringGridDatKeyUp(TObject*, WORD&, TShiftState) { TakeName(StringGridDat, kAfeUserRows); }

void TAfeFrame_ParList::StringGridParSelectCell(TObject*, int col, int, bool& canSelect) {
  // While the link is down, view 0 accepts no parameter values; other views can be edited without
  // a drive.
  if (col == 2 && ViewIndex == 0 && !DriveAnswers()) canSelect = false;
}

void TAfeFrame_ParList::StringGridDatSelectCell(TObject*, int col, int, bool& canSelect) {
  // Data values are for display; only their names can be edited.
  if (col == 2) canSelect = false;
}

void TAfeFrame_ParList::DrawCell(TStringGrid* grid, bool data, int col, int row, const TRect& rect) {
  TCanvas* cv = grid->Canvas;
  cv->Font->Name = L"Tahoma";
  cv->Font->Height = -12;
  if (row == 0) {
    cv->Font->Style = TFontStyles() << fsBold;
    cv->Font->Color = clBlue;
    cv->Brush->Color = clBtnFace;
    const UnicodeString text = col == 0 ? UnicodeString(L"N°")
                               : col == 1 ? UnicodeString(Tx(data ? kDataName : kParamName))
                                          : UnicodeString(Tx(kValue));
    DrawTextInRect(cv, rect, TEXT_ALIGN_CENTER, text);
    return;
  }
  if (col == 0) {
    cv->Brush->Color = clBtnFace;
    cv->FillRect(rect);
    // The row number in a small circle.
    cv->Font->Style = TFontStyles() << fsBold;
    // Measured with two digits in bold, so the circle has the same size for 1 and for 20, and the
    // smaller plain number drawn later fits inside.
    const int h = cv->TextHeight(L"0");
    const int w = cv->TextWidth(L"00");
    const int left = rect.Left + (rect.Right - rect.Left - w) / 2;
    const int top = rect.Top + (rect.Bottom - rect.Top - h) / 2;
    const TRect box(left, top, left + w, top + h);
    cv->Pen->Color = clBlack;
    // The clear brush draws the circle as an outline only; the solid one is put back for the
    // number's background.
    cv->Brush->Style = bsClear;
    cv->Ellipse(box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1);
    cv->Brush->Style = bsSolid;
    cv->Brush->Color = clWindow;
    cv->Font->Style = TFontStyles();
    cv->Font->Height = -11;
    cv->Font->Color = clBlue;
    DrawTextInRect(cv, box, TEXT_ALIGN_CENTER, std::to_wstring(row));
    return;
  }
  cv->Font->Style = TFontStyles();
  if (col == 1) {
    cv->Font->Color = clBlack;
    cv->Brush->Color = kNameFill;
    DrawTextInRect(cv, rect, TEXT_ALIGN_LEFT, AfeListName((data ? kAfeUserRows : 0) + row - 1));
  } else {
    // The same test as in StringGridParSelectCell, so the grey parameter values are those that
    // cannot be selected.
    const bool grey = ViewIndex == 0 && !DriveAnswers();
    cv->Font->Color = grey ? kGreyText : clBlack;
    cv->Brush->Color = data ? clWindow : clInfoBk;
    DrawTextInRect(cv, rect, TEXT_ALIGN_RIGHT, AfeUserValueText(data ? HostData(row) : Parameter(row)));
  }
  // Puts the colours back, since the grid's canvas is used again after this cell.
  cv->Font->Color = clBlack;
  cv->Brush->Color = clBtnFace;
}

void TAfeFrame_ParList::StringGridParDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  DrawCell(StringGridPar, false, col, row, rect);
}

void TAfeFrame_ParList::StringGridDatDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  DrawCell(StringGridDat, true, col, row, rect);
}

namespace Afefrm_ParList {
// Needs g_data to have its item already, as the pointer is dereferenced here.
const WatchItem& Item() { return *g_data.Item(); }
}  // namespace Afefrm_ParList

AFE_PAGE_CALLBACKS(Afefrm_ParList, g_unit)
