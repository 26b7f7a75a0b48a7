/*
 * Runs a modal window that shows the drive's dictionary beside the lines of a .cdi file and sends
 * those lines to the drive. Loading a file fills Entries, checked against the active dictionary;
 * the file grid, the state text and the send step work from that list. A third grid edits the
 * oscilloscope settings as plain texts, which are parsed into the settings block and applied only
 * when the send button is pressed. The two list grids are painted from DizCell values, so cell
 * content is worked out apart from the drawing.
 */
#include "vc2/files/Form_DrvDizObj.h"

#include <algorithm>
#include <cwctype>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Utx.h"
#include "core/forms/Fz_print.h"
#include "core/forms/Stbar.h"
#include "core/forms/StbarChain.h"
#include "core/forms/WindowParts.h"
#include "platform/sys/Files.h"
#include "print/PrintLineTexts.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscSignals.h"
#include "vc2/files/Vc2CdiSend.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2stbarcmx.h"

#include "core/texts/ToolWindowTexts.h"

TForm_DrvDizObj* Form_DrvDizObj = nullptr;

namespace {

const LangText4 kTxtCaption = {{L"Parametri da file", L"Parameters from file", L"Paramètres depuis un fichier",
                                L"来自文件的参数"}};
const LangText4 kTxtSearch = {{L"Ricerca", L"Search", L"Recherche", L"搜索"}};
const LangText4 kTxtNext = {{L"Prossimo", L"Next", L"Suivant", L"下一个"}};
const LangText4 kTxtClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kTxtSend = {{L"Invia", L"Send", L"Envoyer", L"发送"}};
const LangText4 kTxtState = {{L"Stato", L"State", L"État", L"状态"}};
const LangText4 kTxtError = tooltext::kError;
const LangText4 kTxtUnreadable = {{L"Impossibile leggere il file", L"The file cannot be read",
                                   L"Impossible de lire le fichier", L"无法读取文件"}};

const LangText4 kTxtOscBlock = {
    {L"Impostazioni oscilloscopio", L"Oscilloscope settings", L"Réglages de l'oscilloscope", L"示波器设置"}};
const LangText4 kTxtOscScaleMax = {{L"Scala max", L"Scale max", L"Échelle max", L"刻度最大值"}};
const LangText4 kTxtOscScaleMin = {{L"Scala min", L"Scale min", L"Échelle min", L"刻度最小值"}};
const LangText4 kTxtOscColour = {{L"Colore", L"Colour", L"Couleur", L"颜色"}};
const LangText4 kTxtOscFlags = {{L"Flag", L"Flags", L"Indicateurs", L"标志"}};
const LangText4 kTxtOscSignal = {{L"Segnale", L"Signal", L"Signal", L"信号"}};
const LangText4 kTxtOscDecimals = {{L"Decimali", L"Decimals", L"Décimales", L"小数位"}};
const LangText4 kTxtOscTrigPos = {
    {L"Posizione trigger ‰", L"Trigger position ‰", L"Position du déclenchement ‰", L"触发位置 ‰"}};
const LangText4 kTxtOscTrigLevel = {
    {L"Livello trigger ‰", L"Trigger level ‰", L"Niveau de déclenchement ‰", L"触发电平 ‰"}};
const LangText4 kTxtOscTrigMax = {
    {L"Scala max trigger", L"Trigger scale max", L"Échelle max du déclenchement", L"触发刻度最大值"}};
const LangText4 kTxtOscTrigMin = {
    {L"Scala min trigger", L"Trigger scale min", L"Échelle min du déclenchement", L"触发刻度最小值"}};
const LangText4 kTxtOscTrigDecimals = {
    {L"Decimali trigger", L"Trigger decimals", L"Décimales du déclenchement", L"触发小数位"}};
const LangText4 kTxtOscShown = {{L"Campioni mostrati", L"Samples shown", L"Échantillons affichés", L"显示的采样数"}};
const LangText4 kTxtOscTrigFlags = {{L"Flag trigger", L"Trigger flags", L"Indicateurs du déclenchement", L"触发标志"}};
const LangText4 kTxtOscTrigChannel = {{L"Canale trigger", L"Trigger channel", L"Voie de déclenchement", L"触发通道"}};
const LangText4 kTxtOscTrigType = {{L"Tipo trigger", L"Trigger type", L"Type de déclenchement", L"触发类型"}};
const LangText4 kTxtOscLeftAxis = {
    {L"Canale asse Y sinistro", L"Left Y-axis channel", L"Voie de l'axe Y gauche", L"左Y轴通道"}};
const LangText4 kTxtOscRightAxis = {
    {L"Canale asse Y destro", L"Right Y-axis channel", L"Voie de l'axe Y droit", L"右Y轴通道"}};
const LangText4 kTxtOscTimeBase = {{L"Base tempi", L"Time base", L"Base de temps", L"时基"}};

// The block's fields in the order of the block: six per channel, then the
// trigger, axes and time base.
struct OscRow {
  DizOscField field;
  const LangText4* name;
  int channel;  // 1..4, 0 for the common fields
};
// Built once, on first use: 4 channels of 6 rows plus 12 common rows give 36. The position in this
// list is the index taken by the DizOscField functions and, plus one, the row in the grid, so
// reordering it moves rows on screen.
const std::vector<OscRow>& OscRows() {
  static const std::vector<OscRow> rows = [] {
    std::vector<OscRow> r;
    for (int n = 0; n < 4; ++n) {
      // Each channel takes 20 bytes: channel 3 (n = 2) starts at 40 and its signal is at 54. Bytes
      // 17 to 19 of a channel have no row.
      const auto at = static_cast<uint8_t>(20 * n);
      r.push_back({{at, 4, true}, &kTxtOscScaleMax, n + 1});
      r.push_back({{static_cast<uint8_t>(at + 4), 4, true}, &kTxtOscScaleMin, n + 1});
      r.push_back({{static_cast<uint8_t>(at + 8), 4, false}, &kTxtOscColour, n + 1});
      r.push_back({{static_cast<uint8_t>(at + 12), 2, false}, &kTxtOscFlags, n + 1});
      r.push_back({{static_cast<uint8_t>(at + 14), 2, false}, &kTxtOscSignal, n + 1});
      r.push_back({{static_cast<uint8_t>(at + 16), 1, false}, &kTxtOscDecimals, n + 1});
    }
    r.push_back({{80, 2, false}, &kTxtOscTrigPos, 0});
    r.push_back({{82, 2, false}, &kTxtOscTrigLevel, 0});
    r.push_back({{84, 4, true}, &kTxtOscTrigMax, 0});
    r.push_back({{88, 4, true}, &kTxtOscTrigMin, 0});
    r.push_back({{92, 2, false}, &kTxtOscTrigDecimals, 0});
    r.push_back({{94, 2, false}, &kTxtOscShown, 0});
    r.push_back({{96, 2, false}, &kTxtOscTrigFlags, 0});
    r.push_back({{98, 2, false}, &kTxtOscTrigChannel, 0});
    r.push_back({{100, 2, false}, &kTxtOscTrigType, 0});
    r.push_back({{102, 2, false}, &kTxtOscLeftAxis, 0});
    r.push_back({{104, 2, false}, &kTxtOscRightAxis, 0});
    r.push_back({{106, 2, false}, &kTxtOscTimeBase, 0});
    return r;
  }();
  return rows;
}

constexpr TColor kPairFill = static_cast<TColor>(14216668);
constexpr int kDictColumns = 9;
constexpr int kFileColumns = 7;
// One width per column, in the order of the column numbers that DictionaryCell and FileCell switch
// on; a new column needs a change in both places.
constexpr int kDictWidths[kDictColumns] = {40, 48, 28, 166, 31, 79, 79, 68, 64};
constexpr int kFileWidths[kFileColumns] = {40, 71, 28, 166, 80, 62, 45};

// The status cells of the window: link state and drive state, painted as
// the main frame paints its own.
StbarCell** DizStatusCells() {
  // Both arrays are static because the status bar is given pointers to them after this function
  // has returned; the null entry ends the table.
  static StbarCell cells[2] = {{0, 0, 0, 170, &PaintLinkCell}, {0, 0, 0, 210, &PaintDriveStateCell}};
  static StbarCell* table[] = {&cells[0], &cells[1], nullptr};
  return table;
}

// The main frame redraws the bars of the other windows on its cyclic
// refresh; this window's bar joins them while the window lives.
void RepaintDizBar();
// The chain and the repaint function refer to each other, which is why the function is declared
// ahead of the chain and defined after it.
StbarChain g_barChain{&g_Vc2FrameServices.RepaintOtherStatusBars, &RepaintDizBar};
void RepaintDizBar() { StbarChainRepaint(g_barChain); }

// The grid's row r shows element r - 1 of this list. It returns a reference, so the case without
// an index needs a lasting empty vector rather than a temporary.
const std::vector<VarKeyEntry>& DictKeys() {
  static const std::vector<VarKeyEntry> none;
  const DictContext& ctx = DictActive();
  return ctx.index ? ctx.index->keys[kColModbus] : none;
}

// Folds case one character at a time with the C library's current locale; used on both sides of a
// comparison.
UnicodeString Lower(const UnicodeString& s) {
  UnicodeString r = s;
  for (auto& c : r) c = static_cast<wchar_t>(std::towlower(c));
  return r;
}

// Adds the boxed letter of a register that belongs to a pair, for example three parts "[", letter,
// "]"; a register of kind 0 adds nothing. On a selected line the letter gives up its blue for the
// text colour, to stay readable on the highlight.
void AddPairParts(DizCell& c, const VarDescriptor& d, bool selected, TColor text) {
  const uint32_t kind = CdiRegisterKind(d);
  if (kind == 0) return;
  c.Parts.push_back({L"[", text, false});
  c.Parts.push_back({CdiPairLetter(kind), selected ? text : clBlue, true});
  c.Parts.push_back({L"]", text, false});
}

void AddNameParts(DizCell& c, const VarDescriptor* d, uint32_t address, bool selected, TColor text) {
  c.Parts.push_back({CdiName(d), text, false});
  // A number of ours says nothing about the drive's register arrays.
  if (d && !VarKeyIsBusAddress(*d, kColModbus)) return;
  // Reached with a null d too: a file line whose register is unknown can still show the element
  // number that its address gives. A negative result means no element.
  const int element = CdiElementNumber(address);
  if (element < 0) return;
  c.Parts.push_back({L"[", text, false});
  c.Parts.push_back({std::to_wstring(element), selected ? text : clBlue, false});
  c.Parts.push_back({L"]", text, false});
}

// The same 32 bits read differently by sign: 0xFFFFFFFF gives -1 for a signed variable and
// 4294967295 for an unsigned one. A negative limit therefore has to be stored sign-extended to 32
// bits.
UnicodeString LimitText(const VarDescriptor& d, uint32_t raw) {
  return VarSigned(d.attr) ? std::to_wstring(static_cast<int32_t>(raw)) : std::to_wstring(raw);
}

// The heading row's cell of both grids.
DizCell HeadingCell(const UnicodeString& text) {
  DizCell c;
  c.Parts.push_back({text, clBlue, false});
  c.Align = taCenter;
  c.Fill = clBtnFace;
  return c;
}

// The row-number cell of both grids.
DizCell RowNumberCell(int row) {
  DizCell c;
  c.Parts.push_back({std::to_wstring(row), clNavy, false});
  c.Align = taCenter;
  c.Fill = clBtnFace;
  return c;
}

// Appends to the parts already in the cell, but replaces its alignment.
void PutText(DizCell& c, const UnicodeString& text, TColor colour, TAlignment align) {
  c.Parts.push_back({text, colour, false});
  c.Align = align;
}

// The write condition in its own colour (the text colour when selected).
void PutWriteCondition(DizCell& c, uint32_t condition, bool selected, TColor text) {
  PutText(c, CdiWriteText(condition), selected ? text : static_cast<TColor>(CdiWriteColour(condition)), taCenter);
}

// A list grid drawn by the window, one line selected at a time.
void SetUpListGrid(TStringGrid* g, TWinControl* parent, int columns, const int* widths) {
  // The widths array must hold at least as many entries as there are columns. Two rows are the
  // heading and one line, the smallest size used even when there is nothing to list.
  g->Parent = parent;
  g->Align = alClient;
  g->ColCount = columns;
  g->RowCount = 2;
  g->DefaultRowHeight = 18;
  for (int i = 0; i < columns; ++i) g->ColWidths[i] = widths[i];
  g->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect};
  // With the default drawing off, the OnDrawCell handler has to paint the whole cell, background
  // included.
  g->DefaultDrawing = false;
}

}  // namespace

