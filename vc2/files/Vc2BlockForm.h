// The block page window: a parameter page opened from a block of the VC2
// control diagrams, shown modally with all its ordinary behaviour. The
// window loads the page when shown, follows the page's size every 100 ms
// and destroys the page instance of the view when it closes; the page the
// main frame (or the offline window) showed for that view is then built
// there again, so its page area is not left empty.
//
// The hosted page is Vc2FrameState.BlockDialogPage (set by the diagram,
// cleared when the window closes). User-interface thread only.
#pragma once
#include <cstdint>

#include "core/PageNode.h"
#include "platform/ui/Vcl.h"

class TVC2Form_block_dat : public TForm {
 public:
  explicit TVC2Form_block_dat(TComponent* AOwner);
  ~TVC2Form_block_dat() override;

  TPanel* Panel_block_dat;
  TPanel* GridPanel_close;
  TBitBtn* BitBtn_close;
  TTimer* Timer_chk;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer_chkTimer(TObject* Sender);

  // The page's size as last answered (height, width, kind).
  PageSizeInfo SizeRecord{321, 314, 0};
};
extern TVC2Form_block_dat* VC2Form_block_dat;

// Opens `page` (already in Vc2FrameState.BlockDialogPage) for the view in
// the block window, modally.
void Vc2OpenBlockPage(const PageNode* page, uint8_t view);
// Fills the frame's block-window service.
void Vc2InstallBlockWindow();
