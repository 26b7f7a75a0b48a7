/*
 * Builds and runs the window that edits the offline image of a line, either all of it or just its
 * motor block. The parameter pages change the image itself; the window works on locked copies
 * taken by Data() and put back by PutData(). FormShow takes a snapshot and starts the timer, which
 * compares the image with it and switches the save and send controls. Default, open, save and
 * close go through the save question and end in MarkDataSaved(), which takes a new snapshot. The
 * status painters receive no window, so they find the current one through a file-level pointer
 * that the constructor and FormShow set and the destructor clears.
 */
#include "core/forms/OfflineDataForm.h"

#include <cstring>
#include <cwctype>
#include <mutex>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/Stbar.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/FrameGlyphs.h"
#include "core/forms/WindowParts.h"
#include "core/forms/WindowTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "platform/sys/Files.h"

// The texts the offline data windows share (and a line's own motor editor).
namespace offlinetext {
// Each text holds Italian, English, French and Chinese in this order; a new text must fill all
// four places the same way.
const LangText4 kTxtFile = {{L"File", L"File", L"Fichier", L"文件"}};
const LangText4 kTxtNew = {{L"Nuovo", L"New", L"Nouveau", L"新建"}};
const LangText4 kTxtOpen = tooltext::kOpen;
const LangText4 kTxtSave = {{L"Salva", L"Save", L"Enregistrer", L"保存"}};
const LangText4 kTxtSaveAs = {{L"Salva con Nome", L"Save as", L"Enregistrer sous", L"另存为"}};
const LangText4 kTxtClose = windowtext::kClose;
const LangText4 kTxtHintMotorDefault = {{L"Carica i dati motore default", L"Load the default motor",
                                         L"Charger le moteur par défaut", L"加载默认电机数据"}};
const LangText4 kTxtHintMotorOpen = {{L"Carica i dati motore da file", L"Load the motor data from file",
                                      L"Charger les données moteur du fichier", L"从文件加载电机数据"}};
const LangText4 kTxtHintMotorSave = tooltext::kSaveTheMotorDataOnFile;
const LangText4 kTxtModified = {{L"Modificato", L"Modified", L"Modifié", L"已修改"}};
const LangText4 kTxtAskSaveNew = {{L"Vuoi Salvare i  Dati su File ?", L"Do you want to save Data on File ?",
                                   L"Voulez-vous enregistrer les données dans un fichier ?", L"是否将数据保存到文件？"}};
// The file name and " ?" are appended when the question is asked, which is why every language ends
// in a colon and a space.
const LangText4 kTxtAskSaveChanges = {{L"Vuoi Salvare le Modifiche al File : ", L"Do you want to save changes on File : ",
                                       L"Voulez-vous enregistrer les modifications du fichier : ",
                                       L"是否保存对文件的修改: "}};
// Kept without punctuation because AskSetDefaults() adds " ?" to it, as SayDone() adds " !" to the
// notice that follows.
const LangText4 kTxtSetDefault = {{L"Impostare Dati Default", L"Default Data Set", L"Définir les données par défaut",
                                   L"设置默认数据"}};
const LangText4 kTxtDefaultSet = {{L"Dati Default Impostati", L"Default Data Set", L"Données par défaut définies",
                                   L"已设置默认数据"}};
const LangText4 kTxtLoaded = {{L"Dati Caricati", L"Data Loaded", L"Données chargées", L"数据已加载"}};
const LangText4 kTxtSaved = {{L"Dati Salvati", L"Data Saved", L"Données Enregistrées", L"保存数据"}};
const LangText4 kTxtMotorData = {{L"Dati Motore", L"Motor Data", L"Données Moteur", L"电机数据"}};
const LangText4 kTxtSend = {{L"Invia", L"Send", L"Envoyer", L"发送"}};
}  // namespace offlinetext
using namespace offlinetext;

namespace offlineparts {

int Box(const UnicodeString& text, unsigned flags) { return CoreMessageBox(text, LangText(TXT_ATTENZIONE), flags); }

// The form owns the item and frees it, so callers may drop the result. Separators and menus that
// only open a submenu are added without a handler.
TMenuItem* Item(TForm* owner, TMenuItem* parent, TNotifyEvent onClick) {
  auto* i = new TMenuItem(owner);
  i->OnClick = std::move(onClick);
  parent->Add(i);
  return i;
}

TBitBtn* Button(TForm* owner, TWinControl* parent, int x, int w, TNotifyEvent onClick) {
  return NewToolButton(owner, parent, x, 2, w, std::move(onClick));
}

bool AskSetDefaults() { return Box(UnicodeString(Tx(kTxtSetDefault)) + L" ?", kMbOkCancel | kMbIconWarning) == kIdOk; }

void SayDone(const LangText4& text) { Box(UnicodeString(Tx(text)) + L" !", kMbOk | kMbIconInformation); }

void SayWriteFailed() { Box(Tx(kTxtFileWriteFailed), kMbOk | kMbIconWarning); }

}  // namespace offlineparts
using namespace offlineparts;


