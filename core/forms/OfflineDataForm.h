// The offline data windows of every line: a whole drive data set (the
// drive kind) or, on a line that has one, the motor block (the motor kind)
// of image 1, edited without a drive in the parameter pages of view 1,
// with their own page tree, loaded from and saved to the line's files, and
// sent to a connected drive.
//
// They run modally while the main frame shows view 1 (each line's file
// commands open them). A 20 ms (drive) or 50 ms (motor) timer compares the
// data with the snapshot taken at the last load, default, save or answered
// save question and shows "Modificato" in the status bar once they differ.
//
// Unsaved data are never dropped behind the user's back: a save question
// answered Yes whose name dialog is then cancelled, or whose write fails,
// keeps the data marked unsaved and stops what asked (closing, opening,
// defaults).
//
// What differs between the lines - the images, the file format, the
// defaults, the page tree, the status cells, the send rule, print and send,
// the motor block - comes from the line's OfflineDriveLine, which each line
// keeps beside its file commands.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "core/Messaggi.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

class Stbarx;
class TOfflineDataForm;
struct PageNode;

// Texts of the offline data windows (and of a line's own motor editor).
namespace offlinetext {
extern const LangText4 kTxtFile, kTxtNew, kTxtOpen, kTxtSave, kTxtSaveAs, kTxtClose, kTxtMotorData, kTxtSend;
extern const LangText4 kTxtHintMotorDefault, kTxtHintMotorOpen, kTxtHintMotorSave, kTxtModified;
extern const LangText4 kTxtAskSaveNew, kTxtAskSaveChanges, kTxtSetDefault, kTxtDefaultSet, kTxtLoaded, kTxtSaved;
}  // namespace offlinetext

// What the offline data windows (and a line's own motor editor) build and
// say alike.
namespace offlineparts {
// A question or notice under "Attenzione"; the button pressed.
int Box(const UnicodeString& text, unsigned flags);
// A menu item added to parent.
TMenuItem* Item(TForm* owner, TMenuItem* parent, TNotifyEvent onClick = nullptr);
// A tool-bar button at x, w pixels wide, its hint shown.
TBitBtn* Button(TForm* owner, TWinControl* parent, int x, int w, TNotifyEvent onClick);
// "Impostare Dati Default ?": true when the user confirms.
bool AskSetDefaults();
// A done notice: the text followed by " !" (defaults set, data loaded, saved).
void SayDone(const LangText4& text);
// The file could not be written: a warning.
void SayWriteFailed();
}  // namespace offlineparts

// Where an offline window saves its data: the file path (set when a name is
// chosen), the name dialog, the write (which reports its own failure) and
// what follows a new name (may be empty).
struct OfflineSaveTarget {
  UnicodeString& Path;
  TSaveDialog* Dialog;
  std::function<bool(const UnicodeString&)> Write;
  std::function<void()> NameChanged;
};
// The save question ("Vuoi Salvare ..."): kIdNo on No; kIdYes once saved;
// kIdCancel on Cancel and when Yes saved nothing (name cancelled, write
// failed). The caller marks its data saved on kIdYes.
int AskSaveOfflineChanges(const OfflineSaveTarget& target, bool withCancel);
// Saves to the known file, or under a name asked for; false when nothing
// was saved.
bool SaveOfflineData(const OfflineSaveTarget& target);

// The motor block of a line that edits it in a window of its own: where it
// lies in the image, its file, its defaults, its tree, its send and its
// view menu.
struct OfflineMotorBlock {
  uint32_t Offset;                             // bytes into the image
  uint32_t Size;
  UnicodeString& (*FilePath)();                // the file being edited
  bool (*Write)(const UnicodeString& path, const uint8_t* block);
  // Loads a file into block (untouched unless true); reports its failures.
  bool (*Load)(const UnicodeString& path, uint8_t* block, TSaveDialog* dialog);
  void (*SetDefaults)(uint8_t* block);         // default motor of the drive's voltage class
  void (*ShowTree)(TTreeView* tree);           // fills the window's tree for view 1
  bool (*SendRefused)();                       // the drive takes no motor data now
  void (*Send)();                              // the send button
  void (*ShowView)();                          // "Visualizza": the current-loop gains of view 1
};

