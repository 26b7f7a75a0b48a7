#include "links/forms/Frm_EthernetSet.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "links/Netcom.h"
#include "links/Netutx.h"
#include "links/Scknetclx.h"
#include "links/netifx.h"
#include "platform/io/Udp.h"
#include "platform/sys/Tick.h"

TFrame_EthernetSet* Frame_EthernetSet[2] = {nullptr, nullptr};

namespace {

// The drive name and the actual IP record, read in turn by the live page.
WatchItem g_items[2];

constexpr TColor kWarning = static_cast<TColor>(kEthWarningColour);
// The gradient colour of an inactive caption (not a colour role here).
constexpr TColor kGradientInactiveCaption = RGB(215, 228, 242);
constexpr TColor kGrey = RGB(128, 128, 128);

uint8_t* Image(uint8_t view, uint32_t offset) { return _VC2.DriveImage[view < 2 ? view : 0] + offset; }

TPanel* CaptionPanel(TComponent* owner, TWinControl* parent, int l, int t, int w, int h) {
  auto* p = new TPanel(owner);
  p->Parent = parent;
  p->SetBounds(l, t, w, h);
  p->BevelOuter = bvLowered;
  return p;
}

TMaskEdit* IpEdit(TComponent* owner, TWinControl* parent, int l, int t) {
  auto* e = new TMaskEdit(owner);
  e->Parent = parent;
  e->SetBounds(l, t, 130, 22);
  e->Font->Name = L"Courier New";
  return e;
}

bool FixedIp() { return NetFixedIpMode(); }
bool EthernetLine() { return Settings.DeviceType == 2; }

void StatusSquare(TCanvas* c, const TRect& r, TColor fill) {
  const int side = r.Bottom - r.Top - 3;
  if (side <= 0) return;
  const TRect sq{r.Right - side - 2, r.Top + 1, r.Right - 2, r.Top + 1 + side};
  c->Brush->Color = fill;
  c->Pen->Color = clBlack;
  c->Rectangle(sq);
}

void AdaptersChangedHook(int index) {
  if (Frame_EthernetSet[0]) Frame_EthernetSet[0]->FillAdapters(index);
}

}  // namespace