namespace {

// The window shown now, of either line (the status painters draw its cells).
TOfflineDataForm* g_shown = nullptr;

const LangText4 kTxtDriveCaption = {{L"Carica Dati Drive", L"Load Drive Data", L"Charger Données Variateur",
                                     L"加载驱动器数据"}};
const LangText4 kTxtMenu = {{L"Menù", L"Menu", L"Menu", L"菜单"}};
const LangText4 kTxtDriveData = {{L"Dati Azionamento", L"Drive Data", L"Données Variateur", L"驱动器数据"}};
const LangText4 kTxtSendHint = {{L"Invia dati drive", L"Send data to the drive", L"Envoyer les données au variateur",
                                 L"发送数据到驱动器"}};
const LangText4 kTxtDefault = {{L"Default", L"Default", L"Défaut", L"默认"}};
const LangText4 kTxtPrint = {{L"Stampa", L"Print", L"Imprimer", L"打印"}};
// Starts in lower case because ShowToolHints() puts it in brackets after the normal hint; the same
// goes for the no-drive text.
const LangText4 kTxtNothingToSave = {{L"nessuna modifica da salvare", L"no changes to save",
                                      L"aucune modification à enregistrer", L"没有需要保存的更改"}};
const LangText4 kTxtNoDrive = {
    {L"nessun drive collegato", L"no drive connected", L"aucun variateur connecté", L"未连接驱动器"}};
const LangText4 kTxtPreview = {{L"Anteprima Stampa", L"Print Preview", L"Aperçu avant impression", L"打印预览"}};
const LangText4 kTxtHintDefault = {{L"Carica i dati default", L"Load the default data",
                                    L"Charger les données par défaut", L"加载默认数据"}};
const LangText4 kTxtHintOpen = {{L"Carica i dati da file", L"Load data from file", L"Charger les données du fichier",
                                 L"从文件加载数据"}};
const LangText4 kTxtHintSave = tooltext::kSaveDataToFile;
// The extension appears again in DefaultExt and in DropFiles(); the three must be changed
// together, and likewise for the motor files.
const wchar_t* const kDriveFilter = L"Inverter  files (*.ivt)|*.ivt";
const wchar_t* const kMotorFilter = L"Motor  files (*.mot)|*.mot";
constexpr TColor kLightGrey = static_cast<TColor>(0xE9E9E9);

// A tool button with the glyph the main window shows for the same command
// (its hint, set with the texts, names the command).
TBitBtn* Button(TForm* owner, TWinControl* parent, int x, int w, FrameGlyph glyph, TNotifyEvent onClick) {
  TBitBtn* b = offlineparts::Button(owner, parent, x, w, std::move(onClick));
  DrawFrameGlyph(b->Glyph, glyph);
  return b;
}

// A painter gets only the image, the cells and an index, so the window comes from g_shown. With no
// window the mark is empty and the cell is merely cleared.
void PaintModifiedCell(TImage* image, StbarCell** cells, uint16_t index) {
  const TOfflineDataForm* w = g_shown;
  PaintOfflineModifiedCell(image, cells, index, w ? w->StatusBar() : nullptr, w ? w->ModifiedCellText() : UnicodeString(),
                           w && w->Line.BoldModifiedMark);
}

void PaintFileCell(TImage* image, StbarCell** cells, uint16_t index) {
  const TOfflineDataForm* w = g_shown;
  PaintOfflineFileCell(image, cells, index, w ? w->StatusBar() : nullptr, w ? w->FileCellText() : UnicodeString());
}

}  // namespace

// ---------------------------------------------------------------- status cells

namespace {
// What BeginCell() hands to a painter; it is filled in only when that function returns true.
struct CellRect {
  TCanvas* cv;
  TRect r;
};
// Drawing goes to the canvas of the bar that owns the image, as with the
// frames' painters.
bool BeginCell(const Stbarx* bar, TImage* image, StbarCell** cells, uint16_t index, TColor back, CellRect& c) {
  if (!image || !cells || !cells[index]) return false;
  c.cv = bar && bar->image == image && bar->canvas ? bar->canvas : image->GetCanvas();
  const StbarCell& s = *cells[index];
  // Stays inside the cell's edges: a cell at 0,0 that is 114 wide and 23 high gives left 1, top 1,
  // right 113 and bottom 21.
  c.r = TRect(s.x + 1, s.y + 1, s.x + s.width - 1, s.y + s.height - 2);
  c.cv->Brush->Color = back;
  c.cv->Brush->Style = bsSolid;
  c.cv->Pen->Color = back;
  c.cv->FillRect(c.r);
  // The cells share one canvas, so a bold style left by the modified mark would otherwise carry
  // over into the next cell drawn.
  c.cv->Font->Style = TFontStyles();
  return true;
}
}  // namespace

