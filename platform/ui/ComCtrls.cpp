/*
 * Implements an image list and the tree view, page control, up-down, track bar, progress bar,
 * status bar, tool bar and rich edit on top of Qt widgets. The controls hold their state in their
 * own fields and push it into the widget made in the constructor, while widget signals come back
 * through small bridge classes and widget subclasses. Syncing flags mark changes made by the code,
 * so that the signals Qt sends back are not taken for user input. User actions reach the event
 * handlers inside Safe, and paths that go on after a handler often test TComponent::IsAlive first,
 * because a handler may delete the control. Image lists are shared, not owned: their users
 * register with FreeNotification and drop the pointer in Notification.
 */
#include "platform/ui/ComCtrls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QStyleOption>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/VclQt.h"

// ------------------------------------------------------------------ TImageList

struct TImageList::Impl {
  // Add and Replace store pieces of exactly width_ by height_ pixels, and a size change empties
  // the vector, so the entries have one common size.
  std::vector<QImage> images;  // ARGB32, transparency in the alpha channel
};

// Gives a null QImage for a missing list or a bad index instead of throwing. The result shares its
// pixels with the list only until one side writes, so later changes to the list do not reach it.
QImage ImageListImage(TImageList* list, int i) {
  if (!list || i < 0 || i >= list->GetCount()) return QImage();
  return list->impl()->images[static_cast<size_t>(i)];
}

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner), impl_(std::make_unique<Impl>()) {
  UiTest::EnsureApplication();
}

// Defined here because destroying impl_ needs the complete Impl, which exists only in this source
// file.
TImageList::~TImageList() = default;

int TImageList::GetCount() const { return static_cast<int>(impl_->images.size()); }

// Runs after the images have changed, so a handler that reads the list sees the new content.
void TImageList::Changed() {
  if (OnChange) OnChange(this);
}

// Stored pieces have the old width, so a new width empties the list and the caller must add the
// images again. The value is kept at 1 or more because Add divides by it: SetWidth(0) stores 1.
void TImageList::SetWidth(int v) {
  if (v == width_) return;
  width_ = std::max(1, v);
  Clear();
}

// Empties the list for the same reason as SetWidth: the entries were cut to the old height.
void TImageList::SetHeight(int v) {
  if (v == height_) return;
  height_ = std::max(1, v);
  Clear();
}

namespace {
// Returns a copy of the bitmap in which the cut-out pixels are 0, that is fully transparent. A
// mask that has a width takes precedence, and the key colour counts only without one. The bitmap
// itself is not changed.
QImage WithMask(TBitmap* image, TBitmap* mask, bool useKey, TColor key) {
  QImage src = BitmapImage(*image).convertToFormat(QImage::Format_ARGB32);
  if (mask && mask->GetWidth() > 0) {
    // One 32-bit layout for any mask depth, so that a scan line can be read as QRgb values.
    QImage m = BitmapImage(*mask).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < src.height() && y < m.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(src.scanLine(y));
      auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
      // Bright mask pixels are the transparent ones: grey 255 clears the image pixel and grey 0
      // keeps it. Pixels beyond the edge of a smaller mask are kept.
      for (int x = 0; x < src.width() && x < m.width(); ++x)
        if (qGray(ml[x]) > 127) line[x] = 0;
    }
  } else if (useKey) {
    // The alpha byte is left out on both sides of the comparison, so a pixel matches by its colour
    // alone: 0xFFFF00FF and 0x00FF00FF both match the key 0xFF00FF.
    QRgb k = QColorOf(key).rgb() & 0xFFFFFF;
    for (int y = 0; y < src.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(src.scanLine(y));
      for (int x = 0; x < src.width(); ++x)
        if ((line[x] & 0xFFFFFF) == k) line[x] = 0;
    }
  }
  return src;
}
}  // namespace

// Cuts a strip into pieces of width_ pixels and returns the index of the first, or -1 for a
// missing or empty bitmap. With width_ 16, a strip of 50 pixels gives 50 / 16 = 3 images and the
// last 2 columns are dropped; a bitmap of 10 pixels still gives one image. OnChange fires once for
// the whole strip.
int TImageList::Add(TBitmap* image, TBitmap* mask) {
  if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) return -1;
  QImage src = WithMask(image, mask, image->GetTransparent(), image->GetTransparentColor());
  int first = GetCount();
  int pieces = std::max(1, src.width() / width_);
  if (src.width() < width_) pieces = 1;
  for (int i = 0; i < pieces; ++i) {
    QImage piece(width_, height_, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and a source smaller than the piece does not cover it,
    // so the rest must be cleared first.
    piece.fill(Qt::transparent);
    QPainter p(&piece);
    // Copies colour and alpha as they are instead of blending them with the cleared piece.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), src, QRect(i * width_, 0, width_, height_));
    // The painter must let go of the piece before it is moved into the vector.
    p.end();
    impl_->images.push_back(std::move(piece));
  }
  Changed();
  return first;
}

// Lends the bitmap a key colour for one call: Add reads the key from the bitmap's transparency
// settings, so these are set, used and put back. Returns the result of Add.
int TImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (!image || image->GetWidth() <= 0) return -1;
  TColor saved = image->GetTransparentColor();
  bool savedT = image->GetTransparent();
  image->SetTransparentColor(maskColor);
  image->SetTransparent(true);
  int r = Add(image, nullptr);
  image->SetTransparentColor(saved);
  image->SetTransparent(savedT);
  return r;
}

// Unlike Add, takes just the top left width_ by height_ part and never splits a strip. A bad index
// throws even when the bitmap is null; a null bitmap leaves the entry as it was.
void TImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
  CheckListIndex(index, GetCount());
  if (!image) return;
  QImage src = WithMask(image, mask, image->GetTransparent(), image->GetTransparentColor());
  QImage piece(width_, height_, QImage::Format_ARGB32);
  piece.fill(Qt::transparent);
  QPainter p(&piece);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QPoint(0, 0), src, QRect(0, 0, width_, height_));
  p.end();
  impl_->images[static_cast<size_t>(index)] = piece;
  Changed();
}

// Later images move down by one, so an image index kept elsewhere, such as in a tree node or a
// tool button, then means the following image.
void TImageList::Delete(int index) {
  CheckListIndex(index, GetCount());
  impl_->images.erase(impl_->images.begin() + index);
  Changed();
}

void TImageList::Clear() {
  impl_->images.clear();
  Changed();
}

// Draws nothing for a null canvas or a bad index, so controls may pass an unset index such as -1.
void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  if (!canvas || index < 0 || index >= GetCount()) return;
  // A shared copy. The first scanLine call below detaches it, so greying does not alter the stored
  // image.
  QImage img = impl_->images[static_cast<size_t>(index)];
  if (!enabled) {
    // Greyed look for disabled entries.
    for (int yy = 0; yy < img.height(); ++yy) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(yy));
      for (int xx = 0; xx < img.width(); ++xx) {
        // Squeezes the grey range to 96..223: black becomes 96, and white becomes 255 / 2 + 96 =
        // 223. Alpha is kept, so the outline stays the same.
        int g = qGray(line[xx]) / 2 + 96;
        line[xx] = qRgba(g, g, g, qAlpha(line[xx]));
      }
    }
  }
  // Painting straight onto the image blends partly transparent pixels with what is already there,
  // which a single key colour cannot do.
  if (auto* ic = dynamic_cast<TImageCanvas*>(canvas); ic && ic->Image()) {
    QPainter p(ic->Image());
    p.drawImage(x, y, img);
    return;
  }
  // Other canvases: a bitmap with a key colour for the transparent pixels.
  TBitmap tmp;
  tmp.SetSize(width_, height_);
  // A reference to the bitmap's own image, so the assignment below replaces its pixels and fixes
  // the format to ARGB32.
  QImage& dst = BitmapImage(tmp);
  dst = QImage(width_, height_, QImage::Format_ARGB32);
  dst.fill(QColorOf(clFuchsia));
  QPainter p(&dst);
  p.drawImage(0, 0, img);
  // Painting must be finished before the canvas reads the bitmap.
  p.end();
  tmp.SetTransparentColor(clFuchsia);
  tmp.SetTransparent(true);
  canvas->Draw(x, y, &tmp);
}

// Leaves dest untouched and returns false for a bad index. Otherwise dest gets the list's size,
// with the transparent areas filled in the key colour. Only that colour is set here;
// SetTransparent is left to the caller.
bool TImageList::GetBitmap(int index, TBitmap* dest) {
  if (!dest || index < 0 || index >= GetCount()) return false;
  dest->SetSize(width_, height_);
  QImage& dst = BitmapImage(*dest);
  dst = QImage(width_, height_, QImage::Format_ARGB32);
  dst.fill(QColorOf(clFuchsia));
  QPainter p(&dst);
  p.drawImage(0, 0, impl_->images[static_cast<size_t>(index)]);
  p.end();
  dest->SetTransparentColor(clFuchsia);
  return true;
}

// ------------------------------------------------------------------- TTreeView

