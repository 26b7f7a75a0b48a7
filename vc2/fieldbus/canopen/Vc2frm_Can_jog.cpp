/*
 * Registers the CANopen jog page as a page unit with one watch list of four jog fields, all taken
 * from the parameter image.
 */
#include "vc2/fieldbus/canopen/Vc2frm_Can_jog.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kJogSpeed_1328), PageImg(kJog2), PageImg(kJogAccel), PageImg(kJogDecel)};
PageUnit g_unit{"Vc2frm_Can_jog",
                   MakePageFrame<TVC2Frame_Can_jog>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_Can_jog, g_unit)
