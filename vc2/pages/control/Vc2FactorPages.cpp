// The VC2 factor pages.
#include "vc2/pages/control/Vc2FactorPages.h"

#include "core/Messaggi.h"
#include "vc2/main/Vc2PageFrame.h"

namespace {

// The result window through the frame's services; the page shown again
// after new factors.
void ShowTool(uint8_t view, FactorToolKind kind) {
  // The service is a callable that may be unset, so it is tested before the configuration is
  // built; with none, the user gets a message and no window opens.
  if (!g_Vc2PageServices.ShowFactorTool) {
    ShowFunctionNotAvailable();
    return;
  }
  // The tool receives a plain function and not the frame. The page is looked up by view when the
  // tool calls back, so it may have been closed or replaced by then.
  FactorToolConfig c;
  c.kind = kind;
  c.reloadPage = &Vc2ReloadFactorPage;
  g_Vc2PageServices.ShowFactorTool(view, c);
}

// Six factors, then the two words that kVc2ModbusFactorPage names for its polarity bits. Another
// polarity field there needs its entry here too.
Vc2WatchList g_mdbList{PageImg(Vc2Fields::kPosFactorNum),    PageImg(Vc2Fields::kPosFactorFeed),
                       PageImg(Vc2Fields::kVelEncFactorNum), PageImg(Vc2Fields::kVelEncFactorDiv),
                       PageImg(Vc2Fields::kAccelFactorNum),  PageImg(Vc2Fields::kAccelFactorDiv),
                       PageImg(Vc2Fields::kPositionFlag1),   PageImg(Vc2Fields::kReverseSpeed_6406)};
// One entry fewer than the Modbus list, because both polarity bits sit in the single field
// kPolarity.
Vc2WatchList g_canList{PageImg(Vc2Fields::kPosFactorNum),    PageImg(Vc2Fields::kPosFactorFeed),
                       PageImg(Vc2Fields::kVelEncFactorNum), PageImg(Vc2Fields::kVelEncFactorDiv),
                       PageImg(Vc2Fields::kAccelFactorNum),  PageImg(Vc2Fields::kAccelFactorDiv),
                       PageImg(Vc2Fields::kPolarity)};
Vc2WatchList g_prfListA{PageImg(Vc2Fields::kPosFactorNum),      PageImg(Vc2Fields::kPosFactorFeed),
                        PageImg(Vc2Fields::kVelEncFactorNum),   PageImg(Vc2Fields::kVelEncFactorDiv),
                        PageImg(Vc2Fields::kAccelFactorNum),    PageImg(Vc2Fields::kAccelFactorDiv),
                        PageImg(Vc2Fields::kReverseSpeed_7376), PageImg(Vc2Fields::kPositionFlag1)};
// The six factors of g_prfListA without its last two entries, the polarity words, so a bus that
// lacks those can still have its factors read.
Vc2WatchList g_prfListB{PageImg(Vc2Fields::kPosFactorNum),    PageImg(Vc2Fields::kPosFactorFeed),
                        PageImg(Vc2Fields::kVelEncFactorNum), PageImg(Vc2Fields::kVelEncFactorDiv),
                        PageImg(Vc2Fields::kAccelFactorNum),  PageImg(Vc2Fields::kAccelFactorDiv)};

}  // namespace

// The initialiser is positional: the six offsets run position, velocity, acceleration, two each,
// in the same order as the watch lists above.
const FactorPageFields kVc2FactorPageFields{&kVc2PageLine,
                                            {Vc2Fields::kPosFactorNum.offset, Vc2Fields::kPosFactorFeed.offset,
                                             Vc2Fields::kVelEncFactorNum.offset, Vc2Fields::kVelEncFactorDiv.offset,
                                             Vc2Fields::kAccelFactorNum.offset, Vc2Fields::kAccelFactorDiv.offset},
                                            Vc2Fields::kTypeMotor.offset,
                                            Vc2Fields::kPolePitch.offset,
                                            false,
                                            &ShowTool,
                                            Vc2Fields::kControlSource.offset,
                                            true};

const FactorPageConfig kVc2ModbusFactorPage{FactorToolKind::Modbus,
                                            {Vc2Fields::kPositionFlag1.offset, 2, 0},
                                            {Vc2Fields::kReverseSpeed_6406.offset, 2, 0},
                                            {&g_mdbList, nullptr},
                                            &kVc2FactorPageFields};
// Both polarity entries share one offset and differ in the last number, the bit: 7 is mask 0x80
// and 6 is mask 0x40, so a byte of 0xC0 has both set.
const FactorPageConfig kVc2Cia402FactorPage{FactorToolKind::Cia402,
                                            {Vc2Fields::kPolarity.offset, 1, 7},
                                            {Vc2Fields::kPolarity.offset, 1, 6},
                                            {&g_canList, nullptr},
                                            &kVc2FactorPageFields};
// The only page with two lists; the others leave the second place null.
const FactorPageConfig kVc2ProfidriveFactorPage{FactorToolKind::Profidrive,
                                                {Vc2Fields::kPositionFlag1.offset, 2, 0},
                                                {Vc2Fields::kReverseSpeed_7376.offset, 2, 0},
                                                {&g_prfListA, &g_prfListB},
                                                &kVc2FactorPageFields};

namespace {
const PageUnit::Options kOptsTextsFirst{true, false, 3};
const PageUnit::Options kOptsCia{false, true, 3};
// The configuration is a template argument, so each unit gets a frame factory of its own. The
// lists named here are the same as in that configuration, and a change to one has to be carried to
// the other.
PageUnit g_mdbUnit{"Vc2frm_mdb_factor", MakeFactorFrame<kVc2ModbusFactorPage>, {&g_mdbList}, kOptsTextsFirst};
PageUnit g_canUnit{"Vc2frm_CanDS402_Factor", MakeFactorFrame<kVc2Cia402FactorPage>, {&g_canList}, kOptsCia};
PageUnit g_prfUnit{
    "Vc2frm_PrfDrv_factor", MakeFactorFrame<kVc2ProfidriveFactorPage>, {&g_prfListA, &g_prfListB}, kOptsTextsFirst};
}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_factor, g_mdbUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Factor, g_canUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_PrfDrv_factor, g_prfUnit)

TFactorPageFrame* Vc2FactorPageOf(uint8_t view) {
  // The units are asked in this order and the first with a frame for the view wins. The cast is
  // unchecked: it holds because these three units build their frames with MakeFactorFrame, so a
  // unit with another frame type must not join this loop.
  for (PageUnit* u : {&g_mdbUnit, &g_canUnit, &g_prfUnit})
    if (TPageFrame* f = u->Instance(view)) return static_cast<TFactorPageFrame*>(f);
  return nullptr;
}

void Vc2ReloadFactorPage(uint8_t view) {
  TFactorPageFrame* f = Vc2FactorPageOf(view);
  // The reload goes through the unit that owns the frame, so this one function serves all three
  // pages.
  if (f && f->Unit()) f->Unit()->PageLoad(view);
}
