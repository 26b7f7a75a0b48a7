// Main frame of the VC2 line, for VC2 over USB (DeviceType 1) and over
// Ethernet (DeviceType 2): the tool-bar rows (device type, device list,
// connect, print, files, oscilloscope, state), the page tree and the page
// host, the monitor panels, the I/O images and the status bar; the link
// (connect, disconnect, Ethernet rediscovery), the cyclic refresh on
// Timer_com (20 ms) and the link checks on Timer_ctrl (30 ms).
//
// Created by the main form's product-line switch through NewVC2FrameMain
// (vc2/tree/Vc2PageTree.cpp, which installs the page tables first), then
// parented to the main form and started (FrameStart = SetupAfterShow).
//
// Pages: the tree's change and click events call SwitchPage with view 0,
// _VC2.CurrentPageNode[0] and ScrollBox_Menu (the page host). A page gets
// EditRightsWord through its PageState (ComposeEditRights), new image
// values through its PageLoad (first set-up, ControlSource change, data
// loads) and the language through its PageTexts.
//
// Windows of other units that the frame opens (alarm list, terminal,
// oscilloscope, drive and motor files, print list, firmware) are reached
// through g_Vc2FrameServices, which those units fill at start-up; an empty
// entry makes the command do nothing.
#pragma once
#include <cstdint>

#include "core/DevWatch.h"
#include "core/FrameTickClock.h"
#include "core/FactorTool.h"
#include "core/LinkRecords.h"
#include "core/drive/RemoteTakeover.h"
#include "core/forms/EditRightsStates.h"
#include "core/forms/FormxMain.h"
#include "core/forms/FrameToolServices.h"
#include "core/forms/IoImagePaint.h"
#include "core/forms/Stbar.h"
#include "links/forms/FrameTick.h"
#include "links/forms/LinkStateCell.h"
#include "links/forms/TransferWaitForm.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/Vc2RemoteButtons.h"
#include "vc2/main/logic/Vc2BusStates.h"
#include "vc2/main/logic/Vc2IoImage.h"
#include "vc2/main/logic/Vc2Logic.h"

class TVC2FrameMain;
class UsbCombo;

// ---------------------------------------------------------------- line state
// State of the VC2 line kept by the main frame and read by its status bars,
// pages and tool windows (user-interface thread only).
struct Vc2FrameLineState {
  uint8_t RoundRobinFlags;            // bit 1 round-robin phase, bit 0 toolbar sync
  DriveStatusRecord StatusShadow;     // last shown status; a complement forces a redraw
  uint8_t RunState;                   // 0, 2 Stop, 3 Power On, 4 Operat.
  uint8_t DriveSizeCode;              // image byte 1 at the first set-up
  uint8_t DriveVariant;               // bits 1..2 of image byte 56
  uint32_t ProductId;                 // device code of the connected drive
  uint8_t DisconnectRequest;          // raised by the link checks, taken by Timer_com
  uint8_t DebugUsb;                   // developer switch -W or -Y
  const PageNode* BlockDialogPage;    // page of the block-detail window
  DriveSizeTableDescriptor DriveSize; // of the current model
  uint32_t LastReadTick;              // last accepted round-robin read
  uint16_t RememberedPositionType;    // image u16 1592 as last copied
  uint16_t RememberedControlSource;   // ComposeEditRights / connect
  uint8_t RememberedMode;             // status byte 3
  uint16_t RememberedTelegram;        // image u16 7334 (Profinet)
  uint32_t ComErBlinkTick;
  uint32_t AlarmBlinkTick;
  uint16_t MachineAlarmSource;        // UpdateMachineAlarmNames memory
  int16_t MachineAlarmMode;
  uint32_t FlashProgressSeen;
  uint16_t CustomAxisCommandWord;     // customer-axis command word as last set
  uint8_t RemoteNotice;               // status-bar notice: 0 none, kRemoteNotice...
};
// The remote-control notices of the status bar: the drive left five
// requests unanswered.
constexpr uint8_t kRemoteNoticeTakeOver = 1;  // did not accept remote control
constexpr uint8_t kRemoteNoticeRelease = 2;   // did not give remote control back
extern Vc2FrameLineState Vc2FrameState;