TFrame_EthernetSet::TFrame_EthernetSet(TComponent* AOwner, uint8_t view) : TFrame(AOwner), view_(view) {
  SetBounds(0, 0, 604, 470);
  Panel_frm = new TPanel(this);
  Panel_frm->Parent = this;
  Panel_frm->SetBounds(0, 0, 604, 470);
  Panel_frm->BevelOuter = bvNone;

  ComboBox_list = new TComboBox(this);
  ComboBox_list->Parent = Panel_frm;
  ComboBox_list->SetBounds(8, 8, 300, 24);
  ComboBox_list->Style = csDropDownList;
  ComboBox_list->Hint = L"Impostazione Porta Seriale";
  ComboBox_list->OnChange = Bind(this, &TFrame_EthernetSet::ComboBox_listChange);

  Panel_Connection = CaptionPanel(this, Panel_frm, 316, 8, 100, 24);
  ComboBox_Connection = new TComboBox(this);
  ComboBox_Connection->Parent = Panel_frm;
  ComboBox_Connection->SetBounds(420, 8, 130, 24);
  ComboBox_Connection->Style = csDropDownList;
  ComboBox_Connection->Hint = L"Impostazione Connessione";
  ComboBox_Connection->OnChange = Bind(this, &TFrame_EthernetSet::ComboBox_ConnectionChange);

  BitBtn_Info_Descript = new TBitBtn(this);
  BitBtn_Info_Descript->Parent = Panel_frm;
  BitBtn_Info_Descript->SetBounds(556, 8, 40, 24);
  BitBtn_Info_Descript->Caption = L"List";
  BitBtn_Info_Descript->Hint = L"Info Description";
  BitBtn_Info_Descript->OnClick = Bind(this, &TFrame_EthernetSet::BitBtn_Info_DescriptClick);

  PageControl_Net = new TPageControl(this);
  PageControl_Net->Parent = Panel_frm;
  PageControl_Net->SetBounds(8, 40, 588, 176);
  TabSheet_LocalNet = new TTabSheet(this);
  TabSheet_LocalNet->PageControl = PageControl_Net;
  TabSheet_LocalNet->TabVisible = false;
  TabSheet_IP_Specific = new TTabSheet(this);
  TabSheet_IP_Specific->PageControl = PageControl_Net;
  TabSheet_IP_Specific->TabVisible = false;

  StringGrid_Clx = new TStringGrid(this);
  StringGrid_Clx->Parent = TabSheet_LocalNet;
  StringGrid_Clx->SetBounds(0, 0, 500, 168);
  StringGrid_Clx->ColCount = 4;
  StringGrid_Clx->RowCount = 2;
  StringGrid_Clx->FixedCols = 1;
  StringGrid_Clx->FixedRows = 1;
  StringGrid_Clx->DefaultRowHeight = 20;
  StringGrid_Clx->ColWidths[0] = 26;
  StringGrid_Clx->ColWidths[1] = 151;
  StringGrid_Clx->ColWidths[2] = 141;
  StringGrid_Clx->ColWidths[3] = 158;
  StringGrid_Clx->Options = TGridOptions() << goFixedVertLine << goFixedHorzLine << goVertLine << goHorzLine
                                           << goRowSelect;
  StringGrid_Clx->DefaultDrawing = false;
  StringGrid_Clx->OnDrawCell = Bind(this, &TFrame_EthernetSet::StringGrid_ClxDrawCell);

  Panel_specific_IP = CaptionPanel(this, TabSheet_IP_Specific, 8, 8, 120, 22);
  MaskEdit_IpDrvAlias = IpEdit(this, TabSheet_IP_Specific, 132, 8);
  MaskEdit_IpDrvAlias->OnChange = Bind(this, &TFrame_EthernetSet::MaskEdit_IpDrvAliasChange);
  MaskEdit_IpDrvAlias->OnExit = Bind(this, &TFrame_EthernetSet::MaskEdit_IpDrvAliasExit);
  MaskEdit_IpDrvAlias->OnKeyPress = Bind(this, &TFrame_EthernetSet::MaskEdit_IpDrvAliasKeyPress);

  GroupBox_ip_address = new TGroupBox(this);
  GroupBox_ip_address->Parent = Panel_frm;
  GroupBox_ip_address->SetBounds(8, 222, 588, 190);
  Panel_EthernetIPSet = CaptionPanel(this, GroupBox_ip_address, 8, 20, 180, 24);
  ComboBox_EthernetIPSet = new TComboBox(this);
  ComboBox_EthernetIPSet->Parent = GroupBox_ip_address;
  ComboBox_EthernetIPSet->SetBounds(192, 20, 220, 24);
  ComboBox_EthernetIPSet->Style = csDropDownList;
  ComboBox_EthernetIPSet->OnChange = Bind(this, &TFrame_EthernetSet::ComboBox_EthernetIPSetChange);

  Panel_dati_ip_srt = CaptionPanel(this, GroupBox_ip_address, 8, 54, 254, 22);
  BitBtn_save_ip_address = new TBitBtn(this);
  BitBtn_save_ip_address->Parent = GroupBox_ip_address;
  BitBtn_save_ip_address->SetBounds(8, 156, 80, 26);
  BitBtn_save_ip_address->Caption = L"Salva";
  BitBtn_save_ip_address->OnClick = Bind(this, &TFrame_EthernetSet::BitBtn_save_ip_addressClick);
  Panel_DHCP_str = CaptionPanel(this, GroupBox_ip_address, 300, 54, 200, 22);
  Panel_DHCP_str->Caption = L"DHCP";

  Panel_drv_IpAddr = CaptionPanel(this, GroupBox_ip_address, 8, 80, 120, 22);
  MaskEdit_IpAddr = IpEdit(this, GroupBox_ip_address, 132, 80);
  Panel_drv_IpMask = CaptionPanel(this, GroupBox_ip_address, 8, 104, 120, 22);
  MaskEdit_IpMask = IpEdit(this, GroupBox_ip_address, 132, 104);
  Panel_drv_IpGtw = CaptionPanel(this, GroupBox_ip_address, 8, 128, 120, 22);
  MaskEdit_IpGtw = IpEdit(this, GroupBox_ip_address, 132, 128);
  Panel_dat_IpAddr = CaptionPanel(this, GroupBox_ip_address, 300, 80, 200, 22);
  Panel_dat_IpMask = CaptionPanel(this, GroupBox_ip_address, 300, 104, 200, 22);
  Panel_dat_IpGtw = CaptionPanel(this, GroupBox_ip_address, 300, 128, 200, 22);
  for (TPanel* p : {Panel_dat_IpAddr, Panel_dat_IpMask, Panel_dat_IpGtw}) p->Font->Name = L"Courier New";
  MaskEdit_IpAddr->OnChange = Bind(this, &TFrame_EthernetSet::MaskEdit_IpAddrChange);
  MaskEdit_IpAddr->OnExit = Bind(this, &TFrame_EthernetSet::MaskEdit_IpAddrExit);
  MaskEdit_IpAddr->OnKeyPress = Bind(this, &TFrame_EthernetSet::MaskEdit_IpAddrKeyPress);
  MaskEdit_IpMask->OnChange = Bind(this, &TFrame_EthernetSet::MaskEdit_IpMaskChange);
  MaskEdit_IpMask->OnExit = Bind(this, &TFrame_EthernetSet::MaskEdit_IpMaskExit);
  MaskEdit_IpMask->OnKeyPress = Bind(this, &TFrame_EthernetSet::MaskEdit_IpMaskKeyPress);
  MaskEdit_IpGtw->OnChange = Bind(this, &TFrame_EthernetSet::MaskEdit_IpGtwChange);
  MaskEdit_IpGtw->OnExit = Bind(this, &TFrame_EthernetSet::MaskEdit_IpGtwExit);
  MaskEdit_IpGtw->OnKeyPress = Bind(this, &TFrame_EthernetSet::MaskEdit_IpGtwKeyPress);

  StatusBarCom = new TStatusBar(this);
  StatusBarCom->Parent = Panel_frm;
  StatusBarCom->SetBounds(0, 446, 604, 24);
  StatusBarCom->SizeGrip = false;
  for (int w : {155, 140, 85, 50}) {
    TStatusPanel* p = StatusBarCom->Panels->Add();
    p->Width = w;
    p->Style = psOwnerDraw;
  }
  StatusBarCom->OnDrawPanel = Bind(this, &TFrame_EthernetSet::StatusBarComDrawPanel);

  Timer_com = new TTimer(this);
  Timer_com->Enabled = false;
  Timer_com->Interval = 10;
  Timer_com->OnTimer = Bind(this, &TFrame_EthernetSet::Timer_comTimer);
}

