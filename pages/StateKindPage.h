// A state page whose profile is plain data (pages/StatePage.h): the
// decoder of its bus's state machine, the state names and the diagram
// (with the status bits it shows besides the state), and for Profibus
// that the control word redraws only with the status word and what is
// kept when the words drawn change. The pages of one
// line then differ only in their StateKind, on the line's state-page
// frame. User-interface thread.
#pragma once
#include <cstdint>
#include <memory>

#include "pages/StatePage.h"

struct StateKind {
  int16_t (*decode)(uint16_t status, uint16_t control);
  const wchar_t* (*name)(int16_t state);
  void (*draw)(TImage* image, int16_t state, uint16_t status, bool active);
  bool controlWithStatus;
  void (*wordsTaken)(uint16_t status, uint16_t control);  // null: nothing is kept
  // The status bits `draw` shows besides the state.
  uint16_t diagramBits = 0xFFFF;
  // In place of `draw` where the line keeps parts of its diagram from one
  // drawing to the next: `keep` is the page's (null at first).
  void (*drawKept)(std::shared_ptr<void>& keep, TImage* image, int16_t state, bool active) = nullptr;
};

// The page on the line's state-page frame (whose constructor takes owner,
// view, width and height).
template <class LineFrame>
class TStateKindFrameOf : public LineFrame {
 public:
  // What kind_.drawKept keeps of the diagram (null until it drew; tests).
  const std::shared_ptr<void>& DiagramKept() const { return keep_; }

 protected:
  TStateKindFrameOf(TComponent* owner, uint8_t view, int width, int height, const StateKind& kind)
      : LineFrame(owner, view, width, height), kind_(kind) {
    this->controlWithStatus_ = kind.controlWithStatus;
  }
  int16_t Decode(uint16_t status, uint16_t control) const override { return kind_.decode(status, control); }
  const wchar_t* StateName(int16_t state) const override { return kind_.name(state); }
  void Draw(int16_t state, uint16_t status, bool active) override {
    if (kind_.drawKept)
      kind_.drawKept(keep_, this->Image_block_control, state, active);
    else
      kind_.draw(this->Image_block_control, state, status, active);
  }
  uint16_t DiagramBits() const override { return kind_.diagramBits; }
  void WordsTaken(uint16_t status, uint16_t control) override {
    if (kind_.wordsTaken) kind_.wordsTaken(status, control);
  }

 private:
  const StateKind& kind_;
  std::shared_ptr<void> keep_;  // what kind_.drawKept keeps of the diagram
};