// Bits of the frame in LinkFlags (byte 0 / byte 1); the others are the
// link's, the "COM-Er" blink phase the link cell's (LinkStateCell.h).
constexpr uint8_t LF0_DRIVE_OK_SHOWN = 0x02;
constexpr uint8_t LF0_LINK_STARTED = 0x20;
constexpr uint8_t LF0_ONLINE_HANDLED = 0x80;
constexpr uint8_t LF1_ALARM_PHASE = 0x01;
constexpr uint8_t LF1_ALARM_SHOWN = 0x02;

// RemoteCtrlFlags is _VxCm.BusControlState: bits 0..3 remote buttons, bit 4
// the tool commands the drive, bit 5 the drive is commanded over a bus.
// The unsaved-data flag is bit 6 of _VC2.StateFlags (the image read clears
// it).
bool Vc2UnsavedData();
void Vc2SetUnsavedData(bool on);

// ---------------------------------------------------------------- services
// The shared entries (core/forms/FrameToolServices.h) as the VC2 frame uses
// them: the drive-error windows for alarm bit 1 (offset) and bit 0
// (checksum); the block window clears Vc2FrameState.BlockDialogPage, where
// the diagram stored its page, when it closes. Then the VC2 line's own.
struct Vc2FrameServices : MotorFrameServices {
  // Alarm list window: created and freed with the frame; the state text of
  // its panel ("Drive OK", "ALLARME", "COM-Er", "COM-Off") and colour.
  void (*CreateAlarmWindow)() = nullptr;
  void (*FreeAlarmWindow)() = nullptr;
  void (*ShowAlarmWindow)() = nullptr;
  void (*AlarmPanel)(const UnicodeString& text, TColor colour) = nullptr;
  void (*ClearActiveAlarms)() = nullptr;
  // Renews the alarm window's texts in the UI language (language change).
  void (*AlarmWindowTexts)() = nullptr;
  // Positioning test: the whole image was read after a (re)connection
  // (the test prepares the drive again, or a waiting restore runs); the
  // link dropped.
  void (*PositioningTestImageRead)() = nullptr;
  void (*PositioningTestLinkLost)() = nullptr;
  // The frame shuts down, its link still running: the test window goes.
  void (*PositioningTestShutdown)() = nullptr;
  // The oscilloscope's test button: the positioning test window.
  void (*ShowPositioningTest)() = nullptr;
  // Stores the live image in the drive's permanent memory; true only when
  // the drive confirmed it (the close question keeps the frame open else).
  bool (*SaveAllData)() = nullptr;
  // The drive model of the frame was applied (the data files' identity
  // follows it).
  void (*ModelApplied)(unsigned model) = nullptr;
  // The parameter dictionary window took edited oscilloscope settings into
  // the live configuration: an open oscilloscope window shows them.
  void (*OscSettingsTaken)() = nullptr;
  // Capture-file viewer of the oscilloscope.
  void (*OpenScopeFile)(const UnicodeString& path) = nullptr;
  // The run state changed: the oscilloscope window's run cell and capture
  // state follow it.
  void (*OscRunStateChanged)() = nullptr;
  // Parameter dictionary window (ControlSource 0 or 1).
  void (*ShowParameterDictionary)() = nullptr;
  // Service windows that need the link (closed on link loss).
  void (*CloseServiceForms)() = nullptr;
  // The firmware-file strip of the developer panel: draws the state of the
  // firmware file of the settings into the image; the watch follows the
  // file (at most every 301 ms) and reloads it when it changed.
  void (*DrawFirmwareFileState)(TImage* image) = nullptr;
  void (*WatchFirmwareFile)() = nullptr;
  // Customer-axis command word of the CANopen pages: stores it and writes
  // it when it differs from the value last written.
  void (*SetCanPosCommandWord)(uint16_t word) = &Vc2SetCanPosCommandWord;
  // Cam editor: applies EditRightsWord while it is open (it knows whether
  // it is); called by ComposeEditRights.
  void (*ApplyCamEditRights)(uint16_t rights) = nullptr;
};
extern Vc2FrameServices g_Vc2FrameServices;

// Start-up: the firmware window reaches this frame (USB and Ethernet device
// types) and the frame's developer strip draws and watches the firmware
// file.
void Vc2InstallFlashFrame();


// ---------------------------------------------------------------- the frame
class TVC2FrameMain : public TMainFrame, private FrameTickStart {
 public:
  explicit TVC2FrameMain(TComponent* AOwner);
  ~TVC2FrameMain() override;

