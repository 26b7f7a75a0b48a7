// Whole-program figures, each printed beside a floor measured in the same
// run on the same machine:
//
//   CPU share of one core   the real main form with the VC2 frame, idle
//                           without a drive, then connected to the simulated
//                           drive over USB and over Ethernet on every built
//                           page; floor: a bare event loop running the
//                           frame's timers with nothing to draw. Each
//                           share is the middle of eleven windows. A
//                           connected row also stands beside the floor at
//                           its own pace (the floor plus as many bare
//                           exchanges as the drive saw) and gives its
//                           wake-ups over the floor's. After the start's
//                           rows the floor is measured again with each CPU
//                           row, a window of it before each of the row's,
//                           by a second process (marked * in the table;
//                           the ratios are the medians of the windows'
//                           ratios, printed with their spread; see
//                           BesideFloor).
//   connect + image read    wall time from Connect to normal communication;
//                           floor: the exchanges it took times the round
//                           trip of a bare UDP echo on loopback.
//   queued write            a write queued at a random moment of an idle
//                           link, until the simulated drive has it (median
//                           and 99th percentile; the link rests between
//                           keep-alives and is woken by the queue).
//   exchanges/s             exchanges the drive saw during each connected
//                           figure (over Ethernet: datagrams; VC1 serial:
//                           frames); over USB also the bare keep-alives
//                           among them. Which requests they carried, a
//                           second each by command code (read lists by
//                           length, block reads by offset), go to stderr.
//   wake-ups/paints         on every CPU row: the user-interface thread's
//                           wake-ups a second, the other threads'
//                           (while idle mostly the link's; each thread on
//                           stderr; with its read and write system
//                           calls a second) and the paint events a
//                           second the window system delivered (an idle
//                           page whose values do not change paints none);
//                           on connected rows also the CPU time a second
//                           the running timers' handlers take, each called
//                           back to back (the work of the ticks without
//                           the wake-ups; the handlers one by one go to
//                           stderr). Where the kernel offers a hardware
//                           counter, stderr also gives the thread's
//                           instructions a second, which load does not
//                           change. A second floor adds an empty 10 ms
//                           timer, a page's tick with nothing in it.
//   oscilloscope            a 4-channel rolling capture at the fastest time
//                           base, the window opened from the frame; split
//                           into the user-interface thread and the link;
//                           the thread's CPU time a chart frame beside the
//                           chart's bare redraw (the same view redrawn in a
//                           loop: what drawing a frame costs without the
//                           window, the feed and the event loop); for
//                           comparison also that redraw with the chart
//                           painted, and at the frame's pace (a 20 ms
//                           sleep before each, the redraw's CPU alone).
//                           FVS_BENCH_NO_SCOPE=1 leaves it out.
//   control-word pages      the drive under each bus (Modbus, Profinet,
//                           Profibus, CiA 402, EtherNet/IP) over USB, the
//                           VC1 drive under Modbus and the AFE under
//                           CANopen: the bus's control-word page idle
//                           beside two other pages of its folder, with a
//                           still drive, with one whose values and state
//                           words change at every poll as a running
//                           drive's do (the words' upper bits count the
//                           polls, or their low bits), and with one whose
//                           status word alone counts its polls in its low
//                           bits, everything else still: the page's share
//                           over each neighbour's, the highest ratio per
//                           run, set side by side by each page's ratio to
//                           the floor taken in turn with it (goal: 1.2 x
//                           each at most; under callgrind also by the
//                           program's instructions a second at its
//                           frame's pace); on the VC1 line also the
//                           Modbus folder's own page (its state machine)
//                           beside the same neighbours while the words
//                           move (goal 1.5 x each);
//                           with the moving words also what a changed word
//                           draws: rows of the tables a word (and of them
//                           the rows copied back as they were last shown),
//                           paints of the page a word, the paintings of its
//                           window they took, and how many fell outside
//                           the tables and their value panels, the part of
//                           the tables painted, and the user-interface
//                           thread's time a word beyond the still drive's.
//                           Then the control-word pages' median idle share
//                           beside the median of every other page of the
//                           USB run. FVS_BENCH_ONLY=words runs these alone,
//                           FVS_BENCH_ONLY=afe the AFE's.
//   page switch             selecting each built page in the tree until it
//                           has been drawn; floor: selecting a folder node.
//   start to first window   process start to the main form shown, with -W.
//   goal                    the last column: the row's goal where one is
//                           set (connected idle: at most 1.5 x the floor at
//                           its own pace over the pages' median, 2 x at
//                           worst, summed up per link after its pages; the
//                           oscilloscope: the user-interface thread at most
//                           10 % of a core and a frame at most 1.5 x the
//                           bare redraw, one paint a frame).
//   resident memory         VmRSS and VmHWM at the end.
//
// The simulated drive runs in this process (its USB device is in-process):
// its threads are named "fvs-sim" and their CPU time is taken out of the
// program's. Over USB it answers one millisecond after each request, the
// frame time of a full-speed device (an in-process device answering at
// once would turn the link's cycle per round trip into a spin); the connect
// figure is taken before that, against the loopback floor.
//
// Usage: bench_process [seconds per measurement, default 20]. To look at
// one part (for a profiler): FVS_BENCH_ONLY=usb or eth runs that transport
// alone (vc1: the VC1 serial line; keys: the two maker's-keys runs),
// FVS_BENCH_PAGES=<text> only the pages whose caption holds text (several
// texts apart by '|': any of them), FVS_BENCH_BUS=<name> the control-word
// runs of that bus alone (Modbus, Profinet, Profibus, CiA 402,
// EtherNet/IP), FVS_BENCH_MOVING=1 their moving runs alone.
// FVS_BENCH_FIXED_FLOOR=1 keeps the start's floor for every row (no second
// process). FVS_BENCH_PROBE=1 first measures each selected page in short
// windows, twice with the drive spinning and twice sleeping, each thread's
// scheduler run time, run-queue wait and wake-ups beside a bare sleeper's
// CPU a wake-up (stderr): whether a swing is the program's or the machine's.
//
// Last, both links again with a drive maker's tables in use (every key
// given, so nothing is read by image offset): the frame and four pages,
// what the idle traffic is when the drive knows every variable by its key.
#include <cxxabi.h>
#include <valgrind/callgrind.h>
#include <dirent.h>
#include <linux/perf_event.h>
#include <netinet/in.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "afe/tree/AfePageTree.h"
#include "app/wiring/ProgramWiring.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/DictContext.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/PrcsVx.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/VarDescriptor.h"
#include "core/forms/FormxMain.h"
#include "dict/AfeFields.h"
#include "links/Debugx.h"
#include "links/eth/Netcom.h"
#include "links/eth/Scknetclx.h"
#include "links/eth/netifx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/serial/sercom.h"
#include "platform/io/Adapters.h"
#include "platform/io/SerialPort.h"
#include "platform/io/Udp.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"
#include "platform/sys/Tick.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/OscHooks.h"
#include "scope/core/OscSignals.h"
#include "sim/vc1/SimVc1.h"
#include "tests/sim/SimMovingWords.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_control.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl_var.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_stm.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Ctrl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Ctrl.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/tree/Vc2PageTree.h"

namespace {

uint64_t MonotonicUs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// ------------------------------------------------------------- measuring

// CPU time of one task and its name. The scheduler's own run time (ns)
// where the kernel gives it: utime + stime come in clock ticks (10 ms), and
// the simulated drive's spinning listener, taken out of the process's time
// in those steps, would move a connected row of about 1 % of a core by up to
// a tick a window, more than the row itself in a short window.
struct TaskTime {
  std::string name;
  double seconds = 0;
};

bool ReadTask(const std::string& dir, TaskTime& t) {
  std::ifstream comm(dir + "/comm");
  if (!std::getline(comm, t.name)) return false;
  std::ifstream schedstat(dir + "/schedstat");
  unsigned long long runNs = 0;
  if (schedstat >> runNs) {
    t.seconds = runNs / 1e9;
    return true;
  }
  std::ifstream statFile(dir + "/stat");
  std::string stat;
  if (!std::getline(statFile, stat)) return false;
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream in(stat.substr(close + 2));
  std::string field;
  // Fields after the name: state is field 3; utime and stime are 14 and 15.
  for (int i = 3; i <= 13; ++i) in >> field;
  unsigned long long ut = 0, st = 0;
  in >> ut >> st;
  t.seconds = static_cast<double>(ut + st) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return true;
}

// Voluntary context switches of one task (each a sleep that something
// ended: a wake-up).
long TaskWakeups(const std::string& dir) {
  std::ifstream in(dir + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  return 0;
}

// The program's threads besides the user-interface thread (the link's
// threads, the USB event thread, Qt's own) and the simulated drive's.
struct OtherThread {
  std::string name;
  double seconds = 0;
  long wakeups = 0;
};
std::vector<std::pair<long, OtherThread>> OtherThreads() {
  std::vector<std::pair<long, OtherThread>> out;
  const long self = static_cast<long>(syscall(SYS_gettid));
  DIR* d = opendir("/proc/self/task");
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const long tid = std::atol(e->d_name);
    const std::string dir = std::string("/proc/self/task/") + e->d_name;
    TaskTime t;
    if (tid == self || !ReadTask(dir, t) || t.name.rfind("fvs-sim", 0) == 0) continue;
    out.push_back({tid, {t.name, t.seconds, TaskWakeups(dir)}});
  }
  closedir(d);
  return out;
}

// CPU seconds of the simulated drive's threads.
double SimSeconds() {
  double sum = 0;
  DIR* d = opendir("/proc/self/task");
  if (!d) return 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    TaskTime t;
    if (ReadTask(std::string("/proc/self/task/") + e->d_name, t) && t.name.rfind("fvs-sim", 0) == 0) sum += t.seconds;
  }
  closedir(d);
  return sum;
}

double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
double ProcessCpuSeconds() { return CpuSeconds(RUSAGE_SELF); }

// The user-interface thread's part of the last CpuShareWhileRunning; the
// rest is the link threads'.
double g_lastUiShare = 0;
// Its wake-ups a second (voluntary context switches: each is a sleep in
// the event loop that something ended).
double g_lastUiWakeups = 0;
// The other threads' wake-ups a second (threads that lived through the
// whole span): while idle, mostly the link's.
double g_lastOtherWakeups = 0;
// Each of them that woke (at least once in two seconds), most first.
std::vector<double> g_lastThreadWakeups;
// Paint events and layout requests a second in it: an idle program whose
// values do not change draws nothing again.
double g_lastPaints = 0;
double g_lastLayouts = 0;
// Its read and write system calls a second (a count, like the wake-ups):
// a message posted to its own loop costs one of each.
double g_lastUiReads = 0, g_lastUiWrites = 0;

// Instructions the calling thread retires while it lives (user and kernel):
// a count the machine's load does not change, unlike its CPU time. Reads -1
// where the kernel refuses the counter.
class ThreadInstructions {
 public:
  ThreadInstructions() {
    perf_event_attr a{};
    a.size = sizeof a;
    a.type = PERF_TYPE_HARDWARE;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.disabled = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
    if (fd_ < 0) {  // kernel side refused: count our own side only
      a.exclude_kernel = 1;
      a.exclude_hv = 1;
      fd_ = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
    }
    if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  ~ThreadInstructions() {
    if (fd_ >= 0) close(fd_);
  }
  ThreadInstructions(const ThreadInstructions&) = delete;
  ThreadInstructions& operator=(const ThreadInstructions&) = delete;
  double Count() const {
    unsigned long long v = 0;
    if (fd_ < 0 || read(fd_, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) return -1;
    return static_cast<double>(v);
  }

 private:
  int fd_ = -1;
};
// The user-interface thread's instructions a second in the last
// CpuShareWhileRunning (millions; -1 without the counter).
double g_lastUiMinstr = -1;
// The timers' handlers' CPU time a second from the last PrintTickCosts.
double g_lastTickUsPerSecond = -1;

// The calling thread's read and write system calls so far.
std::pair<long, long> ThreadReadsWrites() {
  std::ifstream in("/proc/thread-self/io");
  std::string line;
  long r = 0, w = 0;
  while (std::getline(in, line)) {
    if (line.rfind("syscr:", 0) == 0) r = std::atol(line.c_str() + 6);
    if (line.rfind("syscw:", 0) == 0) w = std::atol(line.c_str() + 6);
  }
  return {r, w};
}

long UiThreadWakeups() {
  std::ifstream in("/proc/thread-self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  return 0;
}

// Eleven windows a row, over the same span as seven before: with seven, a
// row measured twice on a shared machine moved by up to 40 % (two bursts of
// the host's load in seven pairs moved the median); the middle of eleven
// pairs stays put when three of them are hit.
constexpr int kCpuWindows = 11;

// The floor beside a row: on a shared machine what a wake-up costs moves
// several times over within minutes (other work evicts the caches and
// takes the cores between two wake-ups), so a floor measured once at the
// start made the rows follow the machine rather than the program, and one
// window of a row could read many times its floor. Once the start figures
// are taken, a second process of this program (started with
// FVS_BENCH_FLOOR_CHILD=1) runs the bare event loop with the frame's
// timers and bare exchanges; each CPU row is then taken in windows in turn
// with it: a window of the floor (the program running on, not measured),
// a window of the row (the floor process waiting, no loop running), and so
// on. Each row's ratio is the median of its pairs' ratios, printed with
// their spread: a burst of the host's load lands in one pair and moves
// the median little. The bare exchanges go at the pace the last connected
// row saw (a thread woken a thousand times a second stays warm where the
// link, woken a hundred times, finds its caches taken), their cost stated
// as a millisecond's.
struct BesideFloor {
  bool valid = false;  // the last CpuShareWhileRunning had the floor beside it
  double share[kCpuWindows] = {};     // the row's own share, window by window
  double floor[kCpuWindows] = {};     // the bare loop's, in the window before each
  double exchange[kCpuWindows] = {};  // a bare exchange's cost a thousand times a second
  // The floor's wake-ups: its loop's a second, its exchange thread's for
  // each exchange, its other threads' a second (the discoveries' workers).
  double loopWakes[kCpuWindows] = {};
  double exchangeWakes[kCpuWindows] = {};
  double otherWakes[kCpuWindows] = {};
};
BesideFloor g_beside;
// The last AddCpuRow's median ratio to the floor taken in turn with it (-1
// without it).
double g_lastToFloor = -1;
// One window of the floor process of `ms` while the program runs on;
// false when there is no floor process or it did not answer.
bool BesideWindow(int ms, int window);

double MedianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
// The share over the whole span of the last CpuShareWhileRunning (stderr).
double g_lastWholeSpanShare = 0;

// The event loop run until `end` (MonotonicMs) in one turn, as the program
// runs it: a loop started every 50 ms put its own timer, quit and drain
// into the figures, a wake-up and a few calls to the kernel each time.
void RunLoopUntil(uint64_t end) {
  for (uint64_t now = MonotonicMs(); now < end; now = MonotonicMs())
    UiTest::ProcessMessagesFor(static_cast<int>(end - now));
}

// ------------------------------------------------------------- instructions
// Under callgrind (bench.sh's instruction rows: the program run with
// valgrind --tool=callgrind --callgrind-out-file=$FVS_BENCH_CALLGRIND_OUT,
// FVS_BENCH_FIXED_FLOOR=1) each measured span is dumped on its own; its
// instructions are split by thread through the functions the threads run:
// the user-interface thread's loop (UiTest::ProcessMessagesFor), the link's thread, the
// Ethernet link's discoveries. Counts of instructions do not move with the
// machine's load.
struct SpanInstructions {
  bool valid = false;
  double ui = 0, link = 0, discovery = 0, bareExchange = 0;
  double counters = 0;  // the bench's paint counter's, taken out of `ui`
  double wall = 0;  // the span's seconds
  // The ticks the frame's link timer took in the span, and the ticks its
  // interval would give over the span (0: no frame ran). Under callgrind
  // the program runs many times slower and falls behind its timers by as
  // much as the host leaves it: the span then holds fewer ticks and
  // exchanges, so the program's instructions a second follow the host's
  // load. Taken a tick of the frame at a time they do not.
  double frameTicks = 0, frameTicksDue = 0;
  double frameMs = 0;  // the frame timer's interval
};
SpanInstructions g_lastInstructions;
unsigned g_callgrindDumps = 0;

// A dump's function names: "(id) name" the first time, "(id)" after.
struct CallgrindNames {
  std::map<std::string, std::string> names;  // "(id)" -> name
  std::string operator()(const std::string& v) {
    if (v.empty() || v[0] != '(') return v;
    const std::size_t close = v.find(')');
    const std::string id = v.substr(0, close + 1);
    if (close + 1 < v.size()) names[id] = v.substr(close + 2);
    return names[id];
  }
};

// Inclusive instructions of every function of a callgrind dump whose name
// holds one of `names`, summed per name.
std::vector<double> InclusiveInstructions(const std::string& file, const std::vector<std::string>& names) {
  std::vector<double> out(names.size(), 0);
  std::ifstream in(file);
  if (!in) return out;
  CallgrindNames nameOf;
  int current = -1;  // which of `names` the current fn= block is
  bool callLine = false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line.rfind("fn=", 0) == 0) {
      const std::string n = nameOf(line.substr(3));
      current = -1;
      for (std::size_t i = 0; i < names.size() && current < 0; ++i)
        if (n.find(names[i]) != std::string::npos) current = static_cast<int>(i);
      continue;
    }
    if (line.rfind("cfn=", 0) == 0) {
      nameOf(line.substr(4));
      continue;
    }
    if (line.rfind("calls=", 0) == 0) {
      callLine = true;
      continue;
    }
    const char c = line[0];
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '*') {
      // "<position> <instructions>": the last number; after calls= the
      // call's inclusive cost, else the function's own.
      const std::size_t sp = line.find_last_of(' ');
      if (current >= 0 && sp != std::string::npos) out[static_cast<std::size_t>(current)] += std::atof(line.c_str() + sp + 1);
      callLine = false;
      continue;
    }
    (void)callLine;
  }
  return out;
}