TFrame_EthernetSet::~TFrame_EthernetSet() {
  Timer_com->Enabled = false;
  // No reply may write through this page's watch items any more.
  if (view_ == 0) DrvForgetReadsOf(g_items, 2);
}

// ---------------------------------------------------------------- filling
void TFrame_EthernetSet::FillAdapters(int index) {
  ++Hold;
  ComboBox_list->Items->Clear();
  const std::vector<AdapterRecord> list = NetAdapterList();
  if (!list.empty()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto* b = reinterpret_cast<const uint8_t*>(&list[i].Entry.Address);
      UnicodeString item = std::to_wstring(i + 1) + L")[" + std::to_wstring(b[0]) + L"." + std::to_wstring(b[1]) +
                           L"." + std::to_wstring(b[2]) + L"." + std::to_wstring(b[3]) + L"] " +
                           Utf16FieldToWide(list[i].FriendlyName, 150);
      ComboBox_list->Items->Add(item);
    }
    if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
    ComboBox_list->ItemIndex = index;
    adapterIndex_ = index;
    NetClearDiscoveredDrives();
    if (view_ == 0 && !FixedIp() && NetSelectedAdapter().Address != 0) NetStartDiscovery(1);
  } else {
    ComboBox_list->Items->Add(L"-----");
    ComboBox_list->ItemIndex = 0;
    adapterIndex_ = -1;
  }
  --Hold;
  StatusBarCom->Invalidate();
  if (NetHooks().repaintStatusBars) NetHooks().repaintStatusBars();
}

void TFrame_EthernetSet::ModeChanged() {
  const bool fixed = FixedIp();
  BitBtn_Info_Descript->Enabled = !fixed;
  Panel_specific_IP->Enabled = fixed;
  MaskEdit_IpDrvAlias->Enabled = fixed;
  Panel_specific_IP->Font->Color = fixed ? clBlack : kGrey;
  MaskEdit_IpDrvAlias->Font->Color = fixed ? clBlack : kGrey;
  StringGrid_Clx->Invalidate();
  NetFillDriveCombo();
}

