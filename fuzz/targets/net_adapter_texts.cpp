// The texts behind an adapter's gateway and name server: /proc/net/route
// (NetParseDefaultGateway) and /etc/resolv.conf (NetParseNameServer). The
// input is both texts at once; the gateway is asked for "eth0" and for
// the first word of the input's second line.
//
// A gateway found is the hexadecimal gateway word, exactly as written, of
// a line after the heading for that interface with destination and mask 0
// and the up and gateway flags. A name server found is a dotted quad that
// follows "nameserver" on a line, neither 0 nor a loopback address.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/io/Adapters.h"
#include "platform/io/Udp.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

void CheckGateway(const std::string& text, const std::string& iface) {
  const uint32_t gateway = NetParseDefaultGateway(text, iface);
  if (gateway == 0) return;
  const std::vector<std::string> lines = Lines(text);
  bool found = false;
  for (std::size_t i = 1; i < lines.size() && !found; ++i) {
    const std::vector<std::string> w = Words(lines[i]);
    if (w.size() < 8 || w[0] != iface) continue;
    uint32_t dest, gw, flags, mask;
    if (!NetParseRouteWord(w[1], dest) || !NetParseRouteWord(w[2], gw) || !NetParseRouteWord(w[3], flags) ||
        !NetParseRouteWord(w[7], mask))
      continue;
    found = dest == 0 && mask == 0 && (flags & 3) == 3 && gw == gateway;
  }
  FUZZ_CHECK(found);
}

void CheckNameServer(const std::string& text) {
  const uint32_t server = NetParseNameServer(text);
  if (server == 0) return;
  FUZZ_CHECK(!IpIsLoopback(server));
  uint32_t back = 0;
  FUZZ_CHECK(IpParse(IpFormat(server), back) && back == server);
  bool found = false;
  for (const std::string& line : Lines(text)) {
    const std::vector<std::string> w = Words(line);
    uint32_t a = 0;
    if (w.size() >= 2 && w[0] == "nameserver" && IpParse(w[1], a) && a == server) found = true;
  }
  FUZZ_CHECK(found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckGateway(text, "eth0");
  const std::vector<std::string> lines = Lines(text);
  if (lines.size() > 1) {
    const std::vector<std::string> w = Words(lines[1]);
    if (!w.empty()) CheckGateway(text, w[0]);
  }
  CheckNameServer(text);
  return 0;
}
