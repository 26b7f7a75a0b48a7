/*
 * Adds the Hall sensor parts to the common phasing window: the code as a number and a three-column
 * grid, and an offset editor for motors with Hall sensors alone. Start clears the old state and
 * begins a wait, the base class runs the cycle, and ShowResult turns the result block and the Hall
 * code into cells and a phase wheel. The feedback type word in image 0 decides which row is
 * visible and how offset and angle are presented. Showing the window seeds the remembered values
 * that later calls compare against.
 */
#include "commissioning/CalibParts.h"
#include "vc2/commissioning/Vc2formx_azzera_enc.h"

#include <cstring>
#include <mutex>

#include "commissioning/ControlPlace.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/MessageRequests.h"
#include "platform/ui/Grids.h"
#include "vc2/commissioning/Vc2formx_azzera_sensor_ck.h"
#include "vc2/main/Vc2Commissioning.h"

TVC2Form_Azzera_Enc* VC2Form_Azzera_Enc = nullptr;

namespace {

constexpr uint32_t kOffsetWord = 214;
constexpr uint32_t kFeedbackTypeWord = 242;
constexpr uint16_t kHallAngle = 0xC000;  // 270 degrees: the angle shown in Hall mode

const LangText4 kTxtHallIndex = {{L"Indice hall", L"Hall index", L"Index Hall", L"霍尔索引"}};

uint16_t Image0Word(uint32_t offset) {
  uint16_t v;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(&v, _VC2.DriveImage[0] + offset, 2);
  return v;
}

}  // namespace

UnicodeString HallModeOffsetText(unsigned hallCode, uint16_t driveOffset) {
  // The range test comes first, so the sector lookup only sees codes 0 to 7.
  if (hallCode > 7) return L"-----";
  const double degrees = HallSectorAngle(HallSectorOf(hallCode));
  // Only the sign comes from the drive's offset. With a sector angle of 300 degrees, an offset of
  // 40000 gives -60, while 32768, exactly half a turn, still gives 300.
  return PhasingDegreesText(driveOffset > 32768 ? degrees - 360.0 : degrees);
}

TVC2Form_Azzera_Enc::TVC2Form_Azzera_Enc(TComponent* AOwner)
    : TVC2PhasingForm(AOwner, EncPhasingRow(), kEncPhasingDoneState,
                      {L"VC2Form_Azzera_Enc", L"GroupBox_azzera_offset_encoder", L"Image_encoder_and_hall"}) {
  ClientHeight = 650;  // FormShow takes off the row its feedback type does not use
  Panel_encoder_and_hall_indice_hall = AddRow(L"Panel_encoder_and_hall_indice_hall", 44);
  Panel_encoder_and_hall_indice_hall_dat =
      AddValueCell(Panel_encoder_and_hall_indice_hall, L"Panel_encoder_and_hall_indice_hall_dat", 170, 50);

  TStringGrid* g = PlaceControl<TStringGrid>(this, Panel_encoder_and_hall_indice_hall,
                                             L"StringGrid_encoder_and_hall_indice_hall", 220, 2, 70, 40);
  StringGrid_encoder_and_hall_indice_hall = g;
  SetUpTableGrid(g, {21, 22, 20}, 2, 18);
  g->Enabled = false;
  g->OnDrawCell = Bind(this, &TVC2Form_Azzera_Enc::StringGrid_encoder_and_hall_indice_hallDrawCell);

  // The large top position puts this row below the others under top alignment until StackRows sets
  // the final order.
  FlowPanel_encoder_offset_only_halls = PlaceControl<TFlowPanel>(this, GroupBox_azzera,
                                                                 L"FlowPanel_encoder_offset_only_halls", 0, 10000,
                                                                 GroupBox_azzera->Width(), 31);
  FlowPanel_encoder_offset_only_halls->Align = alTop;
  FlowPanel_encoder_offset_only_halls->FlowStyle = fsRightToLeftTopBottom;
  StackRows({Panel14, Panel_encoder_and_hall_indice_hall, FlowPanel_encoder_offset_only_halls, Panel_offset_sensor,
             Panel_angolo_elettrico});

  BitBtn_start->OnClick = Bind(this, &TVC2Form_Azzera_Enc::BitBtn_startClick);
  OnShow = Bind(this, &TVC2Form_Azzera_Enc::FormShow);
  OnClose = Bind(this, &TVC2Form_Azzera_Enc::FormClose);
  DoCreate();
}

// The editor lives in one of the window's panels, so it is released before the base class is
// destroyed.
TVC2Form_Azzera_Enc::~TVC2Form_Azzera_Enc() { OffsetEditor.reset(); }

bool TVC2Form_Azzera_Enc::Registered() const { return VC2Form_Azzera_Enc != nullptr; }

void TVC2Form_Azzera_Enc::SetLanguageTexts() {
  if (!VC2Form_Azzera_Enc) return;
  SetCommonTexts(Tx(kPhasingTxtGroup));
  Panel_encoder_and_hall_indice_hall->Caption = Tx(kTxtHallIndex);
}