// Calls of each function of a callgrind dump whose name holds one of
// `names` (summed over its callers).
std::vector<double> CallsOf(const std::string& file, const std::vector<std::string>& names) {
  std::vector<double> out(names.size(), 0);
  std::ifstream in(file);
  if (!in) return out;
  CallgrindNames nameOf;
  int callee = -1;  // which of `names` the last cfn= is
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("fn=", 0) == 0) {
      nameOf(line.substr(3));
      callee = -1;
    } else if (line.rfind("cfn=", 0) == 0) {
      const std::string n = nameOf(line.substr(4));
      callee = -1;
      for (std::size_t i = 0; i < names.size() && callee < 0; ++i)
        if (n.find(names[i]) != std::string::npos) callee = static_cast<int>(i);
    } else if (line.rfind("calls=", 0) == 0 && callee >= 0) {
      out[static_cast<std::size_t>(callee)] += std::atof(line.c_str() + 6);
    }
  }
  return out;
}

// The frames' link timers and their intervals (ms).
struct FrameTimer {
  const char* handler;
  double ms;
};
constexpr FrameTimer kFrameTimers[] = {{"TVC2FrameMain::Timer_comTimer(TObject*)", 20},
                                       {"TVC1FrameMain::Timer_comTimer(TObject*)", 30},
                                       {"TAfeFrameMain::Timer_comTimer(TObject*)", 20}};

// Called at the end of a span under callgrind: its dump split by thread.
void TakeSpanInstructions(double wall) {
  g_lastInstructions = SpanInstructions{};
  const char* out = std::getenv("FVS_BENCH_CALLGRIND_OUT");
  if (!RUNNING_ON_VALGRIND || !out) return;
  const std::string file = std::string(out) + "." + std::to_string(++g_callgrindDumps);
  const std::vector<double> v = InclusiveInstructions(
      file, {"UiTest::ProcessMessagesFor(int)", "NetExchangeCycle(", "TRD_WinUSB_COM::Execute()",
             "TRD_SER_TX::Execute()", "TRD_SER_RX::Execute()", "NetDiscoveryCallback(", "BareExchangeShare(double)::",
             "PaintCounter::Impl::eventFilter("});
  g_lastInstructions.valid = v[0] > 0 || v[6] > 0;
  // The bench's own paint counter watches every event the loop delivers:
  // its work is the bench's, not the program's.
  g_lastInstructions.ui = std::max(0.0, v[0] - v[7]);
  g_lastInstructions.counters = v[7];
  g_lastInstructions.link = v[1] + v[2] + v[3] + v[4];
  g_lastInstructions.discovery = v[5];
  g_lastInstructions.bareExchange = v[6];
  g_lastInstructions.wall = wall;
  std::vector<std::string> frameNames;
  for (const FrameTimer& t : kFrameTimers) frameNames.push_back(t.handler);
  const std::vector<double> ticks = CallsOf(file, frameNames);
  for (std::size_t i = 0; i < ticks.size(); ++i)
    if (ticks[i] > 0) {
      g_lastInstructions.frameTicks = ticks[i];
      g_lastInstructions.frameTicksDue = wall * 1000 / kFrameTimers[i].ms;
      g_lastInstructions.frameMs = kFrameTimers[i].ms;
    }
  std::fprintf(stderr,
               "    callgrind %s: user-interface loop %.0f (of it the bench's paint counter %.0f), link %.0f, "
               "discoveries %.0f, bare exchange %.0f\n",
               file.c_str(), v[0], v[7], g_lastInstructions.link, v[5], v[6]);
}

// The floor's instructions from the start's spans: the bare loop's a
// wake-up and a bare exchange's (0 before they are taken).
double g_floorLoopInstructions = 0, g_bareExchangeInstructions = 0;

// Runs the event loop for `seconds` and returns the program's CPU time as a
// share of one core (simulated drive excluded), the middle of kCpuWindows
// equal windows. Half a second first, so that what was just shown has been drawn:
// idle is what comes after. The other figures cover the whole span. Under
// callgrind the program runs many times slower: a page just opened has not
// drawn its first changed word after half a second, and the work of its
// first drawing (its tables measured and drawn whole) fell into some spans
// and not into others; there it settles for four seconds.
double CpuShareWhileRunning(double seconds, const std::function<void()>& atStart = {}) {
  UiTest::ProcessMessagesFor(RUNNING_ON_VALGRIND ? 4000 : 500);
  if (atStart) atStart();  // counters of the measured span
  bool beside = true;
  const double ui0 = CpuSeconds(RUSAGE_THREAD);
  const long wake0 = UiThreadWakeups();
  const auto rw0 = ThreadReadsWrites();
  const auto others0 = OtherThreads();
  UiTest::PaintCounter paints;
  ThreadInstructions instructions;
  // Under callgrind (the instruction rows): the counts start here.
  CALLGRIND_ZERO_STATS;
  const uint64_t t0 = MonotonicMs();
  // Several windows, the middle one's share taken: on a shared or virtual
  // machine a burst of the host's load lands in one window and is left out,
  // where over the whole span it would move the figure by several times.
  // With the floor process each window follows one of the floor's.
  const int windowMs = std::max(1, static_cast<int>(seconds * 1000 / kCpuWindows));
  double shares[kCpuWindows];
  double measured = 0, ownCpu = 0;
  for (int w = 0; w < kCpuWindows; ++w) {
    beside = beside && BesideWindow(windowMs, w);
    // The drive's threads' times are read outside the window: reading them
    // from /proc takes this thread most of a millisecond, which would be
    // counted as the program's.
    const double s0 = SimSeconds();
    const double c0 = ProcessCpuSeconds();
    const uint64_t w0 = MonotonicMs();
    RunLoopUntil(w0 + windowMs);
    const double span = std::max<uint64_t>(1, MonotonicMs() - w0) / 1000.0;
    const double c1 = ProcessCpuSeconds();
    const double cpu = c1 - c0 - (SimSeconds() - s0);
    shares[w] = cpu / span;
    g_beside.share[w] = shares[w];
    measured += span;
    ownCpu += cpu;
  }
  g_beside.valid = beside;
  CALLGRIND_DUMP_STATS_AT("span");
  std::sort(shares, shares + kCpuWindows);
  const double wall = (MonotonicMs() - t0) / 1000.0;
  TakeSpanInstructions(wall);
  g_lastWholeSpanShare = ownCpu < 0 ? 0 : ownCpu / std::max(0.001, measured);
  g_lastUiShare = (CpuSeconds(RUSAGE_THREAD) - ui0) / wall;
  g_lastUiWakeups = (UiThreadWakeups() - wake0) / wall;
  const auto rw1 = ThreadReadsWrites();
  g_lastUiReads = (rw1.first - rw0.first) / wall;
  g_lastUiWrites = (rw1.second - rw0.second) / wall;
  g_lastOtherWakeups = 0;
  g_lastThreadWakeups.clear();
  for (const auto& [tid, after] : OtherThreads()) {
    auto before = std::find_if(others0.begin(), others0.end(), [&](const auto& o) { return o.first == tid; });
    if (before == others0.end()) continue;
    const double w = (after.wakeups - before->second.wakeups) / wall;
    const double c = (after.seconds - before->second.seconds) / wall;
    g_lastOtherWakeups += w;
    if (w >= 0.5) g_lastThreadWakeups.push_back(w);
    if (w >= 1 || c > 0) std::fprintf(stderr, "    thread %ld %s: %.2f %%, %.0f wake-ups/s\n", tid, after.name.c_str(), c * 100, w);
  }
  g_lastPaints = paints.Paints() / wall;
  g_lastLayouts = paints.Layouts() / wall;
  const double n = instructions.Count();
  g_lastUiMinstr = n < 0 ? -1 : n / wall / 1e6;
  const double median = shares[kCpuWindows / 2];
  return median < 0 ? 0 : median;
}

// ------------------------------------------------------------- probe
// FVS_BENCH_PROBE=1: each selected page measured in short windows, each
// thread's run time from the scheduler (ns), its run-queue wait, its
// wake-ups and the CPU it last ran on, beside a bare sleeper's CPU a
// wake-up measured just before and after: whether a row's swing is the
// program's or the machine's.
struct ThreadSched {
  std::string name;
  unsigned long long runNs = 0, waitNs = 0;
  long vol = 0, nonvol = 0;
  int cpu = -1;
};
std::map<long, ThreadSched> SchedSnapshot() {
  std::map<long, ThreadSched> out;
  DIR* d = opendir("/proc/self/task");
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string dir = std::string("/proc/self/task/") + e->d_name;
    ThreadSched t;
    std::ifstream comm(dir + "/comm");
    std::getline(comm, t.name);
    std::ifstream ss(dir + "/schedstat");
    ss >> t.runNs >> t.waitNs;
    std::ifstream st(dir + "/status");
    std::string line;
    while (std::getline(st, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) t.vol = std::atol(line.c_str() + 24);
      if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) t.nonvol = std::atol(line.c_str() + 27);
    }
    std::ifstream statFile(dir + "/stat");
    std::string stat;
    std::getline(statFile, stat);
    const std::size_t close = stat.rfind(')');
    if (close != std::string::npos) {
      std::istringstream in(stat.substr(close + 2));
      std::string f;
      for (int i = 3; i <= 38; ++i) in >> f;
      in >> t.cpu;
    }
    out[std::atol(e->d_name)] = t;
  }
  closedir(d);
  return out;
}

// A bare thread sleeping 10 ms a hundred times: its CPU time a wake-up (us).
double BareWakeUs() {
  double us = 0;
  std::thread t([&] {
    pthread_setname_np(pthread_self(), "fvs-sim-probe");
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    for (int i = 0; i < 100; ++i) {
      timespec ts{0, 10 * 1000 * 1000};
      nanosleep(&ts, nullptr);
    }
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    us = ((b.tv_sec - a.tv_sec) * 1e9 + (b.tv_nsec - a.tv_nsec)) / 1e3 / 100;
  });
  t.join();
  return us;
}

void ProbeWindow(const std::string& what, double seconds) {
  const double before = BareWakeUs();
  const auto s0 = SchedSnapshot();
  const uint64_t t0 = MonotonicMs();
  UiTest::ProcessMessagesFor(static_cast<int>(seconds * 1000));
  const double wall = (MonotonicMs() - t0) / 1000.0;
  const auto s1 = SchedSnapshot();
  const double after = BareWakeUs();
  double program = 0;
  std::string line;
  for (const auto& [tid, b] : s1) {
    auto a = s0.find(tid);
    if (a == s0.end()) continue;
    const double run = (b.runNs - a->second.runNs) / 1e9 / wall;
    const double wakes = (b.vol - a->second.vol) / wall;
    if (run < 0.0005 && wakes < 1) continue;
    if (b.name.rfind("fvs-sim", 0) != 0) program += run;
    const double perWake = wakes > 0 ? (b.runNs - a->second.runNs) / 1e3 / (b.vol - a->second.vol) : 0;
    const double waitPerWake = wakes > 0 ? (b.waitNs - a->second.waitNs) / 1e3 / (b.vol - a->second.vol) : 0;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "\n      %ld %s: %.2f %%, %.0f wakes/s, %.1f us a wake, waits %.1f us, %.0f preempt/s, cpu %d",
                  tid, b.name.c_str(), run * 100, wakes, perWake, waitPerWake,
                  (b.nonvol - a->second.nonvol) / wall, b.cpu);
    line += buf;
  }
  std::fprintf(stderr, "  probe %s: program %.2f %%; bare wake %.1f us before, %.1f us after%s\n", what.c_str(),
               program * 100, before, after, line.c_str());
}

bool PumpUntil(const std::function<bool()>& cond, uint32_t ms = 15000) {
  const uint64_t start = MonotonicMs();
  while (!cond()) {
    if (MonotonicMs() - start > ms) return cond();
    UiTest::ProcessMessagesFor(2);
  }
  return true;
}

