// The program's global records: the oscilloscope record _OscxVar, the
// common record _VxCm and the line records _VC1, _VC2 and _AFE. Every unit
// reads and writes their members directly. Each record exists once with
// static storage; GlobvarInit constructs them (in the order _OscxVar,
// _VxCm, _VC1, _VC2, _AFE, every member not a string starting as zero) and
// GlobvarDone destroys them in the reverse order. Owners add their members
// to the sub-records named below, so each later unit adds to one place.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "core/CamRecords.h"
#include "core/DictContext.h"
#include "core/DictLiveBlocks.h"
#include "core/FileRecords.h"
#include "core/LinkRecords.h"
#include "core/OscRecords.h"
#include "core/Vc1Records.h"
#include "platform/sys/Str.h"

class TCanvas;
class Stbarx;              // status-bar painter
class PrcsVx;              // one-shot worker thread
class Diagramx;            // oscilloscope chart
struct PageNode;           // node of a static page tree
struct LangText4;          // a text in the four languages
struct OscSignalDescriptor;

// Days since 30 December 1899, fraction = time of day.
using TDateTime = double;

constexpr std::size_t kVc1ImageSize = 2412;
constexpr std::size_t kDriveImageSize = 8184;  // one image of the USB and Ethernet drives (VC2, AFE)
constexpr std::size_t kCaptureRingSize = 41002;
constexpr std::size_t kFactorFileSize = 108;
constexpr std::size_t kVc2DriveFileSize = 8212;
constexpr std::size_t kVc2MotorFileSize = 1112;
constexpr std::size_t kVc1DriveFileSize = 2440;
constexpr std::size_t kVc1MotorFileSize = 88;

// One print job: parameter list (_VxCm), oscilloscope chart (_OscxVar) and
// cam chart (_AppCam). Pixel values are at the target resolution.
struct _Prw_Dat {
  uint32_t PrinterIndex;
  uint32_t PrinterCount;
  uint16_t PrintChoice;        // 0 I/O, 1 Modbus, 2 CANopen, 3 EtherCAT, 4 Profinet, 5 Profibus
  uint8_t PreviewRequested;    // 1 preview, 0 direct print
  uint32_t CurrentPage;
  uint32_t PageCount;
  uint32_t FirstPage;
  uint32_t LastPage;
  TCanvas* Canvas;
  uint16_t TargetDpi;
  uint16_t MarginHorzMm;
  uint16_t MarginVertMm;
  float PreviewX, PreviewY;
  float PrintableWidth, PrintableHeight;
  float PageWidth, PageHeight;
  float MarginHorz, MarginVert;
  float UnprintableTop, UnprintableBottom, UnprintableLeft, UnprintableRight;
  float LineGap;
  float TitleGap;
  float RowPitch;
  float KeepHeightKind2, KeepHeightKind5, KeepHeightKind4;
  float HeaderHeight, FooterHeight;
  float CodeWidth, DescriptionWidth, ValueWidth, UnitWidth;
  float ColumnGap;
  float HeaderGap;
  float CellInset;
  UnicodeString TimeText;
  UnicodeString DateText;
  UnicodeString FileName;
};

// ---------------------------------------------------------------- _OscxVar
// Oscilloscope state (oscilloscope units).
struct OscxVarRecord {
  Stbarx* OscStbar;            // oscilloscope window's status bar
  Stbarx* ViewerStbar;
  Stbarx* TuningStbar;

  // Capture ring, written by the reply handlers under CaptureLock.
  OscSample CaptureRing[kCaptureRingSize];
  std::atomic<uint32_t> RingWriteIndex;
  std::atomic<uint32_t> ChartReadIndex;
  std::atomic<uint32_t> FftReadIndex;
  std::atomic<uint32_t> RingCount;
  std::mutex CaptureLock;      // the capture ring and the line's ScopeChannels formats

