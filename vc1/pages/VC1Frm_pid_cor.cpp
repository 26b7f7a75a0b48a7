/*
 * Describes the current regulator page as one table of rows, from which both the shared frame and
 * the poll list are built.
 */
#include "vc1/pages/VC1Frm_pid_cor.h"

namespace {

const FieldRowEditor kEditors[] = {
    PageLimitsRow(0, Vc1Fields::kCurrentKp.offset, 0, 1, 2000, 0),
    PageLimitsRow(1, Vc1Fields::kCurrentKi.offset, 0, 0, 2000, 0),
    PageLimitsRow(2, Vc1Fields::kCurrentKd.offset, 0, 0, 1000, 0),
};
// The count 3 has to match the number of rows in kEditors.
const FieldRowsLine kPage = {380, 200, 34, 15, kCurrentRegulatorTitle, 3, kEditors};

PageWatchList g_watch{kVc1PageLine, FieldRowsWatch(kEditors)};
Vc1PageUnit g_unit{"VC1Frm_pid_cor", MakePageFrame<TVC1Frame_pid_cor>, {&g_watch}};

}  // namespace

TVC1Frame_pid_cor::TVC1Frame_pid_cor(TComponent* owner, uint8_t view)
    : TCurrentGainsFrame(owner, view, kVc1PageLine, kPage) {}

VC1_PAGE_CALLBACKS(VC1Frm_pid_cor, g_unit)
