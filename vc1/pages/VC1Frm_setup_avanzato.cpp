#include "vc1/pages/VC1Frm_setup_avanzato.h"

#include "core/Globvar.h"
#include "pages/PageBlocks.h"
#include "platform/ui/TimerWait.h"
#include "vc1/model/Vc1DriveSize.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/Vc1PageParts.h"

namespace {

constexpr int kWidth = 420;
constexpr int kLine = 30;

const LangText4 kDriveSize = {{L"Taglia Drive", L"Drive Size", L"Taille variateur", L"驱动器规格"}};
const LangText4 kVoltageSize = {{L"Taglia tensione", L"Voltage size", L"Taille de tension", L"电压规格"}};
const LangText4 kSoftware = {{L"Software Drive", L"Software Drive", L"Logiciel variateur", L"驱动器软件"}};

Vc1PageUnit g_unit{"VC1Frm_setup_avanzato", MakePageFrame<TVC1Frame_setup_avanzato>};
uint8_t g_linkSeen = 0;

}  // namespace

UnicodeString Vc1DriveSizeNameText(uint16_t code) {
  const vc1::DriveSizeRow* row = Vc1DriveSizeRowOf(_VC1.SizeTable, code);
  return row ? Vc1SizeRowName(*row) + L" " : UnicodeString(kPageNoValue);
}

TVC1Frame_setup_avanzato::TVC1Frame_setup_avanzato(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, kWidth, 3 * kLine + 24) {
  TPanel** labels[3] = {&Panel_taglia_drive, &Panel_taglia_tensione, &Panel_software_drive};
  TPanel** values[3] = {&Panel_nome_taglia_corrente, &Panel_nome_taglia_tensione, &Panel_VerSF};
  for (int i = 0; i < 3; ++i) {
    *labels[i] = NewTextPanel(this, Panel_frm, 8, 8 + i * kLine, kWidth - 24, false);
    *values[i] = NewTextPanel(this, *labels[i], 200, 0, 180, true);
  }
  Timer_monitor_seriale =
      new TTimer(this, 300, true, Bind(this, &TVC1Frame_setup_avanzato::Timer_monitor_serialeTimer));
}

void TVC1Frame_setup_avanzato::ShowSize() {
  Panel_nome_taglia_corrente->Caption = Vc1DriveSizeNameText(Image()[vc1off::DriveSize]);
  Panel_nome_taglia_tensione->Caption = Vc1VoltageClassText(Vc1VoltageClassOf(Image()), L"?????");
}

void TVC1Frame_setup_avanzato::LoadPage() { ShowSize(); }

void TVC1Frame_setup_avanzato::TextsPage() {
  Panel_taglia_drive->Caption = Tx(kDriveSize);
  Panel_taglia_tensione->Caption = Tx(kVoltageSize);
  Panel_software_drive->Caption = Tx(kSoftware);
  // The offline view keeps the version of the drive connected last.
  if (ViewIndex != 0 || Vc1PageLinkUp()) Panel_VerSF->Caption = Vc1FirmwareVersionText();
}

// Whichever instance's timer fires, it follows the link for instance 0.
void TVC1Frame_setup_avanzato::Timer_monitor_serialeTimer(TObject*) {
  // The link's state is looked at only: the next look may come with the
  // frame's next wake-up (one interval late at most).
  TimerMayWait(Timer_monitor_seriale, true);
  TVC1Frame_setup_avanzato* live = VC1Frame_setup_avanzato(0);
  if (!live) return;
  if (Vc1PageLinkUp()) {
    if (g_linkSeen) return;
    live->ShowSize();
    live->Panel_VerSF->Caption = Vc1FirmwareVersionText();
    g_linkSeen = 1;
  } else if (g_linkSeen) {
    g_linkSeen = 0;
    ShowNoSetupSummary(*live);
  }
}

namespace VC1Frm_setup_avanzato {
PageUnit& Unit() { return g_unit; }
uint8_t LinkSeen() { return g_linkSeen; }
void PageCreate(uint8_t view, TWinControl* host) {
  // Set before the load: a page made while the link is down keeps what it
  // loaded until the link has been lost once more.
  g_linkSeen = 1;
  g_unit.PageCreate(view, host);
}
uint8_t PageDestroy(uint8_t view) { return g_unit.PageDestroy(view); }
void PageLoad(uint8_t view) { g_unit.PageLoad(view); }
void PageTexts(uint8_t view) { g_unit.PageTexts(view); }
void PageState(uint16_t rights) { g_unit.PageState(rights); }
void PageSize(uint8_t view, PageSizeInfo* info) { g_unit.PageSize(view, info); }
}  // namespace VC1Frm_setup_avanzato
