/*
 * Shows and edits a 32-byte block as sixteen words in a grid, with a second, owner-drawn grid
 * painting the same bytes as hexadecimal or characters. Typed text reaches the image through
 * CommitCell, which the key, exit and cell-change handlers call with SelRow and SelCol, the last
 * recorded selection. Nothing is sent until BitBtn_SalvaClick writes the block from image 0. In
 * the other direction PageRefresh takes the read-back copy into image 0, but only when it differs
 * from g_readBackSeen, which LoadPage must fill first.
 */
#include "vc2/pages/service/Vc2frm_data_var.h"

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <mutex>

#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "pages/ListGrid.h"
#include "vc2/main/Vc2formdattxrx.h"

#include "core/texts/DriveControlTexts.h"

namespace {

const LangText4 kTitle = {{L"Dati generici", L"Generic data", L"Données génériques", L"一般数据"}};
const LangText4 kSave = {{L"Salva", L"Save", L"Enregist.", L"保存"}};
const LangText4 kTable = {{L"Tabella dati", L"Table data", L"Table de données", L"列表数据"}};
const LangText4 kHex = {{L"Hex", L"Hex", L"Hex", L"十六进制"}};
const LangText4 kAscii = {{L"Ascii", L"Ascii", L"Ascii", L"阿西"}};
const LangText4 kShow = {{L"Visualizza dati", L"Show data", L"Voir les données", L"显示数据"}};
const LangText4 kAddress = drivetext::kAddress;

constexpr int kQueueWait = 4;
constexpr uint16_t kServiceRights = 9;

// The texts come first because TextsPage fills the items of the display combo, and LoadPage then
// selects one of them by index.
PageUnit g_unit{"Vc2frm_data_var", MakePageFrame<TVC2Frame_data_var>, {}, {/*textsBeforeLoad=*/true}};

// The whole block, read as one object with mode 0 (not the bus kind).
Vc2ObjectRead g_block{Vc2Fields::kGenericData_1424, kVc2RawBytes};
// The read-back block as last taken: the table follows the drive only when
// the drive's value changes, so that a word typed here is not put back to
// the drive's old value before "Salva" sends it.
uint8_t g_readBackSeen[kVc2RawBytes] = {};

uint32_t BlockOffset() { return Vc2Fields::kGenericData_1424.offset; }

bool ServiceRights() { return (_VxCm.ServiceModeFlags & 0x01) != 0; }

// The lock covers just the copy, so callers can compare and use their own 32 bytes without holding
// it.
void CopyReadBack(uint8_t* out) {
  std::lock_guard<std::mutex> lock(_VC2.ImageLock);
  std::memcpy(out, _VC2.DriveImage[4] + BlockOffset(), kVc2RawBytes);
}

// The range test comes before iswalnum, so bytes from 128 up are turned down whatever the locale
// counts as a letter.
bool ShownChar(uint8_t b) { return b == ' ' || (b < 128 && std::iswalnum(b)); }

}  // namespace

// Row r starts at byte (r - 1) * 8, so row 2 covers bytes 8 to 15. A row beginning 41 42 00 31
// gives "41", "42", "00", "31" in mode 0 and "AB", ".1" in the other mode. A row outside 1 to 4
// gives an empty list, which the draw handler tests for.
std::vector<UnicodeString> Vc2RawByteGroups(const uint8_t* block, int row, uint8_t mode) {
  std::vector<UnicodeString> out;
  if (row < 1 || row > 4) return out;
  const uint8_t* b = block + (row - 1) * 8;
  if (mode == 0) {
    for (int i = 0; i < 8; ++i) {
      wchar_t buf[4];
      std::swprintf(buf, 4, L"%02X", b[i]);
      out.push_back(buf);
    }
  } else {
    for (int w = 0; w < 4; ++w) {
      UnicodeString s;
      for (int i = 0; i < 2; ++i) {
        const uint8_t c = b[w * 2 + i];
        s += ShownChar(c) ? static_cast<wchar_t>(c) : L'.';
      }
      out.push_back(s);
    }
  }
  return out;
}

