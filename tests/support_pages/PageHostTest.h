// The part the lines' page fixtures share: the recording fake of the line's
// link (`Link`, whose Pump takes the queue as the link thread does and
// whose Writes lists the writes it recorded), a hand-driven clock, recorded
// message boxes, and a shown form whose scroll box `host` the pages open
// in. Each line's fixture sets its own globals, dictionaries and images
// around these steps. Test thread only, as the pages are.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "pages/PagePattern.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"

template <class Link>
class PageHostTest : public ::testing::Test {
 protected:
  std::unique_ptr<Link> link;
  std::unique_ptr<FakeTickClock> clock;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes;
  TForm* form = nullptr;
  TScrollBox* host = nullptr;

  // The fake link, the clock and the message box recorder made afresh.
  void MakeFakes() {
    link = std::make_unique<Link>();
    clock = std::make_unique<FakeTickClock>(100000);
    boxes = std::make_unique<UiTest::MessageBoxRecorder>();
  }
  void DropFakes() {
    boxes.reset();
    clock.reset();
    link.reset();
  }

  // A page unit as the frame finds it first: read tick at 0, its lists
  // not yet resolved against the dictionary.
  static void ForgetReads(PageUnit& unit) {
    unit.PageReadTick = 0;
    for (PageWatchList* l : unit.Lists()) l->ForgetResolution();
  }

  // The host form shown, 520 pixels wide and `height` high inside.
  void ShowHost(int height) {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 520 + form->FrameWidth(), height + form->FrameHeight());
    host = new TScrollBox(form);
    host->Parent = form;
    host->Align = alClient;
    form->Show();
  }
  // Both views of every unit closed, then the host form.
  template <class Units>
  void CloseHost(const Units& units) {
    for (PageUnit* u : units) {
      u->PageDestroy(0);
      u->PageDestroy(1);
    }
    delete form;
    UiTest::ProcessMessages();
  }

  // The page of `unit` created in `view` in the host, as the frame creates
  // it; its frame through the line's accessor (null when none was made).
  template <class Unit, class FrameOf>
  auto CreatePage(Unit& unit, FrameOf frameOf, uint8_t view = 0) {
    unit.PageCreate(view, host);
    return frameOf(view);
  }

  // One tick of the page timer after `ms` milliseconds.
  void Tick(PageUnit& unit, uint32_t ms = 10) {
    clock->Advance(ms);
    unit.Timer_comTimer();
  }
  // Ticks for `ms` milliseconds, the queue taken after each as the link
  // thread does (the fake answers what the page queued).
  void Run(PageUnit& unit, uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) {
      Tick(unit);
      link->Pump();
    }
  }
  // Writes recorded so far (the queue is taken first).
  auto Writes() {
    link->Pump();
    return link->Writes();
  }
};
