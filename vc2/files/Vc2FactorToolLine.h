// The VC2 line's record of the factor result window
// (core/forms/FactorToolForm.h): its images under _VC2.ImageLock, the six
// factor fields 1304 .. 1324, the link and alarm cells of its status bar,
// and the frame-services entry the VC2 factor pages open the window
// through. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/FactorTool.h"

// Image offsets of the six factor fields, in field order.
extern const uint32_t kVc2FactorOffsets[6];

// The VC2 line's.
extern const FactorToolLine kVc2FactorToolLine;

// Refreshes the CiA 402 factor page of a view after new factors (filled by
// that page's unit; unset: nothing to refresh).
extern void (*g_Vc2RefreshCanFactorPage)(uint8_t view);

// The window's configuration for a VC2 page of a kind.
FactorToolConfig Vc2FactorToolConfigFor(FactorToolKind kind = FactorToolKind::Cia402);

// Opens the window modally for a view and a factor page (the pages'
// "Calculates fact." through Vc2FrameServices::ShowFactorTool); a
// configuration that names no line is the VC2 line's.
void Vc2ShowFactorTool(uint8_t view, const FactorToolConfig& configuration);
