// The capture ring (_OscxVar.CaptureRing, 41,002 slots): its index
// arithmetic, its one writer and its reader, and the predictor of the VC1
// packed stream. The link threads' reply handlers write through
// CaptureRingPush (the caller holds _OscxVar.CaptureLock); the
// oscilloscope's windows read through CaptureRingRead. When the writer
// reaches a read index, the oldest unread sample is dropped by moving that
// read index to writer + 1, so at most 41,001 samples stay readable.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/OscRecords.h"

constexpr uint32_t kOscRingSlots = 41002;

// a + b, wrapped once at size (a and b below size).
uint32_t RingIndexAdd(uint32_t a, uint32_t b, uint32_t size);
// Steps from b forward to a in a ring of size slots; the two forms agree.
uint32_t RingIndexDistance(uint32_t a, uint32_t b, uint32_t size);
uint32_t RingIndexDistanceAlt(uint32_t a, uint32_t b, uint32_t size);

// Moves RingWriteIndex on by n; returns the new index.
uint32_t CaptureRingAdvance(uint32_t n);
// Write and read indices to 0 (samples and VC1 stream state untouched).
void CaptureRingReset();
// The writer's side for one sample: stores it at RingWriteIndex, advances,
// and pushes the chart's (and, when pushFft, the FFT's) read index on when
// the writer reached it. The caller holds CaptureLock.
void CaptureRingPush(const OscSample& sample, bool pushFft);
// The reader's side: copies up to max samples from readIndex (ChartReadIndex
// or FftReadIndex) up to the write index taken once at the start, and moves
// that read index past them. Returns the number copied.
uint32_t CaptureRingRead(std::atomic<uint32_t>& readIndex, OscSample* out, uint32_t max);
// Unread samples behind a read index.
uint32_t CaptureRingPending(const std::atomic<uint32_t>& readIndex);

// The VC1 predictor: value = residual + h1 + ((h1 - h3) >> 1) in 32-bit
// two's complement; history[0] newest, [2] third newest, updated.
int32_t OscPredict(int32_t residual, int32_t history[3]);
