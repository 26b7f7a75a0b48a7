/*
 * Runs the modal dialog that edits the two id lists of a map record. The constructor copies the
 * record out of the line's image into a model, and from then on the click handlers change only
 * that model. After a change they refresh in a fixed order: candidates, then length, then grids,
 * because the grids are filled from the candidate vectors. Nothing reaches the image until the
 * send button is pressed, or until closing on an offline view that asks for it. For view 0,
 * sending also passes the stored record to the drive in four writes.
 */
#include "pages/fieldbus/maps/TelegramMapEditor.h"

#include <cstring>
#include <mutex>
#include <string>

#include "core/DevDict.h"
#include "core/UiHooks.h"
#include "core/forms/WindowParts.h"
#include "core/forms/WindowTexts.h"
#include "pages/fieldbus/maps/TelegramMapPage.h"

#include "pages/FieldBusTexts.h"
#include "pages/TreeCaptionTexts.h"

// Doubles as the guard against a second editor: ShowTelegramMapEditor returns at once while this
// is set.
TTelegramMapEditor* TelegramMapEditorShown = nullptr;

namespace {

const LangText4 kTxtSet = fieldbustext::kMapReferences;
const LangText4 kTxtAct = fieldbustext::kMapActualValues;
const LangText4 kTxtLength = {{L"Lunghezza", L"Lenght", L"Longueur", L"长度"}};
const LangText4 kTxtClose = windowtext::kClose;
const LangText4 kTxtSend = {{L"Invia", L"Send", L"Envoyer", L"发送"}};
const LangText4 kTxtLoadDefault = {{L"Carica Default", L"Load Default", L"Charger Défaut", L"加载默认值"}};
const LangText4 kTxtName = {{L"Nome parametro", L"Parameter name", L"Nom paramètre", L"参数名称"}};
const LangText4 kTxtSize = {{L"Len", L"size", L"taille", L"长度"}};
const LangText4 kTxtOverflow = {{L"Buf overflow", L"Buf overflow", L"Dépassement tampon", L"缓冲区溢出"}};
// The drive stopped answering before it took every write of the send.
const LangText4 kTxtNotStored = {{L"Il drive non risponde: la mappatura potrebbe non essere memorizzata.",
                                  L"The drive does not answer: the map may not be stored.",
                                  L"Le variateur ne répond pas : le mappage n'est peut-être pas enregistré.",
                                  L"驱动器无应答：映射可能未被保存。"}};

const VarDescriptor* RowOf(const MapEditorSetup& s, int row) { return DevRow(&s.config.dict.table(), row); }

// The row's name as the setup gives it, or its own in the UI language.
UnicodeString NameOf(const MapEditorSetup& s, int list, int row, bool candidates) {
  // A name function in the setup takes precedence even when it returns an empty text; the row's
  // own names serve only when there is no such function. The mask keeps the language index within
  // 0 to 3, and a row without names gives an empty string.
  if (s.name) return s.name(list, row, candidates);
  const VarDescriptor* d = RowOf(s, row);
  const wchar_t* n = d && d->names ? d->names[UiLang() & 3] : nullptr;
  return n ? UnicodeString(n) : UnicodeString();
}

// Column 1 of an id: the setup's text for an id the dictionary knows, the
// decimal value otherwise.
UnicodeString IdCell(const MapEditorSetup& s, uint16_t id, bool known) {
  // An empty slot therefore shows "0", and an id the dictionary lacks shows its plain number even
  // when the setup formats ids.
  return known && s.idText ? UnicodeString(s.idText(id)) : UnicodeString(std::to_wstring(id));
}

TPanel* Panel(TComponent* owner, TWinControl* parent, TAlign align, int size) {
  return NewAlignedPanel(owner, parent, align, size, bvNone);
}

TBitBtn* Button(TComponent* owner, TWinControl* parent, int left, int top, int width, const wchar_t* glyph) {
  auto* b = new TBitBtn(owner);
  b->Parent = parent;
  b->SetBounds(left, top, width, 26);
  b->Caption = glyph;
  return b;
}

}  // namespace

