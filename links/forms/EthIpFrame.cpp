/*
 * Builds and runs the group of controls for the drive's IP settings, for one view's image. Typed
 * text goes through EditChange, which checks it and colours the edit; CheckedStore takes the final
 * text, reports a refusal and can send the value. The address the drive uses arrives in a
 * read-back record, from which TakeActualIp copies a change under the image lock before showing
 * it. A page calls BuildIpGroup first, because the other group steps use its controls, then
 * IpGroupLoadLive or IpGroupOffline. Text the code sets itself must be written with Hold raised,
 * or it counts as typing.
 */
#include "links/forms/EthIpFrame.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "links/eth/Netcom.h"
#include "links/eth/Netutx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/ui/TimerWait.h"

namespace {

constexpr TColor kWarning = static_cast<TColor>(kEthWarningColour);
// The gradient colour of an inactive caption (not a colour role here).
constexpr TColor kGradientInactiveCaption = RGB(215, 228, 242);
constexpr TColor kGrey = RGB(128, 128, 128);
// The next object read goes out only when more than this has passed since
// an accepted one (ticks of 10 ms: every 30 ms).
constexpr uint32_t kObjectReadGapMs = 25;

// A view other than 0 or 1 falls back to image 0, so the index stays inside the two images.
uint8_t* Image(uint8_t view, uint32_t offset) { return _VC2.DriveImage[view < 2 ? view : 0] + offset; }

}  // namespace

// The actual IP record is read into ActualIpReadBack, not into the record on display: TakeActualIp
// compares the two and moves a change across.
TEthIpFrame::TEthIpFrame(TComponent* AOwner, uint8_t view, bool actualIpNeedsLink)
    : TFrame(AOwner),
      view_(view),
      actualIpNeedsLink_(actualIpNeedsLink),
      nameObject_(kVc2PageLine, Vc2Fields::kDriveName, 12),
      // The actual IP record, read as one object from its first field.
      actualIpObject_(_VC2.Live.Bytes + Vc2Fields::kActualIPAddress.offset,
                      reinterpret_cast<uint8_t*>(&EthState().ActualIpReadBack), sizeof(EthActualIpRecord),
                      kVc2PageLine) {}

TPanel* TEthIpFrame::CaptionPanel(TWinControl* parent, int left, int top, int width, int height) {
  return NewPanel(this, parent, left, top, width, height, L"", bvLowered);
}

TMaskEdit* TEthIpFrame::IpEdit(TWinControl* parent, int left, int top) {
  auto* e = PlacedControl<TMaskEdit>(this, parent, left, top, 130, 22);
  e->Font->Name = L"Courier New";
  return e;
}

TEthIpFrame::~TEthIpFrame() {
  // No reply may write through this page's watch items any more.
  if (view_ == 0) {
    DrvForgetReadsOf(nameObject_.Item(), 1);
    DrvForgetReadsOf(actualIpObject_.Item(), 1);
  }
}

