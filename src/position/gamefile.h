// Game-file formats on position records: the words of a game file, the
// program's start-position comment (the 72 numbers of a Position that did not
// come from the standard start), the first line of a FEN file.
#pragma once

#include <cstdio>

#include "position/position.h"

namespace talvik {

// A word of a game file holds this many bytes with its NUL, as a typed
// word does.
constexpr i32 fileWordSize = 50;

// The next run of non-blank characters, as "%s" reads it, into word
// (fileWordSize bytes, cleared first); the rest of a longer run is dropped.
// False at the end of the file.
bool readfileword(std::FILE* in, char* word);

// True when the part of the name after its first '.' begins with "fen".
bool isfenname(const char* name);

// True when word begins with prefix.
bool beginswith(const char* word, const char* prefix);

// The 72 numbers of the start-position comment, rank 8 first, each rank's
// eight squares followed by slot 64 + rank. A comment that ends early or
// holds anything but numbers is as invalid as one that fails the admission
// test (false; *start is not to be used); the king slots read are replaced
// by the kings found on the board. Castling rights whose rook has left its
// corner are dropped, as the FEN reader and the editor drop them.
bool readstartcomment(std::FILE* in, Position* start);

// Writes the 72 numbers of *start as readstartcomment reads them, one line
// a rank.
void writestartcomment(std::FILE* out, const Position* start);

// Reads the first line of FEN text (blank lines before it are skipped) into
// *start: false when it is no valid position.
bool readfenline(std::FILE* in, Position* start);

}  // namespace talvik