uint32_t Vc2RawCellValue(const UnicodeString& text) {
  uint32_t v = 0;
  int digits = 0;
  for (wchar_t ch : text) {
    int d;
    if (ch >= L'0' && ch <= L'9') d = ch - L'0';
    else if (ch >= L'a' && ch <= L'f') d = ch - L'a' + 10;
    else if (ch >= L'A' && ch <= L'F') d = ch - L'A' + 10;
    else throw Exception(L"'0x" + text + L"' is not a valid integer value");
    // Counting starts at the first digit that is not zero, so "000000012" is accepted as 0x12
    // although it has nine characters.
    if (v != 0 || d != 0) ++digits;
    // The check stands before the shift: a ninth significant digit would push the top four bits
    // out of the 32-bit value unnoticed.
    if (digits > 8) throw Exception(L"'0x" + text + L"' is not a valid integer value");
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  return v;
}

TVC2Frame_data_var::TVC2Frame_data_var(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 661, 263, kVc2PageLine) {
  GroupBox_dati_generici = NewTitleGroup(Panel_frm, 19);
  ControlBar_mem_alarm = new TControlBar(this);
  ControlBar_mem_alarm->Parent = GroupBox_dati_generici;
  ControlBar_mem_alarm->Align = alTop;
  ControlBar_mem_alarm->RowSize = 41;
  ControlBar_mem_alarm->SetBounds(0, 0, 640, 45);
  ToolBar_main = new TToolBar(this);
  ToolBar_main->Parent = ControlBar_mem_alarm;
  ToolBar_main->SetBounds(2, 2, 360, 39);
  ToolBar_main->ButtonHeight = 35;
  Panel_show_dati = new TPanel(this);
  Panel_show_dati->Parent = ToolBar_main;
  Panel_show_dati->SetBounds(0, 0, 260, 35);
  Panel_show_dati->BevelOuter = bvNone;
  Panel_show_dati->Alignment = taLeftJustify;
  Panel_show_dati->Font->Name = L"Arial";
  Panel_show_dati->Font->Height = -13;
  Panel_show_dati->Font->Style = TFontStyles() << fsBold;
  Panel_show_dati->Font->Color = clBlack;
  ComboBox_show_dati = new TComboBox(this);
  ComboBox_show_dati->Parent = Panel_show_dati;
  ComboBox_show_dati->Style = csDropDownList;
  ComboBox_show_dati->SetBounds(150, 5, 107, 25);
  ComboBox_show_dati->Align = alRight;
  ComboBox_show_dati->OnChange = Bind(this, &TVC2Frame_data_var::ComboBox_show_datiChange);
  BitBtn_Salva = new TBitBtn(this);
  BitBtn_Salva->Parent = ToolBar_main;
  BitBtn_Salva->SetBounds(260, 0, 90, 35);
  BitBtn_Salva->NumGlyphs = 2;
  BitBtn_Salva->Font->Name = L"Arial";
  BitBtn_Salva->Font->Height = -13;
  BitBtn_Salva->Font->Style = TFontStyles() << fsBold;
  BitBtn_Salva->OnClick = Bind(this, &TVC2Frame_data_var::BitBtn_SalvaClick);

  GroupBox_tabella_dati = NewTitleGroup(GroupBox_dati_generici, 16);
  GroupBox_tabella_dati->Font->Color = clGreen;
  StringGrid_data_var = NewGrid(this, GroupBox_tabella_dati, alLeft, 5, 5, 1, 28);
  StringGrid_data_var->ScrollBars = ssNone;
  StringGrid_data_var->Font->Name = L"Arial";
  StringGrid_data_var->Font->Height = -15;
  StringGrid_data_var->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                              goEditing,       goAlwaysShowEditor, goTabs};
  StringGrid_data_var->OnKeyPress = Bind(this, &TVC2Frame_data_var::StringGrid_data_varKeyPress);
  StringGrid_data_var->OnExit = Bind(this, &TVC2Frame_data_var::StringGrid_data_varExit);
  StringGrid_data_var->OnSelectCell = Bind(this, &TVC2Frame_data_var::StringGrid_data_varSelectCell);
  StringGrid_data_var->OnKeyDown = Bind(this, &TVC2Frame_data_var::StringGrid_data_varKeyDown);
  StringGrid_data_var->OnDrawCell = Bind(this, &TVC2Frame_data_var::StringGrid_data_varDrawCell);
  StringGrid_data_ascii = NewGrid(this, GroupBox_tabella_dati, alClient, 1, 5, 0, 28);
  StringGrid_data_ascii->ScrollBars = ssNone;
  StringGrid_data_ascii->Font->Name = L"Courier New";
  StringGrid_data_ascii->Font->Height = -16;
  // The cells of this grid hold no text. Its draw handler paints everything, background included,
  // so the grid's own drawing is switched off.
  StringGrid_data_ascii->DefaultDrawing = false;
  StringGrid_data_ascii->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
  StringGrid_data_ascii->OnDrawCell = Bind(this, &TVC2Frame_data_var::StringGrid_data_asciiDrawCell);
}

