// The frame: its rows come from pages/FieldTexts.h and pages/, its
// source is vc2/main/Frame; words such as I/O, On/Off, km/h or
// Start/Stop are no paths.
#pragma once
// A path in a string is data, not a comment.
inline const char* kOldName = "vc2/gone/Missing.h";  // a name old files hold
/* A block comment may name vc2/main/Frame.cpp
   over several lines, and a glob: pages/*Texts.h. */
// The shapes come from vc2/main/logic/Geometry.h.
/* The units are declared as in
   pages/UnitDecl.h says. */