class TreeBridge {
 public:
  // Null for a null node, and also while the node's destructor is deleting its item, because item_
  // is cleared before that.
  static QTreeWidgetItem* Item(const TTreeNode* n) { return n ? static_cast<QTreeWidgetItem*>(n->item_) : nullptr; }
  static QTreeWidget* Tree(const TTreeView* t) { return static_cast<QTreeWidget*>(t->Widget()); }
  // The way back from widget to model: InsertAt stores the node's address in the item's user data.
  // Null for a null item, such as a click on empty space.
  static TTreeNode* NodeOf(QTreeWidgetItem* it) {
    return it ? reinterpret_cast<TTreeNode*>(it->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
  }
  // Handles a selection made in the widget. It is ignored while the code moves the selection
  // itself, between BeginUpdate and EndUpdate, and during destruction.
  static void SelectionChanged(TTreeView* t) {
    if (t->syncing_ || t->updating_ > 0 || t->Destroying()) return;
    auto sel = Tree(t)->selectedItems();
    TTreeNode* n = sel.isEmpty() ? nullptr : NodeOf(sel.first());
    // Stops here when the model already agrees, so OnChanging and OnChange do not fire for an
    // unchanged selection.
    if (n == t->selected_) return;
    Safe([&] { t->ChangeSelection(n); });
  }
  // Receives both the expanded and the collapsed signal. The widget has already changed by then,
  // so for a user action the question comes late and a refusal has to undo the change.
  static void Expanded(TTreeView* t, QTreeWidgetItem* it, bool expanded) {
    if (t->syncing_ || t->Destroying()) return;
    TTreeNode* n = NodeOf(it);
    if (!n) return;
    Safe([&] {
      // ExpandFromCode has asked before it moved the item, so its signal must not ask a second
      // time.
      if (!t->expandingFromCode_) {
        bool allow = true;
        if (expanded && t->OnExpanding) t->OnExpanding(t, n, allow);
        if (!expanded && t->OnCollapsing) t->OnCollapsing(t, n, allow);
        if (!allow) {
          // Going back raises the opposite signal; the flag keeps it from reaching the handlers as
          // a new user action.
          t->syncing_ = true;
          it->setExpanded(!expanded);
          t->syncing_ = false;
          return;
        }
      }
      if (expanded && t->OnExpanded) t->OnExpanded(t, n);
      if (!expanded && t->OnCollapsed) t->OnCollapsed(t, n);
    });
  }
  // Expanding (a node with children) or collapsing from code: OnExpanding
  // or OnCollapsing may refuse; OnExpanded/OnCollapsed follow from the
  // widget.
  static void ExpandFromCode(TTreeNode* n, bool expand) {
    TTreeView* t = n->GetTreeView();
    QTreeWidgetItem* it = Item(n);
    // Leaves without any event when the node has no item or tree, is already in the wanted state,
    // or is to be expanded but has no children.
    if (!it || !t || it->isExpanded() == expand || (expand && !n->GetHasChildren())) return;
    bool allow = true;
    const TTVExpandingEvent& ask = expand ? t->OnExpanding : t->OnCollapsing;
    if (ask) ask(t, n, allow);
    if (!allow) return;
    // The signal raised by setExpanded still fires OnExpanded or OnCollapsed, but skips the
    // question already answered above.
    t->expandingFromCode_ = true;
    it->setExpanded(expand);
    t->expandingFromCode_ = false;
  }
};

namespace {
QTreeWidgetItem* QI(const TTreeNode* n) { return TreeBridge::Item(n); }

class TreeWidget : public VclScrollWidget<QTreeWidget> {
 public:
  explicit TreeWidget(TTreeView* t) : VclScrollWidget<QTreeWidget>(t) {
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets Qt measure one row and use its height for the others, which keeps large trees fast. It
    // relies on the rows being equally high.
    setUniformRowHeights(true);
    QObject::connect(this, &QTreeWidget::itemSelectionChanged, [this] {
      if (ctrl) TreeBridge::SelectionChanged(static_cast<TTreeView*>(ctrl));
    });
    QObject::connect(this, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* it) {
      if (ctrl) TreeBridge::Expanded(static_cast<TTreeView*>(ctrl), it, true);
    });
    QObject::connect(this, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* it) {
      if (ctrl) TreeBridge::Expanded(static_cast<TTreeView*>(ctrl), it, false);
    });
  }
};
}  // namespace

TTreeNode::TTreeNode(TTreeNodes* owner) : owner_(owner) {}

// The order matters. Children go first, then OnDeletion runs while the node still has its text,
// data and parent, and only then is it unlinked and its widget item deleted. The loop ends because
// each child takes itself out of children_ in its own destructor.
TTreeNode::~TTreeNode() {
  while (!children_.empty()) delete children_.back();
  TTreeView* t = owner_ ? owner_->owner_ : nullptr;
  if (t && t->OnDeletion && !t->Destroying()) Safe([&] { t->OnDeletion(t, this); });
  // The selection is dropped without OnChanging or OnChange; leaving the pointer would let
  // ChangeSelection touch a deleted node.
  if (t && t->selected_ == this) t->selected_ = nullptr;
  if (owner_) {
    auto& sib = owner_->SiblingsOf(parent_);
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The flat list may still hold this address, so it must be rebuilt before the next indexed
    // access.
    owner_->flatDirty_ = true;
  }
  if (QTreeWidgetItem* it = QI(this)) {
    item_ = nullptr;
    // Removing an item can make Qt move its selection, and syncing_ hides that from
    // SelectionChanged. The former value is put back instead of false, so a caller that was
    // already syncing stays so.
    bool was = t ? t->syncing_ : false;
    if (t) t->syncing_ = true;
    delete it;
    if (t) t->syncing_ = was;
  }
}

TTreeView* TTreeNode::GetTreeView() const { return owner_ ? owner_->owner_ : nullptr; }

void TTreeNode::SetText(UnicodeString v) {
  text_ = std::move(v);
  if (QTreeWidgetItem* it = QI(this)) it->setText(0, QStr(text_));
}

// Must be called again whenever the selection, an image index or the image list changes, because
// the icon depends on all three. An index outside the list clears the icon.
void TTreeNode::UpdateIcon() {
  QTreeWidgetItem* it = QI(this);
  TTreeView* t = GetTreeView();
  if (!it || !t) return;
  int idx = GetSelected() ? selectedIndex_ : imageIndex_;
  if (t->images_ && idx >= 0 && idx < t->images_->GetCount())
    it->setIcon(0, QIcon(QPixmap::fromImage(ImageListImage(t->images_, idx))));
  else
    it->setIcon(0, QIcon());
}

TTreeNode* TTreeNode::GetItem(int i) const {
  CheckListIndex(i, GetCount());
  return children_[static_cast<size_t>(i)];
}

// The expanded state lives in the widget item, not in the node, so a node without an item counts
// as collapsed.
bool TTreeNode::GetExpanded() const {
  QTreeWidgetItem* it = QI(this);
  return it && it->isExpanded();
}

void TTreeNode::SetExpanded(bool v) {
  if (v)
    Expand(false);
  else
    Collapse(false);
}

// With recurse the children are expanded even when OnExpanding refused this node, because the
// answer does not come back here.
void TTreeNode::Expand(bool recurse) {
  TreeBridge::ExpandFromCode(this, true);
  if (recurse)
    for (TTreeNode* c : children_) c->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  TreeBridge::ExpandFromCode(this, false);
  if (recurse)
    for (TTreeNode* c : children_) c->Collapse(true);
}

bool TTreeNode::GetSelected() const {
  TTreeView* t = GetTreeView();
  return t && t->selected_ == this;
}

// Passing false clears the selection only if this node holds it; another selected node is left
// alone.
void TTreeNode::SetSelected(bool v) {
  TTreeView* t = GetTreeView();
  if (!t) return;
  if (v)
    t->SetSelected(this);
  else if (t->selected_ == this)
    t->SetSelected(nullptr);
}

// Counts the ancestors: 0 for a root node, 1 for its children.
int TTreeNode::GetLevel() const {
  int l = 0;
  for (TTreeNode* p = parent_; p; p = p->parent_) ++l;
  return l;
}

// The position is not stored but searched for among the siblings, so it stays right after inserts
// and deletes and costs time with many siblings.
int TTreeNode::GetIndex() const {
  const auto& sib = owner_->SiblingsOf(parent_);
  auto it = std::find(sib.begin(), sib.end(), this);
  return it == sib.end() ? -1 : static_cast<int>(it - sib.begin());
}

// Position in the depth-first order of the whole tree, the same numbering that TTreeNodes::GetItem
// uses.
int TTreeNode::GetAbsoluteIndex() const {
  owner_->Flatten();
  auto it = std::find(owner_->flat_.begin(), owner_->flat_.end(), this);
  return it == owner_->flat_.end() ? -1 : static_cast<int>(it - owner_->flat_.begin());
}

// With true, the expand sign shows even before there are children, so they can be added later, for
// example in OnExpanding. With false, Qt still shows the sign once the item has real children.
void TTreeNode::SetHasChildren(bool v) {
  hasChildren_ = v;
  if (QTreeWidgetItem* it = QI(this))
    it->setChildIndicatorPolicy(v ? QTreeWidgetItem::ShowIndicator
                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TTreeNode::Delete() { owner_->Delete(this); }

// Takes the last child each time; its destructor shortens children_, which ends the loop.
void TTreeNode::DeleteChildren() {
  while (!children_.empty()) owner_->Delete(children_.back());
}

TTreeNode* TTreeNode::getNextSibling() const {
  const auto& sib = owner_->SiblingsOf(parent_);
  int i = GetIndex();
  return i >= 0 && i + 1 < static_cast<int>(sib.size()) ? sib[static_cast<size_t>(i + 1)] : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
  const auto& sib = owner_->SiblingsOf(parent_);
  int i = GetIndex();
  return i > 0 ? sib[static_cast<size_t>(i - 1)] : nullptr;
}

// Next node in depth-first order: the first child, otherwise the next sibling of this node or of
// the nearest ancestor that has one. For roots A (child A1) and B the walk is A, A1, B, then null.
TTreeNode* TTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front();
  for (const TTreeNode* n = this; n; n = n->parent_)
    if (TTreeNode* s = n->getNextSibling()) return s;
  return nullptr;
}

// The reverse of GetNext: the deepest last descendant of the previous sibling, or the parent when
// there is no such sibling. With roots A (child A1) and B, B leads to A1 and A1 to A.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* p = getPrevSibling();
  if (!p) return parent_;
  while (!p->children_.empty()) p = p->children_.back();
  return p;
}

