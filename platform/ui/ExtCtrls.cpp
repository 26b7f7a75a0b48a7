#include "platform/ui/ExtCtrls.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/ImageDrawn.h"
#include "platform/ui/PanelCaption.h"
#include "platform/ui/TimerWait.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/VclQt.h"

// ----------------------------------------------------------------- TCustomPanel

class PanelWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;
  KeptText caption;
  // The part of the panel the paint under way draws (empty outside one).
  QRect painting;

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!ctrl) return;
    PaintsOpaque(this, QColorOf(VclBridge::EffectiveColor(ctrl)));
    painting = e->rect();
    QPainter p(this);
    static_cast<TCustomPanel*>(ctrl)->PaintPanel(&p);
    painting = QRect();
  }
};

namespace {

// What a bevel takes off the rectangle inside it (DrawBevel's steps,
// without drawing).
void BevelInset(QRect& r, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  if (cut == bvLowered || cut == bvRaised) {
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) r.adjust(1, 1, -1, -1);
  } else {
    r.adjust(width, width, -width, -width);
  }
}

}  // namespace

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 185;
  height_ = 41;
  color_ = clBtnFace;
  auto* w = new PanelWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  client_ = w;
  AttachWidget(w);
}

int TCustomPanel::FrameInset() const {
  int n = 0;
  if (bevelOuter_ != bvNone) n += bevelWidth_;
  if (bevelInner_ != bvNone) n += bevelWidth_;
  if (borderStyle_ == bsSingle) n += 1;
  return n;
}

TRect TCustomPanel::AlignRect() const {
  TRect r = TWinControl::AlignRect();
  int n = FrameInset();
  r.Left += n;
  r.Top += n;
  r.Right -= n;
  r.Bottom -= n;
  return r;
}

namespace {
QRect CaptionRect(const QRect& whole, TBorderStyle border, TBevelCut outer, TBevelCut inner, int bevelWidth,
                       int borderWidth) {
  QRect r = whole;
  if (border == bsSingle) r.adjust(1, 1, -1, -1);
  BevelInset(r, outer, bevelWidth);
  r.adjust(borderWidth, borderWidth, -borderWidth, -borderWidth);
  BevelInset(r, inner, bevelWidth);
  return r;
}
}  // namespace

TRect PanelCaptionArea(const TCustomPanel& panel) {
  const QWidget* w = panel.Widget();
  const QRect r = CaptionRect(w ? w->rect() : QRect(), panel.GetBorderStyle(), panel.GetBevelOuter(),
                              panel.GetBevelInner(), panel.GetBevelWidth(), panel.GetBorderWidth());
  return r.isEmpty() ? TRect() : TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

void TCustomPanel::PaintPanel(void* painter) {
  QPainter& p = *static_cast<QPainter*>(painter);
  QColor bg = QColorOf(EffectiveColor());
  // A paint of the caption's area alone (a new caption) leaves the border
  // and the bevels as they are: they do not change with the caption.
  auto* panel = dynamic_cast<PanelWidget*>(widget_);
  QRect r = CaptionRect(widget_->rect(), borderStyle_, bevelOuter_, bevelInner_, bevelWidth_, borderWidth_);
  if (panel && !panel->painting.isEmpty() && r.contains(panel->painting)) {
    p.fillRect(panel->painting, bg);
  } else {
    r = widget_->rect();
    p.fillRect(r, bg);
    if (borderStyle_ == bsSingle) {
      p.setPen(QColorOf(clWindowFrame));
      p.drawRect(r.adjusted(0, 0, -1, -1));
      r.adjust(1, 1, -1, -1);
    }
    DrawBevel(p, r, bevelOuter_, bevelWidth_);
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    DrawBevel(p, r, bevelInner_, bevelWidth_);
  }
  if (!showCaption_ || text_.empty()) return;
  p.setFont(widget_->font());
  p.setPen(widget_->isEnabled() ? QColorOf(Font->GetColor()) : QColorOf(clGrayText));
  int flags = Qt::TextSingleLine;
  flags |= alignment_ == taLeftJustify ? Qt::AlignLeft : alignment_ == taRightJustify ? Qt::AlignRight
                                                                                        : Qt::AlignHCenter;
  flags |= verticalAlignment_ == taAlignTop      ? Qt::AlignTop
           : verticalAlignment_ == taAlignBottom ? Qt::AlignBottom
                                                 : Qt::AlignVCenter;
  const QString text = StripAccel(text_);
  // The caption's area is the panel's colour here, inside the bevels.
  if (panel)
    panel->caption.Draw(p, r, flags, text, bg.rgba());
  else
    p.drawText(r, flags, text);
}

void TCustomPanel::TextChanged() {
  // The caption is drawn clipped to the area inside the border and the
  // bevels: a new one draws that area again, not the frame around it.
  const QRect area =
      widget_ ? CaptionRect(widget_->rect(), borderStyle_, bevelOuter_, bevelInner_, bevelWidth_, borderWidth_)
              : QRect();
  if (widget_ && !area.isEmpty())
    widget_->update(area);
  else
    Invalidate();
}

void TCustomPanel::ApplyColor() {
  TWinControl::ApplyColor();
  // A panel fills its whole rectangle: a changed caption draws the panel
  // alone, not every panel and page beneath it. A panel of no colour
  // shows what lies beneath it.
  PaintsOpaque(widget_, QColorOf(EffectiveColor()));
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut v) {
  bevelOuter_ = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
  bevelInner_ = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int v) {
  bevelWidth_ = std::max(1, v);
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  borderStyle_ = v;
  Realign();
  Invalidate();
}

// ------------------------------------------------------------------- TFlowPanel

TFlowPanel::TFlowPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}

int TFlowPanel::GetControlIndex(TControl* c) const {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  return it == controls_.end() ? -1 : static_cast<int>(it - controls_.begin());
}

void TFlowPanel::SetControlIndex(TControl* c, int index) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  controls_.erase(it);
  index = std::clamp(index, 0, static_cast<int>(controls_.size()));
  controls_.insert(controls_.begin() + index, c);
  Realign();
}

void TFlowPanel::ControlsChanged() { Realign(); }

void TFlowPanel::AlignControls() {
  TRect r = AlignRect();
  const bool horizontal = flowStyle_ <= fsRightLeftBottomTop;
  const bool fromRight = flowStyle_ == fsRightLeftTopBottom || flowStyle_ == fsRightLeftBottomTop ||
                         flowStyle_ == fsTopBottomRightLeft || flowStyle_ == fsBottomTopRightLeft;
  const bool fromBottom = flowStyle_ == fsLeftRightBottomTop || flowStyle_ == fsRightLeftBottomTop ||
                          flowStyle_ == fsBottomTopLeftRight || flowStyle_ == fsBottomTopRightLeft;
  // Worked along the flow (x for rows, y for columns) and across it, so
  // that one pass serves all eight styles.
  const bool backAlong = horizontal ? fromRight : fromBottom;
  const bool backAcross = horizontal ? fromBottom : fromRight;
  const int lo = horizontal ? r.Left : r.Top, hi = horizontal ? r.Right : r.Bottom;
  int along = backAlong ? hi : lo;
  int across = horizontal ? (fromBottom ? r.Bottom : r.Top) : (fromRight ? r.Right : r.Left);
  int lineMax = 0;  // extent across the flow of the current line
  for (TControl* c : controls_) {
    if (!c->GetVisible()) continue;
    const Marg m = MarginsOf(c);
    const int cw = c->GetWidth() + m.l + m.r, ch = c->GetHeight() + m.t + m.b;
    const int sizeAlong = horizontal ? cw : ch, sizeAcross = horizontal ? ch : cw;
    const bool full = backAlong ? along - sizeAlong < lo && along < hi : along + sizeAlong > hi && along > lo;
    if (autoWrap_ && full) {
      along = backAlong ? hi : lo;
      across += backAcross ? -lineMax : lineMax;
      lineMax = 0;
    }
    if (backAlong) along -= sizeAlong;
    const int startAlong = along, startAcross = backAcross ? across - sizeAcross : across;
    if (!backAlong) along += sizeAlong;
    const int left = horizontal ? startAlong : startAcross, top = horizontal ? startAcross : startAlong;
    VclBridge::SetBoundsFromLayout(c, left + m.l, top + m.t, c->GetWidth(), c->GetHeight());
    lineMax = std::max(lineMax, sizeAcross);
  }
}

