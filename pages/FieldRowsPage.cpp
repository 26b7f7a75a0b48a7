/*
 * Turns a table of rows into a page: the constructor creates the group and its empty rows, and
 * CreateEditors later puts an editor in each row the table names. The frame keeps only a reference
 * to the table, which must outlive it.
 */
#include "pages/FieldRowsPage.h"

TFieldRowsFrame::TFieldRowsFrame(TComponent* owner, uint8_t view, const PageLine& line, const FieldRowsLine& page)
    : TPageFrame(owner, view, page.width, page.height, line), page_(page) {
  Group = NewTitleGroup(Panel_frm, 16);
  // Top-aligned in creation order.
  for (int i = 0; i < page.rows; ++i) Rows.push_back(NewFieldPanel(Group, page.rowHeight, page.fontHeight));
  // Sized once, so CreateEditors writes in place and references to elements, such as MemoTempMax,
  // stay valid.
  Memos.assign(Rows.size(), nullptr);
}

// AddEditor takes the maximum before the minimum, the reverse of FieldRowEditor's order.
MemoUpDwx<uint16_t>* AddFieldRowEditor(TPageFrame& page, TWinControl* host, const FieldRowEditor& e) {
  if (!e.pageLimits) return page.AddEditor<uint16_t>(host, e.offset, e.width);
  return page.AddEditor<uint16_t>(host, page.Field<uint16_t>(e.offset), e.maximum, e.minimum, e.decimals, e.width);
}

std::vector<PageWatchField> FieldRowsWatch(std::span<const FieldRowEditor> editors) {
  std::vector<PageWatchField> fields;
  for (const FieldRowEditor& e : editors) fields.push_back(PageImg(e.offset, 2));
  return fields;
}

// A row number outside the table's rows makes at() throw.
void TFieldRowsFrame::CreateEditors() {
  for (const FieldRowEditor& e : page_.editors) Memos.at(e.row) = AddFieldRowEditor(*this, Rows.at(e.row), e);
}

void TFieldRowsFrame::TextsPage() { Group->Caption = Tx(page_.title); }

// The base constructor has already filled Rows, so its elements can be picked here.
TBrakingResistorFrame::TBrakingResistorFrame(TComponent* owner, uint8_t view, const PageLine& line,
                                             const FieldRowsLine& page, BrakingResistorRows rows)
    : TFieldRowsFrame(owner, view, line, page),
      FlowPanel_resistenza(Rows.at(rows.resistance)),
      FlowPanel_power_nom(Rows.at(rows.power)),
      FlowPanel_time_overload(Rows.at(rows.overloadTime)) {}