std::string StatusField(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) {
      std::size_t i = line.find_first_of("0123456789");
      return i == std::string::npos ? line : line.substr(i);
    }
  return "?";
}

// Seconds since this process started (field 22 of /proc/self/stat).
double SecondsSinceProcessStart() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat;
  std::getline(statFile, stat);
  std::istringstream in(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 21; ++i) in >> field;
  unsigned long long startTicks = 0;
  in >> startTicks;
  std::ifstream up("/proc/uptime");
  double uptime = 0;
  up >> uptime;
  return uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Round trip of a bare UDP echo on loopback, in microseconds (median of
// 2000 exchanges).
// Two connected UDP sockets on loopback and an echo thread on the second
// (named like the simulated drive's threads, so it is left out the same way).
class LoopbackEcho {
 public:
  // A spinning echo never sleeps: the sender's datagram wakes nobody, as
  // with a drive on the wire.
  explicit LoopbackEcho(bool spin = false) {
    a_ = socket(AF_INET, SOCK_DGRAM, 0);
    b_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(a_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    bind(b_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    sockaddr_in aa{}, ba{};
    socklen_t len = sizeof aa;
    getsockname(a_, reinterpret_cast<sockaddr*>(&aa), &len);
    len = sizeof ba;
    getsockname(b_, reinterpret_cast<sockaddr*>(&ba), &len);
    connect(a_, reinterpret_cast<sockaddr*>(&ba), sizeof ba);
    connect(b_, reinterpret_cast<sockaddr*>(&aa), sizeof aa);
    echo_ = std::thread([this, spin] {
      pthread_setname_np(pthread_self(), "fvs-sim-echo");
      char buf[1500];
      while (!stop_) {
        ssize_t n = recv(b_, buf, sizeof buf, spin ? MSG_DONTWAIT : 0);
        if (n > 0) send(b_, buf, static_cast<size_t>(n), 0);
      }
    });
  }
  ~LoopbackEcho() {
    stop_ = true;
    char one = 0;
    send(a_, &one, 1, 0);  // wakes the echo thread
    echo_.join();
    close(a_);
    close(b_);
  }
  int Socket() const { return a_; }
  // The echo thread's CPU clock.
  clockid_t Clock() {
    clockid_t c = CLOCK_THREAD_CPUTIME_ID;
    pthread_getcpuclockid(echo_.native_handle(), &c);
    return c;
  }

 private:
  int a_ = -1, b_ = -1;
  std::atomic<bool> stop_{false};
  std::thread echo_;
};

double LoopbackRoundTripUs() {
  LoopbackEcho e;
  std::vector<double> us;
  char msg[64] = {1}, buf[1500];
  for (int i = 0; i < 2000; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    send(e.Socket(), msg, sizeof msg, 0);
    recv(e.Socket(), buf, sizeof buf, 0);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  return us[us.size() / 2];
}

// The least an exchange a millisecond costs here: a thread that sends a
// datagram to a loopback echo, sleeps a millisecond and takes the answer,
// for `seconds`; its CPU share of one core. On loopback the sender's send
// also does the receiving side's kernel work, which a drive on the wire
// does not cost the program; the echo spins, so that at least the wake of
// its thread is not in the figure.
double BareExchangeShare(double seconds) {
  LoopbackEcho e(true);
  double share = 0;
  unsigned exchanges = 0;
  CALLGRIND_ZERO_STATS;
  const uint64_t start = MonotonicMs();
  std::thread t([&] {
    char msg[200] = {1}, buf[1500];
    const double c0 = CpuSeconds(RUSAGE_THREAD);
    const uint64_t t0 = MonotonicMs();
    while (MonotonicMs() - t0 < static_cast<uint64_t>(seconds * 1000)) {
      send(e.Socket(), msg, sizeof msg, 0);
      Sleep(1);
      recv(e.Socket(), buf, sizeof buf, 0);
      ++exchanges;
    }
    share = (CpuSeconds(RUSAGE_THREAD) - c0) / ((MonotonicMs() - t0) / 1000.0);
  });
  t.join();
  CALLGRIND_DUMP_STATS_AT("bare exchange");
  TakeSpanInstructions((MonotonicMs() - start) / 1000.0);
  if (g_lastInstructions.valid && exchanges > 0) g_bareExchangeInstructions = g_lastInstructions.bareExchange / exchanges;
  g_lastUiShare = 0;  // no user-interface thread in this one
  g_lastUiMinstr = -1;
  return share;
}

std::string Fmt(const char* f, double v);

double ClockSeconds(clockid_t c) {
  timespec ts{};
  clock_gettime(c, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Bare exchanges at `pace` a second until `running` clears: each sends a
// datagram to a spinning loopback echo, sleeps a millisecond for the
// answer and takes it, then rests until its next moment, as a link rests
// between exchanges. The floor process's exchanges and, under callgrind,
// the instruction floor's (PacedExchangeInstructions): the same code.
__attribute__((noinline)) void PacedExchangeLoop(int socket, double pace, const std::atomic<bool>& running,
                                                 std::atomic<unsigned>& exchanges) {
  const uint64_t period = static_cast<uint64_t>(std::clamp(1e6 / pace, 1000.0, 1e6));  // us
  char msg[200] = {1}, buf[1500];
  uint64_t next = MonotonicUs();
  while (running.load()) {
    send(socket, msg, sizeof msg, 0);
    Sleep(1);
    recv(socket, buf, sizeof buf, 0);
    exchanges.fetch_add(1);
    next += period;
    const uint64_t now = MonotonicUs();
    if (next > now + 1000) {
      timespec ts{static_cast<time_t>((next - now) / 1000000), static_cast<long>((next - now) % 1000000 * 1000)};
      nanosleep(&ts, nullptr);
    } else if (next + 100000 < now) {
      next = now;  // far behind (a stall): no burst to catch up
    }
  }
}

// Under callgrind: a bare exchange's instructions at `pace` exchanges a
// second, as the floor process runs them (PacedExchangeLoop), taken once
// for each pace (within a tenth); 0 outside callgrind. A tight loop of
// exchanges costs more an exchange than the paced floor, and would set the
// floor above what a link at that pace needs.
double PacedExchangeInstructions(double pace) {
  const char* out = std::getenv("FVS_BENCH_CALLGRIND_OUT");
  if (!RUNNING_ON_VALGRIND || !out || pace <= 0) return 0;
  static std::vector<std::pair<double, double>> taken;  // pace, instructions an exchange
  for (const auto& [p, n] : taken)
    if (std::fabs(p / pace - 1) < 0.1) return n;
  LoopbackEcho echo(true);
  std::atomic<bool> running{true};
  std::atomic<unsigned> exchanges{0};
  CALLGRIND_ZERO_STATS;
  std::thread t([&] {
    pthread_setname_np(pthread_self(), "fvs-bench-exch");
    PacedExchangeLoop(echo.Socket(), pace, running, exchanges);
  });
  // Enough exchanges for a steady figure, a few seconds at most.
  const uint64_t t0 = MonotonicMs();
  while (exchanges.load() < 200 && MonotonicMs() - t0 < 4000) Sleep(20);
  running.store(false);
  t.join();
  CALLGRIND_DUMP_STATS_AT("paced bare exchange");
  const std::string file = std::string(out) + "." + std::to_string(++g_callgrindDumps);
  const double n = InclusiveInstructions(file, {"PacedExchangeLoop("})[0];
  const double each = exchanges.load() > 0 ? n / exchanges.load() : 0;
  std::fprintf(stderr, "    callgrind %s: %u bare exchanges at %.0f a second, %.0f instructions each\n", file.c_str(),
               exchanges.load(), pace, each);
  taken.push_back({pace, each});
  return each;
}

// The floor process: the bare event loop with the frame's timers (20 ms,
// 30 ms) as the start's floor row has it; on each "run <ms> <pace>" line
// from the parent one window of `ms` with bare exchanges beside it, `pace`
// a second (each as BareExchangeShare's: to a spinning loopback echo, a
// millisecond's sleep for the answer), and one line back: the loop's share
// (the process less the exchange's two threads) and what an exchange
// cost, as a share at a thousand a second. Between two lines it waits on
// its pipe, its loop not running, while the parent takes its own window.
NetAdapter LoopAdapter();

int FloorChildMain() {
  GlobvarInit();
  UiTest::EnsureApplication();
  auto* form = new TForm(nullptr);
  new TTimer(form, 20, true, [](TObject*) {});
  new TTimer(form, 30, true, [](TObject*) {});
  form->Show();
  UiTest::ProcessMessagesFor(300);
  std::printf("ready\n");
  std::fflush(stdout);
  // Over Ethernet the program starts a drive discovery every 500 ms while
  // connected; the floor beside an Ethernet row runs the same (the
  // program's own discovery, from the same adapter to the simulated
  // drive's discovery port, which answers it).
  TTimer* rediscovery = nullptr;
  char line[64];
  while (std::fgets(line, sizeof line, stdin)) {
    int ms = 0, discoveryPort = 0;
    double pace = 0;
    if (std::sscanf(line, "run %d %lf %d", &ms, &pace, &discoveryPort) < 2 || ms <= 0 || pace <= 0) break;
    if (discoveryPort > 0 && !rediscovery) {
      NetConfigDefaults();
      NetConfig().BroadcastAddress.store(IpMake(127, 255, 255, 255));
      NetSetAdapterSource([] { return std::vector<NetAdapter>{LoopAdapter()}; });
      NetRefreshAdapters();
      rediscovery = new TTimer(form, 500, true, [](TObject*) {
        NetStartDiscovery(0);
        NetTakeDiscoveryFinished();
      });
    }
    if (rediscovery) {
      NetConfig().DiscoveryPort.store(static_cast<uint16_t>(discoveryPort));
      rediscovery->Enabled = discoveryPort > 0;
    }
    std::atomic<bool> running{true};
    double floor = 0, exchange = 0;
    double loopWakes = 0, exchangeWakes = 0, otherWakes = 0;
    std::atomic<unsigned> exchanges{0};
    {
      LoopbackEcho echo(true);
      std::atomic<long> exTid{0};
      std::thread ex([&] {
        exTid.store(static_cast<long>(syscall(SYS_gettid)));
        PacedExchangeLoop(echo.Socket(), pace, running, exchanges);
      });
      clockid_t exClock = CLOCK_THREAD_CPUTIME_ID;
      pthread_getcpuclockid(ex.native_handle(), &exClock);
      const clockid_t echoClock = echo.Clock();
      // What went before the loop's window (the thread's start, the
      // loop's first wake-up after the wait) is the window's own.
      const double p0 = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID), x0 = ClockSeconds(exClock),
                   e0 = ClockSeconds(echoClock);
      while (exTid.load() == 0) std::this_thread::yield();
      // Wake-ups (voluntary context switches) of the loop, of the exchange
      // thread and of the rest (the discoveries' workers; the echo, which
      // stands for the drive, left out) over the window.
      auto wakes = [&] {
        std::array<long, 3> w{TaskWakeups("/proc/thread-self"), 0, 0};
        for (const auto& [tid, t] : OtherThreads()) w[tid == exTid.load() ? 1 : 2] += t.wakeups;
        return w;
      };
      const std::array<long, 3> k0 = wakes();
      const unsigned n0 = exchanges.load();
      const uint64_t w0 = MonotonicMs();
      RunLoopUntil(w0 + static_cast<uint64_t>(ms));
      const double span = std::max<uint64_t>(1, MonotonicMs() - w0) / 1000.0;
      const std::array<long, 3> k1 = wakes();
      const double x = ClockSeconds(exClock) - x0, e = ClockSeconds(echoClock) - e0;
      floor = std::max(0.0, (ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - p0 - x - e) / span);
      const unsigned n = exchanges.load() - n0;
      exchange = n > 0 ? x / n * 1000 : x / span;
      loopWakes = (k1[0] - k0[0]) / span;
      exchangeWakes = n > 0 ? static_cast<double>(k1[1] - k0[1]) / n : 0;
      otherWakes = (k1[2] - k0[2]) / span;
      running.store(false);
      ex.join();
    }
    std::printf("%.6f %.6f %.3f %.4f %.3f\n", floor, exchange, loopWakes, exchangeWakes, otherWakes);
    std::fflush(stdout);
  }
  _exit(0);
}

// The parent's side: the floor process and its two pipes.
struct FloorProcess {
  pid_t pid = -1;
  FILE* to = nullptr;
  FILE* from = nullptr;
};
FloorProcess g_floorProcess;

void StartFloorProcess() {
  if (std::getenv("FVS_BENCH_FIXED_FLOOR")) return;  // the start's floor for every row, as before
  int in[2], out[2];
  if (pipe(in) != 0) return;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, in[1]);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  setenv("FVS_BENCH_FLOOR_CHILD", "1", 1);
  char self[] = "bench_process";
  char* argv[] = {self, nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, argv, environ);
  unsetenv("FVS_BENCH_FLOOR_CHILD");
  posix_spawn_file_actions_destroy(&fa);
  close(in[0]);
  close(out[1]);
  FloorProcess& f = g_floorProcess;
  f.to = fdopen(in[1], "w");
  f.from = fdopen(out[0], "r");
  char line[64] = {};
  if (rc != 0 || !f.to || !f.from || !std::fgets(line, sizeof line, f.from) || std::strncmp(line, "ready", 5) != 0) {
    std::fprintf(stderr, "  the floor process did not start: the start's floor serves every row\n");
    if (f.to) std::fclose(f.to);
    if (f.from) std::fclose(f.from);
    f = FloorProcess{};
    return;
  }
  f.pid = pid;
}

// The exchanges a second the last connected row saw: the pace of the bare
// exchanges beside the next row (before the first, an idle link's).
double g_lastExchangePace = 125;
// Beside an Ethernet row the simulated drive's discovery port: the floor
// then also runs the program's rediscovery every 500 ms (0: none).
int g_floorDiscoveryPort = 0;

bool BesideWindow(int ms, int window) {
  if (!g_floorProcess.to || !g_floorProcess.from) return false;
  std::fprintf(g_floorProcess.to, "run %d %.1f %d\n", ms, g_lastExchangePace, g_floorDiscoveryPort);
  std::fflush(g_floorProcess.to);
  // The program runs on meanwhile, unmeasured; the answer comes at the
  // end of the floor's window.
  RunLoopUntil(MonotonicMs() + static_cast<uint64_t>(ms));
  char line[128] = {};
  if (!std::fgets(line, sizeof line, g_floorProcess.from)) return false;
  std::istringstream in(line);
  if (!(in >> g_beside.floor[window] >> g_beside.exchange[window])) return false;
  in >> g_beside.loopWakes[window] >> g_beside.exchangeWakes[window] >> g_beside.otherWakes[window];
  return true;
}

// The floor's windows of the last row (stderr).
void PrintBesideWindows() {
  if (!g_beside.valid) return;
  std::string f, x, r;
  for (int w = 0; w < kCpuWindows; ++w) {
    f += Fmt(" %.2f", g_beside.floor[w] * 100);
    x += Fmt(" %.2f", g_beside.exchange[w] * 100);
    r += Fmt(" %.2f", g_beside.share[w] * 100);
  }
  std::fprintf(stderr,
               "    in turn, a window each: row%s %%, floor%s %%, exchanges at %.0f a second, cost as at a "
               "thousand%s %%\n",
               r.c_str(), f.c_str(), g_lastExchangePace, x.c_str());
}

// The spread of a row's windows' ratios: lowest and highest.
std::string Spread(std::vector<double> ratios) {
  if (ratios.size() < 2) return "";
  std::sort(ratios.begin(), ratios.end());
  return Fmt("%.2f", ratios.front()) + Fmt("-%.2f", ratios.back());
}

// ------------------------------------------------------------- the table

struct Row {
  std::string what, value, floor, ratio;
  std::string linkFloor{}, linkRatio{};  // connected rows only
  std::string rate{};                  // connected rows: exchanges a second
  std::string pace{};                  // connected rows: the floor at the row's own pace, the ratio and the
                                     // wake-ups beside the floor's
  std::string ui{};                    // CPU rows: the user-interface thread's wake-ups and paints a second;
                                     // connected rows also its timers' handlers' CPU time a second
  std::string goal{};                  // the row's goal, where one is set
  std::string spread{};  // rows taken in turn with the floor: the lowest and highest window's ratio
};
std::vector<Row> g_rows;

std::string Fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// A connected figure is also set beside the floor plus a bare exchange a
// millisecond: the least the link's pace (an exchange per round trip, a
// millisecond at the shortest) costs on this machine whatever the program
// does around it.
// With the floor beside the row (marked *), the floor columns are its
// medians over the row's windows and each ratio the median of the
// windows' ratios.
void AddCpuRow(const std::string& what, double share, double floor, double exchange = -1) {
  g_lastToFloor = -1;
  Row r{what, Fmt("%.2f %%", share * 100), Fmt("%.2f %%", floor * 100), floor > 0 ? Fmt("%.2f x", share / floor) : "-",
        "", ""};
  if (exchange >= 0) {
    r.linkFloor = Fmt("%.2f %%", (floor + exchange) * 100);
    r.linkRatio = Fmt("%.2f x", share / (floor + exchange));
  }
  if (g_beside.valid) {
    std::vector<double> f, x, toFloor, toLink;
    for (int w = 0; w < kCpuWindows; ++w) {
      const BesideFloor& b = g_beside;
      f.push_back(b.floor[w]);
      x.push_back(b.floor[w] + b.exchange[w]);
      if (b.floor[w] > 0) toFloor.push_back(b.share[w] / b.floor[w]);
      if (b.floor[w] + b.exchange[w] > 0) toLink.push_back(b.share[w] / (b.floor[w] + b.exchange[w]));
    }
    r.floor = Fmt("%.2f %%*", MedianOf(f) * 100);
    r.ratio = toFloor.empty() ? "-" : Fmt("%.2f x", MedianOf(toFloor));
    g_lastToFloor = toFloor.empty() ? -1 : MedianOf(toFloor);
    r.spread = Spread(toFloor);
    PrintBesideWindows();
    if (exchange >= 0) {
      r.linkFloor = Fmt("%.2f %%*", MedianOf(x) * 100);
      r.linkRatio = toLink.empty() ? "-" : Fmt("%.2f x", MedianOf(toLink));
    }
  }
  if (g_lastUiShare > 0) r.ui = Fmt("%.0f", g_lastUiWakeups) + Fmt(" / %.0f", g_lastOtherWakeups) + Fmt(" / %.1f", g_lastPaints);
  g_rows.push_back(r);
  const std::string instructions = g_lastUiMinstr >= 0 ? Fmt(", %.2f M instructions/s", g_lastUiMinstr) : "";
  std::fprintf(stderr,
               "  %s: %.2f %% (whole span %.2f %%; user-interface thread %.2f %%%s, %.0f wake-ups/s, %.0f reads/s, "
               "%.0f writes/s, %.1f paints/s, %.1f layouts/s)\n",
               what.c_str(), share * 100, g_lastWholeSpanShare * 100, g_lastUiShare * 100, instructions.c_str(),
               g_lastUiWakeups, g_lastUiReads, g_lastUiWrites, g_lastPaints, g_lastLayouts);
}

// Wake-ups a second of the bare event loop with the frame's timers (all
// threads), set by the floor's row; under callgrind at the loop's own pace
// (its span's wake-ups scaled by the 20 ms ticks due over those held: a
// host that leaves the process little falls it behind its timers too).
double g_floorWakeups = 0;
// Of them the user-interface thread's own: the instruction floor is the
// bare loop's instructions a wake-up times these, not times every thread's
// (the program's USB event thread wakes too, at no cost of the loop's).
double g_floorUiWakeups = 0;
// Ticks of the floor's 20 ms and 30 ms timers, and the bare loop's
// instructions over its span under callgrind (0 without).
unsigned long g_floorTicks = 0, g_floorTicks30 = 0;
double g_floorLoopSpanInstructions = 0;
// The bare loop's instructions a tick of its timer of `ms` (20 or 30: the
// frames' link timers), 0 before the floor's span.
double FloorLoopInstructionsPerTick(double ms) {
  const unsigned long ticks = ms > 25 ? g_floorTicks30 : g_floorTicks;
  return ticks > 0 ? g_floorLoopSpanInstructions / static_cast<double>(ticks) : 0;
}

// A connected row beside the floor at its own pace: the floor plus as many
// bare exchanges as the drive saw a second. What is left above it is the
// program's own work around each exchange. Also the row's wake-ups (all
// threads) over the floor's: on a machine where a wake-up is costly that
// ratio sets the CPU ratio, whatever the work in each.
// The ratios to the floor at its own pace of the connected idle rows of
// each link, for the summary rows (median and worst).
std::map<std::string, std::vector<double>> g_paceRatios;

// Wake-ups a second of a connected row's threads (the kernel's counts of
// their sleeps that something ended, which load does not move) beside the
// floor's at the row's pace: the bare loop's, a bare exchange's times the
// row's exchanges, and beside an Ethernet row the floor's rediscoveries.
void AddWakeupRow(const std::string& what, double exchangesPerSecond) {
  if (!g_beside.valid) return;
  std::vector<double> floors;
  for (int w = 0; w < kCpuWindows; ++w)
    floors.push_back(g_beside.loopWakes[w] + g_beside.exchangeWakes[w] * exchangesPerSecond +
                     g_beside.otherWakes[w]);
  const double floorWakes = MedianOf(floors);
  const double own = g_lastUiWakeups + g_lastOtherWakeups;
  std::vector<double> threads = g_lastThreadWakeups;
  std::sort(threads.rbegin(), threads.rend());
  std::string each = Fmt("UI %.0f", g_lastUiWakeups);
  for (double t : threads) each += Fmt(" / %.0f", t);
  Row r{"wake-ups/s: " + what, Fmt("%.0f", own), Fmt("%.0f", floorWakes),
        floorWakes > 0 ? Fmt("%.2f x", own / floorWakes) : "-", "", ""};
  r.ui = each;
  r.pace = Fmt("floor: loop %.0f", MedianOf(std::vector<double>(g_beside.loopWakes, g_beside.loopWakes + kCpuWindows))) +
           Fmt(", %.2f an exchange", MedianOf(std::vector<double>(g_beside.exchangeWakes,
                                                                  g_beside.exchangeWakes + kCpuWindows))) +
           Fmt(", other %.0f", MedianOf(std::vector<double>(g_beside.otherWakes, g_beside.otherWakes + kCpuWindows)));
  r.goal = "<= floor";
  g_rows.push_back(r);
}

// The program's instructions a second over the last span at its frame's
// own pace: the span's work scaled by the frame's ticks it should have held
// over those it held (the floor's bare loop keeps its pace under
// callgrind); -1 outside callgrind.
double SpanInstructionsPerSecond() {
  const SpanInstructions& n = g_lastInstructions;
  if (!n.valid || n.wall <= 0) return -1;
  const double pace = n.frameTicks > 0 ? n.frameTicksDue / n.frameTicks : 1;
  return (n.ui + n.link + n.discovery) / n.wall * pace;
}

// Under callgrind: the user-interface thread's instructions a frame tick
// (its link timer's firings in the span, counted from the dump's calls)
// beside the bare loop's a tick of its timer of the same interval, the link
// thread's an exchange beside a bare exchange's, and the program's a
// second beside the floor's at the row's pace (the bare loop's
// instructions a wake-up times its own thread's wake-ups, and as many bare
// exchanges as the row's, each as the floor process paces them). A frame tick and not a wake-up: how many
// wake-ups carry the same ticks follows the scheduling (a timer that
// comes late finds another due and both run in one wake-up), so the
// figure a wake-up moved by several per cent from run to run; the ticks
// the span held are the program's own.
void AddInstructionRow(const std::string& what, double exchangesPerSecond) {
  const SpanInstructions& n = g_lastInstructions;
  if (!n.valid || n.wall <= 0 || n.frameTicks <= 0 || exchangesPerSecond <= 0) return;
  const double perTick = n.ui / n.frameTicks;
  const double floorPerTick = FloorLoopInstructionsPerTick(n.frameMs);
  const double perExchange = n.link / (exchangesPerSecond * n.wall);
  const double pace = n.frameTicksDue / n.frameTicks;
  const double perSecond = SpanInstructionsPerSecond();
  const double exchangeEach = PacedExchangeInstructions(exchangesPerSecond * pace);
  const double floorPerSecond =
      g_floorLoopInstructions * g_floorUiWakeups + exchangeEach * exchangesPerSecond * pace;
  std::fprintf(stderr, "    user-interface thread: %.1f k a wake-up (%.0f wake-ups/s), %.1f k a frame tick\n",
               g_lastUiWakeups > 0 ? n.ui / (g_lastUiWakeups * n.wall) / 1e3 : 0, g_lastUiWakeups, perTick / 1e3);
  Row r{"instructions: " + what, Fmt("%.2f M/s", perSecond / 1e6), Fmt("%.2f M/s", floorPerSecond / 1e6),
        floorPerSecond > 0 ? Fmt("%.2f x", perSecond / floorPerSecond) : "-", "", ""};
  r.ui = Fmt("UI %.1f k a frame tick", perTick / 1e3) +
         Fmt(" (%.2f x)", floorPerTick > 0 ? perTick / floorPerTick : 0) +
         Fmt(", link %.1f k an exchange", perExchange / 1e3);
  r.pace = Fmt("floor: loop %.1f k a tick", floorPerTick / 1e3) +
           Fmt(", exchange %.2f k", exchangeEach / 1e3) +
           Fmt("; a second at the frame's pace (%.0f", n.frameTicks) + Fmt(" of its %.0f ticks held)", n.frameTicksDue);
  r.goal = "UI <= 1.6 x, whole <= 2.3 x";
  g_rows.push_back(r);
}

void AddPaceFloor(Row& r, double floor, double exchange, double exchangesPerSecond, double share,
                  const std::string& link = "") {
  if (exchange < 0 || exchangesPerSecond <= 0) return;
  g_lastExchangePace = exchangesPerSecond;
  double atPace = floor + exchange * exchangesPerSecond / 1000.0;
  double ratio = share / atPace;
  const double fixedRatio = ratio;
  std::string spread;
  if (g_beside.valid) {
    // The floor and the exchange of each window at the row's pace.
    std::vector<double> paces, ratios;
    for (int w = 0; w < kCpuWindows; ++w) {
      const double p = g_beside.floor[w] + g_beside.exchange[w] * exchangesPerSecond / 1000.0;
      paces.push_back(p);
      if (p > 0) ratios.push_back(g_beside.share[w] / p);
    }
    atPace = MedianOf(paces);
    ratio = ratios.empty() ? share / atPace : MedianOf(ratios);
    spread = Spread(ratios);
    std::fprintf(stderr, "    at its pace: %.2f x beside it, %.2f x against the start's floor\n", ratio, fixedRatio);
  }
  r.pace = Fmt(g_beside.valid ? "%.2f %%*" : "%.2f %%", atPace * 100) + Fmt(" %.2f x", ratio);
  if (!spread.empty()) r.pace += " (" + spread + ")";
  if (g_floorWakeups > 0) r.pace += Fmt(" %.1f x wake", (g_lastUiWakeups + g_lastOtherWakeups) / g_floorWakeups);
  if (!link.empty()) {
    g_paceRatios[link].push_back(ratio);
    r.goal = "pace <= 1.5 x median, 2 x worst";
  }
  AddWakeupRow(r.what, exchangesPerSecond);
  AddInstructionRow(r.what, exchangesPerSecond);
}

// Median and worst of a link's connected idle rows against the floor at
// their own pace.
void AddPaceSummary(const std::string& link) {
  std::vector<double> v = g_paceRatios[link];
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  g_rows.push_back({"connected idle " + link + ": median over the floor at its pace", Fmt("%.2f x", v[v.size() / 2]),
                    "", "", "", "", "", "", "", "<= 1.5 x"});
  g_rows.push_back({"connected idle " + link + ": worst over the floor at its pace", Fmt("%.2f x", v.back()), "", "",
                    "", "", "", "", "", "<= 2 x"});
}

void PrintTable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::printf("\nwindow system: %s%s%s\n", platform ? platform : "default",
              std::getenv("DISPLAY") && platform && std::strcmp(platform, "xcb") == 0 ? ", display " : "",
              std::getenv("DISPLAY") && platform && std::strcmp(platform, "xcb") == 0 ? std::getenv("DISPLAY") : "");
  std::printf("\n%-52s %11s %9s %9s %11s %16s %9s %18s %34s %40s  %s\n", "figure", "value", "floor", "ratio",
              "spread", "floor+exchange", "ratio", "exchanges/s", "wake-ups UI/other/paints/timer work",
              "floor at its pace, ratio (spread)", "goal");
  for (const Row& r : g_rows)
    std::printf("%-52s %11s %9s %9s %11s %16s %9s %18s %34s %40s  %s\n", r.what.c_str(), r.value.c_str(),
                r.floor.c_str(), r.ratio.c_str(), r.spread.c_str(), r.linkFloor.c_str(), r.linkRatio.c_str(),
                r.rate.c_str(), r.ui.c_str(), r.pace.c_str(), r.goal.c_str());
  if (g_floorProcess.to)
    std::printf("* floor measured in turn with the row: the bare loop and bare exchanges at the link's pace in a "
                "second process, a window of it before each of the row's %d windows; the ratios are the medians of "
                "the windows' ratios, the spread their lowest and highest (FVS_BENCH_FIXED_FLOOR=1: the start's "
                "floor for every row); beside an Ethernet row the floor also runs the drive discovery the program "
                "starts every 500 ms while connected\n",
                kCpuWindows);
}

// ------------------------------------------------------------- the program

int BenchBox(const UnicodeString& text, const UnicodeString&, unsigned) {
  std::fprintf(stderr, "  message box: %ls\n", text.c_str());
  return IDOK;
}

NetAdapter LoopAdapter() {
  NetAdapter a;
  a.name = "lo";
  a.index = 1;
  a.address = IpMake(127, 0, 0, 3);
  a.prefixLength = 8;
  a.netmask = NetMaskFromPrefix(8);
  const uint8_t mac[6] = {0x02, 0, 0, 0, 0, 0x5A};
  std::memcpy(a.mac, mac, 6);
  a.up = a.running = true;
  return a;
}

TFormMain* StartMainForm(uint8_t deviceType, const UnicodeString& commandLine) {
  LoadSettings();
  Settings.DeviceType = deviceType;
  Settings.DriveOptions = static_cast<uint8_t>((Settings.DriveOptions & ~OPT_MODEL_MASK) | (2u << 3));
  Settings.UiLanguage = 1;
  SaveSettings();
  _VxCm.CommandLine = commandLine;
  UiTest::ModalAnswerer splash([](TForm& f) { f.ModalResult = mrOk; });
  auto* form = new TFormMain(Application);
  form->DoCreate();
  form->Show();
  UiTest::ProcessMessages();
  return form;
}

void CloseMainForm(TFormMain* form) {
  if (VC2FrameMain && VC2FrameMain->BitBtn_disconnect->Enabled()) UiTest::Click(VC2FrameMain->BitBtn_disconnect);
  UiTest::ProcessMessagesFor(300);
  delete form;
  UiTest::ProcessMessages();
  NetWaitDiscoveries(10000);
  PrcsVx::WaitIdle(10000);
}

// ------------------------------------------------------------- tick cost

// The running timers of a component tree (the form and all it owns).
void RunningTimers(TComponent* c, std::vector<TTimer*>& out) {
  if (auto* t = dynamic_cast<TTimer*>(c); t && t->Enabled() && t->Interval() > 0 && t->OnTimer) out.push_back(t);
  for (int i = 0; i < c->ComponentCount(); ++i) RunningTimers(c->Components[i], out);
}

std::string ClassName(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && d ? d : t.name();
  std::free(d);
  return name;
}

double ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

// What each running timer's handler costs a tick, called back to back on
// this thread (CPU time, the least of five rounds: what the handler does,
// without the wake-up around it and little of the machine's load), and
// what that makes a second at its interval. Printed, not tabled: a
// profiler's aid to find the page or frame work an idle tick repeats.
void PrintTickCosts(TComponent* root, const std::string& what) {
  std::vector<TTimer*> timers;
  RunningTimers(root, timers);
  double perSecond = 0;
  std::string line;
  for (TTimer* t : timers) {
    constexpr int kCalls = 200;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
      const double c0 = ThreadCpuUs();
      for (int i = 0; i < kCalls; ++i) t->OnTimer(t);
      best = std::min(best, (ThreadCpuUs() - c0) / kCalls);
    }
    perSecond += best * 1000.0 / t->Interval();
    TComponent* owner = t->Owner();
    char b[200];
    std::snprintf(b, sizeof b, "  %s %u ms: %.2f us", owner ? ClassName(typeid(*owner)).c_str() : "?", t->Interval(),
                  best);
    line += b;
  }
  std::fprintf(stderr, "  ticks %s: %.0f us/s;%s\n", what.c_str(), perSecond, line.c_str());
  g_lastTickUsPerSecond = perSecond;
}

// The built pages of the frame's tree, in tree order. Pages, not tree
// nodes: a page may rebuild part of the tree when it is shown.
std::vector<const PageNode*> BuiltPages() {
#define BENCH_STUB(unit) &unit::PageLoad,
  static const PageLoadFn kStubs[] = {VC2_PAGE_STUBS(BENCH_STUB) nullptr};
  std::vector<const PageNode*> v;
  for (TTreeNode* n = VC2FrameMain->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext()) {
    const auto* page = static_cast<const PageNode*>(n->GetData());
    if (!page || !page->PageLoad || std::find(v.begin(), v.end(), page) != v.end()) continue;
    if (std::find(std::begin(kStubs), std::end(kStubs), page->PageLoad) == std::end(kStubs)) v.push_back(page);
  }
  return v;
}

TTreeNode* NodeOfPage(const PageNode* page) {
  for (TTreeNode* n = VC2FrameMain->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext())
    if (n->GetData() == page) return n;
  return nullptr;
}

bool NormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }

// Connected on each built page; returns the connect time in ms.
constexpr uint32_t kUsbFrameMs = 1;

// The oscilloscope opened from the frame's button with its default four
// channels, the fastest time base, a rolling capture started from its Start
// button; the simulated drive streams ten samples a reply (about ten
// thousand a second at the link's pace). The whole program's share, and of
// it the user-interface thread (chart and window) and the link threads.
void MeasureScope(TSimVc2Drive& sim, const char* transport, double seconds, double floor) {
  sim.SetScopeRingSize(4096);
  sim.SetScopeSamplesPerReply(10);
  sim.SetScopeSampleFn([](uint32_t pos, int32_t v[4]) {
    for (int c = 0; c < 4; ++c) v[c] = static_cast<int32_t>(1000 * std::sin(pos * 0.01 + c));
  });
  UiTest::Click(VC2FrameMain->BitBtn_oscx);
  if (!Form_Oscx || !PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); })) {
    std::fprintf(stderr, "  %s: the oscilloscope did not open ready\n", transport);
    OscxCloseWindow();
    return;
  }
  Form_Oscx->ComboBox_time_cmp->UserSelect(0);
  UiTest::Click(Form_Oscx->BitBtn_cmp_start);
  if (!PumpUntil([] { return Form_Oscx->Chart->TimeView->SampleCount() > 2000; })) {
    std::fprintf(stderr, "  %s: no samples reach the chart\n", transport);
  } else {
    const Dgrmx& view = *Form_Oscx->Chart->TimeView;
    uint32_t frames0 = 0, builds0 = 0;
    const double share = CpuShareWhileRunning(seconds, [&] {
      frames0 = view.FramesDrawn();
      builds0 = view.BackgroundBuilds();
    });
    const double ui = g_lastUiShare;
    AddCpuRow(std::string("CPU oscilloscope 4 ch, fastest time base, ") + transport, share, floor);
    g_rows.push_back({"  of it the user-interface thread (chart, window)", Fmt("%.2f %%", ui * 100), "", "", "", ""});
    g_rows.push_back({"  of it the link threads", Fmt("%.2f %%", (share - ui) * 100), "", "", "", ""});
    g_rows.push_back({"  paint events a chart frame", Fmt("%.2f", g_lastPaints * seconds / std::max<double>(1, view.FramesDrawn() - frames0)),
                      "", "", "", "", "", "", "", "1 (the chart), + a changed indicator's own"});
    // Goal: no more frames than the screen shows, and the background drawn
    // again only when the scale moves.
    g_rows.push_back(
        {"  chart frames a second", Fmt("%.1f", (view.FramesDrawn() - frames0) / seconds), "", "", "", ""});
    // The user-interface thread's time a frame: comparable between runs
    // whose frame rates differ (a loaded machine feeds fewer samples).
    if (view.FramesDrawn() > frames0)
      g_rows.push_back({"  user-interface thread a frame (CPU)",
                        Fmt("%.2f ms", ui * seconds * 1000 / (view.FramesDrawn() - frames0)), "", "", "", ""});
    g_rows.push_back({"  of them with the background drawn again",
                      Fmt("%.1f", (view.BackgroundBuilds() - builds0) / seconds), "", "", "", ""});
    // While the time view fills (40001 samples, four seconds at ten
    // thousand a second) its time axis grows with every frame, and so the
    // background is drawn each time; once full, the capture runs on with
    // the axes standing.
    if (PumpUntil([&view] { return view.SampleCount() >= view.Capacity - 1; }, 60000)) {
      uint32_t frames1 = 0, builds1 = 0;
      // Which controls the paint events a frame go to (stderr).
      UiTest::PaintCounter byControl;
      const uint64_t byControl0 = MonotonicMs();
      const double full = CpuShareWhileRunning(seconds, [&] {
        frames1 = view.FramesDrawn();
        builds1 = view.BackgroundBuilds();
      });
      const double fullUi = g_lastUiShare;
      {
        const double span = std::max<uint64_t>(1, MonotonicMs() - byControl0) / 1000.0;
        const TForm_Oscx& o = *Form_Oscx;
        std::fprintf(stderr,
                     "    paints a second: chart %.1f, reply-length bar %.1f, run state %.1f, trigger state %.1f, "
                     "status panel %.1f, whole window %.1f, all %.1f\n",
                     byControl.PaintsOf(view.Image) / span, byControl.PaintsOf(o.Image_buf_cmp) / span,
                     byControl.PaintsOf(o.Image_stato_cmp) / span, byControl.PaintsOf(o.Image_trigger_state) / span,
                     byControl.PaintsOf(o.PanelOscxStb) / span, byControl.PaintsOf(Form_Oscx) / span,
                     byControl.Paints() / span);
      }
      AddCpuRow(std::string("CPU oscilloscope as above, time view full, ") + transport, full, floor);
      g_rows.push_back({"  of it the user-interface thread (chart, window)", Fmt("%.2f %%", fullUi * 100), "", "", "",
                        "", "", "", "", "<= 10 %"});
      g_rows.push_back({"  of it the link threads", Fmt("%.2f %%", (full - fullUi) * 100), "", "", "", ""});
      g_rows.push_back({"  chart frames a second", Fmt("%.1f", (view.FramesDrawn() - frames1) / seconds), "", "", "",
                        "", "", "", "", "<= the screen's 60"});
      g_rows.push_back({"  paint events a chart frame",
                        Fmt("%.2f", g_lastPaints * seconds / std::max<double>(1, view.FramesDrawn() - frames1)), "",
                        "", "", "", "", "", "", "1 (the chart), + a changed indicator's own"});
      // Floor of a frame: the chart's bare redraw (the same view, its
      // samples as they stand, no window events, no link).
      const uint32_t framesFull = view.FramesDrawn() - frames1;
      const double fullMinstr = g_lastUiMinstr;
      ThreadInstructions bareInstructions;
      const double i0 = bareInstructions.Count();
      const double c0 = CpuSeconds(RUSAGE_THREAD);
      constexpr int kBare = 100;
      for (int k = 0; k < kBare; ++k) Form_Oscx->Chart->TimeView->Redraw();
      const double bareMs = (CpuSeconds(RUSAGE_THREAD) - c0) * 1000 / kBare;
      const double bareMinstr = i0 < 0 ? -1 : (bareInstructions.Count() - i0) / kBare / 1e6;
      if (framesFull > 0) {
        const double frameMs = fullUi * seconds * 1000 / framesFull;
        g_rows.push_back({"  user-interface thread a frame (CPU) / bare redraw", Fmt("%.2f ms", frameMs),
                          Fmt("%.2f ms", bareMs), Fmt("%.2f x", frameMs / bareMs), "", "", "", "", "", "<= 1.5 x"});
        // For comparison only (the goal stays against the bare redraw):
        // what a frame cannot leave out. The same redraw with the chart's
        // control painted each time (a frame paints its plot, nearly all
        // of it); and the bare redraw at the frame's pace, a 20 ms sleep
        // before each, its own CPU time alone: the caches and the virtual
        // processor as cold as a frame finds them after its wake-up.
        const double p0 = CpuSeconds(RUSAGE_THREAD);
        for (int k = 0; k < kBare; ++k) {
          Form_Oscx->Chart->TimeView->Redraw();
          view.Image->Repaint();
        }
        const double paintedMs = (CpuSeconds(RUSAGE_THREAD) - p0) * 1000 / kBare;
        constexpr int kPaced = 50;
        double pacedSeconds = 0;
        for (int k = 0; k < kPaced; ++k) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          timespec a{}, b{};
          clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
          Form_Oscx->Chart->TimeView->Redraw();
          clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
          pacedSeconds += static_cast<double>(b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9;
        }
        const double pacedMs = pacedSeconds * 1000 / kPaced;
        UiTest::ProcessMessages();  // the check the paints above left queued
        g_rows.push_back({"  for comparison: bare redraw with the chart painted", Fmt("%.2f ms", frameMs),
                          Fmt("%.2f ms", paintedMs), Fmt("%.2f x", frameMs / paintedMs), "", ""});
        g_rows.push_back({"  for comparison: bare redraw at the frame's pace", Fmt("%.2f ms", frameMs),
                          Fmt("%.2f ms", pacedMs), Fmt("%.2f x", frameMs / pacedMs), "", ""});
        // The same in instructions, which the machine's load does not
        // change: a frame's own work beside the redraw's, where the CPU
        // time also holds what a busy machine's cold caches and
        // preemptions add to a frame after each sleep (the bare loop
        // keeps them warm).
        if (fullMinstr >= 0 && bareMinstr > 0) {
          const double frameMinstr = fullMinstr * seconds / framesFull;
          g_rows.push_back({"  user-interface thread a frame (instructions) / bare redraw",
                            Fmt("%.2f M", frameMinstr), Fmt("%.2f M", bareMinstr),
                            Fmt("%.2f x", frameMinstr / bareMinstr), "", ""});
        }
      }
      g_rows.push_back({"  of them with the background drawn again",
                        Fmt("%.1f", (view.BackgroundBuilds() - builds1) / seconds), "", "", "", "", "", "", "",
                        "0 while the scales stand"});
    }
  }
  UiTest::Click(Form_Oscx->BitBtn_cmp_stop);
  OscxCloseWindow();
  UiTest::ProcessMessages();
}