// ------------------------------------------------------------------- TGridPanel

void TCellItem::Changed() { grid_->Realign(); }

TCellItem* TCellCollection::Add() {
  items_.push_back(std::make_unique<TCellItem>(grid_));
  grid_->Realign();
  return items_.back().get();
}

void TCellCollection::Delete(int i) {
  CheckListIndex(i, GetCount());
  items_.erase(items_.begin() + i);
  grid_->Realign();
}

void TCellCollection::Clear() {
  items_.clear();
  grid_->Realign();
}

TCellItem* TCellCollection::GetItems(int i) const {
  CheckListIndex(i, GetCount());
  return items_[static_cast<size_t>(i)].get();
}

void TCellCollection::BeginUpdate() { grid_->DisableAlign(); }
void TCellCollection::EndUpdate() { grid_->EnableAlign(); }

void TControlItem::Changed() { grid_->Realign(); }

void TControlItem::SetColumnSpan(int v) {
  columnSpan_ = std::max(1, v);
  Changed();
}
void TControlItem::SetRowSpan(int v) {
  rowSpan_ = std::max(1, v);
  Changed();
}

TControlItem* TControlCollection::AddControl(TControl* c, int col, int row) {
  int i = IndexOf(c);
  TControlItem* it;
  if (i >= 0) {
    it = items_[static_cast<size_t>(i)].get();
  } else {
    items_.push_back(std::make_unique<TControlItem>(grid_, c));
    it = items_.back().get();
  }
  if (col < 0 || row < 0) {
    // First free cell in reading order; grow as ExpandStyle says.
    int cols = std::max(1, grid_->ColumnCollection->GetCount());
    int rows = std::max(1, grid_->RowCollection->GetCount());
    bool placed = false;
    for (int r = 0; r < rows && !placed; ++r)
      for (int k = 0; k < cols && !placed; ++k)
        if (!ControlAt(k, r)) {
          col = k, row = r;
          placed = true;
        }
    if (!placed) {
      if (grid_->ExpandStyle == emAddColumns) {
        grid_->ColumnCollection->Add();
        col = cols, row = 0;
      } else if (grid_->ExpandStyle == emAddRows) {
        grid_->RowCollection->Add();
        col = 0, row = rows;
      } else {
        col = 0, row = 0;
      }
    }
  }
  it->column_ = col;
  it->row_ = row;
  grid_->Realign();
  return it;
}

void TControlCollection::RemoveControl(TControl* c) {
  int i = IndexOf(c);
  if (i < 0) return;
  items_.erase(items_.begin() + i);
  if (!grid_->Destroying()) grid_->Realign();
}

int TControlCollection::IndexOf(const TControl* c) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->control_ == c) return static_cast<int>(i);
  return -1;
}

TControlItem* TControlCollection::GetItems(int i) const {
  CheckListIndex(i, GetCount());
  return items_[static_cast<size_t>(i)].get();
}

TControl* TControlCollection::ControlAt(int col, int row) const {
  for (auto& it : items_)
    if (col >= it->column_ && col < it->column_ + it->columnSpan_ && row >= it->row_ &&
        row < it->row_ + it->rowSpan_)
      return it->control_;
  return nullptr;
}

TGridPanel::TGridPanel(TComponent* AOwner)
    : TCustomPanel(AOwner),
      ColumnCollection(new TCellCollection(this)),
      RowCollection(new TCellCollection(this)),
      ControlCollection(new TControlCollection(this)),
      cols_(ColumnCollection),
      rows_(RowCollection),
      ctrls_(ControlCollection) {
  DisableAlign();
  ColumnCollection->Add();
  ColumnCollection->Add();
  RowCollection->Add();
  RowCollection->Add();
  EnableAlign();
}

TGridPanel::~TGridPanel() { MarkDestroying(); }

void TGridPanel::ControlsChanged() {
  if (Destroying()) return;
  // Children join the collection in creation order; leavers drop out.
  for (size_t i = 0; i < ctrls_->items_.size();) {
    TControl* c = ctrls_->items_[i]->control_;
    if (std::find(controls_.begin(), controls_.end(), c) == controls_.end())
      ctrls_->items_.erase(ctrls_->items_.begin() + static_cast<long>(i));
    else
      ++i;
  }
  for (TControl* c : controls_)
    if (ctrls_->IndexOf(c) < 0) ctrls_->AddControl(c);
  Realign();
}

std::vector<int> TGridPanel::Sizes(const TCellCollection& cells, int total, bool columns) const {
  const int n = cells.GetCount();
  std::vector<int> out(static_cast<size_t>(n), 0);
  int fixed = 0;
  double percent = 0;
  for (int i = 0; i < n; ++i) {
    TCellItem* it = cells.GetItems(i);
    if (it->GetSizeStyle() == ssAbsolute) {
      out[static_cast<size_t>(i)] = static_cast<int>(std::lround(it->GetValue()));
    } else if (it->GetSizeStyle() == ssAuto) {
      int m = 0;
      for (auto& ci : ctrls_->items_) {
        int pos = columns ? ci->column_ : ci->row_;
        int span = columns ? ci->columnSpan_ : ci->rowSpan_;
        if (pos == i && span == 1 && ci->control_->GetVisible())
          m = std::max(m, columns ? ci->control_->GetWidth() : ci->control_->GetHeight());
      }
      out[static_cast<size_t>(i)] = m;
    } else {
      percent += it->GetValue();
      continue;
    }
    fixed += out[static_cast<size_t>(i)];
  }
  int rest = std::max(0, total - fixed);
  if (percent > 0) {
    // Percent rows share what is left; the last one takes the rounding.
    int given = 0, last = -1;
    for (int i = 0; i < n; ++i) {
      TCellItem* it = cells.GetItems(i);
      if (it->GetSizeStyle() != ssPercent) continue;
      out[static_cast<size_t>(i)] = static_cast<int>(std::floor(rest * it->GetValue() / percent));
      given += out[static_cast<size_t>(i)];
      last = i;
    }
    if (last >= 0) out[static_cast<size_t>(last)] += rest - given;
  }
  return out;
}

TRect TGridPanel::CellRect(int col, int row) const {
  TRect r = AlignRect();
  auto cw = Sizes(*cols_, r.Width(), true);
  auto rh = Sizes(*rows_, r.Height(), false);
  if (col < 0 || row < 0 || col >= static_cast<int>(cw.size()) || row >= static_cast<int>(rh.size())) return TRect();
  int x = r.Left, y = r.Top;
  for (int i = 0; i < col; ++i) x += cw[static_cast<size_t>(i)];
  for (int i = 0; i < row; ++i) y += rh[static_cast<size_t>(i)];
  return TRect(x, y, x + cw[static_cast<size_t>(col)], y + rh[static_cast<size_t>(row)]);
}

namespace {
// A child across one axis of its cell [from, to): stretched (alClient or
// both anchors), at one side, or centred with neither anchor.
void FitInCell(bool stretch, bool nearSide, bool farSide, int from, int to, int& pos, int& size) {
  if (stretch || (nearSide && farSide)) {
    pos = from, size = to - from;
  } else if (nearSide) {
    pos = from;
  } else if (farSide) {
    pos = to - size;
  } else {
    pos = from + (to - from - size) / 2;
  }
}
}  // namespace