// What a product line gives its offline drive-data window. Every entry is
// read when it is used (the line records live between GlobvarInit and
// GlobvarDone).
struct OfflineDriveLine {
  std::mutex& (*Lock)();                       // the lock of the line's images
  uint8_t* (*Image)(int index);                // image 0 (drive) / 1 (offline), 8184 bytes
  UnicodeString& (*FilePath)();                // the file being edited
  const PageNode*& (*CurrentPage)(int view);   // the page shown in a view
  bool (*Write)(const UnicodeString& path, const uint8_t* image);
  // Loads a file into image (untouched unless true); reports its failures.
  bool (*Load)(const UnicodeString& path, uint8_t* image, TSaveDialog* dialog);
  // Default data of the drive's size and voltage class into image.
  void (*SetDefaults)(uint8_t* image);
  void (*FileLoaded)();                        // after a load into image 1; may be null
  // Registers and fills the window's tree for view 1 (so that the next
  // subtree check always builds the control subtree); HideTree forgets it
  // when it is still the registered one.
  void (*ShowTree)(TTreeView* tree);
  void (*HideTree)(TTreeView* tree);
  void (*RebuildSubtree)(TTreeView* tree);
  StbarPainter LinkCell, StateCell;            // status cells 0 and 1
  bool (*SendRefused)();                       // the drive refuses parameter writes now
  const LangText4* SendRefusedHint;            // why, in the send button's hint
  // The line's print entry: false when it is not installed.
  bool (*Print)(uint8_t preview, const UnicodeString& path);
  void (*Send)();                              // the send button
  bool BoldModifiedMark;                       // "Modificato" in bold
  uint32_t ImageSize;                          // bytes of one image
  // Linked to a drive whose firmware takes the data.
  bool (*Linked)();
  // The tree's control subtree no longer fits image 1; null: the bus type
  // against the control source the subtree was built for.
  bool (*SubtreeStale)();
  // Where the line keeps the window open now, set while it lives; may be
  // null.
  TOfflineDataForm** Window;
  // The line's motor block window; null: the line has none.
  const OfflineMotorBlock* Motor;
};

// The offline windows' status cells (and a line's own motor editor's):
// "Modificato" (mark, empty when not modified) in red on light grey, and
// the file cell's text in black, on the bar's canvas.
void PaintOfflineModifiedCell(TImage* image, StbarCell** cells, uint16_t index, const Stbarx* bar,
                              const UnicodeString& mark, bool bold);
void PaintOfflineFileCell(TImage* image, StbarCell** cells, uint16_t index, const Stbarx* bar,
                          const UnicodeString& text);

class TOfflineDataForm : public TForm {
 public:
  enum class Kind : uint8_t { Drive, Motor };
  // The motor kind only on a line with a motor block.
  TOfflineDataForm(TComponent* AOwner, Kind kind, const OfflineDriveLine& line);
  ~TOfflineDataForm() override;

