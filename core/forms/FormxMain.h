// The main window TFormMain: the main menu, the settings at start and at
// close, the language, and the one product-line main frame it hosts.
//
// Main frames. Each product line has one main frame class (VC1, VC2 and
// AFE) deriving from TMainFrame; the main form creates, starts, asks and
// destroys them only through this interface, so the core does not link the
// line libraries. A line makes its frame known once at start-up, before the
// main form is created (app/wiring):
//   RegisterMainFrame(LINE_VC2, &NewVC2FrameMain);   // TMainFrame* (TComponent* owner)
// The factory creates the frame with the given owner (FormMain) and sets
// the line's own instance pointer; the frame's destructor clears it.
//
// Asking for a product-line switch: store the new value in
// Settings.DeviceType and enable FormMain->Timer_check. The switch runs on
// the timer's next tick, after the asking handler has returned (the frame
// whose selector asked is destroyed then). FormMain->SetupDeviceTypeSelector
// fills and owner-draws a frame's ComboBox_DevType.
//
// Language: a frame's FrameLanguage sets its own captions and calls
// FormMain->SetMenuLanguage(lang) for the main menu.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

class TMainFrame;

enum MainFrameLine : unsigned { LINE_VC1 = 0, LINE_VC2 = 1, LINE_AFE = 2, LINE_COUNT = 3 };
// The line of a DeviceType: 0 VC1, 1 and 2 VC2, 3 AFE; LINE_COUNT otherwise.
MainFrameLine LineOfDeviceType(unsigned deviceType);
// True while Settings.DeviceType names another line than `line`: its frame
// waits for the main form's pending switch and its timers stay still (the
// dictionaries and images already answer for the other line).
bool MainFrameSwitchPending(MainFrameLine line);

using MainFrameFactory = TMainFrame* (*)(TComponent* owner);
// Makes a line's frame known (a null factory forgets it); a line without
// a factory gets no frame.
void RegisterMainFrame(MainFrameLine line, MainFrameFactory factory);
// The factory a line has (null when none or for LINE_COUNT and beyond).
MainFrameFactory RegisteredMainFrame(MainFrameLine line);

// What the main form calls on a line's main frame. Everything but the
// first four has a default that does nothing.
class TMainFrame : public TFrame {
 public:
  explicit TMainFrame(TComponent* AOwner) : TFrame(AOwner) {}

  // Start-up once the frame is parented (Setup / SetupAfterShow / Start):
  // selector, menus, access rights, page tree, status bar, language.
  virtual void FrameStart() = 0;
  // Stops timers and link, stores the settings, destroys the shown page,
  // closes the frame's windows and frees its status bar. Called by the
  // product-line switch before the frame is destroyed.
  virtual void FrameShutdown() = 0;
  // Close query of the program: 2 may close (FrameShutdown has then run),
  // 0 stay open.
  virtual int FrameCanClose() = 0;
  // Every caption and hint of the frame, and the main menu through
  // FormMain->SetMenuLanguage, in lang (0 it, 1 en, 2 fr, 3 zh).
  virtual void FrameLanguage(unsigned lang) = 0;

  // The drive model bits of the line's option byte changed (ApplyModel /
  // OnModelChanged on the frame's TreeView_menu).
  virtual void FrameModelChanged() {}
  // PageLoad of the page shown for the current view.
  virtual void FrameReloadPage() {}
  // Adds the reserved-setup folder to the page tree when it is missing.
  virtual void FrameRevealServiceFolder() {}
  // The service rights of bit 0 were just granted (VC2: the reactive-power
  // panel and the monitor group's height).
  virtual void FrameShowServicePanels() {}
  // VC2: analog-reference block after the third model was chosen.
  virtual void FrameResetAnalogRefBlock() {}
  // VC2: the parameter dictionary window for the pending file path.
  virtual void FrameShowParameterDictionary() {}

