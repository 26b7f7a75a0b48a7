// Panels (plain, flow and grid), radio groups, timers, images, paint
// boxes, shapes, bevels, splitters and control bars.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/StdCtrls.h"

// --------------------------------------------------------------------- panels

class TCustomPanel : public TWinControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  FVS_FIELD_PROPERTY(TCustomPanel, TBevelCut, BevelOuter, bevelOuter_);
  FVS_FIELD_PROPERTY(TCustomPanel, TBevelCut, BevelInner, bevelInner_);
  FVS_FIELD_PROPERTY(TCustomPanel, int, BevelWidth, bevelWidth_);
  FVS_FIELD_PROPERTY(TCustomPanel, TBorderStyle, BorderStyle, borderStyle_);
  FVS_FIELD_PROPERTY_THEN(TCustomPanel, TAlignment, Alignment, alignment_, Invalidate);
  FVS_FIELD_PROPERTY_THEN(TCustomPanel, TVerticalAlignment, VerticalAlignment, verticalAlignment_, Invalidate);
  FVS_FIELD_PROPERTY_THEN(TCustomPanel, bool, ShowCaption, showCaption_, Invalidate);
  bool FullRepaint = true;
  bool Locked = false;

 protected:
  friend class PanelWidget;
  TRect AlignRect() const override;
  void TextChanged() override;
  void ApplyColor() override;
  // Paints bevels and caption; override points for panel-like controls.
  virtual void PaintPanel(void* painter);
  int FrameInset() const;

  TBevelCut bevelOuter_ = bvRaised, bevelInner_ = bvNone;
  int bevelWidth_ = 1;
  TBorderStyle borderStyle_ = bsNone;
  TAlignment alignment_ = taCenter;
  TVerticalAlignment verticalAlignment_ = taVerticalCenter;
  bool showCaption_ = true;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

enum TFlowStyle { fsLeftRightTopBottom, fsRightLeftTopBottom, fsLeftRightBottomTop, fsRightLeftBottomTop,
                  fsTopBottomLeftRight, fsBottomTopLeftRight, fsTopBottomRightLeft, fsBottomTopRightLeft };
// VCL spelling of the right-to-left styles.
constexpr TFlowStyle fsRightToLeftTopBottom = fsRightLeftTopBottom;
constexpr TFlowStyle fsRightToLeftBottomTop = fsRightLeftBottomTop;

// Children flow in creation order (visible ones, with their margins when
// AlignWithMargins), wrapping when AutoWrap.
class TFlowPanel : public TCustomPanel {
 public:
  explicit TFlowPanel(TComponent* AOwner);
  FVS_FIELD_PROPERTY_THEN(TFlowPanel, TFlowStyle, FlowStyle, flowStyle_, Realign);
  FVS_FIELD_PROPERTY_THEN(TFlowPanel, bool, AutoWrap, autoWrap_, Realign);
  // Position of a child in the flow (and moving it there).
  int GetControlIndex(TControl* c) const;
  void SetControlIndex(TControl* c, int index);

 protected:
  void AlignControls() override;
  void ControlsChanged() override;

 private:
  TFlowStyle flowStyle_ = fsLeftRightTopBottom;
  bool autoWrap_ = true;
};

enum TSizeStyle { ssAbsolute, ssPercent, ssAuto };
enum TExpandStyle { emAddRows, emAddColumns, emFixedSize };
class TGridPanel;

class TCellItem {
 public:
  explicit TCellItem(TGridPanel* g) : grid_(g) {}
  FVS_FIELD_PROPERTY_THEN(TCellItem, TSizeStyle, SizeStyle, sizeStyle_, Changed);
  FVS_FIELD_PROPERTY_THEN(TCellItem, double, Value, value_, Changed);

 private:
  // Lays the grid panel out again.
  void Changed();
  TGridPanel* grid_;
  TSizeStyle sizeStyle_ = ssPercent;
  double value_ = 50;
};

class TCellCollection {
 public:
  explicit TCellCollection(TGridPanel* g) : grid_(g) {}
  TCellItem* Add();
  void Delete(int i);
  void Clear();
  int GetCount() const { return static_cast<int>(items_.size()); }
  TCellItem* GetItems(int i) const;
  FVS_READ_PROPERTY(TCellCollection, int, Count);
  FVS_INDEXED_READ_PROPERTY(TCellCollection, TCellItem*, Items);
  void BeginUpdate();
  void EndUpdate();

 private:
  TGridPanel* grid_;
  std::vector<std::unique_ptr<TCellItem>> items_;
};