// Opens the ancestors through Expand, so OnExpanding is asked for each closed one and may refuse;
// then the item is scrolled into view.
void TTreeNode::MakeVisible() {
  for (TTreeNode* p = parent_; p; p = p->parent_) p->Expand(false);
  if (QTreeWidgetItem* it = QI(this))
    if (it->treeWidget()) it->treeWidget()->scrollToItem(it);
}

// Tells whether the ancestors are expanded, not whether the node is scrolled into view.
bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = parent_; p; p = p->parent_)
    if (!p->GetExpanded()) return false;
  return true;
}

// The parameter is ignored, and the result is the widget's rectangle for the item. QRect's right
// and bottom are the last pixels inside, while TRect's lie one past them: a row from 0 that is 10
// high has bottom() 9 and gives Bottom 10.
TRect TTreeNode::DisplayRect(bool) const {
  QTreeWidgetItem* it = QI(this);
  if (!it || !it->treeWidget()) return TRect();
  QRect r = it->treeWidget()->visualItemRect(it);
  return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

// A node is not its own parent, so passing the node itself gives false.
bool TTreeNode::HasAsParent(const TTreeNode* n) const {
  for (TTreeNode* p = parent_; p; p = p->parent_)
    if (p == n) return true;
  return false;
}

TTreeNodes::~TTreeNodes() { Clear(); }

// The add and insert methods end here. It creates the node and its widget item together and keeps
// both lists in the same order, which the shared index relies on. The index is clamped to 0..size;
// a null parent means the root level. The node belongs to the collection and is freed through
// Delete, Clear or its parent.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, int index, const UnicodeString& text, void* data) {
  auto* n = new TTreeNode(this);
  n->text_ = text;
  n->data_ = data;
  n->parent_ = parent;
  auto& sib = SiblingsOf(parent);
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, n);
  auto* it = new QTreeWidgetItem();
  it->setText(0, QStr(text));
  // The link back to the node is set before the item enters the tree, so NodeOf works as soon as
  // the widget knows the item.
  it->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(n)));
  n->item_ = it;
  QTreeWidget* tw = TreeBridge::Tree(owner_);
  // Qt may change its current item on insertion; that must not count as a choice by the user.
  owner_->syncing_ = true;
  if (parent)
    QI(parent)->insertChild(index, it);
  else
    tw->insertTopLevelItem(index, it);
  owner_->syncing_ = false;
  flatDirty_ = true;
  n->UpdateIcon();
  return n;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const UnicodeString& text) { return AddObject(sibling, text, nullptr); }

// Appends on the sibling's level, after its last node and not right behind the sibling. A null
// sibling means the root level.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const UnicodeString& text, void* data) {
  TTreeNode* parent = sibling ? sibling->parent_ : nullptr;
  return InsertAt(parent, static_cast<int>(SiblingsOf(parent).size()), text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const UnicodeString& text) {
  return AddObjectFirst(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* sibling, const UnicodeString& text, void* data) {
  return InsertAt(sibling ? sibling->parent_ : nullptr, 0, text, data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const UnicodeString& text) {
  return AddChildObject(parent, text, nullptr);
}

// A null parent appends a root node, as AddObject does with a null sibling.
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const UnicodeString& text, void* data) {
  return InsertAt(parent, static_cast<int>(SiblingsOf(parent).size()), text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const UnicodeString& text) {
  return AddChildObjectFirst(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* parent, const UnicodeString& text, void* data) {
  return InsertAt(parent, 0, text, data);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const UnicodeString& text) {
  return InsertObject(sibling, text, nullptr);
}

// Inserts before the sibling: if that stands at index 2, the new node gets 2 and the sibling moves
// to 3. Without a sibling the node goes to the end of the root level.
TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const UnicodeString& text, void* data) {
  if (!sibling) return AddObject(nullptr, text, data);
  return InsertAt(sibling->parent_, sibling->GetIndex(), text, data);
}

// Null and nodes of another tree are ignored. The node's destructor does the unlinking.
void TTreeNodes::Delete(TTreeNode* node) {
  if (!node || node->owner_ != this) return;
  delete node;
}

// The raised counter keeps SelectionChanged quiet while nodes go. Each root removes itself from
// roots_ in its destructor, which ends the loop. No OnChange follows, although the selection is
// gone afterwards.
void TTreeNodes::Clear() {
  ++owner_->updating_;
  while (!roots_.empty()) delete roots_.back();
  --owner_->updating_;
  owner_->selected_ = nullptr;
  flatDirty_ = true;
}

// Calls may nest; painting resumes with the EndUpdate that brings the counter back to 0. Until
// then, selection changes made in the widget are ignored as well.
void TTreeNodes::BeginUpdate() {
  ++owner_->updating_;
  TreeBridge::Tree(owner_)->setUpdatesEnabled(false);
}

// A surplus call does not take the counter below 0, so a later BeginUpdate still works.
void TTreeNodes::EndUpdate() {
  if (owner_->updating_ > 0) --owner_->updating_;
  if (owner_->updating_ == 0) TreeBridge::Tree(owner_)->setUpdatesEnabled(true);
}

// Rebuilds the cached depth-first list if a node was added or deleted since the last call. Lists
// go onto the stack in reverse, so the first entry is popped first. For roots A (children A1, A2)
// and B, the stack holds B, A; popping A pushes A2, A1; the result is A, A1, A2, B.
void TTreeNodes::Flatten() const {
  if (!flatDirty_) return;
  flat_.clear();
  std::vector<TTreeNode*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    stack.pop_back();
    flat_.push_back(n);
    stack.insert(stack.end(), n->children_.rbegin(), n->children_.rend());
  }
  flatDirty_ = false;
}

// Counts the nodes of all levels, not just the roots.
int TTreeNodes::GetCount() const {
  Flatten();
  return static_cast<int>(flat_.size());
}

TTreeNode* TTreeNodes::GetItem(int i) const {
  Flatten();
  CheckListIndex(i, static_cast<int>(flat_.size()));
  return flat_[static_cast<size_t>(i)];
}

// Items and nodes_ refer to the same object. nodes_ is initialised from Items, so Items must be
// declared before it in the class.
TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner), Items(new TTreeNodes(this)), nodes_(Items) {
  UiTest::EnsureApplication();
  width_ = 121;
  height_ = 97;
  color_ = clWindow;
  tabStop_ = true;
  auto* w = new TreeWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  client_ = w->viewport();
  AttachWidget(w);
  SetHideSelection(true);
}

// The mark comes first, so OnDeletion stays silent while the nodes go. They must go before the
// widget does, because a QTreeWidget deletes the items it still holds and the nodes would delete
// them again.
TTreeView::~TTreeView() {
  MarkDestroying();
  nodes_->Clear();
}

// Selections by the user and by code meet here: OnChanging may refuse, then model and widget are
// moved, then OnChange fires. Returns false after a refusal or when the handler deleted the tree,
// and true without events if the node was already selected.
bool TTreeView::ChangeSelection(TTreeNode* n) {
  if (n == selected_) return true;
  bool allow = true;
  if (OnChanging) OnChanging(this, n, allow);
  // The handler may have deleted this control, after which no member may be touched.
  if (!TComponent::IsAlive(this)) return false;
  QTreeWidget* tw = TreeBridge::Tree(this);
  if (!allow) {
    // Put the widget back on the old node.
    syncing_ = true;
    if (selected_)
      tw->setCurrentItem(QI(selected_));
    else
      tw->clearSelection();
    syncing_ = false;
    return false;
  }
  TTreeNode* old = selected_;
  selected_ = n;
  syncing_ = true;
  if (n) {
    if (tw->currentItem() != QI(n)) tw->setCurrentItem(QI(n));
    // clearSelection leaves Qt's current item in place, so the node can be current yet not
    // selected; setCurrentItem alone would then not be enough.
    QI(n)->setSelected(true);
  } else {
    tw->clearSelection();
  }
  syncing_ = false;
  // Both icons are set after selected_ has changed, since UpdateIcon chooses between the normal
  // and the selected image by it.
  if (old) old->UpdateIcon();
  if (n) n->UpdateIcon();
  if (OnChange) OnChange(this, n);
  return true;
}

// A node of another tree is ignored; null clears the selection.
void TTreeView::SetSelected(TTreeNode* n) {
  if (n && n->GetTreeView() != this) return;
  ChangeSelection(n);
}

// Registers for the new list's deletion and gives up the old registration, then sets all icons
// again, because image indexes now point into another list.
void TTreeView::SetImages(TImageList* v) {
  if (images_) RemoveFreeNotification(images_);
  images_ = v;
  if (v) FreeNotification(v);
  for (int i = 0; i < Items->GetCount(); ++i) Items->GetItem(i)->UpdateIcon();
}

void TTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == images_) {
    // The pointer is cleared before the icons are updated, so UpdateIcon removes them instead of
    // reading a list that is being deleted.
    images_ = nullptr;
    if (!Destroying())
      for (int i = 0; i < Items->GetCount(); ++i) Items->GetItem(i)->UpdateIcon();
  }
}

void TTreeView::ApplyColor() {
  TWinControl::ApplyColor();
  if (!widget_) return;
  QPalette pal = widget_->palette();
  QColor base = QColorOf(EffectiveColor());
  pal.setColor(QPalette::Base, base);
  // To hide the selection, the Inactive colour group draws it in the background colour with the
  // normal text colour, so it looks like any other row. Otherwise it stays visible in the button
  // face colour.
  if (hideSelection_) {
    pal.setColor(QPalette::Inactive, QPalette::Highlight, base);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, QColorOf(Font->GetColor()));
  } else {
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColorOf(clBtnFace));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, QColorOf(clWindowText));
  }
  widget_->setPalette(pal);
}

void TTreeView::SetShowLines(bool v) { showLines_ = v; }

