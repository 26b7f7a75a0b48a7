/*
 * The DHCP choice and the address fields are written to the drive image of the page's view, and
 * view 0 also sends them to the drive. Two timers, started by Load for view 0 alone, bring data
 * back: one takes the actual address and drives the base class's object reads, the other compares
 * a copy of the drive identity with the values last shown and repaints the firmware and hardware
 * rows on a difference. Handlers that write return while Hold is nonzero, so filling the controls
 * from code does not come back as a user's edit.
 */
#include "links/forms/Frm_IP_Drv_Set.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "links/eth/Netcom.h"
#include "links/eth/Netutx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"

TFrame_IP_Drv_Set* Frame_IP_Drv_Set[2] = {nullptr, nullptr};

namespace {

constexpr TColor kDarkGreen = RGB(0, 128, 0);

// A view of 2 or more falls back to image 0, the connected drive's.
uint8_t* Image(uint8_t view, uint32_t offset) { return _VC2.DriveImage[view < 2 ? view : 0] + offset; }

// Every state other than Red and Green is drawn in black.
TColor StateColour(EthStateColour c) {
  switch (c) {
    case EthStateColour::Red: return clRed;
    case EthStateColour::Green: return kDarkGreen;
    default: return clBlack;
  }
}

}  // namespace

TFrame_IP_Drv_Set::TFrame_IP_Drv_Set(TComponent* AOwner, uint8_t view) : TEthIpFrame(AOwner, view, false) {
  // The actual address last read stays shown while the link is down.
  SetBounds(0, 0, 520, 290);
  Panel_frm = PlacedControl<TPanel>(this, this, 0, 0, 520, 290);
  Panel_frm->BevelOuter = bvNone;

  BuildIpGroup(Panel_frm, {8, 504, 196, 290, 160});
  ComboBox_EthernetIPSet->OnChange = Bind(this, &TFrame_IP_Drv_Set::ComboBox_EthernetIPSetChange);
  BitBtn_save_ip_address->OnClick = Bind(this, &TFrame_IP_Drv_Set::BitBtn_save_ip_addressClick);

  // Each row holds its values, so that its caption names its state and
  // the firmware's version alike.
  Panel_eth_firmware = CaptionPanel(Panel_frm, 8, 212, 504, 24);
  Panel_eth_firmware->Alignment = taLeftJustify;
  // Positions count from the row panel: 154 + 230 = 384 leaves a gap of 4 before the version at
  // 388, and 388 + 116 = 504 ends at the row's right edge.
  Panel_eth_firmware_stato = CaptionPanel(Panel_eth_firmware, 154, 0, 230, 24);
  Panel_ver_firmware = CaptionPanel(Panel_eth_firmware, 388, 0, 116, 24);
  Panel_eth_hardware = CaptionPanel(Panel_frm, 8, 240, 504, 24);
  Panel_eth_hardware->Alignment = taLeftJustify;
  Panel_eth_hardware_stato = CaptionPanel(Panel_eth_hardware, 154, 0, 230, 24);

  // Both timers are created disabled, so nothing ticks until Load has filled the page.
  Timer_com = new TTimer(this, 10, false, Bind(this, &TFrame_IP_Drv_Set::Timer_comTimer));
  Timer_ctrl = new TTimer(this, 30, false, Bind(this, &TFrame_IP_Drv_Set::Timer_ctrlTimer));
}

// The timers stop before the base destructor runs, so that no tick finds a page half taken down.
TFrame_IP_Drv_Set::~TFrame_IP_Drv_Set() {
  Timer_com->Enabled = false;
  Timer_ctrl->Enabled = false;
}

