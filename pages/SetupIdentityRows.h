// The identification rows of the advanced set-up pages: a caption and a
// value panel each for the drive size, the voltage size and the software
// version on every line (SetupSummaryRows), and for the device on the
// pages that show it (SetupIdentityRows). The page inherits them as its
// controls, places them and fills the values; the captions of the pages
// that show the device and the dashes shown while nothing identifies the
// drive are shared. User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

struct SetupSummaryRows {
  TPanel* Panel_taglia_drive;
  TPanel* Panel_nome_taglia_corrente;
  TPanel* Panel_taglia_tensione;
  TPanel* Panel_nome_taglia_tensione;
  TPanel* Panel_software_drive;
  TPanel* Panel_VerSF;
};
struct SetupIdentityRows : SetupSummaryRows {
  TPanel* Panel_device;
  TPanel* Panel_dat_device;
};

// The four captions of the pages that show the device, in the UI language.
void ShowSetupIdentityCaptions(const SetupIdentityRows& rows);
// "-----" in the three values of the summary, and in the device's.
void ShowNoSetupSummary(const SetupSummaryRows& rows);
void ShowNoSetupIdentity(const SetupIdentityRows& rows);

// "Version 4.05.12" in the UI language.
UnicodeString SetupVersionText(uint8_t major, uint8_t minor, uint8_t build);
// "<model> (HW-Ver: <n>)".
UnicodeString SetupDeviceText(uint32_t productId, uint16_t hardwareVersion);
