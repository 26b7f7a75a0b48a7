/*
 * Shows the Ethernet connection page: the network adapter, the choice between a local-network
 * search and one specific drive address, the grid of drives found, the drive's IP group and a
 * status bar. Several handlers just record a choice with a flag or a time, and the timer on view 0
 * then starts the search, refills the grid or points the link at a new address. View 1 is loaded
 * with its controls off and its timer stopped. The callbacks at the end reach the instances
 * through Frame_EthernetSet, which PageCreate fills and PageDestroy clears.
 */
#include "links/forms/Frm_EthernetSet.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "links/eth/Netcom.h"
#include "links/eth/Netutx.h"
#include "links/eth/Scknetclx.h"
#include "links/eth/netifx.h"
#include "links/msg/LinkLine.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/io/Udp.h"
#include "platform/sys/Tick.h"

// One instance per view, null while the view has none. The page callbacks and the adapter hook
// share this array, so an instance must be entered and removed here and nowhere else.
TFrame_EthernetSet* Frame_EthernetSet[2] = {nullptr, nullptr};

namespace {

constexpr TColor kWarning = static_cast<TColor>(kEthWarningColour);
constexpr TColor kGrey = RGB(128, 128, 128);

uint8_t* Image(uint8_t view, uint32_t offset) { return _VC2.DriveImage[view < 2 ? view : 0] + offset; }

bool FixedIp() { return NetFixedIpMode(); }
bool EthernetLine() { return LinkLineInUse().ethernet; }

// Draws a square at the right end of a cell, sized from the cell's height. A cell from 0 to 24
// with its right edge at 155 gives a side of 21, so the square runs from 132 to 153 across and
// from 1 to 22 down. A cell 3 pixels high or less gets none.
void StatusSquare(TCanvas* c, const TRect& r, TColor fill) {
  const int side = r.Bottom - r.Top - 3;
  if (side <= 0) return;
  const TRect sq{r.Right - side - 2, r.Top + 1, r.Right - 2, r.Top + 1 + side};
  c->Brush->Color = fill;
  c->Pen->Color = clBlack;
  c->Rectangle(sq);
}

// Looks the instance up at each call, so a change of adapters that arrives while view 0 has no
// page does nothing.
void AdaptersChangedHook(int index) {
  if (Frame_EthernetSet[0]) Frame_EthernetSet[0]->FillAdapters(index);
}

}  // namespace

