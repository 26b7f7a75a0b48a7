// Control block diagrams on the engine, their hosts and the position
// feedback diagram.
#include "vc2/main/Vc2ControlDiagrams.h"

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/logic/Vc2Logic.h"

using namespace cdblocks;

namespace {

// One block list per control type, handed to its layout function through BlockDiagramTable. A row
// holds 17 pointers, so no entry of kControlDiagramCapacity may exceed 17.
DiagramBlock* g_lists[kControlTypeCount][17];

// The layout function (BlockLayoutFn) of control type `Type`: speed,
// torque, gearbox, positioner, cam, servo press, servo cylinder, winder,
// yarn (0 to 8).
template <uint16_t Type>
void LayoutOf(TCanvas* canvas, DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view, uint16_t ox,
              uint16_t oy, bool draw) {
  // The plan fills the block list in both modes; drawing operations are collected only when draw
  // is true. With draw true and a null canvas the plan still runs but nothing is painted.
  InitBlockDiagramTables();
  std::vector<DiagramOp> ops;
  PlanControlDiagram(Type, image, list, capacity, draw ? &ops : nullptr);
  if (draw && canvas) RunDiagramOps(canvas, ops, view, ox, oy);
}

// The block keeps a pointer into the picture's vector, not a copy, so those bytes must stay in
// place as long as the block is used.
void BindPicture(DiagramBlock& b, CdPicture id) {
  const std::vector<uint8_t>& bytes = ControlDiagramPicture(id);
  b.Data1 = bytes.data();
  b.PictureSize = static_cast<uint32_t>(bytes.size());
}

// Variable is indexed by view, so one block serves both images. The addresses are computed once at
// set-up and are not renewed if an image buffer moves.
void BindVariable(DiagramBlock& b, uint32_t offset) {
  b.Variable[0] = _VC2.DriveImage[0] + offset;
  b.Variable[1] = _VC2.DriveImage[1] + offset;
}

// Binds the blocks at program start. Code in other units may run before this object is
// constructed, which is why the entry points also call InitBlockDiagramTables themselves.
struct StaticInit {
  StaticInit() { InitBlockDiagramTables(); }
} g_staticInit;

}  // namespace

// The index is the control type. Capacity starts at 0 and is filled in by InitBlockDiagramTables,
// so reach an entry through ControlDiagramDesc, which runs that first.
BlockDiagramDesc BlockDiagramTable[kControlTypeCount] = {
    {g_lists[0], &LayoutOf<0>, 0}, {g_lists[1], &LayoutOf<1>, 0}, {g_lists[2], &LayoutOf<2>, 0},
    {g_lists[3], &LayoutOf<3>, 0}, {g_lists[4], &LayoutOf<4>, 0}, {g_lists[5], &LayoutOf<5>, 0},
    {g_lists[6], &LayoutOf<6>, 0}, {g_lists[7], &LayoutOf<7>, 0}, {g_lists[8], &LayoutOf<8>, 0},
};

// Null for a control type outside the table; DrawControlDiagramOfHost then blanks the image.
BlockDiagramDesc* ControlDiagramDesc(uint16_t controlType) {
  if (controlType >= kControlTypeCount) return nullptr;
  InitBlockDiagramTables();
  return &BlockDiagramTable[controlType];
}