// A write queued at a random moment of an idle link (resting or not), from
// the queue to the simulated drive: median and 99th percentile of 200, on
// the page the frame shows first. The write is the frame's own (DrvSendVar
// of a dictionary variable, its value unchanged).
void MeasureWriteLatency(TSimVc2Drive& sim, const char* transport) {
  std::atomic<unsigned> writes{0};
  std::atomic<uint64_t> arrivedUs{0};
  sim.SetReplyHook([&](const SimVc2Message& r, std::vector<std::vector<uint8_t>>&) {
    if (r.command != CMD_WRITE_VAR) return;
    arrivedUs.store(MonotonicUs());
    writes.fetch_add(1);
  });
  // A variable whose write goes on the wire (keys of our own never do).
  const uint8_t* field = nullptr;
  const DictContext& ctx = DictActive();
  for (int i = 0; !field && i < 400; ++i) {
    const VarDescriptor* d = DevRow(ctx.table, i);
    if (!d) break;
    const uint8_t* a = d->key[0] ? DevVarData(ctx, *d, 2) : nullptr;
    if (!a) continue;
    const unsigned n = writes.load();
    DrvSendVar(a);
    if (PumpUntil([&] { return writes.load() > n; }, 300)) field = a;
  }
  if (!field) {
    std::fprintf(stderr, "  %s: no variable to write\n", transport);
    sim.SetReplyHook(nullptr);
    return;
  }
  std::vector<double> ms;
  unsigned seed = 12345;
  for (int k = 0; k < 200; ++k) {
    seed = seed * 1103515245u + 12345u;
    UiTest::ProcessMessagesFor(5 + (seed >> 16) % 25);  // lands anywhere in a rest or an exchange
    const unsigned n = writes.load();
    const uint64_t t0 = MonotonicUs();
    DrvSendVar(field);
    if (!PumpUntil([&] { return writes.load() > n; }, 2000)) continue;
    ms.push_back((arrivedUs.load() - t0) / 1000.0);
  }
  sim.SetReplyHook(nullptr);
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  g_rows.push_back({std::string("queued write to the drive, median (goal 2 ms), ") + transport, Fmt("%.2f ms", median),
                    "", "", "", ""});
  g_rows.push_back({std::string("queued write to the drive, p99 (goal 5 ms), ") + transport, Fmt("%.2f ms", p99), "",
                    "", "", ""});
  std::fprintf(stderr, "  %s: queued write median %.2f ms, p99 %.2f ms (%zu)\n", transport, median, p99, ms.size());
}

