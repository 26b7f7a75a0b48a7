// An image whose owner knows its last drawing changed the picture (a chart
// frame with new samples) is shown without first comparing its pixels
// with what was shown: the comparison reads the whole picture, and for
// such a drawing it nearly always finds a change. Drawings the owner does
// not mark are compared as before, so an unchanged one still costs no paint.
//
// An owner that drew only some rectangles of the picture (a row of a table)
// names them: only they are shown again, and the rest of the control is
// not painted.
#pragma once

class TImage;
struct TRect;

void ImageShowDrawn(TImage* image);
// r in picture coordinates; an image shown stretched, centred or scaled
// is shown whole.
void ImageShowRect(TImage* image, const TRect& r);
