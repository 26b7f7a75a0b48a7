// What a window shows of a control beside what painting it anew gives:
// for tests and benchmarks of drawings that keep parts of their picture
// from one paint to the next. No Qt headers. User-interface thread.
#pragma once
#include <string>

class TControl;

namespace UiTest {

// Whether what the window shows of c (its window's backing image, where
// its parents leave it in view), after the loop took what is pending, is what painting
// c and everything inside it anew gives: the paints that kept parts of it
// since drew what a fresh one would. False with `where` naming the first
// pixel that differs (or why none could be compared).
bool ShownAsPaintedAnew(TControl* c, std::string* where = nullptr);

}  // namespace UiTest