  // Tool-bar rows.
  TPanel* Panel_toolbars;
  TToolBar* ToolBar_uno;
  TPanel* Panel_DevType;
  TComboBox* ComboBox_DevType;
  TComboBox* ComboBox_com;
  TBitBtn* BitBtn_connect;
  TBitBtn* BitBtn_disconnect;
  TBitBtn* BitBtn_preview;
  TBitBtn* BitBtn_print;
  TBitBtn* BitBtn_open_dati_drive_def;
  TBitBtn* BitBtn_load_dati_drive;
  TBitBtn* BitBtn_salva_dati_drive;
  TBitBtn* BitBtn_open_dati_motor_def;
  TBitBtn* BitBtn_load_dati_motor;
  TBitBtn* BitBtn_salva_dati_motor;
  TToolBar* ToolBar_remoto_ctrl;
  TBitBtn* BitBtn_stato;
  TBitBtn* BitBtn_oscx;
  TBitBtn* BitBtn_oscx_open;
  TBitBtn* BitBtn_carica_default;
  TBitBtn* BitBtn_invia;
  TBitBtn* BitBtn_tar_sensor_pos;
  TSpeedButton* SpeedButton_bus_remote;
  // Buttons of the bus power band: slots the remote-control toolbars fill;
  // the power logic enables, releases and disables the ones that exist.
  TSpeedButton* SpeedButton_bus_power = nullptr;
  TSpeedButton* SpeedButton_bus_power_custom = nullptr;  // power of the customer axis
  TSpeedButton* SpeedButton_bus_operative = nullptr;
  TSpeedButton* SpeedButton_bus_halt = nullptr;
  TSpeedButton* SpeedButton_prf_no_coast_stop = nullptr;
  TBitBtn* BitBtn_bus_reset_alarm = nullptr;
  // Bands of the remote row and their buttons (Vc2RemoteToolbars.cpp).
#define VC2_DECLARE_BAND(name) TToolBar* name = nullptr;
  VC2_REMOTE_BANDS(VC2_DECLARE_BAND)
#undef VC2_DECLARE_BAND
#define VC2_DECLARE_BUTTON(name) \
  TSpeedButton* name = nullptr;  \
  void name##Click(TObject* Sender);
  VC2_REMOTE_BAND_BUTTONS(VC2_DECLARE_BUTTON)
#undef VC2_DECLARE_BUTTON
  // Developer panels.
  TPanel* Panel_debug1;
  TPanel* Panel_debug2;
  TPanel* Panel_filedat_flashx;
  // Developer strip at the bottom: "File Dati:" and the firmware file's state.
  TPanel* Panel_file_flash;
  TImage* Image_file_flash;
  void Panel_file_flashResize(TObject* Sender);
  TToolBar* ToolBar_deb1;
  TToolBar* ToolBar_deb2;
  TBitBtn* BitBtn_F2;
  TBitBtn* BitBtn_F3;
  TBitBtn* BitBtn_F4;
  TBitBtn* BitBtn_R;
  TToolBar* ToolBar_deb3;
  TBitBtn* BitBtn_F1;
  TBitBtn* BitBtn_F5;
  TBitBtn* BitBtn_F6;
  TBitBtn* BitBtn_F7;
  TBitBtn* BitBtn_FlashDat;
  TBitBtn* BitBtn_prog;
  TBitBtn* BitBtn_load;
  TBitBtn* BitBtn_Terminal;
  // Left column: page tree and monitor.
  TPanel* Panel_left;
  TGroupBox* GroupBox_menu;
  TTreeView* TreeView_menu;
  TImageList* ImageList_tree;
  TGroupBox* GroupBoxmonitor_dati;
  TPanel* Panel_taglia_drive_str;
  TPanel* Panel_taglia_drive;
  TPanel* Panel_bus_str;
  TPanel* Panel_bus_control_type;
  TPanel* Panel_crtl_type_str;
  TPanel* Panel_crtl_type_dat;
  TPanel* Panel_str_current;
  TPanel* Panel_corr;
  TPanel* Panel6;
  TPanel* Panel_str_radtemp;
  TPanel* Panel_radtemp;
  TPanel* Panel7;
  TPanel* Panel_str_speed;
  TPanel* Panel_speed;
  TPanel* Panel_vel_unit_mis;
  TPanel* Panel_str_power_P;
  TPanel* Panel_power_P;
  TPanel* Panel17;
  TPanel* Panel_str_power_Q;
  TPanel* Panel_power_Q;
  TPanel* Panel14;
  TGroupBox* GroupBox_pos_mis;
  TPanel* Panel_pos_giri_offset_mis;
  TPanel* Panel_giri;
  TPanel* Panel_offset_giro;
  TPanel* Panel_pos_giri_offset_unit_mis;
  TPanel* Panel_pos_mis_var;
  TPanel* Panel_pos_mis;
  TPanel* Panel_pos_totale_unit_mis;
  // Right column: I/O images.
  TPanel* Panel_right;
  TGroupBox* GroupBox_Input;
  TImage* Image_Input;
  TGroupBox* GroupBox_Output;
  TImage* Image_Output;
  IoImageLayout InputImageLayout{};
  IoImageLayout OutputImageLayout{};
  // Page host.
  TGroupBox* GroupBox_dati_drive;
  TScrollBox* ScrollBox_Menu;
  // Status bar and timers.
  TPanel* PanelMainStb;
  TTimer* Timer_com;
  TTimer* Timer_ctrl;
  // Virtual-input buttons by input number (the remote toolbars fill them).
  TSpeedButton* InputButtons[11] = {};

