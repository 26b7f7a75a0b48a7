/*
 * Runs the modal settings window for an external resolver on either view. FormShow binds three
 * editors directly to words of the chosen drive image, and on view 0 it also resolves a two-item
 * watch list and starts the timer. Each tick first shows what earlier reads brought back, then
 * asks for the next read. ShownPosition and ShownFaults hold what is on screen, so a redraw
 * follows only a change. FormClose undoes this in order: timer, outstanding reads, editors.
 */
#include "vc2/commissioning/Vc2form_resolv_ext_setx.h"

#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "commissioning/DriveProcedure.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/ParamDisplay.h"
#include "dict/Vc2Fields.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/motor/Vc2frm_mot_feedback.h"

TVC2Form_resolv_ext_set* VC2Form_resolv_ext_set = nullptr;

namespace {

constexpr uint32_t kRatio = 60, kBalancing = 62, kFrequency = 64;
constexpr uint32_t kReadSpacingMs = 50;

// Position, then the converter's fault word.
Vc2WatchList g_resolverList{PageLive(Vc2Fields::kResolverPosition), PageLive(Vc2Fields::kConverterFaultWord)};

const LangText4 kTxtSettings = {
    {L"Impostazioni resolver", L"Resolver settings", L"Réglages résolveur", L"旋变设置"}};
const LangText4 kTxtReset = {{L"Reset resolver", L"Reset resolver", L"Reset résolveur", L"复位旋变"}};

// Copies one read-back value of the watch list under the image lock. A missing slot yields 0,
// which looks like a real reading, so callers that must tell the two apart ask LeftOut.
uint16_t ReadBackU16(uint16_t i) {
  uint16_t v = 0;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  if (const void* rb = g_resolverList.ReadBackSlot(i)) std::memcpy(&v, rb, 2);
  return v;
}

TFlowPanel* EditorPanel(TComponent* owner, TWinControl* parent, const wchar_t* name, int top) {
  TFlowPanel* p = PlaceControl<TFlowPanel>(owner, parent, name, 8, top, 300, 28);
  // With right-to-left flow, the first control put into the panel sits at its right edge and later
  // ones follow to its left.
  p->FlowStyle = fsRightToLeftTopBottom;
  return p;
}

}  // namespace

TVC2Form_resolv_ext_set::TVC2Form_resolv_ext_set(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_resolv_ext_set";
  PlaceWindow(this, bsDialog, 330, 452);

  ControlBar_resolv = NewPanel(this, this, L"ControlBar_resolv", 0, 0, 330, 34);
  ControlBar_resolv->Align = alTop;
  BitBtn_reset_resolver = PlaceControl<TBitBtn>(this, ControlBar_resolv, L"BitBtn_reset_resolver", 4, 3, 120, 28);
  BitBtn_reset_resolver->ShowHint = true;

  GroupBox_resolver_setup = PlaceControl<TGroupBox>(this, this, L"GroupBox_resolver_setup", 4, 38, 322, 140);
  FlowPanel_resolv_amplitude = EditorPanel(this, GroupBox_resolver_setup, L"FlowPanel_resolv_amplitude", 18);
  FlowPanel_resolv_balancing = EditorPanel(this, GroupBox_resolver_setup, L"FlowPanel_resolv_balancing", 48);
  FlowPanel_resolv_freq = EditorPanel(this, GroupBox_resolver_setup, L"FlowPanel_resolv_freq", 78);
  Panel_res_posx_str = NewPanel(this, GroupBox_resolver_setup, L"Panel_res_posx_str", 8, 108, 140, 26);
  Panel_res_posx_str->Alignment = taLeftJustify;
  Panel_res_posx_dat = NewPanel(this, GroupBox_resolver_setup, L"Panel_res_posx_dat", 152, 108, 70, 26);
  Panel_res_posx_dat_deg = NewPanel(this, GroupBox_resolver_setup, L"Panel_res_posx_dat_deg", 226, 108, 82, 26);

  GroupBox_resolver_stato = PlaceControl<TGroupBox>(this, this, L"GroupBox_resolver_stato", 4, 182, 322, 200);
  TStringGrid* g =
      PlaceControl<TStringGrid>(this, GroupBox_resolver_stato, L"StringGrid_resolver_stato", 8, 18, 224, 176);
  StringGrid_resolver_stato = g;
  // Nine rows are one heading and the eight fault bits. The columns add up to 216 of the grid's
  // 224 pixels and the rows to 162 of its 176, which leaves room for lines and border.
  SetUpTableGrid(g, {28, 151, 37}, 9, 18);
  g->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect};
  g->OnDrawCell = Bind(this, &TVC2Form_resolv_ext_set::StringGrid_resolver_statoDrawCell);

  Panel_close = NewPanel(this, this, L"Panel_close", 0, 386, 330, 40);
  BitBtn_close = PlaceControl<TBitBtn>(this, Panel_close, L"BitBtn_close", (330 - 100) / 2, 6, 100, 28);
  // The modal result alone ends ShowModal on a click, so the button has no click handler.
  BitBtn_close->ModalResult = mrCancel;
  StatusBar_Com = new TStatusBar(this);
  StatusBar_Com->Parent = this;
  StatusBar_Com->Align = alBottom;

  Timer_com = new TTimer(this, 100, false);

  BitBtn_reset_resolver->OnClick = Bind(this, &TVC2Form_resolv_ext_set::BitBtn_reset_resolverClick);
  Timer_com->OnTimer = Bind(this, &TVC2Form_resolv_ext_set::Timer_comTimer);
  OnShow = Bind(this, &TVC2Form_resolv_ext_set::FormShow);
  OnClose = Bind(this, &TVC2Form_resolv_ext_set::FormClose);
}

