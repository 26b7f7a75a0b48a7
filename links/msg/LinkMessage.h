// Messages of the VC2 and AFE links: the 16-bit header word, the queued
// message, the one bounded send queue both lines share, the Ethernet
// datagram packing and the drive terminal text ring.
//
// Threads: the user-interface thread enqueues; the link thread takes,
// drops and (through reply handlers) enqueues follow-up requests. Every
// operation that touches the queue takes its semaphore the way the shared
// lists do (20 ms waits, three tries; four for the datagram steps) and
// gives up without touching it when all waits fail.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/LinkRecords.h"

// Command codes of the VC2 and AFE layers.
enum : uint8_t {
  CMD_POLL = 0,
  CMD_TERMINAL = 1,
  CMD_FW_CONTAINER = 2,
  CMD_READ_BLOCK = 3,
  CMD_WRITE_VAR = 4,
  CMD_READ_ALARM_LOG = 5,
  CMD_WRITE_BLOCK = 6,
  CMD_REQ_BLOCK = 7,
  CMD_SET_PROC = 8,
  CMD_CONNECT = 10,
  CMD_SCOPE_DATA = 11,
  CMD_SCOPE_START = 12,
  CMD_SCOPE_STOP = 13,
  CMD_WAVEGEN = 14,
  CMD_READ_FLASH = 26,
  CMD_FILE_STREAM = 28,      // VC2 reply: text for the drive text file
  CMD_READ_DICT_ENTRY = 28,  // AFE request: one dictionary entry
  CMD_READ_EEPROM = 29,
  CMD_READ_LIST = 30,
  CMD_READ_OBJECT = 31,
};

// ---------------------------------------------------------------- header word
// Little-endian word at bytes 0..1 of every request and reply. Over
// Ethernet (the device type's link record says so: VC2 over Ethernet):
// length bits 0..10, command bits 11..15; otherwise length bits 0..9,
// command bits 10..15. The length counts the whole message, header
// included.
bool MsgWideHeader(uint8_t deviceType);
uint16_t MsgHeaderWord(uint8_t command, uint16_t length, uint8_t deviceType);
void MsgPutHeader(uint8_t* data, uint16_t length, uint8_t command, uint8_t deviceType);
uint8_t MsgType(const uint8_t* data, uint8_t deviceType);
uint16_t MsgLength(const uint8_t* data, uint8_t deviceType);
// Longest message the layout can state: 1023, or 2047 over Ethernet.
uint16_t MsgMaxLength(uint8_t deviceType);

// The header word as a value.
struct MessageHeaderWord {
  uint16_t word = 0;
  static MessageHeaderWord Make(uint8_t command, uint16_t length, uint8_t deviceType) {
    return MessageHeaderWord{MsgHeaderWord(command, length, deviceType)};
  }
  static MessageHeaderWord Read(const uint8_t* data) {
    return MessageHeaderWord{static_cast<uint16_t>(data[0] | (data[1] << 8))};
  }
  uint8_t Command(uint8_t deviceType) const {
    return static_cast<uint8_t>(MsgWideHeader(deviceType) ? word >> 11 : word >> 10);
  }
  uint16_t Length(uint8_t deviceType) const {
    return static_cast<uint16_t>(MsgWideHeader(deviceType) ? word & 0x7FF : word & 0x3FF);
  }
};

// The same in the layout of the DeviceType of the settings.
void DrvPutHeader(uint8_t* data, uint16_t length, uint8_t command);
uint8_t DrvMsgType(const uint8_t* data);
uint16_t DrvMsgLength(const uint8_t* data);
inline void AfePutHeader(uint8_t* data, uint16_t length, uint8_t command) { DrvPutHeader(data, length, command); }
inline uint8_t AfeMsgType(const uint8_t* data) { return DrvMsgType(data); }
inline uint16_t AfeMsgLength(const uint8_t* data) { return DrvMsgLength(data); }

// ---------------------------------------------------------------- messages
enum : uint8_t {
  MSG_EXCLUSIVE = 0x01,  // last one of its datagram; held while writes are held
};

