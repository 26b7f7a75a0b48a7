/*
 * Holds the one host services table, built on first call.
 */
#include "afe/pages/AfePageHost.h"

AfePageHostServices& AfePageHost() {
  static AfePageHostServices services;
  return services;
}