// Drops the editors while the panels that host them still exist. After a normal close they are
// already empty, and resetting an empty pointer does nothing.
TVC2Form_resolv_ext_set::~TVC2Form_resolv_ext_set() {
  for (auto& e : Editors) e.reset();
}

void TVC2Form_resolv_ext_set::ShowPosition(uint16_t position, const wchar_t* unit) {
  Panel_res_posx_dat->Caption = std::to_wstring(position);
  // A full turn is 65536 counts: 16384 shows as 90.00, and the largest count, 65535, as 359.99, so
  // 360.00 is not reached.
  Panel_res_posx_dat_deg->Caption = FormatFixedPattern(position * 360.0 / 65536.0, L"0.00") + unit;
}

// Fills the window for the view in ViewIndex, which must therefore be set before the window is
// shown. Captions and editors are prepared for both views; a nonzero view then returns early,
// before the watch list is resolved or the timer started.
void TVC2Form_resolv_ext_set::FormShow(TObject*) {
  uint8_t* image = ViewIndex == 0 ? _VC2.DriveImage[0] : _VC2.DriveImage[1];
  TFlowPanel* hosts[3] = {FlowPanel_resolv_amplitude, FlowPanel_resolv_balancing, FlowPanel_resolv_freq};
  const uint32_t offsets[3] = {kRatio, kBalancing, kFrequency};
  for (int i = 0; i < 3; ++i) {
    // Each editor gets the address of the word inside the image, not a copy, together with the
    // view it belongs to and DrvSendVar as its send function.
    Editors[i] = std::make_unique<MemoUpDwx<uint16_t>>(hosts[i], reinterpret_cast<uint16_t*>(image + offsets[i]),
                                                       ViewIndex, 55, 0, &DrvSendVar);
    UnicodeString caption = DevGetParamName(image + offsets[i], ViewIndex);
    if (i == 2) caption += L" [KHz]";
    hosts[i]->Caption = caption;
  }
  Caption = Tx(kTxtSettings);
  GroupBox_resolver_setup->Caption = Tx(kTxtSettings);
  uint8_t* position = static_cast<uint8_t*>(g_resolverList.Shown(0));
  ShowParamLabel(position, Panel_res_posx_str, static_cast<uint8_t>(ViewIndex));
  GroupBox_resolver_stato->Caption = DevBusAddressText(g_resolverList.Shown(1), ViewIndex);
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  BitBtn_reset_resolver->Caption = Tx(kTxtReset);
  BitBtn_reset_resolver->Hint = Tx(kTxtReset);
  for (auto& e : Editors) e->ShowValue();
  const bool service = (_VxCm.ServiceModeFlags & 1) != 0;
  if (ViewIndex != 0) {
    Panel_res_posx_dat->Caption = L"-----";
    Panel_res_posx_dat_deg->Caption = L"-----";
    // Away from the live view the service flag alone decides whether the values can be edited. On
    // the live view, further down, the edit rights word is applied as well.
    for (auto& e : Editors) service ? e->Enable() : e->Disable();
    StringGrid_resolver_stato->Invalidate();
    return;
  }
  // Resolving comes before the read-back slots and LeftOut are used below, and before the timer
  // asks for ResolvedCount.
  g_resolverList.Resolve();
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // ShownPosition starts from the value already read back, so the first tick redraws the
    // position only if it has moved since.
    CopyToReadBack(g_resolverList.ReadBackSlot(0), &ShownPosition, 2);
  }
  if (g_resolverList.LeftOut(0)) {
    Panel_res_posx_dat->Caption = L"-----";
    Panel_res_posx_dat_deg->Caption = L"-----";
  } else {
    ShowPosition(ShownPosition, L" °");
  }
  ShownFaults = ReadBackU16(1);
  for (auto& e : Editors) service ? e->ApplyEditRights(_VxCm.EditRightsWord) : e->Disable();
  Timer_com->Interval = 20;
  // The timer is enabled only after the editors, the list and the shown values are set up, since a
  // tick uses the list and those values.
  Timer_com->Enabled = true;
  StringGrid_resolver_stato->Invalidate();
}

