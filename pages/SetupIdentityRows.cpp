/*
 * Fills the caption and value panels of the drive's identification rows and formats the version
 * and device texts; the panels must already have been made by the page.
 */
#include "pages/SetupIdentityRows.h"

#include <cstdio>
#include <string>

#include "core/Messaggi.h"
#include "core/Utx.h"
#include "pages/DriveSizeRows.h"
#include "pages/PagePattern.h"

namespace {

const LangText4 kVoltageSize = {{L"Taglia tensione", L"Voltage size", L"Taille tension", L"电压规格"}};
const LangText4 kDevice = {{L"Dispositivo", L"Device", L"Dispositif", L"设备"}};
const LangText4 kVersion = {{L"Versione", L"Version", L"Version", L"版本"}};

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

// The summary's three values are reset through the base part of the rows, then the device's own.
void ShowNoSetupIdentity(const SetupIdentityRows& rows) {
  ShowNoSetupSummary(rows);
  rows.Panel_dat_device->Caption = kPageNoValue;
}

UnicodeString SetupVersionText(uint8_t major, uint8_t minor, uint8_t build) {
  wchar_t buf[32];
  // The leading space parts the number from the translated word. The longest result, "
  // 255.255.255", is 12 characters and fits the buffer with its terminator.
  std::swprintf(buf, 32, L" %u.%02u.%02u", unsigned(major), unsigned(minor), unsigned(build));
  return std::wstring(Tx(kVersion)) + buf;
}

UnicodeString SetupDeviceText(uint32_t productId, uint16_t hardwareVersion) {
  return std::wstring(DeviceCodeToModelName(productId)) + L" " + L"(HW-Ver: " + std::to_wstring(hardwareVersion) + L")";
}
