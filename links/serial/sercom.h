// The serial link of the VC1 line: port list, port set-up, the two link
// threads, the request queue with its frames and request builders.
//
// Frame (requests and replies alike):
//   [length][command][payload ...][CRC-16/MODBUS, low byte first]
// length counts the whole frame (4..255); multi-byte payload numbers are
// most significant byte first. One request is out at a time: TRD_SER_TX
// writes it and waits for the reply semaphore, which TRD_SER_RX releases
// after a correct reply went through its handler (links/serial/Vc1strdec.h).
// Once the link first rests between polls, TRD_SER_RX parks off the port
// and TRD_SER_TX reads each reply itself (one wake-up an exchange, not
// two); it hands the port back for a missed reply, a retry and the
// transfer and check modes. One thread at a time holds the receive side.
//
// Set-up by the VC1 main frame:
//   SerialResetGlobals(); SerialCreateSyncObjects(); SerialRefreshPortList();
// connect:    SerialConnect(1)       (port name and baud from the settings)
// disconnect: SerialDisconnect()
// shut-down:  SerialClose()
// The main frame installs Vc1Hooks().PortListChanged to refill its combo;
// SerialRefreshComPorts() is meant for its 30 ms timer.
//
// Threads: builders run on the user-interface thread and, for follow-up
// requests, on the link thread that holds the receive side; the queue lock
// serialises them. The link-state bytes are atomics in _VC1.Link; blocks
// written by the reply handlers are written under _VC1.ImageLock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DevWatch.h"  // WatchItem, VarWriteDescriptor, DevWriteRoute
#include "core/LinkRecords.h"
#include "links/msg/LinkMessage.h"  // command codes shared by the message layers

class TSerialPort;

// Command codes of the VC1 layer only.
enum : uint8_t {
  CMD_SEND_DATA = 9,
  CMD_WRITE_DATA = 18,
};

// One queued request. The frame holds `length` bytes: the length byte,
// the command, the payload and two check bytes that SerialWriteFrame fills.
struct SerialRequest {
  SerialRequest* next;
  uint16_t length;
  uint8_t* frame;
  // A one-chunk block write of a variable (Vc1WriteVar by image offset):
  // its acknowledgement is its own and never moves the block transfer on.
  bool variableWrite;
};

constexpr uint16_t kVc1QueueMax = 200;
constexpr uint16_t kVc1ImageSize16 = 2412;
constexpr uint8_t kVc1ReadChunkMax = 251;
constexpr uint8_t kVc1ReadListMax = 63;

// ---------------------------------------------------------------- hooks
// Services of the neighbouring units (VC1 main frame and dictionaries,
// oscilloscope, firmware flashing) that the link calls. Installed before
// the link starts; an empty hook is skipped.
struct Vc1LinkHooks {
  // VC1 dictionary: the 8-byte variable reference of an image field.
  std::function<bool(const void* address, VarWriteDescriptor& desc)> BuildVarDescriptor;
  // VC1 dictionary: how a write of the field goes out (by its index, by its
  // image bytes [offset, offset + length), or not at all). Unset: by index.
  std::function<DevWriteRoute(const void* address, uint32_t& offset, uint32_t& length)> WriteRoute;
  // VC1 image normaliser (drive byte order to host order) on an assembled image.
  std::function<void(uint8_t* image)> PrepareImage;
  // The port list changed (the main frame refills its port combos).
  std::function<void(const std::vector<std::string>& ports)> PortListChanged;
  // Oscilloscope: one packed sample at the cursor; false when incomplete.
  std::function<bool(const uint8_t* data, uint16_t& byteIndex, uint8_t& bitIndex, int32_t values[4],
                     uint16_t length)>
      UnpackSamples;
  // Oscilloscope: drive signal code of a channel's selected signal.
  std::function<uint8_t(int channel)> ChannelSignalCode;
  // Oscilloscope: scale of signals 3 and 4 at capture start (and the field
  // after the denominator cleared for every signal).
  std::function<void(uint32_t numerator, uint32_t denominator)> ScopeStartScales;
  // Firmware flashing: one step of link mode 0 (container transfer or boot
  // protocol, by _VC1.Link.FlashBootProtocol), the mode 2 check cycle, the
  // boot protocol's receive step, and the CMD_FW_CONTAINER reply.
  std::function<void()> FlashTxStep;
  std::function<void()> CheckTxCycle;
  std::function<void(uint8_t* buffer, uint16_t& count)> BootRxStep;
  std::function<void(const uint8_t* frame, uint16_t length)> ContainerReply;
};
Vc1LinkHooks& Vc1Hooks();