void InitBlockDiagramTables() {
  static bool done = false;
  // The work runs once and later calls return here. The flag has no lock, so first calls must not
  // come from two threads at once.
  if (done) return;
  done = true;
  for (unsigned t = 0; t < kControlTypeCount; ++t) BlockDiagramTable[t].Capacity = kControlDiagramCapacity[t];
  BindPicture(RampsBlock, CdPicture::Ramps);
  BindPicture(MachineRampsBlock, CdPicture::Ramps);
  for (DiagramBlock* b : {&SpeedLimitBlock, &CurrentLimitBlock, &PidCurrentLimitBlock, &MachineLimitBlock})
    BindPicture(*b, CdPicture::Limiter);
  BindPicture(NotchBlock, CdPicture::Notch);
  BindPicture(IqFilterBlock, CdPicture::FirstOrder);
  BindPicture(PowerBlock, CdPicture::Power);
  BindPicture(MotorBlock, CdPicture::Motor);
  BindPicture(SpeedCalcBlock, CdPicture::SpeedCalc);
  BindPicture(PositionerBlock, CdPicture::Positioner);
  BindPicture(MachinePositionerBlock, CdPicture::Positioner);
  BindPicture(GearboxBlock, CdPicture::Gearbox);
  BindPicture(CamBlock, CdPicture::Cam);
  BindPicture(ServoPressBlock, CdPicture::ServoPress);
  BindPicture(ServoCylinderBlock, CdPicture::ServoCylinder);
  BindPicture(PressureSensorBlock, CdPicture::PressureGauge);
  BindPicture(WinderBlock, CdPicture::Winder);
  BindPicture(YarnBlock, CdPicture::Yarn);
  BindVariable(AuxSpeedSelector, kCdOffAuxSpeedType);
  AuxSpeedSelector.GetValue = BlockGetValue;
  AuxSpeedSelector.SetValue = BlockSetValue;
  BindVariable(MainSpeedSelector, kCdOffMainSpeedType);
  // Both speed selectors read through the same function, but the main one writes through its own
  // setter; a change to BlockSetValue does not reach it.
  MainSpeedSelector.GetValue = BlockGetValue;
  MainSpeedSelector.SetValue = BlockSetMainSpeedRef;
  BindVariable(TorqueSelector, kCdOffTorqueRefFlags);
  TorqueSelector.GetValue = BlockGetBit0;
  TorqueSelector.SetValue = BlockSetBit0;
}

// Operations are painted strictly in plan order, so later ones cover earlier ones. They name
// blocks rather than coordinates; ox and oy shift the whole diagram here.
void RunDiagramOps(TCanvas* canvas, const std::vector<DiagramOp>& ops, uint8_t view, uint16_t ox, uint16_t oy) {
  for (const DiagramOp& op : ops) {
    const TPenStyle style = op.dotted ? psDot : psSolid;
    switch (op.kind) {
      case DiagramOp::Block: DrawDiagramBlock(canvas, op.from, view, BlockRect(*op.from, ox, oy)); break;
      case DiagramOp::Arrow:
        ConnectArrow(canvas, op.from, op.to, op.side, op.position, op.width, op.fill, style, ox, oy);
        break;
      case DiagramOp::Bar:
        ConnectBar(canvas, op.from, op.to, op.side, op.position, op.width, op.fill, style, ox, oy);
        break;
      case DiagramOp::ElbowArrow:
        ConnectElbowArrow(canvas, op.from, op.to, op.side, op.position, op.width, op.fill, style, ox, oy);
        break;
      case DiagramOp::ElbowBar:
        ConnectElbowBar(canvas, op.from, op.to, op.side, op.position, op.width, op.fill, style, ox, oy);
        break;
      // Takes no pen style, so the dotted flag has no effect on this kind.
      case DiagramOp::RotatedArrow: ConnectRotatedArrow(canvas, op.from, op.to, op.width, op.fill, ox, oy); break;
      case DiagramOp::PositionTap: {
        // One orange path leaves the motor and branches to the position
        // and the speed feedback.
        const TRect m = BlockRect(*op.from, ox, oy), e = BlockRect(*op.to, ox, oy);
        // c is the horizontal centre of the target block and mid the vertical centre of the source
        // block. With e from 100 to 160 across and its bottom at 120, and m from 200 to 260 down,
        // c is 130 and mid 230: the upright covers x 126 to 134 from y 140, and the stub covers x
        // 115 to 129, y 226 to 234.
        const int c = (e.Left + e.Right) / 2, mid = (m.Top + m.Bottom) / 2;
        canvas->Brush->Color = op.fill;
        canvas->FillRect(TRect(c - 4, e.Bottom + 20, c + 5, mid + 4));
        canvas->FillRect(TRect(c - 15, mid - 4, c, mid + 5));
        // The fill starts two pixels left of the stub and spreads until it meets black, so the
        // black outline around that spot must already be drawn when this operation runs.
        canvas->FloodFill(c - 17, mid - 2, clBlack, fsBorder);
        break;
      }
      // Wipes whatever earlier operations painted, so its place in the plan matters.
      case DiagramOp::ClearCanvas: FillCanvas(canvas, clWhite); break;
    }
  }
}

// ---- Hosts ---------------------------------------------------------------------------

