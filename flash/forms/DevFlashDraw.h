// Drawings of the firmware windows, kept free of any one window so the VC1
// window can use them too: the file-state line (a coloured circle, the
// path, its date and size), the flash zone map (the image's address runs
// over the zone, read like lines of text 2 pixels high) and the progress
// bar. Each draws into the image it is given, on the user-interface thread.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Globvar.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

// Colours as the windows use them (BGR values).
constexpr TColor kFlashZoneBackground = 0xF1F9FA;
constexpr TColor kFlashRunColour = 0x808000;       // teal
constexpr TColor kFlashOrange = 0x0080FF;
constexpr TColor kFlashGreen = 0x8000;

// --- the file-state line
// state 0 no file, 1 missing, 2 changed since loaded, 3 as loaded.
struct FlashFileLine {
  uint8_t State = 0;
  UnicodeString Path;
  TDateTime Date = 0;
  uint32_t SizeBytes = 0;
  bool ShowSize = true;  // " [n Kb]" after the date
};
TColor FlashFileStateColour(uint8_t state);
void DrawFirmwareFileLine(TImage* image, const FlashFileLine& line);
// The VC2/AFE image's line (path of the settings, file date, image size).
void DevDrawFirmwareFileState(TImage* image);

// --- the zone map
// The rectangles a run from `first` to `last` (addresses) fills inside
// `zone`: its address range maps onto the pixels of 2-pixel lines in
// reading order. Empty when the zone is empty or the run lies outside it.
std::vector<TRect> FlashRunRects(const TRect& zone, uint32_t base, uint32_t top, uint32_t first, uint32_t last);
void DevDrawFlashRun(TCanvas* canvas, const TRect& zone, uint32_t base, uint32_t top, uint32_t first, uint32_t last);
// Runs of records whose addresses follow each other by `step`: pairs of
// first and last record address.
struct FlashRun {
  uint32_t First;
  uint32_t Last;
};
std::vector<FlashRun> FlashRecordRuns(const uint32_t* addresses, uint32_t count, uint32_t step);
// The zone rectangle of a map image (16 in from the left, 38 down, 12 in
// from the right, 22 up from the bottom, its height made even).
TRect FlashZoneRect(int width, int height);
// Draws the map: title, zone, corner labels and the runs (labels
// "[----------]" when no image is loaded or it is empty).
// With polygons each run is drawn as FlashZoneRunPolygons gives it.
void DrawFlashZoneMap(TImage* image, uint32_t base, uint32_t top, const std::vector<FlashRun>& runs, bool loaded,
                      bool polygons = false);
// A run from `first` to `last` over the cells of `inner` (cells one pixel
// wide and two high, read like lines of text; base..top spread evenly over
// them): one rectangle when it fits a row, two when it wraps into the next
// row, else one polygon of eight points from the start cell to the end
// cell. `last` at or beyond `top` reaches the bottom-right corner.
std::vector<std::vector<TPoint>> FlashZoneRunPolygons(const TRect& inner, uint32_t base, uint32_t top, uint32_t first,
                                                      uint32_t last);
void DevDrawFlashZoneMap(TImage* image, const _UsbFlshDat& flash);

// --- progress
// The bar 2 pixels inside the image (bottom 1 pixel inside); with total
// and position both 0 the total counts as 100.
void DrawFlashProgressImage(TImage* image, uint32_t total, uint32_t position, TColor colour);

// --- pieces of the firmware windows
template <class T>
T* FlashMake(TWinControl* parent, TComponent* owner, const wchar_t* name, int l, int t, int w, int h) {
  T* c = new T(owner);
  c->Name = name;
  c->Parent = parent;
  c->SetBounds(l, t, w, h);
  return c;
}
// A lowered panel of one value, "-----" until set.
TPanel* FlashValuePanel(TWinControl* parent, TComponent* owner, const wchar_t* name, int l, int t, int w);
UnicodeString FlashHexAddress(uint32_t v);  // "0x" and eight upper-case digits
UnicodeString FlashFileName(const UnicodeString& path);
// The drawable inside of a status-bar cell.
TRect FlashCellInner(StbarCell** cells, uint16_t index);
// That inside filled with the button face, ready to draw on; null (and
// nothing drawn) when the cell does not exist.
TCanvas* ClearFlashCell(TImage* image, StbarCell** cells, uint16_t index, TRect& inner);
// "Time Writing:" (label) in black, the seconds bold in the colour, "s".
void DrawFlashTimeCell(TImage* image, StbarCell** cells, uint16_t index, const UnicodeString& label, uint32_t seconds,
                       TColor secondsColour);
