// Opening the text files the program reads by name (game files, the book
// source): only a regular file is read, so that a folder, a device or a pipe
// given by mistake neither passes for an empty file nor blocks the program.
#pragma once

#include <cstdio>

namespace talvik {

// Opens the named file for reading when it is a regular file that can be
// read; null otherwise (missing, unreadable, a folder, a device, a pipe).
// Never waits for a writer on a named pipe.
std::FILE* openregularfile(const char* name);

}  // namespace talvik
