/*
 * Supplies the shared monitor window with VC1 callbacks for link state, the two bytes, queue depth
 * and block request, and puts its show, free and relabel entries into the frame's service table.
 * Those entries work on one global window pointer, which the destructor clears.
 */
#include "vc1/files/Vc1monitor_i2t.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "links/serial/sercom.h"
#include "vc1/main/VC1FrmMain.h"

TVC1Form_monitor_I2t* VC1Form_monitor_I2t = nullptr;

namespace {
constexpr uint8_t kTemperatureBlock = 3;
}  // namespace

const I2tMonitorLine kVc1I2tLine = {
    [] { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE) != 0; },
    [](uint8_t& drive, uint8_t& motor) {
      // One lock covers both reads, so the drive and motor bytes belong to the same state of the
      // block.
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      drive = _VC1.Link.Results.Block3[0];
      motor = _VC1.Link.Results.Block3[1];
    },
    [] { return uint32_t{_VC1.Link.QueueCount.load()}; },
    [] { Vc1RequestBlock(kTemperatureBlock); },
};

TVC1Form_monitor_I2t::TVC1Form_monitor_I2t(TComponent* AOwner) : TI2tMonitorForm(AOwner, kVc1I2tLine) {
  Name = L"VC1Form_monitor_I2t";
  Caption = L"Monitor I2t";
  ClientWidth = 161;
  ClientHeight = 246;
  // The two groups one above the other in the narrow window.
  GroupBox_I2t_drive->SetBounds(8, 20, 145, 80);
  GroupBox_I2t_motor->SetBounds(8, 106, 145, 80);
  BitBtn_close->SetBounds(35, 200, 90, 28);
}

TVC1Form_monitor_I2t::~TVC1Form_monitor_I2t() {
  // Only the registered instance clears the global, so destroying another one leaves the
  // registered window reachable.
  if (VC1Form_monitor_I2t == this) VC1Form_monitor_I2t = nullptr;
}

bool TVC1Form_monitor_I2t::IsInstance() const { return VC1Form_monitor_I2t == this; }

void Vc1InstallI2tMonitor() {
  g_Vc1FrameServices.Tools.ShowI2tMonitor = [] { ShowI2tMonitorOnce(VC1Form_monitor_I2t); };
  g_Vc1FrameServices.Tools.FreeI2tMonitor = [] { FreeI2tMonitor(VC1Form_monitor_I2t); };
  g_Vc1FrameServices.I2tMonitorTexts = [] {
    // A language change may come before the window was first shown.
    if (VC1Form_monitor_I2t) VC1Form_monitor_I2t->SetTexts();
  };
}
