// TDevForm_FlashRX: the modal firmware download window of the VC2 (USB)
// and AFE lines. It chooses the firmware file, shows what the file holds
// and what the connected drive is, checks the two against each other,
// starts the download and follows it until the drive is back in normal
// operation. The download runs on the USB link thread (flash/RxBoot.h for
// a boot-mode image, links/usb/UsbBootFlash.h for a .cdx image); the window
// only requests a link mode and polls the flag bytes, counters and
// progress of _UsbFlshDat on its 10 ms timer.
//
// What it shares with the VC1 window (tool bar, groups, texts, close
// guard) is in flash/forms/FlashWindowParts.h.
//
// The window reaches the product line's main frame through
// DevFlashFrameHost (connect in a mode, disconnect, release forced inputs,
// the device combo, the drive-size tables), which each line fills for its
// device types; an unset entry makes the control that needs it say that
// the function is not available yet.
#pragma once
#include <cstdint>

#include "core/DriveSizeTable.h"
#include "core/forms/Stbar.h"
#include "flash/DevFlashState.h"
#include "flash/forms/FlashWindowParts.h"
#include "platform/ui/Vcl.h"

class UsbCombo;

struct DevFlashFrameHost {
  // Opens the chosen USB device (mode 0 with a boot-mode image: the boot
  // device's pipes) and starts the link thread in that LinkMode.
  bool (*connectUsb)(uint8_t mode) = nullptr;
  void (*disconnectUsb)() = nullptr;   // closes the USB link
  void (*disconnect)() = nullptr;      // closes the link of the current type
  void (*releaseForcing)() = nullptr;  // sends the virtual-input word, refreshes the buttons
  TComboBox* (*deviceCombo)() = nullptr;
  // The drive-size table of a drive model 0..3 (the size the drive reports
  // and the stamping sizes); null, or unset: no sizes are listed.
  const DriveSizeTableDescriptor* (*sizeTableOfModel)(unsigned model) = nullptr;
};
// The record the window calls: at start-up each entry passes the call on
// to the record of the line in use (DevFlashLineFrames).
DevFlashFrameHost& DevFlashFrame();
// The records of the lines' main frames, one per device type, which each
// line defines and installs at start-up with its DevFlashLine
// (flash/DevFlashState.h); a device type without one reaches no frame.
LineRecordTable<DevFlashFrameHost>& DevFlashLineFrames();

class TDevForm_FlashRX : public TForm {
 public:
  explicit TDevForm_FlashRX(TComponent* AOwner);
  ~TDevForm_FlashRX() override;