void TVC2Form_resolv_ext_set::FormClose(TObject*, TCloseAction&) {
  // The timer stops first, so that no tick can queue another read after the outstanding ones have
  // been forgotten.
  Timer_com->Enabled = false;
  // No reply may write through the list once the window is gone.
  if (g_resolverList.ResolvedCount() > 0) DrvForgetReadsOf(g_resolverList.Items(), g_resolverList.ResolvedCount());
  for (auto& e : Editors) e.reset();
}

// Builds the state for one cell from ShownFaults at paint time. Changing that word and
// invalidating the grid is therefore enough to refresh all the fault rows.
Vc2MotFbCell TVC2Form_resolv_ext_set::FaultCell(int col, int row) const {
  Vc2MotFbGridState s;
  // A fault word that is not read shows as on the offline view.
  s.View = ViewIndex == 0 && !g_resolverList.LeftOut(1) ? 0 : 1;
  s.FeedbackType = 5;
  s.SensorState = ShownFaults;
  return Vc2MotFbResolverCell(s, col, row, UiLang());
}

void TVC2Form_resolv_ext_set::StringGrid_resolver_statoDrawCell(TObject*, int col, int row, const TRect& rect,
                                                              TGridDrawState state) {
  Vc2DrawMotFbStateCell(StringGrid_resolver_stato, col, row, rect, state, FaultCell(col, row));
}

void TVC2Form_resolv_ext_set::BitBtn_reset_resolverClick(TObject*) { DrvSetProc(PROC_RESOLVER_EXT_RESET, 1); }

// The display step comes before the request, so a tick shows the results of earlier reads. Losing
// normal communication freezes the display but does not stop the requests.
void TVC2Form_resolv_ext_set::Timer_comTimer(TObject*) {
  if (!VC2Form_resolv_ext_set || ViewIndex != 0) return;
  if (LinkFlagTest(1, LF1_NORMAL_COM)) {
    const uint16_t faults = ReadBackU16(1);
    if (faults != ShownFaults) {
      ShownFaults = faults;
      StringGrid_resolver_stato->Invalidate();
    }
    const uint16_t position = ReadBackU16(0);
    // A position left out of the list keeps the dashes that FormShow wrote.
    if (position != ShownPosition && !g_resolverList.LeftOut(0)) {
      ShownPosition = position;
      ShowPosition(position, L"°");
    }
  }
  const uint32_t now = GetTickCount();
  const uint16_t n = g_resolverList.ResolvedCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 10 is 26 ms,
  // so the read still waits. With 20 ms ticks the limit is normally passed on the third tick, at
  // about 60 ms.
  if (n == 0 || now - LastReadTick <= kReadSpacingMs) return;
  WatchItem* items = g_resolverList.Items();
  // Both items are live values, so the kind of the first serves for the whole list; the test for n
  // == 0 above makes items[0] valid.
  if (DrvReadList(items, n, items[0].kind)) LastReadTick = now;
}

// The global pointer is set before the window is shown because the timer handler returns at once
// while it is null. ShowModal blocks until the window closes; the object is then deleted and the
// pointer cleared.
void Vc2OpenResolverSettings(uint8_t view) {
  VC2Form_resolv_ext_set = new TVC2Form_resolv_ext_set(Application);
  VC2Form_resolv_ext_set->ViewIndex = view;
  VC2Form_resolv_ext_set->ShowModal();
  delete VC2Form_resolv_ext_set;
  VC2Form_resolv_ext_set = nullptr;
}
