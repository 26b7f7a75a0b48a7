#include "pages/SetupIdentityRows.h"

#include "core/Messaggi.h"
#include "pages/DriveSizeRows.h"
#include "pages/PagePattern.h"

namespace {

const LangText4 kVoltageSize = {{L"Taglia tensione", L"Voltage size", L"Taille tension", L"电压规格"}};
const LangText4 kDevice = {{L"Dispositivo", L"Device", L"Dispositif", L"设备"}};

}  // namespace

void ShowSetupIdentityCaptions(const SetupIdentityRows& rows) {
  rows.Panel_taglia_drive->Caption = Tx(kDriveSizeCaption);
  rows.Panel_taglia_tensione->Caption = Tx(kVoltageSize);
  rows.Panel_software_drive->Caption = L"Software Drive";
  rows.Panel_device->Caption = Tx(kDevice);
}

void ShowNoSetupSummary(const SetupSummaryRows& rows) {
  for (TPanel* p : {rows.Panel_nome_taglia_corrente, rows.Panel_nome_taglia_tensione, rows.Panel_VerSF})
    p->Caption = kPageNoValue;
}

void ShowNoSetupIdentity(const SetupIdentityRows& rows) {
  ShowNoSetupSummary(rows);
  rows.Panel_dat_device->Caption = kPageNoValue;
}