// Which requests the drive saw in the span just measured, a second each
// by command code (stderr): where the exchanges of an idle program come
// from, beside the keep-alive (code 0).
// What the drive saw while idle, grouped into events: the messages of one
// datagram (Ethernet) or a run less than 3 ms apart (USB, one message an
// exchange). Each event named by its messages (command, block offset, list
// length; the keep-alive that ends every datagram left out unless alone),
// and the gaps between events, on stderr: whether the reads of the frame
// and the page fall on the same frame ticks and where the keep-alives go.
void PrintExchangeEvents(const TSimVc2Drive& sim, uint64_t fromUs, double seconds) {
  struct Event {
    int64_t ms = 0;
    std::string name;
    int sequence = -1;
  };
  std::vector<Event> events;
  int64_t last = -1000;
  for (const SimVc2Message& m : sim.Received()) {
    if (m.ms < static_cast<int64_t>(fromUs / 1000)) continue;
    const bool eth = m.transport != SimTransport::Usb;
    const bool same = !events.empty() && (eth ? events.back().sequence == m.sequence : m.ms - last < 3);
    if (!same) events.push_back({m.ms, "", eth ? m.sequence : -1});
    last = m.ms;
    std::string token = Fmt("%.0f", m.command);
    if (m.command == CMD_READ_BLOCK && m.bytes.size() >= 4)
      token += Fmt("@%.0f", static_cast<double>(m.bytes[2] | m.bytes[3] << 8));
    if (m.command == CMD_READ_LIST) token += Fmt("#%.0f", static_cast<double>(m.bytes.size()));
    if (eth && m.command == CMD_POLL && !events.back().name.empty()) continue;
    events.back().name += (events.back().name.empty() ? "" : " ") + token;
  }
  std::map<std::string, unsigned> kinds;
  std::map<int64_t, unsigned> gaps;  // ms from the event before, 5 ms bins
  for (std::size_t i = 0; i < events.size(); ++i) {
    ++kinds[events[i].name];
    if (i > 0) ++gaps[std::min<int64_t>((events[i].ms - events[i - 1].ms) / 5 * 5, 60)];
  }
  std::string text = Fmt(" %.1f a second;", events.size() / seconds);
  for (const auto& [name, n] : kinds) text += " [" + name + "]:" + Fmt("%.1f", n / seconds);
  text += "; gaps (ms, 5 ms bins):";
  for (const auto& [gap, n] : gaps)
    text += Fmt(" %.0f:", static_cast<double>(gap)) + Fmt("%.0f", static_cast<double>(n));
  std::fprintf(stderr, "    exchange events:%s\n", text.c_str());
}