void TGridPanel::AlignControls() {
  TRect r = AlignRect();
  auto cw = Sizes(*cols_, r.Width(), true);
  auto rh = Sizes(*rows_, r.Height(), false);
  std::vector<int> xs{r.Left}, ys{r.Top};
  for (int w : cw) xs.push_back(xs.back() + w);
  for (int h : rh) ys.push_back(ys.back() + h);
  const int nc = static_cast<int>(cw.size()), nr = static_cast<int>(rh.size());
  for (auto& it : ctrls_->items_) {
    TControl* c = it->control_;
    if (!c->GetVisible() || it->column_ < 0 || it->row_ < 0 || it->column_ >= nc || it->row_ >= nr) continue;
    int c1 = std::min(nc, it->column_ + it->columnSpan_), r1 = std::min(nr, it->row_ + it->rowSpan_);
    int cl = xs[static_cast<size_t>(it->column_)], ct = ys[static_cast<size_t>(it->row_)];
    int cr = xs[static_cast<size_t>(c1)], cb = ys[static_cast<size_t>(r1)];
    const Marg m = MarginsOf(c);
    cl += m.l, ct += m.t, cr -= m.r, cb -= m.b;
    TAnchors a = c->GetAnchors();
    bool client = c->GetAlign() == alClient;
    int w = c->GetWidth(), h = c->GetHeight(), x, y;
    FitInCell(client, a.Contains(akLeft), a.Contains(akRight), cl, cr, x, w);
    FitInCell(client, a.Contains(akTop), a.Contains(akBottom), ct, cb, y, h);
    VclBridge::SetBoundsFromLayout(c, x, y, w, h);
  }
}

// ------------------------------------------------------------------ TRadioGroup

class RadioGroupBridge {
 public:
  static void Clicked(TRadioGroup* g, int i) { Safe([&] { g->SetItemIndex(i); }); }
};

namespace {
class GroupButton : public QRadioButton {
 public:
  GroupButton(TRadioGroup* g, int index, QWidget* parent) : QRadioButton(parent), group_(g), index_(index) {
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void nextCheckState() override {
    if (TComponent::IsAlive(group_)) RadioGroupBridge::Clicked(group_, index_);
  }

 private:
  TRadioGroup* group_;
  int index_;
};
}  // namespace

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TWinControl(AOwner), Items(new TControlItems()), items_(static_cast<TControlItems*>(Items)) {
  UiTest::EnsureApplication();
  width_ = 185;
  height_ = 105;
  tabStop_ = true;
  clickFromWidget_ = true;
  auto* w = new GroupFrameWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  client_ = w;
  AttachWidget(w);
  items_->Updated = [this] { Rebuild(); };
}

TRadioGroup::~TRadioGroup() {
  for (QWidget* b : buttons_) delete b;
  buttons_.clear();
}

QWidget* TRadioGroup::ButtonWidget(int i) const {
  return i >= 0 && i < static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(i)] : nullptr;
}

void TRadioGroup::Rebuild() {
  while (static_cast<int>(buttons_.size()) > Items->GetCount()) {
    delete buttons_.back();
    buttons_.pop_back();
  }
  while (static_cast<int>(buttons_.size()) < Items->GetCount()) {
    auto* b = new GroupButton(this, static_cast<int>(buttons_.size()), widget_);
    b->setFont(widget_->font());
    b->setEnabled(enabled_);
    b->show();
    buttons_.push_back(b);
  }
  if (itemIndex_ >= Items->GetCount()) itemIndex_ = -1;
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    auto* b = static_cast<QRadioButton*>(buttons_[static_cast<size_t>(i)]);
    b->setText(AccelText(Items->Get(i)));
    b->setChecked(i == itemIndex_);
  }
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  const int n = static_cast<int>(buttons_.size());
  if (n == 0) return;
  QFontMetrics fm(QFontOf(*Font));
  const int th = fm.height();
  const int cols = std::max(1, columns_);
  const int perCol = (n + cols - 1) / cols;
  const int bw = std::max(1, (width_ - 10) / cols);
  const int avail = std::max(0, height_ - th - 5);
  const int bh = std::max(1, avail / perCol);
  const int top = th + 1 + (avail % perCol) / 2;
  for (int i = 0; i < n; ++i) {
    int col = i / perCol, row = i % perCol;
    buttons_[static_cast<size_t>(i)]->setGeometry(col * bw + 8, top + row * bh, bw, bh);
  }
}

void TRadioGroup::SetItemIndex(int v) {
  if (v < -1) v = -1;
  if (v >= Items->GetCount()) v = Items->GetCount() - 1;
  if (v == itemIndex_) return;
  itemIndex_ = v;
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
    static_cast<QRadioButton*>(buttons_[static_cast<size_t>(i)])->setChecked(i == v);
  if (v >= 0) Click();
}

void TRadioGroup::SetColumns(int v) {
  columns_ = std::clamp(v, 1, 16);
  ArrangeButtons();
}

void TRadioGroup::BoundsChanged(bool sizeChanged) {
  TWinControl::BoundsChanged(sizeChanged);
  if (sizeChanged) ArrangeButtons();
}

void TRadioGroup::TextChanged() { Invalidate(); }

void TRadioGroup::ApplyFont() {
  TWinControl::ApplyFont();
  for (QWidget* b : buttons_) b->setFont(widget_->font());
  ArrangeButtons();
}

void TRadioGroup::EnabledChanged() {
  for (QWidget* b : buttons_) b->setEnabled(enabled_);
}

// ------------------------------------------------------------------------ TTimer

// The timers of a thread share one wake-up: their ticks fall on a common
// grid (multiples of the largest of 10, 5, 2 and 1 ms that divides the
// interval, counted on the steady clock), and one Qt timer, armed for the
// earliest tick, fires every timer due by then in the same pass. So the
// page's 10 ms timer and the frame's 20 ms and 30 ms timers wake the
// program together instead of each on its own. The first tick comes
// between Interval and Interval plus one grid step after a (re)start. A
// timer whose handler is still running (a modal dialog opened from it)
// does not fire again meanwhile; the others keep ticking. A timer that
// may wait (TimerWait.h) takes its tick in whichever pass comes first
// after it is due, and causes a pass itself only one interval late.

namespace {
// Timers whose handler is running (a handler may delete its timer).
std::vector<TTimer*> g_firing;

// Passes of the timer wheel running on this thread (a modal loop in a
// handler runs passes inside a pass). The images drawn in a pass are
// checked when it ends, in the wake-up that drew them, instead of by a
// posted call that writes to the loop's wake-up once more (defined with
// the images below).
thread_local int g_timerPasses = 0;
void RunPendingChecks(bool endOfPass);

// Times this thread's wheel started its Qt timer (TimerArms).
thread_local uint64_t g_timerArms = 0;
// Handlers this thread's timers called (TimerFirings).
thread_local uint64_t g_timerFirings = 0;
// Counts this thread's timers began running anew (TimerStarts).
thread_local uint64_t g_timerStarts = 0;

uint64_t SteadyUs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// A tick due this close is taken in the current wake-up rather than in a
// wake-up of its own a fraction of a millisecond later.
constexpr uint64_t kEarlyUs = 300;

// The grid a timer ticks on, counted from the clock's origin. Up to
// 100 ms the interval itself: timers of one interval then tick in one pass
// wherever they were started (the oscilloscope's 20 ms chart tick with the
// frame's 20 ms tick, not 10 ms after it), and a slower one whose interval
// is a multiple of a faster one's ticks with it (10 with 20 and 30 ms, 20
// with 40 ms). The first tick then comes within two intervals. Beyond
// 100 ms the largest of 10, 5, 2, 1 ms that divides the interval, so that
// a long timer's first tick is not held back by up to a whole interval.
uint64_t GridStepUs(unsigned intervalMs) {
  if (intervalMs <= 100) return intervalMs * 1000ull;
  for (unsigned step : {10u, 5u, 2u}) {
    if (intervalMs % step == 0) return step * 1000ull;
  }
  return 1000;
}
}  // namespace

