// The fieldbus sections of the VC2 parameter list (CANopen, CiA 402,
// EtherCAT, Profidrive). Placeholders until their builders land: they add
// the section title and a note that the section is not available yet, so
// that a printed list never silently lacks them.
#include "vc2/files/Vc2PrintSections.h"

namespace {

const LangText4 kTxtNotYet = {{L"Sezione non ancora disponibile", L"Section not available yet",
                               L"Section pas encore disponible", L"该部分尚不可用"}};

void NotYet(const Vc2PrintContext& pc, int64_t source) {
  Vc2PrintSectionTitle(Vc2PrintDataTitle(pc, source).c_str());
  PrintListAddLine(L"----", pc.Tx(kTxtNotYet), nullptr, nullptr, 1, kPrintGrey, 0, 0, 0, PRINT_KIND_ROW);
}

}  // namespace

void Vc2PrintListCanOpenSection(const Vc2PrintContext& pc) { NotYet(pc, 2); }

void PrintListCanOpen(const Vc2PrintContext& pc) { NotYet(pc, 2); }

void Vc2PrintListCia402Objects(const Vc2PrintContext&, uint16_t) {}

void Vc2PrintListEtherCatSection(const Vc2PrintContext& pc) { NotYet(pc, 3); }

void Vc2PrintListProfidriveSection(const Vc2PrintContext& pc) { NotYet(pc, 4); }