// Joins the parts in drawing order, giving the cell's text without colours or bold.
UnicodeString DizCell::Text() const {
  UnicodeString s;
  for (const DizCellPart& p : Parts) s += p.Text;
  return s;
}

// Takes bare hex digits of either case, with no prefix or blanks, and leaves number untouched when
// it returns false. "1F4" goes 0x1, 0x1F, 0x1F4, which is 500.
bool CdiParseHexText(const UnicodeString& text, uint32_t& number) {
  if (text.empty()) return false;
  uint32_t n = 0;
  for (const wchar_t ch : text) {
    int d;
    if (ch >= L'0' && ch <= L'9') d = ch - L'0';
    else if (ch >= L'a' && ch <= L'f') d = ch - L'a' + 10;
    else if (ch >= L'A' && ch <= L'F') d = ch - L'A' + 10;
    else return false;
    n = (n << 4) | static_cast<uint32_t>(d);
  }
  number = n;
  return true;
}

int DizOscFieldCount() { return static_cast<int>(OscRows().size()); }

// at() throws for an index outside the list; a negative one becomes a huge unsigned number and is
// caught the same way.
const DizOscField& DizOscFieldAt(int i) { return OscRows().at(static_cast<std::size_t>(i)).field; }

// Puts the channel in front of the name where there is one: index 6 is the first row of the second
// channel and reads "CH2 Scale max" in English. The common rows have channel 0 and keep the bare
// name.
UnicodeString DizOscFieldName(int i) {
  const OscRow& r = OscRows().at(static_cast<std::size_t>(i));
  UnicodeString name = Tx(*r.name);
  if (r.channel) name = L"CH" + std::to_wstring(r.channel) + L" " + name;
  return name;
}

