// TVC1Form_FlashSH: the modal firmware download window of the VC1 line
// (serial port). It loads a ".mot" S-record image or a ".cdx" container
// into _VC1.Vc1FlashData, shows what the file holds (file-state line, data
// group, "FLASH - ZONE" view) and the connected drive, and starts one of
// the download paths by asking the serial link for a mode:
//   - drive linked: a boot-loader program is stamped with the device data
//     group's choices and goes through the boot mode; any other image must
//     fit the drive first (container -> loader transfer, S-record image ->
//     boot mode); link mode 0;
//   - drive not linked: a boot-loader program or a container goes out in
//     mode 0 at once; a plain S-record image runs the flash check (mode 2,
//     flash/Vc1FlashLink.h) that looks for a running drive first.
// The serial threads run the download (flash/Vc1FlashLink.h, flash/ShBoot.h);
// the window follows its progress, phase, results and errors on a 10 ms and
// a 50 ms timer.
//
// What it shares with the VC2/AFE window (tool bar, groups, texts, close
// guard) is in flash/forms/FlashWindowParts.h.
//
// The window reaches the VC1 main frame through Vc1FlashFrame() (connect in
// a mode, disconnect, the port combo, the link cell's painter). Until the
// full frame fills it, the defaults open and close the serial link
// directly with the settings' port.
#pragma once
#include <cstdint>

#include "core/forms/Stbar.h"
#include "platform/sys/Str.h"
#include "platform/ui/Vcl.h"

struct FirmwareFileMemory;  // flash/DevFlashFile.h

struct Vc1FlashFrameHost {
  // Stores the port, opens it at the configured baud rate and starts the
  // serial threads in the link mode; false (with its message) on failure.
  bool (*connect)(uint8_t mode) = nullptr;
  void (*disconnect)() = nullptr;
  TComboBox* (*portCombo)() = nullptr;
  void (*paintLinkCell)(TImage* image, StbarCell** cells, uint16_t index) = nullptr;
};
// Starts with the defaults described above.
Vc1FlashFrameHost& Vc1FlashFrame();

class TVC1Form_FlashSH : public TForm {
 public:
  explicit TVC1Form_FlashSH(TComponent* AOwner);
  ~TVC1Form_FlashSH() override;

  TPanel* ControlBar_main;
  TBitBtn* BitBtn_exit;
  TBitBtn* BitBtn_connect;
  TBitBtn* BitBtn_disconnect;
  TBitBtn* BitBtn_prog;
  TBitBtn* BitBtn_load;
  TComboBox* ComboBox_porta_com;
  TPanel* Panel5;
  TCheckBox* CheckBox_flash_verify;
  TPanel* Panel_flash_verify;
  TBitBtn* BitBtn_F1;
  TBitBtn* BitBtn_F2;
  TBitBtn* BitBtn_F3;
  TPanel* Panel_debx;
  TPanel* Panel_file_flash;
  TLabel* Label_file_flash;
  TImage* Image_file_flash;
  TGroupBox* GroupBox_device_data_set;
  TLabel* Label_index_dev;
  TLabel* Label_index_taglia_cor;
  TLabel* Label_index_taglia_volt;
  TComboBox* ComboBox_index_dev;
  TComboBox* ComboBox_index_taglia_cor;
  TComboBox* ComboBox_index_taglia_volt;
  TGroupBox* GroupBox_device_data;
  TLabel* Label_device;
  TLabel* Label_taglia_corrente;
  TLabel* Label_taglia_tensione;
  TPanel* Panel_device;
  TPanel* Panel_taglia_corrente;
  TPanel* Panel_taglia_tensione;
  TGroupBox* GroupBox_data_flash;
  TLabel* Label_dat_file_dati;
  TLabel* Label_dat_address_start;
  TLabel* Label_dat_address_end;
  TLabel* Label_dat_size_firmware;
  TStaticText* StaticText_dat_file_dati;
  TStaticText* StaticText_dat_address_start;
  TStaticText* StaticText_dat_address_end;
  TStaticText* StaticText_dat_size_firmware;
  TPanel* Panel_riga_1;
  TPanel* Panel_riga_2;
  TPanel* Panel_buf_bar;
  TImage* Image_buf_bar;
  TPanel* Panel_Image_flash;
  TImage* Image_flash;
  TPanel* PanelFlashStb;
  TOpenDialog* OpenDialog_open_flash;
  TTimer* Timer_aggiorna;
  TTimer* Timer_message;
  Stbarx* Stbar = nullptr;

  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void BitBtn_exitClick(TObject* Sender);
  void BitBtn_loadClick(TObject* Sender);
  void BitBtn_progClick(TObject* Sender);
  void BitBtn_disconnectClick(TObject* Sender);
  void CheckBox_flash_verifyClick(TObject* Sender);
  void ComboBox_porta_comChange(TObject* Sender);
  void ComboBox_index_devChange(TObject* Sender);
  void ComboBox_index_taglia_corChange(TObject* Sender);
  void ComboBox_index_taglia_voltChange(TObject* Sender);
  void Timer_aggiornaTimer(TObject* Sender);
  void Timer_messageTimer(TObject* Sender);
  void Panel_Image_flashResize(TObject* Sender);
  void Panel_buf_barResize(TObject* Sender);
  void Panel_file_flashResize(TObject* Sender);

