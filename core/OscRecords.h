// Oscilloscope channel, trigger and FFT configuration records. Their byte
// layouts are a file format: they are copied whole into the settings file,
// capture files (.dmg) and configuration files (.scf).
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct OscChannelRecord {
  int32_t ScaleMax;        // display units x 10^decimals
  int32_t ScaleMin;
  uint32_t Colour;         // 0x00BBGGRR
  uint8_t Flags;           // bit 0 shown, bit 1 fixed scale
  uint8_t Unused13;
  uint16_t SignalIndex;    // position in the current (sorted) catalogue
  uint16_t SignalId;
  uint8_t Decimals;
  uint8_t Unused19;
};
static_assert(sizeof(OscChannelRecord) == 20);

struct OscChannelConfig {
  OscChannelRecord Channel[4];
  float TriggerPosition;   // fraction of the displayed buffer before the trigger
  float TriggerLevel;      // fraction between trigger minimum and maximum
  int32_t TriggerMax;
  int32_t TriggerMin;
  uint8_t TriggerDecimals;
  uint8_t Unused97[3];
  int32_t DisplayedBuffer; // 10..40000 samples
  uint8_t TriggerFlags;    // bit 0 marks, bit 1 dynamic, bit 2 rising slope
  uint8_t Unused105;
  uint8_t TriggerChannel;  // 0..3
  uint8_t TriggerType;     // 0 rolling, 1 automatic, 2 one shot
  uint8_t LeftAxisChannel;
  uint8_t RightAxisChannel;
  uint16_t SampleTimeIndex;
};
static_assert(sizeof(OscChannelConfig) == 112);

struct OscFftRecord {
  int32_t ScaleMax;
  int32_t ScaleMin;
  uint32_t Colour;
  uint8_t Flags;           // bit 0 shown, bit 1 fixed scale
  uint8_t Unused13[3];
  uint32_t RealChannel;    // 0 none, 1..4 channel 0..3
  uint32_t ImagChannel;
  uint16_t DefaultWord24;  // written by the defaults only
  uint16_t DefaultWord26;
  uint8_t Decimals;
  uint8_t Unused29[3];
};
static_assert(sizeof(OscFftRecord) == 32);

struct OscFftConfig {
  OscFftRecord Trace[2];
};
static_assert(sizeof(OscFftConfig) == 64);
#pragma pack(pop)

// One slot of the capture ring: the four channel values.
struct OscSample {
  double Value[4];
};
static_assert(sizeof(OscSample) == 32);
