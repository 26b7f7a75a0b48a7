// PROFIdrive fault buffer page ("Profidrive > Fault Buffer" under Profinet
// control): the drive's fault message counter and its 64 fault entries (8
// fault situations of 8 faults, each with fault number and fault code) in
// an owner-drawn grid. Read-only. The buffer is read as one 260-byte
// object every 50 ms into its received copy in the block of live values
// (links/msg/PageRequests.h); its shown copy lives there too, so the grid
// shows the last buffer at once when the page opens again. Only a reply
// that differs from the shown copy redraws; a reply of another length
// changes nothing (the link drops it). The offline view shows "-----" and
// "---" and reads nothing.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfDrv_FaultBuf : public TPageFrame {
 public:
  TVC2Frame_PrfDrv_FaultBuf(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_AlarmAse;
  TPanel* Panel_fault_counter;
  TPanel* Panel_fault_counter_dat;
  TStringGrid* StringGrid_AlarmAse;

  // Grid redraws asked for by a new buffer (tests).
  uint32_t Repaints = 0;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint32_t ReadInterval() const override { return 50; }
  void BuildCycle(PageRequestCycle& cycle) override;

  // Draws one cell of the grid on a canvas (the grid's own when it paints).
  void DrawFaultCell(TCanvas* canvas, int column, int row, const TRect& rect);
  void StringGrid_AlarmAseDrawCell(TObject*, int column, int row, const TRect& rect, TGridDrawState);

 private:
  void ShowCounter();
};

namespace Vc2frm_PrfDrv_FaultBuf {
// The buffer's object read: shown and received copy, 260 bytes.
PageObjectRead& Object();
}  // namespace Vc2frm_PrfDrv_FaultBuf
PAGE_UNIT_ACCESS(Vc2frm_PrfDrv_FaultBuf, TVC2Frame_PrfDrv_FaultBuf, VC2Frame_PrfDrv_FaultBuf)
