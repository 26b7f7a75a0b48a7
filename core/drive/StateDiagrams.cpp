// State boxes, layouts and arrows of the six state diagrams.
#include "core/drive/StateDiagrams.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/drive/DiagramGeometry.h"

namespace {

// ---- Box texts -------------------------------------------------------------------
// Most read the same in Italian, English and French.
#define SAME3(name, text, zh) const wchar_t* const name[4] = {text, text, text, zh}

// The box records keep pointers to these arrays, which therefore need static storage. The index is
// the language: Italian, English, French, Chinese.
SAME3(tStart, L"Start", L"启动");
SAME3(tNotReadyTo, L"Not Ready to", L"未准备好");
SAME3(tSwitchOn, L"Switch On", L"闭合");
SAME3(tDisabled, L"Disabled", L"禁用");
SAME3(tReadyTo, L"Ready to", L"准备好");
SAME3(tSwitchingOn, L"Switching On", L"闭合");
SAME3(tOperation, L"Operation", L"运行");
SAME3(tEnabled, L"Enabled", L"使能");
SAME3(tQuickStop, L"Quick Stop", L"快速停止");
SAME3(tActive, L"Active", L"激活");
SAME3(tFault, L"Fault", L"错误");
SAME3(tReactionActive, L"Reaction Active", L"反应激活");
SAME3(tInit, L"Init", L"初始化");
SAME3(tPreOp, L"Pre-Operational", L"操作前的");
SAME3(tSafeOp, L"Safe-Operational", L"安全操作的");
SAME3(tOp, L"Operational", L"操作的");
SAME3(tHalt, L"Halt", L"停止");
SAME3(tStop, L"Stop", L"停止");
SAME3(tInhibited, L"Inhibited", L"禁止");
SAME3(tReadyFor, L"Ready for", L"准备好");
SAME3(tQuick, L"Quick", L"快速");
SAME3(tRamp, L"Ramp", L"坡道");
SAME3(tOff, L"Off", L"关");
#undef SAME3

const wchar_t* const tMbRamp[4] = {L"Rampa", L"Ramp", L"Rampe", L"坡道"};
const wchar_t* const tMbFaultReaction[4] = {L"Fault reaction", L"Fault reaction", L"Réaction défaut", L"错误反应"};
const wchar_t* const tSd12[4] = {L"[SD12] Parking", L"[SD12] Parking", L"[SD12] Parking", L"[SD12] 停车"};
const wchar_t* const tSd14a[4] = {L"[SD14] Parking", L"[SD14] Parking", L"[SD14] Parking", L"[SD14] 停车"};
const wchar_t* const tSd14b[4] = {L"ack-errore", L"error-ack", L"erreur-ack", L"错误-ack"};
const wchar_t* const tSd13a[4] = {L"[SD13] Parking", L"[SD13] Parking", L"[SD13] Parking", L"[SD13] 停车"};
const wchar_t* const tSd13b[4] = {L"errore", L"error", L"erreur", L"错误"};
const wchar_t* const tSd02a[4] = {L"[SD02] Errore", L"[SD02] Error", L"[SD02] Erreur", L"[SD02] 错误"};
const wchar_t* const tSd02b[4] = {L"acknowledgement", L"acknowledgement", L"acknowledgement", L"确认"};
const wchar_t* const tSd03a[4] = {L"[SD03] Errore", L"[SD03] Error", L"[SD03] Erreur", L"[SD03] 错误"};
const wchar_t* const tSd03b[4] = {L"codice in Gx_XIST2", L"codex in Gx_XIST2", L"codex dans Gx_XIST2",
                                  L"规则关于 Gx_XIST2"};
const wchar_t* const tSd11a[4] = {L"[SD11] Valore misurato", L"[SD11] Measured value", L"[SD11] Valeur mesurée",
                                  L"[SD11] 测量值"};
const wchar_t* const tSd11b[4] = {L"in Gx_XIST2", L"in Gx_XIST2", L"dans Gx_XIST2", L"位于 Gx_XIST2"};
const wchar_t* const tSd10a[4] = {L"[SD10] Attende i valori", L"[SD10] Wait for measured", L"[SD10] Attend des valeurs",
                                  L"[SD10] 等待测量"};
const wchar_t* const tSd10b[4] = {L"misurati", L"values", L"mesurées", L"值"};
const wchar_t* const tSd01a[4] = {L"[SD01] Funzionamento", L"[SD01] Normal", L"[SD01] Fonctionnement",
                                  L"[SD01] 正常的"};
const wchar_t* const tSd01b[4] = {L"normale", L"operation", L"normal", L"操作"};
const wchar_t* const tSd04a[4] = {L"[SD04] Rif. misurato", L"[SD04] Measured Ref.", L"[SD04] Réf. mesurée",
                                  L"[SD04] 测量参考"};
const wchar_t* const tSd04b[4] = {L"in Gx_XIST2", L"in Gx_XIST2", L"dans Gx_XIST2", L"位于Gx_XIST2"};
const wchar_t* const tSd05a[4] = {L"[SD05] Attende", L"[SD05] Wait for", L"[SD05] Attend", L"[SD05] 等待"};
const wchar_t* const tSd05b[4] = {L"i segnali di rif. marks", L"reference marks", L"marques de référence",
                                  L"参考标记"};
const wchar_t* const tSd07a[4] = {L"[SD07] set/shift", L"[SD07] set/shift", L"[SD07] set/shift", L"[SD07] 设置/偏移"};
const wchar_t* const tSd07b[4] = {L"home position", L"home position", L"rhome position", L"原点位置"};

// ---- Box records -------------------------------------------------------------------

constexpr TColor kInfo = clInfoBk;
constexpr TColor kPale = kStatePaleYellow;

// Position and the current colours start at zero; Layout::Place and Colour fill them for each
// plan, so they mean nothing before the first one.
DiagramStateBox Box(uint16_t shape, StateText t1, StateText t2, uint32_t key, TColor active, int16_t w, int16_t h) {
  DiagramStateBox b{};
  b.Shape = shape;
  b.Text1 = t1;
  b.Text2 = t2;
  b.StateKey = key;
  b.ActiveInnerColor = active;
  b.Width = w;
  b.Height = h;
  return b;
}

constexpr uint16_t P = kStateBoxPlain, R = kStateBoxRounded;

// From 1 to 8 the index, the StateKey and the number CiA402DecodeState returns are the same, which
// lets Colour find the current box by comparing keys. The records stay writable because placing
// and colouring store their results in them.
DiagramStateBox gCia[9] = {
    Box(R, tStart, nullptr, 0, kInfo, 90, 40),          Box(P, tNotReadyTo, tSwitchOn, 1, kInfo, 90, 40),
    Box(P, tSwitchOn, tDisabled, 2, kInfo, 90, 40),     Box(P, tReadyTo, tSwitchingOn, 3, kInfo, 90, 40),
    Box(P, tSwitchOn, nullptr, 4, kPale, 90, 40),       Box(P, tOperation, tEnabled, 5, kPale, 90, 40),
    Box(R, tQuickStop, tActive, 6, kPale, 90, 40),      Box(R, tFault, tReactionActive, 7, kPale, 100, 40),
    Box(P, tFault, nullptr, 8, kPale, 60, 40),
};

// Keys run 0..3 in the order of texts, so the state handed to PlanStateDiagram for these diagrams
// has to be that index.
DiagramStateBox MakeEcat(int i) {
  static const StateText texts[4] = {tInit, tPreOp, tSafeOp, tOp};
  return Box(P, texts[i], nullptr, static_cast<uint32_t>(i), i < 2 ? kInfo : kPale, 120, 40);
}
DiagramStateBox gEcat[4] = {MakeEcat(0), MakeEcat(1), MakeEcat(2), MakeEcat(3)};
// A second set of records, so that two of these diagrams can hold different active states and
// positions at the same time.
DiagramStateBox gEcatSecond[4] = {MakeEcat(0), MakeEcat(1), MakeEcat(2), MakeEcat(3)};

DiagramStateBox gMb[8] = {
    Box(R, tStart, nullptr, 0, kInfo, 90, 40),           Box(P, tSwitchOn, tDisabled, 1, kInfo, 90, 40),
    Box(P, tSwitchOn, nullptr, 2, kPale, 90, 40),        Box(P, tOperation, tEnabled, 3, kPale, 90, 40),
    Box(R, tMbRamp, tStop, 4, kPale, 50, 40),            Box(R, tMbRamp, tHalt, 5, kPale, 50, 40),
    Box(R, tMbFaultReaction, nullptr, 6, kPale, 100, 40), Box(P, tFault, nullptr, 7, kPale, 60, 40),
};

// Profinet and Profibus share these records; index = state number.
DiagramStateBox gPd[10] = {
    Box(R, tStart, nullptr, 0, kInfo, 90, 40),         Box(P, tSwitchingOn, tInhibited, 1, kInfo, 90, 40),
    Box(P, tReadyFor, tSwitchingOn, 2, kInfo, 90, 40), Box(P, tSwitchOn, nullptr, 3, kPale, 90, 40),
    Box(P, tOperation, tEnabled, 4, kPale, 90, 40),    Box(R, tQuick, tStop, 5, kPale, 45, 40),
    Box(R, tRamp, tStop, 6, kPale, 45, 40),            DiagramStateBox{},
    Box(R, tRamp, tOff, 8, kPale, 45, 40),             Box(P, tFault, nullptr, 9, kPale, 60, 40),
};

// Sensor interface: the states by their SD number, and the two frames.
DiagramStateBox gSd[15] = {
    DiagramStateBox{},
    Box(P, tSd01a, tSd01b, 1, kInfo, 160, 40),
    Box(P, tSd02a, tSd02b, 2, kInfo, 150, 40),
    Box(P, tSd03a, tSd03b, 3, kInfo, 150, 40),
    Box(P, tSd04a, tSd04b, 4, kInfo, 160, 40),
    Box(P, tSd05a, tSd05b, 5, kInfo, 160, 40),
    DiagramStateBox{},
    Box(P, tSd07a, tSd07b, 7, kInfo, 160, 40),
    DiagramStateBox{},
    DiagramStateBox{},
    Box(P, tSd10a, tSd10b, 10, kInfo, 160, 40),
    Box(P, tSd11a, tSd11b, 11, kInfo, 160, 40),
    Box(P, tSd12, nullptr, 12, kInfo, 130, 40),
    Box(P, tSd13a, tSd13b, 13, kInfo, 150, 40),
    Box(P, tSd14a, tSd14b, 14, kInfo, 150, 40),
};
// The frames start without a size: LayoutSensor computes it from the boxes inside before it places
// them. Their StateKey is the group marker, which Colour excludes from being active.
DiagramStateBox gSdOperation = Box(R, nullptr, nullptr, kStateGroupFrame, kInfo, 0, 0);
DiagramStateBox gSdError = Box(R, nullptr, nullptr, kStateGroupFrame, kInfo, 0, 0);

// A list names the boxes its layout places. StateDiagramBounds and Colour walk the list and not
// the layout, so a box placed but left out here would be missing from the bounds and keep its old
// colours.
DiagramStateBox* const kCiaList[] = {&gCia[0], &gCia[1], &gCia[2], &gCia[3], &gCia[4],
                                     &gCia[5], &gCia[6], &gCia[7], &gCia[8]};
DiagramStateBox* const kEcatList[] = {&gEcat[0], &gEcat[1], &gEcat[2], &gEcat[3]};
DiagramStateBox* const kEcatSecondList[] = {&gEcatSecond[0], &gEcatSecond[1], &gEcatSecond[2], &gEcatSecond[3]};
DiagramStateBox* const kMbList[] = {&gMb[0], &gMb[1], &gMb[2], &gMb[3], &gMb[4], &gMb[5], &gMb[6], &gMb[7]};
// Profinet has no box 8, and the empty record at index 7 is in neither PROFIdrive list.
DiagramStateBox* const kPnList[] = {&gPd[0], &gPd[1], &gPd[2], &gPd[3], &gPd[4], &gPd[5], &gPd[6], &gPd[9]};
DiagramStateBox* const kPbList[] = {&gPd[0], &gPd[1], &gPd[2], &gPd[3], &gPd[4],
                                    &gPd[5], &gPd[6], &gPd[8], &gPd[9]};
// Same order as the Place calls of LayoutSensor, with each frame ahead of the boxes inside it.
DiagramStateBox* const kSdList[] = {&gSd[12], &gSdOperation, &gSdError, &gSd[14], &gSd[13], &gSd[2], &gSd[3],
                                    &gSd[11], &gSd[10], &gSd[1],       &gSd[4],   &gSd[5],  &gSd[7]};

// N is deduced from the array, so the count follows the list when an entry is added.
template <unsigned N>
DiagramStateBox* const* ListOf(DiagramStateBox* const (&l)[N], unsigned& count) {
  count = N;
  return l;
}

// ---- Layout ---------------------------------------------------------------------------

// Runs a diagram's sequence: places each box, and when drawing records it
// and the arrows that follow it at the offset.
class Layout {
 public:
  // out may be null only when draw is false, because in that case the methods return before they
  // touch it.
  Layout(int ox, int oy, bool draw, std::vector<StateDiagramItem>* out) : ox_(ox), oy_(oy), draw_(draw), out_(out) {}

