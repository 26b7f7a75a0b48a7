// Bit buttons (buttons with a glyph) and speed buttons (flat tool-bar
// buttons that can stay down, alone or in groups).
#pragma once
#include <memory>

#include "platform/ui/StdCtrls.h"

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using TNumGlyphs = int;

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  // The glyph (its lower-left pixel's colour is transparent); with
  // NumGlyphs > 1 the first Width/NumGlyphs pixels are shown.
  // Handing out the glyph schedules a repaint that picks up changes.
  TBitmap* GetGlyph() const;
  FVS_READ_PROPERTY(TBitBtn, TBitmap*, Glyph);
  // Sets caption, glyph-less look, ModalResult, Default/Cancel as VCL does.
  FVS_FIELD_PROPERTY(TBitBtn, TBitBtnKind, Kind, kind_);
  FVS_FIELD_PROPERTY(TBitBtn, int, NumGlyphs, numGlyphs_);
  FVS_FIELD_PROPERTY(TBitBtn, TButtonLayout, Layout, layout_);
  int Spacing = 4;
  int Margin = -1;
  // bkClose closes the form; otherwise as TButton.
  void Click() override;

 private:
  friend class GlyphBridge;
  std::unique_ptr<TBitmap> glyph_;
  TBitBtnKind kind_ = bkCustom;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
};

class TSpeedButton : public TGraphicControl {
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
  FVS_FIELD_PROPERTY(TSpeedButton, int, NumGlyphs, numGlyphs_);
  FVS_FIELD_PROPERTY(TSpeedButton, TButtonLayout, Layout, layout_);
  TBitmap* GetGlyph() const;
  FVS_READ_PROPERTY(TSpeedButton, TBitmap*, Glyph);
  int Spacing = 4;
  int Margin = -1;
  // A click by the user: grouped buttons go down (or up when all up is
  // allowed), then OnClick.
  void UserClick();

 protected:
  void TextChanged() override;

 private:
  friend class GlyphBridge;
  void UpdateLook();
  std::unique_ptr<TBitmap> glyph_;
  int groupIndex_ = 0;
  bool allowAllUp_ = false, down_ = false, flat_ = false;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
};