// Touches only the fields that depend on the map type. The line, the view, writeRange, waitQueue
// and sendAllowed stay as the caller set them, so they may be filled before or after this call.
// With storeOnClose false, an offline edit is dropped when the window closes without a send.
void UseEipAssemblyMap(MapEditorSetup& setup, const EipMapLine& line, uint32_t recordOffset) {
  setup.config = EipAssemblyMapConfig(line);
  setup.recordOffset = recordOffset;
  setup.storeOnClose = false;
  setup.name = nullptr;
  setup.caption = kCustomMapTitle;
  setup.idHeader = L"Cl/Ist/Att";
  setup.idText = &EipIdText;
  setup.firstNumber[kMapSetList] = 0;
  setup.firstNumber[kMapActList] = 0;
}

// Builds the controls without captions and loads the working copy; captions, candidates and cell
// texts follow in FormShow. The setup is copied into the form, but the line and the texts it
// points to must outlive the window.
TTelegramMapEditor::TTelegramMapEditor(TComponent* owner, const MapEditorSetup& setup)
    : TForm(owner), setup_(setup), model_(setup.config) {
  Name = L"TelegramMapEditor";
  ClientWidth = 796;
  ClientHeight = 666;
  FormStyle = fsStayOnTop;
  Position = poScreenCenter;
  BorderStyle = bsSizeToolWin;
  Panel_tools = Panel(this, this, alTop, 34);
  BitBtn_close = Button(this, Panel_tools, 4, 4, 90, L"");
  BitBtn_close->OnClick = Bind(this, &TTelegramMapEditor::BitBtn_closeClick);
  BitBtn_invia = Button(this, Panel_tools, 100, 4, 90, L"");
  BitBtn_invia->OnClick = Bind(this, &TTelegramMapEditor::BitBtn_inviaClick);
  TPanel* body = Panel(this, this, alClient, 0);
  // The actual-value list is docked to the bottom first, then the splitter above it. The set-point
  // list comes last and is switched to alClient, so that it takes the remaining height and gives
  // way when the splitter is dragged.
  BuildList(kMapActList, body);
  Splitter = new TSplitter(this);
  Splitter->Parent = body;
  Splitter->Align = alBottom;
  Splitter->Height = 4;
  BuildList(kMapSetList, body);
  List[kMapSetList].Group->Align = alClient;
  Timer_com = new TTimer(this, 10, true, Bind(this, &TTelegramMapEditor::Timer_comTimer));
  OnShow = Bind(this, &TTelegramMapEditor::FormShow);
  OnClose = Bind(this, &TTelegramMapEditor::FormClose);

  // The working copy; the model's opening rules apply (defaults, an unknown
  // first id, counts from the used slots).
  uint8_t record[kMapRecordBytes];
  {
    // The lock covers just the copy into a local buffer. The model then loads from that buffer, so
    // a later change of the image cannot disturb an edit in progress.
    std::lock_guard<std::mutex> lk(setup_.line->lock());
    std::memcpy(record, setup_.line->image(setup_.view) + setup_.recordOffset, kMapRecordBytes);
  }
  model_.Load(record);
}

// The pointer is cleared only if it still names this form, so destroying one editor cannot hide
// another.
TTelegramMapEditor::~TTelegramMapEditor() {
  Timer_com->Enabled = false;
  if (TelegramMapEditorShown == this) TelegramMapEditorShown = nullptr;
}

