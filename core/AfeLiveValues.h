// Layout of the AFE block of live values: what the AFE reports while it runs
// and the program keeps outside the image (never in a data file). Each value
// has a shown slot, the place the dictionary names (data/dict, "live+N"), and a
// received slot of the same size that the read replies write: directly behind
// a single value, or a whole copy behind a record. The first kAfeLiveExtraBytes
// bytes, up to the alarm word, are described by the extra table (the seventh
// extra range); the alarm word and everything after it by the main table.
// data/dict/afe_live.md explains the layout.
#pragma once
#include <cstdint>


// EtherCAT slave controller registers (keys 100h..127h), each value followed by its received copy.
constexpr uint32_t kAfeLiveEcatRegisters = 0;
constexpr uint32_t kAfeLiveEcatAlControl = 0;
constexpr uint32_t kAfeLiveEcatAlStatus = 2;
constexpr uint32_t kAfeLiveEcatAlStatusCode = 4;
constexpr uint32_t kAfeLiveEcatWdDivider = 8;
constexpr uint32_t kAfeLiveEcatWdTimePd = 12;
constexpr uint32_t kAfeLiveEcatDcActivation = 16;
constexpr uint32_t kAfeLiveEcatSync0CycleTime = 20;
constexpr uint32_t kAfeLiveEcatSm0Address = 28;
constexpr uint32_t kAfeLiveEcatSm0Length = 32;
constexpr uint32_t kAfeLiveEcatSm0Control = 36;
constexpr uint32_t kAfeLiveEcatSm0Status = 38;
constexpr uint32_t kAfeLiveEcatSm0Activate = 40;
constexpr uint32_t kAfeLiveEcatSm0PdiControl = 42;
constexpr uint32_t kAfeLiveEcatSm1Address = 44;
constexpr uint32_t kAfeLiveEcatSm1Length = 48;
constexpr uint32_t kAfeLiveEcatSm1Control = 52;
constexpr uint32_t kAfeLiveEcatSm1Status = 54;
constexpr uint32_t kAfeLiveEcatSm1Activate = 56;
constexpr uint32_t kAfeLiveEcatSm1PdiControl = 58;
constexpr uint32_t kAfeLiveEcatSm2Address = 60;
constexpr uint32_t kAfeLiveEcatSm2Length = 64;
constexpr uint32_t kAfeLiveEcatSm2Control = 68;
constexpr uint32_t kAfeLiveEcatSm2Status = 70;
constexpr uint32_t kAfeLiveEcatSm2Activate = 72;
constexpr uint32_t kAfeLiveEcatSm2PdiControl = 74;
constexpr uint32_t kAfeLiveEcatSm3Address = 76;
constexpr uint32_t kAfeLiveEcatSm3Length = 80;
constexpr uint32_t kAfeLiveEcatSm3Control = 84;
constexpr uint32_t kAfeLiveEcatSm3Status = 86;
constexpr uint32_t kAfeLiveEcatSm3Activate = 88;
constexpr uint32_t kAfeLiveEcatSm3PdiControl = 90;
constexpr uint32_t kAfeLiveEcatWdTimePdi = 92;
constexpr uint32_t kAfeLiveEcatWdStatusPd = 96;
constexpr uint32_t kAfeLiveEcatWdCounterPd = 100;
constexpr uint32_t kAfeLiveEcatWdCounterPdi = 102;
constexpr uint32_t kAfeLiveEcatDlStatus = 104;
constexpr uint32_t kAfeLiveEcatSysTimeDiff = 108;
constexpr uint32_t kAfeLiveEcatSpeedCounterStart = 116;
constexpr uint32_t kAfeLiveEcatSysTimeFilter = 120;
constexpr uint32_t kAfeLiveEcatSpeedCounterFilter = 122;

// NetStationRecord shown copy (128 bytes); the received copy follows at +128.
constexpr uint32_t kAfeLiveNetStation = 128;
constexpr uint32_t kAfeLiveNetStationReceived = 256;

// EtherNet/IP bus times (u16) and assembly instances (u8), CANopen NMT and node-guarding states
// (u8), DC half delta (i16); each followed by its received copy.
constexpr uint32_t kAfeLiveEipCycleTime = 384;
constexpr uint32_t kAfeLiveEipTimeOut = 388;
constexpr uint32_t kAfeLiveEipOutputInstance = 392;
constexpr uint32_t kAfeLiveEipInputInstance = 394;
constexpr uint32_t kAfeLiveNmtState = 396;
constexpr uint32_t kAfeLiveNodeGuardState = 398;
constexpr uint32_t kAfeLiveDcHalfDelta = 400;

// End of the bytes the extra table describes; the alarm word follows.
constexpr uint32_t kAfeLiveExtraBytes = 456;

