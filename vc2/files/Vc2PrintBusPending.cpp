// Stand-ins for the shared drive groups and the reserved set-up section
// until their builders are merged; a real definition replaces them.
#include "vc2/files/Vc2PrintSections.h"

[[gnu::weak]] void PrintListDriveSections(const Vc2PrintContext&, uint16_t) {}
[[gnu::weak]] void Vc2PrintListReservedSetupSection(const Vc2PrintContext&, uint16_t) {}