  // Stores the position without the offset even when nothing is drawn; the measuring pass is run
  // for this effect. The recorded rectangle has the offset added and is a copy, while the box
  // itself is referenced by pointer.
  void Place(DiagramStateBox& b, int x, int y) {
    b.X = static_cast<int16_t>(x);
    b.Y = static_cast<int16_t>(y);
    if (!draw_) return;
    StateDiagramItem it{};
    it.kind = StateDiagramItem::Box;
    it.box = &b;
    it.rect = StateBoxRect(b, ox_, oy_);
    out_->push_back(it);
  }
  // Reads the current X and Y of both boxes, so they must already hold their final positions, from
  // this pass or from the measuring one.
  void Arrow(const DiagramStateBox& s, const DiagramStateBox& t, int side, int fraction) {
    if (!draw_) return;
    StateDiagramItem it{};
    it.kind = StateDiagramItem::Straight;
    TransitionArrowPoints(Rect(s), Rect(t), side, fraction, it.x, it.y);
    out_->push_back(it);
  }
  void Elbow(const DiagramStateBox& s, const DiagramStateBox& t, int side, int sf, int tf) {
    if (!draw_) return;
    StateDiagramItem it{};
    it.kind = StateDiagramItem::Elbow;
    TransitionElbowPoints(Rect(s), Rect(t), side, sf, tf, it.x, it.y);
    out_->push_back(it);
  }
  void Loop(const DiagramStateBox& s, const DiagramStateBox& t, int side, int sf, int tf, int distance) {
    if (!draw_) return;
    StateDiagramItem it{};
    it.kind = StateDiagramItem::DoubleBend;
    TransitionLoopPoints(Rect(s), Rect(t), side, sf, tf, distance, it.x, it.y);
    out_->push_back(it);
  }
  // Point arrows: coordinates relative to the origin; the offset is added here.
  void PointArrow(int x0, int y0, int x1, int y1) {
    if (!draw_) return;
    StateDiagramItem it{};
    it.kind = StateDiagramItem::Straight;
    it.x[0] = static_cast<int16_t>(x0 + ox_);
    it.y[0] = static_cast<int16_t>(y0 + oy_);
    it.x[1] = static_cast<int16_t>(x1 + ox_);
    it.y[1] = static_cast<int16_t>(y1 + oy_);
    out_->push_back(it);
  }
  void PointElbow(int kind, int x0, int y0, int x1, int y1) {
    if (!draw_) return;
    StateDiagramItem it{};
    it.kind = StateDiagramItem::Elbow;
    PointElbowPoints(kind, x0 + ox_, y0 + oy_, x1 + ox_, y1 + oy_, it.x, it.y);
    out_->push_back(it);
  }
  void PointDetour(int x0, int y0, int x1, int y1, int distance) {
    if (!draw_) return;
    StateDiagramItem it{};
    it.kind = StateDiagramItem::DoubleBend;
    PointDetourPoints(x0 + ox_, y0 + oy_, x1 + ox_, y1 + oy_, distance, it.x, it.y);
    out_->push_back(it);
  }