  void SetTexts();
  void ShowFirmwareData(int loaded);
  void ShowDeviceData();
  void FillDeviceCombos();
  void FlashInfoUpdate();
  void DrawFileLine();
  void DrawZone();
  void RedrawPhaseCell();
  // Full client height, with the device-data group shown.
  int FullHeight() const { return fullHeight_; }

 private:
  void BuildComponents();
  void SetLines(const UnicodeString& one, TColor c1, const UnicodeString& two, TColor c2);
  void FollowDeviceGroup();
  // Moves what lies below the device-data settings group by dy.
  void MoveBelowDeviceGroup(int dy);
  void KeepTime();

  int fullHeight_ = 0;
  bool groupShown_ = false;
  bool filling_ = false;
  uint8_t lastBaudShown_ = 0;
  uint32_t baudShown_ = 0;
  uint32_t secondsTick_ = 0;
  uint32_t secondsShown_ = 0xFFFFFFFF;
};

extern TVC1Form_FlashSH* VC1Form_FlashSH;

// Opens the window modally and frees it (the frame's "Flash Write").
void Vc1ShowFlashWindow();
// The VC1 frame's control timer: opens the window when a linked drive in
// normal mode reports that it runs its boot loader (status bits 0 set and
// 2 clear), more than 1000 ms after the last connect, no window open.
// True when it opened (and closed) the window.
bool Vc1FlashAutoOpen();
// The VC1 frame's waiting window of the flash check: true while the check
// waits for a drive; ms waited so far (0..5000).
bool Vc1FlashCheckWaiting(uint32_t& waitedMs);

// --- the window's operations (user-interface thread)
int Vc1LoadFirmwareFile(const UnicodeString& path, int showMessages);
void Vc1StartProgFlash();
void Vc1ShowFirmwareData(int loaded);
void Vc1DrawFlashProgress(uint32_t maximum, uint32_t position, uint32_t colour);
// The VC1 firmware path of the settings (+0).
UnicodeString Vc1FirmwarePath();
void Vc1StoreFirmwarePath(const UnicodeString& path);
// That path and Vc1LoadFirmwareFile, for the shared steps of
// flash/DevFlashFile.h.
const FirmwareFileMemory& Vc1FirmwareMemory();

// --- file state and zone view
void Vc1DrawFirmwareFileState(TImage* image);
void Vc1WatchFirmwareFile();
void Vc1DrawFlashZone(TImage* image, uint32_t flashSize);
constexpr uint32_t kVc1FlashSize = 0x40000;

// --- status cells
void Vc1FlashPhaseCell(TImage* image, StbarCell** cells, uint16_t index);
void Vc1FlashTimeCell(TImage* image, StbarCell** cells, uint16_t index);
// The text and patch colour cell 1 shows now (bold when `bold`).
struct Vc1PhaseView {
  UnicodeString Text;
  TColor TextColour;
  TColor Patch;
  bool Bold;
  bool Drawn;  // false: the cell keeps the button face
};
Vc1PhaseView Vc1FlashPhaseView();

// --- the device tables of the data group
// Current-size rows of a device selection (0 TOR060, 1 TOR) and their names.
unsigned Vc1CurrentSizeRows(uint8_t device);
UnicodeString Vc1CurrentSizeName(uint8_t device, unsigned row);

// Fills g_MainFormServices.ShowVc1Flash / Vc1FlashAutoOpen and the link's
// firmware hooks (called once by main()).
void Vc1InstallFlashWindow();

// The window's texts (four languages).
enum Vc1FlashTextId : unsigned {
  V1F_CAPTION,
  V1F_EXIT,
  V1F_DISCONNECT,
  V1F_PROG,
  V1F_LOAD,
  V1F_PORT,
  V1F_VERIFY,
  V1F_FILE,
  V1F_SETTINGS_GROUP,
  V1F_DEVICE_GROUP,
  V1F_DEVICE,
  V1F_CURRENT_SIZE,
  V1F_VOLTAGE_SIZE,
  V1F_DATA_FILE,
  V1F_START,
  V1F_END,
  V1F_SIZE,
  V1F_DOWNLOAD,
  V1F_DONT_TURN_OFF,
  V1F_SUCCESS,
  V1F_ERROR_WRITING,
  V1F_INCOMPATIBLE,
  V1F_WAIT_END,
  V1F_TIMEOUT_LOADER,
  V1F_ERROR_CAPTION,
  V1F_BITRATE_LONG,
  V1F_VERIFY_LONG,
  V1F_INCOMPLETE_LONG,
  V1F_GIVEN_UP_LONG,
  V1F_BITRATE_SHORT,
  V1F_VERIFY_SHORT,
  V1F_WRITE_SHORT,
  V1F_INCOMPLETE_SHORT,
  V1F_GIVEN_UP_SHORT,
  V1F_VERIFY_OK,
  V1F_WRITE_OK,
  V1F_SETUP_OK,
  V1F_SETUP_COM,
  V1F_FLASH_WRITING,
  V1F_FLASH_VERIFYING,
  V1F_TIME_WRITING,
  V1F_ASK_BOOT,
  V1F_CHECK_WAIT,
  V1F_COUNT
};
const wchar_t* Vc1FlashText(unsigned id);
