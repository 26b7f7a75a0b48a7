// What a page benchmark does before its first page: the off-screen window
// layer, fresh records, the line's device type (1 VC2, 3 AFE) with its
// dictionary and control source, English texts and dictionary warnings
// silenced.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/ui/UiTest.h"

inline void BenchPageStart(uint8_t line) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  GlobvarInit();
  UiTest::EnsureApplication();
  Settings.DeviceType = line;
  Settings.UiLanguage = 1;
  DevHost().warning = [](const std::wstring&) {};
  if (line == 3)
    DevSelectAfeDictionary();
  else
    DevSelectVc2Dictionary();
  _VxCm._DrvAfeCm.ControlSource[0] = line;
}