namespace {

ControlDiagramHostFn g_hosts[2] = {nullptr, nullptr};  // by bus kind

}  // namespace

// A later call replaces the host, and null removes it. Other bus kinds are ignored.
void SetControlDiagramHost(uint16_t busKind, ControlDiagramHostFn host) {
  if (busKind <= 1) g_hosts[busKind] = host;
}

// Kinds without a case give 0, which is no control type field, so callers must filter the kind
// first.
uint32_t ControlTypeOffset(uint16_t busKind) {
  switch (busKind) {
    case kControlHostIo: return kCdOffIoControlType;
    case kControlHostModbus: return kCdOffModbusControlType;
    default: return 0;
  }
}

// False means nothing was drawn; a blanked image still counts as drawn.
bool DrawControlDiagramOfHost(uint16_t busKind, uint8_t view) {
  if (busKind > 1 || view > 1) return false;
  TImage* image = nullptr;
  TScrollBox* box = nullptr;
  const uint8_t* img = Vc2ViewImage(view);
  // The slot is tested before the call, and the host must both return true and supply image and
  // box.
  if (!g_hosts[busKind] || !g_hosts[busKind](view, &image, &box) || !image || !box || !img) return false;
  const uint16_t type = ImgU16(img, ControlTypeOffset(busKind));
  if (BlockDiagramDesc* desc = ControlDiagramDesc(type)) {
    DrawBlockDiagram(image, box, desc, type, view);
  } else {
    // No diagram for this value: the image stays empty.
    TCanvas* c = image->Canvas;
    c->Brush->Color = clWhite;
    c->FillRect(TRect(0, 0, image->Width, image->Height));
  }
  return true;
}

void RedrawControlBlockDiagram() {
  // An index other than 1 counts as view 0.
  const uint8_t v = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  const uint16_t s = DevBusTypeOfSlot(v);
  if (s == kControlHostIo || s == kControlHostModbus) DrawControlDiagramOfHost(s, v);
}

// ---- Position feedback diagram -------------------------------------------------------

DiagramBlock* PositionFeedbackList[kPositionFeedbackCapacity];

void LayoutPositionFeedbackDiagram(TCanvas* canvas, DiagramBlock** list, uint16_t capacity, uint16_t ox, uint16_t oy,
                                   uint8_t view, bool draw, bool externalFeedback, const wchar_t* externalText,
                                   uint8_t modeKind, bool secondRatio) {
  PositionFeedbackInput in;
  in.externalFeedback = externalFeedback;
  in.externalText = externalText;
  in.modeKind = modeKind;
  in.secondRatio = secondRatio;
  in.language = UiLang();
  std::vector<DiagramOp> ops;
  PlanPositionFeedbackDiagram(Vc2ViewImage(view), in, list, capacity, draw ? &ops : nullptr);
  if (draw && canvas) RunDiagramOps(canvas, ops, view, ox, oy);
}

void DrawPositionFeedbackDiagram(TImage* image, uint8_t view, bool externalFeedback, const wchar_t* externalText,
                                 uint8_t modeKind, bool secondRatio) {
  if (!image) return;
  // First pass: no painting, only placing the blocks at the origin so that their bounds can be
  // measured. The second pass must get the same feedback arguments, or the offsets would belong to
  // another layout.
  LayoutPositionFeedbackDiagram(nullptr, PositionFeedbackList, kPositionFeedbackCapacity, 0, 0, view, false,
                                externalFeedback, externalText, modeKind, secondRatio);
  const TRect b = DiagramBounds(PositionFeedbackList, kPositionFeedbackCapacity);
  // Differences taken as unsigned 16-bit, no margin.
  auto centre = [](int avail, int used) {
    // Half of the free space, an odd pixel dropped: 600 available and 401 used give 199 >> 1 = 99.
    return static_cast<uint16_t>(static_cast<uint16_t>(avail - static_cast<uint16_t>(used)) >> 1);
  };
  const uint16_t ox = centre(image->Width, b.Right - b.Left);
  const uint16_t oy = centre(image->Height, b.Bottom - b.Top);
  LayoutPositionFeedbackDiagram(image->Canvas, PositionFeedbackList, kPositionFeedbackCapacity, ox, oy, view, true,
                                externalFeedback, externalText, modeKind, secondRatio);
}
