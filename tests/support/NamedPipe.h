// A named pipe (FIFO) where a test needs a path that is no file: a reader
// that opens it without looking first waits for a writer, and the window
// with it. So that such a fault fails the test rather than hangs it, a
// watchman lets a reader stuck in the pipe go after a while (it opens the
// pipe for writing and closes it again: the reader gets an empty file) and
// says so (`ReaderWasStuck`). A program that looks first has long finished
// by then; a test that is over removes the pipe before the watchman looks.
//
// Header-only; made and asked on the test's thread, the watchman on its own.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/sys/NonCopyable.h"

class NamedPipe : NonCopyable {
 public:
  explicit NamedPipe(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(3))
      : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (made_) watchman_ = std::thread([this, patience] { Watch(patience); });
  }
  ~NamedPipe() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    wake_.notify_all();
    if (watchman_.joinable()) watchman_.join();
    if (made_) ::unlink(path_.c_str());
  }

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }
  // Whether a reader had to be let go: the program opened the pipe and
  // waited in it.
  bool ReaderWasStuck() const { return stuck_.load(); }

 private:
  void Watch(std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, patience, [this] { return over_; })) return;
    // From now on a reader in the pipe is one that waits in it. A write end
    // opens without waiting only while a reader holds the pipe open.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return over_; })) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      stuck_ = true;
      ::close(fd);
    }
  }

  std::string path_;
  bool made_ = false;
  std::atomic<bool> stuck_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool over_ = false;
  std::thread watchman_;
};
