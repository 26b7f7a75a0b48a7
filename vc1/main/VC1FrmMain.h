// Main frame of the VC1 line (serial port, DeviceType 0): the tool-bar row
// (device type, COM port, connect and disconnect, print, data and file
// buttons), the page tree and page host, the status bar and the two 30 ms
// timers that carry all live behaviour:
//   Timer_com   follows the serial link (link-up, loss, image receipt,
//               alarm blink, unsaved changes, the close hold) and opens
//               the firmware check's communication-check window;
//   Timer_ctrl  opens the modal windows the drive's state asks for (the
//               drive-error windows, the incompatible-firmware dialog, the
//               firmware window of a drive in its boot loader).
// The frame never waits for the drive: it queues requests through the
// serial link (links/serial/sercom.h) and reads what the link threads wrote on its
// ticks. Each tick takes the status record and the link flags as one
// snapshot under _VC1.ImageLock.
//
// Created by the main form's product-line switch through NewVC1FrameMain,
// then parented and started (FrameStart = Setup). User-interface thread only.
//
// Windows of other units that the frame opens are reached through
// g_Vc1FrameServices, which those units (or app/wiring) fill at start-up;
// an unset entry makes its command say the function is not available yet.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/FrameTickClock.h"
#include "core/LinkRecords.h"
#include "core/PageNode.h"
#include "core/forms/FrameToolServices.h"
#include "core/forms/MainFrameShell.h"
#include "vc1/main/Vc1Alarm.h"
#include "vc1/main/Vc1RemoteButtons.h"
#include "vc1/main/logic/Vc1RemoteRules.h"
#include "vc1/pages/Vc1PageParts.h"

class TTreeNode;
class TBitBtn;
class TSpeedButton;
class TToolBar;
class TGroupBox;
class TImage;

// ---------------------------------------------------------------- services
// How a store of the live image in the drive ended (the save question of
// closing and of disconnecting waits for it, bounded by the given limit).
enum class Vc1StoreResult : uint8_t { Stored, Failed, TimedOut, Cancelled };

// The shared entries (core/forms/FrameToolServices.h) as the VC1 frame uses
// them: the drive-error windows for the current-offset error (alarm bit 1 or
// 20) and the EEPROM checksum error (alarm bit 0); drive (.ivt) and motor
// (.mot) files; the default data's transfer window sends bytes 28..2407 of
// the image in drive order (view 6) and calls Vc1OnDefaultsSent when the
// drive took it, the live image's Vc1OnDriveDataSent at its end; the
// oscilloscope's model and image-read entries run the same code as the VC2
// frame's. Then the VC1 line's own.
struct Vc1FrameServices : MotorFrameServices {
  // The drive-error windows closed on link loss (nothing when the window is
  // not open).
  void (*CloseOffsetErrorWindow)() = nullptr;
  void (*CloseChecksumErrorWindow)() = nullptr;
  // The offline drive data editor (modal, on image 1 while the view in use
  // is 1) and the motor data editor (modal).
  void (*ShowOfflineDriveEditor)() = nullptr;
  void (*ShowMotorEditor)() = nullptr;
  // Stores the live image in the drive's permanent memory and waits for it
  // at most limitMs.
  Vc1StoreResult (*SaveAllData)(uint32_t limitMs) = nullptr;
  // The I2t monitor's texts after a language change.
  void (*I2tMonitorTexts)() = nullptr;
  // The oscilloscope's window of a stored capture (modal, empty).
  void (*ShowScopeFile)() = nullptr;
  // Positioning test (not modal) and the encoder-zeroing check (modal).
  void (*ShowPositioningTest)() = nullptr;
  void (*HidePositioningTest)() = nullptr;
  // Closes it (the drive restored, the close hold armed) as the program
  // closes.
  void (*ClosePositioningTest)() = nullptr;
  void (*ShowEncoderZeroCheck)() = nullptr;
  // Closes every VC1 window that would stand in front of the
  // incompatible-firmware dialog and frees the regulator-tuning window;
  // true when any of them was open (the dialog waits for a later tick).
  bool (*CloseWindowsInTheWay)() = nullptr;
  // The communication-check window of the firmware check, modal until the
  // check found the drive or gave up (nothing when it is open already).
  void (*ShowCommunicationCheck)() = nullptr;
};
extern Vc1FrameServices g_Vc1FrameServices;

