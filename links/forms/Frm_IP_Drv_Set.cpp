#include "links/forms/Frm_IP_Drv_Set.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "links/Netcom.h"
#include "links/Netutx.h"
#include "platform/sys/Tick.h"

TFrame_IP_Drv_Set* Frame_IP_Drv_Set[2] = {nullptr, nullptr};

namespace {

WatchItem g_items[2];

constexpr TColor kWarning = static_cast<TColor>(kEthWarningColour);
constexpr TColor kGradientInactiveCaption = RGB(215, 228, 242);
constexpr TColor kGrey = RGB(128, 128, 128);
constexpr TColor kDarkGreen = RGB(0, 128, 0);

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

TColor StateColour(EthStateColour c) {
  switch (c) {
    case EthStateColour::Red: return clRed;
    case EthStateColour::Green: return kDarkGreen;
    default: return clBlack;
  }
}

}  // namespace

TFrame_IP_Drv_Set::TFrame_IP_Drv_Set(TComponent* AOwner, uint8_t view) : TFrame(AOwner), view_(view) {
  SetBounds(0, 0, 520, 290);
  Panel_frm = new TPanel(this);
  Panel_frm->Parent = this;
  Panel_frm->SetBounds(0, 0, 520, 290);
  Panel_frm->BevelOuter = bvNone;

  GroupBox_ip_address = new TGroupBox(this);
  GroupBox_ip_address->Parent = Panel_frm;
  GroupBox_ip_address->SetBounds(8, 8, 504, 196);
  Panel_EthernetIPSet = CaptionPanel(this, GroupBox_ip_address, 8, 20, 180, 24);
  ComboBox_EthernetIPSet = new TComboBox(this);
  ComboBox_EthernetIPSet->Parent = GroupBox_ip_address;
  ComboBox_EthernetIPSet->SetBounds(192, 20, 220, 24);
  ComboBox_EthernetIPSet->Style = csDropDownList;
  ComboBox_EthernetIPSet->OnChange = Bind(this, &TFrame_IP_Drv_Set::ComboBox_EthernetIPSetChange);
  Panel_dati_ip_srt = CaptionPanel(this, GroupBox_ip_address, 8, 54, 254, 22);
  Panel_DHCP_str = CaptionPanel(this, GroupBox_ip_address, 290, 54, 200, 22);
  Panel_DHCP_str->Caption = L"DHCP";
  Panel_drv_IpAddr = CaptionPanel(this, GroupBox_ip_address, 8, 80, 120, 22);
  MaskEdit_IpAddr = IpEdit(this, GroupBox_ip_address, 132, 80);
  Panel_drv_IpMask = CaptionPanel(this, GroupBox_ip_address, 8, 104, 120, 22);
  MaskEdit_IpMask = IpEdit(this, GroupBox_ip_address, 132, 104);
  Panel_drv_IpGtw = CaptionPanel(this, GroupBox_ip_address, 8, 128, 120, 22);
  MaskEdit_IpGtw = IpEdit(this, GroupBox_ip_address, 132, 128);
  Panel_dat_IpAddr = CaptionPanel(this, GroupBox_ip_address, 290, 80, 200, 22);
  Panel_dat_IpMask = CaptionPanel(this, GroupBox_ip_address, 290, 104, 200, 22);
  Panel_dat_IpGtw = CaptionPanel(this, GroupBox_ip_address, 290, 128, 200, 22);
  for (TPanel* p : {Panel_dat_IpAddr, Panel_dat_IpMask, Panel_dat_IpGtw}) p->Font->Name = L"Courier New";
  BitBtn_save_ip_address = new TBitBtn(this);
  BitBtn_save_ip_address->Parent = GroupBox_ip_address;
  BitBtn_save_ip_address->SetBounds(8, 160, 80, 26);
  BitBtn_save_ip_address->Caption = L"Salva";
  BitBtn_save_ip_address->OnClick = Bind(this, &TFrame_IP_Drv_Set::BitBtn_save_ip_addressClick);
  MaskEdit_IpAddr->OnChange = Bind(this, &TFrame_IP_Drv_Set::MaskEdit_IpAddrChange);
  MaskEdit_IpAddr->OnExit = Bind(this, &TFrame_IP_Drv_Set::MaskEdit_IpAddrExit);
  MaskEdit_IpAddr->OnKeyPress = Bind(this, &TFrame_IP_Drv_Set::MaskEdit_IpAddrKeyPress);
  MaskEdit_IpMask->OnChange = Bind(this, &TFrame_IP_Drv_Set::MaskEdit_IpMaskChange);
  MaskEdit_IpMask->OnExit = Bind(this, &TFrame_IP_Drv_Set::MaskEdit_IpMaskExit);
  MaskEdit_IpMask->OnKeyPress = Bind(this, &TFrame_IP_Drv_Set::MaskEdit_IpMaskKeyPress);
  MaskEdit_IpGtw->OnChange = Bind(this, &TFrame_IP_Drv_Set::MaskEdit_IpGtwChange);
  MaskEdit_IpGtw->OnExit = Bind(this, &TFrame_IP_Drv_Set::MaskEdit_IpGtwExit);
  MaskEdit_IpGtw->OnKeyPress = Bind(this, &TFrame_IP_Drv_Set::MaskEdit_IpGtwKeyPress);

  Panel_eth_firmware = CaptionPanel(this, Panel_frm, 8, 212, 150, 24);
  Panel_eth_firmware_stato = CaptionPanel(this, Panel_frm, 162, 212, 230, 24);
  Panel_ver_firmware = CaptionPanel(this, Panel_frm, 396, 212, 116, 24);
  Panel_eth_hardware = CaptionPanel(this, Panel_frm, 8, 240, 150, 24);
  Panel_eth_hardware_stato = CaptionPanel(this, Panel_frm, 162, 240, 230, 24);

  Timer_com = new TTimer(this);
  Timer_com->Enabled = false;
  Timer_com->Interval = 10;
  Timer_com->OnTimer = Bind(this, &TFrame_IP_Drv_Set::Timer_comTimer);
  Timer_ctrl = new TTimer(this);
  Timer_ctrl->Enabled = false;
  Timer_ctrl->Interval = 30;
  Timer_ctrl->OnTimer = Bind(this, &TFrame_IP_Drv_Set::Timer_ctrlTimer);
}