 private:
  TRect Rect(const DiagramStateBox& b) const { return StateBoxRect(b, ox_, oy_); }
  int ox_, oy_;
  bool draw_;
  std::vector<StateDiagramItem>* out_;
};

constexpr int kLeft = 0, kRight = 1, kTop = 2, kBottom = 3;
constexpr int kThird = 0, kHalf = 1, kTwoThirds = 2;

int Right(const DiagramStateBox& b) { return b.X + b.Width; }
int Bottom(const DiagramStateBox& b) { return b.Y + b.Height; }

// The column steps every diagram is built of: `to` placed under `from` at
// the left edge, joined by one arrow down the middle (StepDown) or by an
// arrow down on the left third and one back up on the right (TwoWayDown).
void StepDown(Layout& L, DiagramStateBox& from, DiagramStateBox& to, int gap) {
  L.Place(to, 0, Bottom(from) + gap);
  L.Arrow(from, to, kBottom, kHalf);
}
void TwoWayDown(Layout& L, DiagramStateBox& from, DiagramStateBox& to, int gap) {
  L.Place(to, 0, Bottom(from) + gap);
  L.Arrow(from, to, kBottom, kThird);
  // A straight arrow takes its x from its source box alone. The boxes joined this way have equal
  // widths, so on a width of 90 the pair runs at x = 30 and 60 and both ends meet a box.
  L.Arrow(to, from, kTop, kTwoThirds);
}

// With boxes 40 high and a gap of 15 the column has a pitch of 55: boxes 0 to 5 start at y = 0,
// 55, 110, 165, 220 and 275.
void LayoutCia402(Layout& L) {
  DiagramStateBox* b = gCia;
  const int gap = 15;
  L.Place(b[0], 0, 0);
  StepDown(L, b[0], b[1], gap);
  StepDown(L, b[1], b[2], gap);
  TwoWayDown(L, b[2], b[3], gap);
  TwoWayDown(L, b[3], b[4], gap);
  L.Loop(b[4], b[2], kRight, kHalf, kTwoThirds, 35);
  TwoWayDown(L, b[4], b[5], gap);
  // The two left loops are nested: this one leaves lower, ends higher and stands 35 pixels out,
  // the next one 20, so their lines do not cross.
  L.Loop(b[5], b[2], kLeft, kTwoThirds, kHalf, 35);
  L.Loop(b[5], b[3], kLeft, kThird, kHalf, 20);
  L.Place(b[6], Right(b[5]) + 30, b[5].Y);
  L.Arrow(b[5], b[6], kRight, kThird);
  L.Arrow(b[6], b[5], kLeft, kTwoThirds);
  L.Elbow(b[6], b[2], kTop, kHalf, kHalf);
  L.Place(b[7], Right(b[0]) + 30, b[0].Y);
  L.Place(b[8], b[7].X + (b[7].Width - b[8].Width) / 2, Bottom(b[7]) + gap);
  L.Arrow(b[7], b[8], kBottom, kHalf);
  L.Elbow(b[8], b[2], kBottom, kHalf, kThird);
}

// Takes the records as an argument so that both sets get the same drawing. The left loops have to
// keep different distances, 40 and 20, for the same reason as in the CiA 402 diagram.
void LayoutEcat(Layout& L, DiagramStateBox* b) {
  const int gap = 20;
  L.Place(b[0], 0, 0);
  TwoWayDown(L, b[0], b[1], gap);
  TwoWayDown(L, b[1], b[2], gap);
  L.Loop(b[2], b[0], kRight, kHalf, kHalf, 30);
  TwoWayDown(L, b[2], b[3], gap);
  L.Loop(b[3], b[0], kLeft, kTwoThirds, kHalf, 40);
  L.Loop(b[3], b[1], kLeft, kThird, kHalf, 20);
}

void LayoutModbus(Layout& L) {
  DiagramStateBox* b = gMb;
  L.Place(b[0], 0, 0);
  StepDown(L, b[0], b[1], 35);
  TwoWayDown(L, b[1], b[2], 35);
  // Box 4 sits between boxes 2 and 3 with its middle on the two-thirds line: x = 60 - 25 = 35. The
  // arrow from box 2 down to box 3 runs at x = 30 and passes just left of it.
  L.Place(b[4], 2 * b[2].Width / 3 - b[4].Width / 2, Bottom(b[2]) + 15);
  L.Arrow(b[4], b[2], kTop, kHalf);
  L.Place(b[3], 0, Bottom(b[4]) + 15);
  L.Arrow(b[2], b[3], kBottom, kThird);
  L.Arrow(b[3], b[4], kTop, kTwoThirds);
  L.Loop(b[3], b[1], kLeft, kHalf, kHalf, 30);
  L.Place(b[5], Right(b[3]) + 35, b[2].Y);
  // This elbow leaves at y = 286 and turns at x = 158; the return below turns at x = 141 and
  // arrives at y = 273, so it lies inside this one.
  L.Elbow(b[3], b[5], kRight, kTwoThirds, kTwoThirds);
  L.Elbow(b[5], b[3], kBottom, kThird, kThird);
  L.Elbow(b[5], b[1], kTop, kHalf, kTwoThirds);
  L.Place(b[6], Right(b[0]) + 60, b[0].Y);
  // Raised by a quarter of box 1's height, 10 pixels, so that its straight arrow enters box 1 at y
  // = 85, above the elbow from box 5 that ends there at 101.
  L.Place(b[7], b[6].X + (b[6].Width - b[7].Width) / 2, b[1].Y - b[1].Height / 4);
  L.Arrow(b[6], b[7], kBottom, kHalf);
  L.Arrow(b[7], b[1], kLeft, kHalf);
}

// The PROFIdrive state machine as Profinet and Profibus draw it alike: the
// column from the start box down to box 3, and box 9 beside the start box
// with its elbow into box 1.
void ProfidriveColumn(Layout& L, DiagramStateBox* b, int gap) {
  // With the gap of 15 both callers pass, boxes 0 to 3 start at y = 0, 55, 110 and 165. Box 4 is
  // left to the callers because its position differs.
  L.Place(b[0], 0, 0);
  StepDown(L, b[0], b[1], gap);
  TwoWayDown(L, b[1], b[2], gap);
  TwoWayDown(L, b[2], b[3], gap);
}
void ProfidriveSideBox(Layout& L, DiagramStateBox* b) {
  L.Place(b[9], Right(b[0]) + 40, b[0].Y);
  L.Elbow(b[9], b[1], kBottom, kHalf, kThird);
}

void LayoutProfinet(Layout& L) {
  DiagramStateBox* b = gPd;
  const int gap = 15;
  ProfidriveColumn(L, b, gap);
  L.Loop(b[3], b[1], kLeft, kHalf, kTwoThirds, 20);
  L.Place(b[6], Right(b[3]) + 10, b[3].Y);
  // Box 4 is placed further down. When drawing, its position comes from the measuring pass;
  // without that pass the shared record could still hold the Profibus position.
  L.Elbow(b[4], b[6], kRight, kThird, kThird);
  L.Elbow(b[6], b[4], kBottom, kTwoThirds, kHalf);
  L.Elbow(b[6], b[2], kTop, kHalf, kHalf);
  L.Place(b[5], Right(b[6]) + 10, b[6].Y);
  L.Elbow(b[4], b[5], kRight, kTwoThirds, kHalf);
  L.Elbow(b[5], b[1], kTop, kHalf, kTwoThirds);
  L.Arrow(b[6], b[5], kRight, kHalf);
  TwoWayDown(L, b[3], b[4], gap);
  L.Loop(b[4], b[1], kLeft, kHalf, kThird, 35);
  ProfidriveSideBox(L, b);
}

void LayoutProfibus(Layout& L) {
  DiagramStateBox* b = gPd;
  const int gap = 15;
  ProfidriveColumn(L, b, gap);
  L.Place(b[8], Right(b[3]) + 10, b[3].Y);
  // As in the Profinet layout, box 4's position here is the one the measuring pass left.
  L.Elbow(b[4], b[8], kRight, kThird, kHalf);
  L.Elbow(b[8], b[2], kTop, kHalf, kHalf);
  L.Place(b[5], Right(b[8]) + 10, b[8].Y);
  L.Elbow(b[4], b[5], kRight, kTwoThirds, kHalf);
  L.Elbow(b[5], b[1], kTop, kHalf, kTwoThirds);
  // Between boxes 3 and 4 on the two-thirds line: x = 60 - 22 = 38, which leaves x = 30 free for
  // the arrow from box 3 to box 4.
  L.Place(b[6], 2 * b[3].Width / 3 - b[6].Width / 2, Bottom(b[3]) + gap);
  L.Arrow(b[6], b[3], kTop, kHalf);
  L.Place(b[4], 0, Bottom(b[3]) + b[6].Height + 30);
  L.Arrow(b[3], b[4], kBottom, kThird);
  L.Arrow(b[4], b[6], kTop, kTwoThirds);
  L.Loop(b[4], b[1], kLeft, kTwoThirds, kHalf, 35);
  L.Loop(b[4], b[2], kLeft, kThird, kHalf, 20);
  ProfidriveSideBox(L, b);
}

// Point at k/n along a box's width or height.
int AtX(const DiagramStateBox& b, int k, int n) { return FractionPoint(b.X, b.Width, k, n); }
int AtY(const DiagramStateBox& b, int k, int n) { return FractionPoint(b.Y, b.Height, k, n); }

void LayoutSensor(Layout& L) {
  DiagramStateBox* s = gSd;
  DiagramStateBox& op = gSdOperation;
  DiagramStateBox& er = gSdError;
  const int g = 20;
  // The frames' sizes follow from the boxes inside them.
  er.Width = static_cast<int16_t>(3 * g + 300);
  // Three gaps and two rows of boxes 40 high: 140.
  er.Height = static_cast<int16_t>(3 * g + 80);
  // Three boxes side by side and four gaps: 3 * 160 + 80 = 560.
  op.Width = static_cast<int16_t>(s[11].Width + s[1].Width + s[10].Width + 4 * g);
  // The extra g / 2 matches the wider gap above box 7, where the arrows that run below box 1 need
  // room.
  op.Height = static_cast<int16_t>(s[11].Height + s[10].Height + s[7].Height + 4 * g + g / 2);

  // Centres box 12 on the error frame, which spans y = 20 to 160: 70 + 20 - 20 = 70, with the
  // middle at 90.
  L.Place(s[12], g, (3 * g + 80) / 2 + g - s[12].Height / 2);
  L.Place(op, 0, g + er.Height + g);
  L.PointArrow(AtX(s[12], 1, 3), op.Y, AtX(s[12], 1, 3), Bottom(s[12]));
  // Right-aligned with the operation frame: x = 560 - 360 = 200.
  L.Place(er, op.Width - er.Width, g);
  // Passes above the error frame: from box 12's top at y = 70 to box 13's at 40, the crossing leg
  // runs at 40 - 30 = 10, while the frame begins at 20. Box 13 is placed only afterwards, so its
  // position is that of the measuring pass.
  L.PointDetour(AtX(s[12], 1, 2), s[12].Y, AtX(s[13], 1, 2), s[13].Y, -30);
  L.PointArrow(er.X, AtY(s[12], 1, 2), Right(s[12]), AtY(s[12], 1, 2));
  L.Place(s[14], er.X + g, er.Y + g);
  L.Place(s[13], Right(s[14]) + g, s[14].Y);
  L.PointArrow(AtX(s[3], 1, 2), op.Y, AtX(s[3], 1, 2), Bottom(s[3]));
  L.Place(s[2], s[14].X, Bottom(s[14]) + g);
  // The pairs between the four error boxes use two thirds for one direction and one third for the
  // other, which keeps the two arrows apart.
  L.PointArrow(s[13].X, AtY(s[13], 2, 3), Right(s[14]), AtY(s[13], 2, 3));
  L.PointArrow(Right(s[14]), AtY(s[14], 1, 3), s[13].X, AtY(s[14], 1, 3));
  L.PointArrow(AtX(s[2], 1, 3), s[2].Y, AtX(s[2], 1, 3), Bottom(s[14]));
  L.PointArrow(AtX(s[14], 2, 3), Bottom(s[14]), AtX(s[14], 2, 3), s[2].Y);
  L.Place(s[3], s[13].X, s[2].Y);
  L.PointArrow(s[3].X, AtY(s[3], 2, 3), Right(s[2]), AtY(s[3], 2, 3));
  L.PointArrow(Right(s[2]), AtY(s[2], 1, 3), s[3].X, AtY(s[2], 1, 3));
  L.PointArrow(AtX(s[3], 1, 3), s[3].Y, AtX(s[3], 1, 3), Bottom(s[13]));
  L.PointArrow(AtX(s[13], 2, 3), Bottom(s[13]), AtX(s[13], 2, 3), s[3].Y);
  L.Place(s[11], g, op.Y + g);
  L.Place(s[10], g, Bottom(s[11]) + g);
  L.PointArrow(AtX(s[10], 1, 3), s[10].Y, AtX(s[10], 1, 3), Bottom(s[11]));
  L.PointArrow(AtX(s[11], 2, 3), Bottom(s[11]), AtX(s[11], 2, 3), s[10].Y);
  L.Place(s[1], Right(s[10]) + g, s[10].Y);
  L.PointArrow(Right(s[10]), AtY(s[10], 1, 3), s[1].X, AtY(s[10], 1, 3));
  L.PointArrow(Right(s[10]), AtY(s[10], 2, 3), s[1].X, AtY(s[10], 2, 3));
  // Box 5 is placed later in the sequence; its position is the one of
  // the layout pass, which is the same.
  L.PointArrow(s[5].X, AtY(s[5], 1, 3), Right(s[1]), AtY(s[5], 1, 3));
  L.PointArrow(s[5].X, AtY(s[5], 2, 3), Right(s[1]), AtY(s[5], 2, 3));
  // The top edge of box 1 is divided into sevenths so that its six arrows each get a position of
  // their own; 1/7 gives x = 200 + 22 = 222.
  L.PointElbow(1, AtX(s[1], 1, 7), s[1].Y, Right(s[11]), AtY(s[11], 2, 3));
  L.PointElbow(0, Right(s[11]), AtY(s[11], 1, 3), AtX(s[1], 2, 7), s[1].Y);
  L.PointElbow(1, AtX(s[1], 6, 7), s[1].Y, s[4].X, AtY(s[4], 2, 3));
  L.PointElbow(0, s[4].X, AtY(s[4], 1, 3), AtX(s[1], 5, 7), s[1].Y);
  // Distance 0 puts the crossing leg halfway: between y = 110 and 260 it runs at 185, just inside
  // the operation frame, which begins at 180.
  L.PointDetour(AtX(s[12], 2, 3), Bottom(s[12]), AtX(s[1], 3, 7), s[1].Y, 0);
  L.PointDetour(AtX(s[2], 1, 2), Bottom(s[2]), AtX(s[1], 4, 7), s[1].Y, 0);
  // The bottom edge uses fifths in the same way: 1/5 and 4/5 for the detours, 2/5 and 3/5 for the
  // arrows from and to box 7. The detours run at y = 315, between the end of box 1 at 300 and the
  // start of box 7 at 330.
  L.PointDetour(AtX(s[1], 1, 5), Bottom(s[1]), AtX(s[10], 1, 2), Bottom(s[10]), 15);
  L.PointDetour(AtX(s[1], 4, 5), Bottom(s[1]), AtX(s[5], 1, 2), Bottom(s[5]), 15);
  L.Place(s[4], Right(s[1]) + g, s[11].Y);
  L.Place(s[5], Right(s[1]) + g, s[1].Y);
  L.Place(s[7], s[1].X, Bottom(s[1]) + g + g / 2);
  L.PointArrow(AtX(s[7], 2, 5), s[7].Y, AtX(s[7], 2, 5), Bottom(s[1]));
  L.PointArrow(AtX(s[1], 3, 5), Bottom(s[1]), AtX(s[1], 3, 5), s[7].Y);
}

void RunLayout(StateDiagram d, Layout& L) {
  switch (d) {
    case StateDiagram::Cia402: LayoutCia402(L); break;
    case StateDiagram::Ecat: LayoutEcat(L, gEcat); break;
    case StateDiagram::EcatSecond: LayoutEcat(L, gEcatSecond); break;
    case StateDiagram::Modbus: LayoutModbus(L); break;
    case StateDiagram::SensorInterface: LayoutSensor(L); break;
    case StateDiagram::Profinet: LayoutProfinet(L); break;
    case StateDiagram::Profibus: LayoutProfibus(L); break;
  }
}

// Text colour of an active box: red for the fault-like states.
bool RedWhenActive(StateDiagram d, uint32_t key) {
  switch (d) {
    case StateDiagram::Cia402: return key == 7 || key == 8;
    case StateDiagram::Modbus: return key == 6 || key == 7;
    // These are the boxes inside the error frame.
    case StateDiagram::SensorInterface: return key == 2 || key == 3 || key == 13 || key == 14;
    case StateDiagram::Profinet:
    case StateDiagram::Profibus: return key == 9;
    default: return false;
  }
}

// Writes into the static records, so the colours last until the next plan that uses the same
// boxes; Profinet and Profibus share theirs.
void Colour(StateDiagram d, uint16_t state, uint16_t status, bool enabled) {
  unsigned n;
  DiagramStateBox* const* list = StateDiagramBoxes(d, n);
  const bool profidrive = d == StateDiagram::Profinet || d == StateDiagram::Profibus;
  for (unsigned i = 0; i < n; ++i) {
    DiagramStateBox& b = *list[i];
    if (!enabled) {
      b.OuterColor = kStateGrey;
      b.InnerColor = clWhite;
      b.TextColor = kStateGrey;
      continue;
    }
    // The PROFIdrive Fault box follows status bit 3, whatever the state.
    // The group frames are never the current state.
    const bool active = profidrive && &b == &gPd[9] ? (status & 0x08) != 0
                                                    : b.StateKey == state && b.StateKey != kStateGroupFrame;
    // For PROFIdrive two boxes can be lit at once, the Fault box through the status word and
    // another one through the state.
    if (active) {
      b.OuterColor = clRed;
      b.InnerColor = b.ActiveInnerColor;
      b.TextColor = RedWhenActive(d, b.StateKey) ? clRed : clBlue;
    } else {
      b.OuterColor = kStateAmber;
      b.InnerColor = clWhite;
      b.TextColor = b.Shape == kStateBoxPlain ? kStateNavy : clBlack;
    }
  }
}

}  // namespace

