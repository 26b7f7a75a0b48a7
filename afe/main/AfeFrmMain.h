// Main frame of the AFE line (active front ends over USB, DeviceType 3): the
// tool row (line selector, USB device list, connect and disconnect, print,
// data transfer and data files), the state row, the page tree and the page
// host, the data monitor, the input and output images, the developer panels
// and the seven-cell status bar; the link (connect, disconnect, device
// list), the cyclic refresh on Timer_com (20 ms) and the service dialogs of
// Timer_ctrl (30 ms).
//
// Created by the main form's product-line switch through NewAfeFrameMain,
// then parented to the main form and started (FrameStart = Start); the
// switch calls Shutdown before it destroys the frame. User-interface thread
// only: the link thread writes the link flags, the images and the status
// record, and the frame compares them with its remembered copies on each
// tick.
//
// The frame's structure, start-up, shut-down, close, the status bar, the
// monitor, the title and Timer_ctrl are in AfeFrmMain.cpp; the link side
// (connect, device list, Timer_com and its steps, edit rights) is in
// AfeFrmMainLink.cpp.
//
// Windows of other units that the frame opens are reached through
// g_AfeFrameServices, filled at start-up; an empty entry tells the user that
// the function is not available yet.
#pragma once
#include <cstdint>
#include <vector>

#include "core/DevWatch.h"
#include "core/FrameTickClock.h"
#include "core/LinkRecords.h"
#include "core/drive/IoImageRows.h"
#include "core/drive/RemoteTakeover.h"
#include "core/forms/FormxMain.h"
#include "core/forms/FrameToolServices.h"
#include "core/forms/IoImagePaint.h"
#include "core/forms/Stbar.h"
#include "links/forms/FrameTick.h"
#include "links/forms/TransferWaitForm.h"

class UsbCombo;
class TSaveDialog;

// ---------------------------------------------------------------- services
// The shared entries (core/forms/FrameToolServices.h) as the AFE frame uses
// them: the drive-error windows for alarm bit 1 (offset) and bit 0
// (checksum); the live image's send is the send window on image 0; the
// other status bars are the send window's, the offline editor's and the
// terminal's. Then the AFE line's own.
struct AfeFrameServices : FrameServices {
  // The drive-error windows closed when the link is lost.
  void (*CloseOffsetErrorWindow)() = nullptr;
  void (*CloseChecksumErrorWindow)() = nullptr;
  // Offline editor of a data file ("" asks for one) and of default data;
  // saving the live image to a file.
  void (*OpenOfflineEditor)(const UnicodeString& path) = nullptr;
  void (*OpenDefaultData)() = nullptr;
  // The offline editor window itself, run modally on image 1 (view 1) by
  // the two commands above; dialog names a save.
  void (*ShowOfflineEditor)(TSaveDialog* dialog) = nullptr;
  void (*SaveDataFile)() = nullptr;
  // Sends image 0 to the drive (the close question's Yes); true once the
  // drive has it.
  bool (*SendImageToDrive)() = nullptr;
  // Files dropped on the frame (data files, captures).
  void (*DropFiles)(const std::vector<UnicodeString>& files) = nullptr;
  // Developer panel: choose the firmware file, start programming it.
  void (*ChooseFirmwareFile)() = nullptr;
  void (*StartFirmwareProgramming)() = nullptr;
  // Grid phase procedure window.
  void (*ShowGridPhase)() = nullptr;
  // The PWM check of an AFE data send (the offline editor's send): the
  // size code and PWM frequency of the image to be sent; false stops the
  // send, true leaves the frequency to write in AfePwmValue().
  bool (*CheckPwmFrequency)(uint8_t sizeCode, uint16_t dataSetPwm) = nullptr;
  // The I2t monitor's texts in the UI language, when it exists (the
  // frame's language step).
  void (*RetextI2tMonitor)() = nullptr;
  // Capture-file viewer of the oscilloscope.
  void (*OpenScopeFile)(const UnicodeString& path) = nullptr;
  // The power command of each Timer_com tick while the drive is under the
  // program's control is the table of afe/pages/AfePowerCommand.h.
};
extern AfeFrameServices g_AfeFrameServices;

