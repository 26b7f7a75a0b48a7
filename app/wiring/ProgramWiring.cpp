#include "app/wiring/ProgramWiring.h"

#include "afe/files/AfeFileCommands.h"
#include "afe/forms/AfeFormxLoad_data.h"
#include "afe/forms/AfeFormxTarFasi.h"
#include "afe/forms/AfeServiceDialogs.h"
#include "afe/main/AfeFrmMain.h"
#include "afe/pages/AfePowerCommand.h"
#include "cam/CamLine.h"
#include "cam/Vc2camx.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/FormxMain.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "links/Debugx.h"
#include "platform/ui/FaultText.h"
#include "platform/ui/Vcl.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/Oscx_pid_set.h"
#include "scope/core/OscHooks.h"
#include "scope/core/OscSignals.h"
#include "vc1/diagram/Vc1BlockForm.h"
#include "vc1/files/Vc1FileCommands.h"
#include "vc1/files/Vc1load_data_drive.h"
#include "vc1/files/Vc1monitor_i2t.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1Alarm.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/scope/Vc1ScopeServices.h"
#include "vc1/tools/Vc1CogForms.h"
#include "vc1/tools/Vc1E2pForms.h"
#include "vc1/tools/Vc1ToolWindows.h"
#include "vc1/tools/Vc1formx_azzera_enc.h"
#include "vc1/tools/Vc1tar_pos_sensor.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/files/Form_DrvDizObj.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2E2pForms.h"
#include "vc2/files/Vc2LoadData.h"
#include "vc2/files/Vc2SendData.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/scope/Vc2ScopeServices.h"

namespace {

const LangText4 kTxtOperationFailed = {
    {L"Operazione non riuscita!", L"The operation failed!", L"L'opération a échoué !", L"操作失败！"}};

int AppMessageBox(const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
  return Application->MessageBox(text, caption, static_cast<int>(flags));
}

// The cam editor on the VC2 line: the frame opens it and passes the edit
// rights; the editor sends through the VC2 send window, marks the VC2
// frame's unsaved data and the VC2 offline drive-data window.
void InstallCamEditor() {
  g_Vc2PageServices.OpenCamEditor = &Vc2ShowCamEditor;
  g_Vc2FrameServices.ApplyCamEditRights = &Vc2ApplyCamEditRights;
  g_CamLine.Records = []() -> const CamLineRecords* {
    static const CamLineRecords records{_VC2.ImageLock, _VC2.DriveImage, _VC2.Transfer, _VC2.CurrentIdentity,
                                        _VC2._DrvApp._AppCam};
    return &records;
  };
  g_CamLine.SetTransferRange = &Vc2SetTransferRange;
  g_CamLine.ShowSendWindow = &Vc2ShowSendDriveWindow;
  g_CamLine.SetUnsavedData = &Vc2SetUnsavedData;
  // Filled later by the cam page's services: read when a send ends.
  g_CamLine.RepaintCamPage = [] {
    if (g_Vc2PageServices.RepaintCamPage) g_Vc2PageServices.RepaintCamPage();
  };
  g_CamLine.LinkCell = &PaintComCell;
  g_CamLine.AlarmCell = &PaintAlarmCell;
  g_CamLine.OfflineDriveDataUnmarked = [] {
    const TOfflineDataForm* w = Vc2OfflineDataWindow;
    return w && w->DataKind == TOfflineDataForm::Kind::Drive && !w->Modified;
  };
  g_CamLine.MarkOfflineDriveDataModified = [] {
    TOfflineDataForm* w = Vc2OfflineDataWindow;
    if (!w) return;
    w->Modified = true;
    w->Menu_Save->Enabled = true;
    w->BitBtn_save->Enabled = true;
    if (Stbarx* bar = Stbarx::OnPanel(w->Panel_SBar)) bar->RedrawCell(2);
  };
}

}  // namespace