  // Capture and run state.
  std::atomic<uint8_t> CaptureRunning;
  std::atomic<uint8_t> ReadEnable;
  std::atomic<uint8_t> CaptureActive;
  std::atomic<uint8_t> SecondRunFlag;
  std::atomic<uint16_t> DriveReadPos;    // expected read position in the drive ring
  std::atomic<uint16_t> DriveRingSize;
  std::atomic<uint16_t> CaptureEndMarker;
  int32_t PredictorHistory[4][3];        // VC1 packed stream
  uint32_t PackedSampleCursor;
  uint32_t StreamLength;
  uint16_t TimeBaseCode;

  // Charts and catalogues.
  Diagramx* Chart;
  Diagramx* ViewerChart;
  const OscSignalDescriptor* Catalogue;  // current catalogue
  uint16_t CatalogueCount;
  const OscSignalDescriptor* ViewerCatalogue;
  uint16_t ViewerCatalogueCount;

  // Live configuration (the channel record directly followed by the FFT
  // record) and the viewer's copies. The records are packed; starting each
  // on a 4-byte boundary keeps references to their 32-bit fields aligned,
  // and their sizes keep the FFT record directly behind the channel record.
  alignas(4) OscChannelConfig LiveConfig;
  alignas(4) OscFftConfig LiveFft;
  alignas(4) OscChannelConfig ViewerConfig;
  alignas(4) OscFftConfig ViewerFft;

  // Signal generator.
  uint8_t WaveGenEnabled;
  uint8_t TuningWindowOpen;
  uint8_t GenOnScopeData;
  uint16_t GenLimits[7][2];
  uint8_t Vc1GenLastSent[8];

  // Files.
  UnicodeString OscFileName;
  UnicodeString OscViewerFileName;
  UnicodeString PendingCaptureFile;
  uint8_t OscPrintModelCode;
  uint8_t DmgHeader[2016];

  _Prw_Dat PrwDat;             // chart print job
  void* PrintChart;            // chart drawn by print and preview
};
static_assert(offsetof(OscxVarRecord, LiveFft) == offsetof(OscxVarRecord, LiveConfig) + sizeof(OscChannelConfig));
static_assert(offsetof(OscxVarRecord, ViewerFft) == offsetof(OscxVarRecord, ViewerConfig) + sizeof(OscChannelConfig));

// ---------------------------------------------------------------- _VxCm
// Firmware image of the VC2 and AFE lines (firmware flashing units).
#pragma pack(push, 1)
struct FlashRecord {
  uint32_t Address;            // multiple of 256
  uint8_t Data[256];
};
#pragma pack(pop)
static_assert(sizeof(FlashRecord) == 260);

// Written by the link thread's transfers, drawn by the windows' ticks.
struct FlashProgressRecord {
  std::atomic<uint32_t> Colour;
  std::atomic<uint32_t> Total;
  std::atomic<uint32_t> Position;
  std::atomic<int32_t> LastDrawn;   // -1 forces a redraw
};

struct _UsbFlshDat {
  TDateTime FileDateNow;
  TDateTime FileDateLoaded;
  TDateTime FileDateRead;
  uint32_t LastWatchTick;
  uint8_t FirmwareFileState;
  uint8_t FileStateDrawn;
  uint8_t FirstWatch;
  uint8_t ImageLoaded;
  FlashProgressRecord FlashProgress;
  uint32_t ContainerWord;
  uint8_t ContainerHeader[256];
  static constexpr std::size_t kRecords = 2400;
  FlashRecord Records[kRecords];
  FlashRecord SpareRecord;
  UnicodeString PendingPath;   // set by ShowFlashForm
  uint32_t ImageStart;
  uint32_t ImageEnd;
  uint32_t ImageSize;
  uint32_t ZoneBase;
  uint32_t ZoneTop;
  // Set by the link thread when a run starts, counted on by the window.
  std::atomic<uint32_t> ProgrammingSeconds;
  std::atomic<uint32_t> ProgrammingStartTick;
  uint32_t BlinkTick;
  uint8_t BlinkState;
  uint8_t ProgrammingShown;
  std::atomic<uint32_t> RecordCount;
  std::atomic<uint32_t> CurrentIndex;
  std::atomic<uint32_t> CurrentAddress;
  std::atomic<uint8_t> FlashImageFlags;
  std::atomic<uint8_t> FlashStatusFlags;
  std::atomic<uint8_t> RxBootFlags;
  std::atomic<uint8_t> FlashPhase;
  std::atomic<uint8_t> ContainerTransferPhase;
  std::atomic<uint16_t> RxBootStep;
};