// Start-up: the firmware window reaches this frame (device type 3).
void AfeInstallFlashFrame();

// Bits of the frame in the main-frame flag byte (AfeMainFrameFlags).
constexpr uint8_t kAfeMffPower = 0x01;        // bus power button down (bits 1..3 cleared with it)
constexpr uint8_t kAfeMffLocalControl = 0x10; // state-word bit 9 clear: the program controls the drive
constexpr uint8_t kAfeMffFieldbus = 0x20;     // ControlSource not 0
constexpr uint8_t kAfeMffModified = 0x40;     // image 0 differs from the saved copy
// The main-frame flag byte the frames of the lines share.
uint8_t& AfeMainFrameFlags();
inline bool AfeDataModified() { return (AfeMainFrameFlags() & kAfeMffModified) != 0; }

// Bits of the frame in LinkFlags (byte 0 / byte 1); the others are the link's.
constexpr uint8_t kAfeLf0ReplyShown = 0x02;   // the frame has shown that replies arrive
constexpr uint8_t kAfeLf0ComErPhase = 0x10;   // "COM-Er" blink phase
constexpr uint8_t kAfeLf0ConnOpen = 0x20;     // a connection is open (link-down work pending)
constexpr uint8_t kAfeLf0OnlineShown = 0x80;  // the frame has shown the online state
constexpr uint8_t kAfeLf1AlarmPhase = 0x01;   // alarm-text blink phase
constexpr uint8_t kAfeLf1AlarmShown = 0x02;

// The expected device code of the AFE line.
constexpr uint32_t kAfeDeviceCode = 0xAFEC0490;
// The image read in one piece by the first read and every re-read.
constexpr uint32_t kAfeImageLength = 8184;

// ---------------------------------------------------------------- the frame
class TAfeFrameMain : public TMainFrame, private FrameTickStart {
 public:
  explicit TAfeFrameMain(TComponent* AOwner);
  ~TAfeFrameMain() override;