// ---------------------------------------------------------------- port
// Reply time-out (ms) for a baud rate; Vc1ReplyTimeout also stores it.
uint32_t Vc1ReplyTimeoutFor(uint32_t baud);
void Vc1ReplyTimeout(uint32_t baud);

// Items of the port combo for a list and the index of the chosen port
// ("- - - - -" alone when the list is empty; index 0 when nothing matches).
// A chosen device path the list does not hold (a pseudo-terminal typed by
// the user) is listed last while it is a usable serial terminal.
std::vector<std::wstring> SerialPortComboItems(const std::vector<std::string>& ports, const std::wstring& current,
                                               int& selected);
// The combo's item standing for "no port".
extern const wchar_t* const kSerialNoPortItem;
// Enumerates now, stores the list, calls PortListChanged when it differs.
void SerialRefreshPortList();
// At most one enumeration per 1001 ms (the main frame's 30 ms timer).
void SerialRefreshComPorts();
const std::vector<std::string>& SerialPortSet();
// Enumerations made so far (diagnostics).
unsigned SerialPortScanCount();

// The port the user chose. The settings field holds a short name of at
// most 10 characters (a plain name, no path). A device path (a by-id name
// of a USB-serial adapter, a typed pseudo-terminal) does not fit the field:
// it is remembered in the file kSerialPortPathFile of the home folder, and
// the field is left empty. So: the settings' plain name when there is one,
// else the remembered path when it has a path's form (opened only when
// SerialIsUsablePath accepts it, see TSerialPort::Open); else empty.
std::string SerialSettingsPortName();
extern const wchar_t* const kSerialPortPathFile;
// Remembers the user's choice: a plain short name of at most 10 characters
// goes to the settings field (and a remembered path is forgotten); a path
// that SerialIsUsablePath accepts empties the field and goes to the path
// file. False, changing nothing, for any other text, and when the
// path file cannot be written. The caller saves the settings.
bool SerialStorePortChoice(const std::wstring& text);

void SerialResetGlobals();
void SerialCreateSyncObjects();
// 1 when the port is open and both threads run; 0 otherwise.
int SerialOpen(uint32_t baud);
// The connect sequence of the main frame after it stored the port name:
// forgets the pending read list, resets the stop event, closes a stale
// port, clears flags, queue and status, sets the modes, opens with the
// settings' baud rate (57600 when unset) and marks the port connected.
int SerialConnect(uint8_t mode);
// Ends both threads; the receive thread closes the port on its way out.
void SerialDisconnect();
void SerialStopThreads();
void SerialClose();
// Re-programs the open port (firmware download): rts and dtr are DCB
// codes (0 off, 1 on, 2 handshake, 3 toggle; 2 and 3 are driven on).
bool SerialSetLine(uint32_t baud, uint8_t rtsControl, uint8_t dtrControl, bool recompute);
TSerialPort* SerialPort();
// Drops what the open port holds in both directions (nothing without a port).
void SerialPurge();
// The identity flags of the connected drive (bit 0: its boot loader runs),
// read under the image lock.
uint16_t SerialIdentityFlags();

// ---------------------------------------------------------------- queue
void SerialEnqueue(SerialRequest* request, bool merge, uint16_t position);
SerialRequest* SerialNextRequest();
void SerialDropHead();
void SerialDropCommand(uint8_t command);
bool SerialIsQueued(uint8_t command);
void SerialClearQueue();
bool SerialMergeWriteVar(SerialRequest* queued, const SerialRequest* request);
// A request of payloadLength bytes for command, check bytes not yet set;
// null when out of range.
// Freed requests are kept for the next ones (a few).
SerialRequest* SerialNewRequest(uint8_t command, std::size_t payloadLength);
void SerialFreeRequest(SerialRequest* r);
// Request blocks taken from the allocator so far (a kept one taken again
// does not count): the steady link's should not grow.
uint64_t SerialRequestBlocksMade();
void SerialCreatePollFrame();
void SerialFreePollFrame();
void SerialCreateConnectFrame();
void SerialFreeConnectFrame();
// The queued commands, head first (for tests and the debug view).
std::vector<std::vector<uint8_t>> SerialQueueSnapshot();