// Firmware flashing control of the VC2/AFE lines.
struct ComCtrlRecord {
  TDateTime WatchDates[3];     // file dates of the firmware file watcher
  _UsbFlshDat UsbFlshDat;
  UnicodeString FirmwarePath;  // stored by ShowFlashForm
  // Transfer state shared with the link thread.
  // Phase, result and FlashPhase are UsbFlshDat's ContainerTransferPhase,
  // FlashStatusFlags and FlashPhase.
  std::atomic<uint16_t> StepIndex;       // block or record counter
  std::atomic<uint32_t> ByteOffset;
  std::atomic<uint8_t> LoaderStatus;
  std::atomic<uint8_t> RequestFlags;     // bit1 leave request, bit2 time-out, bit3 restart only
  std::atomic<uint32_t> StartTick;
  std::atomic<uint32_t> ElapsedMs;
  std::atomic<uint32_t> RestartTick;
};

// VC2/AFE communication record: transports, link state and flashing.
struct ComxRecord : LinkRecords {
  UsbLinkContext Usb;
  UsbDeviceList UsbDevices;
  EthLinkState Eth;
  PrcsVx* DiscoveryThreads[3];           // drive discovery workers
  ComCtrlRecord _ComCtrl;
};

struct DrvAfeCmRecord {
  DictContext Dict;                      // dictionary of the active line
  uint16_t ControlSource[4];             // [0] is ActiveControlSource
  ComxRecord _Comx;
  UnicodeString Vc2PendingFilePath;      // set by Vc2OpenFileRequest
};

struct DebVxRecord {
  UnicodeString DebugTextPath;
  std::FILE* DebugTextFile;              // null while closed
};

struct VxCmRecord {
  UnicodeString HomeFolder;
  UnicodeString InverterFolder;
  UnicodeString MotorFolder;
  UnicodeString SettingsFilePath;
  UnicodeString AfeListFilePath;
  uint8_t FactorFileBuffer[kFactorFileSize];
  uint8_t AfeListNames[1920];            // AfeListNamesBlock layout
  uint8_t ActiveDeviceType;              // a DeviceTypeCode; kDeviceNone before the first switch
  uint8_t BootDeviceFlag;
  uint8_t PasswordMode;
  uint16_t ServiceModeFlags;             // bit0 service, bit1 flash write, bit2 remote
  _Prw_Dat PrwDat;                       // parameter-list print job
  uint16_t CurrentViewIndex;             // 0 live drive, 1 offline editor
  uint16_t VirtualInputWord;
  uint8_t AlarmResetBits;
  uint8_t ControlBits;
  uint8_t BusControlState;               // bit4 tool may command, bit5 bus control
  uint16_t EditRightsWord;
  uint8_t RunFlags;                      // not saved; bit7 position-sensor poles only
  DrvAfeCmRecord _DrvAfeCm;
  UnicodeString CommandLine;
  DebVxRecord _DebVx;
};

