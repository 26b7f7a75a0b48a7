// Pictures of the VC2 main frame drawn at run time: the tool-button glyphs
// and the images of the page tree (16 x 16, white transparent).
#pragma once

class TBitmap;
class TImageList;

enum class Vc2Glyph {
  Connect, Disconnect, Preview, Print, DriveDefault, DriveLoad, DriveSave, MotorDefault, MotorLoad, MotorSave,
  State, Scope, ScopeOpen, SendDefault, SendAll, SensorTuning, Remote, Generic,
};

// Draws the glyph into bmp (sized 16 x 16; the lower-left pixel is the
// transparent colour).
void Vc2DrawGlyph(TBitmap* bmp, Vc2Glyph glyph);
// Fills the list with the tree images 0..64.
void Vc2FillTreeImages(TImageList* list);
