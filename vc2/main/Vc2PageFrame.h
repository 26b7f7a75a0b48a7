// What the VC2 pages ask of the VC2 main frame and of the windows above
// them, so that no page reaches the frame itself (its header, its global or
// its line state). The frame sets the entries of g_Vc2PageFrame while it
// exists and clears them when it goes: an unset entry does nothing, as
// without a frame there is nothing to lay out or redraw. The start-up
// wiring fills g_Vc2PageServices, whose windows outlive any frame.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "core/FactorTool.h"

class UsbCombo;

// A part of the frame's display that a page's change made stale: the frame
// draws it again on its next tick.
enum class Vc2FrameRedraw : uint8_t {
  OutputImage,       // the output picture (what an output carries changed)
  InputOutputImages, // the input and output pictures (an analog role changed)
  PositionMonitor,   // the turns and offset display (the position sensor changed)
  ControlMode,       // the control type shown for the drive's mode (the mode source changed)
  MachineAlarms,     // the machine alarm names (the machine's management changed)
};

struct Vc2PageFrameHooks {
  // The remote-control toolbars laid out again for the live control source.
  void (*LayoutRemoteToolbars)() = nullptr;
  // The Modbus or CANopen remote toolbar shown in the given mode (as the
  // frame's ShowModbusToolbar and ShowCanOpenToolbar).
  void (*ShowModbusToolbar)(int mode) = nullptr;
  void (*ShowCanOpenToolbar)() = nullptr;
  // The remote buttons drawn again from the control word; the CANopen
  // buttons follow the live command word.
  void (*RefreshRemoteButtons)() = nullptr;
  void (*SyncCanOpenButtons)() = nullptr;
  // The monitor's units follow a changed motor type or position sensor
  // (rotary or linear).
  void (*MonitorUnitsChanged)() = nullptr;
  // The data buttons follow the live edit rights again (the motor type
  // decides some of them).
  void (*DataButtonsFollowRights)() = nullptr;
  // The frame's USB device list (null without a frame).
  UsbCombo* (*DeviceCombo)() = nullptr;
  void (*Redraw)(Vc2FrameRedraw what) = nullptr;
};
inline Vc2PageFrameHooks g_Vc2PageFrame;

struct Vc2PageServices {
  // Factor tool of the factor pages ("Calculates fact."), modal for the
  // view. Unset: the page says the function is not available yet.
  void (*ShowFactorTool)(uint8_t view, const FactorToolConfig& configuration) = nullptr;
  // Cam editor window: opened modally on cam 0..7 (already stored in
  // _VC2.CamEditorCam by Vc2OpenCamEditor); returns when it was closed.
  void (*OpenCamEditor)(uint16_t cam) = nullptr;
  // The Modbus cam page's grid drawn again (new cams in the live image),
  // when the page is shown; filled by the page's unit.
  void (*RepaintCamPage)() = nullptr;
};
inline Vc2PageServices g_Vc2PageServices;

// The cam page's way into the cam editor: stores the cam (0..7; a larger
// index is taken as cam 0) in _VC2.CamEditorCam and opens the editor, or
// says the function is not available yet while no editor is installed.
void Vc2OpenCamEditor(uint16_t cam);

// The pages' calls: each does nothing while no frame set its entry.
namespace vc2frame {
inline void LayoutRemoteToolbars() {
  if (g_Vc2PageFrame.LayoutRemoteToolbars) g_Vc2PageFrame.LayoutRemoteToolbars();
}
inline void ShowModbusToolbar(int mode = 0) {
  if (g_Vc2PageFrame.ShowModbusToolbar) g_Vc2PageFrame.ShowModbusToolbar(mode);
}
inline void ShowCanOpenToolbar() {
  if (g_Vc2PageFrame.ShowCanOpenToolbar) g_Vc2PageFrame.ShowCanOpenToolbar();
}
inline void RefreshRemoteButtons() {
  if (g_Vc2PageFrame.RefreshRemoteButtons) g_Vc2PageFrame.RefreshRemoteButtons();
}
inline void SyncCanOpenButtons() {
  if (g_Vc2PageFrame.SyncCanOpenButtons) g_Vc2PageFrame.SyncCanOpenButtons();
}
inline void MonitorUnitsChanged() {
  if (g_Vc2PageFrame.MonitorUnitsChanged) g_Vc2PageFrame.MonitorUnitsChanged();
}
inline void DataButtonsFollowRights() {
  if (g_Vc2PageFrame.DataButtonsFollowRights) g_Vc2PageFrame.DataButtonsFollowRights();
}
inline UsbCombo* DeviceCombo() { return g_Vc2PageFrame.DeviceCombo ? g_Vc2PageFrame.DeviceCombo() : nullptr; }
inline void Redraw(Vc2FrameRedraw what) {
  if (g_Vc2PageFrame.Redraw) g_Vc2PageFrame.Redraw(what);
}
}  // namespace vc2frame