void TFrame_EthernetSet::ShowDhcpState() {
  const bool dhcp = ComboBox_EthernetIPSet->ItemIndex() == 1;
  TPanel* on = dhcp ? Panel_DHCP_str : Panel_dati_ip_srt;
  TPanel* off = dhcp ? Panel_dati_ip_srt : Panel_DHCP_str;
  on->Font->Color = clBlue;
  on->Color = kGradientInactiveCaption;
  off->Font->Color = kGrey;
  off->Color = clBtnFace;
}

void TFrame_EthernetSet::ShowActualIp() {
  if (view_ != 0) return;
  const bool show = DrvLinkUp() && EthImageDhcp(0);
  EthActualIpRecord r{};
  if (show) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    r = EthState().ActualIp;
  }
  Panel_dat_IpAddr->Caption = show ? EthPaddedIp(r.Address) : UnicodeString(kEthNoActualIp);
  Panel_dat_IpMask->Caption = show ? EthPaddedIp(r.Mask) : UnicodeString(kEthNoActualIp);
  Panel_dat_IpGtw->Caption = show ? EthPaddedIp(r.Gateway) : UnicodeString(kEthNoActualIp);
}

void TFrame_EthernetSet::Load() {
  ++Hold;
  const bool fixed = FixedIp();
  ComboBox_Connection->ItemIndex = fixed ? 1 : 0;
  PageControl_Net->ActivePageIndex = fixed ? 1 : 0;
  ComboBox_EthernetIPSet->ItemIndex = EthImageDhcp(view_) ? 1 : 0;
  ShowDhcpState();
  if (view_ == 1) {
    Timer_com->Enabled = false;
    for (TControl* c : std::initializer_list<TControl*>{
             ComboBox_list, ComboBox_Connection, BitBtn_Info_Descript, MaskEdit_IpDrvAlias, StringGrid_Clx,
             ComboBox_EthernetIPSet, BitBtn_save_ip_address, MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw})
      c->Enabled = false;
    for (TControl* c : std::initializer_list<TControl*>{Panel_Connection, ComboBox_Connection, Panel_specific_IP,
                                                         MaskEdit_IpDrvAlias}) {
      c->Font->Color = clInactiveCaption;
    }
    for (TMaskEdit* e : {MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw}) {
      e->EditMask = L"";
      e->Text = L"--.--.--.--";
    }
    for (TPanel* p : {Panel_dat_IpAddr, Panel_dat_IpMask, Panel_dat_IpGtw}) p->Caption = L"-----";
  } else {
    for (TMaskEdit* e : {MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw, MaskEdit_IpDrvAlias})
      e->EditMask = kEthIpEditMask;
    MaskEdit_IpAddr->Text = EthIpMaskText(EthImageU32(0, kEthImageAddress));
    MaskEdit_IpMask->Text = EthIpMaskText(EthImageU32(0, kEthImageMask));
    MaskEdit_IpGtw->Text = EthIpMaskText(EthImageU32(0, kEthImageGateway));
    MaskEdit_IpDrvAlias->Text = EthIpMaskText(Settings.EthDriveIp);
    g_items[0] = WatchItem{};
    g_items[0].field = Image(0, kEthImageName);
    g_items[0].readBack = Image(4, kEthImageName);
    g_items[0].objectLength = 12;
    g_items[1] = WatchItem{};
    g_items[1].field = _VC2.Live.Bytes;
    g_items[1].readBack = &EthState().ActualIpReadBack;
    g_items[1].objectLength = sizeof(EthActualIpRecord);
    DevResolveWatchItem(g_items[0]);
    DevResolveWatchItem(g_items[1]);
    ShowActualIp();
    discoveryStarted_ = false;
    Timer_com->Interval = 10;
    Timer_com->Enabled = true;
  }
  --Hold;
}