// count is set on each path, to 0 with a null list for a value outside the enumeration, so a loop
// over it does nothing.
DiagramStateBox* const* StateDiagramBoxes(StateDiagram d, unsigned& count) {
  switch (d) {
    case StateDiagram::Cia402: return ListOf(kCiaList, count);
    case StateDiagram::Ecat: return ListOf(kEcatList, count);
    case StateDiagram::EcatSecond: return ListOf(kEcatSecondList, count);
    case StateDiagram::Modbus: return ListOf(kMbList, count);
    case StateDiagram::SensorInterface: return ListOf(kSdList, count);
    case StateDiagram::Profinet: return ListOf(kPnList, count);
    case StateDiagram::Profibus: return ListOf(kPbList, count);
  }
  count = 0;
  return nullptr;
}

TRect StateBoxRect(const DiagramStateBox& b, int ox, int oy) {
  return TRect(b.X + ox, b.Y + oy, b.X + ox + b.Width, b.Y + oy + b.Height);
}

// Starting from the empty rectangle keeps the origin inside the bounds. The sensor diagram depends
// on it: its topmost box is at y = 20, but a detour runs above it at 10. Arrows are not counted,
// so the loops left of a column, up to 40 pixels out, lie outside the bounds.
TRect StateDiagramBounds(DiagramStateBox* const* list, unsigned count) {
  TRect r(0, 0, 0, 0);
  for (unsigned i = 0; i < count && list[i]; ++i) {
    const TRect b = StateBoxRect(*list[i], 0, 0);
    r.Left = std::min(r.Left, b.Left);
    r.Top = std::min(r.Top, b.Top);
    r.Right = std::max(r.Right, b.Right);
    r.Bottom = std::max(r.Bottom, b.Bottom);
  }
  return r;
}