void PaintOfflineModifiedCell(TImage* image, StbarCell** cells, uint16_t index, const Stbarx* bar,
                              const UnicodeString& mark, bool bold) {
  const bool on = !mark.empty();
  CellRect c;
  // BeginCell() must run before the test for an empty mark: it repaints the background and so
  // wipes the old mark once the data are saved.
  if (!BeginCell(bar, image, cells, index, on ? kLightGrey : clBtnFace, c) || !on) return;
  c.cv->Font->Color = clRed;
  if (bold) c.cv->Font->Style = TFontStyles{fsBold};
  DrawTextInRect(c.cv, c.r, TEXT_ALIGN_CENTER, mark);
}

void PaintOfflineFileCell(TImage* image, StbarCell** cells, uint16_t index, const Stbarx* bar,
                          const UnicodeString& text) {
  CellRect c;
  if (!BeginCell(bar, image, cells, index, clBtnFace, c)) return;
  c.cv->Font->Color = clBlack;
  DrawTextInRect(c.cv, c.r, TEXT_ALIGN_LEFT, text);
}

// ---------------------------------------------------------------- construction

TOfflineDataForm::TOfflineDataForm(TComponent* AOwner, Kind kind, const OfflineDriveLine& line)
    : TForm(AOwner), DataKind(kind), Line(line) {
  // Only the controls are built here; texts, tree, page and snapshot follow in FormShow. Controls
  // that belong to the other kind stay null, so code that uses them must test the kind first.
  const bool drive = kind == Kind::Drive;
  Position = poScreenCenter;
  ClientWidth = drive ? 618 : 836;
  ClientHeight = drive ? 565 : 744;

  ToolBar4 = NewAlignedPanel(this, this, alTop, 30);
  // Buttons are 30 wide, so a step of 32 leaves a gap of 2 and a step of 40 starts a new group.
  // The drive window gets 2, 34, 66, 106, 138 and Send at 178; the motor window has no print
  // buttons, so Send lands at 106.
  int x = 2;
  BitBtn_default = Button(this, ToolBar4, x, 30, drive ? FrameGlyph::DriveDefault : FrameGlyph::MotorDefault,
                          Bind(this, &TOfflineDataForm::DefaultClick));
  BitBtn_open = Button(this, ToolBar4, x += 32, 30, drive ? FrameGlyph::DriveLoad : FrameGlyph::MotorLoad,
                       Bind(this, &TOfflineDataForm::OpenClick));
  BitBtn_save = Button(this, ToolBar4, x += 32, 30, drive ? FrameGlyph::DriveSave : FrameGlyph::MotorSave,
                       Bind(this, &TOfflineDataForm::SaveClick));
  // Save and its menu item are switched together everywhere: off here and in MarkDataSaved(), on
  // when the timer finds a difference.
  BitBtn_save->Enabled = false;
  if (drive) {
    BitBtn_print = Button(this, ToolBar4, x += 40, 30, FrameGlyph::Print, Bind(this, &TOfflineDataForm::PrintClick));
    BitBtn_preview =
        Button(this, ToolBar4, x += 32, 30, FrameGlyph::Preview, Bind(this, &TOfflineDataForm::PreviewClick));
  }
  BitBtn_invia =
      Button(this, ToolBar4, x += 40, 80, FrameGlyph::SendAll, Bind(this, &TOfflineDataForm::BitBtn_inviaClick));
  BitBtn_invia->Caption = L" Invia";
  // Stays off until a timer tick finds a linked drive that accepts the data.
  BitBtn_invia->Enabled = false;

  MainMenu1 = new TMainMenu(this);
  Menu_File = Item(this, MainMenu1->Items);
  Menu_Default = Item(this, Menu_File, Bind(this, &TOfflineDataForm::DefaultClick));
  Item(this, Menu_File)->Caption = L"-";
  Menu_Open = Item(this, Menu_File, Bind(this, &TOfflineDataForm::OpenClick));
  Menu_Save = Item(this, Menu_File, Bind(this, &TOfflineDataForm::SaveClick));
  Menu_Save->Enabled = false;
  Menu_Save_as = Item(this, Menu_File, Bind(this, &TOfflineDataForm::Menu_Save_asClick));
  Item(this, Menu_File)->Caption = L"-";
  Menu_Chiudi = Item(this, Menu_File, Bind(this, &TOfflineDataForm::Menu_ChiudiClick));
  // The drive window gets a print menu with two entries; the motor window gets a single top-level
  // item that acts directly when clicked.
  if (drive) {
    Menu_Printx = Item(this, MainMenu1->Items);
    Menu_PrintPreview = Item(this, Menu_Printx, Bind(this, &TOfflineDataForm::PreviewClick));
    Menu_Print = Item(this, Menu_Printx, Bind(this, &TOfflineDataForm::PrintClick));
  } else {
    Menu_Visualizza = Item(this, MainMenu1->Items, Bind(this, &TOfflineDataForm::Menu_VisualizzaClick));
  }
  Menu = MainMenu1;

  Panel_SBar = NewAlignedPanel(this, this, alBottom, 23);

  GroupBox_menu = new TGroupBox(this);
  GroupBox_menu->Parent = this;
  GroupBox_menu->Align = alLeft;
  GroupBox_menu->Width = drive ? 235 : 197;
  GroupBox_menu->Font->Name = L"Arial";
  GroupBox_menu->Font->Size = 16;
  GroupBox_menu->Font->Color = static_cast<TColor>(0x008000);
  TreeView_menu = new TTreeView(this);
  TreeView_menu->Parent = GroupBox_menu;
  TreeView_menu->Align = alClient;
  TreeView_menu->ReadOnly = true;
  TreeView_menu->HideSelection = false;
  TreeView_menu->Indent = 25;
  // The tree reads as the main window's does (the group box's large green
  // font is for its caption only).
  TreeView_menu->ParentFont = false;
  TreeView_menu->Font->Name = L"MS Sans Serif";
  TreeView_menu->Font->Size = 8;
  TreeView_menu->Font->Color = clBlack;
  TreeView_menu->OnChange = Bind(this, &TOfflineDataForm::TreeView_menuChange);
  TreeView_menu->OnClick = Bind(this, &TOfflineDataForm::TreeView_menuClick);
  Splitter1 = new TSplitter(this);
  Splitter1->Parent = this;
  Splitter1->Align = alLeft;
  GroupBox_dati_drive = new TGroupBox(this);
  GroupBox_dati_drive->Parent = this;
  GroupBox_dati_drive->Align = alClient;
  GroupBox_dati_drive->Font->Name = L"Arial";
  GroupBox_dati_drive->Font->Size = 16;
  GroupBox_dati_drive->Font->Color = static_cast<TColor>(0x008000);
  ScrollBox_Menu = new TScrollBox(this);
  ScrollBox_Menu->Parent = GroupBox_dati_drive;
  ScrollBox_Menu->Align = alClient;

  SaveDialog = new TSaveDialog(this);
  SaveDialog->DefaultExt = drive ? L"ivt" : L"mot";
  SaveDialog->Filter = drive ? kDriveFilter : kMotorFilter;
  SaveDialog->Options = TOpenOptions{ofOverwritePrompt, ofNoChangeDir, ofPathMustExist, ofEnableSizing};
  OpenDialog = new TOpenDialog(this);
  OpenDialog->Filter = drive ? kDriveFilter : kMotorFilter;
  OpenDialog->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing};

  // Created stopped. Running before FormShow has taken the snapshot, it would compare the image
  // with an empty vector and report a change nobody made.
  Timer_run = new TTimer(this, drive ? 20 : 50, false, Bind(this, &TOfflineDataForm::Timer_runTimer));

  static const uint16_t widthsDrive[4] = {114, 114, 90, 1000}, widthsMotor[4] = {114, 114, 80, 1000};
  const StbarPainter painters[4] = {line.LinkCell, line.StateCell, &PaintModifiedCell, &PaintFileCell};
  for (int i = 0; i < 4; ++i)
    cells_[i] = new StbarCell{0, 0, 0, (drive ? widthsDrive : widthsMotor)[i], painters[i]};
  cells_[3]->fill = true;  // the file name takes the rest of the bar
  // The bar receives the array without a count, so this null entry marks its end.
  cells_[4] = nullptr;
  // Both pointers are set before the bar is built, so a painter called during its construction
  // already finds this window. stbar_ is still null at that point, and BeginCell() then draws on
  // the image's own canvas.
  g_shown = this;
  if (line.Window) *line.Window = this;
  stbar_ = new Stbarx(Panel_SBar, cells_, true);

  OnShow = Bind(this, &TOfflineDataForm::FormShow);
  OnClose = Bind(this, &TOfflineDataForm::FormClose);
  OnDropFiles = Bind(this, &TOfflineDataForm::DropFiles);
}