void TTreeView::SetShowRoot(bool v) {
  showRoot_ = v;
  TreeBridge::Tree(this)->setRootIsDecorated(v);
}

void TTreeView::SetShowButtons(bool v) {
  showButtons_ = v;
  TreeBridge::Tree(this)->setItemsExpandable(true);
}

void TTreeView::SetRowSelect(bool v) { rowSelect_ = v; }

int TTreeView::GetIndent() const { return TreeBridge::Tree(this)->indentation(); }
void TTreeView::SetIndent(int v) { TreeBridge::Tree(this)->setIndentation(v); }

// Asks for the item at pixel 2, 2, just inside the top left corner; null when no row is there.
TTreeNode* TTreeView::GetTopItem() const { return TreeBridge::NodeOf(TreeBridge::Tree(this)->itemAt(2, 2)); }

void TTreeView::SetTopItem(TTreeNode* n) {
  if (n) TreeBridge::Tree(this)->scrollToItem(QI(n), QAbstractItemView::PositionAtTop);
}

void TTreeView::FullExpand() {
  // Runs over a copy of the root list, so a handler that adds a root node does not invalidate the
  // loop.
  for (TTreeNode* r : std::vector<TTreeNode*>(Items->roots_)) r->Expand(true);
}

void TTreeView::FullCollapse() {
  for (TTreeNode* r : std::vector<TTreeNode*>(Items->roots_)) r->Collapse(true);
}

TTreeNode* TTreeView::GetNodeAt(int X, int Y) const { return TreeBridge::NodeOf(TreeBridge::Tree(this)->itemAt(X, Y)); }

// ----------------------------------------------------------------- page control

class PageBridge {
 public:
  static QTabBar* Bar(const TPageControl* p) { return p->Widget()->findChild<QTabBar*>(); }
  // The bar's index can be used as a page index because SyncTabs keeps a tab for hidden pages too.
  // Changes made by SyncTabs itself are filtered out by syncing_.
  static void TabClicked(TPageControl* p, int index) {
    if (p->syncing_ || p->Destroying()) return;
    Safe([&] { p->UserSelect(index); });
  }
};

namespace {
class PageControlWidget : public VclWidget<QWidget> {
 public:
  explicit PageControlWidget(TPageControl* p) : VclWidget<QWidget>(p) {
    bar_ = new QTabBar(this);
    // The bar draws no base line, since paintEvent below draws the frame around the page area.
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(bar_, &QTabBar::currentChanged, [this](int i) {
      if (ctrl) PageBridge::TabClicked(static_cast<TPageControl*>(ctrl), i);
    });
  }
  QTabBar* bar_;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!ctrl) return;
    QPainter p(this);
    p.fillRect(rect(), QColorOf(VclBridge::EffectiveColor(ctrl)));
    TRect d = static_cast<TPageControl*>(ctrl)->GetDisplayRect();
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    // The frame lies 2 pixels outside the page area: with the display rectangle at Left 4 it
    // starts at 2, which leaves room for its border.
    opt.rect = QRect(d.Left - 2, d.Top - 2, d.Width() + 4, d.Height() + 4);
    opt.tabBarSize = bar_->sizeHint();
    opt.shape = bar_->shape();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
  }
};
}  // namespace

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 100;
  height_ = 100;
  parentColor_ = false;
  color_ = clBtnFace;
  auto* w = new VclWidget<QWidget>(this);
  w->setAutoFillBackground(true);
  w->setFocusPolicy(Qt::NoFocus);
  client_ = w;
  AttachWidget(w);
}

// The link is cut before RemovePage runs, so the page no longer counts as part of the control. A
// page control that is being destroyed is not called, as its tab bar may no longer be usable.
TTabSheet::~TTabSheet() {
  MarkDestroying();
  if (pageControl_) {
    TPageControl* pc = pageControl_;
    pageControl_ = nullptr;
    if (!pc->Destroying()) pc->RemovePage(this);
  }
}

// Docking through Parent and through PageControl must have the same effect, so a move into or out
// of a page control is passed to SetPageControl. That calls the base SetParent directly and so
// does not come back here.
void TTabSheet::SetParent(TWinControl* p) {
  if (auto* pc = dynamic_cast<TPageControl*>(p); pc && pc != pageControl_) {
    SetPageControl(pc);
    return;
  }
  if (!p && pageControl_) {
    SetPageControl(nullptr);
    return;
  }
  TWinControl::SetParent(p);
}

// Leaves the old control before joining the new one, so the page is never in two page lists. The
// parent is set before InsertPage, which lays the page out and may show it.
void TTabSheet::SetPageControl(TPageControl* p) {
  if (p == pageControl_) return;
  if (pageControl_) {
    TPageControl* old = pageControl_;
    pageControl_ = nullptr;
    old->RemovePage(this);
  }
  pageControl_ = p;
  TWinControl::SetParent(p);
  if (p) p->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool v) {
  if (v == tabVisible_) return;
  tabVisible_ = v;
  if (pageControl_) {
    TPageControl* pc = pageControl_;
    int me = GetPageIndex();
    // tabVisible_ is already false here, so the search cannot return this page. It wraps around:
    // hiding the active last page of three moves on to the first one. With no other visible tab,
    // nothing is active.
    if (!v && pc->active_ == me) {
      // The active page's tab goes: show the next visible page.
      TTabSheet* next = pc->FindNextPage(this, true, true);
      pc->active_ = next && next != this ? next->GetPageIndex() : -1;
    } else if (v && pc->active_ < 0) {
      pc->active_ = me;
    }
    pc->SyncTabs();
    pc->ShowActive();
  }
}

int TTabSheet::GetPageIndex() const {
  if (!pageControl_) return -1;
  auto& v = pageControl_->pages_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

// Moves the page within the list. The active page is remembered by pointer because the indexes
// shift: with A, B, C and B active at 1, moving A to 2 gives B, C, A, and active_ becomes 0. No
// page change event fires.
void TTabSheet::SetPageIndex(int v) {
  if (!pageControl_) return;
  auto& pages = pageControl_->pages_;
  TTabSheet* active = pageControl_->GetActivePage();
  int cur = GetPageIndex();
  v = std::clamp(v, 0, static_cast<int>(pages.size()) - 1);
  if (v == cur) return;
  pages.erase(pages.begin() + cur);
  pages.insert(pages.begin() + v, this);
  pageControl_->active_ = active ? active->GetPageIndex() : -1;
  pageControl_->SyncTabs();
}

// Counts the visible tabs before this page, so it can differ from the page index: with A, a hidden
// B and C, page C has page index 2 and tab index 1. A hidden tab gives -1.
int TTabSheet::GetTabIndex() const {
  if (!pageControl_ || !tabVisible_) return -1;
  int n = 0;
  for (TTabSheet* p : pageControl_->pages_) {
    if (p == this) return n;
    if (p->tabVisible_) ++n;
  }
  return -1;
}

void TTabSheet::SetImageIndex(int v) {
  imageIndex_ = v;
  if (pageControl_) pageControl_->SyncTabs();
}

// The tab shows the page's caption, so a new caption has to be passed on to the bar.
void TTabSheet::TextChanged() {
  if (pageControl_) pageControl_->SyncTabs();
}

void TTabSheet::ApplyColor() {
  TWinControl::ApplyColor();
  SetPaletteColor(widget_, QPalette::Window, QColorOf(EffectiveColor()));
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 289;
  height_ = 193;
  tabStop_ = true;
  auto* w = new PageControlWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  client_ = w;
  AttachWidget(w);
}

TPageControl::~TPageControl() {
  MarkDestroying();
  // Pages may be deleted after their control; without the link their destructors do not call back
  // into it.
  for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
}

TTabSheet* TPageControl::GetPages(int i) const {
  CheckListIndex(i, GetPageCount());
  return pages_[static_cast<size_t>(i)];
}

TTabSheet* TPageControl::GetActivePage() const {
  return active_ >= 0 && active_ < GetPageCount() ? pages_[static_cast<size_t>(active_)] : nullptr;
}

// A page of another control is ignored, while null leaves no page active.
void TPageControl::SetActivePage(TTabSheet* p) {
  if (p && p->pageControl_ != this) return;
  SetActivePageIndex(p ? p->GetPageIndex() : -1);
}

// Selection by code: unlike UserSelect it fires neither OnChanging nor OnChange, though OnShow and
// OnHide of the pages still run. An index out of range means no page.
void TPageControl::SetActivePageIndex(int i) {
  if (i < -1 || i >= GetPageCount()) i = -1;
  if (i == active_) return;
  active_ = i;
  SyncTabs();
  ShowActive();
}

int TPageControl::GetTabIndex() const {
  TTabSheet* p = GetActivePage();
  return p ? p->GetTabIndex() : -1;
}

// Here v counts visible tabs only, so it is translated to a page index first. A value past the
// last visible tab changes nothing.
void TPageControl::SetTabIndex(int v) {
  int n = 0;
  for (int i = 0; i < GetPageCount(); ++i) {
    if (!pages_[static_cast<size_t>(i)]->tabVisible_) continue;
    if (n == v) {
      SetActivePageIndex(i);
      return;
    }
    ++n;
  }
}

void TPageControl::SetTabPosition(TTabPosition v) {
  tabPosition_ = v;
  QTabBar* bar = PageBridge::Bar(this);
  bar->setShape(v == tpTop      ? QTabBar::RoundedNorth
                : v == tpBottom ? QTabBar::RoundedSouth
                : v == tpLeft   ? QTabBar::RoundedWest
                                : QTabBar::RoundedEast);
  Realign();
  Invalidate();
}

void TPageControl::SetImages(TImageList* v) {
  if (images_) RemoveFreeNotification(images_);
  images_ = v;
  if (v) FreeNotification(v);
  SyncTabs();
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == images_) {
    images_ = nullptr;
    if (!Destroying()) SyncTabs();
  }
}