// The right column must clear the 254-pixel IP-data caption, which ends at 262, and saveTop must
// lie below the gateway row, which ends at 128 + 22 = 150. With a right column of 300 and a
// saveTop of 156 both hold.
void TEthIpFrame::BuildIpGroup(TWinControl* parent, const IpGroupLayout& g) {
  GroupBox_ip_address = PlacedControl<TGroupBox>(this, parent, 8, g.top, g.width, g.height);
  Panel_EthernetIPSet = CaptionPanel(GroupBox_ip_address, 8, 20, 180, 24);
  ComboBox_EthernetIPSet = PlacedControl<TComboBox>(this, GroupBox_ip_address, 192, 20, 220, 24);
  ComboBox_EthernetIPSet->Style = csDropDownList;
  Panel_dati_ip_srt = CaptionPanel(GroupBox_ip_address, 8, 54, 254, 22);
  Panel_DHCP_str = CaptionPanel(GroupBox_ip_address, g.rightColumn, 54, 200, 22);
  Panel_DHCP_str->Caption = L"DHCP";
  Panel_drv_IpAddr = CaptionPanel(GroupBox_ip_address, 8, 80, 120, 22);
  MaskEdit_IpAddr = IpEdit(GroupBox_ip_address, 132, 80);
  Panel_drv_IpMask = CaptionPanel(GroupBox_ip_address, 8, 104, 120, 22);
  MaskEdit_IpMask = IpEdit(GroupBox_ip_address, 132, 104);
  Panel_drv_IpGtw = CaptionPanel(GroupBox_ip_address, 8, 128, 120, 22);
  MaskEdit_IpGtw = IpEdit(GroupBox_ip_address, 132, 128);
  Panel_dat_IpAddr = CaptionPanel(GroupBox_ip_address, g.rightColumn, 80, 200, 22);
  Panel_dat_IpMask = CaptionPanel(GroupBox_ip_address, g.rightColumn, 104, 200, 22);
  Panel_dat_IpGtw = CaptionPanel(GroupBox_ip_address, g.rightColumn, 128, 200, 22);
  for (TPanel* p : {Panel_dat_IpAddr, Panel_dat_IpMask, Panel_dat_IpGtw}) p->Font->Name = L"Courier New";
  BitBtn_save_ip_address = PlacedControl<TBitBtn>(this, GroupBox_ip_address, 8, g.saveTop, 80, 26);
  BitBtn_save_ip_address->Caption = L"Salva";
  MaskEdit_IpAddr->OnChange = Bind(this, &TEthIpFrame::MaskEdit_IpAddrChange);
  MaskEdit_IpAddr->OnExit = Bind(this, &TEthIpFrame::MaskEdit_IpAddrExit);
  MaskEdit_IpAddr->OnKeyPress = Bind(this, &TEthIpFrame::MaskEdit_IpAddrKeyPress);
  MaskEdit_IpMask->OnChange = Bind(this, &TEthIpFrame::MaskEdit_IpMaskChange);
  MaskEdit_IpMask->OnExit = Bind(this, &TEthIpFrame::MaskEdit_IpMaskExit);
  MaskEdit_IpMask->OnKeyPress = Bind(this, &TEthIpFrame::MaskEdit_IpMaskKeyPress);
  MaskEdit_IpGtw->OnChange = Bind(this, &TEthIpFrame::MaskEdit_IpGtwChange);
  MaskEdit_IpGtw->OnExit = Bind(this, &TEthIpFrame::MaskEdit_IpGtwExit);
  MaskEdit_IpGtw->OnKeyPress = Bind(this, &TEthIpFrame::MaskEdit_IpGtwKeyPress);
}

// ---------------------------------------------------------------- showing
void TEthIpFrame::ShowDhcpState() {
  // Item 1 is DHCP and item 0 the static data, in the order IpGroupTexts adds them. No selection
  // (-1) counts as static.
  const bool dhcp = ComboBox_EthernetIPSet->ItemIndex() == 1;
  TPanel* on = dhcp ? Panel_DHCP_str : Panel_dati_ip_srt;
  TPanel* off = dhcp ? Panel_dati_ip_srt : Panel_DHCP_str;
  on->Font->Color = clBlue;
  on->Color = kGradientInactiveCaption;
  off->Font->Color = kGrey;
  off->Color = clBtnFace;
}

void TEthIpFrame::ShowActualIp() {
  if (view_ != 0) return;
  // A bus under which the drive has no known address for the record leaves
  // it unread: nothing to show then.
  const bool show =
      (!actualIpNeedsLink_ || DrvLinkUp()) && EthImageDhcp(0) && actualIpObject_.Item()->route != kWatchLeftOut;
  EthActualIpRecord r{};
  if (show) {
    // The record is copied out under the lock and the captions are set after it is released, so
    // the lock is not held during user-interface work.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    r = EthState().ActualIp;
  }
  Panel_dat_IpAddr->Caption = show ? EthPaddedIp(r.Address) : UnicodeString(kEthNoActualIp);
  Panel_dat_IpMask->Caption = show ? EthPaddedIp(r.Mask) : UnicodeString(kEthNoActualIp);
  Panel_dat_IpGtw->Caption = show ? EthPaddedIp(r.Gateway) : UnicodeString(kEthNoActualIp);
}

// The edit mask is removed before the dashes are written, because they are not an address the mask
// could take. The page must have raised Hold, or these texts would reach EditChange as edits.
void TEthIpFrame::IpGroupOffline() {
  for (TControl* c : std::initializer_list<TControl*>{ComboBox_EthernetIPSet, BitBtn_save_ip_address, MaskEdit_IpAddr,
                                                      MaskEdit_IpMask, MaskEdit_IpGtw})
    c->Enabled = false;
  for (TMaskEdit* e : {MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw}) {
    e->EditMask = L"";
    e->Text = L"--.--.--.--";
  }
  for (TPanel* p : {Panel_dat_IpAddr, Panel_dat_IpMask, Panel_dat_IpGtw}) p->Caption = L"-----";
}

