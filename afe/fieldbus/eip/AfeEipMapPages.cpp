/*
 * Gives the assembly map pages their AFE line, dictionary and two instance fields; constinit makes
 * it ready before dynamic initialisation.
 */
#include "afe/fieldbus/eip/AfeEipMapPages.h"

#include "afe/main/logic/AfeTelegramMap.h"
#include "dict/AfeFields.h"

constinit const EipMapPageLine kAfeEipMapPageLine{&kAfePageLine, &kAfeEipMapDictionary,
                                                  &AfeFields::kOutputAssemblyInstance,
                                                  &AfeFields::kInputAssemblyInstance};