  // Main-menu commands (sender: the menu item).
  virtual void MenuLoadDrive(TObject*) {}
  virtual void MenuSaveDrive(TObject*) {}
  virtual void MenuLoadMotor(TObject*) {}
  virtual void MenuSaveMotor(TObject*) {}
  virtual void MenuLoadDefaults(TObject*) {}
  virtual void MenuPositionSensorTuning(TObject*) {}
  virtual void MenuPrintPreview(TObject*) {}
  virtual void MenuPrint(TObject*) {}
  virtual void MenuMonitorI2t() {}
  virtual void MenuTerminal() {}
  // VC2 and AFE: the firmware window with no file; VC1 overrides.
  virtual void MenuFlashWrite();
};

// What the firmware layer found when a file does not fit the drive.
struct FirmwareMismatchReport {
  uint32_t DriveCode = 0;   // device code of the connected drive
  uint16_t DriveHw = 0;     // its hardware version
  uint32_t FileCode = 0;    // device code the file is for
  uint16_t FileHw = 0;
};

// Windows of other units that the main form opens; the units install them
// at start-up. Left empty, the command says it is not available yet.
struct MainFormServices {
  // Orders the oscilloscope signal catalogues and makes the first current.
  void (*SortOscCatalogues)() = nullptr;
  // Shows the VC2/AFE firmware window modally (path in _ComCtrl.FirmwarePath).
  void (*ShowFlashRx)() = nullptr;
  // Firmware layer: when the chosen firmware file was found not to fit the
  // connected drive, fills the report, clears its flag and answers true.
  bool (*TakeFirmwareMismatch)(FirmwareMismatchReport& report) = nullptr;
  // Shows the VC1 firmware window modally.
  void (*ShowVc1Flash)() = nullptr;
  // The VC1 frame's control timer: opens the VC1 firmware window when the
  // linked drive runs its boot loader; true when it did.
  bool (*Vc1FlashAutoOpen)() = nullptr;
};
extern MainFormServices g_MainFormServices;

// Runs ShowFlashRx (modal) and counts the window open meanwhile; false when
// no firmware window is installed (nothing is shown).
bool RunFlashRx();
// The firmware window is open (shown through RunFlashRx).
bool FlashRxShowing();

class TFormMain : public TForm {
 public:
  explicit TFormMain(TComponent* AOwner);
  ~TFormMain() override;

  TTimer* Timer_check;
  TMainMenu* MainMenu_Main;
  TPopupMenu* PopupMenuNull;
  TImageList* VC1ImageList_tree;
  TImageList* VC2ImageList_tree;

  TMenuItem* Menu_File;
  TMenuItem* Menu_ArchivioDrive;
  TMenuItem* Menu_Carica_Drive;
  TMenuItem* Menu_Salva_Drive;
  TMenuItem* Menu_ArchivioMotore;
  TMenuItem* Menu_Carica_Motore;
  TMenuItem* Menu_Salva_Motore;
  TMenuItem* Menu_Parametridafile;
  TMenuItem* N2;
  TMenuItem* Menu_Exit;
  TMenuItem* Menu_Comandi;
  TMenuItem* Menu_TipoDrive1;
  TMenuItem* Menu_KELVO;
  TMenuItem* Menu_BRASKY;
  TMenuItem* Menu_ZEB;
  TMenuItem* Menu_CaricaDefault;
  TMenuItem* Menu_tar_sensor_pos;
  TMenuItem* Menu_Opzioni1;
  TMenuItem* Menu_Autosalva;
  TMenuItem* Menu_FlashWrite;
  TMenuItem* N1;
  TMenuItem* Menu_Password;
  TMenuItem* Menu_Printx;
  TMenuItem* Menu_AnteprimadiStampa;
  TMenuItem* Menu_Stampa;
  TMenuItem* Menu_lingua;
  TMenuItem* Menu_Italiano;
  TMenuItem* Menu_Inglese;
  TMenuItem* Menu_Francese;
  TMenuItem* Menu_Cinese;
  TMenuItem* Menu_About;
  TMenuItem* Menu_Ver_Drive;
  TMenuItem* Menu_Monitor;
  TMenuItem* Menu_MonitorI2t;
  TMenuItem* Menu_Terminal;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer_checkTimer(TObject* Sender);