// Main table from here: the alarm word (u32), then the command, state and measured values; each
// followed by its received copy.
constexpr uint32_t kAfeLiveAlarms = 456;
constexpr uint32_t kAfeLiveControlWord = 464;
constexpr uint32_t kAfeLiveStatusWord = 468;
constexpr uint32_t kAfeLiveStatusWordAux = 472;
constexpr uint32_t kAfeLiveSaveData = 476;
constexpr uint32_t kAfeLiveOutputs = 480;
constexpr uint32_t kAfeLiveDigitalInputs = 484;
constexpr uint32_t kAfeLiveActivePower = 488;
constexpr uint32_t kAfeLiveReactivePower = 496;
constexpr uint32_t kAfeLiveCurrent = 504;
constexpr uint32_t kAfeLiveCurrentId = 508;
constexpr uint32_t kAfeLiveCurrentIq = 512;
constexpr uint32_t kAfeLiveVoltage = 516;
constexpr uint32_t kAfeLiveRadiatorTemperature = 520;
constexpr uint32_t kAfeLiveAdc1 = 524;
constexpr uint32_t kAfeLiveAdc2 = 528;
constexpr uint32_t kAfeLiveAdc3 = 532;
constexpr uint32_t kAfeLiveFb1Temperature = 536;
constexpr uint32_t kAfeLiveFb1Resistance = 540;
constexpr uint32_t kAfeLiveFb2Temperature = 544;
constexpr uint32_t kAfeLiveFb2Resistance = 548;
constexpr uint32_t kAfeLiveVdControl = 552;
constexpr uint32_t kAfeLiveVqControl = 556;
constexpr uint32_t kAfeLiveVdGrid = 560;
constexpr uint32_t kAfeLiveVqGrid = 564;
constexpr uint32_t kAfeLiveGridFrequency = 568;
constexpr uint32_t kAfeLiveDiffVuVw = 572;
constexpr uint32_t kAfeLiveDiffVwUw = 576;
constexpr uint32_t kAfeLiveDiffUwVu = 580;
constexpr uint32_t kAfeLiveCompPhase = 584;
constexpr uint32_t kAfeLiveMaxGridVoltage = 588;
constexpr uint32_t kAfeLiveVoltRefOff = 592;
constexpr uint32_t kAfeLiveVoltRefOn = 596;

// EtherCAT sync type display (u8) and its received copy.
constexpr uint32_t kAfeLiveSyncTypeDisplay = 600;

// AfeUserDataList: 20 floats shown, then the 20 received floats at +80.
constexpr uint32_t kAfeLiveUserData = 608;
constexpr uint32_t kAfeLiveUserDataReceived = 688;

// AfeCiA301Objects (192 bytes): shown values, received values, then the store record shown and
// received (8 bytes each).
constexpr uint32_t kAfeLiveCiA301 = 768;
constexpr uint32_t kAfeLiveCiA301DeviceType = 768;
constexpr uint32_t kAfeLiveCiA301CobIdSync = 772;
constexpr uint32_t kAfeLiveCiA301VendorId = 776;
constexpr uint32_t kAfeLiveCiA301ProductCode = 780;
constexpr uint32_t kAfeLiveCiA301Revision = 784;
constexpr uint32_t kAfeLiveCiA301SerialNumber = 788;
constexpr uint32_t kAfeLiveCiA301DeviceName = 792;
constexpr uint32_t kAfeLiveCiA301SoftwareVersion = 824;
constexpr uint32_t kAfeLiveCiA301DeviceTypeReceived = 856;
constexpr uint32_t kAfeLiveCiA301CobIdSyncReceived = 860;
constexpr uint32_t kAfeLiveCiA301VendorIdReceived = 864;
constexpr uint32_t kAfeLiveCiA301ProductCodeReceived = 868;
constexpr uint32_t kAfeLiveCiA301RevisionReceived = 872;
constexpr uint32_t kAfeLiveCiA301DeviceNameReceived = 880;
constexpr uint32_t kAfeLiveCiA301SoftwareVersionReceived = 912;
constexpr uint32_t kAfeLiveCiA301Store = 944;
constexpr uint32_t kAfeLiveCiA301StoreReceived = 952;

// EipIdentityValues (46 bytes); the received copy follows at +46.
constexpr uint32_t kAfeLiveEipIdentity = 960;
constexpr uint32_t kAfeLiveEipIdentityReceived = 1006;

// PrfIdentValues (36 bytes: 975/0..7, 964/0..5, 974/0..2, 965/0..1); received copy at +36.
constexpr uint32_t kAfeLivePrfIdent = 1052;
constexpr uint32_t kAfeLivePrfIdentReceived = 1088;

// AfeActiveMap (100 bytes, EipAssemblyMap layout); the read-back copy follows at +100.
constexpr uint32_t kAfeLiveActiveMap = 1124;
constexpr uint32_t kAfeLiveActiveMapReceived = 1224;

// Size of the whole block.
constexpr uint32_t kAfeLiveBytes = 1328;
