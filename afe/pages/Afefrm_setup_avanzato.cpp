#include "afe/pages/Afefrm_setup_avanzato.h"

#include <mutex>

#include "afe/model/AfeSizeTable.h"
#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"
#include "pages/DriveSizeGrid.h"
#include "pages/PageBlocks.h"
#include "platform/ui/TimerWait.h"

namespace {

constexpr int kFrameWidth = 485;
constexpr int kLine = 30;


AfePageUnit g_unit{"Afefrm_setup_avanzato", MakePageFrame<TAfeFrame_setup_avanzato>};

// The value cells sit on the highlight-text colour rather than plain white.
TPanel* Line(TComponent* owner, TWinControl* parent, int left, int top, int width, bool value) {
  TPanel* p = NewTextPanel(owner, parent, left, top, width, value, value ? 24 : kLine);
  if (value) p->Color = clHighlightText;
  return p;
}

// The identity of the last connect reply, written by the link thread.
DriveIdentity Identity() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return DrvLink().Identity;
}

}  // namespace

TAfeFrame_setup_avanzato::TAfeFrame_setup_avanzato(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, kFrameWidth - 1, 344) {
  SetBounds(0, 0, kFrameWidth, 347);
  int top = 8;
  auto row = [&](TPanel*& caption, TPanel*& value, int width) {
    caption = Line(this, Panel_frm, 8, top, kFrameWidth - 30, false);
    value = Line(this, caption, kFrameWidth - 30 - width - 8, 3, width, true);
    top += kLine + 4;
  };
  row(Panel_taglia_drive, Panel_nome_taglia_corrente, 91);
  row(Panel_taglia_tensione, Panel_nome_taglia_tensione, 91);
  row(Panel_software_drive, Panel_VerSF, 160);
  row(Panel_device, Panel_dat_device, 160);
  Panel_frm->Height = top + 8;
  Height = Panel_frm->GetHeight() + 1;
  // The offline view has nothing live to follow.
  Timer_monitor_seriale =
      new TTimer(this, 300, view == 0, Bind(this, &TAfeFrame_setup_avanzato::Timer_monitor_serialeTimer));
}

void TAfeFrame_setup_avanzato::ShowSize() {
  const AfeSizeRow* r = AfeFindSizeRow(Image()[AfeFields::kCurrentSize.offset]);
  Panel_nome_taglia_corrente->Caption = r ? DriveSizeRowName(*r) + L" " : UnicodeString(kPageNoValue);
  const unsigned v = (ImageU16(AfeFields::kVoltageSize.offset) >> 1) & 3u;
  Panel_nome_taglia_tensione->Caption = v == 0 ? L"230 V " : v == 1 ? L"460 V " : kPageNoValue;
}

void TAfeFrame_setup_avanzato::ShowIdentity() {
  const DriveIdentity id = Identity();
  Panel_VerSF->Caption = SetupVersionText(id.FwMajor, id.FwMinor, id.FwBuild);
  Panel_dat_device->Caption = SetupDeviceText(id.DeviceCode, id.HardwareVersion);
}

void TAfeFrame_setup_avanzato::ShowNone() { ShowNoSetupIdentity(*this); }

void TAfeFrame_setup_avanzato::LoadPage() {
  if (ViewIndex != 0) {
    ShowSize();
    return;
  }
  if (LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
    ShowSize();
    ShowIdentity();
    Shown = 1;
  } else {
    Shown = 0;
    ShowNone();
  }
}

void TAfeFrame_setup_avanzato::TextsPage() {
  ShowSetupIdentityCaptions(*this);
  // The live view shows the identity only while its values are shown.
  if (ViewIndex != 0 || (Shown && LinkFlagTest(0, LF0_LINK_UP))) ShowIdentity();
}

void TAfeFrame_setup_avanzato::Timer_monitor_serialeTimer(TObject*) {
  // The link's state is looked at only: the next look may come with the
  // frame's next wake-up (one interval late at most).
  TimerMayWait(Timer_monitor_seriale, true);
  if (ViewIndex != 0) return;
  if (LinkFlagTest(1, LF1_NORMAL_COM)) {
    if (!Shown) {
      ShowSize();
      ShowIdentity();
      Shown = 1;
    }
  } else if (Shown) {
    Shown = 0;
    ShowNone();
  }
}

AFE_PAGE_CALLBACKS(Afefrm_setup_avanzato, g_unit)