// Hold is a counter, so a raised hold inside another one stays in force until the outer one ends.
// It covers the whole fill, because setting ItemIndex may call the combo's change handler.
void TFrame_IP_Drv_Set::Load() {
  ++Hold;
  if (view_ == 1) {
    Timer_com->Enabled = false;
    Timer_ctrl->Enabled = false;
    IpGroupOffline();
    Panel_eth_firmware_stato->Caption = L"-----";
    Panel_ver_firmware->Caption = L"--.--.--";
    Panel_eth_hardware_stato->Caption = L"-----";
    ComboBox_EthernetIPSet->ItemIndex = EthImageDhcp(1) ? 1 : 0;
    ShowDhcpState();
  } else {
    ComboBox_EthernetIPSet->ItemIndex = EthImageDhcp(0) ? 1 : 0;
    ShowDhcpState();
    IpGroupLoadLive();
    Timer_com->Interval = 10;
    Timer_com->Enabled = true;
    Timer_ctrl->Interval = 30;
    Timer_ctrl->Enabled = true;
    // The first tick shows the firmware state whatever it is.
    DriveIdentity id;
    {
      // The identity is copied whole under the lock, so that major, minor and build belong
      // together.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      id = DrvLink().Identity;
    }
    // The complement differs from the real value in every bit, so the next tick must see a change.
    // Major 1 and minor 2 make 0x0102, stored as 0xFEFD; the cast drops the upper bits that the
    // promotion to int adds.
    shownVersion_ = static_cast<uint16_t>(~((id.FwMajor << 8) | id.FwMinor));
    shownBuild_ = static_cast<uint8_t>(~id.FwBuild);
  }
  --Hold;
}

void TFrame_IP_Drv_Set::Texts() {
  ++Hold;
  IpGroupTexts();
  Panel_eth_firmware->Caption = Tx(ethtxt::EthernetFirmware);
  Panel_eth_hardware->Caption = Tx(ethtxt::EthernetHardware);
  // The state texts in the new language at the next tick.
  shownVersion_ = static_cast<uint16_t>(~shownVersion_);
  --Hold;
}

// Rights apply to the live page only; the offline page keeps what IpGroupOffline set in Load.
void TFrame_IP_Drv_Set::State(uint16_t rights) {
  if (view_ == 0) IpGroupState(rights);
}

// ---------------------------------------------------------------- handlers
void TFrame_IP_Drv_Set::ComboBox_EthernetIPSetChange(TObject*) {
  if (Hold) return;
  // Item 1 is DHCP and item 0 the static address, the same mapping as in Load.
  EthSetImageDhcp(view_, ComboBox_EthernetIPSet->ItemIndex() == 1);
  ShowDhcpState();
  // The send takes the address of the flags inside the image, so the image has to be changed
  // first. The offline page stops at its image.
  if (view_ == 0) DrvSendVar(Image(0, Vc2Fields::kFieldbusFlags.offset));
}

void TFrame_IP_Drv_Set::BitBtn_save_ip_addressClick(TObject*) {
  if (Hold) return;
  // Each field goes to the drive on its own.
  CheckedStore(MaskEdit_IpAddr, Vc2Fields::kEthIpAddress.offset, Tx(DictNames(Vc2Fields::kEthIpAddress)), true);
  CheckedStore(MaskEdit_IpMask, Vc2Fields::kSubnetMask.offset, Tx(ethtxt::SubnetMask), true);
  CheckedStore(MaskEdit_IpGtw, Vc2Fields::kGateway.offset, Tx(ethtxt::Gateway), true);
}

void TFrame_IP_Drv_Set::Timer_comTimer(TObject*) {
  if (view_ != 0) return;
  TakeActualIp();
  // One clock reading serves both calls below, so they judge by the same moment.
  const uint32_t now = GetTickCount();
  ReadObjectsTick(now);
  LetIdleTickWait(Timer_com, now, false);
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
  // With nothing changed the tick ends here, which spares the captions a rewrite every 30 ms.
  // shownController_ starts at 0xFF, which neither 0 nor 1 can equal, so the first comparison
  // after construction fails too.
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

const EthPageViews<TFrame_IP_Drv_Set> g_views{Frame_IP_Drv_Set};

// The rights in force are handed over at creation; later changes arrive through PageState.
void PageCreate(uint8_t view, TWinControl* host) { g_views.Show(view, host, _VxCm.EditRightsWord); }
uint8_t PageDestroy(uint8_t view) { return g_views.Destroy(view); }
void PageLoad(uint8_t view) { g_views.Load(view); }
void PageTexts(uint8_t view) { g_views.Texts(view); }
void PageState(uint16_t rights) { g_views.State(rights); }
void PageSize(uint8_t view, PageSizeInfo* info) { g_views.Size(view, info); }

}  // namespace Vc2frm_IP_Drv_Set
