/*
 * Builds the window frame that the procedure windows have in common and looks after its status bar
 * from creation to destruction. The constructor makes the controls and then hands them to Run,
 * which works on them during a procedure. A derived window calls BeginRun or CreateStatusBar when
 * it is created, ShowCommon when shown and CloseCommon when closed. While its status bar exists,
 * the window is joined to a repaint chain that hangs on the main frame's refresh hook, and it must
 * leave that chain before the bar is freed.
 */
#include "vc2/commissioning/Vc2ProcForm.h"

#include "platform/sys/Tick.h"

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/StbarChain.h"
#include "core/forms/WindowParts.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2stbarcmx.h"

namespace {

// The main frame redraws the other windows' status bars on its cyclic
// refresh: the procedure window that is open joins them (one at a time,
// they are modal) and hands the hook back when it closes.
void RepaintProcBar();
// The chain needs the function's address and the function needs the chain, hence the declaration
// ahead of both.
StbarChain g_barChain{&g_Vc2FrameServices.RepaintOtherStatusBars, &RepaintProcBar};
void RepaintProcBar() { StbarChainRepaint(g_barChain); }

}  // namespace

UnicodeString ProcFixed(double v, const wchar_t* pattern) { return FormatFixedPattern(v, pattern); }

// Run is constructed with null controls because they do not exist yet; it must not be used before
// Attach at the end of this constructor.
TVC2ProcForm::TVC2ProcForm(TComponent* AOwner, const ProcWindowRow& row, const wchar_t* name)
    : TForm(AOwner),
      Panel_tools(new TPanel(this)),
      BitBtn_close(nullptr),
      BitBtn_start(nullptr),
      BitBtn_stop(nullptr),
      BitBtn_Terminal(nullptr),
      BitBtn_F1(nullptr),
      BitBtn_F2(nullptr),
      BitBtn_oscx(nullptr),
      Panel_debug(nullptr),
      ProgressBar_tar_sensor(nullptr),
      Image_bar_current(nullptr),
      Panel_body(nullptr),
      RichEdit_taratura(nullptr),
      Panel_status(nullptr),
      Timer_monitor_seriale(nullptr),
      Run(row, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {
  Name = name;
  PlaceWindow(this, bsSingle, 760, 560);

  Panel_tools->Parent = this;
  Panel_tools->Align = alTop;
  Panel_tools->Height = 34;
  BitBtn_close = ProcToolButton(this, Panel_tools, L"BitBtn_close", L"Chiudi", 4);
  // In a modal window this result alone closes the form, so the button needs no click handler.
  BitBtn_close->ModalResult = mrCancel;
  BitBtn_start = ProcToolButton(this, Panel_tools, L"BitBtn_start", L"Start", 98);
  BitBtn_stop = ProcToolButton(this, Panel_tools, L"BitBtn_stop", L"Stop", 192);
  // Buttons stand 94 pixels apart (4, 98, 192); the step of 108 to 300 sets the development
  // controls off from the others.
  BitBtn_Terminal = ProcToolButton(this, Panel_tools, L"BitBtn_Terminal", L"Terminal", 300);
  BitBtn_F1 = ProcToolButton(this, Panel_tools, L"BitBtn_F1", L"F1", 394);
  BitBtn_F2 = ProcToolButton(this, Panel_tools, L"BitBtn_F2", L"F2", 488);
  BitBtn_oscx = ProcToolButton(this, Panel_tools, L"BitBtn_oscx", L"Oscx", 582);
  Panel_debug = NewPanel(this, Panel_tools, 676, 3, 80, 28);

  Panel_status = NewAlignedPanel(this, this, alBottom, 22);

  TPanel* side = NewAlignedPanel(this, this, alLeft, 90);
  Image_bar_current = new TImage(this);
  Image_bar_current->Parent = side;
  Image_bar_current->Align = alClient;

  ProgressBar_tar_sensor = new TProgressBar(this);
  ProgressBar_tar_sensor->Parent = this;
  ProgressBar_tar_sensor->Align = alTop;
  ProgressBar_tar_sensor->Height = 18;
  ProgressBar_tar_sensor->Min = 0;
  ProgressBar_tar_sensor->Max = 100;
  ProgressBar_tar_sensor->Step = 5;

  RichEdit_taratura = new TRichEdit(this);
  RichEdit_taratura->Parent = this;
  RichEdit_taratura->Align = alBottom;
  RichEdit_taratura->Height = 80;
  // Keeps the user from typing; the program can still write its messages.
  RichEdit_taratura->ReadOnly = true;

  Panel_body = new TPanel(this);
  Panel_body->Parent = this;
  Panel_body->Align = alClient;

  Timer_monitor_seriale = new TTimer(this);
  // The monitor's pace: ten milliseconds keep up with the link's replies
  // without spinning the user-interface thread.
  Timer_monitor_seriale->Interval = 10;
  // Ticks come through the message loop, so none arrives while the constructors are still running
  // and the handler is not yet bound.
  Timer_monitor_seriale->Enabled = true;

  Run.Attach(BitBtn_start, BitBtn_stop, BitBtn_close, ProgressBar_tar_sensor, RichEdit_taratura, Image_bar_current);
}

// A normal close has already removed the bar, so DeleteStatusBar must tolerate a second call. Here
// it covers a window destroyed without closing, which would leave its pointer in the chain.
TVC2ProcForm::~TVC2ProcForm() { DeleteStatusBar(); }

void TVC2ProcForm::BeginRun(WorkTable table, const uint8_t* image) {
  ClearBlockArrived();
  LoadWorkTable(table, image);
  // Drops the running and link marks of an earlier run; the link hold time then starts from now.
  Run.S = ProcWindowState{};
  Run.S.LastLinkTick = GetTickCount();
  CreateStatusBar();
}

void TVC2ProcForm::CreateStatusBar() {
  // Makes a repeated call harmless: an existing bar is unhooked and freed before the next one is
  // made.
  DeleteStatusBar();
  MakeStatusBar(Panel_status, &PaintComCell, &PaintAlarmCell);
  // Joined last, because a repaint may come through the chain as soon as the window is in it.
  StbarChainJoin(g_barChain, this, &Stbar);
}

void TVC2ProcForm::DeleteStatusBar() {
  // Leave first, then free: in the other order a refresh could reach a bar that no longer exists.
  StbarChainLeave(g_barChain, this);
  FreeStatusBar();
}

void TVC2ProcForm::ShowCommon(bool liveViewOnly) {
  BitBtn_Terminal->Visible = false;
  BitBtn_F1->Visible = false;
  BitBtn_F2->Visible = false;
  BitBtn_oscx->Visible = false;
  Panel_debug->Visible = false;
  // With liveViewOnly false the buttons show on any view. With it true, view index 0 shows them
  // and index 2 hides them.
  const bool live = !liveViewOnly || _VxCm.CurrentViewIndex == 0;
  BitBtn_start->Visible = live;
  BitBtn_stop->Visible = live;
  BitBtn_start->Caption = L"Start";
  BitBtn_stop->Caption = L"Stop";
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  Run.DrawBar(0);
  RichEdit_taratura->Clear();
}

void TVC2ProcForm::CloseCommon() {
  Run.CloseWindow();
  DeleteStatusBar();
}
