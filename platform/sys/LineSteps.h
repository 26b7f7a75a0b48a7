// The pixels of a straight line, one step at a time (Bresenham): the
// point starts at (x0,y0) and Count() steps take it to (x1,y1). The one
// line algorithm of the program: the window canvas and the pictures drawn
// in code both walk it. Usable at compile time; no window code.
#pragma once

class LineSteps {
 public:
  constexpr LineSteps(int x0, int y0, int x1, int y1)
      : x_(x0),
        y_(y0),
        dx_(x1 > x0 ? x1 - x0 : x0 - x1),
        dy_(y1 > y0 ? y0 - y1 : y1 - y0),
        sx_(x0 < x1 ? 1 : -1),
        sy_(y0 < y1 ? 1 : -1),
        err_(dx_ + dy_) {}

  constexpr int X() const { return x_; }
  constexpr int Y() const { return y_; }
  // Steps from the start to the end point.
  constexpr int Count() const { return dx_ > -dy_ ? dx_ : -dy_; }
  constexpr bool Vertical() const { return dx_ == 0; }
  // y moves at every step.
  constexpr bool Steep() const { return -dy_ > dx_; }
  constexpr int StepY() const { return sy_; }

  // One pixel on along the line.
  constexpr void Next() {
    const int e2 = 2 * err_;
    if (e2 >= dy_) {
      err_ += dy_;
      x_ += sx_;
    }
    if (e2 <= dx_) {
      err_ += dx_;
      y_ += sy_;
    }
  }

 private:
  int x_, y_;
  int dx_, dy_;  // dy_ is minus the height
  int sx_, sy_;
  int err_;
};