void TFrame_EthernetSet::Texts() {
  ++Hold;
  Panel_Connection->Caption = Tx(ethtxt::Connection);
  ComboBox_Connection->Items->Clear();
  ComboBox_Connection->Items->Add(Tx(ethtxt::LocalNetwork));
  ComboBox_Connection->Items->Add(Tx(ethtxt::SpecificIp));
  ComboBox_Connection->ItemIndex = FixedIp() ? 1 : 0;
  Panel_specific_IP->Caption = Tx(ethtxt::SpecificIp);
  ComboBox_EthernetIPSet->Items->Clear();
  ComboBox_EthernetIPSet->Items->Add(Tx(ethtxt::FromIpData));
  ComboBox_EthernetIPSet->Items->Add(Tx(ethtxt::ByDhcp));
  ComboBox_EthernetIPSet->ItemIndex = EthImageDhcp(view_) ? 1 : 0;
  Panel_EthernetIPSet->Caption = Tx(ethtxt::IpAddressSetting);
  GroupBox_ip_address->Caption = Tx(ethtxt::DriveIpAddresses);
  BitBtn_save_ip_address->Caption = Tx(ethtxt::Save);
  Panel_dati_ip_srt->Caption = Tx(ethtxt::IpData);
  Panel_drv_IpAddr->Caption = Tx(ethtxt::IpAddress);
  Panel_drv_IpMask->Caption = Tx(ethtxt::SubnetMask);
  Panel_drv_IpGtw->Caption = Tx(ethtxt::Gateway);
  --Hold;
  StringGrid_Clx->Invalidate();
}

void TFrame_EthernetSet::State(uint16_t rights) {
  if (view_ != 0) return;
  ApplyEditRightsPair(Image(0, kEthImageDhcp), ComboBox_EthernetIPSet, Panel_EthernetIPSet, rights);
  ApplyEditRightsPair(Image(0, kEthImageAddress), MaskEdit_IpAddr, Panel_drv_IpAddr, rights);
  ApplyEditRightsPair(Image(0, kEthImageMask), MaskEdit_IpMask, Panel_drv_IpMask, rights);
  ApplyEditRightsPair(Image(0, kEthImageGateway), MaskEdit_IpGtw, Panel_drv_IpGtw, rights);
  ApplyEditRightsEdit(Image(0, kEthImageAddress), BitBtn_save_ip_address, rights);
  ShowActualIp();
}

// ---------------------------------------------------------------- handlers
void TFrame_EthernetSet::ComboBox_listChange(TObject*) {
  if (Hold) return;
  const int i = ComboBox_list->ItemIndex;
  if (i == adapterIndex_ || i < 0) return;
  adapterIndex_ = i;
  AdapterEntry e;
  NetSelectAdapter(i, e, true);
  StatusBarCom->Invalidate();
  if (NetHooks().repaintStatusBars) NetHooks().repaintStatusBars();
  discoveryStarted_ = false;
}

void TFrame_EthernetSet::ComboBox_ConnectionChange(TObject*) {
  if (Hold) return;
  const int item = ComboBox_Connection->ItemIndex == 1 ? 1 : 0;
  Settings.EthFixedIp = static_cast<uint8_t>((Settings.EthFixedIp & ~1) | item);
  PageControl_Net->ActivePageIndex = item;
  discoveryStarted_ = false;
  if (view_ == 0) ModeChanged();
}

void TFrame_EthernetSet::BitBtn_Info_DescriptClick(TObject*) {
  if (Hold) return;
  NetStartDiscovery(1);
}

void TFrame_EthernetSet::MaskEdit_IpDrvAliasChange(TObject*) {
  if (Hold) return;
  uint16_t n[4];
  const bool ok = EthParseIpText(MaskEdit_IpDrvAlias->Text(), n);
  const bool fixed = FixedIp();
  if (ok) {
    Settings.EthDriveIp = EthIpFieldValue(n);
    MaskEdit_IpDrvAlias->Font->Color = fixed ? clBlack : clInactiveCaption;
  } else {
    MaskEdit_IpDrvAlias->Font->Color = fixed ? kWarning : clInactiveCaption;
  }
  if (fixed) NetFillDriveCombo();
}

void TFrame_EthernetSet::RewriteIpText(TMaskEdit* edit) {
  uint16_t n[4];
  EthParseIpText(edit->Text(), n);
  const TColor keep = edit->Font->Color();
  ++Hold;
  edit->Text = EthIpMaskText(n);
  --Hold;
  edit->Font->Color = keep;
}

void TFrame_EthernetSet::MaskEdit_IpDrvAliasExit(TObject*) {
  if (!Hold) RewriteIpText(MaskEdit_IpDrvAlias);
}

