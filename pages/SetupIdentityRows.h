// The identification rows of the advanced set-up pages (VC2 and AFE): a
// caption and a value panel each for the drive size, the voltage size, the
// software version and the device. The page inherits them as its controls,
// places them and fills the values; the captions and the dashes shown while
// nothing identifies the drive are the same on both. User-interface thread
// only.
#pragma once
#include "platform/ui/Vcl.h"

struct SetupIdentityRows {
  TPanel* Panel_taglia_drive;
  TPanel* Panel_nome_taglia_corrente;
  TPanel* Panel_taglia_tensione;
  TPanel* Panel_nome_taglia_tensione;
  TPanel* Panel_software_drive;
  TPanel* Panel_VerSF;
  TPanel* Panel_device;
  TPanel* Panel_dat_device;
};

// The four captions in the UI language.
void ShowSetupIdentityCaptions(const SetupIdentityRows& rows);
// "-----" in the four values.
void ShowNoSetupIdentity(const SetupIdentityRows& rows);