// Creates one list's controls; `list` is captured by value in each handler, so both lists share
// the same click and draw methods. It runs before the model has loaded a record, so HasDefaults
// must depend on the configuration alone.
void TTelegramMapEditor::BuildList(int list, TWinControl* parent) {
  ListControls& c = List[list];
  c.Group = new TGroupBox(this);
  c.Group->Parent = parent;
  c.Group->Align = alBottom;
  c.Group->Height = 310;
  c.AllPar = NewMapGrid(this, c.Group, alLeft, 362, 230);
  TPanel* column = Panel(this, c.Group, alLeft, 40);
  c.Right = Button(this, column, 4, 120, 32, L">");
  c.Right->OnClick = [this, list](TObject*) { AddClick(list); };
  TPanel* side = Panel(this, c.Group, alClient, 0);
  TPanel* tools = Panel(this, side, alTop, 32);
  int x = 2;
  c.Def = nullptr;
  // The default button shifts the others by 36 pixels: up, down and remove stand at 38, 74 and 110
  // with it, and at 2, 38 and 74 without it.
  if (model_.HasDefaults()) {
    c.Def = Button(this, tools, x, 2, 32, L"D");
    c.Def->ShowHint = true;
    c.Def->OnClick = [this, list](TObject*) { DefClick(list); };
    x += 36;
  }
  c.Up = Button(this, tools, x, 2, 32, L"\u25B2");
  c.Up->OnClick = [this, list](TObject*) { UpClick(list); };
  c.Dw = Button(this, tools, x + 36, 2, 32, L"\u25BC");
  c.Dw->OnClick = [this, list](TObject*) { DwClick(list); };
  c.Canc = Button(this, tools, x + 72, 2, 32, L"X");
  c.Canc->OnClick = [this, list](TObject*) { CancClick(list); };
  c.LenStr = Panel(this, side, alTop, 26);
  c.LenStr->Alignment = taLeftJustify;
  // The length box at the row's end keeps off the group's frame.
  c.LenStr->Padding->Right = 2;
  c.LenDat = Panel(this, c.LenStr, alRight, 60);
  c.LenDat->BevelOuter = bvLowered;
  c.LenMax = Panel(this, c.LenStr, alRight, 80);
  c.MapPar = NewMapGrid(this, side, alClient, 0, 230);
  // One header row plus one row per slot; this count stays fixed, as unused slots are shown too.
  c.MapPar->RowCount = kMapSlots + 1;
  c.AllPar->OnDrawCell = [this, list](TObject*, int col, int row, const TRect& r, TGridDrawState st) {
    DrawCell(list, false, col, row, r, st);
  };
  c.MapPar->OnDrawCell = [this, list](TObject*, int col, int row, const TRect& r, TGridDrawState st) {
    DrawCell(list, true, col, row, r, st);
  };
}

// The candidates must be built before FillGrids reads them. Setting ready_ lets DrawCell paint;
// before that it returns at once.
void TTelegramMapEditor::FormShow(TObject*) {
  TelegramMapEditorShown = this;
  Caption = Tx(setup_.caption);
  List[kMapSetList].Group->Caption = Tx(kTxtSet);
  List[kMapActList].Group->Caption = Tx(kTxtAct);
  for (ListControls& c : List) {
    c.LenStr->Caption = Tx(kTxtLength);
    if (c.Def) c.Def->Hint = Tx(kTxtLoadDefault);
  }
  BitBtn_close->Caption = Tx(kTxtClose);
  BitBtn_invia->Caption = Tx(kTxtSend);
  BuildParamLists();
  ready_ = true;
  for (int list = 0; list < 2; ++list) {
    ShowLength(list);
    FillGrids(list);
  }
  UpdateSendButton();
}

// With view 0, or without storeOnClose, edits that were not sent are lost here together with the
// model.
void TTelegramMapEditor::FormClose(TObject*, TCloseAction&) {
  Timer_com->Enabled = false;
  // An offline edit of a map that keeps it survives closing without send.
  if (setup_.storeOnClose && setup_.view == 1) {
    std::lock_guard<std::mutex> lk(setup_.line->lock());
    model_.Store(setup_.line->image(1) + setup_.recordOffset);
  }
}

// Each candidate carries the `mapped` flag that DrawCell shows in bold blue, so this has to run
// again after any change to which ids are mapped.
void TTelegramMapEditor::BuildParamLists() {
  for (int list = 0; list < 2; ++list) candidates_[list] = model_.Candidates(list);
}

void TTelegramMapEditor::ShowLength(int list) {
  List[list].LenDat->Caption = std::to_wstring(model_.Bytes(list));
  List[list].LenMax->Caption = L"Max: " + std::to_wstring(model_.MaxBytes(list));
}

