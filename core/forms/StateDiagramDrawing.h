// Drawing of the fieldbus state-machine diagrams: the plain and rounded
// state boxes and the transition arrows of a plan from
// core/drive/StateDiagrams.h, on any canvas or on a page's image.
// The pages that show a diagram (CiA 402, EtherCAT, Modbus, sensor
// interface, Profinet, Profibus state pages, and a second EtherCAT page)
// call the Draw…StateDiagram operation of their diagram when they load and
// whenever the decoded state changes; enabled false draws it greyed (the
// offline view, no link).
//
// User-interface thread only; the image is not cleared first, so a redraw
// in another state changes only colours.
#pragma once
#include <cstdint>

#include "platform/ui/Graphics.h"
#include "core/drive/StateDiagrams.h"

class TImage;

// Draws one diagram centred in a canvas of the given size.
void DrawStateDiagram(TCanvas* canvas, int width, int height, StateDiagram d, uint16_t state, uint16_t status,
                      bool enabled);
void DrawStateBox(TCanvas* canvas, const DiagramStateBox& box, const TRect& r);

// The page operations: centred in the image's control size.
void DrawCia402StateDiagram(TImage* image, uint16_t state, bool enabled);
// state: EtherCAT AL state index (0 Init .. 3 Operational).
void DrawEcatStateDiagram(TImage* image, uint16_t state, bool enabled);
// The second EtherCAT page's own instance (StateDiagram::EcatSecond).
void DrawSecondEcatStateDiagram(TImage* image, uint16_t state, bool enabled);
void DrawModbusStateDiagram(TImage* image, uint16_t state, bool enabled);
// state: the sensor's state byte (SD number).
void DrawSensorInterfaceStateDiagram(TImage* image, uint16_t state, bool enabled);
// The Fault box follows bit 3 of the status word (kPrfDiagramStatusBits).
constexpr uint16_t kPrfDiagramStatusBits = 0x0008;
void DrawProfinetStateDiagram(TImage* image, uint16_t state, uint16_t status, bool enabled);
void DrawProfibusStateDiagram(TImage* image, uint16_t state, uint16_t status, bool enabled);
