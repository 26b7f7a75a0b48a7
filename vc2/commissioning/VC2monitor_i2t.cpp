/*
 * Connects the shared I2t monitor to the VC2 link through four functions: link ready, read both
 * bytes, queue length and request of the I2t block.
 */
#include "vc2/commissioning/VC2monitor_i2t.h"

#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "vc2/commissioning/Vc2ProcBlocks.h"
#include "vc2/commissioning/Vc2ProcWindow.h"

TVC2Form_monitor_I2t* VC2Form_monitor_I2t = nullptr;

const I2tMonitorLine kVc2I2tLine = {&ProcLinkReady, &TakeI2tBytes, [] { return uint32_t{DrvQueueCount()}; },
                                    [] { DrvRequestBlock(BLOCK_I2T); }};

TVC2Form_monitor_I2t::TVC2Form_monitor_I2t(TComponent* AOwner) : TI2tMonitorForm(AOwner, kVc2I2tLine) {
  Name = L"VC2Form_monitor_I2t";
  Caption = L"VC2Monitor I2t";
}

TVC2Form_monitor_I2t::~TVC2Form_monitor_I2t() {
  // A second instance going away must not clear the pointer to the one in use; IsInstance makes
  // the same comparison for the base class.
  if (VC2Form_monitor_I2t == this) VC2Form_monitor_I2t = nullptr;
}

bool TVC2Form_monitor_I2t::IsInstance() const { return VC2Form_monitor_I2t == this; }

void Vc2ShowI2tMonitor() { ShowI2tMonitorOnce(VC2Form_monitor_I2t); }

void Vc2FreeI2tMonitor() { FreeI2tMonitor(VC2Form_monitor_I2t); }