// ---------------------------------------------------------------- line records
struct TransferDescriptor {
  uint32_t StartOffset;
  uint32_t EndOffset;
  uint32_t TotalLength;
  uint8_t* StagingImage;       // null: Staging below
  std::atomic<uint8_t> Flags;  // bit0 store, bit1 option bit of the last chunk
  std::atomic<uint8_t> Done;
  std::atomic<uint32_t> Progress;
  void (*Callback)();
  // Block-write progress (message layer).
  uint32_t CurrentOffset;      // image offset of the chunk last sent
  uint32_t ChunkLength;        // length of that chunk, 0 while none is out
  uint32_t LengthCopy;         // requested length, for the progress display
  uint8_t Staging[kDriveImageSize];
};

// Cam editor state (cam editor units).
struct AppCamRecord {
  uint8_t CamModified;
  uint8_t CamPrintWholeGraph;
  // Curve laws over a range of the edited cam.
  uint8_t CurveEnabled;
  int32_t CurveStart, CurveInter, CurveEnd;
  uint16_t CurveStartValue, CurveInterValue, CurveEndValue;
  _Prw_Dat PrwDat;                       // cam print job
  uint16_t CurrentCamStart;              // pool index of the edited cam's first point
  uint16_t PointCount;                   // points of the edited cam
  uint16_t LastShownCount;
  uint16_t FreePoints;
  uint16_t DriveCountsSnapshot[kCamCount];
  uint16_t EditPoints[kCamPoolPoints];   // the edited cam, then room for the later cams
  CamData WorkCamData;                   // working copy of the cams
  uint16_t SelectedPoint;
  uint16_t CurrentCam;                   // 0..7
};

// Procedure results and the other data of the VC2 tools (commissioning
// units); written by the result-block handler under the line's ImageLock.
struct DrvAppRecord {
  // Head read by the phasing windows.
  uint32_t BlinkTick;
  uint16_t SensorOffset;
  uint16_t ElectricalAngle;
  uint8_t AbsPhasingState;
  uint8_t AbsPhasingMsgFlags;
  uint8_t PhasingState;
  uint8_t PhasingMsgFlags;
  std::atomic<uint8_t> ProcedureStateByte;
  std::atomic<uint8_t> ProcedureAckByte;
  std::atomic<uint8_t> DriveProcCode;
  uint8_t DriveI2t;
  uint8_t MotorI2t;
  uint8_t CogTable[256];
  std::atomic<uint16_t> CogWritePos;
  uint16_t CogEndPos;
  std::atomic<uint8_t> CogFlags;
  uint8_t DeadTimeTable[256];
  uint8_t InductionTable[256];
  uint8_t IpmTable[256];
  uint8_t ResultBlock1[4];               // transfer result of block writes
  DrvProcedureResults Results;           // the other result blocks
  double FactorResult[6];                // numerators then denominators
  AppCamRecord _AppCam;
};

// Firmware image of the VC1 line: records of 128 data bytes.
#pragma pack(push, 1)
struct Vc1FlashRecord {
  uint32_t Address;            // multiple of 128
  uint8_t Data[128];
};
#pragma pack(pop)
static_assert(sizeof(Vc1FlashRecord) == 132);

