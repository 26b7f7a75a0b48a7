// What a link thread writes into a line's live image views (0 live, 2 its
// saved copy, the copy as first read), handed to the user-interface thread,
// which puts it in on its own thread. The pages, print lists, file saves and
// monitors read those views without the line's lock, and bind editors to
// them; so while a main frame shows the line, only that thread writes them.
//
// A line's frame takes its handoff in at each tick of its Timer_com
// (TakeIn): from its first tick on, the link thread's writes (a finished
// image read, an alarm log, a chunk of a cogging table) wait in the handoff,
// and so do the announcements made with them (a link flag bit, a mark), so
// that whoever sees the announcement finds the bytes in place. With no
// frame taking (the frame gone, or a link run without one) the writes and
// announcements go straight in, as the frame's own take would.
//
// Thread rules: Write, Announce*, Drop with the line's lock held (a link
// thread, or the user-interface thread starting a read); DropWaiting and
// Waiting from any thread without it. TakeIn and Release on the
// user-interface thread, never with the lock held; they take it
// themselves, and hold it only while copying.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sys/NonCopyable.h"

class ImageHandoff : NonCopyable {
 public:
  // `views`: the line's DriveImage (`viewCount` views of `viewSize` bytes).
  ImageHandoff(std::mutex& lock, uint8_t* views, uint32_t viewSize, unsigned viewCount);

  // Lock held. Bytes for a view: into it now, or kept for the take.
  void Write(unsigned view, uint32_t offset, const void* bytes, uint32_t count);
  // Lock held. Made once every write before it is in: bits set in a link
  // flag byte, a value stored.
  void AnnounceSet(std::atomic<uint8_t>& flags, uint8_t bits);
  // A flag byte kept under the line's lock.
  void AnnounceSet(uint8_t& flagsUnderLock, uint8_t bits);
  void AnnounceStore(std::atomic<uint8_t>& target, uint8_t value);
  void AnnounceStore(std::atomic<uint16_t>& target, uint16_t value);
  // Lock held. Forgets what waits (a new image read starts over, a new
  // connection begins).
  void Drop();
  // Lock not held: Drop under the line's lock. A link that stops (lost,
  // ended, back from the firmware loader) forgets what waits before it
  // clears its image-read flag: taken in after that, an image read's news
  // would set the flag again, and it would stay set until the next
  // connection starts.
  void DropWaiting();
  // Lock not held: whether something waits for the take-in.
  bool Waiting();

  // User-interface thread: from now on it takes the writes in; puts in
  // those that wait. True when something was put in.
  bool TakeIn();
  // User-interface thread: puts in what waits and lets the link thread
  // write straight in again (the frame goes away).
  void Release();

 private:
  struct Note {
    enum Kind : uint8_t { SetBits8, SetBitsLocked, Store8, Store16 } kind;
    void* target;
    uint16_t value;
  };
  void Make(const Note& n);
  void Announce(const Note& n);
  void PutInLocked();

  std::mutex& lock_;
  uint8_t* const views_;
  const uint32_t viewSize_;
  const unsigned viewCount_;
  bool uiTakes_ = false;  // under lock_
  bool waiting_ = false;  // under lock_
  std::vector<uint8_t> staged_;  // viewCount_ * viewSize_, under lock_
  std::vector<uint8_t> dirty_;   // one mark per staged byte
  std::vector<Note> notes_;
};

// The handoff of each line, over its DriveImage and ImageLock, kept by the
// line's own link unit (links/serial/sercom, links/msg/MessageRequests, links/msg/Afecomxtx).
ImageHandoff& Vc1ImageHandoff();
ImageHandoff& Vc2ImageHandoff();
ImageHandoff& AfeImageHandoff();