// Bits of the frame's own in _VC1.Link.LinkFlags (the others are the link's,
// core/LinkRecords.h).
constexpr uint8_t kVc1Lf0LinkUpShown = 0x02;
constexpr uint8_t kVc1Lf0OnlineShown = 0x40;
constexpr uint8_t kVc1Lf1AlarmShown = 0x01;
// Bit 5 of _VC1.Vc1RemoteFlags: the live image differs from the drive's store.
constexpr uint8_t kVc1ImageChanged = 0x20;

// Product codes of the two drive families.
constexpr uint32_t kVc1ProductFirst = 787544;   // model 0
constexpr uint32_t kVc1ProductSecond = 787557;  // model 1

// The drive model of DriveModelBits (0 or 1).
unsigned Vc1DriveModel();
// The model a product code asks for; -1 for any other code.
int Vc1ModelOfProductCode(uint32_t code);

// Texts of the link cell and of the message cell as the status bar shows
// them now. The message cell's painter draws its text; the link cell's
// painter draws the link word and the baud rate in two colours itself.
UnicodeString Vc1LinkCellText();
UnicodeString Vc1MessageCellText();

// Drive state shown in the state cell: 0 no drive data, 2 stop, 3 power on,
// 4 operation.
extern uint8_t Vc1DriveStateIndicator;
// The simulated inputs I.0..I.5 of the I/O toolbar (sent whole with
// CMD_SET_PROC 4 after each change).
extern uint8_t Vc1IoInputs;
// Bit 3 of _VC1.Vc1RemoteFlags: the PC has remote control (status word bit
// 9 clear); bit 4: the control type is not I/O.
constexpr uint8_t kVc1PcControl = 0x08;
constexpr uint8_t kVc1NotIo = 0x10;

// Closes the VC1 tool windows (alarm list, i2t monitor, scope windows, data
// and print windows); true when one of the closing ones was open.
bool Vc1CloseToolWindows();
// The live image as the send copy: view 0 to views 5 and 6, view 6 in the
// drive's byte order, the transfer of bytes 28..2407 prepared.
void Vc1PrepareImageSend();

// Completion callbacks of the two image transfers.
void Vc1OnDefaultsSent();
void Vc1OnDriveDataSent();
// PageLoad of the node shown for the view in use.
void Vc1ReloadCurrentPage();
// The close hold: a closing window's requests drain before the program may
// close (armed by the positioning test).
void Vc1ArmCloseHold(bool untilQueueEmpty);

// The pages' edit rights (_VC1.EditRightsWord) from the link flags, the
// drive's status flags and the remote flags: bit 0 linked with a
// compatible firmware and the image read, bits 1 and 2 status flags 5 and
// 6, bit 3 remote-flag bit 3; 0 otherwise. The frame composes it on each
// tick and hands a change to the page shown.
uint16_t Vc1ComposeEditRights(uint8_t flags0, uint8_t flags1, uint16_t statusFlags, uint8_t remoteFlags);
// Stores the pages' edit rights and, when they changed, hands them to the
// page shown in the frame's tree: the one way the rights reach a page, so
// the word the page reads and the state it was told never differ.
void Vc1SetEditRights(uint16_t rights);

// How long closing waits for the drive to store its data.
constexpr uint32_t kVc1StoreLimitMs = 20000;

class TVC1FrameMain : public TMainFrameShell {
 public:
  explicit TVC1FrameMain(TComponent* AOwner);
  ~TVC1FrameMain() override;