TOfflineDataForm::~TOfflineDataForm() {
  // Stopped first, because a tick uses the bar and the cells that are freed next.
  Timer_run->Enabled = false;
  // The bar was built on cells_, so it goes before the cells it refers to.
  if (stbar_) DeleteStbarx(stbar_);
  for (StbarCell*& c : cells_) {
    delete c;
    c = nullptr;
  }
  // FormClose does this too; repeating it covers a window destroyed without having been closed.
  if (DataKind == Kind::Drive) Line.HideTree(TreeView_menu);
  // Cleared only while it still points here, so a window that has registered since then keeps its
  // entry. The same test guards g_shown.
  if (Line.Window && *Line.Window == this) *Line.Window = nullptr;
  if (g_shown == this) g_shown = nullptr;
}

TLineDriveDataForm::TLineDriveDataForm(TComponent* AOwner, const LineDriveWindow& window)
    : TOfflineDataForm(AOwner, Kind::Drive, window.Line()), open_(window.Open) {
  Name = window.Name;
  Panel_SBar->Name = window.BarName;
  // open_ is a reference to the line's pointer, so this assignment stores the window in the line's
  // own variable and does not rebind the member.
  open_ = this;
}

TLineDriveDataForm::~TLineDriveDataForm() {
  if (open_ == this) open_ = nullptr;
}

// ---------------------------------------------------------------- data

