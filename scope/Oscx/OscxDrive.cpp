// The oscilloscope following the connected drive: the signal catalogue of
// its model, the scales of its motor and the settings taken back from it,
// also while the window is open.
#include <algorithm>

#include "core/Globvar.h"
#include "links/Debugx.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/OscSignals.h"

void OscxSelectDriveModel(uint8_t deviceType, uint8_t modelBits) {
  const int n = OscCatalogueForModel(OscLineOf(deviceType), modelBits);
  const bool changed = OscCatalogueNumber(_OscxVar.Catalogue) != n;
  if (changed) OscSelectCatalogue(n);
  OscChannelConfig& live = _OscxVar.LiveConfig;
  OscValidateChannelSignals(live);
  // The positions stay the user's choice; the ids follow the catalogue, so
  // the records and the start request name the same signals.
  for (OscChannelRecord& r : live.Channel)
    if (r.SignalIndex < _OscxVar.CatalogueCount) r.SignalId = _OscxVar.Catalogue[r.SignalIndex].Id;
  TForm_Oscx* w = Form_Oscx;
  if (!w || !changed) return;
  for (TComboBox* box : w->ComboBox_CH) {
    box->Items->Clear();
    for (uint16_t i = 0; i < _OscxVar.CatalogueCount; ++i) box->Items->Add(OscSignalItemText(i));
  }
  OscxApplyConfig(live);
}

void OscxDriveDataRead() {
  OscRefreshSignalScales(_OscxVar.LiveConfig);
  TForm_Oscx* w = Form_Oscx;
  if (!w || !w->Chart) return;
  // Decimals and fixed ranges of the channels follow the new scales.
  w->ShowConfig();
  if (!w->Chart->Inert()) w->Chart->TimeView->Redraw();
}

void OscxShowTakenSettings() {
  TForm_Oscx* w = Form_Oscx;
  if (!w || !w->Chart) return;
  const OscChannelConfig& c = _OscxVar.LiveConfig;
  // The window keeps the trigger's per mille values beside the live record.
  w->TimePosPermille = static_cast<uint16_t>(std::clamp(c.TriggerPosition, 0.0f, 1.0f) * 1000);
  w->LevelPermille = static_cast<uint16_t>(std::clamp(c.TriggerLevel, 0.0f, 1.0f) * 1000);
  OscxApplyConfig(c);
  if (_OscxVar.CaptureRunning.load() && DevLinkReady()) w->StartCapture();
}