void PrintRequestMix(const TSimVc2Drive& sim, uint64_t fromUs, double seconds) {
  unsigned count[256] = {};
  std::map<std::size_t, unsigned> lists;  // read lists by length: which list it is
  std::map<uint32_t, unsigned> blocks;  // block reads by offset and count
  for (const SimVc2Message& m : sim.Received()) {
    if (m.ms < static_cast<int64_t>(fromUs / 1000)) continue;
    ++count[m.command];
    if (m.command == CMD_READ_LIST) ++lists[m.bytes.size()];
    if (m.command == CMD_READ_BLOCK && m.bytes.size() >= 6)
      ++blocks[(static_cast<uint32_t>(m.bytes[2] | m.bytes[3] << 8) << 16) | (m.bytes[4] | m.bytes[5] << 8)];
  }
  std::string mix;
  for (int c = 0; c < 256; ++c)
    if (count[c]) mix += Fmt(" %.0f:", c) + Fmt("%.1f", count[c] / seconds);
  if (!lists.empty()) mix += "; read lists by length:";
  for (const auto& [length, n] : lists) mix += Fmt(" %.0f:", static_cast<double>(length)) + Fmt("%.1f", n / seconds);
  if (!blocks.empty()) mix += "; block reads (offset+count):";
  for (const auto& [at, n] : blocks)
    mix += Fmt(" %.0f", static_cast<double>(at >> 16)) + Fmt("+%.0f:", static_cast<double>(at & 0xFFFF)) +
           Fmt("%.1f", n / seconds);
  std::fprintf(stderr, "    requests a second by command:%s\n", mix.c_str());
  PrintExchangeEvents(sim, fromUs, seconds);
}

// With `makersKeys` only the frame with its first page and the pages of
// kMakersKeysPages are measured, and no connect, write or oscilloscope row.
constexpr const char* kMakersKeysPages[] = {"Motor Data", "Speed Regulator", "Position loop", "Alarm Memory"};

// The idle pages' shares over USB under the drive's own control source:
// the control-word pages' and the other pages', for the row that sets them
// side by side.
struct PageShare {
  bool controlWord;
  double share;
};
std::vector<PageShare> g_pageShares;

// The control-word pages (bit tables of the bus's state words).
bool IsControlWordPage(const PageNode* page) {
  for (PageLoadFn f : {&Vc2frm_mdb_ctrl::PageLoad, &Vc2frm_PrfNet_Ctrl::PageLoad, &Vc2frm_PrfBus_Ctrl::PageLoad,
                       &Vc2frm_CanDS402_Ctrl::PageLoad, &Vc2frm_EIP_Ctrl::PageLoad})
    if (page->PageLoad == f) return true;
  return false;
}

// Whether FVS_BENCH_PAGES chooses a page by its caption (any of its texts
// apart by '|'; every page without it).
bool PageChosen(const std::string& caption) {
  const char* pages = std::getenv("FVS_BENCH_PAGES");
  if (!pages) return true;
  std::istringstream texts(pages);
  for (std::string text; std::getline(texts, text, '|');)
    if (!text.empty() && caption.find(text) != std::string::npos) return true;
  return false;
}

// The shown instance of a control-word page; null for any other page.
TVC2CtrlWordFrame* ControlWordPageShown(const PageNode* page) {
  struct Unit {
    PageLoadFn load;
    PageUnit& (*unit)();
  };
  for (const Unit& u : {Unit{&Vc2frm_mdb_ctrl::PageLoad, &Vc2frm_mdb_ctrl::Unit},
                        Unit{&Vc2frm_PrfNet_Ctrl::PageLoad, &Vc2frm_PrfNet_Ctrl::Unit},
                        Unit{&Vc2frm_PrfBus_Ctrl::PageLoad, &Vc2frm_PrfBus_Ctrl::Unit},
                        Unit{&Vc2frm_CanDS402_Ctrl::PageLoad, &Vc2frm_CanDS402_Ctrl::Unit},
                        Unit{&Vc2frm_EIP_Ctrl::PageLoad, &Vc2frm_EIP_Ctrl::Unit}})
    if (page->PageLoad == u.load) return PageInstance<TVC2CtrlWordFrame>(u.unit(), 0);
  return nullptr;
}

// What a changed word costs a control-word page, counted over a row's
// measured span: the words the drive changed (one at each poll), the rows
// drawn for each (of 16), the paints of the page for each and how many of
// those went outside the two tables and their value panels (none when only
// the changed controls are drawn), the part of the tables ever painted;
// and (set after the run's other pages) the user-interface thread's CPU
// time for each word beyond the median of the other pages of the run,
// which see the same moving drive.
struct WordRepaint {
  const BitTableImage* tables[2] = {};
  TControl* values[2] = {};
  TControl* page = nullptr;
  uint32_t rows0 = 0, copied0 = 0;
  unsigned polls0 = 0;
  uint64_t t0 = 0;
  double wordsPerSecond = 0;  // set by WordRepaintRow
};

WordRepaint WordRepaintStart(TVC2CtrlWordFrame* page, unsigned polls) {
  WordRepaint w;
  w.polls0 = polls;
  if (!page || page->Words->Words().size() < 2) return w;
  w.page = page;
  w.tables[0] = &page->Words->Words()[0].bits.Table();
  w.tables[1] = &page->Words->Words()[1].bits.Table();
  w.values[0] = page->Panel_control_word_dat;
  w.values[1] = page->Panel_status_word_dat;
  w.t0 = MonotonicMs();
  for (const BitTableImage* t : w.tables) {
    w.rows0 += t->RowsDrawn;
    w.copied0 += t->RowsCopied;
  }
  return w;
}

// The row (empty `what` when there is no page).
Row WordRepaintRow(const std::string& what, WordRepaint& w, const UiTest::PaintCounter& paints, unsigned polls) {
  if (!w.page) return {};
  const unsigned words = polls - w.polls0;
  uint32_t rows = 0, copied = 0;
  int inside = 0;
  double area = 0, whole = 0;
  for (int i = 0; i < 2; ++i) {
    rows += w.tables[i]->RowsDrawn;
    copied += w.tables[i]->RowsCopied;
    inside += paints.PaintsOf(w.tables[i]->Image()) + paints.PaintsOf(w.values[i]);
    for (const TRect& r : paints.PaintedRectsOf(w.tables[i]->Image()))
      area += static_cast<double>(r.Right - r.Left) * (r.Bottom - r.Top);
    whole += static_cast<double>(w.tables[i]->Image()->Width()) * w.tables[i]->Image()->Height();
  }
  rows -= w.rows0;
  copied -= w.copied0;
  if (words == 0) {
    std::fprintf(stderr, "    %s: no poll\n", what.c_str());
    return {};
  }
  const int page = paints.PaintsOf(w.page);
  const double perSecond = words / std::max(0.001, (MonotonicMs() - w.t0) / 1000.0);
  w.wordsPerSecond = perSecond;
  const std::string perWord =
      Fmt("%.1f of 16", static_cast<double>(rows) / words) + Fmt(" (%.1f copied)", static_cast<double>(copied) / words);
  Row r{"control-word page, a changed word: rows drawn, " + what, perWord, "", "", "", ""};
  r.rate = Fmt("%.0f words/s", perSecond);
  r.ui = Fmt("%.1f paints", page / static_cast<double>(words)) +
         Fmt(" in %.1f paintings", paints.PaintingsOf(w.page) / static_cast<double>(words)) +
         Fmt(", %.0f elsewhere", static_cast<double>(page - inside)) +
         Fmt(", %.0f %% of tables", whole > 0 ? area / whole * 100 : 0);
  r.goal = "0 elsewhere";
  std::fprintf(stderr,
               "    %s: %u words changed, %u rows shown (%u copied back), %d paints of the page (%d of the tables and "
               "values) in %d paintings of its window\n",
               what.c_str(), words, rows, copied, page, inside, paints.PaintingsOf(w.page));
  return r;
}

// A bus run: the drive under a control source (image 90), and only its
// control-word page with the two pages after it in the bus's folder.
struct BusRun {
  uint16_t source;
  const char* name;
  bool moving = false;  // the drive's values and state words change at every poll, as a running drive's do
  bool lowBits = false;  // moving words count the polls in the whole word (bit 0 flips at every poll)
  // Only the status word moves, counting its polls in its low bits; every
  // other value stays: what one changed word costs the page, beside
  // neighbours that see the same drive and have nothing to draw.
  bool statusOnly = false;
};

// The caption of a run's drive.
const char* Moving(bool moving, bool lowBits = false, bool statusOnly = false) {
  return !moving     ? ", still"
         : statusOnly ? ", status word alone counting in its low bits"
         : lowBits    ? ", values and words moving, words counting in their low bits"
                      : ", values and words moving";
}

// The drive's runs in turn: still, values and words moving (in their upper
// bits, in their low bits), the status word alone counting.
constexpr int kDriveKinds = 4;
void DriveKind(int kind, bool& moving, bool& lowBits, bool& statusOnly) {
  moving = kind > 0;
  lowBits = kind >= 2;
  statusOnly = kind == 3;
}

// A simulated drive of either line (TSimVc2Drive or TSimVc1) set to move
// as a run's kind says.
template <class Sim>
void SetDriveMotion(Sim& sim, bool moving, bool lowBits, bool statusOnly) {
  if (!moving) return;
  if (statusOnly) {
    sim.SetWordsMoveEveryPoll(true, SimWordCount::WholeWord, SimMovingWords::StatusOnly);
    return;
  }
  sim.SetValuesMoveEveryPoll(true);
  sim.SetWordsMoveEveryPoll(true, lowBits ? SimWordCount::WholeWord : SimWordCount::UpperBits);
}