struct Vc1FlashDataRecord {
  TDateTime FileDateNow;
  TDateTime FileDateLoaded;              // or last programmed
  TDateTime FileDateRead;
  uint32_t LastCheckTick;
  uint8_t FirmwareFileState;             // 0 no file, 1 missing, 2 changed, 3 unchanged
  uint8_t FileStateDrawn;
  uint8_t FirstCheck;
  uint8_t ImageLoaded;
  FlashProgressRecord FlashProgress;
  uint8_t ContainerHeader[256];          // deciphered after a .cdx read
  static constexpr std::size_t kRecords = 2400;
  Vc1FlashRecord Records[kRecords];
  // Reset by the link thread when a write starts, counted on by the window.
  std::atomic<uint32_t> ProgrammingSeconds;
  std::atomic<uint32_t> ProgrammingTickBase;
  uint32_t BlinkTick;
  uint8_t BlinkState;
  uint8_t RunFlag;
  std::atomic<uint32_t> RecordCount;
  std::atomic<uint32_t> RecordIndex;
  std::atomic<uint32_t> EraseIndex;
  uint32_t ImageStart;
  uint32_t ImageEnd;
  uint32_t ImageSize;
  uint32_t VerifyAddress;
  uint16_t VerifyChunk;
  std::atomic<uint32_t> FlashErrorBits;
  std::atomic<uint32_t> FlashErrorBitsReported;  // window's; the link thread clears the verify bit
  uint32_t BootProgramOffset;
  uint32_t ChunkLength;
  uint16_t ReloadCountdown;
  std::atomic<uint16_t> BootStep;
  std::atomic<uint8_t> SubState;
  std::atomic<uint8_t> FlashPhase;
  uint8_t FlashPhaseDrawn;
  std::atomic<uint8_t> Finished;
  // bit0 from a .cdx container, bit1 boot-loader program, bit3 identity changed
  std::atomic<uint8_t> ImageFlags;
  std::atomic<uint16_t> FlashStatusBits;
  uint8_t WriteFinishedShown;
  std::atomic<uint8_t> CdxState;
  std::atomic<uint8_t> CdxFlags;
  std::atomic<uint32_t> CdxTick;
  uint32_t CheckStartTick;               // set before the check mode is asked for
  std::atomic<uint32_t> CheckWaitedMs;   // link thread's, shown by the window
};

struct Vc1Record {
  Stbarx* Stbar;
  UnicodeString DriveFilePath;
  UnicodeString MotorFilePath;
  const PageNode* CurrentPageNode[2];
  // 0 live, 1 offline, 2/3 saved copies of views 0/1, 4 copy at receipt,
  // 5 read assembly and defaults, 6 drive byte order.
  alignas(8) uint8_t DriveImage[7][kVc1ImageSize];
  std::mutex ImageLock;                  // images, Status, and in Link: identity, read list, results
  uint8_t DriveFileBuffer[kVc1DriveFileSize];
  uint8_t MotorFileBuffer[kVc1MotorFileSize];
  const IdentityRecord* CurrentIdentity;
  Vc1StatusRecord Status;
  Vc1LinkState Link;
  ReplyCounters Replies;                 // refused serial replies
  Vc1FlashDataRecord Vc1FlashData;      // VC1 firmware image (flash/Vc1FlashFile.h)
  double FactorResult[6];
  vc1::DriveSizeTable SizeTable;         // the drive-size table in force (vc1/model/Vc1DriveSize.h)
  Vc1BusObjects Bus;                     // drive objects outside the image (vc1/model/Vc1CanOpen.h)
  // Remote-command flags: bit 0 power requested, bit 1 operation requested,
  // bit 2 quick-stop hold (cleared with bits 0 and 1), bit 3 PC remote
  // control active, bit 4 control type not I/O, bit 5 image changed, bit 6
  // position-sensor calibration mode. User-interface thread only.
  uint8_t Vc1RemoteFlags;
  // The pages' edit rights, composed by the VC1 main frame: bit 0 link up
  // with a compatible firmware, bits 1 and 2 the drive's status flags 5
  // (power on) and 6, bit 3 remote-flag bit 3 (the PC commands the drive);
  // 0 while the link is lost. User-interface thread only.
  uint16_t EditRightsWord;
  // The terminal was shown from the menu (cleared when it closes), and the
  // answered serial exchanges per second its rate cell shows.
  uint8_t Vc1TerminalShown;
  uint16_t Vc1ExchangeRate;
};

constexpr uint8_t Vc2InputSettingsChangedFlag = 0x01;  // bit of Vc2Record::FrameStateFlags