// Colours the boxes, runs the layout once for the positions, centres the bounds and runs it again
// to record the items. The items point at the static records, so a later plan for the same boxes
// changes what an earlier plan refers to.
StateDiagramPlan PlanStateDiagram(StateDiagram d, int imageWidth, int imageHeight, uint16_t state, uint16_t status,
                                  bool enabled) {
  StateDiagramPlan plan;
  Colour(d, state, status, enabled);
  plan.arrowFill = enabled ? kStateArrowGreen : kStateArrowGrey;
  // No offset and no output: this pass stores positions, for the bounds and for arrows that are
  // drawn before their box is placed.
  Layout measure(0, 0, false, nullptr);
  RunLayout(d, measure);
  unsigned n;
  DiagramStateBox* const* list = StateDiagramBoxes(d, n);
  plan.bounds = StateDiagramBounds(list, n);
  // The layouts give no box a negative coordinate, so Left and Top are 0 and half the free space
  // is the whole offset. CiA 402 measures 220 by 315, so an image of 400 by 400 gives 90 and 42;
  // an image smaller than the bounds gives a negative offset.
  plan.offsetX = (imageWidth - plan.bounds.Width()) >> 1;
  plan.offsetY = (imageHeight - plan.bounds.Height()) >> 1;
  Layout draw(plan.offsetX, plan.offsetY, true, &plan.items);
  RunLayout(d, draw);
  return plan;
}