class TimerBridge {
 public:
  static void Fire(TTimer* t) {
    if (!t->OnTimer || t->Destroying()) return;
    ++g_timerFirings;
    g_firing.push_back(t);
    Safe([&] { t->OnTimer(t); });
    g_firing.erase(std::find(g_firing.begin(), g_firing.end(), t));
  }
  static bool Enabled(const TTimer* t) { return t->enabled_; }
  static unsigned Interval(const TTimer* t) { return t->interval_; }
};

namespace {

// The timers of one thread and the Qt timers that wake them: a repeating
// one, the beat, kept while the steady timer it follows (the fastest one
// that does not wait, ticking on its grid) ticks, and a single-shot one
// for a wake-up off the beat. Starting a Qt timer takes it off the loop's
// list and puts it back; in the steady state the beat needs neither.
class TimerWheel {
 public:
  static TimerWheel& OfThisThread() {
    // Never freed: a thread's wheel lives as long as the thread, the main
    // thread's until the process ends.
    thread_local TimerWheel* wheel = nullptr;
    if (!wheel) wheel = new TimerWheel;
    return *wheel;
  }

  void Add(TTimer* t) {
    auto e = std::make_unique<Entry>();
    e->timer = t;
    e->serial = ++serial_;
    entries_[t] = std::move(e);
    ++changes_;
  }
  void Remove(TTimer* t) {
    auto it = entries_.find(t);
    if (it == entries_.end()) return;
    Entry* e = it->second.get();
    if (e->live) live_.erase(std::find(live_.begin(), live_.end(), e));
    entries_.erase(it);
    ++removals_;
    ++changes_;
  }

  // (Re)starts the count of t and re-arms.
  void Restart(TTimer* t) {
    Entry* e = Find(t);
    if (!e) return;
    ++changes_;
    e->due = 0;
    e->mayWait = false;
    const unsigned interval = TimerBridge::Interval(t);
    if (TimerBridge::Enabled(t) && interval > 0) {
      ++g_timerStarts;
      const uint64_t now = SteadyUs();
      // Switched off and on again inside its own handler (a guard against
      // re-entry while the handler works): the next tick is the one its
      // pass set, one interval after this tick. Rounding a fresh start up
      // to the grid there would tick it every other grid point.
      if (e->running && e->passInterval == interval && e->passDue > now + kEarlyUs) {
        e->due = e->passDue;
      } else {
        const uint64_t step = GridStepUs(interval);
        const uint64_t first = now + static_cast<uint64_t>(interval) * 1000;
        e->due = (first + step - 1) / step * step;
      }
    }
    KeepLive(e);
    Arm();
  }

  bool Waits(const TTimer* t) {
    const Entry* e = Find(t);
    return e && e->mayWait;
  }

  void MayWait(TTimer* t, bool mayWait) {
    Entry* e = Find(t);
    if (!e || e->mayWait == mayWait) return;
    e->mayWait = mayWait;
    ++changes_;
    if (!e->running) Arm();  // a running handler's pass arms when it ends
  }

  // Entries a pass and its wake-up setting looked at (TimerWheelVisits).
  uint64_t visits = 0;

 private:
  struct Entry {
    TTimer* timer;
    uint64_t serial;       // tells a deleted timer from a new one at its address
    uint64_t due = 0;      // next tick, steady-clock microseconds; 0: none
    bool running = false;  // its handler runs (maybe inside a modal loop)
    bool mayWait = false;  // its tick waits for another timer's pass (one interval at most)
    uint64_t passDue = 0;       // while running: the next tick its pass set
    unsigned passInterval = 0;  // and the interval it was set for
    bool live = false;          // in live_
  };

  TimerWheel() {
    qt_.setTimerType(Qt::PreciseTimer);
    qt_.setSingleShot(true);
    QObject::connect(&qt_, &QTimer::timeout, [this] { Fire(); });
    beat_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat_, &QTimer::timeout, [this] { FromBeat(); });
  }

  Entry* Find(const TTimer* t) {
    auto it = entries_.find(t);
    return it == entries_.end() ? nullptr : it->second.get();
  }
  Entry* Find(const TTimer* t, uint64_t serial) {
    Entry* e = Find(t);
    return e && e->serial == serial ? e : nullptr;
  }

  // An entry takes part in the passes while it has a tick set or its
  // handler runs; the others (most of a program's timers: those of the
  // pages and windows not shown) are not looked at by a pass. live_ keeps
  // the order the timers were made in, the order a pass fires them.
  void KeepLive(Entry* e) {
    const bool live = e->due != 0 || e->running;
    if (live == e->live) return;
    e->live = live;
    if (live) {
      auto at = std::lower_bound(live_.begin(), live_.end(), e->serial,
                                 [](const Entry* a, uint64_t serial) { return a->serial < serial; });
      live_.insert(at, e);
    } else {
      live_.erase(std::find(live_.begin(), live_.end(), e));
    }
  }

  static bool Waiting(const Entry& e) { return e.due != 0 && !e.running; }

  void Arm() {
    // The next wake-up of the timers that wait, and of all of them with the
    // ones whose handler runs (their next tick is set already).
    uint64_t next = 0, nextOfAll = 0;
    visits += live_.size();
    for (const Entry* p : live_) {
      const Entry& e = *p;
      if (e.due == 0) continue;
      const uint64_t wake = e.mayWait ? e.due + static_cast<uint64_t>(TimerBridge::Interval(e.timer)) * 1000 : e.due;
      if (nextOfAll == 0 || wake < nextOfAll) nextOfAll = wake;
      if (!e.running && (next == 0 || wake < next)) next = wake;
    }
    // A beat that would wake with nothing due (its timer stopped, waits or
    // was given another interval) is stopped.
    if (beatUs_ && (nextOfAll == 0 || nextOfAll > beatNext_)) StopBeat();
    if (next == 0) {
      qt_.stop();
      armedFor_ = 0;
      return;
    }
    // The beat wakes first, unless its own firing is held by a loop inside
    // it: the toolkit fires no timer again from within its firing.
    if (beatUs_ && next >= beatNext_ && !(beatHeld_ && heldInLoop_)) {
      if (qt_.isActive()) qt_.stop();
      armedFor_ = 0;
      return;
    }
    // Armed for that moment already (a pass arms before and after its
    // handlers, a handler restarts its own timer): left as it is, rather
    // than taken off the loop's list and put back.
    if (next == armedFor_ && qt_.isActive()) return;
    const uint64_t now = SteadyUs();
    // Off the beat, a tick keeps the beat's lag: every tick then lies the
    // same time after its moment, and the gaps between them stay whole.
    const uint64_t at = next + (beatUs_ ? beatLagUs_ : 0);
    const uint64_t waitUs = at > now + kEarlyUs ? at - now : 0;
    qt_.start(static_cast<int>(std::min<uint64_t>((waitUs + 999) / 1000, 0x7FFFFFFF)));
    armedFor_ = next;
    ++g_timerArms;
  }