// Thickness of the bar across its tabs, so the width when it stands at the left or right. An empty
// bar has no useful size hint: horizontally the font height plus 8 is used (13 gives 21),
// vertically 0.
int TPageControl::TabBarHeight() const {
  QTabBar* bar = PageBridge::Bar(this);
  QSize s = bar->count() > 0 ? bar->sizeHint() : QSize(0, QFontMetrics(bar->font()).height() + 8);
  bool vertical = tabPosition_ == tpLeft || tabPosition_ == tpRight;
  return vertical ? s.width() : s.height();
}

// The area for the pages, leaving 4 pixels at the free sides and 2 next to the bar. At 289 by 193
// with the bar on top and 21 high, this gives Left 4, Top 23, Right 285, Bottom 189.
TRect TPageControl::GetDisplayRect() const {
  int t = TabBarHeight();
  switch (tabPosition_) {
    case tpBottom: return TRect(4, 4, width_ - 4, height_ - t - 2);
    case tpLeft: return TRect(t + 2, 4, width_ - 4, height_ - 4);
    case tpRight: return TRect(4, 4, width_ - t - 2, height_ - 4);
    default: return TRect(4, t + 2, width_ - 4, height_ - 4);
  }
}

void TPageControl::AlignControls() {
  QTabBar* bar = PageBridge::Bar(this);
  int t = TabBarHeight();
  QSize hint = bar->sizeHint();
  switch (tabPosition_) {
    case tpBottom: bar->setGeometry(2, height_ - t, std::min(hint.width(), width_ - 4), t); break;
    case tpLeft: bar->setGeometry(0, 2, t, std::min(hint.height(), height_ - 4)); break;
    case tpRight: bar->setGeometry(width_ - t, 2, t, std::min(hint.height(), height_ - 4)); break;
    default: bar->setGeometry(2, 0, std::min(hint.width(), width_ - 4), t); break;
  }
  TRect d = GetDisplayRect();
  // Hidden pages get the same bounds, so a page already has the right size when it is shown.
  for (TTabSheet* p : pages_) VclBridge::SetBoundsFromLayout(p, d.Left, d.Top, d.Width(), d.Height());
  TWinControl::AlignControls();
}

void TPageControl::ApplyFont() {
  TWinControl::ApplyFont();
  if (QTabBar* bar = PageBridge::Bar(this)) bar->setFont(QFontOf(*Font));
  // The font decides the size of the bar and with it the page area.
  Realign();
}

// Expects the caller to have set the page's control and parent, as SetPageControl does. The new
// page goes to the end.
void TPageControl::InsertPage(TTabSheet* p) {
  pages_.push_back(p);
  // The first visible page shows until another one is chosen.
  if (active_ < 0 && p->tabVisible_) active_ = static_cast<int>(pages_.size()) - 1;
  SyncTabs();
  ShowActive();
  Realign();
}

void TPageControl::RemovePage(TTabSheet* p) {
  auto it = std::find(pages_.begin(), pages_.end(), p);
  if (it == pages_.end()) return;
  int idx = static_cast<int>(it - pages_.begin());
  // Read before the erase, while active_ still matches the list.
  TTabSheet* active = GetActivePage();
  pages_.erase(it);
  if (active == p) {
    active_ = -1;
    // After the erase, the next page stands at the removed one's index. Removing B at 1 from A, B,
    // C makes C active at 1; removing C at 2 starts at min(2, 1) = 1, which is B. Pages with a
    // hidden tab are skipped.
    for (int i = std::min(idx, GetPageCount() - 1); i >= 0 && i < GetPageCount(); ++i)
      if (pages_[static_cast<size_t>(i)]->tabVisible_) {
        active_ = i;
        break;
      }
  } else {
    // Another page was removed, so the active one stays but its index may have dropped by one.
    active_ = active ? active->GetPageIndex() : -1;
  }
  if (Destroying()) return;
  SyncTabs();
  ShowActive();
}

// Makes the tab bar match pages_, active_ and the image list. The bar holds one tab for each page,
// including hidden ones, so that the indexes agree. Call it after any change to these; it also
// lays the control out again, as the size of the bar may differ.
void TPageControl::SyncTabs() {
  QTabBar* bar = PageBridge::Bar(this);
  if (!bar) return;
  // Adding, removing and choosing tabs makes the bar emit currentChanged, which would otherwise
  // arrive in TabClicked as a user choice.
  syncing_ = true;
  while (bar->count() > GetPageCount()) bar->removeTab(bar->count() - 1);
  while (bar->count() < GetPageCount()) bar->addTab(QString());
  for (int i = 0; i < GetPageCount(); ++i) {
    TTabSheet* p = pages_[static_cast<size_t>(i)];
    bar->setTabText(i, QStr(p->GetCaption()));
    bar->setTabVisible(i, p->tabVisible_);
    if (images_ && p->imageIndex_ >= 0 && p->imageIndex_ < images_->GetCount())
      bar->setTabIcon(i, QIcon(QPixmap::fromImage(ImageListImage(images_, p->imageIndex_))));
    else
      bar->setTabIcon(i, QIcon());
  }
  if (active_ >= 0) bar->setCurrentIndex(active_);
  syncing_ = false;
  Realign();
}

// Brings page visibility in line with active_ and touches only pages that change, so OnShow and
// OnHide do not repeat. They fire in page order: going from page 2 to page 0, OnShow of page 0
// comes before OnHide of page 2.
void TPageControl::ShowActive() {
  for (int i = 0; i < GetPageCount(); ++i) {
    TTabSheet* p = pages_[static_cast<size_t>(i)];
    bool show = i == active_;
    if (p->visible_ == show) continue;
    p->visible_ = show;
    if (p->Widget()) p->Widget()->setVisible(show);
    if (show && p->OnShow) p->OnShow(p);
    if (!show && p->OnHide) p->OnHide(p);
  }
}

// Searches in a circle and tries the starting page last, so a lone page can be its own successor.
// Null only if there is no page or none has a visible tab when that is asked for.
TTabSheet* TPageControl::FindNextPage(TTabSheet* cur, bool goForward, bool checkTabVisible) const {
  int n = GetPageCount();
  if (n == 0) return nullptr;
  // Without a current page the start is chosen so that the first step lands on page 0 going
  // forward, or on the last page going back.
  int start = cur ? cur->GetPageIndex() : (goForward ? n - 1 : 0);
  for (int k = 1; k <= n; ++k) {
    // The second modulo is needed because % can be negative in C++: from 0 backwards among 3
    // pages, -1 % 3 is -1, and (-1 + 3) % 3 gives 2.
    int i = ((start + (goForward ? k : -k)) % n + n) % n;
    TTabSheet* p = pages_[static_cast<size_t>(i)];
    if (!checkTabVisible || p->tabVisible_) return p;
  }
  return nullptr;
}

// Goes through UserSelect, so OnChanging can refuse and OnChange fires, as with a click on a tab.
void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
  TTabSheet* p = FindNextPage(GetActivePage(), goForward, checkTabVisible);
  if (p && p != GetActivePage()) UserSelect(p->GetPageIndex());
}

// The path for a choice by the user: ask, move, sync, show, report. Returns whether the wanted
// page is active afterwards, so true for the page that already was.
bool TPageControl::UserSelect(int pageIndex) {
  if (pageIndex < 0 || pageIndex >= GetPageCount() || pageIndex == active_) return pageIndex == active_;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!TComponent::IsAlive(this)) return false;
  if (!allow) {
    SyncTabs();  // the tab bar goes back to the active page
    return false;
  }
  active_ = pageIndex;
  SyncTabs();
  ShowActive();
  if (OnChange) OnChange(this);
  return true;
}

// --------------------------------------------------------------------- TUpDown

class UpDownWidget : public VclWidget<QWidget> {
 public:
  explicit UpDownWidget(TUpDown* u) : VclWidget<QWidget>(u) {
    repeat_.setInterval(100);
    QObject::connect(&repeat_, &QTimer::timeout, [this] {
      // The first wait after a press is 400 ms, set in mousePressEvent; from the first timeout on,
      // steps follow every 100 ms.
      repeat_.setInterval(100);
      Step();
    });
  }

 protected:
  TUpDown* U() const { return static_cast<TUpDown*>(ctrl); }
  // Up is the upper half when vertical and the right half otherwise, matching the two buttons in
  // paintEvent.
  bool UpAt(const QPoint& p) const {
    if (U()->orientation_ == udVertical) return p.y() < height() / 2;
    return p.x() >= width() / 2;
  }
  void Step() {
    if (!ctrl || !ctrl->GetEnabled()) return;
    QPointer<QWidget> guard(this);
    Safe([&] { U()->Step(up_); });
    if (!guard) return;
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!ctrl || e->button() != Qt::LeftButton) return;
    up_ = UpAt(e->position().toPoint());
    pressed_ = true;
    update();
    // The handlers run by the step may delete this widget. The QPointer then turns null, and the
    // timer, a member, must not be touched.
    QPointer<QWidget> guard(this);
    // The first step happens at once on the press; the timer only adds the repeats.
    Step();
    if (!guard) return;
    repeat_.setInterval(400);
    repeat_.start();
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    repeat_.stop();
    pressed_ = false;
    update();
  }
  void paintEvent(QPaintEvent*) override {
    if (!ctrl) return;
    QPainter p(this);
    bool vertical = U()->orientation_ == udVertical;
    // With an odd size the second button gets the spare pixel: at height 21 the up button has 10
    // rows and the down button 11, the same limit as in UpAt.
    QRect a = vertical ? QRect(0, 0, width(), height() / 2) : QRect(width() / 2, 0, width() - width() / 2, height());
    QRect b = vertical ? QRect(0, height() / 2, width(), height() - height() / 2) : QRect(0, 0, width() / 2, height());
    auto button = [&](QRect r, bool down, QStyle::PrimitiveElement arrow) {
      QStyleOptionButton bo;
      bo.initFrom(this);
      bo.rect = r;
      bo.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
      style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &bo, &p, this);
      QStyleOption ao;
      ao.initFrom(this);
      // The arrow keeps a margin of a quarter of the shorter side, at least 1 pixel: a button of
      // 17 by 10 gets 2.
      int m = std::max(1, std::min(r.width(), r.height()) / 4);
      ao.rect = r.adjusted(m, m, -m, -m);
      style()->drawPrimitive(arrow, &ao, &p, this);
    };
    button(a, pressed_ && up_, vertical ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowRight);
    button(b, pressed_ && !up_, vertical ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowLeft);
  }

 private:
  QTimer repeat_;
  bool up_ = true;
  bool pressed_ = false;
};

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 17;
  height_ = 21;
  clickFromWidget_ = true;
  auto* w = new UpDownWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
}