// The source box alone fixes where along the side the line runs; the target gives just the edge
// where it ends. The tip touches the target only if the target extends across that line.
void TransitionArrowPoints(const TRect& s, const TRect& t, int side, int fraction, int16_t x[2], int16_t y[2]) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (side == kLeft || side == kRight) {
    y0 = y1 = s.Top + SideOffset(static_cast<uint16_t>(s.Height()), fraction);
    x0 = side == kLeft ? s.Left : s.Right;
    x1 = side == kLeft ? t.Right : t.Left;
  } else {
    x0 = x1 = s.Left + SideOffset(static_cast<uint16_t>(s.Width()), fraction);
    y0 = side == kTop ? s.Top : s.Bottom;
    y1 = side == kTop ? t.Bottom : t.Top;
  }
  x[0] = static_cast<int16_t>(x0);
  y[0] = static_cast<int16_t>(y0);
  x[1] = static_cast<int16_t>(x1);
  y[1] = static_cast<int16_t>(y1);
}

void TransitionElbowPoints(const TRect& s, const TRect& t, int side, int sf, int tf, int16_t x[3], int16_t y[3]) {
  int px[3], py[3];
  if (side == kLeft || side == kRight) {
    px[0] = side == kLeft ? s.Left : s.Right;
    py[0] = s.Top + SideOffset(static_cast<uint16_t>(s.Height()), sf);
    px[1] = px[2] = t.Left + SideOffset(static_cast<uint16_t>(t.Width()), tf);
    py[1] = py[0];
    // A start above the target enters it from the top, otherwise from the bottom. Modbus box 3 to
    // box 5 starts at y = 286 with the target at 150 to 190, so the arrow ends at 190.
    py[2] = py[0] < t.Top ? t.Top : t.Bottom;
  } else {
    px[0] = s.Left + SideOffset(static_cast<uint16_t>(s.Width()), sf);
    py[0] = side == kTop ? s.Top : s.Bottom;
    py[1] = py[2] = t.Top + SideOffset(static_cast<uint16_t>(t.Height()), tf);
    px[1] = px[0];
    px[2] = px[0] < t.Left ? t.Left : t.Right;
  }
  for (int i = 0; i < 3; ++i) {
    x[i] = static_cast<int16_t>(px[i]);
    y[i] = static_cast<int16_t>(py[i]);
  }
}

