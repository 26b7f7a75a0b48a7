/*
 * Describes the AFE alarm window to the shared alarm list as one record of constants and
 * functions, and keeps the global pointer through which the frame reaches the window.
 */
#include "afe/main/AfeFormxAllarmi.h"

#include "afe/main/Afestbarcmx.h"
#include "links/msg/LinkMessage.h"

#include "pages/ParameterTexts.h"

AlarmListRecord AfeAlarmList;
TAfeForm_allarmi* AfeForm_allarmi = nullptr;

// Entries are positional and must follow the order of AlarmListLine. The fault mask function
// ignores its argument and returns the same mask for each call.
const AlarmListLine kAfeAlarmListLine = {
    L"AfeForm_allarmi",
    paramtext::kSYSTEMSTATE,
    paramtext::kWarning,
    kAfeAlarmBits,
    [](unsigned bit) { return AfeAlarmName(bit); },
    [](uint32_t) { return kAfeFaultMask; },
    &AfeAlarmWord,
    [] { return LinkFlagTest(0, LF0_FW_COMPATIBLE); },
    &AfeAlarmList,
    /*ClientHeight=*/340,
    /*TimerMs=*/100,
    /*StateFramed=*/true,
    /*StateLowered=*/false,
    L"Arial",
    /*StateFontSize=*/16,
    /*StateRed=*/true,
    /*CloseCancels=*/false,
    /*StatusHeight=*/0,
    /*TextsAtCreation=*/false,
};

TAfeForm_allarmi::~TAfeForm_allarmi() {
  if (AfeForm_allarmi == this) AfeForm_allarmi = nullptr;
}

void AfeAlarmSetTexts() {
  if (AfeForm_allarmi) AfeForm_allarmi->SetLanguageTexts();
}
