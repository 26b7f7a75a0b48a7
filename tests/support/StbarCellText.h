// What a status bar (Stbarx) draws in one of its cells: the cell's painter
// runs on a recording canvas and the texts it wrote are joined; bold (when
// given) tells whether the last text was drawn bold. "(no bar)" without a
// bar.
//
// Header-only: the support library itself does not link the core.
#pragma once
#include <cstdint>
#include <string>

#include "core/forms/Stbar.h"
#include "platform/ui/Graphics.h"

inline std::wstring StbarCellText(Stbarx* bar, uint16_t index, bool* bold = nullptr) {
  if (!bar) return L"(no bar)";
  TRecordingCanvas rec{1400, 40};
  TCanvas* saved = bar->canvas;
  bar->canvas = &rec;
  bar->RedrawCell(index);
  bar->canvas = saved;
  std::wstring text;
  for (const CanvasOp& op : rec.Ops)
    if ((op.kind == CanvasOp::TextOut || op.kind == CanvasOp::TextRect) && !op.text.empty()) {
      text += std::wstring(op.text);
      if (bold) *bold = op.fontStyle.count(fsBold) != 0;
    }
  return text;
}