// Both ends are on the same side of their boxes, and a side other than kLeft counts as right. CiA
// 402 boxes 4 to 2 with distance 35 give (90, 240), (125, 240), (125, 136), (90, 136) before the
// offset.
void TransitionLoopPoints(const TRect& s, const TRect& t, int side, int sf, int tf, int distance, int16_t x[4],
                          int16_t y[4]) {
  const bool left = side == kLeft;
  const int x0 = left ? s.Left : s.Right;
  const int y0 = s.Top + SideOffset(static_cast<uint16_t>(s.Height()), sf);
  const int xo = left ? x0 - distance : x0 + distance;
  const int y1 = t.Top + SideOffset(static_cast<uint16_t>(t.Height()), tf);
  const int x1 = left ? t.Left : t.Right;
  const int px[4] = {x0, xo, xo, x1}, py[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    x[i] = static_cast<int16_t>(px[i]);
    y[i] = static_cast<int16_t>(py[i]);
  }
}

// kind 0 runs horizontally first and bends at (x1, y0); another kind runs vertically first and
// bends at (x0, y1).
void PointElbowPoints(int kind, int x0, int y0, int x1, int y1, int16_t x[3], int16_t y[3]) {
  x[0] = static_cast<int16_t>(x0);
  y[0] = static_cast<int16_t>(y0);
  x[1] = static_cast<int16_t>(kind == 0 ? x1 : x0);
  y[1] = static_cast<int16_t>(kind == 0 ? y0 : y1);
  x[2] = static_cast<int16_t>(x1);
  y[2] = static_cast<int16_t>(y1);
}

