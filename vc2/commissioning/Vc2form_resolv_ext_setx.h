// External resolver settings window, opened by the position-regulator page
// for its view: edits the converter's transformation ratio, sine/cosine
// balancing and excitation frequency (image words 60, 62, 64; editable
// only with the service access, ServiceModeFlags bit 0), shows the eight
// fault bits of the converter and the resolver position in counts and
// degrees, and sends the converter reset (mode 11 value 1). No result
// block and no running state.
//
// On the live view the 20 ms timer polls the position and the fault word
// (two live values) with CMD_READ_LIST at most every 50 ms, and shows a
// changed read-back value while normal communication runs; a list refused
// because another is outstanding is asked again on the next tick. On the
// offline view nothing is polled: the position reads "-----" and the
// states "---". User-interface thread.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/logic/Vc2MotFeedbackRules.h"

class TVC2Form_resolv_ext_set : public TForm {
 public:
  explicit TVC2Form_resolv_ext_set(TComponent* AOwner);
  ~TVC2Form_resolv_ext_set() override;

  TGroupBox* GroupBox_resolver_setup;
  TFlowPanel* FlowPanel_resolv_amplitude;
  TFlowPanel* FlowPanel_resolv_balancing;
  TFlowPanel* FlowPanel_resolv_freq;
  TPanel* Panel_res_posx_str;
  TPanel* Panel_res_posx_dat;
  TPanel* Panel_res_posx_dat_deg;
  TGroupBox* GroupBox_resolver_stato;
  TStringGrid* StringGrid_resolver_stato;
  TPanel* ControlBar_resolv;
  TBitBtn* BitBtn_reset_resolver;
  TPanel* Panel_close;
  TBitBtn* BitBtn_close;
  TStatusBar* StatusBar_Com;
  TTimer* Timer_com;

  uint16_t ViewIndex = 0;        // set by the opener
  uint16_t ShownFaults = 0;
  uint16_t ShownPosition = 0;
  uint32_t LastReadTick = 0;     // of the last read the link layer accepted
  // 60, 62, 64 in that order.
  std::array<std::unique_ptr<MemoUpDwx<uint16_t>>, 3> Editors;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void StringGrid_resolver_statoDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect,
                                         TGridDrawState State);
  void BitBtn_reset_resolverClick(TObject* Sender);
  void Timer_comTimer(TObject* Sender);

  // What a cell of the fault grid shows (rows 1..8, columns 1 and 2).
  Vc2MotFbCell FaultCell(int col, int row) const;
  // Position in counts and its angle "0.00" followed by `unit`.
  void ShowPosition(uint16_t position, const wchar_t* unit);
};

extern TVC2Form_resolv_ext_set* VC2Form_resolv_ext_set;

// Opener of the position-regulator page for its view.
void Vc2OpenResolverSettings(uint8_t view);