  // The text of the alarm window's state panel as last set, and its colour.
  UnicodeString AlarmPanelText;
  TColor AlarmPanelColour = clBlack;

  // ---- the main form's interface
  void FrameStart() override { SetupAfterShow(); }
  void FrameShutdown() override { Shutdown(); }
  int FrameCanClose() override { return CanClose(); }
  void FrameLanguage(unsigned lang) override { SetLanguageTexts(lang); }
  void FrameModelChanged() override { OnModelChanged(TreeView_menu); }
  void FrameReloadPage() override;
  void FrameResetAnalogRefBlock() override;
  void FrameRevealServiceFolder() override;
  void FrameShowServicePanels() override;
  void FrameShowParameterDictionary() override;
  void MenuLoadDrive(TObject* Sender) override { BitBtn_load_dati_driveClick(Sender); }
  void MenuSaveDrive(TObject* Sender) override { BitBtn_salva_dati_driveClick(Sender); }
  void MenuLoadMotor(TObject* Sender) override { BitBtn_load_dati_motorClick(Sender); }
  void MenuSaveMotor(TObject* Sender) override { BitBtn_salva_dati_motorClick(Sender); }
  void MenuLoadDefaults(TObject* Sender) override { BitBtn_carica_defaultClick(Sender); }
  void MenuPositionSensorTuning(TObject* Sender) override { BitBtn_tar_sensor_posClick(Sender); }
  void MenuPrintPreview(TObject* Sender) override { BitBtn_previewClick(Sender); }
  void MenuPrint(TObject* Sender) override { BitBtn_printClick(Sender); }
  void MenuMonitorI2t() override;
  void MenuTerminal() override;

  // ---- life
  void InitVars();
  void SetupAfterShow();
  void Shutdown();
  // 2: may close (Shutdown has run); 0: stay open.
  uint8_t CanClose();
  // 2: go on; 0: cancelled.
  uint8_t AskStoreModifiedData();
  void SetLanguageTexts(unsigned lang);
  void ShowProgramTitle();
  void CloseServiceForms();

  // ---- timers
  void Timer_comTimer(TObject* Sender);
  void Timer_ctrlTimer(TObject* Sender);

  // ---- device type, devices, connect (USB and Ethernet)
  void ComboBox_DevTypeChange(TObject* Sender);
  void ComboBox_comChange(TObject* Sender);
  void SetupDeviceList();
  void BitBtn_connectClick(TObject* Sender);
  void BitBtn_disconnectClick(TObject* Sender);
  // False when nothing was started.
  bool ConnectUsb(uint8_t mode);
  bool ConnectEthernet();
  void Disconnect();
  void DisconnectUsb();
  void DisconnectEthernet();
  // An Ethernet connect that no drive has answered within the link's bound
  // is ended with a message.
  void CheckEthernetAnswer();
  void StopUsbLink();
  void ResetConnectControls();
  void RediscoverTick();

  // ---- cyclic refresh
  void RefreshOnline() override;
  void RefreshBootMode() override;
  void RepaintStatusBars() override;
  void FirstSetup();
  // The run state from the status taken last in the tick, or from a fresh
  // copy when none was taken after the steps that may run the loop.
  void UpdateRunState(const DriveStatusRecord* taken = nullptr);
  void PollRoundRobin();
  // `now`: the tick's clock, read once for the whole refresh.
  void PollRoundRobin(uint32_t now);
  void ReadWholeImage();
  void ApplyModelFromProductId();
  void CheckUnsavedData();
  void ShowControlType();
  void ShowAlarmPanel(const UnicodeString& text, TColor colour);