void PointDetourPoints(int x0, int y0, int x1, int y1, int distance, int16_t x[4], int16_t y[4]) {
  int yh;
  // The sign selects the route: 0 crosses halfway between the ends, a positive distance passes
  // below the lower end, a negative one above the higher end. Adding is right in both cases
  // because y grows downwards.
  if (distance == 0)
    yh = y0 + ((y1 - y0) >> 1);
  else if (distance > 0)
    yh = std::max(y0, y1) + distance;
  else
    yh = std::min(y0, y1) + distance;
  const int px[4] = {x0, x0, x1, x1}, py[4] = {y0, yh, yh, y1};
  for (int i = 0; i < 4; ++i) {
    x[i] = static_cast<int16_t>(px[i]);
    y[i] = static_cast<int16_t>(py[i]);
  }
}

const wchar_t* SensorInterfaceStateName(uint16_t state) {
  // The index is the SD number; numbers without a state have an empty row, whose pointers are
  // null.
  static const wchar_t* const kNames[15][4] = {
      {},
      {L"SD01: Funzionamento normale", L"SD01: Normal operation", L"SD01: Fonctionnement normal", L"SD01: 常规操作"},
      {L"SD02: Acknow Errore", L"SD02: Error acknowledgement", L"SD02: Erreur d'accusé de réception",
       L"SD02: 错误确认"},
      {L"SD03: Errore, codice in Gx_XIST2", L"SD03: Error, code in Gx_XIST2", L"SD03: Erreur, codex dans Gx_XIST2",
       L"SD03: 错误, 代码位于Gx_XIST2"},
      {L"SD04: Valore riferimento in Gx_XIST2", L"SD04: Reference value in Gx_XIST2",
       L"SD04: Valeur de référence dans Gx_XIST2", L"SD04: 参考值位于 Gx_XIST2"},
      {L"SD05: Attende i segnali di rif. marks", L"SD05: Wait for reference marks",
       L"SD05: Attend marques de référence", L"SD05: 等待参考标记"},
      {},
      {L"SD07: Set/shift home position", L"SD07: Set/shift home position", L"SD07: Set/shift home position",
       L"SD07: 设置/移动 原点位置"},
      {},
      {},
      {L"SD10: Attende i valori misurati", L"SD10: Wait for measured value", L"SD10: Attend des valeurs mesurées",
       L"SD10: 等待测量值"},
      {L"SD11: Valore misurato in Gx_XIST2", L"SD11: Measured value in XIST2", L"SD11: Valeur mesurée dans Gx_XIST2",
       L"SD11: 测量值位于 XIST2"},
      {L"SD12: Parking", L"SD12: Parking", L"SD12: Parking", L"SD12: 停车"},
      {L"SD13: Errore parking", L"SD13: Parking & error", L"SD13: Parking erreur", L"SD13: 停车 & 错误"},
      {L"SD14: Errore acknowledgement", L"SD14: Error acknowledgement", L"SD14: Erreur acknowledgement",
       L"SD14: 错误确认"},
  };
  // A row is filled in all four languages or in none, so testing the first pointer is enough. The
  // range test has to come first, as it guards the index.
  if (state >= 15 || !kNames[state][0]) return L"-----";
  return kNames[state][UiLang()];
}
