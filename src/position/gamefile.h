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

// A PGN text read word by word as game scores are written: tag pairs,
// comments ("{...}" and ";" to the line end), variations ("(...)", nested),
// numeric annotations ("$n") and escape lines ("%" at a line start) are no
// words. lineStart tells whether the next character begins a line.
struct PgnText {
  std::FILE* in;
  bool lineStart;
};

// The next word of a PGN text into word (fileWordSize bytes, cleared first),
// or false at the end of the file. A word ends at a blank and before a
// brace, parenthesis or semicolon; a tag pair gives the word "[" with the
// rest of the pair left in the stream (skiptagpair passes over it). A
// comment holding the word "$E" (the program's start-position comment) gives
// that word, the numbers behind it left in the stream; other comments are
// passed over whole.
bool readpgnword(PgnText* text, char* word);

// Passes over the rest of a tag pair after its "[": up to the "]" outside
// the quoted value (a backslash escapes the character after it), or to the
// line end of a damaged pair.
void skiptagpair(PgnText* text);

// What a word of a PGN move section holds once tidied.
enum PgnWord : i32 {
  pgnOther,  // a move number, a result or any other word
  pgnMove,   // the form of a move: castling, or a move to a square
};

// Tidies a word of a move section in place as PGN writes moves: a move
// number glued to its front ("12." or "12...") and the marks behind it
// (check "+", mate "#", annotations "!" and "?", "e.p.") are taken off, and
// castling written with zeros is written with letters. Tells whether what
// is left has the form of a move.
PgnWord tidypgnword(char* word);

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