uint32_t TOfflineDataForm::Offset() const { return DataKind == Kind::Drive ? 0 : Line.Motor->Offset; }
// For the drive kind the range is the whole image from offset 0, for the motor kind just the
// block; Data() and PutData() work on this range alone.
uint32_t TOfflineDataForm::Size() const { return DataKind == Kind::Drive ? Line.ImageSize : Line.Motor->Size; }
// Returns the line's own variable by reference, so assigning to the result or clearing it changes
// the path the line keeps, which outlives this window.
UnicodeString& TOfflineDataForm::FilePath() const {
  return DataKind == Kind::Drive ? Line.FilePath() : Line.Motor->FilePath();
}
UnicodeString TOfflineDataForm::Folder() const {
  return DataKind == Kind::Drive ? _VxCm.InverterFolder : _VxCm.MotorFolder;
}

// Copies under the lock and returns the copy, so comparing it or writing it to a file does not
// hold up other users of the image.
std::vector<uint8_t> TOfflineDataForm::Data() const {
  std::lock_guard<std::mutex> lk(Line.Lock());
  const uint8_t* image = Line.Image(1);
  return std::vector<uint8_t>(image + Offset(), image + Offset() + Size());
}

// Size() bytes are read from d whatever its length, so d must hold at least that many. The callers
// pass a vector that came from Data(), which has exactly this size.
void TOfflineDataForm::PutData(const std::vector<uint8_t>& d) {
  std::lock_guard<std::mutex> lk(Line.Lock());
  std::memcpy(Line.Image(1) + Offset(), d.data(), Size());
}

// Reports a failed write itself, so callers just stop on false. It leaves the modified state
// alone; marking the data saved is up to the caller.
bool TOfflineDataForm::WriteTo(const UnicodeString& path) {
  const std::vector<uint8_t> d = Data();
  const bool ok = DataKind == Kind::Drive ? Line.Write(path, d.data()) : Line.Motor->Write(path, d.data());
  if (!ok) SayWriteFailed();
  return ok;
}

void TOfflineDataForm::RedrawCell(uint16_t i) {
  if (stbar_) stbar_->RedrawCell(i);
}

UnicodeString TOfflineDataForm::ModifiedCellText() const { return Modified ? Tx(kTxtModified) : L""; }

UnicodeString TOfflineDataForm::FileCellText() const {
  const UnicodeString& p = FilePath();
  return p.empty() ? UnicodeString() : UnicodeString(L"File: ") + ExtractFileName(p);
}

void TOfflineDataForm::MarkDataSaved() {
  // The timer is held while snapshot and flag change, then put back to its earlier state, so a
  // stopped timer is not started by a save.
  const bool running = Timer_run->Enabled();
  Timer_run->Enabled = false;
  snapshot_ = Data();
  Modified = false;
  Menu_Save->Enabled = false;
  BitBtn_save->Enabled = false;
  // Must follow the lines that disable the save controls, since the hint text depends on whether
  // the button is enabled.
  ShowToolHints();
  RedrawCell(2);
  Timer_run->Enabled = running;
}

void TOfflineDataForm::ShowToolHints() {
  const bool drive = DataKind == Kind::Drive;
  UnicodeString save = drive ? Tx(kTxtHintSave) : Tx(kTxtHintMotorSave);
  if (!BitBtn_save->Enabled()) save += UnicodeString(L" (") + Tx(kTxtNothingToSave) + L")";
  UnicodeString send = Tx(kTxtSendHint);
  // LinkSeen picks the reason: with a link it is the line's refusal text, without one the English
  // hint reads "Send data to the drive (no drive connected)".
  if (!BitBtn_invia->Enabled()) send += UnicodeString(L" (") + (LinkSeen ? Tx(*Line.SendRefusedHint) : Tx(kTxtNoDrive)) + L")";
  // The timer calls this on every tick, up to 50 times a second, so a hint is assigned only when
  // its text has changed.
  if (BitBtn_save->Hint() != save) BitBtn_save->Hint = save;
  if (BitBtn_invia->Hint() != send) BitBtn_invia->Hint = send;
}

// ---------------------------------------------------------------- show, close

void TOfflineDataForm::FormShow(TObject*) {
  const bool drive = DataKind == Kind::Drive;
  g_shown = this;
  if (Line.Window) *Line.Window = this;
  Modified = false;
  if (Screen && Screen->PixelsPerInch() != 96) TreeView_menu->Font->Size = 10;
  if (stbar_) stbar_->Redraw();
  // Cleared before the tree is filled, so the first SwitchPage() is not handed a page left from
  // before this window.
  Line.CurrentPage(_VxCm.CurrentViewIndex) = nullptr;
  if (!Folder().empty() && DirectoryExists(Folder())) OpenDialog->InitialDir = Folder();
  if (drive) {
    GroupBox_dati_drive->Height = 313;
    Line.ShowTree(TreeView_menu);
  } else {
    Line.Motor->ShowTree(TreeView_menu);
  }
  if (TTreeNode* top = TreeView_menu->Items->GetFirstNode()) TreeView_menu->Selected = top;
  // Called directly as well, so the first page opens even if selecting the top node raised no
  // change event.
  SwitchPage(TreeView_menu, 1, Line.CurrentPage(1), ScrollBox_Menu);
  // The size saved at the last close is used only when both values exceed 100; with 0 or a tiny
  // value in either one the window keeps its built size of 618 by 565.
  if (drive && Settings.EditorHeight > 100 && Settings.EditorWidth > 100) {
    ClientHeight = Settings.EditorHeight;
    ClientWidth = Settings.EditorWidth;
  }
  SetWindowTexts();
  // Taken after the first page is open, so whatever opening it may write into the image belongs to
  // the starting state and does not count as an edit.
  snapshot_ = Data();
  if (!drive) TreeView_menu->FullExpand();
  // Started last, once the snapshot it compares with exists.
  Timer_run->Enabled = true;
}

