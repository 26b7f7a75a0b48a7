// The Ethernet link of the VC2 line (DeviceType 2): claim and datagram
// exchange on the socket thread, connect and disconnect, link start and
// stop. Discovery is in links/eth/Scknetclx.h, the PC's adapters in
// links/eth/netifx.h, the socket thread in links/eth/SckNet.h.
//
// Wire format (little-endian; addresses in network order):
//   DatagramHeader (3 bytes) at the start of every data datagram: u16 bits
//     0..10 total length (2..1480), 11..14 sequence, 15 disconnect; byte 2
//     the order among the datagrams answering one sequence (0 when sent).
//   A datagram carries the queued messages (header word with the 11-bit
//     length layout), an end message 02 00 and, while a capture runs, a
//     CMD_SCOPE_DATA. Nothing queued, sequence 5: 05 28 00 02 00.
//   DisconnectDatagram: length 5, the sequence, the disconnect flag and the
//     poll message; sequence 3: 05 98 00 02 00.
//   ClaimRequest (41 bytes, to the discovery port): 29 08, the drive's MAC,
//     the set-IP flag, the PC's 32-byte AdapterEntry. ClaimReply: MAC at 2,
//     status at 8 (bit 0 held by another PC, bit 2 asks for set-IP), the
//     drive's address at 9.
//
// The exchange: while a claim is needed (and the fixed-IP mode is off)
// every cycle is one claim attempt; otherwise every cycle packs one
// datagram from the send queue, sends it to the claimed drive (the data
// port first, then the port the drive answers from) and waits for the
// replies: 800 ms while the link is up, 300 ms while it is down. The
// exchange is complete when the datagram of its sequence came and every
// queued message of it has its answer (messages answered are dropped,
// the others go again). Five exchanges in a row that do not complete take
// the link down (queue emptied, identity and image read again, a new claim
// outside the fixed-IP mode), so no transfer waits for ever on an answer
// the drive never gives.
//
// Replies are accepted only from the claimed drive's address (never from
// its discovery port); the data go to the port it last answered from, so
// a drive that moves to another port is followed at once; an accepted
// claim starts again from the data port. Everything else is counted in
// ForeignDatagrams and ignored. A read with a packet cut short (Short), a
// datagram length outside 2..1480, or messages that do not fill their
// datagram exactly (Dropped) is dropped whole (DroppedReads) and counts as
// no reply: the messages stay queued and go again at once. A reply that
// answers none of the datagram's requests and is not one the drive sends
// by itself reaches no handler (Unexpected; counters in _VC2.Replies). At
// most one exchange runs per millisecond, however fast the drive answers.
//
// Threads: the exchange runs on SckTrd; discoveries on PrcsVx workers; the
// adapter watcher on SckNetIf. The shared blocks of EthLinkState are under
// NetStateLock(); its counters and flags are atomics. No lock is held while
// waiting for the network.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/Globvar.h"
#include "platform/sys/Str.h"

class SckTrd;
class TUdpSocket;
class TEvent;

// Where the link sends its broadcasts and data, and how long it waits.
// The program keeps the defaults; tests point the broadcast address at
// 127.255.255.255 and the ports at the simulated drive.
struct NetLinkConfig {
  std::atomic<uint32_t> BroadcastAddress{0xFFFFFFFFu};  // network order
  std::atomic<uint16_t> DiscoveryPort{53760};
  std::atomic<uint16_t> DataPort{49408};
  std::atomic<uint32_t> LinkUpTimeoutMs{800};
  std::atomic<uint32_t> LinkDownTimeoutMs{300};
  std::atomic<uint32_t> ClaimWaitMs{400};
  std::atomic<uint32_t> DiscoveryWaitMs{300};
};
NetLinkConfig& NetConfig();
// Back to the program's values.
void NetConfigDefaults();

// What the link needs from the windows, installed by the VC2 main frame
// (and the Ethernet page); any may be null.
struct NetUiHooks {
  // The main frame's connection combo: its item index, and a refill.
  int (*driveComboIndex)() = nullptr;
  void (*fillDriveCombo)(const std::vector<UnicodeString>& items, int selected) = nullptr;
  // False while the combo is disabled (a connection runs); null: enabled.
  bool (*driveComboEnabled)() = nullptr;
  // The PC's adapters changed: the Ethernet page refills its adapter combo
  // and selects `index`.
  void (*adaptersChanged)(int index) = nullptr;
  void (*repaintStatusBars)() = nullptr;
};
NetUiHooks& NetHooks();

EthLinkState& EthState();
// Guards SelectedDrive, SelectedAdapter, DriveList and the adapter list.
std::mutex& NetStateLock();
// Copies under the lock.
DriveListEntry NetSelectedDrive();
AdapterEntry NetSelectedAdapter();