  // ---- page tree, model
  void TreeView_menuChange(TObject* Sender, TTreeNode* Node);
  void TreeView_menuClick(TObject* Sender);
  void ApplyDriveModel(TTreeView* tree);
  void OnModelChanged(TTreeView* tree);
  void SelectTopPage();

  // ---- edit rights and remote power
  // `taken`, where given: the drive status the tick's refresh took (a copy
  // under the line's lock); without, each takes its own.
  void ComposeEditRights(uint8_t mode, const DriveStatusRecord* taken = nullptr);
  void ApplyEditRightsToButtons(uint8_t rights);
  void UpdatePowerControl(bool linked);
  void UpdatePowerControl(bool linked, uint32_t now, const DriveStatusRecord* taken = nullptr);
  void FindPowerInputs();
  // Remote-control toolbars (their unit): show the bands of the control
  // source (1) or hide them (0); lay out the bands' buttons.
  void ShowRemoteToolbars(int mode);
  void LayoutRemoteToolbars();
  // Band choosers and states (the flag of the choosers changes nothing).
  void BuildRemoteBands();
  void ShowModeToolbar();
  void HideModeToolbars();
  void ShowCanOpenToolbar(int mode = 0);
  void ShowModbusToolbar(int mode = 0);
  void ShowEipToolbar();
  void ShowProfinetToolbar();
  void ShowProfibusToolbar();
  void RefreshRemoteButtons() { RefreshRemoteButtons(true); }
  // writeWord false: the control word is set but not written (the
  // take-over request, which writes it, follows).
  void RefreshRemoteButtons(bool writeWord);
  uint32_t RemoteButtonRefreshes = 0;  // how often RefreshRemoteButtons ran (tests)
  void SyncCanOpenButtons();
  void SetRemoteButtonTexts(unsigned lang);
  // Shows one power band right of the remote band and hides the others.
  void PlacePowerBand(TToolBar* band);
  // The tool rows' height: ToolBar_uno, the band rows, and in developer mode
  // the developer panels on a row of their own below the bands.
  void LayoutToolRows();
  // Bus input n that carries a bus-input function on the live model.
  bool FindBusInputOfFunction(uint16_t code, uint8_t& n);
  void SetModbusCommand(uint8_t bit, uint16_t code);
  void ClearModbusCommand(uint8_t bit, uint16_t code);
  // Handlers of the fieldbus power band and the remote button.
  void SpeedButton_bus_remoteClick(TObject* Sender);
  void SpeedButton_bus_powerClick(TObject* Sender);
  void SpeedButton_bus_operativeClick(TObject* Sender);
  void SpeedButton_bus_haltClick(TObject* Sender);
  void BitBtn_bus_reset_alarmClick(TObject* Sender);
  void SpeedButton_prf_no_coast_stopClick(TObject* Sender);
  void SpeedButton_bus_power_customClick(TObject* Sender);
  void ControlBar1Resize(TObject* Sender);
  void Panel_toolbarsResize(TObject* Sender);

  // ---- monitor, I/O images
  void RefreshMonitor(uint8_t mode);
  // The position units and their colour for the feedback in use, set anew.
  void UpdateMonitorUnits();
  void ShowTemperatureAddressHint();
  void SetupIoImage(TImage* image, const UnicodeString& sample, int rows, TGroupBox* box);
  void DrawInOutImages(uint8_t mode, const DriveStatusRecord* taken = nullptr);
  void UpdateMachineAlarmNames(bool force, const DriveStatusRecord* taken = nullptr);

