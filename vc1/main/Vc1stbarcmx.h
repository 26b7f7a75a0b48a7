// Status-bar cells of the VC1 line: the main frame's six cells (link,
// message, drive state, DC bus, firmware, save mode) and the three cells
// the VC1 tool windows share (link, drive state, alarm). The painters only
// read the link flags, the status record and the frame's drive-state
// indicator, so every VC1 bar shows the same state. User-interface thread.
#pragma once
#include <cstdint>

#include "core/forms/Stbar.h"

class TImage;

// The main frame's cells.
void DrawVc1LinkCell(TImage* image, StbarCell** cells, uint16_t index);
void DrawVc1MessageCell(TImage* image, StbarCell** cells, uint16_t index);
void DrawVc1DcBusCell(TImage* image, StbarCell** cells, uint16_t index);
void DrawVc1FirmwareCell(TImage* image, StbarCell** cells, uint16_t index);
void DrawVc1SaveModeCell(TImage* image, StbarCell** cells, uint16_t index);

// The tool windows' cells; the state cell is also the main frame's cell 2.
void DrawVc1WindowLinkCell(TImage* image, StbarCell** cells, uint16_t index);
void DrawVc1WindowStateCell(TImage* image, StbarCell** cells, uint16_t index);
void DrawVc1WindowAlarmCell(TImage* image, StbarCell** cells, uint16_t index);

// The main frame's null-terminated cell table (widths 150, 220, 85, 100,
// 105, 20).
StbarCell** Vc1MainStatusCells();
