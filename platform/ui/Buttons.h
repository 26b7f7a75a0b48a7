// Bit buttons (buttons with a glyph) and speed buttons (flat tool-bar
// buttons that can stay down, alone or in groups), and the glyph both
// show alike (TButtonGlyph).
#pragma once
#include <memory>

#include "platform/ui/StdCtrls.h"

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using TNumGlyphs = int;

// The glyph of a bit or speed button: the picture, how many images it
// holds side by side, where it stands beside the caption and the gaps.
// The button's widget shows it (GlyphBridge).
class TButtonGlyph {
 public:
  // The glyph (its lower-left pixel's colour is transparent); with
  // NumGlyphs > 1 the first Width/NumGlyphs pixels are shown.
  // Handing out the glyph schedules a repaint that picks up changes.
  TBitmap* GetGlyph() const;
  FVS_READ_PROPERTY(TButtonGlyph, TBitmap*, Glyph);
  FVS_FIELD_PROPERTY(TButtonGlyph, int, NumGlyphs, numGlyphs_);
  FVS_FIELD_PROPERTY(TButtonGlyph, TButtonLayout, Layout, layout_);
  int Spacing = 4;
  int Margin = -1;

 protected:
  TButtonGlyph();
  ~TButtonGlyph();
  // The button's widget (null before it is made).
  virtual QWidget* GlyphWidget() const = 0;

 private:
  friend class GlyphBridge;
  std::unique_ptr<TBitmap> glyph_;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
};

class TBitBtn : public TButton, public TButtonGlyph {
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  // Sets caption, glyph-less look, ModalResult, Default/Cancel as VCL does.
  FVS_FIELD_PROPERTY(TBitBtn, TBitBtnKind, Kind, kind_);
  // bkClose closes the form; otherwise as TButton.
  void Click() override;

 protected:
  QWidget* GlyphWidget() const override { return widget_; }

 private:
  TBitBtnKind kind_ = bkCustom;
};

class TSpeedButton : public TGraphicControl, public TButtonGlyph {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;
  FVS_FIELD_PROPERTY(TSpeedButton, int, GroupIndex, groupIndex_);
  // Shared by the whole group, as in VCL.
  FVS_FIELD_PROPERTY(TSpeedButton, bool, AllowAllUp, allowAllUp_);
  // Only with a GroupIndex; a down button of a group that does not allow
  // all up stays down. Going down raises the others of the group.
  FVS_FIELD_PROPERTY(TSpeedButton, bool, Down, down_);
  FVS_FIELD_PROPERTY_THEN(TSpeedButton, bool, Flat, flat_, UpdateLook);
  // A click by the user: grouped buttons go down (or up when all up is
  // allowed), then OnClick.
  void UserClick();

 protected:
  void TextChanged() override;
  QWidget* GlyphWidget() const override { return widget_; }

 private:
  friend class GlyphBridge;
  void UpdateLook();
  int groupIndex_ = 0;
  bool allowAllUp_ = false, down_ = false, flat_ = false;
};
