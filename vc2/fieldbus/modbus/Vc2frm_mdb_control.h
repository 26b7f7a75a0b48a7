// Modbus control type page ("ModBus > Tipo Controllo"): the control type of
// a drive commanded over Modbus or EtherNet/IP (image 6404) in the type
// bar, and the control block diagram of that type below it (the shared
// control type parts on the Modbus host kind). The page polls the type and
// the five fields the diagrams' blocks depend on, and follows a change the
// drive makes while it follows its bus. A choice also relabels the Modbus
// inputs page and lays out the Modbus remote band.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2ControlTypeParts.h"

class TVC2Frame_mdb_control : public TPageFrame, public Vc2ControlTypeParts {
 public:
  TVC2Frame_mdb_control(TComponent* owner, uint8_t view);
  // Leaving the page over a block restores the cursor the diagram changed.
  ~TVC2Frame_mdb_control() override;

  void ComboBox_type_controlChange(TObject*) { TypeComboChange(); }
  void ScrollBox_BlockResize(TObject*) { TypeBoxResize(); }
  void Image_block_controlClick(TObject*) { TypeImageClick(); }
  void Image_block_controlDblClick(TObject*) { TypeImageDblClick(); }
  void Image_block_controlMouseMove(TObject*, TShiftState, int x, int y) { TypeImageMouseMove(x, y); }

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  void PageExtent(int& height, int& width) const override;

  // The diagram fields as last taken from the drive (1592, 1594, 1590,
  // 5364, 1360).
  uint16_t DiagramLastSeen[5] = {0, 0, 0, 0, 0};
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_control, TVC2Frame_mdb_control, VC2Frame_mdb_control)
