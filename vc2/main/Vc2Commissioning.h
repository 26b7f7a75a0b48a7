// Openers of the VC2 commissioning windows (procedures, phasing,
// calibrations) and the page refreshes those windows call back.
//
// The parameter pages and the commissioning windows sit in libraries that
// must not link each other both ways: the pages call the openers below,
// the commissioning library fills them at start-up
// (Vc2InstallCommissioning), and fills nothing it has not built. An opener
// left unset tells the user the function is not available yet, never does
// nothing. The page refreshes go the other way: a page library sets them,
// the windows call them only when set.
#pragma once

#include <cstdint>

struct Vc2CommissioningServices {
  // Motor page: induction-motor and IPM identification (after the page's
  // own confirmation), for the page's view (0 live, 1 offline).
  void (*InductionMotorIdent)(uint8_t view) = nullptr;
  void (*IpmMotorIdent)(uint8_t view) = nullptr;
  // Advanced set-up page: dead-time compensation.
  void (*DeadTime)() = nullptr;
  // Current regulator page in view 1: the offline current-loop window.
  void (*CurrentLoopWindow)(uint8_t view) = nullptr;
  // Motor feedback page openers (after the page's link and alarm tests):
  // sensor check then phasing, by sensor kind.
  void (*EncoderHallPhasing)() = nullptr;
  void (*ResolverPhasing)() = nullptr;
  void (*AbsEncoderPhasing)() = nullptr;
  void (*CoggingCalibration)() = nullptr;
  void (*CoggingTable)(uint8_t view) = nullptr;
  void (*SinCosCalibration)() = nullptr;
  // Position regulator page.
  void (*ResolverSettings)(uint8_t view) = nullptr;
  void (*LinearEstimator)() = nullptr;
};
extern Vc2CommissioningServices g_Vc2Commissioning;

// Calls the opener, or says the function is not available yet.
void Vc2OpenCommissioning(void (*opener)());
void Vc2OpenCommissioning(void (*opener)(uint8_t), uint8_t view);

// Refreshes of the pages that the commissioning windows call with view 0
// after writing results into the image; each is set by its page and left
// unset while the page does not exist.
struct Vc2PageRefreshHooks {
  void (*MotorePageLoad)(uint8_t view) = nullptr;       // motor page: reload all
  void (*MotorIdentEditors)(uint8_t view) = nullptr;    // motor page: identification results
  void (*MotFeedbackPageLoad)(uint8_t view) = nullptr;  // motor feedback page
  void (*PhasingEditor)(uint8_t view) = nullptr;        // feedback page: the editor of 214
  void (*PidPosPageLoad)(uint8_t view) = nullptr;       // position regulator page
  // Position regulator page (live view): the 64-bit external-sensor value it shows.
  int64_t (*PidPosSensorValue)() = nullptr;
};
extern Vc2PageRefreshHooks g_Vc2PageRefresh;