// Decodes the field from the little-endian block. The signed rows are all four bytes wide, so the
// sign is looked at only there; TakeOscSettings compares typed texts with this exact form.
UnicodeString DizOscFieldText(int i) {
  const DizOscField& f = DizOscFieldAt(i);
  const uint8_t* b = _VC2.Vc2OscSettingsBlock + f.offset;
  if (f.width == 1) return std::to_wstring(b[0]);
  if (f.width == 2) return std::to_wstring(byteorder::Le16(b));
  const uint32_t v = byteorder::Le32(b);
  return f.isSigned ? std::to_wstring(static_cast<int32_t>(v)) : std::to_wstring(v);
}

// Parses a decimal text, with blanks around it allowed, and writes it in the field's width. On any
// false return the block is unchanged, because the write comes after the last check.
bool DizOscFieldStore(int i, const UnicodeString& text) {
  const DizOscField& f = DizOscFieldAt(i);
  std::wstring t = text;
  while (!t.empty() && t.back() == L' ') t.pop_back();
  while (!t.empty() && t.front() == L' ') t.erase(t.begin());
  const bool negative = !t.empty() && t[0] == L'-';
  const std::size_t first = negative ? 1 : 0;
  // Refuses an empty text, a lone minus and more than ten digits. Ten digits are enough for
  // 4294967295 and keep the sum below far inside 64 bits.
  if (t.size() == first || t.size() - first > 10) return false;
  int64_t v = 0;
  for (std::size_t k = first; k < t.size(); ++k) {
    if (t[k] < L'0' || t[k] > L'9') return false;
    v = v * 10 + (t[k] - L'0');
  }
  if (negative) v = -v;
  // The range follows from the width: two unsigned bytes give 0..65535, four signed bytes
  // -2147483648..2147483647. It is computed in 64 bits because 1 << 32 does not fit in 32.
  const int64_t lo = f.isSigned ? -(int64_t{1} << (8 * f.width - 1)) : 0;
  const int64_t hi = f.isSigned ? (int64_t{1} << (8 * f.width - 1)) - 1 : (int64_t{1} << (8 * f.width)) - 1;
  if (v < lo || v > hi) return false;
  uint8_t* b = _VC2.Vc2OscSettingsBlock + f.offset;
  // A negative value turns into its two's complement, -1 into 0xFFFFFFFF, which DizOscFieldText
  // casts back.
  const auto u = static_cast<uint32_t>(v);
  if (f.width == 1)
    b[0] = static_cast<uint8_t>(u);
  else if (f.width == 2)
    byteorder::PutLe16(b, u & 0xFFFF);
  else
    byteorder::PutLe32(b, u);
  return true;
}