TFrame_EthernetSet::TFrame_EthernetSet(TComponent* AOwner, uint8_t view) : TEthIpFrame(AOwner, view, true) {
  SetBounds(0, 0, 604, 470);
  Panel_frm = PlacedControl<TPanel>(this, this, 0, 0, 604, 470);
  Panel_frm->BevelOuter = bvNone;

  ComboBox_list = PlacedControl<TComboBox>(this, Panel_frm, 8, 8, 300, 24);
  ComboBox_list->Style = csDropDownList;
  ComboBox_list->Hint = L"Impostazione Porta Seriale";
  ComboBox_list->OnChange = Bind(this, &TFrame_EthernetSet::ComboBox_listChange);

  Panel_Connection = CaptionPanel(Panel_frm, 316, 8, 100, 24);
  ComboBox_Connection = PlacedControl<TComboBox>(this, Panel_frm, 420, 8, 130, 24);
  ComboBox_Connection->Style = csDropDownList;
  ComboBox_Connection->Hint = L"Impostazione Connessione";
  ComboBox_Connection->OnChange = Bind(this, &TFrame_EthernetSet::ComboBox_ConnectionChange);

  BitBtn_Info_Descript = PlacedControl<TBitBtn>(this, Panel_frm, 556, 8, 40, 24);
  BitBtn_Info_Descript->Caption = L"List";
  BitBtn_Info_Descript->ShowHint = true;
  BitBtn_Info_Descript->OnClick = Bind(this, &TFrame_EthernetSet::BitBtn_Info_DescriptClick);

  PageControl_Net = PlacedControl<TPageControl>(this, Panel_frm, 8, 40, 588, 176);
  // The sheets stand in the order of the connection combo's items, 0 for the local network and 1
  // for the specific address, because one index is used for both.
  TabSheet_LocalNet = NewSheet(this, PageControl_Net, false);
  TabSheet_IP_Specific = NewSheet(this, PageControl_Net, false);

  StringGrid_Clx = PlacedControl<TStringGrid>(this, TabSheet_LocalNet, 0, 0, 500, 168);
  StringGrid_Clx->ColCount = 4;
  StringGrid_Clx->RowCount = 2;
  StringGrid_Clx->FixedCols = 1;
  StringGrid_Clx->FixedRows = 1;
  StringGrid_Clx->DefaultRowHeight = 20;
  StringGrid_Clx->ColWidths[0] = 26;
  StringGrid_Clx->ColWidths[1] = 151;
  StringGrid_Clx->ColWidths[2] = 141;
  StringGrid_Clx->ColWidths[3] = 158;
  StringGrid_Clx->Options = TGridOptions()
                            << goFixedVertLine << goFixedHorzLine << goVertLine << goHorzLine << goRowSelect;
  // With default drawing off, StringGrid_ClxDrawCell has to paint every cell completely,
  // background included.
  StringGrid_Clx->DefaultDrawing = false;
  StringGrid_Clx->OnDrawCell = Bind(this, &TFrame_EthernetSet::StringGrid_ClxDrawCell);

  Panel_specific_IP = CaptionPanel(TabSheet_IP_Specific, 8, 8, 120, 22);
  MaskEdit_IpDrvAlias = IpEdit(TabSheet_IP_Specific, 132, 8);
  MaskEdit_IpDrvAlias->OnChange = Bind(this, &TFrame_EthernetSet::MaskEdit_IpDrvAliasChange);
  MaskEdit_IpDrvAlias->OnExit = Bind(this, &TFrame_EthernetSet::MaskEdit_IpDrvAliasExit);
  MaskEdit_IpDrvAlias->OnKeyPress = Bind(this, &TFrame_EthernetSet::MaskEdit_IpDrvAliasKeyPress);

  // The group runs from 222 to 222 + 190 = 412. That keeps it below the page control, which ends
  // at 216, and above the status bar at 446.
  BuildIpGroup(Panel_frm, {222, 588, 190, 300, 156});
  ComboBox_EthernetIPSet->OnChange = Bind(this, &TFrame_EthernetSet::ComboBox_EthernetIPSetChange);
  BitBtn_save_ip_address->OnClick = Bind(this, &TFrame_EthernetSet::BitBtn_save_ip_addressClick);

  StatusBarCom = PlacedControl<TStatusBar>(this, Panel_frm, 0, 446, 604, 24);
  StatusBarCom->SizeGrip = false;
  // The position of a panel decides what StatusBarComDrawPanel puts in it: MAC, PC address, DHCP.
  // The fourth gets only its background.
  for (int w : {155, 140, 85, 50}) {
    TStatusPanel* p = StatusBarCom->Panels->Add();
    p->Width = w;
    p->Style = psOwnerDraw;
  }
  StatusBarCom->OnDrawPanel = Bind(this, &TFrame_EthernetSet::StatusBarComDrawPanel);

  // The timer is created stopped. Load starts it on view 0, once the controls have been filled.
  Timer_com = new TTimer(this, 10, false, Bind(this, &TFrame_EthernetSet::Timer_comTimer));
}

// The timer is stopped first, so that no tick runs on a page being taken apart; the base
// destructor then drops the outstanding reads.
TFrame_EthernetSet::~TFrame_EthernetSet() { Timer_com->Enabled = false; }