  void Menu_Carica_DriveClick(TObject* Sender);
  void Menu_Salva_DriveClick(TObject* Sender);
  void Menu_Carica_MotoreClick(TObject* Sender);
  void Menu_Salva_MotoreClick(TObject* Sender);
  void Menu_ParametridafileClick(TObject* Sender);
  void Menu_ExitClick(TObject* Sender);
  void Menu_CaricaDefaultClick(TObject* Sender);
  void Menu_tar_sensor_posClick(TObject* Sender);
  void Menu_AutosalvaClick(TObject* Sender);
  void Menu_FlashWriteClick(TObject* Sender);
  void Menu_PasswordClick(TObject* Sender);
  void Menu_AnteprimadiStampaClick(TObject* Sender);
  void Menu_StampaClick(TObject* Sender);
  void Menu_ItalianoClick(TObject* Sender);
  void Menu_IngleseClick(TObject* Sender);
  void Menu_FranceseClick(TObject* Sender);
  void Menu_CineseClick(TObject* Sender);
  void Menu_Ver_DriveClick(TObject* Sender);
  void Menu_MonitorI2tClick(TObject* Sender);
  void Menu_TerminalClick(TObject* Sender);
  void Menu_KELVOClick(TObject* Sender);
  void Menu_BRASKYClick(TObject* Sender);
  void Menu_ZEBClick(TObject* Sender);

  // Replaces the hosted frame when DeviceType differs from the line of
  // the existing frame (ActiveDeviceType); runs from FormShow and from
  // Timer_check only.
  void SwitchProductLine();
  // The page tree of the line's frame (`tree`; any other is ignored) took
  // or lost pages: a window the program sized to the line's pages and the
  // user has not resized since grows as far as the pages new to it need,
  // within the screen's work area; it never shrinks then. The page shown
  // stays as it is.
  void PagesChanged(TTreeView* tree);
  // The third drive model, unless it is chosen already or a drive is
  // connected (VC2 over Ethernet knows no other).
  void SelectModelZeb();

  // Main-menu captions in lang (0..3), each with a leading "&". Menu_Ver_Drive
  // keeps the caption its frame's title routine gave it.
  void SetMenuLanguage(unsigned lang);
  // Enables the firmware-writing menu item, or disables it with a hint
  // saying why (it works over USB only).
  void SetFlashWriteEnabled(bool on);
  // Fills a frame's device-type selector with the three entries of the
  // brand row, selects DeviceType and draws its items with
  // DrawDeviceTypeComboItem.
  void SetupDeviceTypeSelector(TComboBox* combo);

  // The frame of a line (null when it does not exist).
  TMainFrame* Frame(MainFrameLine line) const { return line < LINE_COUNT ? frames_[line] : nullptr; }
  // The one frame that exists, or null.
  TMainFrame* ExistingFrame() const;
  // Its line (LINE_COUNT when none exists).
  MainFrameLine ExistingLine() const;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void SetLanguage(unsigned lang, TMenuItem* item);
  void SetModel(uint8_t bits, TMenuItem* item, bool zeb);
  void DestroyFrame(MainFrameLine line);
  TMainFrame* frames_[LINE_COUNT] = {};
  bool switching_ = false;
};

extern TFormMain* FormMain;

// Owner-draw of one device-type selector item: its glyph centred in the
// leftmost 18 pixels and the selector text of the brand row left-aligned
// in the rest; nothing for an index outside the four glyph entries.
void DrawDeviceTypeComboItem(TCanvas* canvas, const TRect& rect, int index);
// Stores the firmware path and shows the VC2/AFE firmware window modally.
void ShowFlashForm(const UnicodeString& path);
// Stores the VC2 pending file path and, with the VC2 frame, opens the
// parameter dictionary window.
void Vc2OpenFileRequest(const UnicodeString& path);
// SaveSettings, with a message box when the file could not be written.
bool SaveSettingsReported();