  // Tool-bar row (on the shell's Panel_top).
  TComboBox* ComboBox_porta_com;
  TBitBtn* BitBtn_connect;
  TBitBtn* BitBtn_disconnect;
  TBitBtn* BitBtn_preview;
  TBitBtn* BitBtn_print;
  TBitBtn* BitBtn_carica_default;
  TBitBtn* BitBtn_invia;
  TBitBtn* BitBtn_tar_sensor_pos;
  TBitBtn* BitBtn_load_dati_drive;
  TBitBtn* BitBtn_salva_dati_drive;
  TBitBtn* BitBtn_load_dati_motor;
  TBitBtn* BitBtn_salva_dati_motor;
  TBitBtn* BitBtn_open_dati_drive_def;
  TBitBtn* BitBtn_open_dati_motor_def;
  TBitBtn* BitBtn_stato;
  TBitBtn* BitBtn_oscx;
  TBitBtn* BitBtn_oscx_open;
  // The drive tools at the head of the remote-control row.
  TToolBar* ToolBar_tools;
  TTimer* Timer_com;

  // Remote-control toolbars (Vc1RemoteToolbars.cpp) on their own row.
  TPanel* Panel_toolbars;
  TToolBar* ToolBar_remoto_ctrl;
  TSpeedButton* SpeedButton_bus_remote;
  TToolBar* ToolBar_bus_power_operational;
  TToolBar* ToolBar_io_power_operational;
  TBitBtn* BitBtn_bus_reset_alarm;
  TSpeedButton* SpeedButton_bus_halt;
#define VC1_DECLARE_TOGGLE(name, bar, caption, word, bit, clear, group) TSpeedButton* name = nullptr;
  VC1_REMOTE_TOGGLES(VC1_DECLARE_TOGGLE)
#undef VC1_DECLARE_TOGGLE
#define VC1_DECLARE_BAR(name) TToolBar* name = nullptr;
  VC1_MOTION_TOOLBARS(VC1_DECLARE_BAR)
#undef VC1_DECLARE_BAR
  // The debug panel (hidden unless a developer asks): firmware file,
  // programming, drive reset, positioning test, function buttons.
  TPanel* Panel_debug;
  TBitBtn* BitBtn_load;
  TBitBtn* BitBtn_prog;
  TBitBtn* BitBtn_Reset;
  TBitBtn* BitBtn_pos_test;
  TBitBtn* BitBtn_F6;

  // Monitor panel and I/O images (Vc1MonitorPanel.cpp), right of the page.
  TPanel* Panel_monitor;
  TScrollBox* ScrollBox_monitor;  // the column's controls, scrolled
  TGroupBox* GroupBoxmonitor_dati;
  TPanel* Panel_taglia_drive_str;
  TPanel* Panel_taglia_drive;
  TPanel* Panel_bus_str;
  TPanel* Panel_bus_control_type;
  TPanel* Panel_crtl_type_str;
  TPanel* Panel_crtl_type_dat;
  TPanel* Panel_str_speed;
  TPanel* Panel_speed;
  TPanel* Panel_vel_unit_mis;
  TPanel* Panel_str_current;
  TPanel* Panel_corr;
  TPanel* Panel_str_radtemp;
  TPanel* Panel_radtemp;
  TGroupBox* GroupBox_pos_mis;
  TPanel* Panel_pos_giri_offset_mis;
  TPanel* Panel_giri;
  TPanel* Panel_offset_giro;
  TPanel* Panel_pos_unit_mis;
  TPanel* Panel_pos_mis_var;
  TPanel* Panel_pos_mis;
  TGroupBox* GroupBox_Input;
  TPanel* Panel_Image_Input;
  TImage* Image_Input;
  TGroupBox* GroupBox_Output;
  TPanel* Panel_Image_Output;
  TImage* Image_Output;
  // The canvases the I/O images draw on; null: the pictures' own (a test
  // may put a recording canvas here).
  TCanvas* InputCanvas = nullptr;
  TCanvas* OutputCanvas = nullptr;
  TTimer* Timer_ctrl;