class TControlItem {
 public:
  TControlItem(TGridPanel* g, TControl* c) : grid_(g), control_(c) {}
  TControl* GetControl() const { return control_; }
  FVS_FIELD_PROPERTY_THEN(TControlItem, int, Column, column_, Changed);
  FVS_FIELD_PROPERTY_THEN(TControlItem, int, Row, row_, Changed);
  FVS_FIELD_PROPERTY(TControlItem, int, ColumnSpan, columnSpan_);
  FVS_FIELD_PROPERTY(TControlItem, int, RowSpan, rowSpan_);
  FVS_READ_PROPERTY(TControlItem, TControl*, Control);

 private:
  friend class TControlCollection;
  friend class TGridPanel;
  // Lays the grid panel out again.
  void Changed();
  TGridPanel* grid_;
  TControl* control_;
  int column_ = -1, row_ = -1, columnSpan_ = 1, rowSpan_ = 1;
};

class TControlCollection {
 public:
  explicit TControlCollection(TGridPanel* g) : grid_(g) {}
  // Places a control in a cell (the first free one when col/row are -1).
  TControlItem* AddControl(TControl* c, int col = -1, int row = -1);
  void RemoveControl(TControl* c);
  int IndexOf(const TControl* c) const;
  int GetCount() const { return static_cast<int>(items_.size()); }
  TControlItem* GetItems(int i) const;
  TControl* ControlAt(int col, int row) const;
  FVS_READ_PROPERTY(TControlCollection, int, Count);
  FVS_INDEXED_READ_PROPERTY(TControlCollection, TControlItem*, Items);

 private:
  friend class TGridPanel;
  TGridPanel* grid_;
  std::vector<std::unique_ptr<TControlItem>> items_;
};

// Children placed in the cells of percent/absolute/auto rows and columns.
// A child fills its cell with alClient or both horizontal (vertical)
// anchors, sits left/right with one of them, is centred with none.
class TGridPanel : public TCustomPanel {
 public:
  explicit TGridPanel(TComponent* AOwner);
  ~TGridPanel() override;
  TCellCollection* const ColumnCollection;
  TCellCollection* const RowCollection;
  TControlCollection* const ControlCollection;
  TExpandStyle ExpandStyle = emAddRows;
  // The rectangle of a cell in client coordinates.
  TRect CellRect(int col, int row) const;

 protected:
  friend class TCellItem;
  friend class TCellCollection;
  friend class TControlItem;
  friend class TControlCollection;
  void AlignControls() override;
  void ControlsChanged() override;

 private:
  std::vector<int> Sizes(const TCellCollection& cells, int total, bool columns) const;
  std::unique_ptr<TCellCollection> cols_, rows_;
  std::unique_ptr<TControlCollection> ctrls_;
};

class TRadioGroup : public TWinControl {
 public:
  explicit TRadioGroup(TComponent* AOwner);
  ~TRadioGroup() override;
  TStrings* const Items;
  // Fires OnClick when the choice changes (from code as well, as in VCL).
  FVS_FIELD_PROPERTY(TRadioGroup, int, ItemIndex, itemIndex_);
  FVS_FIELD_PROPERTY(TRadioGroup, int, Columns, columns_);
  // The radio button of item i (for tests and hints); nullptr when none.
  QWidget* ButtonWidget(int i) const;

 protected:
  void BoundsChanged(bool sizeChanged) override;
  void TextChanged() override;
  void ApplyFont() override;
  void EnabledChanged() override;

 private:
  friend class RadioGroupBridge;
  void Rebuild();
  void ArrangeButtons();
  std::unique_ptr<TControlItems> items_;
  std::vector<QWidget*> buttons_;
  int itemIndex_ = -1;
  int columns_ = 1;
};

// --------------------------------------------------------------------- TTimer

// Fires OnTimer every Interval ms while Enabled (Interval 0: never).
// Changing Interval or Enabled restarts the count. Timers keep firing
// inside modal loops.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  // What every form sets on its timers, in one place: interval in ms,
  // running or not, the handler.
  TTimer(TComponent* AOwner, unsigned interval, bool enabled, TNotifyEvent onTimer = {});
  ~TTimer() override;
  FVS_FIELD_PROPERTY_THEN(TTimer, bool, Enabled, enabled_, Update);
  FVS_FIELD_PROPERTY_THEN(TTimer, unsigned, Interval, interval_, Update);
  TNotifyEvent OnTimer;

 private:
  friend class TimerBridge;
  void Update();
  bool enabled_ = true;
  unsigned interval_ = 1000;
  class QTimer* timer_ = nullptr;
};

// ------------------------------------------------------------- images, paint

