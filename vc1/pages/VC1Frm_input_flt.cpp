/*
 * Shows one filter time for each digital input. The constructor makes the rows with the shared
 * helper, and CreateEditors then puts an editor into each row's panel, so the rows must exist
 * first. kFilter ties row i to its image field.
 */
#include "vc1/pages/VC1Frm_input_flt.h"

#include "pages/InputFilterRows.h"

namespace {

constexpr Vc1ImageField kFilter[TVC1Frame_input_flt::kInputs] = {
    Vc1Fields::kFilterTimeInput0, Vc1Fields::kFilterTimeInput1, Vc1Fields::kFilterTimeInput2,
    Vc1Fields::kFilterTimeInput3, Vc1Fields::kFilterTimeInput4, Vc1Fields::kFilterTimeInput5};
constexpr int kWidth = 459;

// The entries are written out one by one, so a change of kInputs needs a matching change here.
Vc1WatchList g_watch{Vc1Img(kFilter[0]), Vc1Img(kFilter[1]), Vc1Img(kFilter[2]),
                     Vc1Img(kFilter[3]), Vc1Img(kFilter[4]), Vc1Img(kFilter[5])};
Vc1PageUnit g_unit{"VC1Frm_input_flt", MakePageFrame<TVC1Frame_input_flt>, {&g_watch}};

}  // namespace

TVC1Frame_input_flt::TVC1Frame_input_flt(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, kWidth, kInputFilterFirstRowTop + kInputs * kInputFilterRowHeight + 15) {
  MakeInputFilterRows(*this, GroupBox_input_digitali, Panel_In, Panel_InLabel, FlowPanel_input_flt_timer, kInputs);
}

void TVC1Frame_input_flt::CreateEditors() {
  for (int i = 0; i < kInputs; ++i)
    MemoTimer[i] = AddEditor<uint16_t>(FlowPanel_input_flt_timer[i], kFilter[i], 1, 0, 60000, 70);
}

void TVC1Frame_input_flt::TextsPage() { GroupBox_input_digitali->Caption = Tx(kInputFilterTitle); }

VC1_PAGE_CALLBACKS(VC1Frm_input_flt, g_unit)