// ---------------------------------------------------------------- filling
void TFrame_EthernetSet::FillAdapters(int index) {
  ++Hold;
  ComboBox_list->Items->Clear();
  const std::vector<AdapterRecord> list = NetAdapterList();
  if (!list.empty()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The four bytes are taken in memory order, so the first byte in the record is the first
      // number shown.
      const auto* b = reinterpret_cast<const uint8_t*>(&list[i].Entry.Address);
      UnicodeString item = std::to_wstring(i + 1) + L")[" + std::to_wstring(b[0]) + L"." + std::to_wstring(b[1]) +
                           L"." + std::to_wstring(b[2]) + L"." + std::to_wstring(b[3]) + L"] " +
                           Utf16FieldToWide(list[i].FriendlyName, 150);
      ComboBox_list->Items->Add(item);
    }
    if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
    ComboBox_list->ItemIndex = index;
    adapterIndex_ = index;
    // The list of drives is emptied before a new search. That search starts only on view 0, in
    // local-network mode, and with a selected adapter that has an address.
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

// Switches the search button and the specific-address controls against each other. The grid stays
// enabled but is painted again, since its cells turn grey in fixed mode.
void TFrame_EthernetSet::ModeChanged() {
  const bool fixed = FixedIp();
  BitBtn_Info_Descript->Enabled = !fixed;
  Panel_specific_IP->Enabled = fixed;
  MaskEdit_IpDrvAlias->Enabled = fixed;
  Panel_specific_IP->Font->Color = fixed ? clBlack : kGrey;
  MaskEdit_IpDrvAlias->Font->Color = fixed ? clBlack : kGrey;
  StringGrid_Clx->Invalidate();
  NetRefreshDriveCombo();
}


void TFrame_EthernetSet::Load() {
  ++Hold;
  const bool fixed = FixedIp();
  ComboBox_Connection->ItemIndex = fixed ? 1 : 0;
  PageControl_Net->ActivePageIndex = fixed ? 1 : 0;
  ComboBox_EthernetIPSet->ItemIndex = EthImageDhcp(view_) ? 1 : 0;
  ShowDhcpState();
  // The offline view has no link to follow, so its timer stays off and the network controls are
  // disabled along with the IP group.
  if (view_ == 1) {
    Timer_com->Enabled = false;
    for (TControl* c : std::initializer_list<TControl*>{ComboBox_list, ComboBox_Connection, BitBtn_Info_Descript,
                                                        MaskEdit_IpDrvAlias, StringGrid_Clx})
      c->Enabled = false;
    for (TControl* c : std::initializer_list<TControl*>{Panel_Connection, ComboBox_Connection, Panel_specific_IP,
                                                        MaskEdit_IpDrvAlias}) {
      c->Font->Color = clInactiveCaption;
    }
    IpGroupOffline();
  } else {
    MaskEdit_IpDrvAlias->EditMask = kEthIpEditMask;
    MaskEdit_IpDrvAlias->Text = EthIpMaskText(Settings.EthDriveIp);
    IpGroupLoadLive();
    // Makes the next tick start a search of its own, in addition to showing what the last one
    // found.
    discoveryStarted_ = false;
    gridShown_.clear();  // the last search's end fills the grid again
    searchSeen_ = 0;
    Timer_com->Interval = 10;
    Timer_com->Enabled = true;
  }
  --Hold;
}

void TFrame_EthernetSet::Texts() {
  ++Hold;
  Panel_Connection->Caption = Tx(ethtxt::Connection);
  // Clearing the items loses the selection, so it is set again from the mode in use. Hold keeps
  // ComboBox_ConnectionChange from taking this as the user's choice.
  ComboBox_Connection->Items->Clear();
  ComboBox_Connection->Items->Add(Tx(ethtxt::LocalNetwork));
  ComboBox_Connection->Items->Add(Tx(ethtxt::SpecificIp));
  ComboBox_Connection->ItemIndex = FixedIp() ? 1 : 0;
  Panel_specific_IP->Caption = Tx(ethtxt::SpecificIp);
  BitBtn_Info_Descript->Hint = Tx(ethtxt::SearchHint);
  IpGroupTexts();
  --Hold;
  StringGrid_Clx->Invalidate();
}

void TFrame_EthernetSet::State(uint16_t rights) {
  if (view_ != 0) return;
  IpGroupState(rights);
  ShowActualIp();
}

// ---------------------------------------------------------------- handlers
void TFrame_EthernetSet::ComboBox_listChange(TObject*) {
  if (Hold) return;
  const int i = ComboBox_list->ItemIndex;
  // Picking the adapter already in use, or having no selection, changes nothing and starts no
  // search.
  if (i == adapterIndex_ || i < 0) return;
  adapterIndex_ = i;
  AdapterEntry e;
  NetSelectAdapter(i, e, true);
  StatusBarCom->Invalidate();
  if (NetHooks().repaintStatusBars) NetHooks().repaintStatusBars();
  // The next tick searches again, now over the adapter just chosen.
  discoveryStarted_ = false;
}

void TFrame_EthernetSet::ComboBox_ConnectionChange(TObject*) {
  if (Hold) return;
  const int item = ComboBox_Connection->ItemIndex == 1 ? 1 : 0;
  // Only bit 0 carries the mode and the other bits are kept: 6 becomes 7 for the specific address,
  // and 7 becomes 6 for the local network. The setting is written before ModeChanged, which asks
  // for the mode again.
  Settings.EthFixedIp = static_cast<uint8_t>((Settings.EthFixedIp & ~1) | item);
  PageControl_Net->ActivePageIndex = item;
  discoveryStarted_ = false;
  if (view_ == 0) ModeChanged();
}

void TFrame_EthernetSet::BitBtn_Info_DescriptClick(TObject*) {
  if (Hold) return;
  // The time is taken before the search starts, so this search cannot carry an earlier start time.
  // One already running began before it and does not set off the report in Timer_comTimer. Zero
  // means that no report is awaited.
  searchSince_ = MonotonicMs();
  if (NetStartDiscovery(1)) return;
  // Without an adapter (none listed, so none chosen) nothing can be sent:
  // say so now instead of reporting a search that never went out.
  searchSince_ = 0;
  Application->MessageBox(Tx(ethtxt::NoAdapter), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
}

void TFrame_EthernetSet::ReportSearch() {
  // Cleared before the message box opens, so that a tick running while the box is up does not
  // report the same search again. When drives were found, the grid is answer enough and no box
  // appears.
  searchSince_ = 0;
  if (!NetDiscoveredDrives().empty()) return;
  UnicodeString adapter = L"-----";
  const std::vector<AdapterRecord> list = NetAdapterList();
  // The adapter list is fetched afresh and may have become shorter since the choice, so the index
  // is checked against it; the dashes stand in when it does not fit.
  if (adapterIndex_ >= 0 && static_cast<std::size_t>(adapterIndex_) < list.size()) {
    char ip[20] = {};
    FormatIpAddress(list[adapterIndex_].Entry.Address, ip, sizeof ip);
    adapter = Utf16FieldToWide(list[adapterIndex_].FriendlyName, 150) + L" [" + Utf8ToWide(ip) + L"]";
  }
  Application->MessageBox(EthNoDriveAnsweredText(adapter, NetConfig().DiscoveryWaitMs.load()), LangText(TXT_ATTENZIONE),
                          MB_OK | MB_ICONWARNING);
}

// A valid address is stored whatever the mode, while a refused text leaves the stored one
// unchanged and only colours the edit. The main drive combo is filled again only in fixed mode.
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

void TFrame_EthernetSet::MaskEdit_IpDrvAliasExit(TObject*) {
  if (!Hold) RewriteIpText(MaskEdit_IpDrvAlias);
}

void TFrame_EthernetSet::MaskEdit_IpDrvAliasKeyPress(TObject*, wchar_t& Key) {
  if (Hold || Key != 13) return;
  RewriteIpText(MaskEdit_IpDrvAlias);
  Key = 0;
}

// The choice goes into the view's image first, because the variable is sent by its place in that
// image. On view 0 the time is noted as well, and the timer retargets the link once more than 200
// ms have passed.
void TFrame_EthernetSet::ComboBox_EthernetIPSetChange(TObject*) {
  if (Hold) return;
  EthSetImageDhcp(view_, ComboBox_EthernetIPSet->ItemIndex() == 1);
  ShowDhcpState();
  if (view_ != 0) return;
  EthState().EthFlags.fetch_or(ETH_SET_IP);
  DrvSendVar(Image(0, Vc2Fields::kFieldbusFlags.offset));
  pendingTick_ = GetTickCount();
  pendingSwitch_ = true;
}

// The three fields are checked one after the other, and a refused one does not stop the rest. They
// are passed with send off, since the request to the drive is made separately at the top of the
// handler.
void TFrame_EthernetSet::BitBtn_save_ip_addressClick(TObject*) {
  if (Hold) return;
  if (DrvLinkUp() && view_ == 0) {
    DrvWriteImageRange(Image(0, Vc2Fields::kEthIpAddress.offset), 12);
    DrvSendVar(Image(0, Vc2Fields::kEthIpAddress.offset));
  }
  CheckedStore(MaskEdit_IpGtw, Vc2Fields::kGateway.offset, Tx(ethtxt::Gateway), false);
  CheckedStore(MaskEdit_IpMask, Vc2Fields::kSubnetMask.offset, Tx(ethtxt::SubnetMask), false);
  CheckedStore(MaskEdit_IpAddr, Vc2Fields::kEthIpAddress.offset, Tx(DictNames(Vc2Fields::kEthIpAddress)), false);
  // The link needs a new target only when it runs over Ethernet and the static address is in use.
  // The time is taken after the checks, so a message box left open does not use up the 200 ms
  // wait.
  if (view_ == 0 && EthernetLine() && !EthImageDhcp(0)) {
    EthState().EthFlags.fetch_or(ETH_SET_IP);
    pendingTick_ = GetTickCount();
    pendingSwitch_ = true;
  }
}

// Copies the enabled state of the main window's drive combo to this page. The state of
// ComboBox_list serves as the memory of the last change, so nothing is set on ticks where the two
// agree. When enabling again, the specific address and its caption come back only in fixed mode.
void TFrame_EthernetSet::FollowMainCombo() {
  const bool mainEnabled = NetDriveComboEnabled();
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
  // The page follows the searches by their own count, not by the shared
  // "finished" flag: the frame takes that flag on its own tick, and the grid
  // then lagged a search behind (or first filled long after it opened).
  const uint64_t finished = NetLastFinishedDiscoveryStart();
  if (finished != searchSeen_) {
    searchSeen_ = finished;
    const std::vector<DriveListEntry> drives = NetDiscoveredDrives();
    const auto* bytes = reinterpret_cast<const uint8_t*>(drives.data());
    // The entries are kept as plain bytes, so one comparison notices a change in any field of any
    // drive, as well as in their number or order.
    std::vector<uint8_t> shown(bytes, bytes + drives.size() * sizeof(DriveListEntry));
    NetRefreshDriveCombo();
    // The periodic search mostly finds the same drives: the grid is drawn
    // again only when the list changed.
    if (shown != gridShown_) {
      gridShown_ = std::move(shown);
      const std::size_t n = drives.size();
      // One row is added for the header, so three drives give 4 rows. An empty list still gives 2,
      // because the grid needs a row besides its fixed one.
      StringGrid_Clx->RowCount = n ? static_cast<int>(n) + 1 : 2;
      StringGrid_Clx->Invalidate();
    }
  }
  FollowMainCombo();
  // Runs after the grid has been brought up to date, so the report and the grid speak of the same
  // search.
  if (searchSince_ && NetLastFinishedDiscoveryStart() >= searchSince_) ReportSearch();

  const uint32_t now = GetTickCount();
  TakeActualIp();
  const bool localNet = EthernetLine() && !FixedIp();
  // Waits until more than 200 ms have passed since the change before pointing the link at the
  // address in image 0. The unsigned difference stays right when the tick count wraps.
  if (localNet && pendingSwitch_ && now - pendingTick_ > 200) {
    pendingSwitch_ = false;
    const int index = NetHooks().driveComboIndex ? NetHooks().driveComboIndex() : 0;
    NetRetargetDrive(index, EthImageU32(0, Vc2Fields::kEthIpAddress.offset));
  }
  // At most about twice a second, a listed drive whose address is 0 starts another search. One
  // search covers the whole list, so the loop stops at the first such drive.
  if (localNet && now - lastUnaddressedCheck_ >= 501) {
    lastUnaddressedCheck_ = now;
    for (const DriveListEntry& d : NetDiscoveredDrives()) {
      if (d.Address == 0) {
        NetStartDiscovery(1);
        break;
      }
    }
  }
  ReadObjectsTick(now);

  if (ComboBox_list->Items->Count() > 0 && !FixedIp() && !discoveryStarted_) {
    // Set whatever the search returns, so a start that fails is not tried again on every tick.
    // Load, a new adapter or a change of mode clears it.
    discoveryStarted_ = true;
    NetStartDiscovery(1);
  }
  // The drive list, the main combo and the twice-a-second look for a drive
  // without address may follow a tick late; a retarget or a search the
  // user waits on keeps the pace.
  LetIdleTickWait(Timer_com, now, pendingSwitch_ || searchSince_ != 0);
}

// ---------------------------------------------------------------- drawing
void TFrame_EthernetSet::StringGrid_ClxDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* c = StringGrid_Clx->Canvas;
  if (!c) return;
  const bool fixed = FixedIp();
  // The list is fetched for each cell and may be shorter than the row count set on the last tick.
  // Rows beyond its end, such as row 1 with no drives, are therefore left white further down.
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
  // Writes a plain label and a bold value behind it. The label has to be measured before the font
  // turns bold, or the value would start too far to the right.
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
      // While the link runs the MAC shown is the drive's, once its claim
      // named it; otherwise the adapter's.
      const uint8_t* shown = a.Mac;
      const DriveListEntry drive = NetSelectedDrive();
      // A MAC of six zero bytes counts as unknown, both for the drive here and for the address
      // finally shown.
      bool driveKnown = false;
      for (uint8_t b : drive.Mac) driveKnown = driveKnown || b != 0;
      if (DrvLink().LinkState.load() == kLinkRunning && driveKnown) shown = drive.Mac;
      bool any = false;
      for (int i = 0; i < 6; ++i) any = any || shown[i] != 0;
      char mac[20] = {};
      FormatMacAddress(shown, mac, sizeof mac);
      if (any) {
        put(L"MAC: ", Utf8ToWide(mac), clBlue);
        StatusSquare(c, r, RGB(0, 255, 0));
        break;
      }
      // No MAC known is a fault only without an adapter to talk through: a
      // running link, or an adapter with an address but no hardware address
      // (loopback, a tunnel), works without one.
      const bool fault = DrvLink().LinkState.load() != kLinkRunning && a.Address == 0;
      put(L"MAC: ", L"--.--.--.--.--.--", fault ? clRed : kGrey);
      StatusSquare(c, r, fault ? clRed : kGrey);
      break;
    }
    case 1: {
      char ip[20] = {};
      FormatIpAddress(a.Address, ip, sizeof ip);
      // An address of 0 means the adapter has none, and both the text and the square turn red.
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
    default: break;
  }
}

