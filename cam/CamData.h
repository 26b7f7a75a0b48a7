// Operations of the cam editor on a CamData: where each cam starts in the
// shared pool, the free points, taking a cam into the edit buffer and
// storing it back. Counts from a file or a drive may add up to more than
// the pool: every index here is bounded by the pool, whatever they say.
#pragma once
#include <cstdint>

#include "core/CamRecords.h"
#include "core/Globvar.h"

// Pool position of cam k's first point (k of 8 or more is taken as 7),
// never beyond the pool.
uint16_t CamFirstPoint(const CamData& cams, unsigned k);
// 1024 minus the points of the eight cams; 0 when they fill the pool or
// claim more than it holds.
uint16_t CamFreePoints(const CamData& cams);
// The counts fit the pool.
bool CamDataValid(const CamData& cams);
// Cuts the counts of the last cams so that they fit the pool; true when
// something was cut.
bool ClampCamData(CamData& cams);

// Takes cam k of cam.WorkCamData into the edit buffer: CurrentCamStart,
// PointCount (bounded by the pool), EditPoints (cleared, then the cam's
// points at the front). CurrentCam is the caller's.
void SelectCamPoints(AppCamRecord& cam, unsigned k);

// Writes the edited cam k back into cam.WorkCamData, moving the later cams
// up or down so the pool stays contiguous; the edit buffer is left as it
// was. Refused (false, nothing changed) when k is not a cam, the data do
// not fit the pool or the edited count leaves no room for the later cams.
bool StoreCamEdits(AppCamRecord& cam, unsigned k);
