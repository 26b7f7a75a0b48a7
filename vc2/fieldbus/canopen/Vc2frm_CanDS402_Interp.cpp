/*
 * Shows four interpolation settings and two live position values as read-only rows. The
 * constructor builds the rows and binds the two live ones, and CreateEditors then attaches an
 * ImageValue to each of the four setting panels. On load an ImageValue draws the view's image, and
 * on refresh it copies a changed drive value into that image and redraws. TextsPage labels the
 * rows by parameter address.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Interp.h"

#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtTitle = {{L"Interpolatore", L"Interpolation", L"Interpolation", L"插补"}};

Vc2WatchList g_watch{PageImg(kInterpolModeSelect),      PageImg(kInterpolPosition), PageImg(kInterpolTimeUnits),
                     PageImg(kInterpolationTimeIndex), PageLive(kMeasPosition),    PageLive(kPositionError)};
PageUnit g_unit{"Vc2frm_CanDS402_Interp", MakePageFrame<TVC2Frame_CanDS402_Interp>, {&g_watch}};

constexpr int kRow = 30;

// A read-only panel of an image field of the frame's view in decimal. View
// 1 shows the offline copy; view 0 follows the drive whenever the link is
// in normal communication (these values are never edited here) and keeps
// its last text otherwise.
class ImageValue : public PageBoundControl {
 public:
  // Keeps only the field's offset, size and signedness, so the data address is worked out anew
  // from the frame's image at each use.
  ImageValue(TPageFrame* frame, TPanel* panel, const DictImageField& f)
      // Types I8, I16 and I32 are signed.
      : frame_(frame), panel_(panel), offset_(f.offset), size_(f.size), signed_(f.type >= 2 && f.type <= 4) {}
  void Load() override { Draw(); }
  // Takes the drive's value over into the image, so the image and the panel stay in step.
  void Refresh(const PageRefreshGate& gate) override {
    if (!gate.linkNormal || frame_->ViewIndex != 0) return;
    uint8_t* shown = frame_->Image() + offset_;
    const void* rb = frame_->ReadBack(shown);
    // Without a read-back value the panel keeps its text. Equal bytes end here too, so the caption
    // is set only when the value has changed.
    if (!rb || std::memcmp(rb, shown, size_) == 0) return;
    std::memcpy(shown, rb, size_);
    Draw();
  }

 private:
  // Widens the raw bytes to 64 bits so that one conversion serves signed and unsigned fields: the
  // bytes FF FF give -1 for a signed 16-bit field and 65535 for an unsigned one. A size other than
  // 1, 2 or 4 would show 0.
  void Draw() {
    const uint8_t* p = frame_->Image() + offset_;
    int64_t v = 0;
    if (size_ == 1) v = signed_ ? int64_t{static_cast<int8_t>(p[0])} : int64_t{p[0]};
    if (size_ == 2) {
      uint16_t u;
      // Copied rather than read through a cast pointer, because the field's offset need not suit
      // the alignment of a wider type.
      std::memcpy(&u, p, 2);
      v = signed_ ? int64_t{static_cast<int16_t>(u)} : int64_t{u};
    }
    if (size_ == 4) {
      uint32_t u;
      std::memcpy(&u, p, 4);
      v = signed_ ? int64_t{static_cast<int32_t>(u)} : int64_t{u};
    }
    panel_->Caption = std::to_wstring(v);
  }
  TPageFrame* frame_;
  TPanel* panel_;
  uint32_t offset_;
  uint8_t size_;
  bool signed_;
};

}  // namespace

TVC2Frame_CanDS402_Interp::TVC2Frame_CanDS402_Interp(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 460, 260, kVc2PageLine) {
  GroupBox_DS402_Interpol = NewTitleGroup(Panel_frm, 16);
  TWinControl* g = GroupBox_DS402_Interpol;
  Panel_ip_interpol_mode_select_srt = Vc2NewValueRow(this, g, kRow, Panel_ip_interpol_mode_select_dat);
  Panel_ip_time_index_srt = Vc2NewValueRow(this, g, kRow, Panel_ip_time_index_dat);
  Panel_ip_time_units_srt = Vc2NewValueRow(this, g, kRow, Panel_ip_time_units_dat);
  Panel_ip_interp_position_srt = Vc2NewValueRow(this, g, kRow, Panel_ip_interp_position_dat);
  Panel_pos_mis_str = Vc2NewValueRow(this, g, kRow, Panel_pos_mis_dat);
  Panel_pos_error_str = Vc2NewValueRow(this, g, kRow, Panel_pos_error_dat);
  // The live rows are bound here and not in CreateEditors, since they have no field in the image.
  AddLiveDisplay(Panel_pos_mis_dat, PageLive(kMeasPosition), PageShow::Signed);
  AddLiveDisplay(Panel_pos_error_dat, PageLive(kPositionError), PageShow::Signed);
}

void TVC2Frame_CanDS402_Interp::CreateEditors() {
  AddControl(std::make_unique<ImageValue>(this, Panel_ip_interpol_mode_select_dat, kInterpolModeSelect));
  AddControl(std::make_unique<ImageValue>(this, Panel_ip_time_index_dat, kInterpolationTimeIndex));
  AddControl(std::make_unique<ImageValue>(this, Panel_ip_time_units_dat, kInterpolTimeUnits));
  AddControl(std::make_unique<ImageValue>(this, Panel_ip_interp_position_dat, kInterpolPosition));
}

void TVC2Frame_CanDS402_Interp::TextsPage() {
  const uint8_t v = ViewIndex;
  GroupBox_DS402_Interpol->Caption = Tx(kTxtTitle);
  ShowParamLabel(Field<uint8_t>(kInterpolModeSelect), Panel_ip_interpol_mode_select_srt, v);
  ShowParamLabel(Field<uint8_t>(kInterpolationTimeIndex), Panel_ip_time_index_srt, v);
  ShowParamLabel(Field<uint8_t>(kInterpolTimeUnits), Panel_ip_time_units_srt, v);
  ShowParamLabel(Field<uint8_t>(kInterpolPosition), Panel_ip_interp_position_srt, v);
  // Live values are labelled by their address in the live buffer, while the settings above use
  // their address in the image.
  ShowParamLabel(_VC2.Live.Bytes + kMeasPosition.offset, Panel_pos_mis_str, v);
  ShowParamLabel(_VC2.Live.Bytes + kPositionError.offset, Panel_pos_error_str, v);
}

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Interp, g_unit)
