// The four control block diagrams of the VC1 line (speed, torque, electric
// axis, positioner): the twenty static blocks with their titles, row
// captions, curve data and pictures, the layout of each diagram under the
// drive settings it reads, and the descriptor of each control mode.
//
// The block records are shared by the diagrams and the two views: each
// layout rewrites the positions of the blocks it shows. Their bound fields
// and picture lengths are set by Vc1DiagramTablesInit, the pages a double
// click opens by the page tree (Vc1BindDiagramPages in vc1/tree).
// User-interface thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "vc1/diagram/Vc1BlockEngine.h"

// Image fields the diagrams read.
enum : uint32_t {
  kVc1OffControlType = 110,
  kVc1OffIoControlMode = 118,
  kVc1OffFilterFlags = 182,     // bit 0 notch, bit 1 Iq filter
  kVc1OffMdbControlMode = 466,
  kVc1OffSpeedFlags = 594,      // bit 2 auxiliary speed on, bit 3 ramps on
  kVc1OffMainSpeedRef = 596,
  kVc1OffAuxSpeedRef = 598,
  kVc1OffTorqueRef = 792,       // bit 0
};

namespace vc1diag {
extern Vc1DiagramBlock Aux, Main, Torque, JSum, JPos, JVel, JCur, Ramps, LimV, LimC, Notch, IqFilter, Power, Motor,
    Sensor, Pos, Gear, RegV, RegC, RegP;
}  // namespace vc1diag

// Binds the selectors to image 0 and 1 and the pictures to their data;
// runs once (later calls do nothing).
void Vc1DiagramTablesInit();

// Descriptors of the control modes 0 speed, 1 torque, 2 electric axis,
// 3 positioner (capacities 15, 6, 13, 13).
extern Vc1BlockDiagramDesc Vc1ControlDiagrams[4];
// The descriptor of a control mode; a mode the table does not hold gets
// the speed diagram drawn grey.
Vc1BlockDiagramDesc* Vc1ControlDiagramFor(uint16_t mode);

void Vc1LayoutSpeedDiagram(TCanvas* c, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view, int x0,
                           int y0, bool draw);
void Vc1LayoutTorqueDiagram(TCanvas* c, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view, int x0,
                            int y0, bool draw);
void Vc1LayoutElectricAxisDiagram(TCanvas* c, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view,
                                  int x0, int y0, bool draw);
void Vc1LayoutPositionerDiagram(TCanvas* c, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view,
                                int x0, int y0, bool draw);

// The nine pictures (24-bit BMP files drawn in code).
enum class Vc1Picture : uint8_t { Ramps, Limit, Notch, IqFilter, Power, Motor, Sensor, Positioner, Gearbox, Count };
const std::vector<uint8_t>& Vc1DiagramPicture(Vc1Picture p);