  // Tool row.
  TPanel* ControlBar1;
  TToolBar* ToolBar_uno;
  TPanel* Panel_DevType;
  TComboBox* ComboBox_DevType;
  TBitBtn* BitBtn_connect;
  TBitBtn* BitBtn_disconnect;
  TBitBtn* BitBtn_SetNet;
  TPanel* PanelDevList;
  TComboBox* ComboBox_com;
  TBitBtn* BitBtn_print;
  TBitBtn* BitBtn_preview;
  TBitBtn* BitBtn_carica_default;
  TBitBtn* BitBtn_invia;
  TBitBtn* BitBtn_tar_fasi;
  TBitBtn* BitBtn_open_dati_afe_def;
  TBitBtn* BitBtn_load_dati_afe;
  TBitBtn* BitBtn_salva_dati_afe;
  TToolButton* ToolButton2;
  TToolButton* ToolButton3;
  TToolButton* ToolButton5;
  // State row.
  TToolBar* ToolBar_remoto_ctrl;
  TBitBtn* BitBtn_stato;
  TBitBtn* BitBtn_oscx;
  TBitBtn* BitBtn_oscx_open;
  TToolButton* ToolButton8;
  TSpeedButton* SpeedButton_bus_remote;
  TToolBar* ToolBar_bus_power_operational;
  TSpeedButton* SpeedButton_bus_power;
  TBitBtn* BitBtn_bus_reset_alarm;
  TToolBar* ToolBar_io_power_operational;
  TSpeedButton* SpeedButton_io_I[11] = {};
  // Bottom: status bar host and the developer firmware-file strip.
  TPanel* PanelMainStb;
  TPanel* Panel_filedat_flashx;
  TLabel* StaticText1;
  TPanel* Panel_file_flash;
  TImage* Image_file_flash;
  // Left column: data monitor, I/O images, developer panels.
  TPanel* Panel_monitor_dati;
  TScrollBox* ScrollBox_monitor;  // the column's controls, scrolled
  TGroupBox* GroupBoxmonitor_dati;
  TPanel* Panel_str_Volt_RifMis;
  TPanel* Panel_Volt_Rif;
  TPanel* Panel_Volt_Mis;
  TPanel* Panel_Volt_unit;
  TPanel* Panel_str_power_P;
  TPanel* Panel_power_P;
  TPanel* Panel_power_P_unit;
  TPanel* Panel_str_power_Q;
  TPanel* Panel_power_Q;
  TPanel* Panel_power_Q_unit;
  TPanel* Panel_str_current;
  TPanel* Panel_corr;
  TPanel* Panel_corr_unit;
  TPanel* Panel_str_current_Id_Iq;
  TPanel* Panel_corr_Id;
  TPanel* Panel_corr_Iq;
  TPanel* Panel_corr_IdIq_unit;
  TPanel* Panel_taglia_drive_str;
  TPanel* Panel_taglia_drive;
  TPanel* Panel_str_radtemp;
  TPanel* Panel_radtemp;
  TPanel* Panel_radtemp_unit;
  TPanel* Panel_bus_str;
  TPanel* Panel_bus_control_type;
  TPanel* Panel_debug2;
  TPanel* Panel_deb[11] = {};
  TToolBar* ToolBar_deb1;
  TBitBtn* BitBtn_F1;
  TBitBtn* BitBtn_F2;
  TBitBtn* BitBtn_F3;
  TBitBtn* BitBtn_F4;
  TBitBtn* BitBtn_F5;
  TBitBtn* BitBtn_F6;
  TBitBtn* BitBtn_F7;
  TBitBtn* BitBtn_R;
  TGroupBox* GroupBox_Input;
  TPanel* Panel_Image_Input;
  TImage* Image_Input;
  TGroupBox* GroupBox_Output;
  TPanel* Panel_Image_Output;
  TImage* Image_Output;
  TPanel* Panel_debug1;
  TToolBar* ToolBar_deb2;
  TBitBtn* BitBtn_FlashDat;
  TBitBtn* BitBtn_prog;
  TBitBtn* BitBtn_load;
  TBitBtn* BitBtn_Terminal;
  // Page tree and page host.
  TGroupBox* GroupBox_menu;
  TTreeView* TreeView_menu;
  TGroupBox* GroupBox_dati_afe;
  TScrollBox* ScrollBox_Menu;
  // Timers.
  TTimer* Timer_com;
  TTimer* Timer_ctrl;
  // The forcing buttons by input number (Init fills them).
  TSpeedButton* ForcingButtons[11] = {};
  // Tick of the last accepted monitor poll (unsigned difference > 25 ms).
  uint32_t LastMonitorPollTick = 0;
  // The read a control-source change asks for, put off behind a transfer
  // window.
  HeldImageRead SourceRead;