// Creates the controls and binds the handlers only. Texts, row counts and data are filled in by
// FormShow, which may find another language, dictionary or file path.
TForm_DrvDizObj::TForm_DrvDizObj(TComponent* AOwner) : TForm(AOwner) {
  Name = L"Form_DrvDizObj";
  Position = poDesktopCenter;
  ClientWidth = 1172;
  ClientHeight = 583;
  Font->Name = L"Tahoma";

  PanelDrvTxtDizObj = NewAlignedPanel(this, this, alBottom, 23);
  Panel_right = NewAlignedPanel(this, this, alRight, 529);
  Panel_left = NewAlignedPanel(this, this, alClient);
  Panel_tools_left = NewAlignedPanel(this, Panel_left, alTop, 30);

  BitBtn_close = PlacedControl<TBitBtn>(this, Panel_tools_left, 4, 3, 75, 24);
  // The modal result closes the window, so the button needs no click handler.
  BitBtn_close->ModalResult = mrCancel;

  Panel_search = PlacedControl<TPanel>(this, Panel_tools_left, 84, 3, 260, 24);
  Panel_search->Alignment = taLeftJustify;

  Edit_search = PlacedControl<TEdit>(this, Panel_search, 70, 1, 186, 22);
  Edit_search->OnChange = Bind(this, &TForm_DrvDizObj::Edit_searchChange);

  BitBtnNext = PlacedControl<TBitBtn>(this, Panel_tools_left, 350, 3, 75, 24);
  BitBtnNext->OnClick = Bind(this, &TForm_DrvDizObj::BitBtnNextClick);

  Panel_osc = NewAlignedPanel(this, Panel_left, alBottom, 170);

  StringGrid_Osc = AlignControl<TStringGrid>(this, Panel_osc, nullptr, alClient);
  StringGrid_Osc->ColCount = 2;
  StringGrid_Osc->FixedCols = 1;
  // One row more than there are fields, for the heading in row 0.
  StringGrid_Osc->RowCount = DizOscFieldCount() + 1;
  StringGrid_Osc->DefaultRowHeight = 18;
  StringGrid_Osc->ColWidths[0] = 220;
  StringGrid_Osc->ColWidths[1] = 110;
  // This is the one grid with goEditing; the two list grids select whole rows instead.
  StringGrid_Osc->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing};
  StringGrid_Osc->OnSetEditText = Bind(this, &TForm_DrvDizObj::StringGrid_OscSetEditText);

  StringGrid_DrvDizObj = new TStringGrid(this);
  SetUpListGrid(StringGrid_DrvDizObj, Panel_left, kDictColumns, kDictWidths);
  StringGrid_DrvDizObj->Font->Name = L"Arial";
  StringGrid_DrvDizObj->OnDrawCell = Bind(this, &TForm_DrvDizObj::StringGrid_DrvDizObjDrawCell);

  Panel_tools_right = NewAlignedPanel(this, Panel_right, alTop, 30);

  BitBtn3 = PlacedControl<TBitBtn>(this, Panel_tools_right, 4, 3, 30, 24);
  BitBtn3->Caption = L"...";
  BitBtn3->OnClick = Bind(this, &TForm_DrvDizObj::BitBtn3Click);

  BitBtn_invia = PlacedControl<TBitBtn>(this, Panel_tools_right, 40, 3, 75, 24);
  // Stays off until UpdateSendButton finds the link ready.
  BitBtn_invia->Enabled = false;
  BitBtn_invia->OnClick = Bind(this, &TForm_DrvDizObj::BitBtn_inviaClick);

  // Three small buttons kept hidden; they play no part for the user.
  BitBtn_F1 = new TBitBtn(this);
  BitBtn_F2 = new TBitBtn(this);
  BitBtn_F3 = new TBitBtn(this);
  int x = 440;
  for (TBitBtn* b : {BitBtn_F1, BitBtn_F2, BitBtn_F3}) {
    b->Parent = Panel_tools_right;
    b->SetBounds(x, 3, 24, 24);
    b->Visible = false;
    x += 28;
  }

  RichEdit_DatChkState = AlignControl<TRichEdit>(this, Panel_right, nullptr, alBottom);
  RichEdit_DatChkState->Height = 105;
  RichEdit_DatChkState->ReadOnly = true;
  RichEdit_DatChkState->Font->Name = L"Arial";

  Splitter_dat = AlignControl<TSplitter>(this, Panel_right, nullptr, alBottom);

  StringGrid_Dat = new TStringGrid(this);
  SetUpListGrid(StringGrid_Dat, Panel_right, kFileColumns, kFileWidths);
  StringGrid_Dat->OnDrawCell = Bind(this, &TForm_DrvDizObj::StringGrid_DatDrawCell);
  StringGrid_Dat->OnClick = Bind(this, &TForm_DrvDizObj::StringGrid_DatClick);
  StringGrid_Dat->OnDblClick = Bind(this, &TForm_DrvDizObj::StringGrid_DatDblClick);

  // Runs from FormShow to FormClose and keeps the send button in step with the link.
  Timer_chk = new TTimer(this, 2, false, Bind(this, &TForm_DrvDizObj::Timer_chkTimer));

  OpenDialog_open = new TOpenDialog(this);

  // Binding the handler does not run it; Vc2ShowParameterDictionary calls DoCreate after
  // construction for that.
  OnCreate = Bind(this, &TForm_DrvDizObj::FormCreate);
  OnShow = Bind(this, &TForm_DrvDizObj::FormShow);
  OnClose = Bind(this, &TForm_DrvDizObj::FormClose);
  OnDropFiles = Bind(this, &TForm_DrvDizObj::DropFiles);
}

// Repeats the clean-up of FormClose for a window deleted without being closed. The bar leaves the
// chain before it is deleted, so that a refresh of the main frame cannot reach a deleted bar.
TForm_DrvDizObj::~TForm_DrvDizObj() {
  Timer_chk->Enabled = false;
  StbarChainLeave(g_barChain, this);
  if (statusBar_) DeleteStbarx(statusBar_);
  // The global may already point to another window or be null, so it is cleared only when it is
  // still this one.
  if (Form_DrvDizObj == this) Form_DrvDizObj = nullptr;
}