  void Fire() {
    // A pass inside a handler's pass (a modal loop) moves the ticks.
    ++changes_;
    const uint64_t now = SteadyUs();
    const uint64_t removals0 = removals_;
    struct Due {
      TTimer* timer;
      Entry* entry;
      uint64_t serial, due;
    };
    // The timers due in this pass: on the stack for the few a thread has,
    // so that a wake-up allocates nothing; beyond that on the heap. Local
    // to the pass: a modal loop in a handler runs passes of its own.
    constexpr std::size_t kFew = 8;
    Due few[kFew];
    std::vector<Due> more;
    std::size_t count = 0;
    // The steady timer the beat may follow: the fastest that does not
    // wait, ticking on its own grid, when this pass takes it close to its
    // moment.
    uint64_t fastest = 0;
    visits += 2 * live_.size();
    for (const Entry* p : live_) {
      const Entry& e = *p;
      if (!Waiting(e) || e.mayWait) continue;
      const uint64_t period = static_cast<uint64_t>(TimerBridge::Interval(e.timer)) * 1000;
      if (period <= kBeatMaxUs && (fastest == 0 || period < fastest)) fastest = period;
    }
    uint64_t beatUs = 0, beatNext = 0;
    for (Entry* p : live_) {
      Entry& e = *p;
      if (!Waiting(e) || e.due > now + kEarlyUs) continue;
      // Next tick on the same grid; ticks missed meanwhile are dropped.
      const uint64_t period = static_cast<uint64_t>(TimerBridge::Interval(e.timer)) * 1000;
      if (!e.mayWait && period == fastest && now < e.due + period / 4) {
        beatUs = period;
        beatNext = e.due + period;
      }
      const uint64_t taken = now + kEarlyUs;
      e.due += period;
      if (e.due <= taken) e.due += (taken - e.due) / period * period + period;
      const Due d{e.timer, &e, e.serial, e.due};
      if (count < kFew)
        few[count] = d;
      else
        more.push_back(d);
      ++count;
    }
    // A beat from here on when there is none or it follows another timer;
    // started now, it lags the timer's moments by as much as this pass
    // came late (under a quarter interval).
    if (beatUs && beatUs != beatUs_) StartBeat(beatUs, beatNext, now);
    // Armed before the handlers run: a modal loop opened by one of them
    // keeps the others ticking.
    Arm();
    const uint64_t changes0 = changes_;
    for (std::size_t i = 0; i < count; ++i) {
      const Due& d = i < kFew ? few[i] : more[i - kFew];
      // Skipped when an earlier handler deleted, stopped or restarted it,
      // or a modal loop inside one already gave it its tick.
      // An entry stays where it is until its timer goes: while no timer
      // went since the pass began, the pass's pointer is the entry.
      Entry* e = removals_ == removals0 ? d.entry : Find(d.timer, d.serial);
      if (!e || e->due != d.due || e->running) continue;
      e->running = true;
      e->passDue = d.due;
      e->passInterval = TimerBridge::Interval(d.timer);
      ++g_timerPasses;
      TimerBridge::Fire(d.timer);
      --g_timerPasses;
      // The handler may have added or removed timers: look it up again.
      if (Entry* after = removals_ == removals0 ? d.entry : Find(d.timer, d.serial)) {
        after->running = false;
        KeepLive(after);
      }
    }
    // What the handlers drew is shown from this pass.
    RunPendingChecks(true);
    // Armed again only when the handlers started, stopped, added or removed
    // a timer or ran a pass of their own: otherwise the wake-up set before
    // them stands (each handler's entry is back as it was then).
    if (changes_ != changes0) Arm();
  }

  // Timers of up to 100 ms tick on a grid of their own interval: the beat
  // may follow one of them.
  static constexpr uint64_t kBeatMaxUs = 100000;

  void StartBeat(uint64_t periodUs, uint64_t next, uint64_t now) {
    if (!watchingLoops_) {
      // A loop run inside the beat's firing (a handler's modal loop) says
      // so before it waits: the single-shot timer wakes it meanwhile.
      if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
        auto inside = [this] {
          if (beatHeld_ && !heldInLoop_) {
            heldInLoop_ = true;
            Arm();
          }
        };
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, &beat_, inside);
        QObject::connect(d, &QAbstractEventDispatcher::awake, &beat_, inside);
        watchingLoops_ = true;
      }
      if (!watchingLoops_) return;
    }
    beat_.start(static_cast<int>(periodUs / 1000));
    ++changes_;
    beatUs_ = periodUs;
    beatNext_ = next;
    beatLagUs_ = now + periodUs > next ? now + periodUs - next : 0;
    ++g_timerArms;
  }

  void StopBeat() {
    ++changes_;
    beat_.stop();
    beatUs_ = 0;
    beatNext_ = 0;
  }

  void FromBeat() {
    // One beat or more missed (the loop was held longer): the toolkit's
    // timer has left its moments; a later pass starts a beat anew.
    if (SteadyUs() >= beatNext_ + beatLagUs_ + beatUs_) {
      StopBeat();
    } else {
      beatNext_ += beatUs_;
    }
    const bool outer = !beatHeld_;
    beatHeld_ = true;
    Fire();
    if (!outer) return;
    beatHeld_ = false;
    // The single-shot timer woke the loops inside; the beat takes over again.
    if (std::exchange(heldInLoop_, false)) Arm();
  }

  QTimer qt_;
  uint64_t armedFor_ = 0;  // the moment qt_ was last started for
  QTimer beat_;
  uint64_t beatUs_ = 0;    // its period (0: stopped)
  uint64_t beatNext_ = 0;  // the grid moment it fires for next
  bool beatHeld_ = false;  // its firing runs: it fires again only after it returned
  bool heldInLoop_ = false;  // and a loop inside that firing waits for events
  uint64_t beatLagUs_ = 0;  // how long after its moments it fires
  bool watchingLoops_ = false;
  // Every timer of the thread by its address; an entry keeps its place
  // (live_ and a pass hold pointers to it) until its timer goes.
  std::unordered_map<const TTimer*, std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> live_;  // the entries a pass looks at, in the order they were made
  uint64_t serial_ = 0;
  uint64_t removals_ = 0;  // timers gone so far
  // What a wake-up setting depends on changed (a timer added, removed,
  // (re)started or let wait, a pass run, the beat started or stopped).
  uint64_t changes_ = 0;
};

}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  UiTest::EnsureApplication();
  TimerWheel::OfThisThread().Add(this);
  Update();
}

TTimer::TTimer(TComponent* AOwner, unsigned interval, bool enabled, TNotifyEvent onTimer) : TTimer(AOwner) {
  OnTimer = std::move(onTimer);
  enabled_ = enabled;
  interval_ = interval;
  Update();
}

TTimer::~TTimer() {
  MarkDestroying();
  TimerWheel::OfThisThread().Remove(this);
}

void TTimer::Update() { TimerWheel::OfThisThread().Restart(this); }

void TimerMayWait(TTimer* timer, bool mayWait) {
  if (timer) TimerWheel::OfThisThread().MayWait(timer, mayWait);
}

bool TimerWaits(const TTimer* timer) { return timer && TimerWheel::OfThisThread().Waits(timer); }

uint64_t TimerArms() { return g_timerArms; }

uint64_t TimerWheelVisits() { return TimerWheel::OfThisThread().visits; }

uint64_t TimerFirings() { return g_timerFirings; }

uint64_t TimerStarts() { return g_timerStarts; }

// ---------------------------------------------------------------------- TPicture

TPicture::TPicture() : bitmap_(std::make_unique<TBitmap>()) {}
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

bool TPicture::LoadFromFile(const UnicodeString& path) {
  bool ok = bitmap_->LoadFromFile(path);
  Changed();
  if (!ok) throw Exception(L"Cannot load the picture " + path);
  return ok;
}

bool TPicture::LoadFromBytes(const uint8_t* data, std::size_t size) {
  bool ok = bitmap_->LoadFromBytes(data, size);
  Changed();
  return ok;
}

void TPicture::Assign(TBitmap* bmp) {
  if (bmp)
    bitmap_->Assign(*bmp);
  else
    bitmap_->SetSize(0, 0);
  Changed();
}

void TPicture::Assign(TPicture* pic) { Assign(pic ? pic->bitmap_.get() : nullptr); }

void TPicture::Clear() {
  bitmap_->SetSize(0, 0);
  Changed();
}

// ------------------------------------------------------------------------ TImage

class ImageWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;

  // The size the control had when last painted (none before its first paint).
  QSize paintedSize{-1, -1};

 protected:
  void paintEvent(QPaintEvent* e) override {
    paintedSize = size();
    if (!ctrl) return;
    auto* im = static_cast<TImage*>(ctrl);
    TBitmap* bmp = im->Picture->Bmp();
    if (bmp->GetWidth() <= 0 || bmp->GetHeight() <= 0) return;
    QImage src = BitmapImage(*bmp);
    if (im->Opaque && !im->GetTransparent() && !bmp->GetTransparent() && src.depth() == 32) {
      // Same bits read as having no alpha: drawn by a copy, not a blend.
      src = QImage(src.constBits(), src.width(), src.height(), src.bytesPerLine(), QImage::Format_RGB32);
    } else if (im->GetTransparent() || bmp->GetTransparent()) {
      // Pixels of the transparent colour (the lower-left one by default)
      // let the parent show through.
      QColor key = QColorOf(bmp->GetTransparentColor());
      src = src.convertToFormat(QImage::Format_ARGB32);
      QRgb k = key.rgb() & 0xFFFFFF;
      for (int y = 0; y < src.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(src.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
          if ((line[x] & 0xFFFFFF) == k) line[x] = 0;
      }
    }
    const bool opaque = src.format() == QImage::Format_RGB32;
    int w = src.width(), h = src.height();
    if (opaque && !im->stretch_ && !im->proportional_ && !im->center_ && w >= width() && h >= height() &&
        PaintIntoBackingImage(src, e->region()))
      return;
    QPainter p(this);
    QRect dst(0, 0, w, h);
    if (im->stretch_ || (im->proportional_ && (w > width() || h > height()))) {
      if (im->proportional_) {
        double sx = static_cast<double>(width()) / w, sy = static_cast<double>(height()) / h;
        double s = std::min(sx, sy);
        if (!im->stretch_) s = std::min(s, 1.0);
        dst = QRect(0, 0, std::max(1, static_cast<int>(w * s)), std::max(1, static_cast<int>(h * s)));
      } else {
        dst = rect();
      }
    }
    if (im->center_) dst.moveTo((width() - dst.width()) / 2, (height() - dst.height()) / 2);
    // Said to cover the control when last drawn, but grown since: nothing
    // beneath is drawn, so the uncovered part is filled here.
    if (testAttribute(Qt::WA_OpaquePaintEvent) && !dst.contains(rect())) p.fillRect(rect(), palette().window());
    if (dst.size() == src.size()) {
      // Unscaled, one rectangle of the paint's region at a time: clipped to
      // one rectangle the image's rows are copied; clipped to a region of
      // several (a changed table row and its header's digits) the toolkit
      // blends the bounding rows span by span and hands a tall blend to
      // its pool threads, started for it and woken at every such paint.
      for (const QRect& r : e->region()) {
        const QRect part = r & dst;
        if (part.isEmpty()) continue;
        p.setClipRect(part);
        p.drawImage(part.topLeft(), src, part.translated(-dst.topLeft()));
      }
      return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(dst, src);
  }

 private:
  // An opaque picture shown from its top-left corner, as large as the
  // control or larger, painted by copying the rows of `region` into the
  // window's backing image: what a painter would copy there, without the
  // painter (setting one up on the window's image and taking it down costs
  // many times the few hundred bytes a changed table row is). Only when
  // the backing image is a plain 32-bit image at one device pixel a pixel
  // that no painter draws on now; false leaves the paint to the painter.
  bool PaintIntoBackingImage(const QImage& src, const QRegion& region) {
    if (sharedPainter() || devicePixelRatio() != 1.0) return false;
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    if (!device || device->devType() != QInternal::Image || device->paintingActive()) return false;
    auto* target = static_cast<QImage*>(device);
    const QImage::Format f = target->format();
    if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied) ||
        target->devicePixelRatio() != 1.0 || !target->isDetached())
      return false;
    // Widget coordinates to the device's: the redirection's offset off.
    const QRect onDevice = target->rect().translated(offset);
    uchar* bits = target->bits();
    const qsizetype line = target->bytesPerLine();
    for (const QRect& r : region) {
      const QRect part = r & rect() & onDevice;
      for (int y = part.top(); y <= part.bottom(); ++y)
        std::memcpy(bits + (y - offset.y()) * line + (part.left() - offset.x()) * 4,
                    src.constScanLine(y) + part.left() * 4, static_cast<std::size_t>(part.width()) * 4);
    }
    return true;
  }
};

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), Picture(new TPicture()), picture_(Picture) {
  UiTest::EnsureApplication();
  width_ = 105;
  height_ = 105;
  auto* w = new ImageWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  Picture->OnChange = [this](TObject*) {
    if (autoSize_) AdjustSize();
    Invalidate();
  };
  Picture->touched_ = [this] { RepaintIfDrawn(); };
}

namespace {

// Images marked by ImageShowDrawn until their next check, with the part
// of the picture that changed (kept here, not in the class, so that the
// header every window includes stays as it is).
thread_local std::unordered_map<const TImage*, QRect> g_drawnImages;

// Images whose owner named the rectangles its drawing changed, with them
// (ImageShowRect: the picture is still compared afterwards).
thread_local std::unordered_map<const TImage*, QRegion> g_drawnRects;

// Canvas takes of the images someone asked about (ImageCanvasTakes).
thread_local std::unordered_map<const TImage*, uint32_t> g_canvasTakes;

// Whole-picture compares of the images someone asked about (ImagePictureCompares).
thread_local std::unordered_map<const TImage*, uint32_t> g_pictureCompares;

// The hash of a picture, counted for the images someone asked about.
std::size_t PictureHash(const TImage* image, const QImage& img) {
  if (!g_pictureCompares.empty())
    if (auto it = g_pictureCompares.find(image); it != g_pictureCompares.end()) ++it->second;
  return qHashBits(img.constBits(), static_cast<std::size_t>(img.sizeInBytes()),
                   static_cast<std::size_t>(img.width()) * 31 + static_cast<std::size_t>(img.height()));
}

void MarkDrawn(TImage* image, const QRect& changed) {
  if (!image) return;
  auto [it, added] = g_drawnImages.try_emplace(image, changed);
  if (!added) it->second |= changed;
  image->Invalidate();
}

}  // namespace

void ImageShowDrawn(TImage* image) { MarkDrawn(image, QRect(0, 0, 1 << 20, 1 << 20)); }

uint32_t ImageCanvasTakes(const TImage* image) { return image ? g_canvasTakes[image] : 0; }

uint32_t ImagePictureCompares(const TImage* image) { return image ? g_pictureCompares[image] : 0; }

void ImageShowDrawn(TImage* image, const TRect& changed) {
  const QRect r(changed.Left, changed.Top, changed.Right - changed.Left, changed.Bottom - changed.Top);
  if (!r.isEmpty()) MarkDrawn(image, r);
}

void ImageShowRect(TImage* image, const TRect& r) {
  if (!image || r.Right <= r.Left || r.Bottom <= r.Top) return;
  g_drawnRects[image] += QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  image->Invalidate();
}