void InstallProgramServices() {
  // The dictionary's "INDEX NOT EXIST" warning and the other units without
  // windows speak through the application's message box.
  g_MessageBoxHook = &AppMessageBox;
  // A fault that escapes a window's handler without words of the program's
  // own is told in the user's language, never in the library's.
  SetFaultText([] { return UnicodeString(Tx(kTxtOperationFailed)); });
  // The oscilloscope's catalogues are sorted by the main form before the
  // settings load; its defaults and link services are in place by then.
  OscInstallHooks();
  g_MainFormServices.SortOscCatalogues = &OscSortCatalogues;
  RegisterMainFrame(LINE_VC1, &NewVC1FrameMain);
  RegisterMainFrame(LINE_VC2, &NewVC2FrameMain);
  RegisterMainFrame(LINE_AFE, &NewAfeFrameMain);
  // The VC2 frame's windows from the data-file units.
  Vc2InstallParameterDictionary();
  Vc2InstallFileServices();
  Vc2InstallCommissioning();
  // The cam editor, opened from the cam page, and the page's grid repaint
  // after a cam send.
  InstallCamEditor();
  Vc2InstallCamPageServices();
  // The AFE frame's windows: the current-offset dialog is the one the VC2
  // line shows for the same alarm bit.
  g_AfeFrameServices.ShowOffsetErrorWindow = &Vc2ShowEepromOffsetForm;
  g_AfeFrameServices.CloseOffsetErrorWindow = &CloseEepromOffsetForm;
  AfeInstallFileServices();
  AfeInstallForms();
  // The EEPROM checksum dialog, the PWM check and the I2t monitor.
  AfeInstallServiceDialogs();
  AfeInstallOfflineEditor();
  // The power command the AFE frame runs under each bus source.
  AfeInstallPowerSequences();
  // The VC2/AFE firmware window and the link's firmware hooks; the VC2 and
  // AFE frames it reaches.
  DevInstallFlashWindow();
  Vc2InstallFlashFrame();
  AfeInstallFlashFrame();
  // The VC1 firmware window and the serial link's firmware hooks.
  Vc1InstallFlashWindow();
  // The VC1 image normaliser on the serial link, identity records, size tables.
  Vc1InstallDriveImage();
  // The VC1 dictionaries: write descriptors and routes of the serial link,
  // address texts and edit style of the pages, the control-word sender.
  Vc1InstallDictionaries();
  // The oscilloscope window; captures open in the VC2 frame's viewer; the
  // tuning window's VC2 record.
  Vc2InstallScopeServices();
  // Its regulator-tuning window.
  OscPidInstall();
  // The VC1 frame's oscilloscope, capture viewer and signal catalogue; the
  // tuning window's VC1 record.
  Vc1InstallScopeServices();
  Vc1InstallFileServices();
  // The VC1 offline drive editor, motor editor and their dialogs.
  Vc1InstallOfflineEditors();
  Vc1InstallI2tMonitor();
  // The block window of the VC1 control diagrams.
  g_Vc1FrameServices.ShowBlockDialog = &Vc1OpenBlockPage;
  // The first alarm of a VC1 drive flags a fault (the facade would take the
  // lowest bit alone).
  DevHooks().vc1FirstAlarm = &Vc1FirstAlarmCode;
  // The VC1 drive-error windows of the frame's Timer_ctrl.
  Vc1InstallE2pForms();
  // The cogging windows of the VC1 feedback page.
  Vc1InstallCoggingForms();
  // The zeroing windows of the VC1 feedback page and the frame's F6 dialog.
  Vc1InstallPhasingForms();
  // The VC1 terminal and positioning test, reached from the frame, the
  // oscilloscope and the calibration windows; the windows the
  // incompatible-firmware dialog closes first.
  Vc1InstallToolWindows();
  // The VC1 position-sensor calibration of the frame's button and menu.
  Vc1InstallPositionSensorTuning();
  g_OscOpenCaptureViewer = [](const UnicodeString& path) {
    _OscxVar.OscViewerFileName = path;
    if (g_Vc2FrameServices.OpenScopeFile)
      g_Vc2FrameServices.OpenScopeFile(path);
    else
      ShowFunctionNotAvailable();
  };
}
