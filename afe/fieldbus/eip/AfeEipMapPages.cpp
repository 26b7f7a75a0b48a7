#include "afe/fieldbus/eip/AfeEipMapPages.h"

#include "afe/main/logic/AfeTelegramMap.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "dict/AfeFields.h"

constinit const EipMapPageLine kAfeEipMapPageLine{&kAfePageLine, &kAfeEipMapDictionary, &AfeFields::kOutputAssemblyInstance,
                                        &AfeFields::kInputAssemblyInstance,
                                        [](const EipAssemblyMap& map, int16_t* set, int16_t* meas) {
                                          Vc2SumMappedVariableSizes(map, set, meas, AfeMainTableInUse(), AfeIndex());
                                        }};