// ---------------------------------------------------------------- frames
// Writes the check bytes over bytes 0 .. length-3 (low byte first).
void SerialSetCheck(uint8_t* frame, uint16_t length);
// Clears the receive state, sets the check bytes and writes the frame.
void SerialWriteFrame(SerialRequest* request);
// Waits for the reply semaphore up to ms; true on a reply.
bool SerialWaitReply(uint32_t ms);
// In link mode 1 a frame is the reply only when its command answers the
// frame out (kVc1ReplyRules, links/msg/ReplyRules.h: the same code; a poll or
// a terminal key by a status or a text; a procedure, data or generator
// request also by a status or a text; a block write also by code 19).
// Anything else, and whatever
// arrives while the line falls quiet after a missed reply, is dropped and
// counted in _VC1.Replies.
bool Vc1ReplyAnswers(uint8_t requestCommand, uint8_t replyCommand);
void SerialTxDispatch();
void SerialTxCycle();
void SerialKeepAlive();
// After the connect frame's reply: the connect tick noted, a drive in its
// boot loader (identity flag bit 0) held there, any other linked; the
// connect marked answered. The link cycle and the flash check share it.
void SerialConnectAnswered();
// What follows the connect of a compatible drive: procedure 2 stopped, the
// remote control byte cleared and sent, the whole image read.
void SerialConnectTail();
void SerialRxStep();
// Collected bytes -> frame check -> reply table. Receive thread.
void SerialParseFrame();
// Feeds bytes as if they had been read at tick `now` (gap rule, frame
// check and dispatch), for the receive step and for tests.
void SerialRxBytes(const uint8_t* data, std::size_t n, uint32_t now);

// ---------------------------------------------------------------- builders
// The gate of most builders: compatible, not in the boot loader, mode 1.
bool Vc1Gate();
void Vc1Poll();
void Vc1TerminalSend(uint8_t key);
// count is limited to 251 and written back.
void Vc1ReadBlock(uint16_t offset, uint16_t& count);
// Reads the whole image again from offset 0, in chunks of at most 251
// bytes; when complete it replaces view 0 and its saved copy and sets
// VC1_LF1_IMAGE_READ (cleared now), as after a connect.
void Vc1ReadWholeImage();
// A field whose index the drive knows goes as CMD_WRITE_VAR; any other
// image field as a one-chunk block write of its bytes in drive order (which
// carries no store flag: the saved copy then stays as it was, so the image
// still counts as changed until it is stored); a drive object without such
// an index is not sent (said once).
void Vc1WriteVar(const void* imageAddress, bool merge, bool store);
void Vc1SendVar(const void* imageAddress);
void Vc1SendVarNoSave(const void* imageAddress);
void Vc1ReadAlarmLog();
// mode 3 adds 8 to the chunk flags.
void Vc1WriteBlockChunk(Vc1TransferDescriptor& d, uint8_t mode);
void Vc1SendData(const uint8_t* data, std::size_t length);
void Vc1RequestBlock(uint8_t code);
void Vc1SetProc(uint8_t code, uint8_t value);
// position: queue position (0 append, n after the first n requests).
void Vc1ScopeRead(uint16_t position);
void Vc1ScopeToggle();
void Vc1WaveGen(uint8_t subType);
// flag adds 4 to the chunk flags.
void Vc1WriteDataChunk(Vc1TransferDescriptor& d, bool flag);
// False while a read list is pending; lists beyond 63 items are cut to 63.
// Items resolved by index (kWatchByKey) go into the CMD_READ_LIST; items
// routed by image offset are read with CMD_READ_BLOCK requests covering
// them; left-out items are not read. Read-back cells get each number in
// host order (a value of 2 or 4 bytes arrives most significant byte
// first), as view 0 holds it; texts as they arrive.
bool Vc1ReadList(const WatchItem* items, uint16_t count);
// The CMD_READ_BLOCK out (offset, count); false when the frame out is
// another request. The receive thread matches block replies with it.
bool Vc1ReadBlockOut(uint16_t& offset, uint8_t& count);
// True while the frame out is a variable's block write (its acknowledgement
// does not belong to the block transfer).
bool Vc1VariableWriteOut();
// A block reply while no image read runs: the bytes of the range poll's
// block out. False when the poll waits for no such block. Receive thread.
bool Vc1TakeRangeBlock(const uint8_t* data, uint16_t count);
// A status reply while no block read is queued or out: block reads the
// queue dropped will not be answered, so the range poll is forgotten and
// the pages can poll again. Receive thread.
void Vc1ForgetLostRangeBlocks();
// The pending read list points into the page's items: a page that goes
// away while its list is out forgets it first.
void Vc1ForgetReadList();
// The same only when the pending list (or its block reads) is one of
// these items, so that another page's read stays.
void Vc1ForgetReadsOf(const WatchItem* items, uint16_t count);
// True while a read list or the block reads of one are out.
bool Vc1ReadListOutstanding();
// Selector of CMD_READ_LIST from the drive variant word (image 0, 110).
uint8_t Vc1ReadListSelector();

// Starts a block write of the image range [start, start + length) of
// data (dataSize bytes) through _VC1.Link.Transfer; false when the range
// does not fit or the gate is closed.
bool Vc1StartBlockWrite(const uint8_t* data, uint32_t dataSize, uint16_t start, uint16_t length, uint8_t mode);