  // Tool bar.
  TPanel* Panel_toolbar;
  TBitBtn* BitBtn_exit;
  TBitBtn* BitBtn_disconnect;
  TBitBtn* BitBtn_prog;
  TBitBtn* BitBtn_load;
  TComboBox* ComboBox_com;
  TBitBtn* BitBtn_F1;
  TBitBtn* BitBtn_F2;
  TBitBtn* BitBtn_F3;
  TPanel* Panel_debug;
  // The file line.
  TImage* Image_file_flash;
  // "Setting Device data" (stamping of a boot-loader program).
  TGroupBox* GroupBox_device_data_set;
  TComboBox* ComboBox_index_dev;
  TComboBox* ComboBox_index_taglia_cor;
  TComboBox* ComboBox_index_taglia_volt;
  TComboBox* ComboBox_ver_hardware;
  // "Device data".
  TGroupBox* GroupBox_device_data;
  TLabel* Label_device;
  TLabel* Label_taglia_corrente;
  TLabel* Label_taglia_tensione;
  TLabel* Label_ver_hardware;
  TPanel* Panel_device;
  TPanel* Panel_taglia_corrente;
  TPanel* Panel_taglia_tensione;
  TPanel* Panel_ver_hardware;
  // "Dati Flash".
  TGroupBox* GroupBox_dati_flash;
  TLabel* Label_dat_file_dati;
  TLabel* Label_dat_address_start;
  TLabel* Label_dat_address_end;
  TLabel* Label_dat_size_firmware;
  TStaticText* StaticText_dat_file_dati;
  TStaticText* StaticText_dat_firmware;
  TStaticText* StaticText_dat_address_start;
  TStaticText* StaticText_dat_address_end;
  TStaticText* StaticText_dat_size_firmware;
  TPanel* Panel_riga_1;
  TPanel* Panel_riga_2;
  TImage* Image_buf_bar;
  TImage* Image_flash;
  TPanel* PanelFlashStb;
  TOpenDialog* OpenDialog_open_flash;
  TTimer* Timer_aggiorna;
  TTimer* Timer_message;

  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormResize(TObject* Sender);
  void FormDropFiles(TObject* Sender, const std::vector<UnicodeString>& files);
  void BitBtn_exitClick(TObject* Sender);
  void BitBtn_disconnectClick(TObject* Sender);
  void BitBtn_progClick(TObject* Sender);
  void BitBtn_loadClick(TObject* Sender);
  void ComboBox_comChange(TObject* Sender);
  void ComboBox_index_devChange(TObject* Sender);
  void ComboBox_stampChange(TObject* Sender);
  void Timer_aggiornaTimer(TObject* Sender);
  void Timer_messageTimer(TObject* Sender);

  void SetTexts();
  void ShowFirmwareData(int loaded);
  void DrawProgress();
  void DrawFileLine();
  void RedrawPhaseCell();
  void RedrawTimeCell();
  // Test access to the shown result.
  DevFlashResult RememberedResult() const { return remembered_; }
  // A new run: its result is shown whatever the last one was.
  void ForgetResult() {
    remembered_ = DevFlashResult::Unknown;
    interrupted_ = false;
    silentSince_ = 0;
    blinkTick_ = 0;
  }

  Stbarx* Stbar = nullptr;

 private:
  void BuildComponents();
  void ShowDeviceData();
  void FollowStampingGroup();
  void FillStampingCombos();
  void ShowLinkState();
  void SetLines(const UnicodeString& one, const UnicodeString& two, TColor colour);
  void ShowMismatch();

  int fullHeight_ = 0;
  int shrunkHeight_ = 0;
  bool stampShown_ = false;
  bool filling_ = false;
  bool lastAnswered_ = false;
  bool interrupted_ = false;       // the drive stopped answering mid-download
  uint32_t silentSince_ = 0;
  uint32_t blinkTick_ = 0;
  uint8_t blink_ = 0;
  uint8_t phaseShown_ = 0xFF;
  uint32_t secondsShown_ = 0xFFFFFFFF;
  int32_t progressDrawn_ = -1;
  DevFlashResult remembered_ = DevFlashResult::Unknown;
};

extern TDevForm_FlashRX* DevForm_FlashRX;

// Creates the window, takes the pending path, shows it modally, frees it.
void DevShowFlashRx();
// Starts programming (the window's and the main frames' program buttons).
void DevUsb_start_prog_flash();
// Fill the window's "Dati Flash" group and redraw its progress bar; both
// do nothing while the window does not exist.
void DevShowFirmwareData(int loaded);
void DevDrawFlashProgress(uint32_t total, uint32_t position, uint32_t colour);
// The phase and time cells of the window's status bar.
void DevPaintPhaseCell(TImage* image, StbarCell** cells, uint16_t index);
void DevPaintTimeCell(TImage* image, StbarCell** cells, uint16_t index);
// Counts the programming time in whole seconds while FlashPhase is 2 and
// the drive answers (safe to call from several ticks).
void DevCountProgrammingTime();

// Fills g_MainFormServices.ShowFlashRx, the link's hooks and the record
// the window calls (DevFlashFrame), which passes each call to the line in
// use (called once at start-up, before the lines fill their records).
void DevInstallFlashWindow();
