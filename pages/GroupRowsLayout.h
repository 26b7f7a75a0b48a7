// The geometry of the pages that stack titled groups of captioned rows in
// their frame (alarm modes, limits, outputs, analog outputs, the machine
// pages): a group stands 8 pixels in from the frame's left side and as much
// plus the scroll bar's 14 from its right; a row 6 pixels in from its
// group's sides, 28 high, the first 20 below the group's top (under its
// title); a row's flag panel is 52 wide. Constants only.
#pragma once

namespace GroupRowsLayout {
inline constexpr int kGroupLeft = 8;
inline constexpr int kRowLeft = 6;
inline constexpr int kRowHeight = 28;
inline constexpr int kFirstRowTop = 20;
inline constexpr int kFlagWidth = 52;
// The width of a group in a frame of the given width, and of a row in it.
constexpr int GroupWidth(int frameWidth) { return frameWidth - 2 * kGroupLeft - 14; }
constexpr int RowWidth(int frameWidth) { return GroupWidth(frameWidth) - 2 * kRowLeft; }
}  // namespace GroupRowsLayout
