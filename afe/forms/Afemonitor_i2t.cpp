// The AFE I2t monitor window.
#include "afe/forms/Afemonitor_i2t.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/Messaggi.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"

TAfeForm_monitor_I2t* AfeForm_monitor_I2t = nullptr;

namespace {

const LangText4 kTxtDrive = {
    {L"Temperatura I2t QRV", L"I2t QRV Temperature", L"Température I2t QRV", L"I2t QRV 温度"}};
const LangText4 kTxtReactance = {
    {L"Temperatura reattanza", L"Reactance temperature", L"Température de la réactance", L"电抗器温度"}};

// Copies both bytes under one hold of the lock, so the pair cannot mix two updates made by a
// writer that takes the same lock.
void TakeAfeI2t(uint8_t& drive, uint8_t& reactance) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  drive = AfeLayer().I2t[0];
  reactance = AfeLayer().I2t[1];
}

}  // namespace

// The entries are positional: the compatibility test, the reader of the two bytes, the queue
// length and the block request.
const I2tMonitorLine kAfeI2tLine = {[] { return LinkFlagTest(0, LF0_FW_COMPATIBLE); }, &TakeAfeI2t,
                                    [] { return uint32_t{DrvQueueCount()}; }, [] { AfeRequestBlock(2); }};

TAfeForm_monitor_I2t::TAfeForm_monitor_I2t(TComponent* AOwner) : TI2tMonitorForm(AOwner, kAfeI2tLine) {
  Name = L"AfeForm_monitor_I2t";
  Caption = L"AfeMonitor I2t";
  DriveCaption = &kTxtDrive;
  SecondCaption = &kTxtReactance;
  ClientWidth = 177;
  ClientHeight = 246;
  // The two groups one above the other in the narrow window.
  GroupBox_I2t_drive->SetBounds(8, 20, 161, 80);
  GroupBox_I2t_reattanza->SetBounds(8, 106, 161, 80);
  // The member is a reference to the inherited Panel_I2t_motore, so this renames that one panel
  // and creates no second one.
  Panel_I2t_reattanza->Name = L"Panel_I2t_reattanza";
  BitBtn_close->SetBounds(43, 200, 90, 28);
}

TAfeForm_monitor_I2t::~TAfeForm_monitor_I2t() {
  // Cleared only when it still points at this window, so that destroying another instance leaves
  // the current one reachable.
  if (AfeForm_monitor_I2t == this) AfeForm_monitor_I2t = nullptr;
}

bool TAfeForm_monitor_I2t::IsInstance() const { return AfeForm_monitor_I2t == this; }

void AfeShowI2tMonitor() { ShowI2tMonitorOnce(AfeForm_monitor_I2t); }

// Before the first show there is no window, and nothing needs new texts.
void AfeRetextI2tMonitor() {
  if (AfeForm_monitor_I2t) AfeForm_monitor_I2t->SetTexts();
}

void AfeFreeI2tMonitor() { FreeI2tMonitor(AfeForm_monitor_I2t); }
