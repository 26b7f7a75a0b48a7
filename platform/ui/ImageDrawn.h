// An image whose owner knows its last drawing changed the picture (a chart
// frame with new samples) is shown without first comparing its pixels
// with what was shown: the comparison reads the whole picture, and for
// such a drawing it nearly always finds a change. Drawings the owner does
// not mark are compared as before, so an unchanged one still costs no paint.
#pragma once

class TImage;

void ImageShowDrawn(TImage* image);