  // ---- state the timers keep (user-interface thread)
  AfeStatusRecord StatusShown{};      // the status as last shown; 0xFF bytes force a redraw
  uint8_t PollPhase = 0;              // 1: the one-variable list went last
  uint8_t BootLoaderShown = 0xFF;     // status flag bit 0 as last shown
  uint32_t AlarmBlinkTick = 0;        // 501-ms steps of the alarm text
  uint32_t ComErBlinkTick = 0;        // and of "COM-Er"
  uint16_t RememberedControlSource = 0xFFFF;  // of the remote toolbars and bus panel
  uint8_t RememberedStateByte = 0xFF;         // status byte 3 as last shown
  uint8_t RememberedPowerBits = 0xFF;         // status flag bits 3 and 4
  uint32_t FlashOpenTick = 0;         // last automatic opening of the firmware window
  bool FlashOpened = false;           // the firmware window was opened automatically once
  uint32_t FlashSecondMark = 0;       // boot mode: 1000-ms steps while programming
  uint32_t FlashProgressSeen = 0xFFFFFFFF;
  uint32_t DeviceListTick = 0;        // last device-list refresh (at most every 401 ms)
  FrameTickClock TickClock;           // the time of the Timer_com tick under way
  // The EEPROM dialogs: tick at which the last one closed, and which
  // (alarm bit 0 or 1; 0xFF none yet).
  uint32_t EepromClosedTick = 0;
  uint8_t EepromClosedBit = 0xFF;
  // The drive's size code and voltage class default data is built for:
  // 0 until the first image read takes them (image byte 1, bits 1..2 of
  // byte 56).
  uint8_t DefaultSizeCode = 0, DefaultVoltageClass = 0;
  // Monitor panels: the values as last written.
  uint8_t MonitorSizeCode = 0xFF, MonitorVoltageClass = 0xFF;
  uint16_t MonitorPwm = 0xFFFF;
  int32_t MonitorP = 0, MonitorQ = 0;
  int16_t MonitorId = 0, MonitorIq = 0, MonitorTemp = 0, MonitorVoltMis = 0;
  uint16_t MonitorVoltRif = 0;
  // The monitor read list of the drive's ControlSource (null: sources 5, 6).
  WatchItem* MonitorList = nullptr;
  uint16_t MonitorListCount = 0;

  // ---- the main form's interface
  void FrameStart() override { Start(); }
  void FrameShutdown() override { Shutdown(); }
  int FrameCanClose() override { return CanClose(); }
  void FrameLanguage(unsigned lang) override { ApplyLanguage(lang); }
  void FrameReloadPage() override;
  void FrameRevealServiceFolder() override;
  void MenuLoadDrive(TObject* Sender) override { BitBtn_load_dati_afeClick(Sender); }
  void MenuSaveDrive(TObject* Sender) override { BitBtn_salva_dati_afeClick(Sender); }
  void MenuLoadDefaults(TObject* Sender) override { BitBtn_carica_defaultClick(Sender); }
  void MenuPrintPreview(TObject* Sender) override { BitBtn_previewClick(Sender); }
  void MenuPrint(TObject* Sender) override { BitBtn_printClick(Sender); }
  void MenuMonitorI2t() override;
  void MenuTerminal() override;

