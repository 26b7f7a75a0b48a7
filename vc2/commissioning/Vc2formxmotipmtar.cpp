/*
 * Runs a permanent-magnet motor identification and shows its results as they arrive. The timer
 * drives it: Tick hands each block taken from the drive either to ShowPhase, which updates the
 * chart and value panels, or to CompleteRun, which stores the results in image 0. The
 * separate-Ld/Lq bit picks the labels, the values shown and the form in which results are stored.
 * Start resets the identification block and the remembered phase before the run begins, so nothing
 * from an earlier run is carried over.
 */
#include "vc2/commissioning/Vc2formxmotipmtar.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "vc2/commissioning/Vc2formxdeadtimecmp.h"
#include "vc2/main/Vc2Commissioning.h"

TVC2FormMotIpmTar* VC2FormMotIpmTar = nullptr;

namespace {

const LangText4 kTxtCaption = {{L"Taratura motore brushless", L"Brushless motor calibration",
                                L"Étalonnage du moteur brushless", L"无刷电机校准"}};
const LangText4 kTxtLd = {{L"Induttanza Ld", L"Inductance Ld", L"Inductance Ld", L"电感 Ld"}};
const LangText4 kTxtLq = {{L"Induttanza Lq", L"Inductance Lq", L"Inductance Lq", L"电感 Lq"}};
const LangText4 kTxtLs = {{L"Induttanza Sincrona", L"Synchrony Inductance", L"Inductance synchrone", L"同步电感"}};
const LangText4 kTxtFlux = {{L"Flusso Magnete", L"Magnet Flow", L"Flux de l'aimant", L"磁链"}};
const LangText4 kTxtOutOfRange = {
    {L"Risultati fuori dal campo dei parametri: resistenza, induttanza e flusso non sono stati scritti!",
     L"Results outside the parameters' range: resistance, inductance and flux were not written!",
     L"Résultats hors de la plage des paramètres : résistance, inductance et flux n'ont pas été écrits !",
     L"结果超出参数范围：电阻、电感和磁链未写入！"}};

}  // namespace

const wchar_t* IpmOutOfRangeText() { return Tx(kTxtOutOfRange); }

TVC2FormMotIpmTar::TVC2FormMotIpmTar(TComponent* AOwner) : TVC2ProcForm(AOwner, kIpmRow, L"VC2FormMotIpmTar") {
  GroupBox_taratura_mot_async = AlignControl<TGroupBox>(this, Panel_body, nullptr, alClient);
  Panel_datx2 = NewAlignedPanel(this, GroupBox_taratura_mot_async, alTop, 104);
  Panel_datm1 = AlignControl<TPanel>(this, Panel_datx2, nullptr, alLeft);
  CalibValueRows(this, Panel_datm1, {4, 220, 228, 120, 4, 24, 22, false},
                 {{&Panel_Rs_str, L"Panel_Rs_str", &Panel_Rs_dat, L"Panel_Rs_dat"},
                  {&Panel_Ld_str, L"Panel_Ld_str", &Panel_Ld_dat, L"Panel_Ld_dat"},
                  {&Panel_Lq_str, L"Panel_Lq_str", &Panel_Lq_dat, L"Panel_Lq_dat"},
                  {&Panel_FluxM_str, L"Panel_FluxM_str", &Panel_FluxM_dat, L"Panel_FluxM_dat"}});
  Panel_graph_deadtime = AlignControl<TPanel>(this, GroupBox_taratura_mot_async, nullptr, alClient);
  PanelMotImTarStb = Panel_status;
  PanelMotImTarStb->Name = L"PanelMotImTarStb";

  HookProcForm(this);
}

// Runs before the base destructor, so the chart goes while the form still exists. After a normal
// close it is already empty and the reset does nothing.
TVC2FormMotIpmTar::~TVC2FormMotIpmTar() { chart_.reset(); }

