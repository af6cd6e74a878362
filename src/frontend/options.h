// Start-up: the settings' start values, the command-line options and the
// allocation of the search's tables.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// The depth settings every run starts with, in eighths of a ply.
constexpr i32 defaultDepthSetting = 3 * onePly;
constexpr i32 defaultQuiescenceDepth = 6 * onePly;

// The values every run starts with, before the options are read.
void startsettings(Settings* s);

// What every run of the program and of the tools does first: the key
// tables, the material curve, the console's poll routine in the control
// record and the settings' start values.
void startprogram(Settings* s);

// Reads the options in order; arguments not introduced by '-' or '/' and
// unknown options are ignored. -? and -help print the option help screen and
// set loopAction to 3; -crbk compiles the opening book at once.
void scanoptions(Settings* s, int argc, const char* const* argv);

// What the option scan leaves for the rest of the run: the views reset and
// the input interruption following the pondering mode unless 'move now'.
void finishoptions(Settings* s);

void printoptionhelp();

// True when one of the arguments is exactly --version; the program then
// prints its version line and ends before anything else.
bool versionrequested(int argc, const char* const* argv);
void printversionline();

// The author line shared by both help screens.
void printauthorline();

// Allocates the transposition tables and the history table; prints a
// message and sets loopAction to 4 for every one that fails.
void allocatesearchtables(Settings* s);
// Starts the helper threads the threads setting asks for.
void startsearchthreads(Settings* s);
void releasesearchtables();

}  // namespace talvik