  // ---- life (AfeFrmMain.cpp)
  void Init();
  void Start();
  void Shutdown();
  // 2: may close (Shutdown has run); 0: stay open.
  int CanClose();
  // 2: go on; 0: cancelled.
  int AskSaveData();
  void ApplyLanguage(unsigned lang);
  void ComboBox_DevTypeChange(TObject* Sender);
  void ComboBox_DevTypeDrawItem(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State);
  void TreeView_menuChange(TObject* Sender, TTreeNode* Node);
  void TreeView_menuClick(TObject* Sender);
  // Every node of a view's tree takes its page's caption in lang.
  void RetextPageTree(int view, unsigned lang);
  // Files dropped on the frame go to the data-file windows.
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& files);
  void Panel_Image_InputResize(TObject* Sender);
  void Panel_Image_OutputResize(TObject* Sender);

  // ---- status bar, monitor, title (AfeFrmMain.cpp)
  // 0 blank, 1 redraw all, 2 redraw changed values.
  void RefreshMonitorPanels(uint8_t mode);
  void ShowBusControlType();
  void RedrawOtherStatusBars();
  void RepaintStatusBar();
  void RepaintStatusCell(uint16_t index);
  void SetProgramTitle();
  void UpdateTemperatureHint();
  // The state-LED index (AfeRunState) from the link and status flags.
  void UpdateStateLed();
  // The alarm window's state line.
  void ShowAlarmPanel(const UnicodeString& text, TColor colour);
  // The alarm text while the drive answers: with alarm bits, "ALLARME" and
  // nothing in turn in red, steps more than 500 ms apart; once they are
  // gone, "QRV OK" in green.
  void BlinkAlarmText();

  // ---- service dialogs (AfeFrmMain.cpp)
  void Timer_ctrlTimer(TObject* Sender);
  void ShowFirmwareMismatch();
  void ShowEepromAlarmDialogs();
  void OpenFlashFormForBootLoader();
  void CloseServiceDialogs();

  // ---- remote control, forcing and I/O images (AfeRemoteToolbars.cpp)
  // Every Timer_com tick with true while the firmware is compatible; false
  // at start and when the link goes.
  void UpdateRemoteControl(bool allowed);
  void LayoutRemoteToolbars();
  // Texts of the forcing or power buttons for the ControlSource, and a
  // whole redraw of the input picture on its next refresh.
  void RefreshIoImages();
  // 0 without data, 1 whole, 2 when something shown changed.
  void RefreshIoImagePanels(uint8_t mode, const AfeStatusRecord* taken = nullptr);
  void ResetForcingButtons();
  void RefreshIoForcingToolbar();
  void RefreshModbusPowerToolbar();
  void RefreshBusPowerToolbar();
  void SetupIoImages();
  void SpeedButton_bus_remoteClick(TObject* Sender);
  void SpeedButton_bus_powerClick(TObject* Sender);
  void BitBtn_bus_reset_alarmClick(TObject* Sender);
  void SpeedButton_io_I0Click(TObject*) { ForcingClick(0); }
  void SpeedButton_io_I1Click(TObject*) { ForcingClick(1); }
  void SpeedButton_io_I2Click(TObject*) { ForcingClick(2); }
  void SpeedButton_io_I3Click(TObject*) { ForcingClick(3); }
  void SpeedButton_io_I4Click(TObject*) { ForcingClick(4); }
  void SpeedButton_io_I5Click(TObject*) { ForcingClick(5); }
  void SpeedButton_io_I6Click(TObject*) { ForcingClick(6); }
  void SpeedButton_io_I7Click(TObject*) { ForcingClick(7); }
  void SpeedButton_io_I8Click(TObject*) { ForcingClick(8); }
  void SpeedButton_io_I9Click(TObject*) { ForcingClick(9); }
  void SpeedButton_io_I10Click(TObject*) { ForcingClick(10); }
  // Row geometry of the two pictures, and what their last drawing showed
  // besides the remembered status (StatusShown).
  IoImageLayout InputLayout{}, OutputLayout{};
  uint16_t IoShownSource = 0xFFFF;
  // What the I/O pictures' rows show (only changed rows are drawn again).
  IoPictureKeep ioInputKeep_, ioOutputKeep_;
  uint8_t IoShownStateByte = 0xFF;

  // ---- buttons (AfeFrmMain.cpp)
  void BitBtn_statoClick(TObject* Sender);
  void BitBtn_oscxClick(TObject* Sender);
  void BitBtn_oscx_openClick(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_previewClick(TObject* Sender);
  void BitBtn_carica_defaultClick(TObject* Sender);
  void BitBtn_inviaClick(TObject* Sender);
  void BitBtn_tar_fasiClick(TObject* Sender);
  void BitBtn_open_dati_afe_defClick(TObject* Sender);
  void BitBtn_load_dati_afeClick(TObject* Sender);
  void BitBtn_salva_dati_afeClick(TObject* Sender);
  void BitBtn_FlashDatClick(TObject* Sender);
  void BitBtn_progClick(TObject* Sender);
  void BitBtn_loadClick(TObject* Sender);
  void BitBtn_TerminalClick(TObject* Sender);

  // ---- link side (AfeFrmMainLink.cpp)
  // Connects the device chosen in ComboBox_com: mode 1 normal, 0 boot/flash.
  // False when nothing was started.
  bool AfeConnectUsb(uint8_t mode);
  void AfeStopUsbThread();
  void ShowDisconnected();
  void EnableLinkControls(bool idle);
  void Disconnect();
  void DoDisconnect();
  void BitBtn_connectClick(TObject* Sender);
  void BitBtn_disconnectClick(TObject* Sender);
  void BitBtn_SetNetClick(TObject* Sender);
  void ComboBox_comChange(TObject* Sender);
  // Start-up: the remembered device into the selection and the first list.
  void SetupDeviceList();
  // The device list, refreshed at most every 401 ms.
  void RefreshDeviceCombo();
  void Timer_comTimer(TObject* Sender);
  void RefreshOnline() override;
  void RefreshBootMode() override;
  void RepaintStatusBars() override;
  // The first-read work after a whole image has been read.
  void FirstReadWork();
  void PollMonitorLists();
  void RereadDriveImage();
  void CheckDataModified();
  // 0 clears, 1 recomposes, 2 recomposes when something changed.
  void UpdateEditRights(uint8_t mode, const AfeStatusRecord* taken = nullptr);
  void UpdateDataButtons(uint8_t rights);
  // The ControlSource subtree of view 0 for the drive's source.
  void RebuildControlSubtree();
  // The USB device list's view of ComboBox_com.
  UsbCombo* DeviceCombo() const { return usbCombo_; }

 private:
  void BuildComponents();
  void BuildToolRow();
  void BuildMonitor();
  // Bit n of the forced inputs := forcing button n's state; sent.
  void ForcingClick(unsigned n);
  void PlaceRemoteBar();
  void ShowIoToolbar();
  UsbCombo* usbCombo_ = nullptr;
  // The take-over request waiting for the drive's state word.
  RemoteTakeoverState remote_;
  // The power band's buttons were left disabled and up by the last refresh
  // without remote control; whatever else sets them clears it.
  bool bandOff_ = false;
  bool started_ = false;
  bool shutDown_ = false;
};

