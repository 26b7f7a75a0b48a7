// The electronic gearbox pages (electric axis: the drive follows a master
// encoder through a ratio), one family for the Modbus configuration
// (vc2/fieldbus/modbus/Vc2frm_mdb_gearbox.h, also shown under I/O,
// EtherNet/IP and Profidrive) and the CiA 402 one
// (vc2/fieldbus/canopen/Vc2frm_CanDS402_GearBox.h): the gearbox page
// (ratio, master-encoder input, position-reached window, phase shift,
// measured master count), the engage page and the disengage page over the
// gearbox block of the DriveImage (1456..1708).
//
// The two configurations differ in: the position-reached window (Modbus
// only), the CiA 402 live position and following error on the gearbox
// page, the phase-shift group caption, and the disengage page's flag-word
// panel (Modbus only). Editors and combos follow the drive only when the
// refresh gate allows parameters; the live panels follow whenever the link
// is in normal communication, keep their last value when it drops and show
// "-----" in the offline view only.
//
// Also the small layout and live-value helpers the electronic-cam pages
// share with these. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/DictFields.h"
#include "pages/GearboxRows.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

// ---- helpers of the gearbox and cam pages ------------------------------------------

// A stacked row (caption at its left) with a drop-down combo at its right
// and, when flagWidth > 0, a flag panel at its right end.
TPanel* Vc2MotionComboRow(TPageFrame* f, TWinControl* parent, int comboWidth, int flagWidth, TComboBox*& combo,
                          TPanel** flag = nullptr);
// A stacked row (caption at its left) with a read-only value panel at its
// right end.
TPanel* Vc2MotionValueRow(TPageFrame* f, TWinControl* parent, int valueWidth, TPanel*& value);
// A page control stacked below the parent's rows, and a sheet of it whose
// tab is shown or hidden (sheets chosen by a field's value).
TPageControl* Vc2MotionPageControl(TPageFrame* f, TWinControl* parent, int height);
TTabSheet* Vc2MotionSheet(TPageFrame* f, TPageControl* pageControl, bool tabVisible);
// The shown copy of a live value in the frame's line.
void* Vc2LiveShown(const TPageFrame* f, const DictLiveField& field);
// The received copy := the shown one, so that only a later reply counts as
// a change (view-0 load).
void Vc2SeedLive(const TPageFrame* f, const DictLiveField& field);
// A signed live value on view 0: the shown copy in decimal; view 1 "-----".
void Vc2ShowLiveSigned(const TPageFrame* f, const DictLiveField& field, TControl* panel);
// The read-back value of a live value taken into its shown copy and drawn
// when it changed (4-byte signed).
void Vc2SyncLiveSigned(const TPageFrame* f, const DictLiveField& field, TControl* panel);

// ---- the family -------------------------------------------------------------------

// Type items of the engage and disengage combos.
extern const LangText4 kVc2GearboxTypeItems[3];
// "Phase Shift Pos/Vel": the phase-shift group of the Modbus gearbox and cam pages.
extern const LangText4 kVc2PhaseShiftPosVel;
extern const LangText4 kVc2AbsoluteItem;
extern const LangText4 kVc2RelativeItem;

// A page of the family: the line's lists are polled as their first item's
// bus gives.
class TVC2GearboxPage : public TPageFrame {
 public:
  TVC2GearboxPage(TComponent* owner, uint8_t view, int width, int height, GearboxBus bus, unsigned page);
  const GearboxBus Bus;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
};

class TVC2GearboxFrame : public TVC2GearboxPage, public GearboxMainRows {
 public:
  TVC2GearboxFrame(TComponent* owner, uint8_t view, GearboxBus bus);
  PageBitsCombo* EncoderType = nullptr;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
};

// The VC2 line of the engaging and disengaging pages (pages/GearboxRows.h):
// the same fields under both configurations, with the dictionary's limits.
using Vc2GearboxLine = GearboxLineOf<TVC2GearboxPage>;
GEARBOX_LINE_DECLARED(TVC2GearboxPage);
using TVC2GearboxEngageFrame = TGearboxStepFrameOf<TVC2GearboxPage, GearboxEngageRows>;
using TVC2GearboxDisengageFrame = TGearboxStepFrameOf<TVC2GearboxPage, GearboxDisengageRows>;

// A member of the family for one configuration (the frame class of a unit).
template <class Page, GearboxBus kBus>
using TVC2GearboxFrameOf = GearboxFrameOf<Page, kBus>;
