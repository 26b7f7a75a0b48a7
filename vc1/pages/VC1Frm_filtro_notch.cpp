/*
 * Sets up the shared notch filter page for the VC1 drive. The unit watches the frequency, the
 * kRNotch word and the regulator flags. kNotch tells the shared frame where the flags and kRNotch
 * lie and which hook redraws the VC1 diagram, and CreateEditors adds the editor for the frequency.
 */
#include "vc1/pages/VC1Frm_filtro_notch.h"

#include "vc1/pages/Vc1PageParts.h"

namespace {

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kNotchFrequency), Vc1Img(Vc1Fields::kRNotch),
                     Vc1Img(Vc1Fields::kRegulatorFlags)};
Vc1PageUnit g_unit{"VC1Frm_filtro_notch", MakePageFrame<TVC1Frame_filtro_notch>, {&g_watch}};

// Nothing but PageState enables the bar.
const NotchFilterLine kNotch = {
    .flags = Vc1Fields::kRegulatorFlags.offset,
    .r = Vc1Fields::kRNotch.offset,
    .enableFirst = true,
    .barEnabledAtStart = false,
    .redrawDiagram = Vc1DrawPageDiagram,
    .redrawFromDrive = false,
};

}  // namespace

TVC1Frame_filtro_notch::TVC1Frame_filtro_notch(TComponent* owner, uint8_t view)
    : TNotchFilterFrame(owner, view, kVc1PageLine, kNotch) {}

void TVC1Frame_filtro_notch::CreateEditors() {
  // Five digits: what a drive's 16-bit field can hold, beyond the limits.
  MemoFrequency = AddEditor<uint16_t>(FlowPanel_freq_notch, Field<uint16_t>(Vc1Fields::kNotchFrequency.offset), 400, 2,
                                      0, 50);
}

VC1_PAGE_CALLBACKS(VC1Frm_filtro_notch, g_unit)