bool TVC2FormMotIpmTar::SeparateLdLq() const { return (_VC2.DriveImage[view_][621] & 0x01) != 0; }

void TVC2FormMotIpmTar::FormCreate(TObject*) {
  view_ = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  BeginRun(WorkTable::Ipm, _VC2.DriveImage[view_] + kDeadTimeImageOffset);
  chart_ = NewDeadTimeChart(Panel_graph_deadtime, WorkTable::Ipm, 1.2);
  Panel_Rs_dat->Caption = L"-----";
  Panel_Ld_dat->Caption = L"-----";
  Panel_Lq_dat->Caption = L"-----";
  Panel_FluxM_dat->Caption = L"-----";
}

void TVC2FormMotIpmTar::FormShow(TObject*) {
  ShowCommon(true);
  // Half the width, and at least the value column (228 + 120) with its margin.
  Panel_datm1->Width = std::max(352, Panel_datx2->Width() / 2);
  Caption = Tx(kTxtCaption);
  GroupBox_taratura_mot_async->Caption = Tx(kTxtCaption);
  Panel_Rs_str->Caption = UnicodeString(Tx(kIdentTxtRs)) + L" [Ohm]";
  Panel_FluxM_str->Caption = UnicodeString(Tx(kTxtFlux)) + L" [Wb]";
  // With the bit clear, the Ld row serves as the single synchronous inductance and the Lq row is
  // hidden.
  if (SeparateLdLq()) {
    Panel_Ld_str->Caption = UnicodeString(Tx(kTxtLd)) + L" [mH]";
    Panel_Lq_str->Caption = UnicodeString(Tx(kTxtLq)) + L" [mH]";
    Panel_Lq_str->Visible = true;
    Panel_Lq_dat->Visible = true;
  } else {
    Panel_Ld_str->Caption = UnicodeString(Tx(kTxtLs)) + L" [mH]";
    Panel_Lq_str->Visible = false;
    Panel_Lq_dat->Visible = false;
  }
}