// Does nothing when a bar exists, so a second call cannot create another or join the chain twice.
// The chain gets the address of the member, not the bar itself.
void TForm_DrvDizObj::FormCreate(TObject*) {
  if (statusBar_) return;
  statusBar_ = new Stbarx(PanelDrvTxtDizObj, DizStatusCells(), true);
  StbarChainJoin(g_barChain, this, &statusBar_);
}

void TForm_DrvDizObj::SetTexts() {
  Caption = Tx(kTxtCaption);
  Panel_search->Caption = Tx(kTxtSearch);
  BitBtnNext->Caption = Tx(kTxtNext);
  BitBtn_close->Caption = Tx(kTxtClose);
  BitBtn_invia->Caption = Tx(kTxtSend);
  StringGrid_Osc->Cells[0][0] = Tx(kTxtOscBlock);
  StringGrid_Osc->Cells[1][0] = Tx(kTxtPrintValue);
  for (int i = 0; i < DizOscFieldCount(); ++i) StringGrid_Osc->Cells[0][i + 1] = DizOscFieldName(i);
}

// Empties Entries and resets the grids before the file is loaded, since LoadCdiFile sets the rows
// of the file grid again. The oscilloscope values are filled in after SetTexts has written their
// names.
void TForm_DrvDizObj::FormShow(TObject*) {
  Form_DrvDizObj = this;
  BusColumn = 0;
  BitBtn_F1->Visible = false;
  BitBtn_F2->Visible = false;
  BitBtn_F3->Visible = false;
  Entries.clear();
  SetTexts();
  // Without a dictionary the count would be 1, the heading alone; the minimum of 2 keeps one blank
  // line.
  StringGrid_DrvDizObj->RowCount = std::max(2, DictRowCount() + 1);
  StringGrid_Dat->RowCount = 2;
  if (!FilePath.empty()) LoadCdiFile(FilePath);
  ShowOscSettings();
  UpdateSendButton();
  Timer_chk->Enabled = true;
}

// Stops the timer first, so that no tick comes while the window is taken down, then takes the bar
// out of the chain before deleting it.
void TForm_DrvDizObj::FormClose(TObject*, TCloseAction&) {
  Timer_chk->Enabled = false;
  Entries.clear();
  StbarChainLeave(g_barChain, this);
  if (statusBar_) DeleteStbarx(statusBar_);
}

// ---------------------------------------------------------------- dictionary

int TForm_DrvDizObj::DictRowCount() const { return static_cast<int>(DictKeys().size()); }

// Grid rows count from 1 below the heading: row 5 uses key 4, whose row member then leads to the
// line of the device table. The heading and rows past the end give null.
const VarDescriptor* TForm_DrvDizObj::DictRow(int gridRow) const {
  const auto& keys = DictKeys();
  if (gridRow < 1 || gridRow > static_cast<int>(keys.size())) return nullptr;
  return DevRow(DictActive().table, keys[gridRow - 1].row);
}

// The 0 for a row outside the list could also be a real address, so callers have to judge by
// DictRow whether the row exists.
uint32_t TForm_DrvDizObj::DictAddress(int gridRow) const {
  const auto& keys = DictKeys();
  if (gridRow < 1 || gridRow > static_cast<int>(keys.size())) return 0;
  return keys[gridRow - 1].key;
}

int TForm_DrvDizObj::FindKeyRow(uint32_t address) const {
  const auto& keys = DictKeys();
  // The binary search needs the keys in ascending order. It stops at the first entry with this
  // number, and the loop then walks through the duplicates, since an earlier one may not be a bus
  // address.
  auto it = std::lower_bound(keys.begin(), keys.end(), address,
                             [](const VarKeyEntry& e, uint32_t k) { return e.key < k; });
  // Only a register of the drive is found by its number.
  for (; it != keys.end() && it->key == address; ++it) {
    const VarDescriptor* d = DevRow(DictActive().table, it->row);
    if (d && VarKeyIsBusAddress(*d, kColModbus)) return static_cast<int>(it - keys.begin()) + 1;
  }
  return 0;
}

bool TForm_DrvDizObj::DictAddressShown(int gridRow) const {
  const VarDescriptor* d = DictRow(gridRow);
  return d && VarKeyIsBusAddress(*d, kColModbus);
}

// Looks for names that begin with the text, ignoring case, in the language of the user interface.
// A start below 1 is raised to 1; a start past the last row, an empty text or no match gives 0.
int TForm_DrvDizObj::FindNameRow(const UnicodeString& text, int from) const {
  if (text.empty()) return 0;
  const UnicodeString wanted = Lower(text);
  const int n = DictRowCount();
  for (int r = std::max(1, from); r <= n; ++r) {
    const VarDescriptor* d = DictRow(r);
    if (!d || !d->names) continue;
    const wchar_t* name = d->names[UiLang()];
    if (!name) continue;
    // rfind with position 0 can match only at the start of the name, so this tests the prefix
    // without scanning the rest.
    if (Lower(name).rfind(wanted, 0) == 0) return r;
  }
  return 0;
}

// Records the row in NextStart, so the next-match button goes on from the line after it. A row
// outside the grid, or the heading, changes nothing.
void TForm_DrvDizObj::SelectDictRow(int row) {
  if (row < 1 || row >= StringGrid_DrvDizObj->RowCount) return;
  StringGrid_DrvDizObj->Row = row;
  NextStart = row;
}

UnicodeString TForm_DrvDizObj::SearchText() const {
  UnicodeString s = Edit_search->Text;
  // Caps the text at 200 characters before either search uses it.
  if (s.size() > 200) s.resize(200);
  return s;
}

