// The VC1 block detail window: the parameter page of a control-diagram
// block, opened by a double click on the block and shown modally for the
// same view, with all its ordinary behaviour. Sized from the page (314 by
// 321 when the page does not say), the page instance destroyed when the
// window closes by any way. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/PageNode.h"
#include "platform/ui/Vcl.h"

class TVC1Form_block_dat : public TForm {
 public:
  explicit TVC1Form_block_dat(TComponent* AOwner);
  ~TVC1Form_block_dat() override;

  TPanel* Panel_block_dat;
  TPanel* Panel1;
  TGroupBox* GroupBox_block_dat;
  TBitBtn* BitBtn_close;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  // The hosted page's size as last answered (height, width, mode).
  PageSizeInfo SizeRecord{321, 314, 0};
};
extern TVC1Form_block_dat* VC1Form_block_dat;

// Opens `page` for the view in the block window, modally (the main frame's
// ShowBlockDialog service).
void Vc1OpenBlockPage(const PageNode* page, uint8_t view);