void TFrame_EthernetSet::MaskEdit_IpDrvAliasKeyPress(TObject*, wchar_t& Key) {
  if (Hold || Key != 13) return;
  RewriteIpText(MaskEdit_IpDrvAlias);
  Key = 0;
}

void TFrame_EthernetSet::EditChange(TMaskEdit* edit, uint32_t offset) {
  if (Hold) return;
  edit->Font->Color = EthEditIpField(view_, offset, edit->Text()) ? clBlack : kWarning;
}

void TFrame_EthernetSet::MaskEdit_IpAddrChange(TObject*) { EditChange(MaskEdit_IpAddr, kEthImageAddress); }
void TFrame_EthernetSet::MaskEdit_IpMaskChange(TObject*) { EditChange(MaskEdit_IpMask, kEthImageMask); }
void TFrame_EthernetSet::MaskEdit_IpGtwChange(TObject*) { EditChange(MaskEdit_IpGtw, kEthImageGateway); }
void TFrame_EthernetSet::MaskEdit_IpAddrExit(TObject*) {
  if (!Hold) RewriteIpText(MaskEdit_IpAddr);
}
void TFrame_EthernetSet::MaskEdit_IpMaskExit(TObject*) {
  if (!Hold) RewriteIpText(MaskEdit_IpMask);
}
void TFrame_EthernetSet::MaskEdit_IpGtwExit(TObject*) {
  if (!Hold) RewriteIpText(MaskEdit_IpGtw);
}
void TFrame_EthernetSet::MaskEdit_IpAddrKeyPress(TObject*, wchar_t& Key) {
  if (Hold || Key != 13) return;
  RewriteIpText(MaskEdit_IpAddr);
  Key = 0;
}
void TFrame_EthernetSet::MaskEdit_IpMaskKeyPress(TObject*, wchar_t& Key) {
  if (Hold || Key != 13) return;
  RewriteIpText(MaskEdit_IpMask);
  Key = 0;
}
void TFrame_EthernetSet::MaskEdit_IpGtwKeyPress(TObject*, wchar_t& Key) {
  if (Hold || Key != 13) return;
  RewriteIpText(MaskEdit_IpGtw);
  Key = 0;
}

void TFrame_EthernetSet::ComboBox_EthernetIPSetChange(TObject*) {
  if (Hold) return;
  EthSetImageDhcp(view_, ComboBox_EthernetIPSet->ItemIndex() == 1);
  ShowDhcpState();
  if (view_ != 0) return;
  EthState().EthFlags.fetch_or(ETH_SET_IP);
  DrvSendVar(Image(0, kEthImageDhcp));
  pendingTick_ = GetTickCount();
  pendingSwitch_ = true;
}

bool TFrame_EthernetSet::CheckedStore(TMaskEdit* edit, uint32_t offset, const wchar_t* fieldName) {
  UnicodeString message, shown;
  const bool ok = EthCheckedStore(view_, offset, edit->Text(), fieldName, message, shown);
  const TColor colour = edit->Font->Color();
  ++Hold;
  edit->Text = shown;
  --Hold;
  if (!ok) {
    edit->Font->Color = colour;
    Application->MessageBox(message, Tx(ethtxt::Attention), MB_OK);
    return false;
  }
  if (DrvLinkUp() && view_ == 0) {
    edit->Font->Color = clRed;
    redCountdown_ = 8;
  } else {
    edit->Font->Color = clBlack;
  }
  return true;
}

void TFrame_EthernetSet::BitBtn_save_ip_addressClick(TObject*) {
  if (Hold) return;
  if (DrvLinkUp() && view_ == 0) {
    DrvWriteImageRange(Image(0, kEthImageAddress), 12);
    DrvSendVar(Image(0, kEthImageAddress));
  }
  CheckedStore(MaskEdit_IpGtw, kEthImageGateway, Tx(ethtxt::Gateway));
  CheckedStore(MaskEdit_IpMask, kEthImageMask, Tx(ethtxt::SubnetMask));
  CheckedStore(MaskEdit_IpAddr, kEthImageAddress, Tx(ethtxt::IpAddress));
  if (view_ == 0 && EthernetLine() && !EthImageDhcp(0)) {
    EthState().EthFlags.fetch_or(ETH_SET_IP);
    pendingTick_ = GetTickCount();
    pendingSwitch_ = true;
  }
}

