// The frame of a fieldbus page that is another page's frame on its own
// line, as the pages of every line declare it.
#pragma once

// A page's frame that is another page's frame on the page's line: its
// constructor gives the base the line's record or configuration.
#define FIELDBUS_LINE_FRAME(Frame, Base)    \
  class Frame : public Base {               \
   public:                                  \
    Frame(TComponent* owner, uint8_t view); \
  };
