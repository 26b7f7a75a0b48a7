#include "vc1/pages/VC1Frm_limiti.h"

namespace {

// The current limit above the speed limit.
const FieldRowEditor kEditors[] = {
    PageLimitsRow(0, Vc1Fields::kCurrentLimit.offset, 1, 0, 3000, 70),
    PageLimitsRow(1, Vc1Fields::kSpeedLimit.offset, 0, 0, 20000, 70),
};
const FieldRowsLine kPage = {392, 160, 36, 15, {{L"Limiti", L"Limit", L"Limites", L"限制值"}}, 2, kEditors};

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kSpeedLimit), Vc1Img(Vc1Fields::kCurrentLimit)};
Vc1PageUnit g_unit{"VC1Frm_limiti", MakePageFrame<TVC1Frame_limiti>, {&g_watch}};

}  // namespace

TVC1Frame_limiti::TVC1Frame_limiti(TComponent* owner, uint8_t view) : TFieldRowsFrame(owner, view, kVc1PageLine, kPage) {}

// The speed limit's unit follows the motor type of the view (rpm or mm/s).
void TVC1Frame_limiti::LoadPage() { MemoSpeedLimit->ShowCaption(ViewIndex); }

namespace VC1Frm_limiti {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_limiti

VC1_PAGE_CALLBACKS(VC1Frm_limiti, g_unit)
