/*
 * Binds six value rows to fields of drive image 0 and keeps them in step with it. The constructor
 * fixes each row's address, byte width and number form; LoadPage then shows the values, TextsPage
 * labels them, and PageRefresh syncs them after the base class has refreshed. The watch list names
 * the same six fields, so a new row needs an entry there as well.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Interp.h"

#include "core/Globvar.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = {{L"Interpolatore", L"Interpolation", L"Interpolation", L"插补器"}};

Vc1WatchList g_watch{Vc1Img(kInterpolationSubModeSelect), Vc1Img(kInterpolationDataRecordPosition),
                     Vc1Img(kInterpolationTimeUnits),     Vc1Img(kInterpolationTimeIndex),
                     Vc1Img(kPositionActualValue),        Vc1Img(kFollowingErrorActualValue)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Interp", MakePageFrame<TVC1Frame_CanDS402_Interp>, {&g_watch}};

// Points into image 0 whatever the view, so the rows of a frame built for another view are bound
// to the same data.
void* Live(const Vc1ImageField& f) { return _VC1.DriveImage[0] + f.offset; }

}  // namespace

TVC1Frame_CanDS402_Interp::TVC1Frame_CanDS402_Interp(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 395, 217) {
  GroupBox_DS402_Interpol = NewTitleGroup(Panel_frm, 16);
  using Form = Vc1ValueRows::Form;
  // The number after the address is the field's width in bytes and has to match the object, or the
  // row would take in its neighbours.
  values_.Add(this, GroupBox_DS402_Interpol, Live(kInterpolationDataRecordPosition), 4, Panel_ip_interp_position_srt,
              Panel_ip_interp_position_dat);
  // The time units are a count of 0..255, the index a signed power of ten.
  values_.Add(this, GroupBox_DS402_Interpol, Live(kInterpolationTimeUnits), 1, Panel_ip_time_units_srt,
              Panel_ip_time_units_dat, Form::Unsigned);
  // The default form is signed: a stored byte of 0xFD shows as -3, where the unsigned form would
  // give 253.
  values_.Add(this, GroupBox_DS402_Interpol, Live(kInterpolationTimeIndex), 1, Panel_ip_time_index_srt,
              Panel_ip_time_index_dat);
  values_.Add(this, GroupBox_DS402_Interpol, Live(kInterpolationSubModeSelect), 2,
              Panel_ip_interpol_mode_select_srt, Panel_ip_interpol_mode_select_dat);
  values_.Add(this, GroupBox_DS402_Interpol, Live(kPositionActualValue), 4, Panel_pos_mis_str, Panel_pos_mis_dat);
  values_.Add(this, GroupBox_DS402_Interpol, Live(kFollowingErrorActualValue), 4, Panel_pos_error_str,
              Panel_pos_error_dat);
}

void TVC1Frame_CanDS402_Interp::LoadPage() { values_.Show(); }

void TVC1Frame_CanDS402_Interp::TextsPage() {
  GroupBox_DS402_Interpol->Caption = Tx(kTitle);
  values_.Texts(ViewIndex);
}

void TVC1Frame_CanDS402_Interp::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (ViewIndex == 0) values_.Sync(*this);
}

namespace VC1Frm_CanDS402_Interp {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_CanDS402_Interp

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Interp, g_unit)
