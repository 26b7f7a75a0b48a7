// The program's answer to -h / --help: the usage and its options, printed
// to standard output before anything else starts (no window, no settings
// written). The developer switches are not listed: they grant the service
// levels without a password.
//
// Pure functions; called from main() only.
#pragma once
#include <string>

// True when an argument asks for the help (-h or --help). Any other command
// line starts the program as before.
bool IsHelpRequest(int argc, const char* const* argv);

// The language of the help: the one of the settings file in the home folder
// when it holds a valid one, else the system's default (Italian for an
// Italian system, English otherwise). Reads only; writes nothing.
unsigned HelpLanguage();

// The help text in a language (0..3; others English), in UTF-8, naming the
// folder of the settings and data.
std::string CommandLineHelpText(unsigned lang, const std::string& homeFolder);
