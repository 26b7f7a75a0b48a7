// A chart on a panel of a fresh form, drawing onto a recording canvas: what
// the tests of the oscilloscope chart and of the light chart share (the
// form, the chart built on demand, the texts drawn, a mouse drag).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiTest.h"

template <class Chart>
class ChartFixture : public ::testing::Test {
 protected:
  ChartFixture(int width, int height) : width_(width), height_(height) {}
  void SetUp() override {
    UiTest::EnsureApplication();
    form = std::make_unique<TForm>(Application);
    panel = new TPanel(form.get());
    panel->Parent = form.get();
    panel->SetBounds(0, 0, width_, height_);
  }
  void TearDown() override {
    chart.reset();
    form.reset();
  }
  // A new chart of `channels` and `capacity` drawing on a w x h recording canvas.
  template <class Capacity>
  Chart& Build(uint8_t channels, Capacity capacity, int w, int h) {
    chart = std::make_unique<Chart>(panel, channels, capacity);
    rec = std::make_unique<TRecordingCanvas>(w, h);
    chart->RedirectDrawing(rec.get(), w, h);
    return *chart;
  }
  std::vector<UnicodeString> Texts() const {
    std::vector<UnicodeString> t;
    for (const auto& op : rec->Ops)
      if (op.kind == CanvasOp::TextRect || op.kind == CanvasOp::TextOut) t.push_back(op.text);
    return t;
  }
  void Drag(TMouseButton b, int x0, int y0, int x1, int y1) {
    TShiftState s;
    s << (b == mbLeft ? ssLeft : ssRight);
    chart->ImageMouseDown(nullptr, b, s, x0, y0);
    chart->ImageMouseMove(nullptr, s, x1, y1);
    chart->ImageMouseUp(nullptr, b, TShiftState(), x1, y1);
  }

  std::unique_ptr<TForm> form;
  TPanel* panel = nullptr;
  std::unique_ptr<Chart> chart;
  std::unique_ptr<TRecordingCanvas> rec;

 private:
  int width_, height_;
};