void TFrame_EthernetSet::PaintIpEditsBlack() {
  for (TMaskEdit* e : {MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw})
    if (e->Font->Color() == clRed) e->Font->Color = clBlack;
}

void TFrame_EthernetSet::FollowMainCombo() {
  const bool mainEnabled = NetHooks().driveComboEnabled ? NetHooks().driveComboEnabled() : true;
  if (!mainEnabled && ComboBox_list->Enabled()) {
    for (TControl* c : std::initializer_list<TControl*>{ComboBox_list, ComboBox_Connection, Panel_Connection,
                                                         Panel_specific_IP, MaskEdit_IpDrvAlias}) {
      c->Enabled = false;
      c->Font->Color = kGrey;
    }
  } else if (mainEnabled && !ComboBox_list->Enabled()) {
    const bool fixed = FixedIp();
    for (TControl* c : std::initializer_list<TControl*>{ComboBox_list, ComboBox_Connection, Panel_Connection,
                                                         Panel_specific_IP, MaskEdit_IpDrvAlias}) {
      c->Enabled = (c == MaskEdit_IpDrvAlias || c == Panel_specific_IP) ? fixed : true;
      c->Font->Color = clBlack;
    }
  }
}

void TFrame_EthernetSet::Timer_comTimer(TObject*) {
  if (view_ != 0) return;
  if (NetTakeDiscoveryFinished()) {
    const std::size_t n = NetDiscoveredDrives().size();
    StringGrid_Clx->RowCount = n ? static_cast<int>(n) + 1 : 2;
    NetFillDriveCombo();
    StringGrid_Clx->Invalidate();
  }
  FollowMainCombo();

  const uint32_t now = GetTickCount();
  if (LinkFlagTest(1, LF1_NORMAL_COM)) {
    bool changed = false;
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      EthLinkState& e = EthState();
      if (std::memcmp(&e.ActualIp, &e.ActualIpReadBack, sizeof e.ActualIp) != 0) {
        e.ActualIp = e.ActualIpReadBack;
        changed = true;
      }
    }
    if (changed) ShowActualIp();
  }
  const bool localNet = EthernetLine() && !FixedIp();
  if (localNet && pendingSwitch_ && now - pendingTick_ > 200) {
    pendingSwitch_ = false;
    const int index = NetHooks().driveComboIndex ? NetHooks().driveComboIndex() : 0;
    NetRetargetDrive(index, EthImageU32(0, kEthImageAddress));
  }
  if (localNet && now - lastUnaddressedCheck_ >= 501) {
    lastUnaddressedCheck_ = now;
    for (const DriveListEntry& d : NetDiscoveredDrives()) {
      if (d.Address == 0) {
        NetStartDiscovery(1);
        break;
      }
    }
  }
  if (now - lastObjectTick_ > 25) {
    if (MaskEdit_IpAddr->Font->Color() == clRed) {
      if (redCountdown_ > 0) {
        --redCountdown_;
      } else {
        PaintIpEditsBlack();
      }
    }
    const WatchItem& item = g_items[objectToggle_ ? 1 : 0];
    objectToggle_ = !objectToggle_;
    if (DrvReadObject(&item, item.kind) == 1) lastObjectTick_ = now;
  }

  if (ComboBox_list->Items->Count() > 0 && !FixedIp() && !discoveryStarted_) {
    discoveryStarted_ = true;
    NetStartDiscovery(1);
  }
}

// ---------------------------------------------------------------- drawing
void TFrame_EthernetSet::StringGrid_ClxDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* c = StringGrid_Clx->Canvas;
  if (!c) return;
  const bool fixed = FixedIp();
  const std::vector<DriveListEntry> drives = view_ == 0 ? NetDiscoveredDrives() : std::vector<DriveListEntry>{};
  const UnicodeString text = EthDriveGridCell(ACol, ARow, drives);
  if (ARow == 0 || ACol == 0) {
    c->Font->Name = L"Arial";
    c->Font->Size = 10;
    c->Font->Style = TFontStyles() << fsBold;
    c->Font->Color = fixed ? clInactiveCaption : (ARow == 0 ? clBlue : clBlack);
    DrawButtonFace(c, Rect, clBtnFace, 1, true, false, TEXT_ALIGN_CENTER, text);
    return;
  }
  c->Brush->Color = clWhite;
  c->FillRect(Rect);
  if (view_ != 0 || ARow > static_cast<int>(drives.size())) return;
  c->Font->Style = TFontStyles();
  c->Font->Size = 10;
  c->Font->Color = fixed ? clInactiveCaption : clBlack;
  c->Font->Name = ACol == 1 ? L"Arial" : L"Courier New";
  DrawTextInRect(c, Rect, ACol == 1 ? TEXT_ALIGN_LEFT : TEXT_ALIGN_CENTER, text);
}