bool NetFixedIpMode();  // EthFixedIp bit 0
// How long a connect may go without a single answer before the user is
// told that no drive answers: five claims or five exchange time-outs.
uint32_t NetNoAnswerBoundMs();

// ---------------------------------------------------------------- link layer
// Link start and stop for the product-line facade (DeviceType 2): the local
// port kept for connections is forgotten, and the adapter watcher runs;
// the stop also ends the socket thread and waits briefly for discoveries.
void NetLinkStart();
void NetLinkStop();

// The socket thread of the live connection (null while none).
SckTrd* NetSocketThread();

enum class NetConnectResult : uint8_t {
  Started,     // the socket thread runs
  NoAdapter,   // no adapter, or the selected one has no address
  NoDrive,     // no drive discovered (local network), or no such combo item
};
// The link part of the main frame's Ethernet connect: prepares the link
// state, takes the drive at `driveIndex` of the discovered list (or the
// fixed address of the settings) and starts SckTrd.
NetConnectResult NetConnect(int driveIndex);
// The link part of the main frame's disconnect: asks the cycle in progress
// to send the disconnect datagram, stops SckTrd and resets the link state.
void NetDisconnect();
// The drive at `driveIndex` of the discovered list was given the address
// `imageAddress` (first octet most significant, as the drive's image holds
// it): it becomes the claim target and the destination, the connection
// combo is refilled and the drive is claimed again (with the set-IP flag
// when that is set). While the list has no such entry (a discovery is
// refilling it) the drive connected last is the one that moved.
void NetRetargetDrive(int driveIndex, uint32_t imageAddress);

// True while the claimed drive serves another PC (busy bit): the main
// frame warns, clears it (NetClearBusy) and disconnects.
bool NetDriveHeldByOther();
void NetClearBusy();

// ---------------------------------------------------------------- protocol
// An address (network order) a drive may have: not 0.0.0.0 nor 0.x.x.x, not
// multicast or reserved (224 and up, 255.255.255.255 included), not the
// broadcast address the link sends to.
bool NetIsUnicast(uint32_t address);
// One claim attempt on the socket thread's socket and buffer. The reply is
// taken only from the address the drive was discovered at (or the address
// it was pointed at since, NetRetargetDrive), and an accepting reply must
// name that same unicast address, its own, for the data.
void NetClaimDrive(TUdpSocket* socket, TEvent* event, uint8_t* buffer, uint32_t bufferSize);
// The SckTrd callback. A datagram that carries only the keep-alive, sent
// when the link may rest (links/msg/LinkRest.h), is answered while it rests:
// the answer is read when the rest ends, before the next datagram goes
// (one wake-up a keep-alive datagram, not two).
int NetExchangeCycle(TUdpSocket* socket, TEvent* event, uint32_t localAddress, uint16_t localPort,
                     uint8_t* buffer, uint32_t bufferSize);
// Reads every datagram waiting on the socket, keeps those of the claimed
// drive, orders and dispatches them. Returns the bytes accepted (0 when
// none, or when the read was dropped as damaged: then *damaged is set);
// `highest` gets the highest sequence number dispatched. inFlight: the
// command codes of the requests sent (bit n for code n), see
// DrvReplyExpected; kAnyRequest lets every reply code through.
uint32_t NetReceiveReplies(TUdpSocket& socket, uint8_t& highest, uint64_t inFlight = ~uint64_t{0},
                           bool* damaged = nullptr, std::vector<uint8_t>* dispatched = nullptr);
// Dispatches the datagrams of one read (already in order) to the reply
// handlers; returns false when a datagram length is out of range, a
// datagram is cut short or its messages do not fill it exactly (nothing
// dispatched then).
bool NetDispatchDatagrams(const uint8_t* buffer, uint32_t total, uint8_t& highest,
                          uint64_t inFlight = ~uint64_t{0}, std::vector<uint8_t>* dispatched = nullptr);
// Puts the datagrams of one read in order: by sequence, counted round the
// 16 numbers from the one the others follow most closely (so 15 comes
// before 0), and within a sequence by the order byte; equal keys keep
// their places. A datagram cut short by the end of the read stays last.
// Returns false when a datagram length lies outside 2..1480 (the read is
// then unusable).
bool NetOrderDatagrams(uint32_t total, uint8_t* buffer);

// Builders, also for the tests. Each returns the bytes written (0 when the
// buffer is too small).
uint32_t NetBuildClaimRequest(uint8_t* buffer, uint32_t size, const uint8_t mac[6], bool setIp,
                              const AdapterEntry& adapter);
uint32_t NetBuildDisconnectDatagram(uint8_t* buffer, uint32_t size, uint8_t sequence);
