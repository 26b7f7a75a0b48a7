// Every service record the program's start-up wiring fills (and those the
// frames, pages and windows fill while they exist), each visited by name:
// the wiring test checks their entries, ProgramServices keeps and restores
// them around a test. A record added to the program joins this list.
#pragma once
#include "afe/main/AfeFrmMain.h"
#include "afe/pages/AfePageRefresh.h"
#include "afe/pages/AfePowerCommand.h"
#include "cam/CamLine.h"
#include "core/DevCaption.h"
#include "core/Factor.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/FormxMain.h"
#include "flash/DevFlashState.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "links/Debugx.h"
#include "links/msg/MessageRequests.h"
#include "links/serial/sercom.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/usbcom.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/OscTuningLine.h"
#include "scope/core/OscLine.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1Commissioning.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/Vc1PageFrameHooks.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/main/logic/Vc2BusControl.h"

namespace testwiring {

// The records whose entries are all plain function pointers: visit(name,
// record). The wiring test reads each as a row of pointer-sized slots.
template <class Visit>
void ForEachPointerRecord(Visit&& visit) {
  visit("g_Vc2FrameServices", g_Vc2FrameServices);
  visit("g_Vc1FrameServices", g_Vc1FrameServices);
  visit("g_AfeFrameServices", g_AfeFrameServices);
  visit("g_Vc2Commissioning", g_Vc2Commissioning);
  visit("g_Vc1Commissioning", g_Vc1Commissioning);
  visit("g_MainFormServices", g_MainFormServices);
  visit("g_OscDefaultsHooks", g_OscDefaultsHooks);
  visit("g_OscToolWindows", g_OscToolWindows);
  visit("g_CamLine", g_CamLine);
  visit("g_Vc2OfflineEditors", g_Vc2OfflineEditors);
  visit("g_Vc2PowerSequences", g_Vc2PowerSequences);
  visit("g_AfePowerSequences", g_AfePowerSequences);
  visit("g_Vc2PageRefresh", g_Vc2PageRefresh);
  visit("g_AfePageRefresh", g_AfePageRefresh);
  visit("g_Vc1PageFrame", g_Vc1PageFrame);
  visit("g_Vc2PageFrame", g_Vc2PageFrame);
  visit("g_Vc2PageServices", g_Vc2PageServices);
  visit("DevHooks()", DevHooks());
  visit("DrvHost()", DrvHost());
  visit("UsbCycleHost()", UsbCycleHost());
  visit("UsbBootDriverHooks()", UsbBootDriverHooks());
  visit("Vc1FlashFrame()", Vc1FlashFrame());
  visit("DevFlashFrame()", DevFlashFrame());
}

// Single pointers the wiring sets: visit(name, pointer).
template <class Visit>
void ForEachServicePointer(Visit&& visit) {
  visit("g_OscOpenCaptureViewer", g_OscOpenCaptureViewer);
  visit("g_OscOpenTuningWindow", g_OscOpenTuningWindow);
  visit("g_Vc1ControlWordSender", g_Vc1ControlWordSender);
  visit("g_Vc1PageWaitSendQueue", g_Vc1PageWaitSendQueue);
  visit("g_MessageBoxHook", g_MessageBoxHook);
}

// Records of std::function entries (no slot view): visit(name, record).
template <class Visit>
void ForEachFunctionRecord(Visit&& visit) {
  visit("Vc1Hooks()", Vc1Hooks());
  visit("DevVc1Hooks()", DevVc1Hooks());
}

// The shared rooms' tables of line records, one record per device type,
// which each line's start-up unit installs: visit(name, table).
template <class Visit>
void ForEachLineRecordTable(Visit&& visit) {
  visit("OscLines()", OscLines());
  visit("FactorLines()", FactorLines());
  visit("DevFlashLines()", DevFlashLines());
  visit("DevFlashLineFrames()", DevFlashLineFrames());
}

}  // namespace testwiring
