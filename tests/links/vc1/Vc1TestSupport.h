// Shared set-up of the VC1 link tests: fresh global records, the link's
// sync objects without threads (queue and reply tests) and small frame
// helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/serial/Vc1strdec.h"
#include "links/serial/sercom.h"
#include "platform/io/SerialPort.h"

namespace vc1test {

using Bytes = std::vector<uint8_t>;

inline Bytes WithCheck(Bytes f) {
  if (f.size() >= 4) SerialSetCheck(f.data(), static_cast<uint16_t>(f.size()));
  return f;
}

// A reply frame: length, command, payload, check bytes.
inline Bytes Frame(uint8_t command, const Bytes& payload) {
  Bytes f;
  f.push_back(static_cast<uint8_t>(payload.size() + 4));
  f.push_back(command);
  f.insert(f.end(), payload.begin(), payload.end());
  f.push_back(0);
  f.push_back(0);
  return WithCheck(f);
}

// The queued frames without their (not yet written) check bytes.
inline std::vector<Bytes> QueuedBodies() {
  std::vector<Bytes> out;
  for (auto& f : SerialQueueSnapshot()) out.emplace_back(f.begin(), f.end() - 2);
  return out;
}

inline void SetSettingsPort(const std::string& name) {
  std::memset(Settings.SerialPortName, 0, sizeof Settings.SerialPortName);
  for (std::size_t i = 0; i < name.size() && i < 11; ++i) Settings.SerialPortName[i] = static_cast<char16_t>(name[i]);
}

// The settings' port is that test port, at the VC1 rate (57600 baud).
inline void UseTestPort(const std::string& name) {
  SetSettingsPort(name);
  Settings.SerialBaudRate = 57600;
}

// The link closed, the simulated drive stopped, the test ports forgotten.
template <class Sim>
void StopSimulatedLink(std::unique_ptr<Sim>& sim) {
  SerialDisconnect();
  sim.reset();
  SerialClearTestPorts();
}

// Records, settings and hooks as after start-up; the link's queue,
// semaphores and persistent frames exist, no thread runs.
class Vc1Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof Settings);
    Vc1Hooks() = Vc1LinkHooks{};
    SerialResetGlobals();
    SerialCreateSyncObjects();
  }
  void TearDown() override {
    SerialClose();
    Vc1Hooks() = Vc1LinkHooks{};
    GlobvarDone();
  }
  // Linked, compatible, normal mode: the builders' gate is open.
  void OpenGate() {
    _VC1.Link.LinkFlags[0].store(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
    _VC1.Link.LinkMode.store(1);
    _VC1.Link.RequestedMode.store(1);
    _VC1.Link.StatusFlags.store(0);
  }
  // Feeds a whole reply to the receive side, as one arrival, as the answer
  // to a request of its own code (unless asAnswer is false).
  void Receive(const Bytes& f, uint32_t tick = 1000, bool asAnswer = true) {
    if (asAnswer && f.size() >= 2) _VC1.Link.RequestOut.store(f[1]);
    SerialRxBytes(f.data(), f.size(), tick);
  }
  bool ReplySignalled() { return SerialWaitReply(0); }
  void DrainReplies() {
    while (SerialWaitReply(0)) {
    }
  }
};

}  // namespace vc1test