struct Vc2Record {
  Stbarx* Stbar;
  UnicodeString DriveFilePath;
  UnicodeString MotorFilePath;
  const PageNode* CurrentPageNode[2];
  // 0 live, 1 offline, 2/3 saved copies, 4/5 read-back copies of views 0/1.
  alignas(8) uint8_t DriveImage[6][kDriveImageSize];
  std::mutex ImageLock;                  // images, status, results; identity and read lists of the link
  uint8_t ImageAssembly[kDriveImageSize];  // image read in progress
  DriveStatusRecord Status;
  ReplyCounters Replies;                 // refused USB/Ethernet replies
  uint16_t RemoteControlWord;
  uint8_t I2tTestEnable;
  uint8_t StateFlags;                    // bit6 unsaved changes
  // Frame state: bit 0 (Vc2InputSettingsChangedFlag) set by the main
  // frame's cyclic refresh when it took changed input functions or control
  // settings from the drive; a positioner page clears it and repaints.
  // User-interface thread only.
  uint8_t FrameStateFlags;
  const IdentityRecord* CurrentIdentity;
  uint8_t DriveFileBuffer[kVc2DriveFileSize];
  uint8_t MotorFileBuffer[kVc2MotorFileSize];
  TransferDescriptor Transfer;
  uint8_t Vc2OscSettingsBlock[108];
  Vc2LiveValues Live;                    // block of live values (core/Vc2LiveValues.h)
  // Row groups of the position table of views 0 and 1, rebuilt by the
  // positioner pages (vc2/main/logic/PosTable.h); never saved.
  uint8_t PosTableGroups[2][129];
  // Index 0..7 of the cam the cam editor shows first; set by the cam page
  // (Vc2OpenCamEditor) before the editor opens. User-interface thread only.
  uint16_t CamEditorCam;
  uint8_t Vc2TerminalShown;
  DrvAppRecord _DrvApp;
};

// AFE application record (AFE units).
struct AfeAppRecord {
  AfeStatusRecord Status;                // the AFE poll reply
  uint8_t AlarmResetMode;
  uint8_t AlarmResetBit;
  AppCamRecord _AppCam;
};

struct AfeRecord {
  Stbarx* Stbar;
  UnicodeString DriveFilePath;
  const PageNode* CurrentPageNode[2];
  // 0/1 views, 2/3 saved copies, 4 as first read, 5 read assembly.
  alignas(8) uint8_t DriveImage[6][kDriveImageSize];
  std::mutex ImageLock;                  // images, _AfeApp.Status, AfeLayer results and identity
  uint8_t DriveFileBuffer[kVc2DriveFileSize];
  TransferDescriptor Transfer;
  ReplyCounters Replies;                 // refused USB replies
  AfeAppRecord _AfeApp;
  AfeLiveValues Live;                    // live monitor block (core/AfeLiveValues.h)
};

// The five records. They are valid between GlobvarInit and GlobvarDone.
extern OscxVarRecord& _OscxVar;
extern VxCmRecord& _VxCm;
extern Vc1Record& _VC1;
extern Vc2Record& _VC2;
extern AfeRecord& _AFE;

// 1 when the program was started with a developer switch (-W or -Y): set by
// the VC2 main frame's set-up. Turns on the S-record to .cdx conversion and
// the developer rules of the firmware window.
extern uint8_t DeveloperMode;

// What a line keeps in these records and in the settings, by device type
// (the one table is beside the records, in Globvar.cpp): shared units ask
// it instead of asking which line runs.
struct LineGlobals {
  const PageNode** CurrentPageNode;  // the line's two entries, views 0 and 1
  Stbarx** Stbar;                    // its main frame's status bar
  uint8_t* Options;                  // its option byte in the settings
  // The title of its parameter lists: its product's name, or null for the
  // name of its drive model (the model bits of its option byte).
  const LangText4* PrintTitle;
};
// Null for a device type no line serves.
const LineGlobals* LineGlobalsOf(uint8_t deviceType);

// Constructs the records on the first call; later calls only count.
void GlobvarInit();
// Destroys them when the count returns to zero.
void GlobvarDone();