void TEthIpFrame::IpGroupLoadLive() {
  // The drive name has no Modbus register and the actual IP record may have
  // no key on the active bus: such a value is not polled and shows "-----",
  // rather than a warning at every open.
  nameObject_.Resolve();
  // Both items are resolved before the cycle restarts and before ShowActualIp runs, which tests
  // the route found here to choose between the values and the dashes.
  actualIpObject_.Resolve();
  cycle_.Restart();
  ShowActualIp();
  // The mask is set before the texts, which are already in its layout. Call this with Hold raised:
  // otherwise each assignment would run EditChange on a value that has just come from the image.
  for (TMaskEdit* e : {MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw}) e->EditMask = kEthIpEditMask;
  MaskEdit_IpAddr->Text = EthIpMaskText(EthImageU32(0, Vc2Fields::kEthIpAddress.offset));
  MaskEdit_IpMask->Text = EthIpMaskText(EthImageU32(0, Vc2Fields::kSubnetMask.offset));
  MaskEdit_IpGtw->Text = EthIpMaskText(EthImageU32(0, Vc2Fields::kGateway.offset));
}

void TEthIpFrame::IpGroupTexts() {
  // Clearing the list also loses the selection, so the choice is set again from the view's image.
  // The order of the two items is fixed: ShowDhcpState and the page's change handler take index 1
  // as DHCP.
  ComboBox_EthernetIPSet->Items->Clear();
  ComboBox_EthernetIPSet->Items->Add(Tx(ethtxt::FromIpData));
  ComboBox_EthernetIPSet->Items->Add(Tx(ethtxt::ByDhcp));
  ComboBox_EthernetIPSet->ItemIndex = EthImageDhcp(view_) ? 1 : 0;
  Panel_EthernetIPSet->Caption = Tx(ethtxt::IpAddressSetting);
  GroupBox_ip_address->Caption = Tx(ethtxt::DriveIpAddresses);
  BitBtn_save_ip_address->Caption = Tx(ethtxt::Save);
  Panel_dati_ip_srt->Caption = Tx(ethtxt::IpData);
  Panel_drv_IpAddr->Caption = Tx(DictNames(Vc2Fields::kEthIpAddress));
  Panel_drv_IpMask->Caption = Tx(ethtxt::SubnetMask);
  Panel_drv_IpGtw->Caption = Tx(ethtxt::Gateway);
}

// Rights are taken from the fields of image 0. The save button has no field of its own and follows
// the address field.
void TEthIpFrame::IpGroupState(uint16_t rights) {
  ApplyEditRightsPair(Image(0, Vc2Fields::kFieldbusFlags.offset), ComboBox_EthernetIPSet, Panel_EthernetIPSet, rights);
  ApplyEditRightsPair(Image(0, Vc2Fields::kEthIpAddress.offset), MaskEdit_IpAddr, Panel_drv_IpAddr, rights);
  ApplyEditRightsPair(Image(0, Vc2Fields::kSubnetMask.offset), MaskEdit_IpMask, Panel_drv_IpMask, rights);
  ApplyEditRightsPair(Image(0, Vc2Fields::kGateway.offset), MaskEdit_IpGtw, Panel_drv_IpGtw, rights);
  ApplyEditRightsEdit(Image(0, Vc2Fields::kEthIpAddress.offset), BitBtn_save_ip_address, rights);
}

// ---------------------------------------------------------------- timer steps
void TEthIpFrame::TakeActualIp() {
  if (!LinkFlagTest(1, LF1_NORMAL_COM)) return;
  bool changed = false;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    EthLinkState& e = EthState();
    if (std::memcmp(&e.ActualIp, &e.ActualIpReadBack, sizeof e.ActualIp) != 0) {
      e.ActualIp = e.ActualIpReadBack;
      changed = true;
    }
  }
  // This must stay outside the locked block: ShowActualIp takes ImageLock itself, and a std::mutex
  // cannot be taken twice by one thread.
  if (changed) ShowActualIp();
}

// Edits in another colour, such as the warning of a refused text, are left as they are.
void TEthIpFrame::PaintIpEditsBlack() {
  for (TMaskEdit* e : {MaskEdit_IpAddr, MaskEdit_IpMask, MaskEdit_IpGtw})
    if (e->Font->Color() == clRed) e->Font->Color = clBlack;
}

// The unsigned difference stays right when the tick count wraps to 0. The red countdown moves once
// per pass beyond the gap: from 8, eight passes bring it to 0 and the ninth paints the edits
// black, about 270 ms at one pass every 30 ms.
void TEthIpFrame::ReadObjectsTick(uint32_t now) {
  if (now - lastObjectTick_ <= kObjectReadGapMs) return;
  if (MaskEdit_IpAddr->Font->Color() == clRed) {
    if (redCountdown_ > 0)
      --redCountdown_;
    else
      PaintIpEditsBlack();
  }
  // Without a step to send the tick ends here, and lastObjectTick_ keeps its value.
  const PageRequest* step = cycle_.Current([this](PageRequestCycle& c) { BuildCycle(c); });
  if (!step) return;
  const bool accepted = PageSendObjectStep(*step);
  cycle_.Advance();
  if (accepted) lastObjectTick_ = now;
}

