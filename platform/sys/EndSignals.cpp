/*
 * Turns asynchronous signals into bytes that a normal loop can read. Opening makes the pipe,
 * stores both ends in the globals, then swaps in the handler and keeps each earlier disposition
 * for closing to restore. A negative read end marks the closed state, so closing twice does
 * nothing.
 */
#include "platform/sys/EndSignals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kEndSignalCount = sizeof kEndSignals / sizeof kEndSignals[0];

// Written by the handler only; -1 when closed.
volatile sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;
struct sigaction g_previous[kEndSignalCount];

void OnEndSignal(int sig) {
  // write may change errno, and the interrupted code may be about to read its own.
  const int saved = errno;
  const int fd = g_writeEnd;
  if (fd >= 0) {
    // A full pipe already holds a request: the byte may be lost.
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

int OpenEndSignalPipe() {
  if (g_readEnd >= 0) return g_readEnd;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  g_readEnd = fds[0];
  // Set before the first sigaction, so a signal arriving at once already finds the pipe.
  g_writeEnd = fds[1];
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int i = 0; i < kEndSignalCount; ++i) {
    if (sigaction(kEndSignals[i], &sa, &g_previous[i]) == 0) continue;
    // Undo the ones made: half the signals handled would surprise more.
    for (int j = 0; j < i; ++j) sigaction(kEndSignals[j], &g_previous[j], nullptr);
    close(fds[0]);
    close(fds[1]);
    g_readEnd = -1;
    g_writeEnd = -1;
    return -1;
  }
  return g_readEnd;
}

int TakeEndSignals(int fd) {
  int count = 0;
  char buf[64];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      count += static_cast<int>(n);
      continue;
    }
    // On an empty pipe the non-blocking read fails with EAGAIN, which ends the loop.
    if (n < 0 && errno == EINTR) continue;
    return count;
  }
}

void CloseEndSignalPipe() {
  if (g_readEnd < 0) return;
  for (int i = 0; i < kEndSignalCount; ++i) sigaction(kEndSignals[i], &g_previous[i], nullptr);
  const int writeEnd = g_writeEnd;
  // Cleared before the close, so that a later handler run sees -1 and not a descriptor number that
  // may be reused.
  g_writeEnd = -1;
  close(writeEnd);
  close(g_readEnd);
  g_readEnd = -1;
}
