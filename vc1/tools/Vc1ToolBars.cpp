#include "vc1/tools/Vc1ToolBars.h"

#include <algorithm>
#include <vector>

#include "vc1/main/VC1FrmMain.h"

namespace {

// Joined on the UI thread at start-up; the frame calls the entry there too.
std::vector<void (*)()>& Joined() {
  static std::vector<void (*)()> joined;
  return joined;
}

void RedrawJoined() {
  for (void (*redraw)() : Joined()) redraw();
}

}  // namespace

void Vc1JoinStatusBarRedraw(void (*redraw)()) {
  std::vector<void (*)()>& joined = Joined();
  // An entry another part of the program installed stays in the chain.
  if (g_Vc1FrameServices.RepaintOtherStatusBars && g_Vc1FrameServices.RepaintOtherStatusBars != &RedrawJoined &&
      std::find(joined.begin(), joined.end(), g_Vc1FrameServices.RepaintOtherStatusBars) == joined.end())
    joined.push_back(g_Vc1FrameServices.RepaintOtherStatusBars);
  if (std::find(joined.begin(), joined.end(), redraw) == joined.end()) joined.push_back(redraw);
  g_Vc1FrameServices.RepaintOtherStatusBars = &RedrawJoined;
}