extern TAfeFrameMain* AfeFrameMain;

// Factory for RegisterMainFrame(LINE_AFE, ...): creates the frame into AfeFrameMain.
TMainFrame* NewAfeFrameMain(TComponent* owner);

// The size code and voltage class that default data are built for: those
// the frame took at its last image read (DefaultSizeCode,
// DefaultVoltageClass), never the live image's as it stands now (the drive
// size page may have changed it since); 0 and 0 before a read or without the
// frame.
struct AfeDefaultDataSize {
  uint8_t SizeCode = 0;
  uint8_t VoltageClass = 0;
};
AfeDefaultDataSize AfeDefaultDataSizeOfDrive();

// PageLoad of the page shown for CurrentViewIndex, if it has one.
void AfeReloadCurrentPage();
// PageState of the view-0 page with the low byte of EditRightsWord.
void AfeApplyPageState();
// The edit rights of a control of the AFE pages for a rights byte: editable
// while stopped (A) and while connected (B), and their colours.
void AfeGetEditState(uint8_t rights, bool& editStopped, bool& editConnected, TColor& colourStopped,
                     TColor& colourConnected);

// The status-bar painter of cell 6: "A" with auto-save, else "S" (red and
// raised when modified, grey when not); "-" while not online.
void AfeDrawSaveStateCell(TImage* image, StbarCell** cells, uint16_t index);
// The size panel's text: name + "[230 V]" or "[460 V]" + "[" + PWM/10 + "kHz]";
// "-----" for a size code outside the size table.
UnicodeString AfeSizeText(uint8_t sizeCode, uint8_t voltageClass, uint16_t pwm);
// Panel_corr: the current magnitude from Id and Iq (0.1 A), "0.0".
UnicodeString AfeCurrentText(int16_t id, int16_t iq);