void TVC2Form_Azzera_Enc::FormShow(TObject*) {
  ShowCommon(false);
  SetLanguageTexts();
  ResetShown();
  // The complement can never equal the current code (5 becomes 0xFA), so unless the code changes
  // in between, the first ShowResult passes its early return and fills the Hall cells.
  ShownState = static_cast<uint8_t>(~ProcHallCode());
  ShowResult();
  Run.DrawBar(0);
  const bool hallsOnly = Image0Word(kFeedbackTypeWord) == 2;
  FlowPanel_encoder_offset_only_halls->Visible = hallsOnly;
  Panel_offset_sensor->Visible = !hallsOnly;
  // Exactly one of the two rows is visible, and the height of the hidden one is taken off. The
  // subtraction starts from the current height, so it must run once per constructed window.
  ClientHeight = ClientHeight() - (hallsOnly ? Panel_offset_sensor->Height() : FlowPanel_encoder_offset_only_halls->Height());
  // The editor exists whatever the type; it shows only for Hall sensors alone.
  OffsetEditor = std::make_unique<MemoUpDwx<uint16_t>>(
      FlowPanel_encoder_offset_only_halls, reinterpret_cast<uint16_t*>(_VC2.DriveImage[0] + kOffsetWord), 0, 70, 0,
      &DrvSendVar);
  OffsetEditor->ShowCaption(0);
  OffsetEditor->ShowValue();
  // Starting from the present word keeps the first tick from reporting an edit that did not
  // happen.
  OffsetCopy = Image0Word(kOffsetWord);
}

// The base class ends its part of the window first; the editor goes after that.
void TVC2Form_Azzera_Enc::FormClose(TObject* Sender, TCloseAction& Action) {
  TVC2PhasingForm::FormClose(Sender, Action);
  OffsetEditor.reset();
}

void TVC2Form_Azzera_Enc::BitBtn_startClick(TObject*) {
  if (ProcAlarmWord() != 0) return;
  // The stored state is cleared before the wait begins, so that the done state of an earlier run
  // cannot be taken for the end of this one.
  ClearPhasingState(BLOCK_ENC_PHASING);
  BeginWait(1);
}

void TVC2Form_Azzera_Enc::AfterTick() {
  // An offset edited here shows on the feedback page too.
  const uint16_t offset = Image0Word(kOffsetWord);
  if (offset == OffsetCopy) return;
  // The refresh hook may be unset, so it is tested before the call. The copy is updated either
  // way, so each change is handled once.
  if (g_Vc2PageRefresh.PhasingEditor) g_Vc2PageRefresh.PhasingEditor(0);
  OffsetCopy = offset;
}

// Returns early when offset, angle and Hall code all match the remembered values. The Hall cell
// and grid are refreshed only for a new code, while the text cells and the wheel are redrawn
// whenever the early return is not taken.
void TVC2Form_Azzera_Enc::ShowResult(const PhasingBlock& b) {
  if (!VC2Form_Azzera_Enc) return;
  const uint8_t hall = ProcHallCode();
  if (b.Offset == ShownOffset && b.Angle == ShownAngle && hall == ShownState) return;
  ShownAngle = b.Angle;
  ShownOffset = b.Offset;
  if (hall != ShownState) {
    ShownState = hall;
    Panel_encoder_and_hall_indice_hall_dat->Caption = std::to_wstring(hall);
    StringGrid_encoder_and_hall_indice_hall->Invalidate();
  }
  const uint16_t type = Image0Word(kFeedbackTypeWord);
  UnicodeString offsetText;
  // Type 1 shows the drive's own offset as signed degrees. Other types replace the angle with the
  // fixed Hall angle and take the degree text from the Hall sector, though the raw offset still
  // goes to the cells and the wheel.
  if (type == 1) {
    offsetText = PhasingDegreesText(PhasingSignedDegrees(ShownOffset));
  } else {
    ShownAngle = kHallAngle;
    offsetText = HallModeOffsetText(hall, ShownOffset);
  }
  ShowCells(ShownOffset, ShownAngle, offsetText);
  PhaseWheelInput in;
  in.Kind = PhaseWheelKind::Encoder;
  in.HallCode = hall;
  in.Angle = ShownAngle;
  in.Offset = ShownOffset;
  in.FeedbackType = type;
  PaintPhaseWheelImage(Image_wheel, in);
}

void TVC2Form_Azzera_Enc::StringGrid_encoder_and_hall_indice_hallDrawCell(TObject*, int col, int row,
                                                                         const TRect& rect, TGridDrawState) {
  // Paints from ShownState, which is why ShowResult stores the new code before it invalidates the
  // grid.
  DrawHallGridCell(StringGrid_encoder_and_hall_indice_hall->Canvas(), rect, col, row, ShownState);
}

void Vc2OpenEncoderHallPhasing() {
  if (!Vc2SensorCheckPassed()) return;
  CalibShowModal(VC2Form_Azzera_Enc);
}