// Looks one interval ahead with the same test as ReadObjectsTick. With an interval of 10 and a
// read accepted at 1000, a tick at 1010 expects the next at 1020; 20 is not above 25, so it may
// wait. At 1020 the next is due at 1030, and 30 is above 25, so it may not.
void TEthIpFrame::LetIdleTickWait(TTimer* timer, uint32_t now, bool busy) {
  const bool readsNext = now + timer->Interval - lastObjectTick_ > kObjectReadGapMs;
  TimerMayWait(timer, !busy && !readsNext);
}

void TEthIpFrame::BuildCycle(PageRequestCycle& cycle) { cycle.Object(nameObject_).Object(actualIpObject_); }

// ---------------------------------------------------------------- edits
bool TEthIpFrame::CheckedStore(TMaskEdit* edit, uint32_t offset, const wchar_t* fieldName, bool send) {
  UnicodeString message, shown;
  const bool ok = EthCheckedStore(view_, offset, edit->Text(), fieldName, message, shown);
  const TColor colour = edit->Font->Color();
  ++Hold;
  edit->Text = shown;
  --Hold;
  if (!ok) {
    edit->Font->Color = colour;
    Application->MessageBox(message, LangText(TXT_ATTENZIONE), MB_OK);
    return false;
  }
  if (DrvLinkUp() && view_ == 0) {
    edit->Font->Color = clRed;
    redCountdown_ = 8;
    if (send) DrvSendVar(Image(0, offset));
  } else {
    edit->Font->Color = clBlack;
  }
  return true;
}

// Runs on every change of the text, so typing into an edit that is still red from a send ends the
// red at once.
void TEthIpFrame::EditChange(TMaskEdit* edit, uint32_t offset) {
  if (Hold) return;
  edit->Font->Color = EthEditIpField(view_, offset, edit->Text()) ? clBlack : kWarning;
}

// Writes the text again from its four parsed numbers, in the mask's layout. Hold keeps this from
// counting as an edit, and the colour is put back so that a warning stays visible.
void TEthIpFrame::RewriteIpText(TMaskEdit* edit) {
  uint16_t n[4];
  EthParseIpText(edit->Text(), n);
  const TColor keep = edit->Font->Color();
  ++Hold;
  edit->Text = EthIpMaskText(n);
  --Hold;
  edit->Font->Color = keep;
}

// Enter (13) tidies the text just as leaving the field does. Setting the key to 0 consumes it, so
// the edit does not handle it further.
void TEthIpFrame::KeyPress(TMaskEdit* edit, wchar_t& key) {
  if (Hold || key != 13) return;
  RewriteIpText(edit);
  key = 0;
}

void TEthIpFrame::MaskEdit_IpAddrChange(TObject*) { EditChange(MaskEdit_IpAddr, Vc2Fields::kEthIpAddress.offset); }
void TEthIpFrame::MaskEdit_IpMaskChange(TObject*) { EditChange(MaskEdit_IpMask, Vc2Fields::kSubnetMask.offset); }
void TEthIpFrame::MaskEdit_IpGtwChange(TObject*) { EditChange(MaskEdit_IpGtw, Vc2Fields::kGateway.offset); }
void TEthIpFrame::MaskEdit_IpAddrExit(TObject*) {
  if (!Hold) RewriteIpText(MaskEdit_IpAddr);
}
void TEthIpFrame::MaskEdit_IpMaskExit(TObject*) {
  if (!Hold) RewriteIpText(MaskEdit_IpMask);
}
void TEthIpFrame::MaskEdit_IpGtwExit(TObject*) {
  if (!Hold) RewriteIpText(MaskEdit_IpGtw);
}
void TEthIpFrame::MaskEdit_IpAddrKeyPress(TObject*, wchar_t& Key) { KeyPress(MaskEdit_IpAddr, Key); }
void TEthIpFrame::MaskEdit_IpMaskKeyPress(TObject*, wchar_t& Key) { KeyPress(MaskEdit_IpMask, Key); }
void TEthIpFrame::MaskEdit_IpGtwKeyPress(TObject*, wchar_t& Key) { KeyPress(MaskEdit_IpGtw, Key); }
