// Stand-ins for the shared drive groups and the reserved set-up section
// until their builders are merged: a real definition replaces them. (The
// file name sorts after the builders' units, so that a library holding both
// offers the real ones first.)
#include "vc2/files/Vc2PrintSections.h"

[[gnu::weak]] void PrintListDriveSections(const Vc2PrintContext&, uint16_t) {}
[[gnu::weak]] void Vc2PrintListReservedSetupSection(const Vc2PrintContext&, uint16_t) {}
