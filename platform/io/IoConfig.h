// Whether the io layer lists and opens the machine's real devices (serial
// ports under /dev, USB devices through libusb).
//
// Test processes (FVS_TEST set in the environment) start with real devices
// hidden, so no test can reach a drive or a port that happens to be
// plugged in: the lists then hold only the test's own pseudo-terminals and
// simulated USB devices. A test that wants the real enumeration (never the
// real devices' I/O) switches it on explicitly.
#pragma once

bool IoRealDevicesEnabled();
void IoSetRealDevicesEnabled(bool enabled);