void TTelegramMapEditor::FillGrids(int list) {
  ListControls& c = List[list];
  const std::vector<MapCandidate>& cand = candidates_[list];
  // The grid needs one row below its fixed header, so an empty list still gets 2 rows; 5
  // candidates give 6.
  c.AllPar->RowCount = static_cast<int>(cand.size()) + 1 < 2 ? 2 : static_cast<int>(cand.size()) + 1;
  for (TStringGrid* g : {c.AllPar, c.MapPar}) {
    g->Cells[0][0] = L"N°";
    g->Cells[1][0] = setup_.idHeader;
    g->Cells[2][0] = Tx(kTxtName);
    g->Cells[3][0] = Tx(kTxtSize);
  }
  for (size_t i = 0; i < cand.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    c.AllPar->Cells[0][r] = std::to_wstring(r);
    c.AllPar->Cells[1][r] = IdCell(setup_, cand[i].id, true);
    c.AllPar->Cells[2][r] = NameOf(setup_, list, cand[i].row, true);
    c.AllPar->Cells[3][r] = std::to_wstring(cand[i].size);
  }
  for (int slot = 0; slot < kMapSlots; ++slot) {
    const int r = slot + 1;
    const uint16_t id = model_.Id(list, slot);
    const int row = model_.RowOf(id);
    // The number shown is the slot plus the list's first number: with the setup's default of 1 for
    // the actual-value list, slot 0 shows as 1.
    c.MapPar->Cells[0][r] = std::to_wstring(slot + setup_.firstNumber[list]);
    const VarDescriptor* d = row < 0 ? nullptr : RowOf(setup_, row);
    c.MapPar->Cells[1][r] = IdCell(setup_, id, d != nullptr);
    // The setup's name function is asked only for a row that has names of its own; otherwise the
    // cell shows dashes.
    c.MapPar->Cells[2][r] = d && d->names ? NameOf(setup_, list, row, false) : UnicodeString(L"---");
    c.MapPar->Cells[3][r] = d ? std::to_wstring(VarSize(d->attr)) : UnicodeString(L"---");
  }
  // The widths are fitted last because they are measured from the texts just filled in.
  FitMapIdColumn(c.AllPar);
  FitMapIdColumn(c.MapPar);
  c.AllPar->Invalidate();
  c.MapPar->Invalidate();
}

// The grids have default drawing switched off, so background, selection and text all come from
// here. Fixed cells are centred, the id and size columns are right-aligned and the name is
// left-aligned.
void TTelegramMapEditor::DrawCell(int list, bool map, int col, int row, const TRect& rect, TGridDrawState state) {
  if (!ready_) return;
  TStringGrid* g = map ? List[list].MapPar : List[list].AllPar;
  TCanvas* cv = g->Canvas;
  const bool selected = row >= 1 && row == g->Row();
  const bool fixed = row == 0 || col == 0;
  cv->Brush->Style = bsSolid;
  cv->Brush->Color = fixed ? clBtnFace : (selected ? clHighlight : clWhite);
  cv->FillRect(rect);
  cv->Font->Name = L"Arial";
  cv->Font->Height = -13;
  TFontStyles style;
  TColor colour = clBlack;
  bool centred = fixed;
  bool right = col == 1 || col == 3;
  if (row == 0) {
    style = TFontStyles() << fsBold;
    colour = clBlue;
  } else if (col == 0) {
    colour = clNavy;
  } else {
    const size_t i = static_cast<size_t>(row - 1);
    // The bounds check covers the spare row of an empty candidate list. A selected row turns white
    // afterwards but keeps the bold style, so a mapped id can still be told apart.
    if (!map && i < candidates_[list].size() && candidates_[list][i].mapped) {
      style = TFontStyles() << fsBold;
      colour = clBlue;
    }
    if (selected) colour = clWhite;
  }
  (void)state;
  cv->Font->Style = style;
  cv->Font->Color = colour;
  const UnicodeString text = g->Cells[col][row];
  const int h = cv->TextHeight(text);
  // Centres the text vertically: in an 18-pixel row, text 14 pixels high starts 2 pixels below the
  // top.
  const int y = rect.Top + (rect.Bottom - rect.Top - h) / 2;
  int x = rect.Left + 2;
  if (centred)
    x = rect.Left + (rect.Right - rect.Left - cv->TextWidth(text)) / 2;
  else if (right)
    x = rect.Right - 3 - cv->TextWidth(text);
  cv->TextRect(rect, x, y, text);
}

// Adds the selected candidate at the slot selected in the map grid. Grid rows count from 1 and
// candidates and slots from 0, hence the offsets by one.
void TTelegramMapEditor::AddClick(int list) {
  ListControls& c = List[list];
  const int i = c.AllPar->Row() - 1;
  int p = c.MapPar->Row() - 1;
  // This refers to the member vector that BuildParamLists replaces below, so it must not be used
  // after that call.
  const std::vector<MapCandidate>& cand = candidates_[list];
  if (i < 0 || p < 0 || static_cast<size_t>(i) >= cand.size()) return;
  // Only a successful add reaches the refresh. An overflow shows the byte limit if the model tells
  // it for this list; the other results end silently.
  switch (model_.Add(list, cand[static_cast<size_t>(i)].id, p)) {
    case MapAddResult::Added: break;
    case MapAddResult::Overflow:
      if (TelegramMapModel::TellsOverflow(list))
        CoreMessageBox(UnicodeString(Tx(kTxtOverflow)) + L", Max: " + std::to_wstring(model_.MaxBytes(list)),
                       LangText(TXT_ATTENZIONE), kMbOk);
      return;
    default: return;
  }
  BuildParamLists();
  ShowLength(list);
  FillGrids(list);
  c.MapPar->Row = p + 1;
}