// A run's control-word page (or another page, named by `page`) beside each
// of its neighbours, the other pages of the same run: the page's share
// over each neighbour's, the highest of those ratios in one row, so that a
// page is held to the cheapest neighbour rather than hidden behind the
// dearer of two.
// Each share comes with its ratio to the floor taken in turn with it (-1
// without the floor process): the pages, measured one after the other,
// are set side by side by those ratios, so that the host's load between
// two pages does not move the figure.
struct PageCost {
  double share = -1, toFloor = -1;
  double instructions = -1;  // a second, under callgrind (SpanInstructionsPerSecond)
};
void AddPageBesideEach(const std::string& what, PageCost words, const std::vector<PageCost>& others,
                       const std::string& page = "control-word page", double goal = 1.2) {
  if (words.share < 0 || others.empty()) return;
  // The neighbour the page stands highest against, by `of` (a cost of a
  // PageCost): its index, and the ratio.
  auto highest = [&](double PageCost::*of) {
    std::pair<std::size_t, double> h{0, -1};
    for (std::size_t i = 0; i < others.size(); ++i) {
      if (others[i].*of <= 0 || words.*of <= 0) return std::pair<std::size_t, double>{0, -1};
      const double ratio = words.*of / (others[i].*of);
      if (ratio > h.second) h = {i, ratio};
    }
    return h;
  };
  const std::string goalText = Fmt("%.1f x each", goal);
  const auto raw = highest(&PageCost::share);
  Row r{"CPU " + page + " / each neighbour, " + what, Fmt("%.2f %%", words.share * 100),
        Fmt("%.2f %%", others[raw.first].share * 100), raw.second > 0 ? Fmt("%.2f x", raw.second) : "-", "", ""};
  const auto paced = highest(&PageCost::toFloor);
  if (paced.second > 0) {
    // By their ratios to the floor in turn with each.
    r.ratio = Fmt("%.2f x", paced.second);
    r.pace = Fmt("page %.2f x floor", words.toFloor);
    for (const PageCost& o : others) r.pace += Fmt(", %.2f x", o.toFloor);
    r.spread = Fmt("raw %.2f x", raw.second);
  }
  r.goal = goalText;
  g_rows.push_back(r);
  // Under callgrind the same by the program's instructions a second.
  const auto counted = highest(&PageCost::instructions);
  if (counted.second <= 0) return;
  Row i{"instructions: " + page + " / each neighbour, " + what, Fmt("%.2f M/s", words.instructions / 1e6),
        Fmt("%.2f M/s", others[counted.first].instructions / 1e6), Fmt("%.2f x", counted.second), "", ""};
  i.pace = "neighbours";
  for (const PageCost& o : others) i.pace += Fmt(" %.2f M/s", o.instructions / 1e6);
  i.goal = goalText;
  g_rows.push_back(i);
}

void MeasureConnected(uint8_t deviceType, const char* transport, double seconds, double floor, double exchange,
                      double rttUs, bool makersKeys = false, const BusRun* bus = nullptr) {
  TSimVc2Drive sim;
  sim.SetStatusBit(9, 1, true);
  if (bus) sim.SetImageU16(90, bus->source);
  if (bus) SetDriveMotion(sim, bus->moving, bus->lowBits, bus->statusOnly);
  PageCost wordsCost;
  std::vector<PageCost> otherCosts;
  // The user-interface thread's shares of the run's pages, the words a
  // second the drive changed, the row of what a changed word draws.
  double wordsUi = 0, wordsPerSecond = 0;
  std::vector<double> othersUi;
  std::size_t repaintAt = ~std::size_t{0};
  bool started = deviceType == 1 ? sim.StartUsb() : sim.StartEthernet();
  if (!started) {
    std::fprintf(stderr, "  %s: the simulated drive did not start\n", transport);
    return;
  }
  if (deviceType == 2) {
    NetConfig().DiscoveryPort.store(sim.DiscoveryPort());
    NetConfig().DataPort.store(sim.DataPort());
  }
  struct FloorDiscovery {
    explicit FloorDiscovery(int port) { g_floorDiscoveryPort = port; }
    ~FloorDiscovery() { g_floorDiscoveryPort = 0; }
    FloorDiscovery(const FloorDiscovery&) = delete;
    FloorDiscovery& operator=(const FloorDiscovery&) = delete;
  } floorDiscovery(deviceType == 2 ? sim.DiscoveryPort() : 0);
  TFormMain* form = StartMainForm(deviceType, L"");
  TVC2FrameMain* f = VC2FrameMain;
  // Ethernet lists a discovered drive as "01-…".
  auto listed = [&] {
    return f->ComboBox_com->Items->GetCount() > 0 &&
           (deviceType == 1 || f->ComboBox_com->Items->Get(0).rfind(L"01-", 0) == 0);
  };
  if (!f || !PumpUntil(listed)) {
    std::fprintf(stderr, "  %s: no drive listed\n", transport);
    CloseMainForm(form);
    return;
  }
  f->ComboBox_com->ItemIndex = 0;
  sim.ClearLog();
  const uint64_t t0 = MonotonicUs();
  UiTest::Click(f->BitBtn_connect);
  if (!PumpUntil(NormalCom, 30000)) {
    std::fprintf(stderr, "  %s: no normal communication\n", transport);
    CloseMainForm(form);
    return;
  }
  const double connectMs = (MonotonicUs() - t0) / 1000.0;
  const std::size_t exchanges = sim.Received().size();
  if (!makersKeys && !bus)
    g_rows.push_back({std::string("connect + image read, ") + transport, Fmt("%.1f ms", connectMs),
                      Fmt("%.1f ms", exchanges * rttUs / 1000.0),
                      Fmt("%.2f x", connectMs / std::max(0.001, exchanges * rttUs / 1000.0)), "", ""});
  std::fprintf(stderr, "  %s: connected in %.1f ms, %zu requests\n", transport, connectMs, exchanges);

  if (deviceType == 1) sim.Drive().DelayReplies(kUsbFrameMs);
  // On loopback every request also wakes the simulated drive's thread, in
  // the program's own send: a cost a drive on the wire does not put on the
  // program. Shown once; then the drive listens by spinning.
  // Exchanges the drive saw: over USB each message is one, over Ethernet
  // each datagram (it ends with the keep-alive message).
  auto seen = [&] { return deviceType == 1 ? sim.ReceivedTotal() : sim.ReceivedCount(CMD_POLL); };
  // Over USB also the bare keep-alives among them (the rest is the frame's
  // and the page's own reads).
  auto rate = [&](unsigned x0, unsigned p0, uint64_t w0, double share) {
    const double s = static_cast<double>(MonotonicUs() - w0) / 1e6;
    PrintRequestMix(sim, w0, s);
    const double perSecond = (seen() - x0) / s;
    AddPaceFloor(g_rows.back(), floor, exchange, perSecond, share, transport);
    if (deviceType != 1) return Fmt("%.0f", perSecond);
    return Fmt("%.0f", perSecond) + Fmt(" (%.0f poll)", (sim.ReceivedCount(CMD_POLL) - p0) / s);
  };
  unsigned x0 = seen();
  unsigned p0 = sim.ReceivedCount(CMD_POLL);
  uint64_t w0 = MonotonicUs();
  if (!bus) {
    const double woken = CpuShareWhileRunning(seconds);
    AddCpuRow(std::string("CPU connected ") + transport + ", drive woken by each request", woken, floor, exchange);
    g_rows.back().rate = rate(x0, p0, w0, woken);
    PrintTickCosts(form, std::string(transport) + ", no page");
    g_rows.back().ui += Fmt(" / %.0f us/s", g_lastTickUsPerSecond);
  }
  sim.Drive().ListenBySpinning(true);
  if (!makersKeys && !bus) MeasureWriteLatency(sim, transport);
  if (!bus) g_paceRatios[transport].clear();  // the summary is of the pages
  // A bus run: the bus's control-word page and the two pages after it.
  std::vector<const PageNode*> busPages;
  if (bus) {
    for (const PageNode* page : BuiltPages()) {
      if (!busPages.empty() && busPages.size() < 3) busPages.push_back(page);
      if (busPages.empty() && IsControlWordPage(page)) busPages.push_back(page);
    }
    if (busPages.empty()) std::fprintf(stderr, "  %s, %s: no control-word page in the tree\n", transport, bus->name);
  }
  for (const PageNode* page : BuiltPages()) {
    TTreeNode* n = NodeOfPage(page);
    if (!n) continue;  // gone with a rebuilt part of the tree
    std::string caption = WideToUtf8(n->Text());
    if (bus && std::find(busPages.begin(), busPages.end(), page) == busPages.end()) continue;
    if (bus)
      caption = std::string(bus->name) + (bus->moving ? Moving(true, bus->lowBits, bus->statusOnly) : "") + ": " + caption;
    if (!PageChosen(caption)) continue;
    if (makersKeys && std::none_of(std::begin(kMakersKeysPages), std::end(kMakersKeysPages),
                                   [&](const char* c) { return caption == c; }))
      continue;
    const uint64_t s0 = MonotonicUs();
    UiTest::SelectTreeNode(f->TreeView_menu, n);
    UiTest::ProcessMessages();
    const double switchMs = (MonotonicUs() - s0) / 1000.0;
    if (deviceType == 1 && !bus)
      g_rows.push_back({"page switch: " + caption, Fmt("%.1f ms", switchMs), "", "", "", ""});
    if (std::getenv("FVS_BENCH_PROBE")) {
      UiTest::ProcessMessagesFor(500);
      for (int round = 0; round < 4; ++round) {
        sim.Drive().ListenBySpinning(round % 2 == 0);
        ProbeWindow(caption + (round % 2 == 0 ? ", drive spinning" : ", drive sleeping") + ", first", seconds);
        ProbeWindow(caption + (round % 2 == 0 ? ", drive spinning" : ", drive sleeping") + ", second", seconds);
      }
      sim.Drive().ListenBySpinning(true);
    }
    x0 = seen();
    p0 = sim.ReceivedCount(CMD_POLL);
    w0 = MonotonicUs();
    // With a moving drive what the control-word page draws, counted over
    // the measured span (after the page's first drawing).
    TVC2CtrlWordFrame* wordsPage = bus && bus->moving ? ControlWordPageShown(page) : nullptr;
    std::optional<UiTest::PaintCounter> paints;
    WordRepaint repaint;
    const double share = CpuShareWhileRunning(seconds, [&] {
      paints.emplace();
      repaint = WordRepaintStart(wordsPage, sim.ReceivedCount(CMD_POLL));
    });
    const Row repaintRow =
        wordsPage ? WordRepaintRow(std::string(transport) + ", " + bus->name, repaint, *paints,
                                   sim.ReceivedCount(CMD_POLL))
                  : Row{};
    if (wordsPage) wordsPerSecond = repaint.wordsPerSecond;
    AddCpuRow(std::string("CPU connected ") + transport + ": " + caption, share, floor, exchange);
    g_rows.back().rate = rate(x0, p0, w0, share);
    PrintTickCosts(form, std::string(transport) + ": " + caption);
    g_rows.back().ui += Fmt(" / %.0f us/s", g_lastTickUsPerSecond);
    if (deviceType == 1 && !makersKeys && !(bus && bus->moving))
      g_pageShares.push_back({IsControlWordPage(page), share});
    if (bus && IsControlWordPage(page)) {
      wordsCost = {share, g_lastToFloor, SpanInstructionsPerSecond()};
      wordsUi = g_lastUiShare;
      if (!repaintRow.what.empty()) {
        g_rows.push_back(repaintRow);
        repaintAt = g_rows.size() - 1;
      }
    } else if (bus) {
      otherCosts.push_back({share, g_lastToFloor, SpanInstructionsPerSecond()});
      othersUi.push_back(g_lastUiShare);
    }
  }
  if (repaintAt < g_rows.size() && !othersUi.empty() && wordsPerSecond > 0)
    g_rows[repaintAt].pace =
        Fmt("UI %.0f us a word", std::max(0.0, wordsUi - MedianOf(othersUi)) * 1e6 / wordsPerSecond);
  if (bus)
    AddPageBesideEach(std::string(transport) + ", " + bus->name + Moving(bus->moving, bus->lowBits, bus->statusOnly),
                      wordsCost, otherCosts);
  if (!bus) AddPaceSummary(transport);
  if (!makersKeys && !bus && !std::getenv("FVS_BENCH_NO_SCOPE")) MeasureScope(sim, transport, seconds, floor);
  CloseMainForm(form);
}

// The same against a drive whose maker's tables are in the data folder:
// every row's key counts as given, so the variables whose keys are our own
// (read by image offset above, a block read each) join the read lists. The
// built-in rows serve as the maker's, with their keys marked given.
void MeasureWithMakersKeys(uint8_t deviceType, const char* transport, double seconds, double floor, double exchange,
                           double rttUs) {
  std::vector<UserDictFile> files;
  for (const char* dir : {"vc2_main", "vc2_extra"}) {
    std::error_code ec;
    std::vector<std::filesystem::path> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(FVS_DATA_DIR) / "dict" / dir, ec))
      if (e.path().extension() == ".dict") names.push_back(e.path());
    std::sort(names.begin(), names.end());
    for (const auto& path : names) {
      std::ifstream in(path);
      std::string text, line;
      while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // A maker's row has no source (its keys are given) and no code name.
        std::string row, field, source;
        std::istringstream fields(line);
        while (std::getline(fields, field, '\t')) {
          if (field.rfind("src=", 0) == 0) {
            source = field;
            continue;
          }
          if (field.rfind("id=", 0) == 0) continue;
          row += (row.empty() ? "" : "\t") + field;
        }
        if (source.find("ours") != std::string::npos || source.find("inferred") != std::string::npos)
          text += row + "\n";
      }
      files.push_back({"dict/" + path.filename().string(), text});
    }
  }
  std::string error;
  uint32_t rows = 0;
  if (files.empty() || !DevApplyUserTables(files, error, rows)) {
    std::fprintf(stderr, "  %s: the maker's tables were refused: %s\n", transport, error.c_str());
    return;
  }
  std::fprintf(stderr, "  %s: %u rows with the maker's keys\n", transport, rows);
  MeasureConnected(deviceType, transport, seconds, floor, exchange, rttUs, true);
  DevResetUserTables();
}

// The main form on the VC1 line, its frame told to connect to the simulated
// drive on `port`; null (said on stderr) when the frame is missing.
TFormMain* StartVc1Connecting(const wchar_t* port, TVC1FrameMain*& f) {
  TFormMain* form = StartMainForm(0, L"");
  f = VC1FrameMain;
  if (!f) {
    std::fprintf(stderr, "  VC1: no frame\n");
    delete form;
    return nullptr;
  }
  for (int i = 0; i < f->ComboBox_porta_com->Items->Count(); ++i)
    if (f->ComboBox_porta_com->Items->Strings[i]() == port) UiTest::SelectComboItem(f->ComboBox_porta_com, i);
  UiTest::Click(f->BitBtn_connect);
  return form;
}

// The VC1 frame connected over the serial line to the simulated VC1 drive
// (a pseudo-terminal, replies after the line time at 57600 baud) and idle
// on the page it shows first: the program's share, and the frames the
// drive saw a second (each one exchange), by command code on stderr.
void MeasureVc1(double seconds, double floor, double exchange) {
  simvc1::TSimVc1 sim;
  if (!sim.Start("ttyVC1PB")) {
    std::fprintf(stderr, "  VC1: the simulated drive did not start\n");
    return;
  }
  sim.SetLineTime(57600);
  TVC1FrameMain* f = nullptr;
  TFormMain* form = StartVc1Connecting(L"ttyVC1PB", f);
  if (!form) return;
  if (!PumpUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }, 30000)) {
    std::fprintf(stderr, "  VC1: the image was not read\n");
  } else {
    std::size_t n0 = 0;
    uint64_t w0 = 0;
    const double share = CpuShareWhileRunning(seconds, [&] {
      n0 = sim.Requests().size();
      w0 = MonotonicUs();
    });
    AddCpuRow("CPU connected VC1 serial, 57600 baud", share, floor);
    const double s = static_cast<double>(MonotonicUs() - w0) / 1e6;
    const std::vector<std::vector<uint8_t>> all = sim.Requests();
    unsigned count[256] = {};
    for (std::size_t i = n0; i < all.size(); ++i)
      if (all[i].size() > 1) ++count[all[i][1]];
    std::string mix;
    for (int c = 0; c < 256; ++c)
      if (count[c]) mix += Fmt(" %.0f:", c) + Fmt("%.1f", count[c] / s);
    std::fprintf(stderr, "    requests a second by command:%s\n", mix.c_str());
    g_rows.back().rate = Fmt("%.0f", (all.size() - n0) / s);
    // Beside the floor at its own pace: as many bare exchanges as frames.
    AddPaceFloor(g_rows.back(), floor, exchange, (all.size() - n0) / s, share, "VC1 serial");
    AddPaceSummary("VC1 serial");
  }
  if (f->BitBtn_disconnect->Enabled()) UiTest::Click(f->BitBtn_disconnect);
  UiTest::ProcessMessagesFor(300);
  delete form;
  UiTest::ProcessMessages();
  SerialClose();
  SerialClearTestPorts();
}

