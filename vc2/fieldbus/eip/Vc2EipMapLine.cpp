/*
 * Gathers what the shared EtherNet/IP map pages need to work on the VC2 line.
 */
#include "vc2/fieldbus/eip/Vc2EipMapLine.h"

#include "vc2/main/logic/Vc2TelegramMap.h"

// Must stay constant-initialised: Vc2frm_EIP_MapCustom builds a watch list from it during static
// initialisation, when the order between files is not fixed.
constinit const EipMapPageLine kVc2EipMapPageLine{&kVc2PageLine, &kVc2EipMapDictionary,
                                                  &Vc2Fields::kOutputAssemblyInstance,
                                                  &Vc2Fields::kInputAssemblyInstance};
