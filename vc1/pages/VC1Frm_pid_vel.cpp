/*
 * Describes the speed regulator page as a table of rows that supplies both the frame and the poll
 * list.
 */
#include "vc1/pages/VC1Frm_pid_vel.h"

#include "pages/ParameterTexts.h"

namespace {

// Kp has to stay first: MemoKp in the class is bound to Memos.at(0).
const FieldRowEditor kEditors[] = {
    PageLimitsRow(0, Vc1Fields::kSpeedKp.offset, 0, 1, 3000, 0),
    PageLimitsRow(1, Vc1Fields::kSpeedKi.offset, 0, 0, 3000, 0),
    PageLimitsRow(2, Vc1Fields::kSpeedKd.offset, 0, 0, 1000, 0),
};
const FieldRowsLine kPage = {380, 200, 34, 15, paramtext::kSpeedRegulator, 3, kEditors};

PageWatchList g_watch{kVc1PageLine, FieldRowsWatch(kEditors)};
Vc1PageUnit g_unit{"VC1Frm_pid_vel", MakePageFrame<TVC1Frame_pid_vel>, {&g_watch}};

}  // namespace

TVC1Frame_pid_vel::TVC1Frame_pid_vel(TComponent* owner, uint8_t view)
    : TFieldRowsFrame(owner, view, kVc1PageLine, kPage) {}

VC1_PAGE_CALLBACKS(VC1Frm_pid_vel, g_unit)
