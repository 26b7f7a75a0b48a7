// The offline data windows of the VC2 line: the whole drive data set
// (TVC2Form_load_data_drive) and the motor block (TVC2Form_load_motor) of
// image 1, on the window every line shares (core/forms/OfflineDataForm.h)
// with the VC2 line's record: its images, .ivt / .mot files, defaults,
// page trees, status cells, send rules, print and sends. The frame's file
// commands open them through g_Vc2OfflineEditors.
#pragma once
#include "core/forms/OfflineDataForm.h"

// The VC2 line's.
const OfflineDriveLine& Vc2OfflineDriveLine();

class TVC2Form_load_data_drive : public TOfflineDataForm {
 public:
  explicit TVC2Form_load_data_drive(TComponent* AOwner);
};
class TVC2Form_load_motor : public TOfflineDataForm {
 public:
  explicit TVC2Form_load_motor(TComponent* AOwner);
};
// The VC2 window shown now (null while none is open).
extern TOfflineDataForm* Vc2OfflineDataWindow;

// Installs the two windows as the frame's offline editors.
void Vc2InstallOfflineEditors();
