/*
 * Supplies the shared notch filter page with VC2 offsets, layout choices and the diagram redraw,
 * and leaves the behaviour to the base class. The R coefficient is handed over as an offset in
 * kNotch, so CreateEditors makes the frequency editor alone and stores it in the inherited
 * MemoFrequency.
 */
#include "vc2/pages/regulators/Vc2frm_filtro_notch.h"

#include "vc2/main/Vc2ControlDiagrams.h"

namespace {

Vc2WatchList g_watch{PageImg(Vc2Fields::kNotchFrequency), PageImg(Vc2Fields::kRNotch), PageImg(Vc2Fields::kDriveFlag1)};
PageUnit g_unit{"Vc2frm_filtro_notch", MakePageFrame<TVC2Frame_filtro_notch>, {&g_watch}};

const NotchFilterLine kNotch = {
    .flags = Vc2Fields::kDriveFlag1.offset,
    .r = Vc2Fields::kRNotch.offset,
    .enableFirst = false,
    .barEnabledAtStart = true,
    .redrawDiagram = RedrawControlBlockDiagram,
    .redrawFromDrive = true,
};

}  // namespace

TVC2Frame_filtro_notch::TVC2Frame_filtro_notch(TComponent* owner, uint8_t view)
    : TNotchFilterFrame(owner, view, kVc2PageLine, kNotch) {}

void TVC2Frame_filtro_notch::CreateEditors() {
  // Five digits: what a drive's 16-bit field can hold, beyond the limits.
  MemoFrequency = AddEditor<uint16_t>(FlowPanel_freq_notch, Vc2Fields::kNotchFrequency, 50);
}

PAGE_UNIT_CALLBACKS(Vc2frm_filtro_notch, g_unit)
