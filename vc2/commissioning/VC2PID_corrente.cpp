#include "vc2/commissioning/VC2PID_corrente.h"
#include "vc2/commissioning/ControlPlace.h"
#include "vc2/commissioning/shared/CalibParts.h"

#include "core/Globvar.h"
#include "core/Messaggi.h"

#include "core/texts/ToolWindowTexts.h"

TVC2Form_PID_corrente* VC2Form_PID_corrente = nullptr;

namespace {

const LangText4 kTxtCaption = tooltext::kCurrentPID;
const LangText4 kTxtGain[3] = {{{L"Kp Corrente", L"Current Kp", L"Kp courant", L"电流 Kp"}},
                               {{L"Ki Corrente", L"Current Ki", L"Ki courant", L"电流 Ki"}},
                               {{L"Kd Corrente", L"Current Kd", L"Kd courant", L"电流 Kd"}}};
constexpr uint32_t kOffset[3] = {236, 238, 240};

}  // namespace

const CurrentLoopGainsLine kVc2CurrentLoopGains = {
    [](int gain) { return reinterpret_cast<uint16_t*>(_VC2.DriveImage[1] + kOffset[gain]); },
    1,
    {65535.0, 65535.0, 65535.0},
    {1, 0, 0},
};

TVC2Form_PID_corrente::TVC2Form_PID_corrente(TComponent* AOwner, const CurrentLoopGainsLine& line)
    : TForm(AOwner), Line(line) {
  Name = L"VC2Form_PID_corrente";
  PlaceWindow(this, bsSingle, 300, 150);
  GroupBox_PID_corr = new TGroupBox(this);
  GroupBox_PID_corr->Parent = this;
  GroupBox_PID_corr->Align = alClient;
  TFlowPanel** panels[3] = {&FlowPanel_PID_corr_kp, &FlowPanel_PID_corr_ki, &FlowPanel_PID_corr_kd};
  const wchar_t* names[3] = {L"FlowPanel_PID_corr_kp", L"FlowPanel_PID_corr_ki", L"FlowPanel_PID_corr_kd"};
  for (int i = 0; i < 3; ++i) {
    Panel_caption[i] = new TPanel(this);
    Panel_caption[i]->Parent = GroupBox_PID_corr;
    Panel_caption[i]->SetBounds(8, 20 + 28 * i, 140, 24);
    *panels[i] = new TFlowPanel(this);
    (*panels[i])->Parent = GroupBox_PID_corr;
    (*panels[i])->Name = names[i];
    (*panels[i])->SetBounds(152, 20 + 28 * i, 120, 24);
  }
  BitBtn_chiudi = new TBitBtn(this);
  BitBtn_chiudi->Parent = GroupBox_PID_corr;
  BitBtn_chiudi->SetBounds(100, 110, 90, 28);
  BitBtn_chiudi->ModalResult = mrCancel;
  Timer_run = new TTimer(this);
  Timer_run->Interval = 50;
  Timer_run->OnTimer = Bind(this, &TVC2Form_PID_corrente::Timer_runTimer);
  OnShow = Bind(this, &TVC2Form_PID_corrente::FormShow);
  OnClose = Bind(this, &TVC2Form_PID_corrente::FormClose);
}

TVC2Form_PID_corrente::~TVC2Form_PID_corrente() {
  for (auto& e : Editors) e.reset();
}

void TVC2Form_PID_corrente::FormShow(TObject*) {
  TFlowPanel* panels[3] = {FlowPanel_PID_corr_kp, FlowPanel_PID_corr_ki, FlowPanel_PID_corr_kd};
  for (int i = 0; i < 3; ++i) {
    // The line's record only: no send callback.
    Editors[i] = std::make_unique<MemoUpDwx<uint16_t>>(panels[i], Line.Field(i), Line.ViewIndex, Line.Maximum[i],
                                                       Line.Minimum[i], 0, 80, 0, nullptr);
    Panel_caption[i]->Caption = Tx(kTxtGain[i]);
  }
  Caption = Tx(kTxtCaption);
  GroupBox_PID_corr->Caption = Tx(kTxtCaption);
  BitBtn_chiudi->Caption = Tx(kCalibTxtClose);
}

void TVC2Form_PID_corrente::FormClose(TObject*, TCloseAction&) {
  for (auto& e : Editors) e.reset();
}

void Vc2OpenCurrentLoopWindow(uint8_t) {
  CalibShowModal(VC2Form_PID_corrente);
}
