// Where the settings record of this run came from (core/Settings.cpp
// keeps it): a settings file a user's earlier runs left, or the defaults
// set at this start. User-interface thread, as the record.
#pragma once

// True when the record holds the defaults set at this start (no settings
// file, or one that did not read) rather than what a user left: the main
// window then has no stored size.
bool SettingsFromDefaults();
