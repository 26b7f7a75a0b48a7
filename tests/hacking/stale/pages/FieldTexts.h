// Texts of the fields; the frame (vc2/main/Frame.h) shows them.
#pragma once