struct LinkMessage {
  LinkMessage* next;
  uint16_t length;       // bytes in data; equals the header's length field
  uint8_t* data;         // header word, then the payload (in the record's own block)
  uint8_t noReply;       // the drive does not answer this message
  uint8_t flags;         // MSG_*
  uint16_t capacity;     // bytes the block holds for data (at least length)
  // Packed into the datagram of this round (DrvPackDatagram), waiting to be
  // dropped; a mark of an older round is no mark. Under the queue's lock.
  uint32_t sentRound;
  // Its place among the commands that datagram carried that wait for an
  // answer: the answer found for that place drops this message, even when
  // another thread took one of the others out of the queue meanwhile.
  uint8_t answerSlot;
  uint8_t queuedCode;  // its command code (below 64) while it is queued
};

// A message of `length` zero bytes (length 2..2047), or null. Freed
// blocks are kept for the next messages of their size (a few a size
// class), so the messages a tick makes and the exchanges free cost no
// allocation once the link runs; any thread.
LinkMessage* LinkMessageNew(uint16_t length);
void LinkMessageFree(LinkMessage* m);
// Frees the kept blocks (LinkQueueClose does).
void LinkMessageFreeSpares();
// Blocks taken from the allocator so far (a kept one taken again does not
// count): the steady link's should not grow.
uint64_t LinkMessageBlocksMade();
inline uint8_t LinkMessageCommand(const LinkMessage* m, uint8_t deviceType) {
  return MsgType(m->data, deviceType);
}

// ---------------------------------------------------------------- the queue
// Which line's status record decides the write hold and the idle block.
enum class MsgLine : uint8_t { Vc2, Afe };

// The queue record of the VC2/AFE links (in _VxCm).
SendQueue& LinkQueue();
LinkRecords& DrvLink();
constexpr uint16_t kSendQueueMax = 200;

// Link start and stop: create the semaphore (count 1, max 1) and the
// persistent poll message; close clears the queue and frees both. Called on
// the user-interface thread while no link thread runs.
void LinkQueueOpen();
void LinkQueueClose();

// Hands a message to the queue, which owns it from then on (it is freed
// when the queue is full or locked). merge: a CMD_WRITE_VAR replaces the
// value of a queued write of the same variable (never the head's).
// position 0 appends; n >= 1 links it after the first n queued messages.
void DrvEnqueue(LinkMessage* m, int merge);
void DrvEnqueueAt(LinkMessage* m, int merge, uint16_t position);
void AfeEnqueue(LinkMessage* m, int merge);

// The message to send now: the head; with the drive's write-hold bit set a
// queued CMD_TERMINAL moved to the front, or an idle message; null when the
// lock could not be taken or no poll message exists. The keep-alive of an
// empty queue is had without the lock. A queued message
// returned here stays valid until DrvDropHead, even if another thread
// clears the queue meanwhile.
LinkMessage* DrvNextRequest();
LinkMessage* AfeNextRequest();
// Removes and frees the message returned by the last NextRequest (the head)
// after its exchange. Does nothing for the persistent poll message.
void DrvDropHead();
bool DrvIsQueued(uint8_t command);
// Which of the commands of `mask` (bit n: command n, below 64) the queue
// holds, from counts the queue keeps as it links and unlinks under its
// lock: no hold of the lock (the link thread asks with every status reply).
uint64_t DrvQueuedCommands(uint64_t mask);
// A thread that runs the link's exchanges calls this when it starts: the
// holds of the queue's lock it takes are counted. A steady exchange takes
// at most two: over Ethernet the pack and the drop of what was answered,
// over USB the next message and its drop.
void LinkQueueCountHoldsOfThisThread();
// Such a thread calls this as it sends a datagram or a message (one that
// carries queued messages, or only the keep-alive). A keep-alive sent
// because nothing is queued takes no hold, a message or a datagram of
// queued messages two (the look at the queue and their drop).
void LinkQueueNoteSend(bool carriesQueued);
// What the counting threads did so far: their holds of the lock, their
// sends that carried queued messages, and their sends that followed three
// or more holds since the send before.
struct LinkQueueHoldCounts {
  uint64_t holds = 0, carrying = 0, crowded = 0;
};
LinkQueueHoldCounts LinkQueueHoldCountsNow();
void DrvDropCommand(uint8_t command);
void DrvClearQueue();
void DrvCreatePollMessage();
void DrvFreePollMessage();
uint16_t DrvQueueCount();