TFrame_IP_Drv_Set::~TFrame_IP_Drv_Set() {
  Timer_com->Enabled = false;
  Timer_ctrl->Enabled = false;
  if (view_ == 0) DrvForgetReadsOf(g_items, 2);
}

void TFrame_IP_Drv_Set::ShowDhcpState() {
  const bool dhcp = ComboBox_EthernetIPSet->ItemIndex() == 1;
  TPanel* on = dhcp ? Panel_DHCP_str : Panel_dati_ip_srt;
  TPanel* off = dhcp ? Panel_dati_ip_srt : Panel_DHCP_str;
  on->Font->Color = clBlue;
  on->Color = kGradientInactiveCaption;
  off->Font->Color = kGrey;
  off->Color = clBtnFace;
}

void TFrame_IP_Drv_Set::ShowActualIp() {
  if (view_ != 0) return;
  // The values last read stay shown while the link is down.
  const bool show = EthImageDhcp(0);
  EthActualIpRecord r{};
  if (show) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    r = EthState().ActualIp;
  }
  Panel_dat_IpAddr->Caption = show ? EthPaddedIp(r.Address) : UnicodeString(kEthNoActualIp);
  Panel_dat_IpMask->Caption = show ? EthPaddedIp(r.Mask) : UnicodeString(kEthNoActualIp);
  Panel_dat_IpGtw->Caption = show ? EthPaddedIp(r.Gateway) : UnicodeString(kEthNoActualIp);
}

void TFrame_IP_Drv_Set::Load() {
  ++Hold;
  if (view_ == 1) {
    Timer_com->Enabled = false;
    Timer_ctrl->Enabled = false;
    for (TControl* c : std::initializer_list<TControl*>{ComboBox_EthernetIPSet, BitBtn_save_ip_address,
                                                         MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw})
      c->Enabled = false;
    for (TMaskEdit* e : {MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw}) {
      e->EditMask = L"";
      e->Text = L"--.--.--.--";
    }
    for (TPanel* p : {Panel_dat_IpAddr, Panel_dat_IpMask, Panel_dat_IpGtw}) p->Caption = L"-----";
    Panel_eth_firmware_stato->Caption = L"-----";
    Panel_ver_firmware->Caption = L"--.--.--";
    Panel_eth_hardware_stato->Caption = L"-----";
    ComboBox_EthernetIPSet->ItemIndex = EthImageDhcp(1) ? 1 : 0;
    ShowDhcpState();
  } else {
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
    ComboBox_EthernetIPSet->ItemIndex = EthImageDhcp(0) ? 1 : 0;
    ShowDhcpState();
    ShowActualIp();
    for (TMaskEdit* e : {MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw}) e->EditMask = kEthIpEditMask;
    MaskEdit_IpAddr->Text = EthIpMaskText(EthImageU32(0, kEthImageAddress));
    MaskEdit_IpMask->Text = EthIpMaskText(EthImageU32(0, kEthImageMask));
    MaskEdit_IpGtw->Text = EthIpMaskText(EthImageU32(0, kEthImageGateway));
    Timer_com->Interval = 10;
    Timer_com->Enabled = true;
    Timer_ctrl->Interval = 30;
    Timer_ctrl->Enabled = true;
    // The first tick shows the firmware state whatever it is.
    DriveIdentity id;
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      id = DrvLink().Identity;
    }
    shownVersion_ = static_cast<uint16_t>(~((id.FwMajor << 8) | id.FwMinor));
    shownBuild_ = static_cast<uint8_t>(~id.FwBuild);
  }
  --Hold;
}