TUpDown::~TUpDown() {
  MarkDestroying();
  // The associated control must forget this object before it goes, unless that control is already
  // gone.
  if (associate_ && TComponent::IsAlive(associate_)) VclBridge::SetUpDownBuddy(associate_, nullptr);
}

// Keeps min_ <= max_, which the clamp in SetPosition requires, by pulling the maximum along. In a
// range of 0..10, SetMin(20) makes both limits 20 and moves the position there, with OnChange.
void TUpDown::SetMin(int v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  if (position_ < min_) SetPosition(min_);
}

// Mirror image of SetMin: a maximum below the minimum pulls the minimum down.
void TUpDown::SetMax(int v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  if (position_ > max_) SetPosition(max_);
}

// Clamps first, so a value outside the range that ends at the present position causes no event.
// The associated control is updated before OnChange, so a handler reads the new text there.
void TUpDown::SetPosition(int v) {
  v = std::clamp(v, min_, max_);
  if (v == position_) return;
  position_ = v;
  UpdateAssociate();
  if (OnChange && !Destroying()) OnChange(this);
}

void TUpDown::UpdateAssociate() {
  if (!associate_) return;
  // Widened before the sign is removed, because the smallest int has no positive counterpart in an
  // int.
  std::wstring s = std::to_wstring(position_ < 0 ? -static_cast<long long>(position_) : position_);
  // Inserts from the right so that positions still to come do not shift: 1234567 becomes 1234,567
  // at i = 4 and 1,234,567 at i = 1.
  if (thousands_)
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), 1, L',');
  // The sign is added last so that it does not count as a digit: -123 would otherwise get a comma
  // behind the minus.
  if (position_ < 0) s = L"-" + s;
  associate_->SetText(s);
}

// Unhooks the old control completely before the new one is linked. The current position is written
// into the new control at the end, replacing its text.
void TUpDown::SetAssociate(TWinControl* c) {
  if (c == associate_) return;
  if (associate_) {
    VclBridge::SetUpDownBuddy(associate_, nullptr);
    RemoveFreeNotification(associate_);
  }
  associate_ = c;
  if (!c) return;
  FreeNotification(c);
  VclBridge::SetUpDownBuddy(c, this);
  // The two can be placed side by side only when they share a parent, and so a coordinate system.
  if (c->GetParent() == parent_ && parent_) {
    // Beside the control, which gives up the room (as the system control does).
    int w = width_;
    if (alignButton_ == udRight) {
      // The control gives up the width and the up-down takes its place: a control at 10 with width
      // 100 shrinks to 83 beside a 17 wide up-down, which then stands at 10 + 83 = 93.
      c->SetWidth(std::max(0, c->GetWidth() - w));
      SetBounds(c->GetLeft() + c->GetWidth(), c->GetTop(), w, c->GetHeight());
    } else {
      // Placed first, because it uses the control's old left edge, which the next call moves.
      SetBounds(c->GetLeft(), c->GetTop(), w, c->GetHeight());
      c->SetBounds(c->GetLeft() + w, c->GetTop(), std::max(0, c->GetWidth() - w), c->GetHeight());
    }
  }
  UpdateAssociate();
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == associate_) associate_ = nullptr;
}

// One click of an arrow. OnChanging and OnChangingEx may refuse, and OnChangingEx gets the value
// before wrapping or limiting: at 100 in 0..100 with an increment of 1 it sees 101, and the
// position then becomes 0 with wrap or stays 100 without.
void TUpDown::Step(bool up) {
  int newPos = position_ + (up ? increment_ : -increment_);
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!TComponent::IsAlive(this)) return;
  if (OnChangingEx) OnChangingEx(this, allow, newPos, up ? updUp : updDown);
  if (!allow || !TComponent::IsAlive(this)) return;
  if (newPos > max_) newPos = wrap_ ? min_ : max_;
  if (newPos < min_) newPos = wrap_ ? max_ : min_;
  bool changed = newPos != position_;
  // Set directly instead of through SetPosition, so that OnClick comes before OnChange. OnClick
  // also fires when the position stays at a limit.
  position_ = newPos;
  if (changed) UpdateAssociate();
  if (OnClick) OnClick(this, up ? btNext : btPrev);
  // The object is tested before OnChange is read, since OnClick may have deleted it.
  if (changed && TComponent::IsAlive(this) && OnChange) OnChange(this);
}

// ------------------------------------------------------------------- TTrackBar

namespace {
class TrackWidget : public VclWidget<QSlider> {
 public:
  explicit TrackWidget(TTrackBar* t) : VclWidget<QSlider>(t, Qt::Horizontal) {
    QObject::connect(this, &QSlider::valueChanged, [this](int v) {
      if (!ctrl || syncing) return;
      Safe([&] { static_cast<TTrackBar*>(ctrl)->SetPosition(v); });
    });
  }
  // Set by Sync while it pushes state into the slider, so that the resulting valueChanged is not
  // taken for a move by the user.
  bool syncing = false;
};
}  // namespace

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 150;
  height_ = 45;
  tabStop_ = true;
  auto* w = new TrackWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  AttachWidget(w);
  Sync();
}

void TTrackBar::Sync() {
  auto* s = static_cast<TrackWidget*>(widget_);
  s->syncing = true;
  s->setOrientation(orientation_ == trHorizontal ? Qt::Horizontal : Qt::Vertical);
  // The range goes in before the value, because the slider limits a value to the range it has at
  // that moment.
  s->setRange(min_, max_);
  s->setValue(position_);
  s->setPageStep(pageSize_);
  s->setSingleStep(lineSize_);
  s->setTickInterval(frequency_);
  if (tickStyle_ == tsNone)
    s->setTickPosition(QSlider::NoTicks);
  else
    s->setTickPosition(tickMarks_ == tmBoth        ? QSlider::TicksBothSides
                       : tickMarks_ == tmTopLeft ? QSlider::TicksAbove
                                                 : QSlider::TicksBelow);
  s->syncing = false;
}

// Sync runs first, so the slider has the new range even if the position need not change.
// SetPosition then moves it and fires OnChange if needed: at 3 in 0..10, SetMin(5) gives the range
// 5..10, then position 5.
void TTrackBar::SetMin(int v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  int p = std::clamp(position_, min_, max_);
  Sync();
  SetPosition(p);
}

void TTrackBar::SetMax(int v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  int p = std::clamp(position_, min_, max_);
  Sync();
  SetPosition(p);
}

// Used by code and by the slider's signal alike. Values are limited to the range, and OnChange
// fires only if the position really changes.
void TTrackBar::SetPosition(int v) {
  v = std::clamp(v, min_, max_);
  if (v == position_) return;
  position_ = v;
  Sync();
  if (OnChange && !Destroying()) OnChange(this);
}

void TTrackBar::SetOrientation(TTrackBarOrientation v) {
  if (v == orientation_) return;
  orientation_ = v;
  // Width and height change places, so a bar of 150 by 45 becomes 45 by 150.
  SetBounds(left_, top_, height_, width_);
  Sync();
}

// ----------------------------------------------------------------- TProgressBar

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 150;
  height_ = 17;
  auto* w = new VclWidget<QProgressBar>(this);
  w->setTextVisible(false);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  Sync();
}

// The limits may cross here, since the setters do not adjust each other's limit. The upper end is
// then taken as the minimum: min 50 with max 10 gives the range 50..50.
void TProgressBar::Sync() {
  auto* p = static_cast<QProgressBar*>(widget_);
  p->setOrientation(orientation_ == pbHorizontal ? Qt::Horizontal : Qt::Vertical);
  p->setRange(min_, std::max(min_, max_));
  p->setValue(std::clamp(position_, min_, std::max(min_, max_)));
}

void TProgressBar::SetMin(int v) {
  min_ = v;
  position_ = std::max(position_, min_);
  Sync();
}

// The position is only lowered, never below min_: with min 0 and position 80, a maximum of 60
// makes it 60.
void TProgressBar::SetMax(int v) {
  max_ = v;
  position_ = std::min(position_, std::max(min_, max_));
  Sync();
}

void TProgressBar::SetPosition(int v) {
  position_ = std::clamp(v, min_, std::max(min_, max_));
  Sync();
}

// ------------------------------------------------------------------ TStatusBar

class StatusBarWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;

 protected:
  // Draws into the off-screen surface in two passes, first the bevels and texts, then the
  // owner-drawn panels through the VCL canvas, and copies the finished image to the widget at the
  // end.
  void paintEvent(QPaintEvent*) override {
    if (!ctrl) return;
    auto* sb = static_cast<TStatusBar*>(ctrl);
    CanvasSurface& s = SurfaceOf(sb->surface_);
    // Owner-draw handlers reach the canvas through GetCanvas; while this paint
    // runs that must not schedule the next one (a paint loop at full speed).
    sb->painting_ = true;
    // Clears the flag on every way out, including the early return, and leaves the bar alone if a
    // handler deleted it.
    struct PaintingReset {
      TStatusBar* bar;
      ~PaintingReset() {
        if (TComponent::IsAlive(bar)) bar->painting_ = false;
      }
    } reset{sb};
    QColor bg = QColorOf(VclBridge::EffectiveColor(sb));
    s.Resize(width(), height(), bg);
    s.Image().fill(bg);
    // These panels wait until the block below has ended its QPainter, because an image can have
    // only one active painter at a time and the canvas draws on the same one.
    std::vector<int> ownerDraw;
    {
      QPainter p(&s.Image());
      p.setFont(font());
      p.setPen(QColorOf(sb->Font->GetColor()));
      if (sb->simplePanel_) {
        QRect r(0, 2, width() - 2, height() - 2);
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QStr(sb->simpleText_));
      } else {
        for (int i = 0; i < sb->Panels->GetCount(); ++i) {
          TStatusPanel* panel = sb->Panels->GetItems(i);
          TRect in = sb->PanelRect(i);
          // PanelRect gives the inside, so the bevel goes 1 pixel further out on each side.
          QRect outer(in.Left - 1, in.Top - 1, in.Width() + 2, in.Height() + 2);
          if (panel->GetBevel() != pbNone) {
            QRect fr = outer;
            DrawBevel(p, fr, panel->GetBevel() == pbLowered ? bvLowered : bvRaised, 1);
          }
          if (panel->GetStyle() == psOwnerDraw) {
            ownerDraw.push_back(i);
            continue;
          }
          int align = panel->GetAlignment() == taRightJustify ? Qt::AlignRight
                      : panel->GetAlignment() == taCenter   ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
          p.setPen(QColorOf(sb->Font->GetColor()));
          p.drawText(QRect(in.Left + 2, in.Top, in.Width() - 4, in.Height()),
                     align | Qt::AlignVCenter | Qt::TextSingleLine, QStr(panel->GetText()));
        }
      }
    }
    for (int i : ownerDraw) {
      TStatusPanel* panel = sb->Panels->GetItems(i);
      TCanvas* cv = s.Canvas();
      cv->SetClipRect(TRect());
      // Font, brush and pen are set again for each panel, so what one handler changes does not
      // carry over to the next.
      cv->Font->Assign(*sb->Font);
      cv->Brush->Color = VclBridge::EffectiveColor(sb);
      cv->Pen->Color = clBlack;
      TRect r = sb->PanelRect(i);
      if (sb->OnDrawPanel) Safe([&] { sb->OnDrawPanel(sb, panel, r); });
      // The surface belongs to the bar, so after its deletion neither the image nor the panels may
      // be used.
      if (!TComponent::IsAlive(sb)) return;
    }
    QPainter p(this);
    p.drawImage(0, 0, s.Image());
  }
};

void TStatusPanel::Changed() { bar_->Invalidate(); }

void TStatusPanel::SetText(UnicodeString v) {
  if (v == text_) return;
  text_ = std::move(v);
  Changed();
}

void TStatusPanel::SetWidth(int v) {
  width_ = std::max(0, v);
  Changed();
}

int TStatusPanel::GetIndex() const {
  for (int i = 0; i < bar_->Panels->GetCount(); ++i)
    if (bar_->Panels->GetItems(i) == this) return i;
  return -1;
}

TStatusPanel* TStatusPanels::Add() { return Insert(GetCount()); }

// The index is clamped, so -5 inserts at the front and a large value at the end. The collection
// owns the panel; the returned pointer stays valid when others are inserted, as the vector holds
// only pointers.
TStatusPanel* TStatusPanels::Insert(int index) {
  index = std::clamp(index, 0, GetCount());
  panels_.insert(panels_.begin() + index, std::make_unique<TStatusPanel>(bar_));
  bar_->Invalidate();
  return panels_[static_cast<size_t>(index)].get();
}

// Destroys the panel, so pointers to it become invalid; a bad index throws.
void TStatusPanels::Delete(int index) {
  CheckListIndex(index, GetCount());
  panels_.erase(panels_.begin() + index);
  bar_->Invalidate();
}

void TStatusPanels::Clear() {
  panels_.clear();
  bar_->Invalidate();
}

TStatusPanel* TStatusPanels::GetItems(int i) const {
  CheckListIndex(i, GetCount());
  return panels_[static_cast<size_t>(i)].get();
}

void TStatusPanels::EndUpdate() { bar_->Invalidate(); }

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), Panels(new TStatusPanels(this)), panels_(Panels) {
  UiTest::EnsureApplication();
  width_ = 200;
  height_ = 19;
  color_ = clBtnFace;
  align_ = alBottom;
  auto* w = new StatusBarWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
}

TStatusBar::~TStatusBar() = default;

// Inner area of a panel, starting after the widths before it. In a bar of 200 by 19 with panels of
// 50, 60 and a third, panel 1 covers 51..107 across and 3..18 down. The last panel ignores its own
// width and runs to the end, less 14 pixels for a size grip: 200 - 14 - 3 = 183.
TRect TStatusBar::PanelRect(int i) const {
  CheckListIndex(i, Panels->GetCount());
  int x = 0;
  for (int k = 0; k < i; ++k) x += Panels->GetItems(k)->GetWidth();
  int right = (i == Panels->GetCount() - 1) ? width_ - (sizeGrip_ ? 14 : 0) : x + Panels->GetItems(i)->GetWidth();
  right = std::max(right - 2, x + 1);
  return TRect(x + 1, 3, right - 1, height_ - 1);
}

// Fits the surface to the bar before handing out the canvas. Outside a paint it also requests one.
TCanvas* TStatusBar::GetCanvas() const {
  SurfaceOf(surface_).Resize(width_, height_, QColorOf(EffectiveColor()));
  if (widget_ && !painting_) widget_->update();
  return surface_->Canvas();
}

// -------------------------------------------------------------------- tool bars

class ToolBridge {
 public:
  static void Clicked(TToolButton* b) { Safe([&] { b->UserClick(); }); }
};

namespace {
class ToolButtonWidget : public VclWidget<QToolButton> {
 public:
  explicit ToolButtonWidget(TToolButton* b) : VclWidget<QToolButton>(b) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(this, &QToolButton::clicked, [this] {
      if (ctrl) ToolBridge::Clicked(static_cast<TToolButton*>(ctrl));
    });
  }

 protected:
  // QToolButton would toggle itself on a click. The down state belongs to the control, where
  // UserClick applies the group rules.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent* e) override {
    auto* b = static_cast<TToolButton*>(ctrl);
    // A separator is left blank and a divider gets a two-tone groove; neither draws the button
    // below.
    if (b && (b->GetStyle() == tbsSeparator || b->GetStyle() == tbsDivider)) {
      if (b->GetStyle() == tbsDivider) {
        QPainter p(this);
        int x = width() / 2;
        p.setPen(QColorOf(clBtnShadow));
        p.drawLine(x - 1, 2, x - 1, height() - 3);
        p.setPen(QColorOf(clBtnHighlight));
        p.drawLine(x, 2, x, height() - 3);
      }
      return;
    }
    QToolButton::paintEvent(e);
  }
};
}  // namespace

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 23;
  height_ = 22;
  clickFromWidget_ = true;
  auto* w = new ToolButtonWidget(this);
  AttachWidget(w);
}

void TToolButton::SetParent(TWinControl* p) {
  TGraphicControl::SetParent(p);
  if (auto* tb = dynamic_cast<TToolBar*>(p)) {
    // Ordinary buttons take the bar's button size, while separators and dividers keep their own.
    // The look is refreshed because images, captions and flatness come from the bar.
    if (style_ != tbsSeparator && style_ != tbsDivider)
      SetBoundsFromLayout(left_, top_, tb->GetButtonWidth(), tb->GetButtonHeight());
    UpdateLook();
  }
}

// Copies the whole state into the widget; call it after any change to the button or to the bar
// settings it uses. Without a tool bar there are no images, and captions and the flat look are on.
void TToolButton::UpdateLook() {
  auto* w = static_cast<QToolButton*>(widget_);
  auto* tb = dynamic_cast<TToolBar*>(parent_);
  // Must come before setChecked, which Qt ignores for a button that is not checkable.
  w->setCheckable(style_ == tbsCheck);
  w->setChecked(down_);
  w->setDown(down_);
  w->setText(StripAccel(text_));
  TImageList* il = tb ? tb->GetImages() : nullptr;
  if (il && imageIndex_ >= 0 && imageIndex_ < il->GetCount()) {
    w->setIcon(QIcon(QPixmap::fromImage(ImageListImage(il, imageIndex_))));
    w->setIconSize(QSize(il->GetWidth(), il->GetHeight()));
  } else {
    w->setIcon(QIcon());
  }
  bool captions = tb ? tb->GetShowCaptions() : true;
  // A button without an icon shows its text even with captions off, since it would otherwise be
  // blank.
  w->setToolButtonStyle(!w->icon().isNull() ? (captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly)
                                            : Qt::ToolButtonTextOnly);
  w->setAutoRaise(tb ? tb->GetFlat() : true);
}

void TToolButton::SetStyle(TToolButtonStyle v) {
  style_ = v;
  // 23 is the width set in the constructor, so a width chosen by the program is kept and just the
  // default shrinks to 8.
  if ((v == tbsSeparator || v == tbsDivider) && width_ == 23) SetWidth(8);
  UpdateLook();
  if (parent_) parent_->Realign();
}