// A move refreshes neither candidates nor length, which relies on the model merely reordering the
// ids. The selection follows the entry to the slot returned; a negative result leaves it where it
// is.
void TTelegramMapEditor::UpClick(int list) {
  ListControls& c = List[list];
  const int next = model_.MoveUp(list, c.MapPar->Row() - 1);
  FillGrids(list);
  if (next >= 0) c.MapPar->Row = next + 1;
}

void TTelegramMapEditor::DwClick(int list) {
  ListControls& c = List[list];
  const int next = model_.MoveDown(list, c.MapPar->Row() - 1);
  FillGrids(list);
  if (next >= 0) c.MapPar->Row = next + 1;
}

// A refused removal leaves the grids as they are.
void TTelegramMapEditor::CancClick(int list) {
  if (!model_.Remove(list, List[list].MapPar->Row() - 1)) return;
  BuildParamLists();
  ShowLength(list);
  FillGrids(list);
}

// Replaces the one list after a confirmation; any answer but yes keeps the working copy.
void TTelegramMapEditor::DefClick(int list) {
  if (!model_.HasDefaults()) return;
  if (CoreMessageBox(UnicodeString(Tx(kTxtLoadDefault)) + L"?", LangText(TXT_ATTENZIONE), kMbYesNo | kMbIconQuestion) !=
      kIdYes)
    return;
  model_.LoadDefault(list);
  BuildParamLists();
  ShowLength(list);
  FillGrids(list);
}

// The image is updated first because the writes are given addresses inside it, not the model's
// data. A view 0 setup must therefore supply writeRange, while sendAllowed and waitQueue may be
// null.
void TTelegramMapEditor::BitBtn_inviaClick(TObject*) {
  uint8_t* image = setup_.line->image(setup_.view) + setup_.recordOffset;
  {
    std::lock_guard<std::mutex> lk(setup_.line->lock());
    model_.Store(image);
  }
  // The offline copy is only stored.
  if (setup_.view != 0) return;
  // A refusal here comes after the store, so the image already holds the new map although nothing
  // was sent.
  if (setup_.sendAllowed && !setup_.sendAllowed()) return;
  // Each list's ids go out before its count. With 24 slots that is 48 bytes from offset 0, the
  // count at 96, 48 bytes from offset 48, and the count at 98.
  setup_.writeRange(image, 2 * kMapSlots);
  setup_.line->send(image + 4 * kMapSlots);
  setup_.writeRange(image + 2 * kMapSlots, 2 * kMapSlots);
  setup_.line->send(image + 4 * kMapSlots + 2);
  // The window stays open after a failed wait, and both the working copy and the image keep the
  // edit, so the user can send again.
  if (setup_.waitQueue && !setup_.waitQueue(1))
    CoreMessageBox(Tx(kTxtNotStored), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
}

void TTelegramMapEditor::BitBtn_closeClick(TObject*) { Close(); }

void TTelegramMapEditor::Timer_comTimer(TObject*) { UpdateSendButton(); }

// Called from the timer because the drive's readiness can change while the window is open. The
// button is written only when its state differs, which avoids setting it on every tick.
void TTelegramMapEditor::UpdateSendButton() {
  // The offline copy needs no drive to store into.
  const bool on = setup_.view != 0 || !setup_.sendAllowed || setup_.sendAllowed();
  if (BitBtn_invia->Enabled() != on) BitBtn_invia->Enabled = on;
}

// Returns only after the window has closed, so FormClose has already stored any offline edit when
// the form is deleted. The pointer is set before ShowModal, so a call arriving while the window is
// open finds it and does nothing.
void ShowTelegramMapEditor(const MapEditorSetup& setup) {
  if (TelegramMapEditorShown) return;
  auto* f = new TTelegramMapEditor(Application, setup);
  TelegramMapEditorShown = f;
  f->ShowModal();
  delete f;
  TelegramMapEditorShown = nullptr;
}