namespace {

// The images' checks waiting for the next turn of the loop, in the order
// asked, all run by one posted call: a call posted for each image drawn in
// a tick (a chart and its indicators) woke the loop once more for each.
// An image that goes away before its check leaves a null in its place.
struct PendingCheck {
  const TImage* image;
  std::function<void()> check;
};
thread_local std::vector<PendingCheck> g_pendingChecks;
thread_local std::vector<PendingCheck>* g_runningChecks = nullptr;

// The checks run at the end of a timer pass: what they show is painted
// there and then, in the wake-up that drew it, rather than by the window's
// update request posted to the loop (a write and a read of the loop's
// wake-up more for every chart frame).
thread_local bool g_paintNow = false;

// The parts of the images the checks of a pass show at once, by window:
// painted together when the checks are done, so that the images a tick
// drew (a page's two bit tables) cost their window one painting and one
// copy to the screen, not one each.
struct PaintNow {
  QPointer<QWidget> widget;
  QRegion region;  // in the widget's coordinates
};
thread_local std::vector<PaintNow>* g_paintsOfPass = nullptr;

void PaintTogether(const std::vector<PaintNow>& paints) {
  std::vector<QWidget*> done;
  for (const PaintNow& p : paints) {
    if (!p.widget) continue;
    QWidget* top = p.widget->window();
    if (std::find(done.begin(), done.end(), top) != done.end()) continue;
    done.push_back(top);
    int of = 0;
    for (const PaintNow& q : paints)
      if (q.widget && q.widget->window() == top) ++of;
    if (of == 1) {
      p.widget->repaint(p.region);
      continue;
    }
    // Marked, then the window's update request taken now rather than from
    // the loop: one painting for all of them (and for what else waits to
    // be drawn in the window), one copy to the screen. A window's own
    // repaint would not do: it leaves out the opaque controls inside it.
    for (const PaintNow& q : paints)
      if (q.widget && q.widget->window() == top) q.widget->update(q.region);
    QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
  }
}

void RunPendingChecks(bool endOfPass) {
  if (g_pendingChecks.empty()) return;
  std::vector<PendingCheck> checks;
  checks.swap(g_pendingChecks);
  g_runningChecks = &checks;
  const bool paintNow = g_paintNow;
  g_paintNow = endOfPass;
  std::vector<PaintNow> paints;
  std::vector<PaintNow>* paintsOfPass = g_paintsOfPass;
  g_paintsOfPass = &paints;
  for (std::size_t i = 0; i < checks.size(); ++i)
    if (checks[i].image) checks[i].check();
  g_paintsOfPass = paintsOfPass;
  g_paintNow = paintNow;
  g_runningChecks = nullptr;
  PaintTogether(paints);
}

// Shows the region of an image's control again (all of it when null). Only
// a control shown and painted before at its present size is painted at
// once (with the other images the pass shows): a first paint, or one after
// a resize, is left to the window's own update, after its layout.
void ShowImageRegion(QWidget* widget, const QRegion* region) {
  auto* w = static_cast<ImageWidget*>(widget);
  if (g_paintNow && g_paintsOfPass && w->isVisible() && w->updatesEnabled() && w->paintedSize == w->size() &&
      !w->paintingActive()) {
    g_paintsOfPass->push_back({w, region ? *region : QRegion(w->rect())});
  } else if (region) {
    w->update(*region);
  } else {
    w->update();
  }
}

void ForgetPendingChecks(const TImage* image) {
  for (std::vector<PendingCheck>* list : {&g_pendingChecks, g_runningChecks})
    if (list)
      for (PendingCheck& c : *list)
        if (c.image == image) c.image = nullptr;
}

}  // namespace

// Timers redraw their images on every tick, mostly with the same pixels: a
// drawing is shown only when it changed what the image holds, so an
// unchanged image costs neither a paint of it nor of what lies beneath.
// The check runs once the drawing is done (the next turn of the loop).
void TImage::RepaintIfDrawn() const {
  if (!widget_ || checkPending_) return;
  checkPending_ = true;
  // Drawn in a timer's handler: checked when the timer pass ends.
  if (g_pendingChecks.empty() && g_timerPasses == 0)
    QTimer::singleShot(0, QCoreApplication::instance(), [] { RunPendingChecks(false); });
  g_pendingChecks.push_back({this, [this] {
    checkPending_ = false;
    if (!widget_) return;
    const QImage& img = BitmapImage(*picture_->Bmp());
    QRegion rects;
    if (auto it = g_drawnRects.find(this); it != g_drawnRects.end()) {
      rects = it->second;
      g_drawnRects.erase(it);
    }
    // The owner named what it drew: only that is shown again (the picture
    // lies at the control's origin, one pixel to a pixel).
    const bool part = !rects.isEmpty() && !stretch_ && !center_ && !proportional_;
    QRect changed;  // empty: the whole control
    bool whole = false;
    if (auto mark = g_drawnImages.find(this); mark != g_drawnImages.end()) {
      changed = mark->second;
      g_drawnImages.erase(mark);
      whole = true;
    }
    if (whole) {
      shownValid_ = false;  // not hashed: the next unmarked drawing is shown
    } else if (part) {
      // The hash follows, so that a later unmarked drawing is still compared.
      if (shownValid_) shownHash_ = PictureHash(this, img);
    } else {
      const std::size_t h = PictureHash(this, img);
      if (shownValid_ && h == shownHash_) return;
      shownHash_ = h;
      shownValid_ = true;
    }
    // A picture that is opaque and covers the whole control hides what
    // lies beneath: the window system then draws neither the parents'
    // backgrounds nor the panels under it for each new picture.
    TBitmap* bmp = picture_->Bmp();
    const bool covers = Opaque && !GetTransparent() && !bmp->GetTransparent() && img.depth() == 32 && !proportional_ &&
                        (stretch_ || (img.width() >= widget_->width() && img.height() >= widget_->height()));
    if (widget_->testAttribute(Qt::WA_OpaquePaintEvent) != covers)
      widget_->setAttribute(Qt::WA_OpaquePaintEvent, covers);
    if (part && !whole) {
      ShowImageRegion(widget_, &rects);
      return;
    }
    // A part of the picture maps onto the same part of the control only
    // when the picture is shown unscaled at the control's corner.
    if (!changed.isEmpty() && !stretch_ && !center_ && !proportional_) {
      const QRegion shown = QRegion(changed & widget_->rect()) + (part ? rects : QRegion());
      ShowImageRegion(widget_, &shown);
    } else {
      ShowImageRegion(widget_, nullptr);
    }
  }});
}

void TImage::Invalidate() { RepaintIfDrawn(); }

void TImage::Restyle() {
  shownValid_ = false;
  if (widget_) widget_->setAttribute(Qt::WA_OpaquePaintEvent, false);  // until the next drawing is checked
  TGraphicControl::Invalidate();
}

TImage::~TImage() {
  ForgetPendingChecks(this);
  g_drawnImages.erase(this);
  g_canvasTakes.erase(this);
  g_pictureCompares.erase(this);
  g_drawnRects.erase(this);
  Picture->OnChange = nullptr;
  Picture->touched_ = nullptr;
}

TCanvas* TImage::GetCanvas() const {
  TBitmap* bmp = picture_->Bmp();
  if (bmp->GetWidth() <= 0 || bmp->GetHeight() <= 0) {
    bmp->SetSize(std::max(1, width_), std::max(1, height_));
    TCanvas* cv = bmp->Canvas();
    cv->Brush->Color = clWhite;
    cv->FillRect(TRect(0, 0, bmp->GetWidth(), bmp->GetHeight()));
  }
  if (!g_canvasTakes.empty())
    if (auto it = g_canvasTakes.find(this); it != g_canvasTakes.end()) ++it->second;
  RepaintIfDrawn();
  return bmp->Canvas();
}

void TImage::AdjustSize() {
  TBitmap* bmp = picture_->Bmp();
  if (!autoSize_ || bmp->GetWidth() <= 0) return;
  SetBounds(left_, top_, bmp->GetWidth(), bmp->GetHeight());
}

void TImage::SetTransparent(bool v) {
  TGraphicControl::SetTransparent(v);
  picture_->Bmp()->SetTransparent(v);
  Restyle();
}

// --------------------------------------------------------------------- TPaintBox

class PaintBoxWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!ctrl) return;
    auto* pb = static_cast<TPaintBox*>(ctrl);
    CanvasSurface& s = SurfaceOf(pb->surface_);
    QColor bg = QColorOf(VclBridge::EffectiveColor(pb));
    s.Resize(width(), height(), bg);
    if (s.dirty) {
      s.dirty = false;
      s.Image().fill(bg);
      TCanvas* cv = s.Canvas();
      cv->SetClipRect(TRect());
      cv->Font->Assign(*pb->Font);
      cv->Brush->Color = VclBridge::EffectiveColor(pb);
      if (pb->OnPaint && !pb->paintFailed_) {
        try {
          pb->OnPaint(pb);
        } catch (...) {
          // Reported once; the next Invalidate tries again.
          pb->paintFailed_ = true;
          HandleCurrentException();
        }
        if (!TComponent::IsAlive(pb)) return;
      }
    }
    QPainter p(this);
    p.drawImage(0, 0, s.Image());
  }
};

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 105;
  height_ = 105;
  parentColor_ = true;
  auto* w = new PaintBoxWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
}

TPaintBox::~TPaintBox() = default;

TCanvas* TPaintBox::GetCanvas() const {
  QColor bg = QColorOf(EffectiveColor());
  if (SurfaceOf(surface_).Resize(width_, height_, bg)) surface_->dirty = true;
  // Drawing outside OnPaint shows at the next paint without running it.
  if (widget_) widget_->update();
  return surface_->Canvas();
}

void TPaintBox::Invalidate() {
  paintFailed_ = false;
  if (surface_) surface_->dirty = true;
  TGraphicControl::Invalidate();
}

void TPaintBox::Repaint() {
  paintFailed_ = false;
  if (surface_) surface_->dirty = true;
  TGraphicControl::Repaint();
}

// ------------------------------------------------------------------------ TShape

class ShapeWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!ctrl) return;
    auto* sh = static_cast<TShape*>(ctrl);
    CanvasSurface& s = SurfaceOf(sh->surface_);
    s.Resize(width(), height(), Qt::transparent);
    s.Image().fill(Qt::transparent);
    TCanvas* cv = s.Canvas();
    cv->Pen->Assign(*sh->Pen);
    cv->Brush->Assign(*sh->Brush);
    int pw = sh->Pen->GetWidth();
    int x = pw / 2, y = pw / 2;
    int w = sh->GetWidth() - pw + 1, h = sh->GetHeight() - pw + 1;
    if (sh->Pen->GetStyle() == psClear) --w, --h;
    int sq = std::min(w, h);
    if (sh->shape_ == stSquare || sh->shape_ == stRoundSquare || sh->shape_ == stCircle) {
      x += (w - sq) / 2;
      y += (h - sq) / 2;
      w = h = sq;
    }
    switch (sh->shape_) {
      case stRectangle:
      case stSquare: cv->Rectangle(x, y, x + w, y + h); break;
      case stRoundRect:
      case stRoundSquare: cv->RoundRect(x, y, x + w, y + h, sq / 4, sq / 4); break;
      case stEllipse:
      case stCircle: cv->Ellipse(x, y, x + w, y + h); break;
    }
    QPainter p(this);
    p.drawImage(0, 0, s.Image());
  }
};

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), Pen(new TPen()), Brush(new TBrush()), pen_(Pen), brush_(Brush) {
  UiTest::EnsureApplication();
  width_ = 65;
  height_ = 65;
  auto* w = new ShapeWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  Pen->OnChange = [this] { Invalidate(); };
  Brush->OnChange = [this] { Invalidate(); };
}

TShape::~TShape() = default;

// ------------------------------------------------------------------------ TBevel

class BevelWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!ctrl) return;
    auto* b = static_cast<TBevel*>(ctrl);
    QPainter p(this);
    QColor c1 = QColorOf(clBtnShadow), c2 = QColorOf(clBtnHighlight);
    if (b->style_ == bsRaised) std::swap(c1, c2);
    int w = width(), h = height();
    auto line = [&](int x1, int y1, int x2, int y2, const QColor& c) {
      p.setPen(c);
      p.drawLine(x1, y1, x2, y2);
    };
    switch (b->shape_) {
      case bsBox: {
        QRect r = rect();
        DrawFrame3D(p, r, c1, c2, 1);
        break;
      }
      case bsFrame: {
        QRect r = rect();
        QRect r2 = r.adjusted(1, 1, 0, 0);
        DrawFrame3D(p, r2, c2, c2, 1);
        QRect r1 = r.adjusted(0, 0, -1, -1);
        DrawFrame3D(p, r1, c1, c1, 1);
        break;
      }
      case bsTopLine:
        line(0, 0, w, 0, c1);
        line(0, 1, w, 1, c2);
        break;
      case bsBottomLine:
        line(0, h - 2, w, h - 2, c1);
        line(0, h - 1, w, h - 1, c2);
        break;
      case bsLeftLine:
        line(0, 0, 0, h, c1);
        line(1, 0, 1, h, c2);
        break;
      case bsRightLine:
        line(w - 2, 0, w - 2, h, c1);
        line(w - 1, 0, w - 1, h, c2);
        break;
      case bsSpacer: break;
    }
  }
};

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 50;
  height_ = 50;
  auto* w = new BevelWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  AttachWidget(w);
}

// --------------------------------------------------------------------- TSplitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 3;
  height_ = 100;
  parentColor_ = true;
  align_ = alLeft;
  auto* w = new ColorWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  SetCursor(crHSplit);
}

TControl* TSplitter::FindControl() const {
  if (!parent_) return nullptr;
  for (int i = 0; i < parent_->GetControlCount(); ++i) {
    TControl* c = parent_->GetControls(i);
    if (c == this || !c->GetVisible() || c->GetAlign() != align_) continue;
    switch (align_) {
      case alLeft:
        if (c->GetLeft() + c->GetWidth() == left_) return c;
        break;
      case alRight:
        if (c->GetLeft() == left_ + width_) return c;
        break;
      case alTop:
        if (c->GetTop() + c->GetHeight() == top_) return c;
        break;
      case alBottom:
        if (c->GetTop() == top_ + height_) return c;
        break;
      default: break;
    }
  }
  return nullptr;
}

void TSplitter::MoveBy(int delta) {
  TControl* c = FindControl();
  if (!c || delta == 0) return;
  bool horizontal = align_ == alLeft || align_ == alRight;
  int size = horizontal ? c->GetWidth() : c->GetHeight();
  int newSize = size + ((align_ == alLeft || align_ == alTop) ? delta : -delta);
  if (newSize < minSize_) newSize = minSize_;
  bool accept = true;
  if (OnCanResize) OnCanResize(this, newSize, accept);
  if (!accept || newSize == size) return;
  if (horizontal)
    c->SetWidth(newSize);
  else
    c->SetHeight(newSize);
  if (OnMoved) OnMoved(this);
}

void TSplitter::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TGraphicControl::MouseDown(b, s, x, y);
  if (b != mbLeft) return;
  dragging_ = true;
  TPoint g = ClientToScreen(TPoint(x, y));
  downPos_ = (align_ == alLeft || align_ == alRight) ? g.x : g.y;
}

void TSplitter::MouseMove(TShiftState s, int x, int y) {
  TGraphicControl::MouseMove(s, x, y);
  if (!dragging_) return;
  TPoint g = ClientToScreen(TPoint(x, y));
  int pos = (align_ == alLeft || align_ == alRight) ? g.x : g.y;
  int delta = pos - downPos_;
  if (delta == 0) return;
  MoveBy(delta);
  downPos_ = pos;
}

void TSplitter::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  TGraphicControl::MouseUp(b, s, x, y);
  dragging_ = false;
}

// ------------------------------------------------------------------- TControlBar

TControlBar::TControlBar(TComponent* AOwner) : TCustomPanel(AOwner) {
  width_ = 100;
  height_ = 50;
  bevelOuter_ = bvLowered;
  bevelInner_ = bvRaised;
  showCaption_ = false;
}