  // ---- files dropped on the frame (the first known one is handled)
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& files);

  // ---- buttons
  void BitBtn_statoClick(TObject* Sender);
  void BitBtn_TerminalClick(TObject* Sender);
  void BitBtn_oscxClick(TObject* Sender);
  void BitBtn_oscx_openClick(TObject* Sender);
  void OpenScopeFile(const UnicodeString& path);
  void BitBtn_load_dati_driveClick(TObject* Sender);
  void BitBtn_salva_dati_driveClick(TObject* Sender);
  void BitBtn_load_dati_motorClick(TObject* Sender);
  void BitBtn_salva_dati_motorClick(TObject* Sender);
  void BitBtn_carica_defaultClick(TObject* Sender);
  void BitBtn_open_dati_drive_defClick(TObject* Sender);
  void BitBtn_open_dati_motor_defClick(TObject* Sender);
  void BitBtn_inviaClick(TObject* Sender);
  void BitBtn_tar_sensor_posClick(TObject* Sender);
  void BitBtn_previewClick(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_F2Click(TObject* Sender);
  void BitBtn_F3Click(TObject* Sender);
  void BitBtn_F1Click(TObject* Sender);
  void BitBtn_F5Click(TObject* Sender);
  void BitBtn_F6Click(TObject* Sender);
  void BitBtn_F7Click(TObject* Sender);
  void Panel_Image_InputResize(TObject* Sender);
  void Panel_Image_OutputResize(TObject* Sender);

  // The USB device list's view of ComboBox_com.
  UsbCombo* DeviceCombo() const { return usbCombo_; }
  bool IsShown() const { return shown_ != 0; }

 private:
  void BuildComponents();
  void InstallPageHooks();
  void BuildToolbars();
  void BuildMonitor();
  void LayoutMonitor();
  void PrintCommand(uint8_t preview);
  void ResolveFrameLists();
  void CopyToolbarFields(uint16_t cs);
  void SetComboGrey(bool grey);

  UsbCombo* usbCombo_ = nullptr;
  uint8_t shown_ = 0;
  uint8_t shutDown_ = 0;
  uint32_t rediscoveryTick_ = 0;
  FrameTickClock tickClock_;  // the time of the Timer_com tick under way
  uint32_t ethConnectTick_ = 0;
  int bandsPlacedWidth_ = -1;
  uint8_t ethAwaitingAnswer_ = 0;
  // The read a control-source change asks for, put off behind a transfer
  // window.
  HeldImageRead sourceRead_;
  // The remote request waiting for the drive's status word (its pace is
  // shared with the AFE frame).
  RemoteTakeoverState remote_;
  // The power band's buttons were left disabled and up by the last refresh
  // without remote control; whatever else sets them clears it.
  bool bandOff_ = false;
  void ShowRemoteNotice(uint8_t notice);
  // Tick at which the firmware window opened by the control timer closed.
  uint32_t flashClosedTick_ = 0;
  // ControlSource the I/O pictures were last drawn for.
  uint16_t ioShownSource_ = 0xFFFF;
  // What the I/O pictures' rows show (only changed rows are drawn again).
  IoPictureKeep ioInputKeep_, ioOutputKeep_;
  uint8_t dropping_ = 0;
  // Monitor shadows of the drive size row.
  uint8_t sizeShown_ = 0xFF, classShown_ = 0xFF;
  uint16_t pwmShown_ = 0xFFFF;
  // Round-robin watch lists in use (two by model).
  const WatchItem* frameList_ = nullptr;
  uint16_t frameListCount_ = 0;
};

extern TVC2FrameMain* VC2FrameMain;

// Creates the frame into VC2FrameMain (RegisterMainFrame(LINE_VC2, ...)).
// Defined with the page tables (vc2/tree/Vc2PageTree.cpp): it installs
// them before the frame exists.
TMainFrame* NewVC2FrameMain(TComponent* owner);
// The frame alone, with whatever page tables are installed.
TMainFrame* Vc2NewFrame(TComponent* owner);

// Repaints the status bars of the main frame and of the open VC2 windows.
void Vc2RepaintAllStatusBars();

// ---------------------------------------------------------------- edit rights
// Lowest set drive error bit (0..31), plus 0x80 when it is an alarm; 0 when
// no error is set.
uint8_t Vc2FirstActiveAlarm();
// Error bits that count as alarms (the others are warnings).
uint32_t Vc2DriveAlarmMask();
// Error bits that release the remote power buttons.
uint32_t Vc2PowerAlarmMask();

// ---------------------------------------------------------------- frame lists
// The one-variable list (ControlSource) and the round-robin lists of the
// toolbar fields, by ControlSource and model (see the .cpp for the fields).
struct Vc2FrameWatchList {
  WatchItem* Items;
  uint16_t Count;
};
Vc2FrameWatchList Vc2ControlSourceList();
// Null list for ControlSource 5 and unknown values.
Vc2FrameWatchList Vc2ToolbarList(uint16_t controlSource, unsigned model);