// View 0 has its own setting and the other views share the second one. Any stored value other than
// 0 counts as 1, so the result can be used directly as a combo index.
uint8_t TVC2Frame_data_var::DisplayMode() const { return Settings.DumpDisplayMode[ViewIndex ? 1 : 0] ? 1 : 0; }

uint16_t TVC2Frame_data_var::Word(unsigned w) const { return ImageU16(BlockOffset() + 2 * w); }

// The widths are measured from text, so each canvas must have its grid's font before TextWidth is
// called. Column 0 needs room for an address range unless the control source is kBusIo, where it
// holds just a row number.
void TVC2Frame_data_var::Layout() {
  TCanvas* cv = StringGrid_data_var->Canvas;
  cv->Font->Name = StringGrid_data_var->Font->Name;
  cv->Font->Height = StringGrid_data_var->Font->Height;
  TCanvas* ca = StringGrid_data_ascii->Canvas;
  ca->Font->Name = StringGrid_data_ascii->Font->Name;
  ca->Font->Height = StringGrid_data_ascii->Font->Height;
  StringGrid_data_var->ColWidths[0] =
      ViewControlSource() != kBusIo ? cv->TextWidth(L"[0x0000 - 0x0000]") : 3 * cv->TextWidth(L" 0 ");
  for (int c = 1; c < 5; ++c) StringGrid_data_var->ColWidths[c] = cv->TextWidth(L" 0000 ");
  int dataWidth = 0;
  for (int c = 0; c < 5; ++c) dataWidth += StringGrid_data_var->ColWidths[c] + 3;
  const int asciiWidth = 8 * ca->TextWidth(L"FF") + 52;
  StringGrid_data_var->Width = dataWidth;
  // Inside the grid's client area (its frame and the group's take 16).
  StringGrid_data_ascii->ColWidths[0] = asciiWidth - 18;
  Panel_frm->Width = dataWidth + asciiWidth;
  Width = dataWidth + asciiWidth;
}

void TVC2Frame_data_var::ShowCells() {
  wchar_t buf[8];
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) {
      // Words run along the rows: row 2, column 3 is word (2 - 1) * 4 + 2 = 6, at bytes 12 and 13
      // of the block. CommitCell uses the same mapping, and the two must stay alike.
      std::swprintf(buf, 8, L"%04X", Word(static_cast<unsigned>((r - 1) * 4 + (c - 1))));
      StringGrid_data_var->Cells[c][r] = buf;
    }
  }
}

void TVC2Frame_data_var::ApplyRights(uint16_t rights) {
  const void* field = Image() + BlockOffset();
  ApplyEditRightsEdit(field, StringGrid_data_var, rights);
  ApplyEditRightsEdit(field, StringGrid_data_ascii, rights);
  // The save button is left out on the other views, where LoadPage hides it.
  if (ViewIndex == 0) ApplyEditRightsEdit(field, BitBtn_Salva, rights);
}