void TOfflineDataForm::FormClose(TObject*, TCloseAction& Action) {
  // Both windows offer Cancel: unsaved data never go without the user's word.
  if (AskSaveData(true) == kIdCancel) {
    Action = caNone;
    return;
  }
  // No tick may run while the page is being torn down. The page is destroyed through its own
  // function and the pointer then cleared, so nothing keeps referring to its controls.
  Timer_run->Enabled = false;
  if (const PageNode* p = Line.CurrentPage(1); p && p->PageDestroy) p->PageDestroy(1);
  Line.CurrentPage(1) = nullptr;
  if (DataKind == Kind::Drive) {
    Settings.EditorHeight = static_cast<uint16_t>(ClientHeight());
    Settings.EditorWidth = static_cast<uint16_t>(ClientWidth());
    Line.HideTree(TreeView_menu);
  }
  // After a No the flag is still set. Only the flag is dropped here; the edits themselves remain
  // in image 1.
  Modified = false;
}

// Ending the modal state still runs OnClose, so FormClose asks its question and can keep the
// window open.
void TOfflineDataForm::Menu_ChiudiClick(TObject*) { ModalResult = mrCancel; }

// The current-loop gains of the offline image (view 1).
void TOfflineDataForm::Menu_VisualizzaClick(TObject*) { Line.Motor->ShowView(); }

// ---------------------------------------------------------------- tree and page

bool TOfflineDataForm::Linked() const { return Line.Linked(); }

bool TOfflineDataForm::SubtreeStale(uint16_t view) const {
  if (Line.SubtreeStale) return Line.SubtreeStale();
  // The view selects the entry: view 0 compares its bus type with ControlSource[2], view 1 with
  // ControlSource[3].
  return DevBusTypeOfSlot(view) != _VxCm._DrvAfeCm.ControlSource[2 + (view ? 1 : 0)];
}

void TOfflineDataForm::TreeView_menuChange(TObject*, TTreeNode*) {
  SwitchPage(TreeView_menu, 1, Line.CurrentPage(1), ScrollBox_Menu);
}

// Clicking the node that is already selected raises no change event, so the click asks for the
// page as well.
void TOfflineDataForm::TreeView_menuClick(TObject*) {
  SwitchPage(TreeView_menu, 1, Line.CurrentPage(1), ScrollBox_Menu);
}

void TOfflineDataForm::RefreshPage(bool afterLoad) {
  const uint16_t view = _VxCm.CurrentViewIndex;
  // With no page shown there is nothing to refresh, and the subtree is not checked either.
  if (!Line.CurrentPage(view)) return;
  if (DataKind == Kind::Drive && SubtreeStale(view)) {
    // The selection moves to the first node before the rebuild, so it does not rest on a node that
    // the rebuild may remove.
    if (TTreeNode* first = TreeView_menu->Items->GetFirstNode()) TreeView_menu->Selected = first;
    Line.RebuildSubtree(TreeView_menu);
  }
  SwitchPage(TreeView_menu, 1, Line.CurrentPage(1), ScrollBox_Menu);
  // Read again because SwitchPage() may have put another page in place. After a file load the
  // texts are renewed first, then the values are loaded.
  if (const PageNode* p = Line.CurrentPage(view)) {
    if (afterLoad && p->PageTexts && p->PageLoad) p->PageTexts(view);
    if (p->PageLoad) p->PageLoad(view);
  }
}

// ---------------------------------------------------------------- timer

void TOfflineDataForm::Timer_runTimer(TObject*) {
  // The link and alarm cells follow the drive about twice a second.
  if (++ticks_ * Timer_run->Interval() >= 500) {
    // The count restarts at 500 ms: after 25 ticks of 20 ms in the drive window, after 10 ticks of
    // 50 ms in the motor window.
    ticks_ = 0;
    RedrawCell(0);
    RedrawCell(1);
  }
  if (Linked()) {
    const bool refused = DataKind == Kind::Drive ? Line.SendRefused() : Line.Motor->SendRefused();
    if (refused)
      BitBtn_invia->Enabled = false;
    else if (!BitBtn_invia->Enabled())
      BitBtn_invia->Enabled = true;
    // Lets the send hint tell a drive that refuses the data from no drive at all, as the button is
    // disabled in both cases.
    LinkSeen = true;
  } else {
    LinkSeen = false;
    BitBtn_invia->Enabled = false;
  }
  // The flag latches at the first difference seen. If a tick sees a byte go from 5 to 6, setting
  // it back to 5 does not clear the flag; only MarkDataSaved() or the opening and closing of the
  // window do. While it is set the image is not copied again.
  if (!Modified && Data() != snapshot_) {
    Modified = true;
    Menu_Save->Enabled = true;
    BitBtn_save->Enabled = true;
    RedrawCell(2);
  }
  // Comes last because the hints reflect the button states set above.
  ShowToolHints();
}