void TForm_DrvDizObj::Edit_searchChange(TObject*) {
  // A changed text starts afresh: if nothing matches now, the next-match button begins at row 1
  // again.
  NextStart = 0;
  const UnicodeString text = SearchText();
  if (text.empty()) return;
  uint32_t address = 0;
  // A text of hex digits is tried as an address first. "acc" reads as 0xACC, and if no register
  // has that number it is still searched as the beginning of a name.
  if (CdiParseHexText(text, address)) {
    if (const int r = FindKeyRow(address)) {
      SelectDictRow(r);
      return;
    }
  }
  if (const int r = FindNameRow(text, 1)) SelectDictRow(r);
}

void TForm_DrvDizObj::BitBtnNextClick(TObject*) {
  const UnicodeString text = SearchText();
  if (text.empty()) return;
  // After a hit in row 7 the search starts at row 8. When nothing follows, it wraps to row 1, and
  // a single match is thus found again. Addresses are not searched here.
  int r = FindNameRow(text, NextStart + 1);
  if (!r) r = FindNameRow(text, 1);
  if (r) SelectDictRow(r);
}

// Works out the content and colours of one cell without touching the canvas; DrawCell paints the
// result. Row 0 is the heading and column 0 the row number, and neither takes the selection
// colours.
DizCell TForm_DrvDizObj::DictionaryCell(int col, int row, bool selected) const {
  if (row == 0) {
    // The null entries are the headings that depend on the language, filled in just below.
    static const wchar_t* const kHead[kDictColumns] = {L"N°", L"Index", L"H/L", nullptr, nullptr,
                                                       L"Max", L"Min", nullptr, L"Write"};
    UnicodeString t = L"-";
    if (col == 3) t = Tx(kTxtPrintParamName);
    else if (col == 4) t = Tx(printline::kTxtType);
    else if (col == 7) t = Tx(kTxtPrintUnit);
    else if (col >= 0 && col < kDictColumns && kHead[col]) t = kHead[col];
    return HeadingCell(t);
  }
  if (col == 0) return RowNumberCell(row);
  DizCell c;
  const VarDescriptor* d = DictRow(row);
  const uint32_t address = DictAddress(row);
  const TColor text = selected ? clWhite : clBlack;
  c.Fill = selected ? clHighlight : clWhite;
  // A row without a variable, such as the blank line of an empty dictionary, keeps just its
  // background.
  if (!d) return c;
  switch (col) {
    case 1:
      PutText(c, DictAddressShown(row) ? HexCaption(address, 4) : UnicodeString(kNoBusAddressText), text, taRightJustify);
      // Only the index column carries the pair's fill and red box, and a selected line drops them
      // in favour of the highlight.
      if (!selected) {
        c.PairKind = CdiRegisterKind(*d);
        if (c.PairKind) c.Fill = kPairFill;
        // The cell above the first register closes the pair's box on top.
        if (c.PairKind == 0) {
          // Past the last row DictRow gives null, so the last line never gets this edge.
          const VarDescriptor* below = DictRow(row + 1);
          c.RedBottom = below && CdiRegisterKind(*below) == 1;
        }
      }
      break;
    case 2:
      AddPairParts(c, *d, selected, text);
      break;
    case 3:
      AddNameParts(c, d, address, selected, text);
      break;
    case 4:
      PutText(c, VarSigned(d->attr) ? L"I16" : L"U16", text, taCenter);
      break;
    case 5:
      PutText(c, LimitText(*d, d->max), text, taRightJustify);
      break;
    case 6:
      PutText(c, LimitText(*d, d->min), text, taRightJustify);
      break;
    case 7:
      PutText(c, CdiUnitText(d->unit, VarDecimals(d->attr)), text, taCenter);
      break;
    case 8:
      PutWriteCondition(c, CdiWriteCondition(*d), selected, text);
      break;
    default:
      break;
  }
  return c;
}

// Mirrors DictionaryCell for the loaded lines, with row r showing Entries[r - 1]. An entry may
// have no variable, so each column that needs one tests for it.
DizCell TForm_DrvDizObj::FileCell(int col, int row, bool selected) const {
  if (row == 0) {
    UnicodeString t = L"-";
    switch (col) {
      case 0: t = L"N°"; break;
      case 1: t = L"Index"; break;
      case 2: t = L"H/L"; break;
      case 3: t = Tx(kTxtPrintParamName); break;
      case 4: t = Tx(kTxtPrintValue); break;
      case 5: t = L"Write"; break;
      case 6: t = Tx(kTxtState); break;
      default: break;
    }
    return HeadingCell(t);
  }
  if (col == 0) return RowNumberCell(row);
  DizCell c;
  const TColor text = selected ? clWhite : clBlack;
  c.Fill = selected ? clHighlight : clWhite;
  // Every loaded line is drawn, also the only line of a one-line file.
  if (row > static_cast<int>(Entries.size())) return c;
  const CdiEntry& e = Entries[row - 1];
  switch (col) {
    case 1:
      PutText(c, HexCaption(e.index, 4), text, taRightJustify);
      break;
    case 2:
      if (e.var) AddPairParts(c, *e.var, selected, text);
      break;
    case 3:
      AddNameParts(c, e.var, e.index, selected, text);
      break;
    case 4:
      PutText(c, std::to_wstring(e.value), text, taRightJustify);
      break;
    case 5:
      // A line with an unknown register is shown with condition 0.
      PutWriteCondition(c, e.var ? CdiWriteCondition(*e.var) : 0, selected, text);
      break;
    case 6:
      // Any flag set by the check makes the line an error; the reasons are listed by
      // ShowCdiLineState for the selected line.
      if (e.flags) c.Parts.push_back({Tx(kTxtError), selected ? text : clRed, true});
      else c.Parts.push_back({L"Ok", selected ? text : clGreen, false});
      c.Align = taRightJustify;
      break;
    default:
      break;
  }
  return c;
}

