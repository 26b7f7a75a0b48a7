// Ties the parameter dictionary to the global records, the settings and the
// message box: the one place that knows where the dictionary's inputs live.
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"

DictContext& DictActive() { return _VxCm._DrvAfeCm.Dict; }

DictHost& DevHost() {
  static DictHost host{
      [] { return static_cast<uint8_t>(UiLang()); },
      [] { return Settings.DeviceType; },
      [] { return _VxCm._DrvAfeCm.ControlSource[0]; },
      [] { return _VxCm.BusControlState; },
      [] { return _VxCm._DrvAfeCm._Comx.FieldbusBoardCode.load(); },
      [] { return _VxCm._DrvAfeCm._Comx.Identity.DeviceCode; },
      [](const std::wstring& text) { CoreMessageBox(text, LangText(TXT_ATTENZIONE), kMbOk | kMbIconError); },
  };
  return host;
}

DictImages DevGlobalLineImages(DictLine line) {
  DictImages images;
  if (line == DictLine::Vc2) {
    images.image0 = _VC2.DriveImage[0];
    images.image1 = _VC2.DriveImage[1];
    images.live = _VC2.Live.Bytes;
    images.liveSize = sizeof(_VC2.Live.Bytes);
  } else {
    images.image0 = _AFE.DriveImage[0];
    images.image1 = _AFE.DriveImage[1];
    images.live = _AFE.Live.Bytes;
    images.liveSize = sizeof(_AFE.Live.Bytes);
  }
  return images;
}