// ---------------------------------------------------------------- callbacks
namespace Vc2frm_EthernetSet {

// Holds a reference to Frame_EthernetSet rather than a copy, so an instance made or deleted
// through it is seen by the adapter hook at once.
const EthPageViews<TFrame_EthernetSet> g_views{Frame_EthernetSet};

// The adapters are listed only when the instance is made; showing an existing page again keeps its
// list. ModeChanged runs after Load and Texts, and before the edit rights are applied.
void PageCreate(uint8_t view, TWinControl* host) {
  // A new instance lists the adapters; the live one follows the PC's.
  const auto fresh = [view](TFrame_EthernetSet& f) {
    ++f.Hold;
    f.FillAdapters(NetFindSavedAdapter());
    --f.Hold;
    if (view == 0) NetHooks().adaptersChanged = &AdaptersChangedHook;
  };
  g_views.Show(view, host, _VxCm.EditRightsWord, fresh, [](TFrame_EthernetSet& f) { f.ModeChanged(); });
}

uint8_t PageDestroy(uint8_t view) {
  // The hook is taken out before the instance is deleted, and only if it is still this page's own,
  // so one set by someone else stays in place.
  if (view == 0 && NetHooks().adaptersChanged == &AdaptersChangedHook) NetHooks().adaptersChanged = nullptr;
  return g_views.Destroy(view);
}

void PageLoad(uint8_t view) { g_views.Load(view); }
void PageTexts(uint8_t view) { g_views.Texts(view); }
void PageState(uint16_t rights) { g_views.State(rights); }
void PageSize(uint8_t view, PageSizeInfo* info) { g_views.Size(view, info); }

}  // namespace Vc2frm_EthernetSet