void TFrame_IP_Drv_Set::Texts() {
  ++Hold;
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
  Panel_eth_firmware->Caption = Tx(ethtxt::EthernetFirmware);
  Panel_eth_hardware->Caption = Tx(ethtxt::EthernetHardware);
  // The state texts in the new language at the next tick.
  shownVersion_ = static_cast<uint16_t>(~shownVersion_);
  --Hold;
}

void TFrame_IP_Drv_Set::State(uint16_t rights) {
  if (view_ != 0) return;
  ApplyEditRightsPair(Image(0, kEthImageDhcp), ComboBox_EthernetIPSet, Panel_EthernetIPSet, rights);
  ApplyEditRightsPair(Image(0, kEthImageAddress), MaskEdit_IpAddr, Panel_drv_IpAddr, rights);
  ApplyEditRightsPair(Image(0, kEthImageMask), MaskEdit_IpMask, Panel_drv_IpMask, rights);
  ApplyEditRightsPair(Image(0, kEthImageGateway), MaskEdit_IpGtw, Panel_drv_IpGtw, rights);
  ApplyEditRightsEdit(Image(0, kEthImageAddress), BitBtn_save_ip_address, rights);
}

// ---------------------------------------------------------------- handlers
void TFrame_IP_Drv_Set::ComboBox_EthernetIPSetChange(TObject*) {
  if (Hold) return;
  EthSetImageDhcp(view_, ComboBox_EthernetIPSet->ItemIndex() == 1);
  ShowDhcpState();
  if (view_ == 0) DrvSendVar(Image(0, kEthImageDhcp));
}

bool TFrame_IP_Drv_Set::CheckedStore(TMaskEdit* edit, uint32_t offset, const wchar_t* fieldName) {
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
    DrvSendVar(Image(0, offset));
  } else {
    edit->Font->Color = clBlack;
  }
  return true;
}

void TFrame_IP_Drv_Set::BitBtn_save_ip_addressClick(TObject*) {
  if (Hold) return;
  CheckedStore(MaskEdit_IpAddr, kEthImageAddress, Tx(ethtxt::IpAddress));
  CheckedStore(MaskEdit_IpMask, kEthImageMask, Tx(ethtxt::SubnetMask));
  CheckedStore(MaskEdit_IpGtw, kEthImageGateway, Tx(ethtxt::Gateway));
}

void TFrame_IP_Drv_Set::EditChange(TMaskEdit* edit, uint32_t offset) {
  if (Hold) return;
  edit->Font->Color = EthEditIpField(view_, offset, edit->Text()) ? clBlack : kWarning;
}

void TFrame_IP_Drv_Set::RewriteIpText(TMaskEdit* edit) {
  if (Hold) return;
  uint16_t n[4];
  EthParseIpText(edit->Text(), n);
  const TColor keep = edit->Font->Color();
  ++Hold;
  edit->Text = EthIpMaskText(n);
  --Hold;
  edit->Font->Color = keep;
}

void TFrame_IP_Drv_Set::KeyPress(TMaskEdit* edit, wchar_t& key) {
  if (Hold || key != 13) return;
  RewriteIpText(edit);
  key = 0;
}