// Goes over the parts twice: the total width must be known before a centred or right-aligned text
// can start, and each part has to be measured in its own style, since bold text is wider.
void TForm_DrvDizObj::DrawCell(TStringGrid* grid, const DizCell& c, const TRect& rect) {
  TCanvas* cv = grid->Canvas;
  cv->Brush->Color = c.Fill;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  cv->Font->Name = L"Arial";
  cv->Font->Height = -11;
  int width = 0;
  for (const DizCellPart& p : c.Parts) {
    cv->Font->Style = p.Bold ? (TFontStyles() << fsBold) : TFontStyles();
    width += cv->TextWidth(p.Text);
  }
  // In a cell from 0 to 40 with 16 pixels of text, left alignment starts at 2, right alignment at
  // 40 - 3 - 16 = 21 and centring at 12.
  int x = rect.Left + 2;
  if (c.Align == taRightJustify) x = rect.Right - 3 - width;
  else if (c.Align == taCenter) x = rect.Left + (rect.Right - rect.Left - width) / 2;
  const int h = cv->TextHeight(L"0");
  const int y = rect.Top + (rect.Bottom - rect.Top - h) / 2;
  for (const DizCellPart& p : c.Parts) {
    cv->Font->Style = p.Bold ? (TFontStyles() << fsBold) : TFontStyles();
    cv->Font->Color = p.Colour;
    cv->TextRect(rect, x, y, p.Text);
    // Advances by the width in the style just set, so the parts join without gaps.
    x += cv->TextWidth(p.Text);
  }
  cv->Pen->Color = clRed;
  // Right and Bottom lie just outside the cell, hence the - 1. Kind 1 draws the top edge and any
  // other kind the bottom one, so two rows in succession form one closed box.
  if (c.PairKind) {
    cv->MoveTo(rect.Left, rect.Top);
    cv->LineTo(rect.Left, rect.Bottom);
    cv->MoveTo(rect.Right - 1, rect.Top);
    cv->LineTo(rect.Right - 1, rect.Bottom);
    if (c.PairKind == 1) {
      cv->MoveTo(rect.Left, rect.Top);
      cv->LineTo(rect.Right, rect.Top);
    } else {
      cv->MoveTo(rect.Left, rect.Bottom - 1);
      cv->LineTo(rect.Right, rect.Bottom - 1);
    }
  }
  // Kept apart from PairKind because the cell that has this edge belongs to no pair itself; it
  // only borders the box below.
  if (c.RedBottom) {
    cv->MoveTo(rect.Left, rect.Bottom - 1);
    cv->LineTo(rect.Right, rect.Bottom - 1);
  }
}

void TForm_DrvDizObj::StringGrid_DrvDizObjDrawCell(TObject*, int col, int row, const TRect& rect,
                                                   TGridDrawState state) {
  // Heading and row-number cells are fixed and never count as selected, even on the current line.
  const bool selected = row > 0 && row == StringGrid_DrvDizObj->Row && !state.Contains(gdFixed);
  DrawCell(StringGrid_DrvDizObj, DictionaryCell(col, row, selected), rect);
}

void TForm_DrvDizObj::StringGrid_DatDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState state) {
  const bool selected = row > 0 && row == StringGrid_Dat->Row && !state.Contains(gdFixed);
  DrawCell(StringGrid_Dat, FileCell(col, row, selected), rect);
}

// ---------------------------------------------------------------- file