void TFrame_EthernetSet::StatusBarComDrawPanel(TStatusBar* bar, TStatusPanel* panel, const TRect& r) {
  TCanvas* c = bar->Canvas;
  if (!c || !panel) return;
  const AdapterEntry a = NetSelectedAdapter();
  c->Font->Size = 8;
  c->Brush->Color = clBtnFace;
  c->FillRect(r);
  auto put = [&](const UnicodeString& label, const UnicodeString& value, TColor colour) {
    c->Font->Style = TFontStyles();
    c->Font->Color = clBlack;
    c->TextOut(r.Left + 2, r.Top + 1, label);
    int w = 0, h = 0;
    MeasureText(label, *c->Font, w, h);
    c->Font->Style = TFontStyles() << fsBold;
    c->Font->Color = colour;
    c->TextOut(r.Left + 4 + w, r.Top + 1, value);
  };
  switch (panel->Index()) {
    case 0: {
      bool any = false;
      for (uint8_t b : a.Mac) any = any || b != 0;
      char mac[20] = {};
      FormatMacAddress(a.Mac, mac, sizeof mac);
      put(L"MAC: ", any ? Utf8ToWide(mac) : UnicodeString(L"--.--.--.--.--.--"), any ? clBlue : clRed);
      StatusSquare(c, r, any ? RGB(0, 255, 0) : clRed);
      break;
    }
    case 1: {
      char ip[20] = {};
      FormatIpAddress(a.Address, ip, sizeof ip);
      put(L"PC-IP:", Utf8ToWide(ip), a.Address ? clBlue : clRed);
      StatusSquare(c, r, a.Address ? RGB(0, 255, 0) : clRed);
      break;
    }
    case 2: {
      const bool dhcp = (a.Flags & 0x04) != 0;
      put(L"DHCP:", dhcp ? L"On" : L"Off", dhcp ? clBlue : kGrey);
      StatusSquare(c, r, dhcp ? RGB(0, 255, 0) : kGrey);
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------- callbacks
namespace Vc2frm_EthernetSet {

void PageCreate(uint8_t view, TWinControl* host) {
  if (view > 1) return;
  TFrame_EthernetSet*& f = Frame_EthernetSet[view];
  if (!f) {
    f = new TFrame_EthernetSet(host, view);
    ++f->Hold;
    f->FillAdapters(NetFindSavedAdapter());
    --f->Hold;
    if (view == 0) NetHooks().adaptersChanged = &AdaptersChangedHook;
  }
  ++f->Hold;
  f->Parent = host;
  f->Load();
  f->Texts();
  if (view == 0) {
    f->ModeChanged();
    f->State(_VxCm.EditRightsWord);
  }
  --f->Hold;
}

uint8_t PageDestroy(uint8_t view) {
  if (view > 1) return view;
  if (view == 0 && NetHooks().adaptersChanged == &AdaptersChangedHook) NetHooks().adaptersChanged = nullptr;
  delete Frame_EthernetSet[view];
  Frame_EthernetSet[view] = nullptr;
  return view;
}

void PageLoad(uint8_t view) {
  if (view <= 1 && Frame_EthernetSet[view]) Frame_EthernetSet[view]->Load();
}

void PageTexts(uint8_t view) {
  if (view <= 1 && Frame_EthernetSet[view]) Frame_EthernetSet[view]->Texts();
}

void PageState(uint16_t rights) {
  if (Frame_EthernetSet[0]) Frame_EthernetSet[0]->State(rights);
}

void PageSize(uint8_t view, PageSizeInfo* info) {
  if (!info || view > 1 || !Frame_EthernetSet[view]) return;
  info->Height = Frame_EthernetSet[view]->Panel_frm->Height;
  info->Width = Frame_EthernetSet[view]->Panel_frm->Width;
  info->Mode = 3;
}

}  // namespace Vc2frm_EthernetSet