void TFrame_IP_Drv_Set::MaskEdit_IpAddrChange(TObject*) { EditChange(MaskEdit_IpAddr, kEthImageAddress); }
void TFrame_IP_Drv_Set::MaskEdit_IpMaskChange(TObject*) { EditChange(MaskEdit_IpMask, kEthImageMask); }
void TFrame_IP_Drv_Set::MaskEdit_IpGtwChange(TObject*) { EditChange(MaskEdit_IpGtw, kEthImageGateway); }
void TFrame_IP_Drv_Set::MaskEdit_IpAddrExit(TObject*) { RewriteIpText(MaskEdit_IpAddr); }
void TFrame_IP_Drv_Set::MaskEdit_IpMaskExit(TObject*) { RewriteIpText(MaskEdit_IpMask); }
void TFrame_IP_Drv_Set::MaskEdit_IpGtwExit(TObject*) { RewriteIpText(MaskEdit_IpGtw); }
void TFrame_IP_Drv_Set::MaskEdit_IpAddrKeyPress(TObject*, wchar_t& Key) { KeyPress(MaskEdit_IpAddr, Key); }
void TFrame_IP_Drv_Set::MaskEdit_IpMaskKeyPress(TObject*, wchar_t& Key) { KeyPress(MaskEdit_IpMask, Key); }
void TFrame_IP_Drv_Set::MaskEdit_IpGtwKeyPress(TObject*, wchar_t& Key) { KeyPress(MaskEdit_IpGtw, Key); }

void TFrame_IP_Drv_Set::Timer_comTimer(TObject*) {
  if (view_ != 0) return;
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
  const uint32_t now = GetTickCount();
  if (now - lastObjectTick_ >= 26) {
    if (MaskEdit_IpAddr->Font->Color() == clRed) {
      if (redCountdown_ > 0) {
        --redCountdown_;
      } else {
        for (TMaskEdit* e : {MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw})
          if (e->Font->Color() == clRed) e->Font->Color = clBlack;
      }
    }
    const WatchItem& item = g_items[objectToggle_ ? 1 : 0];
    objectToggle_ = !objectToggle_;
    if (DrvReadObject(&item, item.kind) == 1) lastObjectTick_ = now;
  }
}

void TFrame_IP_Drv_Set::Timer_ctrlTimer(TObject*) {
  if (view_ != 0) return;
  DriveIdentity id;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    id = DrvLink().Identity;
  }
  const uint16_t version = static_cast<uint16_t>((id.FwMajor << 8) | id.FwMinor);
  const uint8_t controller = (id.Flags & IDF_ETHERNET) ? 1 : 0;
  if (version == shownVersion_ && id.FwBuild == shownBuild_ && controller == shownController_) return;
  shownVersion_ = version;
  shownBuild_ = id.FwBuild;
  shownController_ = controller;
  const EthFirmwareView v = EthFirmwareState(id.FwMajor, id.FwMinor, id.FwBuild, controller != 0);
  Panel_ver_firmware->Caption = v.Version;
  Panel_eth_firmware_stato->Caption = v.Firmware;
  Panel_eth_firmware_stato->Font->Color = StateColour(v.FirmwareColour);
  Panel_eth_hardware_stato->Caption = v.Hardware;
  Panel_eth_hardware_stato->Font->Color = StateColour(v.HardwareColour);
}

// ---------------------------------------------------------------- callbacks
namespace Vc2frm_IP_Drv_Set {

void PageCreate(uint8_t view, TWinControl* host) {
  if (view > 1) return;
  TFrame_IP_Drv_Set*& f = Frame_IP_Drv_Set[view];
  if (!f) f = new TFrame_IP_Drv_Set(host, view);
  ++f->Hold;
  f->Parent = host;
  f->Load();
  f->Texts();
  if (view == 0) f->State(_VxCm.EditRightsWord);
  --f->Hold;
}

uint8_t PageDestroy(uint8_t view) {
  if (view > 1) return view;
  delete Frame_IP_Drv_Set[view];
  Frame_IP_Drv_Set[view] = nullptr;
  return view;
}

void PageLoad(uint8_t view) {
  if (view <= 1 && Frame_IP_Drv_Set[view]) Frame_IP_Drv_Set[view]->Load();
}

void PageTexts(uint8_t view) {
  if (view <= 1 && Frame_IP_Drv_Set[view]) Frame_IP_Drv_Set[view]->Texts();
}

void PageState(uint16_t rights) {
  if (Frame_IP_Drv_Set[0]) Frame_IP_Drv_Set[0]->State(rights);
}

void PageSize(uint8_t view, PageSizeInfo* info) {
  if (!info || view > 1 || !Frame_IP_Drv_Set[view]) return;
  info->Height = Frame_IP_Drv_Set[view]->Panel_frm->Height;
  info->Width = Frame_IP_Drv_Set[view]->Panel_frm->Width;
  info->Mode = 3;
}

}  // namespace Vc2frm_IP_Drv_Set