void TForm_DrvDizObj::LoadCdiFile(const UnicodeString& path) {
  // A folder, pipe or device named like the file goes on, to be refused as
  // unreadable without being opened.
  if (!PathExists(path)) return;
  // Reached only when the path exists, so a missing file leaves the present list as it was. From
  // here on the old lines are gone, even if the new file turns out to be unreadable.
  Entries.clear();
  StringGrid_Dat->RowCount = 2;
  RichEdit_DatChkState->Lines->Clear();
  std::vector<CdiLine> lines;
  const CdiRead read = CdiReadFile(path, lines);
  // Only an unreadable file is reported with its path; every other failure gets the corrupt-data
  // message.
  if (read != CdiRead::Lines) {
    const UnicodeString text = read == CdiRead::Unreadable ? UnicodeString(Tx(kTxtUnreadable)) + L": " + path
                                                           : UnicodeString(LangText(TXT_DATI_CORROTTI));
    Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    StringGrid_Dat->Invalidate();
    return;
  }
  CheckCdiData(lines);
  if (!Entries.empty()) {
    BusColumn = 0;
    // The row count has to grow before a row is selected, and ShowCdiLineState reads that
    // selection to describe the first line.
    StringGrid_Dat->RowCount = static_cast<int>(Entries.size()) + 1;
    StringGrid_Dat->Row = 1;
    ShowCdiLineState();
  }
  StringGrid_Dat->Invalidate();
  // A file in the drive's own numbering may name registers our tables do not
  // give (or give only a number of ours to): one report, the lines stay.
  const CdiUnknownSummary unknown = CdiUnknownRegisters(Entries);
  if (unknown.count > 0)
    Application->MessageBox(CdiUnknownReportText(unknown), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
}

// Replaces Entries as a whole. Without an active dictionary index the key list passed here is
// empty.
void TForm_DrvDizObj::CheckCdiData(const std::vector<CdiLine>& lines) {
  Entries = CdiCheckLines(lines, DictActive().table, DictKeys());
}

// Clears the text first, so a row without an entry leaves the box empty. The colour is set before
// the lines are added, because it applies to the text that follows.
void TForm_DrvDizObj::ShowCdiLineState() {
  const int r = StringGrid_Dat->Row;
  RichEdit_DatChkState->Lines->Clear();
  if (r < 1 || r > static_cast<int>(Entries.size())) return;
  const CdiStateText s = CdiLineState(Entries[r - 1]);
  RichEdit_DatChkState->SelAttributes->Color = s.error ? clRed : clGreen;
  for (const UnicodeString& line : s.lines) RichEdit_DatChkState->Lines->Add(line);
}

void TForm_DrvDizObj::StringGrid_DatClick(TObject*) { ShowCdiLineState(); }

void TForm_DrvDizObj::StringGrid_DatDblClick(TObject*) {
  const int r = StringGrid_Dat->Row;
  if (r < 1 || r > static_cast<int>(Entries.size())) return;
  const CdiEntry& e = Entries[r - 1];
  // A line whose index could not be parsed or is unknown has no dictionary row to jump to.
  if (e.flags & (kCdiIndexSyntax | kCdiIndexUnknown)) return;
  if (const int row = FindKeyRow(e.index)) SelectDictRow(row);
}

void TForm_DrvDizObj::BitBtn3Click(TObject*) {
  OpenDialog_open->Filter = L"(*.cdi)|*.cdi";
  OpenDialog_open->DefaultExt = L"cdi";
  // A cancelled dialog leaves the loaded list alone.
  if (OpenDialog_open->Execute()) LoadCdiFile(OpenDialog_open->FileName);
}

// Loads the first dropped file that ends in .cdi, in either case, and ignores the others; if none
// fits, nothing happens and the window does not come forward.
void TForm_DrvDizObj::DropFiles(TObject*, const std::vector<UnicodeString>& files) {
  for (const UnicodeString& f : files) {
    const std::size_t dot = f.rfind(L'.');
    if (dot == UnicodeString::npos || Lower(f.substr(dot)) != L".cdi") continue;
    BringToFront();
    LoadCdiFile(f);
    return;
  }
}

// ---------------------------------------------------------------- send

bool TForm_DrvDizObj::NeedsDriveDisabled() const { return CdiNeedsDriveDisabled(Entries); }

// Called at each timer tick, so the button is touched only when the link state has really changed.
void TForm_DrvDizObj::UpdateSendButton() {
  const bool ready = CdiHost().linkReady();
  if (BitBtn_invia->Enabled != ready) BitBtn_invia->Enabled = ready;
}

void TForm_DrvDizObj::Timer_chkTimer(TObject*) { UpdateSendButton(); }

// The file's lines go first. The oscilloscope part depends only on its own edit mark, so edited
// settings are taken even when no file is loaded.
void TForm_DrvDizObj::BitBtn_inviaClick(TObject*) {
  CdiSendEntries(Entries);
  if (OscEdited) TakeOscSettings();
}

// ---------------------------------------------------------------- oscilloscope settings

void TForm_DrvDizObj::ShowOscSettings() {
  // Refreshes the block from the current settings before the texts are made from it; any text
  // typed but not yet taken is overwritten, which is why the edit mark is cleared too.
  OscCopySettingsToBlock(_VC2.Vc2OscSettingsBlock);
  OscEdited = false;
  for (int i = 0; i < DizOscFieldCount(); ++i) StringGrid_Osc->Cells[1][i + 1] = DizOscFieldText(i);
}

void TForm_DrvDizObj::StringGrid_OscSetEditText(TObject*, int col, int row, const UnicodeString&) {
  // Called on every key: the texts are read when "Send" is pressed.
  if (col == 1 && row >= 1 && row <= DizOscFieldCount()) OscEdited = true;
}

void TForm_DrvDizObj::TakeOscSettings() {
  OscEdited = false;
  bool stored = false;
  // A text that is no value of its field leaves the block as it was; the
  // list shows the block again afterwards.
  for (int i = 0; i < DizOscFieldCount(); ++i) {
    // Compares the text with the field's own form, so untouched rows are skipped. One valid change
    // is enough to set stored, and a refused text in another row does not hold it back.
    const UnicodeString typed = StringGrid_Osc->Cells[1][i + 1];
    if (typed != DizOscFieldText(i) && DizOscFieldStore(i, typed)) stored = true;
  }
  // Nothing usable was typed: the list is restored and the running oscilloscope is not disturbed.
  if (!stored) {
    ShowOscSettings();
    return;
  }
  // The block goes into the live settings first, since the validation below works on those. The
  // closing ShowOscSettings copies them back, so values corrected on the way appear in the list.
  OscTakeSettingsFromBlock(_VC2.Vc2OscSettingsBlock);
  // Typed values may name a time base or buffer the line does not have.
  OscValidateChannelConfig(_OscxVar.LiveConfig, OscCurrentLine());
  OscxSendStop();
  // The hook is optional and is called only after the new settings have been validated.
  if (g_Vc2FrameServices.OscSettingsTaken) g_Vc2FrameServices.OscSettingsTaken();
  ShowOscSettings();
}

// ---------------------------------------------------------------- service

void Vc2ShowParameterDictionary() {
  auto* form = new TForm_DrvDizObj(Application);
  // The pending path is handed over once and then cleared, so the next opening does not load the
  // same file again.
  form->FilePath = _VxCm._DrvAfeCm.Vc2PendingFilePath;
  _VxCm._DrvAfeCm.Vc2PendingFilePath.clear();
  Form_DrvDizObj = form;
  // Creates the status bar through FormCreate, which has to happen before the window is shown.
  form->DoCreate();
  // Returns only when the window is closed, so the form can be deleted here; the global is cleared
  // first so that it never points to a deleted window.
  form->ShowModal();
  Form_DrvDizObj = nullptr;
  delete form;
}

// Has to run before the main frame uses this hook, as the window is opened through it.
void Vc2InstallParameterDictionary() { g_Vc2FrameServices.ShowParameterDictionary = &Vc2ShowParameterDictionary; }