// Pressing a grouped check button releases its neighbours. The walk goes both ways and stops at
// the first button that is not a grouped check button: with 0 to 2 grouped, a separator at 3 and 4
// grouped, pressing 1 releases 0 and 2 but not 4. No event fires.
void TToolButton::SetDown(bool v) {
  if (v == down_) return;
  down_ = v;
  if (v && grouped_ && style_ == tbsCheck) {
    // Only one button of a group of adjacent grouped check buttons is down.
    if (auto* tb = dynamic_cast<TToolBar*>(parent_)) {
      int me = GetIndex();
      for (int dir : {-1, 1})
        for (int i = me + dir; i >= 0 && i < tb->GetButtonCount(); i += dir) {
          TToolButton* o = tb->GetButtons(i);
          if (!o->grouped_ || o->style_ != tbsCheck) break;
          if (o->down_) {
            o->down_ = false;
            o->UpdateLook();
          }
        }
    }
  }
  UpdateLook();
}

int TToolButton::GetIndex() const {
  auto* tb = dynamic_cast<TToolBar*>(parent_);
  if (!tb) return -1;
  for (int i = 0; i < tb->GetButtonCount(); ++i)
    if (tb->GetButtons(i) == this) return i;
  return -1;
}

// A check button changes state before Click runs, so the handler sees the new Down value. One in a
// group cannot be released by clicking it unless allowAllUp_ is set; UpdateLook then restores its
// pressed look.
void TToolButton::UserClick() {
  if (!enabled_) return;
  if (style_ == tbsCheck) {
    if (!down_)
      SetDown(true);
    else if (!grouped_ || allowAllUp_)
      SetDown(false);
    else
      UpdateLook();
  }
  if (style_ == tbsDropDown && DropdownMenu && widget_) {
    // The button's lower left corner in screen coordinates, so that the menu opens right below it.
    QPoint g = widget_->mapToGlobal(QPoint(0, height_));
    DropdownMenu->Popup(g.x(), g.y());
  }
  Click();
}

void TToolButton::TextChanged() { UpdateLook(); }

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 150;
  height_ = 29;
  align_ = alTop;
  auto* w = new VclWidget<QWidget>(this);
  w->setFocusPolicy(Qt::NoFocus);
  client_ = w;
  AttachWidget(w);
}

// Counts buttons only, as the bar may hold other controls too. Button indexes skip those in the
// same way.
int TToolBar::GetButtonCount() const {
  int n = 0;
  for (TControl* c : controls_)
    if (dynamic_cast<TToolButton*>(c)) ++n;
  return n;
}

TToolButton* TToolBar::GetButtons(int i) const {
  int n = 0;
  for (TControl* c : controls_)
    if (auto* b = dynamic_cast<TToolButton*>(c)) {
      if (n == i) return b;
      ++n;
    }
  // Reached only when no button matched; n is now the full count, so the check throws for any such
  // index. The return after it just satisfies the compiler.
  CheckListIndex(i, n);
  return nullptr;
}

void TToolBar::ControlsChanged() { Realign(); }

void TToolBar::AlignControls() {
  // Buttons and other controls side by side in creation order.
  int x = indent_, y = 0, rowH = buttonHeight_;
  for (TControl* c : controls_) {
    if (!c->GetVisible()) continue;
    auto* b = dynamic_cast<TToolButton*>(c);
    int w = c->GetWidth();
    // Buttons share the bar's height and, below, its width, while separators keep their own width
    // and other controls their own size.
    int h = b ? buttonHeight_ : c->GetHeight();
    if (b && b->GetStyle() != tbsSeparator && b->GetStyle() != tbsDivider) w = buttonWidth_;
    if (b && (b->GetStyle() == tbsSeparator || b->GetStyle() == tbsDivider)) h = buttonHeight_;
    // The test x > indent_ lets a control wider than the bar stay on a row it has to itself
    // instead of moving on again. With width 150, indent 0 and buttons of 23 by 22, six reach 138;
    // the seventh would end at 161 and starts a row at y 22.
    if (wrapable_ && x + w > width_ && x > indent_) {
      x = indent_;
      y += rowH;
    }
    // Centres lower controls in the row: height 16 in a row of 22 gives 3. Higher ones start at
    // the top of the row.
    int top = y + std::max(0, (buttonHeight_ - h) / 2);
    VclBridge::SetBoundsFromLayout(c, x, top, w, h);
    x += w;
    // Wrap ends the row after this button, whatever room is left and whether or not wrapable_ is
    // set.
    if (b && b->Wrap) {
      x = indent_;
      y += rowH;
    }
  }
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == images_) images_ = nullptr;
}

void TToolBar::SetShowCaptions(bool v) {
  showCaptions_ = v;
  for (int i = 0; i < GetButtonCount(); ++i) GetButtons(i)->UpdateLook();
}

void TToolBar::SetImages(TImageList* v) {
  if (images_) RemoveFreeNotification(images_);
  images_ = v;
  if (v) FreeNotification(v);
  for (int i = 0; i < GetButtonCount(); ++i) GetButtons(i)->UpdateLook();
}

void TToolBar::SetFlat(bool v) {
  flat_ = v;
  for (int i = 0; i < GetButtonCount(); ++i) GetButtons(i)->UpdateLook();
}

// -------------------------------------------------------------------- TRichEdit

namespace {
QTextEdit* RTE(TRichEdit* e) { return static_cast<QTextEdit*>(e->Widget()); }
}  // namespace

// For the selection this is the format at the cursor, for the defaults that of the first
// paragraph. Text without a colour of its own reports the control's font colour.
TColor TTextAttributes::GetColor() const {
  QTextEdit* te = RTE(edit_);
  QTextCharFormat f = selection_ ? te->currentCharFormat() : te->document()->begin().charFormat();
  if (!f.hasProperty(QTextFormat::ForegroundBrush)) return edit_->Font->GetColor();
  return FromQColor(f.foreground().color());
}

void TTextAttributes::SetColor(TColor v) {
  // Holds nothing but the colour, so merging it leaves font, size and style as they are.
  QTextCharFormat f;
  f.setForeground(QColorOf(v));
  QTextEdit* te = RTE(edit_);
  auto* m = static_cast<TCustomMemo*>(edit_);
  (void)m;
  if (selection_) {
    // The selection takes the colour, and so does text added next.
    te->mergeCurrentCharFormat(f);
  } else {
    // A separate cursor, so that recolouring the whole document does not disturb the user's
    // selection.
    QTextCursor c(te->document());
    c.select(QTextCursor::Document);
    c.mergeCharFormat(f);
    te->mergeCurrentCharFormat(f);
  }
}

UnicodeString TTextAttributes::GetName() const { return WStr(RTE(edit_)->currentCharFormat().font().family()); }

// The name is turned into font families by way of TFont and QFontOf, the conversion that ApplyFont
// uses as well.
void TTextAttributes::SetName(UnicodeString v) {
  TFont tf;
  tf.SetName(v);
  QTextCharFormat f;
  f.setFontFamilies(QFontOf(tf).families());
  RTE(edit_)->mergeCurrentCharFormat(f);
}

int TTextAttributes::GetSize() const {
  QFont f = RTE(edit_)->currentCharFormat().font();
  if (f.pointSize() > 0) return f.pointSize();
  // A font given in pixels has no point size, so it is converted at 96 pixels per inch: 16 pixels
  // give 16 * 72 / 96 = 12 points. With neither, the control's font size is returned.
  return f.pixelSize() > 0 ? f.pixelSize() * 72 / 96 : edit_->Font->GetSize();
}

void TTextAttributes::SetSize(int v) {
  QTextCharFormat f;
  f.setFontPointSize(v);
  RTE(edit_)->mergeCurrentCharFormat(f);
}

TFontStyles TTextAttributes::GetStyle() const {
  QTextCharFormat f = RTE(edit_)->currentCharFormat();
  TFontStyles s;
  if (f.fontWeight() >= QFont::Bold) s.insert(fsBold);
  if (f.fontItalic()) s.insert(fsItalic);
  if (f.fontUnderline()) s.insert(fsUnderline);
  if (f.fontStrikeOut()) s.insert(fsStrikeOut);
  return s;
}

// Writes all four properties, so a style missing from the set is switched off and not left as it
// was.
void TTextAttributes::SetStyle(TFontStyles v) {
  QTextCharFormat f;
  f.setFontWeight(v.count(fsBold) ? QFont::Bold : QFont::Normal);
  f.setFontItalic(v.count(fsItalic) != 0);
  f.setFontUnderline(v.count(fsUnderline) != 0);
  f.setFontStrikeOut(v.count(fsStrikeOut) != 0);
  RTE(edit_)->mergeCurrentCharFormat(f);
}

void TTextAttributes::Assign(const TFont& font) {
  SetName(font.GetName());
  SetSize(font.GetSize());
  SetStyle(font.GetStyle());
  SetColor(font.GetColor());
}

// Both attribute objects share one class; the flag decides whether colours apply to the selection
// or to the document. sel_ and def_ are initialised from the public pointers, which must therefore
// be declared before them.
TRichEdit::TRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner),
      SelAttributes(new TTextAttributes(this, true)),
      DefAttributes(new TTextAttributes(this, false)),
      sel_(SelAttributes),
      def_(DefAttributes) {}

TRichEdit::~TRichEdit() = default;

// Inserts at a document position with a cursor of its own, so the place does not depend on the
// user's caret. The text takes the editor's current format, which ApplyFont and SelAttributes set.
void TRichEdit::InsertRaw(int docPos, const UnicodeString& s) {
  QTextEdit* te = RTE(this);
  QTextCursor c(te->document());
  c.setPosition(docPos);
  QString q = QStr(s);
  // CR LF must be replaced before the single CR, or each line end would become two breaks.
  q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  c.insertText(q, te->currentCharFormat());
}

void TRichEdit::ApplyFont() {
  TCustomMemo::ApplyFont();
  if (!widget_) return;
  QTextEdit* te = RTE(this);
  QTextCharFormat f;
  f.setFont(QFontOf(*Font));
  f.setForeground(QColorOf(Font->GetColor()));
  // Sets the format for text entered from now on, which InsertRaw also reads; the colour is added
  // because a QFont does not carry one.
  te->setCurrentCharFormat(f);
}
