// Oscilloscope signal catalogues and the channel configuration.
//
// Four catalogues, one per drive model family, generated at build time
// from data/scope/catalogues.txt (tools/oscgen). They are writable: the
// motor's speed and position scales and the drive's start replies change
// some fields at run time. SortSignalCatalogue orders each one by group
// once at start-up (OscSortCatalogues), after which a signal's position is
// what OscChannelRecord::SignalIndex stores.
//
// The current catalogue and its count live in _OscxVar (Catalogue,
// CatalogueCount); OscSelectCatalogue switches it. Link-thread writes to
// the descriptors (start replies) are made under _OscxVar.CaptureLock.
//
// Configuration records (core/OscRecords.h) come from the settings, .dmg
// and .scf files: OscValidateChannelConfig / OscValidateFftConfig check
// every field before use and put a bad field back to its default.
#pragma once
#include <cstdint>

#include "core/OscRecords.h"
#include "scope/core/OscLine.h"
#include "platform/sys/Str.h"

struct OscSignalDescriptor {
  uint16_t Id;             // drive's number; its low byte goes on the wire
  uint16_t Group;          // 0 common, 1 in/out, 2 CANopen, 3 Modbus; others dropped
  const wchar_t* Name[4];  // Italian, English, French, Chinese
  const wchar_t* Unit;
  const wchar_t* Unit2;    // unit for a linear motor
  uint32_t Numerator;      // physical = raw x Numerator / Denominator
  uint32_t Denominator;
  float Factor;            // applied as well when not 0
  uint16_t Kind;           // OscSignalKindWord: bits 4-5 kind, 6 unsigned, 7-12 bit number
  int32_t ScaleMax;        // default range, units x 10^Decimals
  int32_t ScaleMin;
  uint8_t Decimals;
};

// Generated tables (stored order until OscSortCatalogues has run).
extern OscSignalDescriptor OscCatalogue1[];
extern OscSignalDescriptor OscCatalogue2[];
extern OscSignalDescriptor OscCatalogue3[];
extern OscSignalDescriptor OscCatalogue4[];
extern const uint16_t OscCatalogueStored[4];
extern const wchar_t* const OscGroupNames[4][4];  // [group][language]

// Catalogue n (1..4) and its count after sorting (the stored count before).
OscSignalDescriptor* OscCatalogue(int n);
uint16_t OscCatalogueCount(int n);
// Which of the four a pointer is (1..4), 0 for none.
int OscCatalogueNumber(const OscSignalDescriptor* catalogue);

// Stable partition by group 0, 1, 2, 3; other groups dropped; count updated.
void SortSignalCatalogue(OscSignalDescriptor* catalogue, uint16_t& count);
// Sorts the four catalogues once (later calls do nothing) and makes
// catalogue 1 current, for the chart and for the viewer.
void OscSortCatalogues();
// Makes catalogue n (1..4) current with its sorted count.
void OscSelectCatalogue(int n);
// The catalogue of a line's drive model (DriveModelBits 0, 8, 0x10,
// 0x18), for the main frames' model set-up; catalogue 1 when the record
// names none.
int OscCatalogueForModel(const OscLine& line, uint8_t modelBits);

// Position of the first entry with that id; count when there is none.
uint16_t FindSignalById(const OscSignalDescriptor* catalogue, uint16_t count, uint16_t id);
// Position of the entry with that id, 0 when there is none.
uint16_t FindSignalIndex(uint16_t id, const OscSignalDescriptor* catalogue, uint16_t count);

// Speed and position scales for the motor of the VC2 live image (motor
// type at 218, pole pitch at 200).
void ApplySignalScales(OscSignalDescriptor* catalogue, uint16_t count);
// ApplySignalScales on catalogues 1-3, then the decimals of the channels'
// signals into the configuration (and the trigger channel's into the trigger).
void OscRefreshSignalScales(OscChannelConfig& config);
// Physical value of a raw sample of a channel, by its signal in the current
// catalogue. While a capture runs, the caller holds _OscxVar.CaptureLock.
double OscScaleSample(const OscChannelConfig& config, double raw, int channel);

// Defaults; they read the current catalogue.
void OscDefaultChannelConfig(OscChannelConfig* config);
void OscDefaultFftConfig(OscFftConfig* config);
void OscDefaultChannelPresetA(OscChannelConfig* config);
void OscDefaultChannelPresetB(OscChannelConfig* config);

// A channel whose signal index is not in the current catalogue returns to
// its default signal, range and decimals (the trigger too when it is the
// trigger channel).
void OscValidateChannelSignals(OscChannelConfig& config);
// Every field of a loaded configuration: channels (signal as above, a
// fixed range with max <= min back to the signal's), trigger position and
// level finite in 0..1, trigger range, trigger channel and axes 0..3,
// trigger type 0..2, displayed buffer 10..40000, sample-time index below
// the size of the line's time-base table (28 rows of 1 ms, 38 of 100 us).
// A signal index counts against the largest of the line's catalogues.
// True when nothing had to change.
bool OscValidateChannelConfig(OscChannelConfig& config, const OscLine& line);
// Sources 0..4 and a range with max > min for both traces.
bool OscValidateFftConfig(OscFftConfig& config);

// Number of sample-time entries of a line's time-base table.
uint16_t OscTimeBaseCount(const OscLine& line);

// "CH1+jCH2": the name of an FFT trace.
UnicodeString OscFftTraceName(const OscFftRecord& trace);

// Default colours of channels 0..3.
extern const uint32_t OscDefaultColours[4];
