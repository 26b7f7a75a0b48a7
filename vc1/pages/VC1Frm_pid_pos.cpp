/*
 * Describes the position regulator page by a single gain row, which feeds both the field-rows
 * frame and the poll list.
 */
#include "vc1/pages/VC1Frm_pid_pos.h"

#include "pages/ParameterTexts.h"

namespace {

const FieldRowEditor kEditors[] = {PageLimitsRow(0, Vc1Fields::kPositionKp.offset, 0, 0, 4000, 0)};
// The count 1 must follow kEditors if rows are added.
const FieldRowsLine kPage = {380, 120, 34, 15, paramtext::kPositionRegulator, 1, kEditors};

PageWatchList g_watch{kVc1PageLine, FieldRowsWatch(kEditors)};
Vc1PageUnit g_unit{"VC1Frm_pid_pos", MakePageFrame<TVC1Frame_pid_pos>, {&g_watch}};

}  // namespace

TVC1Frame_pid_pos::TVC1Frame_pid_pos(TComponent* owner, uint8_t view)
    : TFieldRowsFrame(owner, view, kVc1PageLine, kPage) {}

VC1_PAGE_CALLBACKS(VC1Frm_pid_pos, g_unit)
