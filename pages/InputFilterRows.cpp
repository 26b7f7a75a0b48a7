/*
 * Builds one panel per digital input, then stacks the visible ones without gaps.
 * MakeInputFilterRows fills the caller's arrays and LayoutInputFilterRows works on the same row
 * panels, so the rows must be built first.
 */
#include "pages/InputFilterRows.h"

#include <string>

const LangText4 kInputFilterTitle = {
    {L"Filtro ingressi digitali", L"Filter digital inputs", L"Filtre entrées numériques", L"滤波器数字量输入"}};

// Each array needs room for `count` entries; `frame` owns the panels. Row i starts at 24 + i * 30,
// so row 2 sits at 84.
void MakeInputFilterRows(TPageFrame& frame, TGroupBox*& group, TPanel* rows[], TPanel* labels[], TFlowPanel* hosts[],
                         int count) {
  group = frame.NewTitleGroup(frame.Panel_frm, 19);
  for (int i = 0; i < count; ++i) {
    TPanel* row = new TPanel(&frame);
    row->Parent = group;
    row->BevelOuter = bvNone;
    row->Caption = L"";
    row->SetBounds(6, kInputFilterFirstRowTop + i * kInputFilterRowHeight, 459 - 24, kInputFilterRowHeight);
    rows[i] = row;
    TPanel* label = new TPanel(&frame);
    label->Parent = row;
    label->Align = alLeft;
    label->Width = 32;
    label->BevelOuter = bvNone;
    label->Font->Name = L"Arial";
    label->Font->Height = -15;
    label->Font->Style = TFontStyles();
    label->Font->Color = clBlue;
    label->Caption = L"I." + std::to_wstring(i);
    labels[i] = label;
    TFlowPanel* host = frame.NewFieldPanel(row, kInputFilterRowHeight, 13);
    host->Align = alClient;
    hosts[i] = host;
  }
}

// Reads all kInputFilterRows entries, hidden ones too, so each must point to a panel. With rows 0,
// 2 and 5 shown, their tops become 24, 54 and 84, and the page height is 84 + 30 + 15 = 129.
int LayoutInputFilterRows(TPageFrame& frame, TPanel* const rows[kInputFilterRows],
                          const bool shown[kInputFilterRows]) {
  int top = kInputFilterFirstRowTop;
  int last = 0;
  for (int i = 0; i < kInputFilterRows; ++i) {
    rows[i]->Visible = shown[i];
    if (!shown[i]) continue;
    rows[i]->Top = top;
    top += kInputFilterRowHeight;
    last = i;
  }
  const int height = rows[last]->GetTop() + rows[last]->GetHeight() + 15;
  frame.Panel_frm->Height = height;
  frame.Height = height;
  return last;
}