  // The shell's entry points under the line's names.
  void Init();
  void Setup() { FrameStart(); }
  void Shutdown() { FrameShutdown(); }
  int CanClose() { return FrameCanClose(); }
  void SetLanguageTexts(unsigned lang) { FrameLanguage(lang); }
  void ApplyModel(TTreeView* tree);
  // The oscilloscope's signal catalogue for the selected model.
  void ApplyOscilloscopeModel();
  void ModelFromProductCode();
  // 0 cancel, 2 go on.
  int AskSaveData();
  Vc1EditState GetEditState(uint8_t editStateByte) const;
  void UpdateDataButtons(uint8_t editStateByte);

  void FrameStart() override;
  void FrameShutdown() override;
  int FrameCanClose() override;
  void FrameLanguage(unsigned lang) override;
  void FrameModelChanged() override { ApplyModel(TreeView_menu); }
  void FrameReloadPage() override { Vc1ReloadCurrentPage(); }
  void FrameRevealServiceFolder() override;

  // Main-menu commands of the VC1 line.
  void MenuLoadDrive(TObject*) override;
  void MenuSaveDrive(TObject*) override;
  void MenuLoadMotor(TObject*) override;
  void MenuSaveMotor(TObject*) override;
  void MenuLoadDefaults(TObject* Sender) override { BitBtn_carica_defaultClick(Sender); }
  void MenuPositionSensorTuning(TObject* Sender) override { BitBtn_tar_sensor_posClick(Sender); }
  void MenuPrintPreview(TObject*) override;
  void MenuPrint(TObject*) override;
  void MenuMonitorI2t() override;
  void MenuTerminal() override;
  // The VC1 line writes its firmware with its own window.
  void MenuFlashWrite() override;

  // Connection (mode 1 normal, 0 and 2 the firmware window's).
  bool Connect(uint8_t mode);
  void Disconnect();
  void BitBtn_connectClick(TObject* Sender);
  void BitBtn_disconnectClick(TObject* Sender);
  void ComboBox_porta_comChange(TObject* Sender);
  // Refills the port combo from a port list (the serial layer's names).
  void FillPortCombo(const std::vector<std::string>& ports);
  // The port box's hint: the port's whole name or path.
  void ShowPortHint();

  void BitBtn_carica_defaultClick(TObject* Sender);
  void BitBtn_tar_sensor_posClick(TObject* Sender);
  void BitBtn_statoClick(TObject* Sender);
  void BitBtn_inviaClick(TObject* Sender);
  void BitBtn_open_dati_drive_defClick(TObject* Sender);
  void BitBtn_open_dati_motor_defClick(TObject* Sender);

  // Remote-control toolbars.
  void SpeedButton_bus_remoteClick(TObject* Sender);
  void BitBtn_bus_reset_alarmClick(TObject* Sender);
  void SpeedButton_bus_haltClick(TObject* Sender);
  // Every toggle of VC1_REMOTE_TOGGLES.
  void ToggleClick(TSpeedButton* button);
  void BitBtn_oscxClick(TObject* Sender);
  void BitBtn_oscx_openClick(TObject* Sender);
  void BitBtn_loadClick(TObject* Sender);
  void BitBtn_progClick(TObject* Sender);
  void BitBtn_ResetClick(TObject* Sender);
  void BitBtn_pos_testClick(TObject* Sender);
  void BitBtn_F6Click(TObject* Sender);
  void LayoutRemoteToolbars();
  void HideMotionToolbars();
  void ShowCanOpenToolbar();
  void ShowModbusToolbar();
  void UpdateRemoteButtons(bool compatible);
  // Monitor panel, I/O images and edit state; mode 0 blank, 1 all, 2 what
  // changed.
  void ShowMonitorValues(uint8_t mode);
  void LayoutPositionPanel();
  void ShowControlType();
  void DrawInOutImages(uint8_t mode);
  void UpdateEditState(uint8_t mode);
  // The panels' part of a Timer_com tick.
  void RefreshPanels();
  // The edit-state byte last composed.
  uint8_t EditStateByte() const { return editStateByte_; }

