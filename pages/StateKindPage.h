// A state page whose profile is plain data (pages/StatePage.h): the
// decoder of its bus's state machine, the state names and the diagram,
// and for Profibus that the control word redraws only with the status
// word and what is kept when the words drawn change. The pages of one
// line then differ only in their StateKind, on the line's state-page
// frame. User-interface thread.
#pragma once
#include <cstdint>

#include "pages/StatePage.h"

struct StateKind {
  int16_t (*decode)(uint16_t status, uint16_t control);
  const wchar_t* (*name)(int16_t state);
  void (*draw)(TImage* image, int16_t state, uint16_t status, bool active);
  bool controlWithStatus;
  void (*wordsTaken)(uint16_t status, uint16_t control);  // null: nothing is kept
};

// The page on the line's state-page frame (whose constructor takes owner,
// view, width and height).
template <class LineFrame>
class TStateKindFrameOf : public LineFrame {
 protected:
  TStateKindFrameOf(TComponent* owner, uint8_t view, int width, int height, const StateKind& kind)
      : LineFrame(owner, view, width, height), kind_(kind) {
    this->controlWithStatus_ = kind.controlWithStatus;
  }
  int16_t Decode(uint16_t status, uint16_t control) const override { return kind_.decode(status, control); }
  const wchar_t* StateName(int16_t state) const override { return kind_.name(state); }
  void Draw(int16_t state, uint16_t status, bool active) override {
    kind_.draw(this->Image_block_control, state, status, active);
  }
  void WordsTaken(uint16_t status, uint16_t control) override {
    if (kind_.wordsTaken) kind_.wordsTaken(status, control);
  }

 private:
  const StateKind& kind_;
};