void TVC2Frame_data_var::LoadPage() {
  Layout();
  ComboBox_show_dati->ItemIndex = DisplayMode();
  ShowCells();
  SelRow = 1;
  SelCol = 1;
  StringGrid_data_ascii->Invalidate();
  // Other views have no saving and no polling: the button is hidden, the toolbar shrinks to the
  // combo and the timer stops. Their rights are set here, once, because StatePage returns at once
  // for them.
  if (ViewIndex != 0) {
    BitBtn_Salva->Visible = false;
    ToolBar_main->Width = Panel_show_dati->GetLeft() + Panel_show_dati->GetWidth() + 3;
    Timer_com->Enabled = false;
    ApplyRights(ServiceRights() ? kServiceRights : 0);
    return;
  }
  // Under a bus without an address for the block it is not read at all,
  // rather than asked for with a key of 0.
  g_block.Resolve();
  // What has already been read back counts as seen, so the first refresh does not overwrite the
  // image with it. Only a later change in the drive does.
  CopyReadBack(g_readBackSeen);
  BitBtn_Salva->Visible = true;
  ToolBar_main->Width = BitBtn_Salva->GetLeft() + BitBtn_Salva->GetWidth() + 3;
  Timer_com->Interval = 10;
  Timer_com->Enabled = true;
  StatePage(_VxCm.EditRightsWord);
}

void TVC2Frame_data_var::StatePage(uint16_t rights) {
  if (ViewIndex != 0) return;
  // Without the service flag the rights passed in are replaced by 0, whatever the caller grants.
  ApplyRights(ServiceRights() ? rights : 0);
}

void TVC2Frame_data_var::TextsPage() {
  GroupBox_dati_generici->Caption = Tx(kTitle);
  BitBtn_Salva->Caption = Tx(kSave);
  BitBtn_Salva->Hint = Tx(kSave);
  GroupBox_tabella_dati->Caption = UnicodeString(Tx(kTable)) + L" [" + Tx(kHex) + L"]";
  Panel_show_dati->Caption = Tx(kShow);
  ComboBox_show_dati->Items->Clear();
  ComboBox_show_dati->Items->Add(Tx(kHex));
  ComboBox_show_dati->Items->Add(Tx(kAscii));
  ComboBox_show_dati->ItemIndex = DisplayMode();
}

// Positions outside the 4 x 4 data cells are ignored, which covers the fixed row and column. An
// empty cell is stored as 0.
void TVC2Frame_data_var::CommitCell(int row, int col) {
  if (row < 1 || row > 4 || col < 1 || col > 4) return;
  UnicodeString text = StringGrid_data_var->Cells[col][row];
  if (text.empty()) text = L"0";
  // A text that does not convert goes to the exception dialog; the word
  // keeps its value.
  const uint32_t v = Vc2RawCellValue(text);
  const unsigned w = static_cast<unsigned>((row - 1) * 4 + (col - 1));
  // Only the low 16 bits are stored: "12345" converts to 0x12345 and leaves 0x2345 in the word.
  // The cell is then rewritten from the image, so it shows what was really kept, padded to four
  // digits.
  SetImageU16(BlockOffset() + 2 * w, static_cast<uint16_t>(v & 0xFFFF));
  wchar_t buf[8];
  std::swprintf(buf, 8, L"%04X", Word(w));
  StringGrid_data_var->Cells[col][row] = buf;
  StringGrid_data_ascii->Invalidate();
}

// Records the cell in which the key was pressed, so that a move caused by that key commits the
// cell being left.
void TVC2Frame_data_var::StringGrid_data_varKeyDown(TObject*, WORD&, TShiftState) {
  SelRow = StringGrid_data_var->Row;
  SelCol = StringGrid_data_var->Col;
}

void TVC2Frame_data_var::StringGrid_data_varKeyPress(TObject*, wchar_t& key) {
  const int r = StringGrid_data_var->Row;
  const int c = StringGrid_data_var->Col;
  if (r < StringGrid_data_var->FixedRows || c < StringGrid_data_var->FixedCols) return;
  SelRow = r;
  SelCol = c;
  FilterHexKey(key);
  // Enter commits without leaving the cell. Other keys only change the editor's text, and the
  // image follows at the next commit.
  if (key == L'\r') CommitCell(SelRow, SelCol);
}