// ---------------------------------------------------------------- save question

int AskSaveOfflineChanges(const OfflineSaveTarget& t, bool withCancel) {
  const unsigned buttons = (withCancel ? kMbYesNoCancel : kMbYesNo) | kMbIconQuestion;
  const int answer = t.Path.empty()
                         ? Box(Tx(kTxtAskSaveNew), buttons)
                         : Box(UnicodeString(Tx(kTxtAskSaveChanges)) + ExtractFileName(t.Path) + L" ?", buttons);
  // Any answer other than Yes or No counts as Cancel, so an unexpected result stops the caller and
  // loses nothing.
  if (answer != kIdYes) return answer == kIdNo ? kIdNo : kIdCancel;
  t.Dialog->Title = Tx(kTxtSave);
  // A cancelled name or a failed write leaves the data unsaved: what asked
  // must not go on as if they were safe.
  return SaveOfflineData(t) ? kIdYes : kIdCancel;
}

bool SaveOfflineData(const OfflineSaveTarget& t) {
  // A known file is overwritten without a question; the name dialog appears only while the path is
  // empty.
  if (!t.Path.empty()) return t.Write(t.Path);
  if (!t.Dialog->Execute() || !t.Write(t.Dialog->FileName)) return false;
  // Set only after the write succeeded, so after a failure the path stays empty and the next Save
  // asks for a name again. Path is a reference, which is why it can be changed through a const
  // target.
  t.Path = t.Dialog->FileName;
  if (t.NameChanged) t.NameChanged();
  return true;
}

OfflineSaveTarget TOfflineDataForm::SaveTarget() {
  // The target refers to the line's path and its callbacks capture this window, so it must not be
  // kept beyond the window's life.
  return {FilePath(), SaveDialog, [this](const UnicodeString& p) { return WriteTo(p); }, [this] { RedrawCell(3); }};
}

int TOfflineDataForm::AskSaveData(bool withCancel) {
  if (!Modified) return kIdNo;
  const int answer = AskSaveOfflineChanges(SaveTarget(), withCancel);
  // Only a Yes that really saved renews the snapshot; after a No the data still count as modified.
  if (answer == kIdYes) MarkDataSaved();
  return answer;
}

// ---------------------------------------------------------------- commands

void TOfflineDataForm::DefaultClick(TObject*) {
  // The question shows just Yes and No here, yet kIdCancel still comes back when Yes was chosen
  // and nothing was saved.
  if (AskSaveData(false) == kIdCancel) return;
  if (!AskSetDefaults()) return;
  // The defaults go into a copy of the present data, so any byte the line's function does not set
  // keeps its value, and the image changes in one locked step.
  std::vector<uint8_t> d = Data();
  if (DataKind == Kind::Drive) {
    Line.SetDefaults(d.data());
  } else {
    Line.Motor->SetDefaults(d.data());
  }
  PutData(d);
  // The defaults become the new reference state, so Save stays off until something is edited; Save
  // as remains available.
  MarkDataSaved();
  // The defaults are not the file's data: a later Save asks for a name
  // rather than overwrite that file unasked.
  FilePath().clear();
  RedrawCell(3);
  RefreshPage(false);
  SayDone(kTxtDefaultSet);
}

void TOfflineDataForm::OpenClick(TObject*) {
  if (!Folder().empty() && DirectoryExists(Folder())) OpenDialog->InitialDir = Folder();
  if (AskSaveData(false) == kIdCancel) return;
  OpenDialog->Title = Tx(kTxtOpen);
  if (!OpenDialog->Execute()) return;
  LoadDataIntoWindow(OpenDialog->FileName);
}

bool TOfflineDataForm::LoadDataIntoWindow(const UnicodeString& path) {
  // What is no file (a folder, a pipe) goes on to the line's loader, which
  // refuses it with its message.
  if (!PathExists(path)) return false;
  // The file is loaded into a copy, so a refused or broken file leaves the image, the snapshot and
  // the page as they were.
  std::vector<uint8_t> d = Data();
  const bool ok = DataKind == Kind::Drive ? Line.Load(path, d.data(), SaveDialog)
                                          : Line.Motor->Load(path, d.data(), SaveDialog);
  if (!ok) return false;
  PutData(d);
  if (DataKind == Kind::Drive && Line.FileLoaded) Line.FileLoaded();
  // Follows FileLoaded(), so anything that hook changes in the image counts as loaded data and not
  // as an edit.
  MarkDataSaved();
  RedrawCell(3);
  RefreshPage(true);
  SayDone(kTxtLoaded);
  return true;
}