// What a TImage shows: a bitmap (BMP, JPEG or PNG loaded into it).
class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture();
  // Handing out the bitmap counts as a change: code draws on it or
  // resizes it directly, and the image shows that at its next paint.
  TBitmap* GetBitmap() const {
    if (touched_) touched_();
    return bitmap_.get();
  }
  int GetWidth() const { return bitmap_->GetWidth(); }
  int GetHeight() const { return bitmap_->GetHeight(); }
  FVS_READ_PROPERTY(TPicture, TBitmap*, Bitmap);
  FVS_READ_PROPERTY(TPicture, int, Width);
  FVS_READ_PROPERTY(TPicture, int, Height);
  // The picture's graphic (the bitmap; nullptr while empty).
  TBitmap* GetGraphic() const { return bitmap_->GetWidth() > 0 ? bitmap_.get() : nullptr; }
  FVS_READ_PROPERTY(TPicture, TBitmap*, Graphic);
  bool LoadFromFile(const UnicodeString& path);
  bool LoadFromBytes(const uint8_t* data, std::size_t size);
  void Assign(TBitmap* bmp);
  void Assign(TPicture* pic);
  void Clear();
  TNotifyEvent OnChange;
  void Changed();

 private:
  friend class TImage;
  friend class ImageWidget;
  TBitmap* Bmp() const { return bitmap_.get(); }
  std::unique_ptr<TBitmap> bitmap_;
  std::function<void()> touched_;
};

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* const Picture;
  // The picture's canvas (a bitmap the control's size is made first when
  // the picture is empty); drawing shows at the next paint.
  TCanvas* GetCanvas() const;
  FVS_READ_PROPERTY(TImage, TCanvas*, Canvas);
  FVS_FIELD_PROPERTY_THEN(TImage, bool, Stretch, stretch_, Restyle);
  FVS_FIELD_PROPERTY_THEN(TImage, bool, Center, center_, Restyle);
  FVS_FIELD_PROPERTY_THEN(TImage, bool, Proportional, proportional_, Restyle);
  bool IncrementalDisplay = false;
  // Every pixel the picture holds is opaque (a drawing over its own filled
  // background): shown by a plain copy of its pixels, without the per-pixel
  // blend a picture that may hold see-through pixels needs.
  bool Opaque = false;
  // Shows the picture again when its pixels changed since last shown.
  void Invalidate() override;

 protected:
  void AdjustSize() override;
  void SetTransparent(bool v) override;

 private:
  friend class ImageWidget;
  void RepaintIfDrawn() const;
  void Restyle();  // the way the picture is shown changed: always repaint
  std::unique_ptr<TPicture> picture_;
  bool stretch_ = false, center_ = false, proportional_ = false;
  // What the last shown drawing held (RepaintIfDrawn).
  mutable bool checkPending_ = false, shownValid_ = false;
  mutable std::size_t shownHash_ = 0;
};

// Draws through OnPaint on a canvas backed by an image, so pixels, XOR
// pens and flood fill work; drawing outside OnPaint shows too.
class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  ~TPaintBox() override;
  TCanvas* GetCanvas() const;
  FVS_READ_PROPERTY(TPaintBox, TCanvas*, Canvas);
  TNotifyEvent OnPaint;
  void Invalidate() override;
  void Repaint() override;

 private:
  friend class PaintBoxWidget;
  mutable std::unique_ptr<class CanvasSurface> surface_;
  bool paintFailed_ = false;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  FVS_FIELD_PROPERTY_THEN(TShape, TShapeType, Shape, shape_, Invalidate);
  TPen* const Pen;
  TBrush* const Brush;

 private:
  friend class ShapeWidget;
  TShapeType shape_ = stRectangle;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  std::unique_ptr<class CanvasSurface> surface_;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* AOwner);
  FVS_FIELD_PROPERTY_THEN(TBevel, TBevelShape, Shape, shape_, Invalidate);
  FVS_FIELD_PROPERTY_THEN(TBevel, TBevelStyle, Style, style_, Invalidate);

 private:
  friend class BevelWidget;
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewSize, bool& Accept)>;

// Dragging it resizes the aligned control it touches.
class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* AOwner);
  FVS_PLAIN_PROPERTY(TSplitter, int, MinSize, minSize_);
  TResizeStyle ResizeStyle = rsPattern;
  bool Beveled = false;
  bool AutoSnap = true;
  TNotifyEvent OnMoved;
  TCanResizeEvent OnCanResize;
  // The control this splitter resizes (nullptr when none touches it).
  TControl* FindControl() const;
  // Moves the splitter by delta pixels as a drag would.
  void MoveBy(int delta);

 protected:
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseMove(TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;

 private:
  int minSize_ = 30;
  bool dragging_ = false;
  int downPos_ = 0;
};

// A container for tool bars (bands keep their positions).
class TControlBar : public TCustomPanel {
 public:
  explicit TControlBar(TComponent* AOwner);
  int RowSize = 26;
  bool RowSnap = true;
};
