// The AFE main frame's link side: the USB device list, connect and
// disconnect, Timer_com and its steps, and the edit rights.
#include "afe/main/AfeFrmMain.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "platform/ui/Vcl.h"

bool TAfeFrameMain::AfeConnectUsb(uint8_t) {
  ShowFunctionNotAvailable();
  return false;
}
void TAfeFrameMain::AfeStopUsbThread() {}
void TAfeFrameMain::ShowDisconnected() {}
void TAfeFrameMain::Disconnect() { DoDisconnect(); }
void TAfeFrameMain::DoDisconnect() {}
void TAfeFrameMain::BitBtn_connectClick(TObject*) { AfeConnectUsb(1); }
void TAfeFrameMain::BitBtn_disconnectClick(TObject*) {
  if (AskSaveData() == 2) Disconnect();
}
void TAfeFrameMain::BitBtn_SetNetClick(TObject*) {}
void TAfeFrameMain::ComboBox_comChange(TObject*) {}
void TAfeFrameMain::SetupDeviceList() {}
void TAfeFrameMain::RefreshDeviceCombo() {}
void TAfeFrameMain::Timer_comTimer(TObject*) { UpdateStateLed(); }
void TAfeFrameMain::RefreshOnline() {}
void TAfeFrameMain::RefreshFlashMode() {}
void TAfeFrameMain::FirstReadWork() {}
void TAfeFrameMain::PollMonitorLists() {}
void TAfeFrameMain::RereadDriveImage() {}
void TAfeFrameMain::CheckDataModified() {}
void TAfeFrameMain::UpdateEditRights(uint8_t) {}
void TAfeFrameMain::UpdateDataButtons(uint8_t) {}
void TAfeFrameMain::RebuildControlSubtree() {}

void AfeGetEditState(uint8_t rights, bool& editStopped, bool& editConnected, TColor& colourStopped,
                     TColor& colourConnected) {
  editStopped = editConnected = (rights & 1) != 0;
  colourStopped = colourConnected = clWindowText;
}