void TOfflineDataForm::SaveClick(TObject*) {
  const UnicodeString folder = Folder();
  // A missing folder is created first; if that fails the save goes on all the same.
  if (!folder.empty() && !DirectoryExists(folder)) ForceDirectories(folder);
  if (!folder.empty() && DirectoryExists(folder) && DataKind == Kind::Motor) OpenDialog->InitialDir = folder;
  // Silent on false: the user either cancelled the name dialog or has already seen the write
  // warning.
  if (!SaveOfflineData(SaveTarget())) return;
  MarkDataSaved();
  SayDone(kTxtSaved);
}

// Asks for a name every time, even when the file is known, unlike SaveOfflineData().
void TOfflineDataForm::Menu_Save_asClick(TObject*) {
  const UnicodeString folder = Folder();
  if (DataKind == Kind::Drive) {
    if (!folder.empty() && !SetCurrentDir(folder)) SaveDialog->InitialDir = folder;
  } else if (!folder.empty() && DirectoryExists(folder)) {
    OpenDialog->InitialDir = folder;
  }
  SaveDialog->Title = Tx(kTxtSaveAs);
  if (!SaveDialog->Execute()) return;
  if (!WriteTo(SaveDialog->FileName)) return;
  // The new name is adopted only after a successful write, so a failure leaves the window on its
  // former file.
  FilePath() = SaveDialog->FileName;
  RedrawCell(3);
  MarkDataSaved();
}

void TOfflineDataForm::PrintClick(TObject*) {
  // The first argument selects the mode: 0 prints, 1 in PreviewClick shows the preview.
  if (!Line.Print(0, FilePath())) ShowFunctionNotAvailable();
}

void TOfflineDataForm::PreviewClick(TObject*) {
  if (!Line.Print(1, FilePath())) ShowFunctionNotAvailable();
}

void TOfflineDataForm::BitBtn_inviaClick(TObject*) {
  if (DataKind == Kind::Drive)
    Line.Send();
  else
    Line.Motor->Send();
}

void TOfflineDataForm::DropFiles(TObject*, const std::vector<UnicodeString>& files) {
  const UnicodeString want = DataKind == Kind::Drive ? L".ivt" : L".mot";
  for (const UnicodeString& f : files) {
    UnicodeString ext = ExtractFileExt(f);
    // Lowered so that a name like DATA.IVT matches too.
    for (wchar_t& ch : ext) ch = static_cast<wchar_t>(std::towlower(ch));
    if (ext != want) continue;
    SetFocus();
    if (AskSaveData(false) != kIdCancel) LoadDataIntoWindow(f);
    // Only the first file with the right extension is taken, and the rest of the drop is ignored
    // even if the load fails or the save question stops it.
    return;
  }
}

// ---------------------------------------------------------------- texts

void TOfflineDataForm::SetWindowTexts() {
  const bool drive = DataKind == Kind::Drive;
  Caption = drive ? Tx(kTxtDriveCaption) : Tx(kTxtMotorData);
  GroupBox_menu->Caption = Tx(kTxtMenu);
  GroupBox_dati_drive->Caption = drive ? Tx(kTxtDriveData) : Tx(kTxtMotorData);
  BitBtn_invia->Caption = Tx(kTxtSend);
  // The ampersand makes the letter after it the menu's access key, so "&File" answers to F.
  Menu_File->Caption = UnicodeString(L"&") + Tx(kTxtFile);
  Menu_Default->Caption = UnicodeString(L"&") + (drive ? Tx(kTxtDefault) : Tx(kTxtNew));
  Menu_Open->Caption = UnicodeString(L"&") + Tx(kTxtOpen);
  Menu_Save->Caption = UnicodeString(L"&") + Tx(kTxtSave);
  Menu_Save_as->Caption = UnicodeString(L"&") + Tx(kTxtSaveAs);
  Menu_Chiudi->Caption = UnicodeString(L"&") + Tx(kTxtClose);
  BitBtn_default->Hint = drive ? Tx(kTxtHintDefault) : Tx(kTxtHintMotorDefault);
  BitBtn_open->Hint = drive ? Tx(kTxtHintOpen) : Tx(kTxtHintMotorOpen);
  ShowToolHints();
  // These items and buttons exist only in the drive window and are null in the motor window, which
  // has the view item instead.
  if (drive) {
    Menu_Printx->Caption = UnicodeString(L"&") + Tx(kTxtPrint);
    Menu_Print->Caption = UnicodeString(L"&") + Tx(kTxtPrint);
    Menu_PrintPreview->Caption = UnicodeString(L"&") + Tx(kTxtPreview);
    BitBtn_preview->Hint = Tx(kTxtPreview);
    BitBtn_print->Hint = Tx(kTxtPrint);
  } else {
    static const LangText4 kTxtView = {{L"Visualizza", L"View", L"Affichage", L"查看"}};
    Menu_Visualizza->Caption = UnicodeString(L"&") + Tx(kTxtView);
  }
}