// Text typed without Enter would otherwise stay in the grid and be missing from the image when
// focus moves on.
void TVC2Frame_data_var::StringGrid_data_varExit(TObject*) { CommitCell(SelRow, SelCol); }

void TVC2Frame_data_var::StringGrid_data_varSelectCell(TObject*, int col, int row, bool&) {
  if (!Ready()) return;
  // The cell being left is committed while SelRow and SelCol still point to it. If its text does
  // not convert, the exception leaves the selection on the old cell. The second commit brings the
  // newly entered cell into its four-digit form.
  CommitCell(SelRow, SelCol);
  SelRow = row;
  SelCol = col;
  CommitCell(SelRow, SelCol);
}

UnicodeString TVC2Frame_data_var::FixedCellText(int col, int row) const {
  const bool bus = ViewControlSource() != kBusIo;
  if (row == 0 && col == 0) return bus ? UnicodeString(Tx(kAddress)) : UnicodeString();
  if (row == 0) return std::to_wstring(col);
  if (col == 0) {
    if (!bus) return std::to_wstring(row);
    // Each row spans 8 bytes, so the address text of row 3 is taken at byte 16 of the block.
    return DevGetBusAddressTextOffset(Image() + BlockOffset() + (row - 1) * 8, ViewIndex, 3);
  }
  return UnicodeString();
}

void TVC2Frame_data_var::StringGrid_data_varDrawCell(TObject*, int col, int row, const TRect& rect,
                                                     TGridDrawState) {
  // Data cells are left to the grid's default drawing; only the fixed row and column are painted
  // here.
  if (row != 0 && col != 0) return;
  TCanvas* cv = StringGrid_data_var->Canvas;
  const UnicodeString text = FixedCellText(col, row);
  cv->Brush->Color = clBtnFace;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  if (text.empty()) return;
  cv->Font->Name = L"Arial";
  cv->Font->Height = -15;
  cv->Font->Style = TFontStyles() << fsBold;
  const bool bus = ViewControlSource() != kBusIo;
  const int h = cv->TextHeight(text);
  const int w = cv->TextWidth(text);
  const int cx = rect.Left + (rect.Right - rect.Left) / 2;
  const int cy = rect.Top + (rect.Bottom - rect.Top - h) / 2;
  if (row == 0 && col == 0) {
    cv->Font->Color = clBlue;
  } else if (col == 0 && bus) {
    cv->Font->Color = clNavy;
    cv->Font->Style = TFontStyles();
  } else {
    // A numbered circle.
    const int d = rect.Bottom - rect.Top - 3;
    cv->Pen->Color = clBlack;
    cv->Brush->Color = clWindow;
    cv->Ellipse(cx - d / 2, rect.Top + 1, cx - d / 2 + d, rect.Top + 1 + d);
    cv->Font->Color = clNavy;
  }
  // With a clear brush the text is drawn over the circle; a solid one would fill its background
  // and cover it.
  cv->Brush->Style = bsClear;
  cv->TextRect(rect, cx - w / 2, cy, text);
}

