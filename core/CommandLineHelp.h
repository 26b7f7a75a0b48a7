// The program's answer to -h / --help: the usage and its options, printed
// to standard output before anything else starts (no window, no settings
// written). The developer switches are not listed: they grant the service
// levels without a password. Also the program's words, on standard error,
// for an argument it does not know and for a start without a display.
//
// Pure functions; called from main() only.
#pragma once
#include <string>

// True when an argument asks for the help (-h or --help).
bool IsHelpRequest(int argc, const char* const* argv);

// The first argument the program does not know, or null: it knows the help
// and the two developer switches (-W, -Y); any other argument ends the
// program with the usage on standard error and status 2.
const char* UnknownArgument(int argc, const char* const* argv);

// The line that names an unknown argument (an option, or a word where the
// program takes none), in a language (0..3; others English), in UTF-8; the
// usage follows it.
std::string UnknownArgumentText(unsigned lang, const std::string& argument);

// The line that says no display can be opened, in a language, in UTF-8:
// the environment names none, or (`unreachable` given: the variables that
// name it, "DISPLAY=:9") the one it names cannot be reached. The program
// then ends with status 1.
std::string NoDisplayText(unsigned lang, const std::string& unreachable = "");

// The language of the help: the one of the settings file in the home folder
// when it holds a valid one, else the system's default (Italian for an
// Italian system, English otherwise). Reads only; writes nothing.
unsigned HelpLanguage();

// The help text in a language (0..3; others English), in UTF-8, naming the
// folder of the settings and data.
std::string CommandLineHelpText(unsigned lang, const std::string& homeFolder);
