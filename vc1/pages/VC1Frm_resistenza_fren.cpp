/*
 * Describes the braking resistor page as a table of rows, used for the shared frame's layout and
 * for the poll list alike.
 */
#include "vc1/pages/VC1Frm_resistenza_fren.h"

namespace {

// The resistance at the top, the overload time at the bottom.
const FieldRowEditor kEditors[] = {
    PageLimitsRow(0, Vc1Fields::kBrakingResistor.offset, 0, 10, 10000, 60),
    PageLimitsRow(1, Vc1Fields::kBrakingNominalPower.offset, 0, 30, 10000, 60),
    PageLimitsRow(2, Vc1Fields::kBrakingOverloadTime.offset, 0, 1, 255, 60),
};
const FieldRowsLine kPage = {400, 200, 34, 15, kBrakingResistorTitle, 3, kEditors};

PageWatchList g_watch{kVc1PageLine, FieldRowsWatch(kEditors)};
Vc1PageUnit g_unit{"VC1Frm_resistenza_fren", MakePageFrame<TVC1Frame_resistenza_fren>, {&g_watch}};

}  // namespace

// The three indexes are positions in kEditors, so reordering the rows there means changing them
// here as well.
TVC1Frame_resistenza_fren::TVC1Frame_resistenza_fren(TComponent* owner, uint8_t view)
    : TBrakingResistorFrame(owner, view, kVc1PageLine, kPage, {.resistance = 0, .power = 1, .overloadTime = 2}) {}

VC1_PAGE_CALLBACKS(VC1Frm_resistenza_fren, g_unit)