  // Cyclic refresh.
  void Timer_comTimer(TObject* Sender);
  void Timer_ctrlTimer(TObject* Sender);
  void Tick();
  void CheckPendingClose();

  void TreeView_menuChange(TObject* Sender, TTreeNode* Node);
  // After the default data reached the drive: the control subtree follows
  // the new control type and the page shown reloads.
  void ReloadAfterDefaults();

  // What the frame last sent to the alarm window's panel.
  UnicodeString AlarmPanelText;
  TColor AlarmPanelColour = clBlack;

 protected:
  void StartLine(bool developerSwitch) override;
  void ShowProgramTitle() override;

 private:
  // One consistent view of what the link threads write.
  struct Snapshot {
    Vc1StatusRecord status;
    uint8_t flags0;
    uint8_t flags1;
    uint8_t identityFlags;
  };
  Snapshot TakeSnapshot() const;
  void RefreshOnline(const Snapshot& s);
  void RefreshFlashMode(const Snapshot& s);
  void UpdateStateIndicator(const Snapshot& s);
  void MarkImageChanged();
  void CheckDriveErrors();
  void CheckBootLoader();
  void ImageReceived(const Snapshot& s);
  void ControlWordUpkeep(const Snapshot& s);
  void LinkDown();
  void Disconnected();
  void SetAlarmPanel(const UnicodeString& text, TColor colour);
  void RedrawBar();
  void RedrawCell(uint16_t cell);
  void SetImageButtons(bool on);
  void SetToolbarTexts();
  void SetMenuTexts();
  static bool ImageValidNow();
  void SetRemoteTexts();
  void SetMonitorTexts();
  void BuildRemoteToolbars();
  void BuildMonitorPanel();
  void PlaceMotionToolbar(TToolBar* bar);
  void CloseDriveErrorWindows();
  // The control subtree of the main tree follows the image's control type.
  void RebuildControlSubtree();

  uint8_t editState_ = 0;
  uint32_t shownFlashPosition_ = 0;
  uint8_t rememberedSize_ = 0;
  uint8_t rememberedVoltage_ = 0;
  uint32_t alarmBlinkTick_ = 0;
  uint32_t errorBlinkTick_ = 0;
  FrameTickClock tickClock_;  // the time of the Timer_com tick under way
  uint32_t shownBaud_ = 0;
  uint16_t shownStatusFlags_ = 0xFFFF;
  bool fullRedraw_ = true;
  bool closeRequested_ = false;
  bool inCtrl_ = false;
  std::vector<std::string> shownPorts_;

  // Panels: shown copies and caches of the monitor, the I/O images and the
  // edit state.
  struct Shown {
    uint8_t size = 0xFF, voltage = 0xFF;
    int32_t speed = 0;
    uint16_t current = 0, turns = 0, offset = 0, temperature = 0, busVoltage = 0;
    bool valid = false;
  } shown_;
  struct ShownIo {
    int set = -1;
    uint8_t outputs = 0, inputs = 0, inputs2 = 0;
    bool valid = false;
  } shownIo_;
  struct ShownEdit {
    uint16_t statusBits = 0xFFFF;
    int16_t mode = 0x7FFF;
    uint16_t controlType = 0xFFFF;
    bool valid = false;
  } shownEdit_;
  uint8_t editStateByte_ = 0;
  uint8_t panelsMode_ = 0xFF;  // 0 blank shown, 1 live
  Vc1PcLatch pcLatch_;
  // The power and input bands' buttons were left disabled and up by the
  // last refresh without remote control; whatever else sets them clears it.
  bool bandOff_ = false;
};

extern TVC1FrameMain* VC1FrameMain;

// Factory for RegisterMainFrame(LINE_VC1, ...): creates the frame into VC1FrameMain.
TMainFrame* NewVC1FrameMain(TComponent* owner);
