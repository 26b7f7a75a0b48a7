/*
 * Closes the gaps left by the reserved methods: method 17 becomes index 15, method 33 becomes 29,
 * and back.
 */
#include "vc1/model/Vc1Homing.h"

int16_t HomingMethodToIndex(int16_t method) {
  if (method > 30) return static_cast<int16_t>(method - 4);
  if (method >= 15) return static_cast<int16_t>(method - 2);
  return method;
}

int16_t HomingIndexToMethod(int16_t index) {
  if (index > 28) return static_cast<int16_t>(index + 4);
  if (index >= 15) return static_cast<int16_t>(index + 2);
  return index;
}
