/*
 * Builds the label and value rows for three live values of the winding line and looks up the names
 * the winder pages share. AddWinderRadiusRows creates the panels, stores them in the struct and
 * registers their live displays with the page. ShowWinderRadiusLabels writes through those stored
 * pointers, so it can run only after the rows exist.
 */
#include "vc2/machine/Vc2WinderParts.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

const LangText4 kWinderRoleNames[3] = {{{L"Avvolgitore", L"Winder", L"Enrouleur", L"收卷机"}},
                                        {{L"Svolgitore", L"Unwinder", L"Dérouleur", L"放卷机"}},
                                        {{L"Guidafilo", L"Wire-guide", L"Guide-fil", L"导丝器"}}};
const LangText4 kWinderWireGuideModes[2] = {{{L"Continuo", L"Continuous", L"Continu", L"连续"}},
                                             {{L"Modo step", L"Step mode", L"Mode pas à pas", L"步进模式"}}};

const wchar_t* WinderRoleText(uint16_t role) { return PageTableText(kWinderRoleNames, role); }

namespace {
constexpr int kRadiusRow = 28;
}  // namespace

void WinderRadiusRows::AddWinderRadiusRows(TPageFrame& page, TWinControl* parent, int left, int top, int width) {
  Panel_avvol_svolg_dat = new TPanel(&page);
  Panel_avvol_svolg_dat->Parent = parent;
  Panel_avvol_svolg_dat->SetBounds(left, top, width, 3 * kRadiusRow + 4);
  Panel_avvol_svolg_dat->BevelOuter = bvNone;
  Panel_avvol_svolg_dat->Caption = L"";
  // Addresses of the members, so that the loop below fills them in: the first column gets the
  // label row, the second the value panel inside that row.
  TPanel** rows[3][2] = {{&Panel_AvvolgitoreRaggio_str, &Panel_AvvolgitoreRaggio_dat},
                         {&Panel_SvolgitoreRaggio_str, &Panel_SvolgitoreRaggio_dat},
                         {&Panel_vel_enc_linea_mms_str, &Panel_vel_enc_linea_mms_dat}};
  for (int i = 0; i < 3; ++i) {
    TPanel* str = page.NewRowPanel(Panel_avvol_svolg_dat, kRadiusRow);
    // The rows are placed by hand: at 28 pixels a row the third starts at 56 and ends at 84,
    // within the host's 3 * 28 + 4 = 88.
    str->Align = alNone;
    str->SetBounds(0, i * kRadiusRow, width, kRadiusRow);
    *rows[i][0] = str;
    *rows[i][1] = NewValuePanel(&page, str, 90);
  }
  using namespace Vc2Fields;
  page.AddLiveDisplay(Panel_AvvolgitoreRaggio_dat, PageLive(kWinderRadius), PageShow::ScaledUnsigned, 10, 1, true);
  page.AddLiveDisplay(Panel_SvolgitoreRaggio_dat, PageLive(kUnwinderRadius), PageShow::ScaledUnsigned, 10, 1, true);
  page.AddLiveDisplay(Panel_vel_enc_linea_mms_dat, PageLive(kWinderLineSpeed), PageShow::Scaled, 1000, 3, true);
}

void WinderRadiusRows::ShowWinderRadiusLabels(uint8_t view) {
  using namespace Vc2Fields;
  ShowParamLabel(_VC2.Live.Bytes + kWinderRadius.offset, Panel_AvvolgitoreRaggio_str, view);
  ShowParamLabel(_VC2.Live.Bytes + kUnwinderRadius.offset, Panel_SvolgitoreRaggio_str, view);
  ShowParamLabel(_VC2.Live.Bytes + kWinderLineSpeed.offset, Panel_vel_enc_linea_mms_str, view);
}