  Kind DataKind;
  const OfflineDriveLine& Line;
  TPanel* ToolBar4;
  TBitBtn* BitBtn_default;  // BitBtn_open_dati_drive_def / BitBtn_open_dati_motor_def
  TBitBtn* BitBtn_open;     // BitBtn_open_dati_drive / BitBtn_load_dati_motor
  TBitBtn* BitBtn_save;     // BitBtn_salva_dati_drive / BitBtn_salva_dati_motor
  TBitBtn* BitBtn_print = nullptr;    // drive window only
  TBitBtn* BitBtn_preview = nullptr;  // drive window only
  TBitBtn* BitBtn_invia;
  TMainMenu* MainMenu1;
  TMenuItem* Menu_File;
  TMenuItem* Menu_Default;  // Menu_Nuovo in the motor window
  TMenuItem* Menu_Open;
  TMenuItem* Menu_Save;
  TMenuItem* Menu_Save_as;
  TMenuItem* Menu_Chiudi;
  TMenuItem* Menu_Printx = nullptr;
  TMenuItem* Menu_Visualizza = nullptr;  // motor window: the current-loop gains
  TMenuItem* Menu_PrintPreview = nullptr;
  TMenuItem* Menu_Print = nullptr;
  TGroupBox* GroupBox_menu;
  TTreeView* TreeView_menu;
  TSplitter* Splitter1;
  TGroupBox* GroupBox_dati_drive;
  TScrollBox* ScrollBox_Menu;
  TPanel* Panel_SBar;  // Panel_Load_dat_DRVSBar / Panel_Load_dat_MOTSBar
  TSaveDialog* SaveDialog;
  TOpenDialog* OpenDialog;
  TTimer* Timer_run;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void TreeView_menuChange(TObject* Sender, TTreeNode* Node);
  void TreeView_menuClick(TObject* Sender);
  void DefaultClick(TObject* Sender);
  void OpenClick(TObject* Sender);
  void SaveClick(TObject* Sender);
  void Menu_Save_asClick(TObject* Sender);
  void Menu_ChiudiClick(TObject* Sender);
  void Menu_VisualizzaClick(TObject* Sender);
  void PrintClick(TObject* Sender);
  void PreviewClick(TObject* Sender);
  void BitBtn_inviaClick(TObject* Sender);
  void Timer_runTimer(TObject* Sender);
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& files);

  // Yes, No or Cancel (kIdYes ...); No when nothing is modified. Cancel
  // also when Yes was answered but nothing got saved.
  int AskSaveData(bool withCancel);
  void MarkDataSaved();
  bool LoadDataIntoWindow(const UnicodeString& path);
  void SetWindowTexts();
  // The texts of the status bar's cells.
  UnicodeString ModifiedCellText() const;
  UnicodeString FileCellText() const;
  Stbarx* StatusBar() const { return stbar_; }

  bool Modified = false;
  bool LinkSeen = false;

 private:
  uint32_t Offset() const;
  uint32_t Size() const;
  UnicodeString& FilePath() const;
  UnicodeString Folder() const;
  std::vector<uint8_t> Data() const;
  void PutData(const std::vector<uint8_t>& d);
  bool WriteTo(const UnicodeString& path);
  OfflineSaveTarget SaveTarget();
  void RefreshPage(bool afterLoad);
  bool Linked() const;
  bool SubtreeStale(uint16_t view) const;
  void RedrawCell(uint16_t i);
  // Save and Send name, while disabled, why they cannot act now.
  void ShowToolHints();

  std::vector<uint8_t> snapshot_;
  unsigned ticks_ = 0;
  Stbarx* stbar_ = nullptr;
  StbarCell* cells_[5] = {};
};

// A line's drive data window: its window and status-bar names,
// its line and the line's pointer to the window open now.
struct LineDriveWindow {
  const wchar_t* Name;
  const wchar_t* BarName;
  const OfflineDriveLine& (*Line)();
  TOfflineDataForm*& Open;
};

// The drive data window of a line: the window above on the line's record, held in the line's pointer while it lives; its tool row
// also answers to the names the lines' windows have always had.
class TLineDriveDataForm : public TOfflineDataForm {
 public:
  TLineDriveDataForm(TComponent* AOwner, const LineDriveWindow& window);
  ~TLineDriveDataForm() override;

  TBitBtn*& BitBtn_open_dati_drive_def = BitBtn_default;
  TBitBtn*& BitBtn_open_dati_drive = BitBtn_open;
  TBitBtn*& BitBtn_salva_dati_drive = BitBtn_save;

 private:
  TOfflineDataForm*& open_;
};
