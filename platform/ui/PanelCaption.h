// Where a panel draws its caption: inside its border and bevels, clipped
// there, so that a new caption paints that area alone and the frame around
// it stays as it was. User-interface thread.
#pragma once
#include "platform/ui/ExtCtrls.h"

// The caption's area in the panel's coordinates (empty when the frame
// leaves none).
TRect PanelCaptionArea(const TCustomPanel& panel);
