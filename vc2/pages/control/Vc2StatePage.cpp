/*
 * Gives the shared state page the VC2 line's word sources and an online test that needs both a
 * running link and its link-up flag.
 */
#include "vc2/pages/control/Vc2StatePage.h"

#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"
#include "vc2/main/logic/Vc2BusStates.h"

bool Vc2StatePageOnline() { return DrvLink().LinkState.load() == kLinkRunning && LinkFlagTest(0, LF0_LINK_UP); }

constinit const StatePageLine kVc2StatePageLine{&kVc2PageLine, &Vc2ReportedStatusWord, &Vc2ReportedControlWord,
                                                &Vc2StatePageOnline};