// The AFE line works on the same queue; only its next-request choice
// differs (write hold in status bit 1, idle block code 2).
inline void AfeDropHead() { DrvDropHead(); }
inline bool AfeIsQueued(uint8_t command) { return DrvIsQueued(command); }
inline void AfeDropCommand(uint8_t command) { DrvDropCommand(command); }
inline void AfeClearQueue() { DrvClearQueue(); }
inline void AfeCreatePollMessage() { DrvCreatePollMessage(); }
inline void AfeFreePollMessage() { DrvFreePollMessage(); }

// ---------------------------------------------------------------- datagrams
// DatagramHeader (3 bytes): u16 LE bits 0..10 length, 11..14 sequence,
// bit 15 disconnect; byte 2 order.
constexpr uint16_t kDatagramMax = 1480;
void DatagramSetLength(uint8_t* header, uint16_t length);
uint16_t DatagramLength(const uint8_t* header);
void DatagramSetSequence(uint8_t* header, uint8_t sequence, bool disconnect);
uint8_t DatagramSequence(const uint8_t* header);
bool DatagramDisconnect(const uint8_t* header);
uint8_t DatagramOrder(const uint8_t* header);

// Copies up to ten queued messages into buffer from byte 3 on (stopping
// after a write or an exclusive message, before one while writes are held,
// and before the datagram would pass 1480 bytes), then the end message and,
// while the capture is polled, a CMD_SCOPE_DATA; writes the total length
// into the header and into `length`. False (nothing written) when the lock
// could not be taken or the buffer is shorter than a datagram.
bool DrvPackDatagram(uint8_t* buffer, std::size_t bufferSize, uint16_t& length);
// The same, and in the same hold of the lock what DrvSentCommands gives
// (the commands that wait for an answer, at most `max`); `marked` gets how
// many messages went out (waiting for an answer or not): with none, there
// is nothing for DrvDropAnswered to do. With nothing queued the lock is not
// taken: the datagram carries the end message alone (and the capture
// request), as a pack under the lock would, and a message queued meanwhile
// goes with the next datagram.
bool DrvPackDatagram(uint8_t* buffer, std::size_t bufferSize, uint16_t& length, uint8_t* carried,
                     std::size_t max, std::size_t& count, std::size_t& marked);
// Drops the messages marked sent from the head on.
void DrvDropSent();
// The commands of the messages marked sent that wait for an answer (not
// noReply, not the capture requests a fresh one replaced), in queue order.
void DrvSentCommands(uint8_t* out, std::size_t max, std::size_t& count);
// After an exchange: drops the messages marked sent whose answer came
// (answered[i] for the i-th command the pack or DrvSentCommands gave), the
// noReply ones and the replaced capture requests; the others stay queued,
// unmarked, and go again with the next datagram. The walk ends at the last
// marked message.
void DrvDropAnswered(const bool* answered, std::size_t count);

// ---------------------------------------------------------------- text ring
// Free bytes as the queue's idle choice counts them: an empty ring has
// kSize free.
uint16_t TerminalRingFree(const TerminalTextRing& ring);
// Appends text; what does not fit in front of unread text is not written
// and is added to LostBytes. Returns the bytes written. Link thread only.
uint16_t TerminalRingWrite(TerminalTextRing& ring, const void* text, std::size_t n);

// ---------------------------------------------------------------- link bits
inline bool LinkFlagTest(int byte, uint8_t mask) { return (DrvLink().LinkFlags[byte].load() & mask) != 0; }
inline void LinkFlagSet(int byte, uint8_t mask) { DrvLink().LinkFlags[byte].fetch_or(mask); }
inline void LinkFlagClear(int byte, uint8_t mask) {
  DrvLink().LinkFlags[byte].fetch_and(static_cast<uint8_t>(~mask));
}
