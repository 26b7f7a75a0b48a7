// The keep-alives an idle program sends, as the simulated VC2/AFE drive
// received them: for the whole-program tests of the links' rest.
#pragma once
#include <cstddef>
#include <vector>

#include "links/msg/LinkMessage.h"
#include "tests/sim/vc2/SimVc2Drive.h"

// Gaps in ms before the exchanges that carried nothing but the keep-alive,
// each to the exchange before it. Over USB each message is one exchange;
// over Ethernet each datagram ends with the keep-alive message, so a
// datagram that holds nothing else is one that follows the end of the one
// before.
inline std::vector<double> KeepAliveGaps(const std::vector<SimVc2Message>& log, bool ethernet) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < log.size(); ++i) {
    if (log[i].command != CMD_POLL || (ethernet && log[i - 1].command != CMD_POLL)) continue;
    gaps.push_back(static_cast<double>(log[i].ms - log[i - 1].ms));
  }
  return gaps;
}