void TVC2Frame_data_var::StringGrid_data_asciiDrawCell(TObject*, int, int row, const TRect& rect, TGridDrawState) {
  TCanvas* cv = StringGrid_data_ascii->Canvas;
  const uint8_t mode = DisplayMode();
  cv->Font->Name = L"Courier New";
  cv->Font->Height = -16;
  if (row == 0) {
    cv->Brush->Color = clBtnFace;
    cv->Brush->Style = bsSolid;
    cv->FillRect(rect);
    const UnicodeString t = mode == 0 ? L"Hex" : L"Ascii";
    cv->Font->Style = TFontStyles() << fsBold;
    cv->Font->Color = clBlue;
    cv->Brush->Style = bsClear;
    cv->TextRect(rect, rect.Left + (rect.Right - rect.Left - cv->TextWidth(t)) / 2,
                 rect.Top + (rect.Bottom - rect.Top - cv->TextHeight(t)) / 2, t);
    return;
  }
  cv->Brush->Color = clWhite;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  cv->Font->Style = TFontStyles();
  const TColor text = StringGrid_data_ascii->Enabled() ? clWindowText : static_cast<TColor>(0x808080);
  uint8_t block[kVc2RawBytes];
  // The bytes come from the image, not from the other grid, so a typed value appears here only
  // after CommitCell has stored it.
  std::memcpy(block, Image() + BlockOffset(), kVc2RawBytes);
  const std::vector<UnicodeString> groups = Vc2RawByteGroups(block, row, mode);
  if (groups.empty()) return;
  const int groupWidth = cv->TextWidth(L"FF") + (mode == 0 ? 2 : 4);
  const int total = groupWidth * static_cast<int>(groups.size());
  int x = rect.Left + (rect.Right - rect.Left - total) / 2;
  const int y = rect.Top + (rect.Bottom - rect.Top - cv->TextHeight(L"FF")) / 2;
  for (size_t i = 0; i < groups.size(); ++i) {
    // In hexadecimal mode two groups make up one word, in character mode one group does. With
    // SelCol 3 the highlight falls on groups 4 and 5 in the first case and on group 2 in the
    // second.
    const int word = mode == 0 ? static_cast<int>(i / 2) : static_cast<int>(i);
    const bool selected = row == SelRow && word == SelCol - 1;
    const TRect g(x, rect.Top + 2, x + groupWidth, rect.Bottom - 2);
    cv->Brush->Style = bsSolid;
    cv->Brush->Color = selected ? clNavy : clWhite;
    cv->FillRect(g);
    cv->Font->Color = selected ? clWhite : text;
    cv->Brush->Style = bsClear;
    cv->TextRect(g, x + (groupWidth - cv->TextWidth(groups[i])) / 2, y, groups[i]);
    x += groupWidth;
  }
}

void TVC2Frame_data_var::ComboBox_show_datiChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_show_dati->ItemIndex;
  if (i < 0) return;
  // The item index is stored as the mode itself, so TextsPage must keep adding the hexadecimal
  // item first.
  Settings.DumpDisplayMode[ViewIndex ? 1 : 0] = static_cast<uint8_t>(i);
  StringGrid_data_ascii->Invalidate();
}

void TVC2Frame_data_var::BitBtn_SalvaClick(TObject*) {
  if (ViewIndex != 0 || !LinkFlagTest(0, LF0_LINK_UP)) return;
  // The whole block goes out, including words that were not edited, and is taken from image 0.
  // Only view 0 with its link up gets this far.
  DrvWriteImageRange(_VC2.DriveImage[0] + BlockOffset(), kVc2RawBytes);
  Vc2WaitSendQueue(kQueueWait);
}

void TVC2Frame_data_var::BuildCycle(PageRequestCycle& cycle) { cycle.Object(g_block, 0); }

void TVC2Frame_data_var::PageRefresh(const PageRefreshGate&) {
  // The page's own writes go out with "Salva" only, so the hold the pattern
  // keeps after editor writes does not apply here.
  if (!Vc2CurrentRefreshGate().params) return;
  uint8_t fresh[kVc2RawBytes];
  CopyReadBack(fresh);
  // An unchanged read-back ends the refresh here, so edits not yet sent stay in the image.
  if (std::memcmp(fresh, g_readBackSeen, kVc2RawBytes) == 0) return;
  // The new value is noted before the comparison with the image. When the drive merely returns
  // what was saved, it counts as seen and the grids need no redraw.
  std::memcpy(g_readBackSeen, fresh, kVc2RawBytes);
  if (std::memcmp(fresh, _VC2.DriveImage[0] + BlockOffset(), kVc2RawBytes) == 0) return;
  // A real change in the drive replaces all sixteen words at once, edits not yet sent included.
  std::memcpy(_VC2.DriveImage[0] + BlockOffset(), fresh, kVc2RawBytes);
  ShowCells();
  StringGrid_data_ascii->Invalidate();
}

namespace Vc2frm_data_var {
const WatchItem& Item() { return *g_block.Item(); }
}  // namespace Vc2frm_data_var

PAGE_UNIT_CALLBACKS(Vc2frm_data_var, g_unit)
