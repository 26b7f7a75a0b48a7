// Parts the alarm windows of every line build alike: the alarm-list grid and
// the bottom strip with the close button. User-interface thread only.
#pragma once
#include "platform/ui/Vcl.h"

// Four columns (number, name, code, time), one fixed heading row, drawn by
// onDraw; fills its parent.
TStringGrid* NewAlarmListGrid(TComponent* owner, TWinControl* parent, TDrawCellEvent onDraw);
// A 44-pixel strip at the bottom of the window holding the close button
// (the cancel button); strip receives the strip.
TBitBtn* NewAlarmCloseRow(TForm* owner, TNotifyEvent onClose, TPanel*& strip);