// The VC1 frame under Modbus control, connected as above: its Modbus
// control page beside the two pages after it in its folder (the control
// type and the control settings), and the folder's own page (the state
// machine, "ModBus") beside the same two, with a drive as a run's kind
// says (DriveKind).
void MeasureVc1Words(double seconds, double floor, bool moving, bool lowBits, bool statusOnly) {
  simvc1::TSimVc1 sim;
  if (!sim.Start("ttyVC1PW")) {
    std::fprintf(stderr, "  VC1: the simulated drive did not start\n");
    return;
  }
  sim.SetLineTime(57600);
  sim.Drive().WithImage([](std::vector<uint8_t>& img) { byteorder::PutBe16(&img[vc1off::ControlType], 1); });
  SetDriveMotion(sim, moving, lowBits, statusOnly);
  TVC1FrameMain* f = nullptr;
  TFormMain* form = StartVc1Connecting(L"ttyVC1PW", f);
  if (!form) return;
  const std::string what = std::string("VC1 serial, Modbus") + Moving(moving, lowBits, statusOnly);
  if (!PumpUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }, 30000)) {
    std::fprintf(stderr, "  VC1: the image was not read\n");
  } else {
    PageCost words, stateMachine;
    std::vector<PageCost> others;
    for (PageLoadFn load : {&VC1Frm_mdb_ctrl::PageLoad, &VC1Frm_mdb_control::PageLoad, &VC1Frm_mdb_ctrl_var::PageLoad,
                            &VC1Frm_mdb_stm::PageLoad}) {
      TTreeNode* node = nullptr;
      for (TTreeNode* n = f->TreeView_menu->Items->GetFirstNode(); n && !node; n = n->GetNext())
        if (const auto* page = static_cast<const PageNode*>(n->GetData()); page && page->PageLoad == load) node = n;
      if (!node) {
        std::fprintf(stderr, "  VC1: a Modbus page is not in the tree\n");
        continue;
      }
      const std::string caption = WideToUtf8(node->Text());
      if (!PageChosen(what + ": " + caption)) continue;
      UiTest::SelectTreeNode(f->TreeView_menu, node);
      UiTest::ProcessMessages();
      const double share = CpuShareWhileRunning(seconds);
      AddCpuRow("CPU connected " + what + ": " + caption, share, floor);
      const PageCost cost{share, g_lastToFloor, SpanInstructionsPerSecond()};
      if (load == &VC1Frm_mdb_ctrl::PageLoad) {
        words = cost;
      } else if (load == &VC1Frm_mdb_stm::PageLoad) {
        stateMachine = cost;
      } else {
        others.push_back(cost);
      }
    }
    AddPageBesideEach(what, words, others);
    if (moving) AddPageBesideEach(what, stateMachine, others, "ModBus page", 1.5);
  }
  if (f->BitBtn_disconnect->Enabled()) UiTest::Click(f->BitBtn_disconnect);
  UiTest::ProcessMessagesFor(300);
  delete form;
  UiTest::ProcessMessages();
  SerialClose();
  SerialClearTestPorts();
}

// The AFE frame connected over USB to the simulated AFE under CANopen (the
// bus folder then holds the AFE's control-word page): that page beside the
// two pages before it in its folder (the bus inputs and the CiA 301 page),
// with a drive as a run's kind says (DriveKind).
void MeasureAfeWords(double seconds, double floor, bool moving, bool lowBits, bool statusOnly) {
  TSimVc2Drive sim(SimLine::Afe);
  // Status word 0200h (bit 9: the AFE follows its bus), control word 0003h.
  sim.SetFieldbusBoard(1);
  sim.SetImageU16(AfeFields::kFieldbusFlags.offset, 0x001A);
  sim.SetImageU16(AfeFields::kControlSource.offset, 2);
  sim.SetStatusBytes(8, {0x00, 0x02, 0x03, 0x00});
  SetDriveMotion(sim, moving, lowBits, statusOnly);
  const std::string what = std::string("AFE USB, CANopen") + Moving(moving, lowBits, statusOnly);
  if (!sim.StartUsb()) {
    std::fprintf(stderr, "  AFE: the simulated drive did not start\n");
    return;
  }
  // The program starts on the VC2 line; the AFE through the main form's
  // line switch, as a user chooses it.
  TFormMain* form = StartMainForm(kDeviceVc2Usb, L"");
  Settings.DeviceType = kDeviceAfe;
  form->Timer_check->Enabled = true;
  PumpUntil([] { return AfeFrameMain != nullptr; });
  TAfeFrameMain* f = AfeFrameMain;
  auto listed = [&] { return f->ComboBox_com->Items->GetCount() == 1 && f->ComboBox_com->Items->Get(0) != L"- - - - -"; };
  if (!f || !PumpUntil(listed)) {
    std::fprintf(stderr, "  AFE: no drive listed\n");
  } else {
    f->ComboBox_com->ItemIndex = 0;
    UiTest::Click(f->BitBtn_connect);
    if (!PumpUntil(NormalCom, 30000) ||
        !PumpUntil([&] { return AfeFindTreeNode(f->TreeView_menu, &AfeBusControlNode()) != nullptr; })) {
      std::fprintf(stderr, "  AFE: no normal communication or no bus folder\n");
    } else {
      sim.Drive().DelayReplies(kUsbFrameMs);
      sim.Drive().ListenBySpinning(true);
      PageCost words;
      std::vector<PageCost> others;
      // The control page and the two nodes before it in its folder.
      std::vector<TTreeNode*> nodes{AfeFindTreeNode(f->TreeView_menu, &AfeBusControlNode())};
      while (nodes.size() < 3 && nodes.back()->getPrevSibling()) nodes.push_back(nodes.back()->getPrevSibling());
      for (TTreeNode* node : nodes) {
        const auto* page = static_cast<const PageNode*>(node->GetData());
        const std::string caption = WideToUtf8(node->Text());
        if (!PageChosen(what + ": " + caption)) continue;
        UiTest::SelectTreeNode(f->TreeView_menu, node);
        UiTest::ProcessMessages();
        const double share = CpuShareWhileRunning(seconds);
        AddCpuRow("CPU connected " + what + ": " + caption, share, floor);
        const PageCost cost{share, g_lastToFloor, SpanInstructionsPerSecond()};
        (page == &AfeBusControlNode() ? words : others.emplace_back()) = cost;
      }
      AddPageBesideEach(what, words, others);
    }
  }
  if (f && f->BitBtn_disconnect->Enabled()) UiTest::Click(f->BitBtn_disconnect);
  UiTest::ProcessMessagesFor(300);
  delete form;
  UiTest::ProcessMessages();
  PrcsVx::WaitIdle(10000);
}

// The control-word pages' idle share beside the other pages' (medians of
// the USB rows of this run).
void AddControlWordRatioRow() {
  std::vector<double> words, others;
  for (const PageShare& p : g_pageShares) (p.controlWord ? words : others).push_back(p.share);
  if (words.empty() || others.empty()) return;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double w = median(words), o = median(others);
  g_rows.push_back({"CPU control-word pages / other pages, idle, USB (medians)", Fmt("%.2f %%", w * 100),
                    Fmt("%.2f %%", o * 100), o > 0 ? Fmt("%.2f x", w / o) : "-", "", ""});
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("FVS_BENCH_FLOOR_CHILD")) return FloorChildMain();
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A private home, so the user's settings are neither read nor written.
  char tmpl[] = "/tmp/fvs-bench-XXXXXX";
  if (char* home = mkdtemp(tmpl)) setenv("HOME", home, 1);

  GlobvarInit();
  UiTest::EnsureApplication();
  // The program's own start-up wiring, so that what is measured is the
  // program a user starts; then the message boxes answer themselves.
  InstallProgramServices();
  g_MessageBoxHook = &BenchBox;
  NetConfigDefaults();
  NetConfig().BroadcastAddress.store(IpMake(127, 255, 255, 255));
  NetSetAdapterSource([] { return std::vector<NetAdapter>{LoopAdapter()}; });

  // Start to first window, with the developer switch.
  {
    TFormMain* form = StartMainForm(1, L"-W");
    g_rows.push_back({"start to first window (-W)", Fmt("%.0f ms", SecondsSinceProcessStart() * 1000), "", "", "", ""});
    CloseMainForm(form);
  }

  // Floor: the frame's timers (20 ms, 30 ms) with nothing to draw.
  std::fprintf(stderr, "measuring %.0f s each\n", seconds);
  double floor = 0;
  {
    auto* form = new TForm(nullptr);
    new TTimer(form, 20, true, [](TObject*) { ++g_floorTicks; });
    new TTimer(form, 30, true, [](TObject*) { ++g_floorTicks30; });
    form->Show();
    floor = CpuShareWhileRunning(seconds, [] { g_floorTicks = g_floorTicks30 = 0; });
    g_floorWakeups = g_lastUiWakeups + g_lastOtherWakeups;
    g_floorUiWakeups = g_lastUiWakeups;
    if (g_lastInstructions.valid && g_floorTicks > 0) {
      const double behind = g_lastInstructions.wall * 1000 / 20 / static_cast<double>(g_floorTicks);
      g_floorWakeups *= behind;
      g_floorUiWakeups *= behind;
    }
    if (g_lastInstructions.valid && g_lastUiWakeups > 0)
      g_floorLoopInstructions = g_lastInstructions.ui / (g_lastUiWakeups * g_lastInstructions.wall);
    if (g_lastInstructions.valid) g_floorLoopSpanInstructions = g_lastInstructions.ui;
    delete form;
    AddCpuRow("CPU floor: bare event loop with the timers", floor, floor);
  }
  {
    // The same with an open page's 10 ms timer beside them: the wake-ups
    // a page costs with nothing to do in its ticks.
    auto* form = new TForm(nullptr);
    new TTimer(form, 10, true, [](TObject*) {});
    new TTimer(form, 20, true, [](TObject*) {});
    new TTimer(form, 30, true, [](TObject*) {});
    form->Show();
    AddCpuRow("CPU floor with an empty 10 ms page timer", CpuShareWhileRunning(seconds), floor);
    delete form;
  }

  {
    TFormMain* form = StartMainForm(1, L"");
    AddCpuRow("CPU idle, no drive (USB)", CpuShareWhileRunning(seconds), floor);
    CloseMainForm(form);
  }

  const double rtt = LoopbackRoundTripUs();
  g_rows.push_back({"loopback UDP round trip", Fmt("%.1f us", rtt), "", "", "", ""});
  const double exchange = BareExchangeShare(seconds);
  AddCpuRow("CPU bare exchange a millisecond (loopback)", exchange, floor);
  StartFloorProcess();
  const char* only = std::getenv("FVS_BENCH_ONLY");
  // FVS_BENCH_ONLY=words: the control-word pages' runs alone.
  const bool wordsOnly = only && std::strcmp(only, "words") == 0;
  if (!only || std::strcmp(only, "usb") == 0 || wordsOnly) {
    if (!wordsOnly) MeasureConnected(1, "USB", seconds, floor, exchange, rtt);
    // The control-word pages live in the fieldbus folders: the drive under
    // each bus, its control page beside two other pages of the folder;
    // with a still drive, then with one whose values and state words
    // change at every poll.
    // FVS_BENCH_BUS=<name> one bus only, FVS_BENCH_MOVING=1 its moving
    // run only (for a profiler).
    const char* onlyBus = std::getenv("FVS_BENCH_BUS");
    const bool movingOnly = std::getenv("FVS_BENCH_MOVING") != nullptr;
    // Last, drives whose moving words count their polls in the low bits.
    for (int kind = 0; kind < kDriveKinds; ++kind)
      for (BusRun bus : {BusRun{1, "Modbus"}, BusRun{4, "Profinet"}, BusRun{5, "Profibus"}, BusRun{2, "CiA 402"},
                         BusRun{6, "EtherNet/IP"}}) {
        DriveKind(kind, bus.moving, bus.lowBits, bus.statusOnly);
        if ((onlyBus && std::strcmp(onlyBus, bus.name) != 0) || (movingOnly && !bus.moving)) continue;
        MeasureConnected(1, "USB", seconds, floor, exchange, rtt, false, &bus);
      }
    if (!wordsOnly) AddControlWordRatioRow();
  }
  const bool movingOnly = std::getenv("FVS_BENCH_MOVING") != nullptr;
  for (int kind = 0; kind < kDriveKinds; ++kind) {
    bool moving = false, lowBits = false, statusOnly = false;
    DriveKind(kind, moving, lowBits, statusOnly);
    if (movingOnly && !moving) continue;
    if (!only || std::strcmp(only, "vc1") == 0 || wordsOnly) MeasureVc1Words(seconds, floor, moving, lowBits, statusOnly);
    if (!only || std::strcmp(only, "afe") == 0 || wordsOnly) MeasureAfeWords(seconds, floor, moving, lowBits, statusOnly);
  }
  if (!only || std::strcmp(only, "eth") == 0) MeasureConnected(2, "Ethernet", seconds, floor, exchange, rtt);
  if (!only || std::strcmp(only, "vc1") == 0) MeasureVc1(seconds, floor, exchange);
  if (!only || std::strcmp(only, "usb") == 0 || std::strcmp(only, "keys") == 0)
    MeasureWithMakersKeys(1, "USB, maker's keys", seconds, floor, exchange, rtt);
  if (!only || std::strcmp(only, "eth") == 0 || std::strcmp(only, "keys") == 0)
    MeasureWithMakersKeys(2, "Ethernet, maker's keys", seconds, floor, exchange, rtt);

  g_rows.push_back({"resident memory (VmRSS)", StatusField("VmRSS:"), "", "", "", ""});
  g_rows.push_back({"peak resident memory (VmHWM)", StatusField("VmHWM:"), "", "", "", ""});
  PrintTable();
  NetSetAdapterSource({});
  g_MessageBoxHook = nullptr;
  GlobvarDone();
  std::fflush(stdout);
  _exit(0);  // the window system's teardown is not what is measured
}
