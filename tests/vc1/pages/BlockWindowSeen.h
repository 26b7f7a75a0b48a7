// What a frame test sees of the block window a double click on the motor
// block opens: the window itself, the motor page in its panel, the block
// page it names, its sizes and close caption; the window is then closed
// with its button, as the user closes it.
#pragma once
#include <functional>

#include "platform/ui/UiTest.h"
#include "vc1/diagram/Vc1BlockEngine.h"
#include "vc1/diagram/Vc1BlockForm.h"
#include "vc1/pages/VC1Frm_motore.h"

namespace vc1frame {

struct BlockWindowSeen {
  bool window = false;
  bool hosted = false;     // the motor page lives in the window's panel
  bool blockPage = false;  // the block page is named while the window shows
  int width = 0, height = 0, groupHeight = 0;
  PageSizeInfo pageSize{};
  UnicodeString close;
  UnicodeString title;  // as the window system shows it
};

// The answer to the window's modal show that fills `seen` and closes it.
inline std::function<void(TForm&)> SeeBlockWindow(BlockWindowSeen& seen) {
  return [&seen](TForm& form) {
    auto* w = dynamic_cast<TVC1Form_block_dat*>(&form);
    seen.window = w != nullptr;
    if (!w) return;
    TVC1Frame_motore* page = VC1Frame_motore(0);
    seen.hosted = page && page->GetParent() == w->Panel_block_dat;
    seen.blockPage = Vc1BlockPage != nullptr;
    if (Vc1BlockPage && Vc1BlockPage->PageSize) Vc1BlockPage->PageSize(0, &seen.pageSize);
    seen.width = w->Width();
    seen.height = w->Height();
    seen.groupHeight = w->GroupBox_block_dat->Height();
    seen.close = w->BitBtn_close->Caption();
    seen.title = UiTest::ShownWindowTitle(w);
    UiTest::Click(w->BitBtn_close);
  };
}

}  // namespace vc1frame