void TVC2FormMotIpmTar::BitBtn_startClick(TObject*) {
  if (Application->MessageBox(Tx(kIdentTxtFreeToRotate), LangText(TXT_ATTENZIONE), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  // Checked after the question because an alarm or a link loss can arrive while the box is open.
  if (ProcAlarmWord() != 0 || !LinkFlagTest(0, LF0_LINK_UP)) return;
  ResetIdentBlock(BLOCK_IPM_IDENT);
  // 255 matches none of the phases 0 to 3, so the first block of the new run posts its message
  // even if the last run ended in the same phase.
  lastPhase_ = 255;
  Panel_Rs_dat->Caption = L"-----";
  Panel_Ld_dat->Caption = L"-----";
  Panel_Lq_dat->Caption = L"-----";
  Panel_FluxM_dat->Caption = L"-----";
  Run.Begin({Tx(kCalibTxtAttention), IdentPhaseLine(kIdentTxtDeadTime)});
}

void TVC2FormMotIpmTar::BitBtn_stopClick(TObject*) {
  // A stop that is not accepted leaves the chart alone; otherwise the stored curve replaces the
  // partly measured one.
  if (!Run.StopPressed()) return;
  RedrawStoredDeadTime(WorkTable::Ipm, chart_.get());
}

// Stores the final block. The dead-time table is stored in both forms, even when the short results
// do not fit. Fields are written under the image lock, which is released before the short form's
// sends.
void TVC2FormMotIpmTar::CompleteRun(const IpmBlock& b) {
  bool outOfRange = false;
  uint8_t* img = _VC2.DriveImage[0];
  if (SeparateLdLq()) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(img + kDeadTimeImageOffset, b.Table, kDeadTimeTableSize);
    const std::optional<uint32_t> v[4] = {ScaledU32(b.Rs, 1e4), ScaledU32(b.Ld, 1e8), ScaledU32(b.Lq, 1e8),
                                          ScaledU32(b.Flux, 1e5)};
    // Rs goes to 804, Ld to 808, Lq to 812 and flux to 816. The scales are fixed: an Ld of 0.0025
    // H times 1e8 is stored as 250000. An empty result leaves its four bytes as they were.
    for (int i = 0; i < 4; ++i)
      if (v[i]) std::memcpy(img + 804 + 4 * i, &*v[i], 4);
  } else {
    const std::optional<IpmShortForm> s = IpmShortResults(b.Rs, b.Ld, b.Lq, b.Flux);
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      std::memcpy(img + kDeadTimeImageOffset, b.Table, kDeadTimeTableSize);
      if (s) {
        std::memcpy(img + 230, &s->Rs, 2);
        std::memcpy(img + 232, &s->Ls, 2);
        std::memcpy(img + 244, &s->Flux, 2);
      }
    }
    if (s) {
      DrvSendVar(img + 230);
      DrvSendVar(img + 232);
      DrvSendVar(img + 244);
    } else {
      outOfRange = true;
    }
  }
  // Follows the image writes so that the page loads the new values. The warning comes last because
  // it blocks until answered, and by then the run has been completed.
  if (g_Vc2PageRefresh.MotorePageLoad) g_Vc2PageRefresh.MotorePageLoad(0);
  Run.Complete(Tx(kCalibTxtAcquisition));
  if (outOfRange) Application->MessageBox(IpmOutOfRangeText(), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
}

void TVC2FormMotIpmTar::ShowPhase(const IpmBlock& b) {
  const bool sep = SeparateLdLq();
  // Also guards the names array below, which has four entries.
  if (b.Phase > 3) return;
  if (b.Phase != lastPhase_) {
    lastPhase_ = b.Phase;
    const LangText4* names[4] = {&kIdentTxtDeadTime, sep ? &kTxtLd : &kTxtLs, sep ? &kTxtLq : &kTxtLs, &kTxtFlux};
    ProcMessageStart(RichEdit_taratura, {Tx(kCalibTxtAttention), IdentPhaseLine(*names[b.Phase])});
  }
  switch (b.Phase) {
    case 0:
      PlotDeadTimeCurve(chart_.get(), b.Table, 1.2, true);
      Panel_Rs_dat->Caption = ProcFixed(b.Rs);
      break;
    case 1: Panel_Ld_dat->Caption = ProcFixed(b.Ld * 1000.0); break;
    case 2:
      // Without separate inductances, phase 2 replaces the Ld shown in phase 1 with the mean of
      // both axes: 2 mH and 3 mH give 2.5 mH.
      if (sep)
        Panel_Lq_dat->Caption = ProcFixed(b.Lq * 1000.0);
      else
        Panel_Ld_dat->Caption = ProcFixed((static_cast<double>(b.Ld) + b.Lq) * 1000.0 / 2);
      break;
    case 3: Panel_FluxM_dat->Caption = ProcFixed(b.Flux); break;
  }
}

void TVC2FormMotIpmTar::Tick() {
  if (!Run.LinkWatch()) return;
  Run.TickCurrentBar();
  Run.TickButtons();
  StepIdentRun(
      Run, [] { return TakeIpmBlock(); }, [this](const IpmBlock& b) { CompleteRun(b); },
      [this](const IpmBlock& b) { ShowPhase(b); });
  Run.EndTick();
}

void TVC2FormMotIpmTar::Timer_monitor_serialeTimer(TObject*) {
  // FormClose empties chart_, so a tick that comes after it does nothing.
  if (!VC2FormMotIpmTar || !chart_) return;
  TickPaused([this] { Tick(); });
}

void TVC2FormMotIpmTar::FormClose(TObject*, TCloseAction&) {
  CloseCommon();
  chart_.reset();
}

void Vc2OpenIpmIdentWindow(uint8_t) {
  CalibShowModal(VC2FormMotIpmTar);
}
