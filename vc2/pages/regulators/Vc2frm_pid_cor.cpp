/*
 * Sets up the shared current-gains page for the VC2 drive: kEditors gives each gain its row and
 * g_watch polls the same three fields, so a gain added to one has to be added to the other.
 */
#include "vc2/pages/regulators/Vc2frm_pid_cor.h"

namespace {

const FieldRowEditor kEditors[] = {
    DictFieldRow(0, Vc2Fields::kCurrentKp, 0),
    DictFieldRow(1, Vc2Fields::kCurrentKi, 0),
    DictFieldRow(2, Vc2Fields::kCurrentKd, 0),
};
const FieldRowsLine kPage = {380, 321, 34, 13, kCurrentRegulatorTitle, 3, kEditors};

Vc2WatchList g_watch{PageImg(Vc2Fields::kCurrentKp), PageImg(Vc2Fields::kCurrentKi), PageImg(Vc2Fields::kCurrentKd)};
PageUnit g_unit{"Vc2frm_pid_cor", MakePageFrame<TVC2Frame_pid_cor>, {&g_watch}};

}  // namespace

TVC2Frame_pid_cor::TVC2Frame_pid_cor(TComponent* owner, uint8_t view)
    : TCurrentGainsFrame(owner, view, kVc2PageLine, kPage) {}

PAGE_UNIT_CALLBACKS(Vc2frm_pid_cor, g_unit)
