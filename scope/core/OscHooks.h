// Installs the oscilloscope's services where the program calls them: the
// settings defaults and the check of loaded settings (g_OscDefaultsHooks),
// the VC1 link's sample decoder, channel signal codes and start scales
// (Vc1Hooks()), and the VC2/AFE link's signal codes and channel records
// (DrvHost()). The program's start calls OscInstallHooks before the main
// form is created; the main form's catalogue sort is OscSortCatalogues.
#pragma once
#include <cstdint>

struct SettingsRecord;

void OscInstallHooks();

// Drive signal code of a channel: low byte of the id of its signal in the
// current catalogue (the stored id when the index is outside it).
uint8_t OscChannelSignalCode(int channel);
// VC1 start reply: numerator/denominator of signals 3 and 4, every
// signal's factor cleared.
void OscVc1ScopeStartScales(uint32_t numerator, uint32_t denominator);
// VC2/AFE start or stop reply, one channel: factor (the f32 bit pattern)
// and kind word of the channel's signal; signals 3 and 4 get scale 1/1.
void OscScopeChannelRecord(int channel, int32_t factorBits, uint16_t kind);
// The three line slots, the FFT slot and the two presets of loaded settings.
void OscCheckSettingsSlots(SettingsRecord* settings);
