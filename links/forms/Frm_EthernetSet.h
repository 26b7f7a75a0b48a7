// The Ethernet connection page of the VC2 page tree ("Ethernet"): the PC
// adapter, local network (discovered drives) or a specific IP address, and
// the drive's own IP settings (static address, mask, gateway, or DHCP),
// sent to the drive; the link then follows the drive to its new address.
//
// Two instances by view (0 the connected drive, 1 the offline copy); only
// the live one runs its timer and talks to the drive. The callbacks are
// those of the page tables (namespace Vc2frm_EthernetSet). The main frame's
// connection combo is reached through NetHooks() (links/eth/Netcom.h).
#pragma once
#include <cstdint>
#include <vector>

#include "core/PageUnitDecl.h"
#include "links/forms/EthIpFrame.h"
#include "platform/ui/Vcl.h"

class TFrame_EthernetSet : public TEthIpFrame {
 public:
  explicit TFrame_EthernetSet(TComponent* AOwner, uint8_t view);
  ~TFrame_EthernetSet() override;

  TPanel* Panel_frm;
  TComboBox* ComboBox_list;
  TPanel* Panel_Connection;
  TComboBox* ComboBox_Connection;
  TBitBtn* BitBtn_Info_Descript;
  TPageControl* PageControl_Net;
  TTabSheet* TabSheet_LocalNet;
  TTabSheet* TabSheet_IP_Specific;
  TStringGrid* StringGrid_Clx;
  TPanel* Panel_specific_IP;
  TMaskEdit* MaskEdit_IpDrvAlias;
  TStatusBar* StatusBarCom;
  TTimer* Timer_com;

  void ComboBox_listChange(TObject* Sender);
  void ComboBox_ConnectionChange(TObject* Sender);
  void BitBtn_Info_DescriptClick(TObject* Sender);
  void StringGrid_ClxDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void StatusBarComDrawPanel(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect);
  void MaskEdit_IpDrvAliasChange(TObject* Sender);
  void MaskEdit_IpDrvAliasExit(TObject* Sender);
  void MaskEdit_IpDrvAliasKeyPress(TObject* Sender, wchar_t& Key);
  void ComboBox_EthernetIPSetChange(TObject* Sender);
  void BitBtn_save_ip_addressClick(TObject* Sender);
  void Timer_comTimer(TObject* Sender);

  // Refills the adapter combo and selects `index` (also after the PC's
  // addresses changed); starts a discovery in the local-network mode.
  void FillAdapters(int index);
  void ModeChanged();
  void Load();
  void Texts();
  void State(uint16_t rights);

  bool PendingSwitch() const { return pendingSwitch_; }

 private:
  void FollowMainCombo();
  // The end of a search the user asked for with "List": says so when no
  // drive answered.
  void ReportSearch();

  // MonotonicMs() of the "List" click whose search has not ended, 0 none.
  uint64_t searchSince_ = 0;

  int adapterIndex_ = -1;
  bool discoveryStarted_ = false;
  bool pendingSwitch_ = false;
  uint32_t pendingTick_ = 0;
  uint32_t lastUnaddressedCheck_ = 0;
  // The discovered drives the grid shows, as bytes (a search that found
  // the same ones draws nothing again).
  std::vector<uint8_t> gridShown_;
  // The start (MonotonicMs) of the last search whose end the page took.
  uint64_t searchSeen_ = 0;
};

// The two instances (view 0 and 1), null while none.
extern TFrame_EthernetSet* Frame_EthernetSet[2];

PAGE_UNIT_DECLARE(Vc2frm_EthernetSet)
