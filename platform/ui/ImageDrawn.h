// An image whose owner knows its last drawing changed the picture (a chart
// frame with new samples) is shown without first comparing its pixels
// with what was shown: the comparison reads the whole picture, and for
// such a drawing it nearly always finds a change. Drawings the owner does
// not mark are compared as before, so an unchanged one still costs no paint.
//
// With a rectangle (picture coordinates) only that part is shown again:
// an owner that drew a new frame into part of its picture (the traces of a
// chart over axes that stayed) says so, and the window system copies only
// that part to the screen. Marks made before the image is shown add up.
//
// An owner that drew only some rectangles of the picture (a row of a table)
// may instead name them with ImageShowRect: only they are shown again, the
// rest of the control is not painted, and later unmarked drawings are still
// compared.
#pragma once

#include <cstdint>

#include "platform/ui/Graphics.h"

class TImage;

void ImageShowDrawn(TImage* image);
void ImageShowDrawn(TImage* image, const TRect& changed);

// How many times the image's canvas was taken (TImage::Canvas) since the
// first call for this image: an owner that keeps parts of its picture
// from frame to frame compares it with its own takes to learn whether
// anyone else may have drawn on the picture meanwhile.
uint32_t ImageCanvasTakes(const TImage* image);

// How many times the image compared its whole picture with the picture
// shown, to learn whether an unmarked drawing changed it, since the first
// call for this image: a picture whose owner names what it draws is shown
// without one.
uint32_t ImagePictureCompares(const TImage* image);

// r in picture coordinates; an image shown stretched, centred or scaled
// is shown whole.
void ImageShowRect(TImage* image, const TRect& r);
