// UCI dialogues through pipes, as an engine interface holds them: the
// handshake, positions with every kind of move, every form of go, stop,
// ponder and ponderhit, the options, quit, and the lines an interface might
// send wrong. Every bestmove is checked legal with the program's own
// generator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/uci/uci_dialogue.h"

namespace talvik::test {
namespace {

// Compared as a whole vector, so the order and the exact text of each line count. The limits given
// here return in the clamp notes further down: Hash 1..1024, Threads 1..64 and Move Overhead
// 0..5000, so a changed range has to be changed in both places.
const std::vector<std::string> identity = {
    "id name Talvik 4.14",
    "id author the Talvik developers",
    "option name Hash type spin default 12 min 1 max 1024",
    "option name Ponder type check default false",
    "option name OwnBook type check default true",
    "option name Clear Hash type button",
    "option name Threads type spin default 1 min 1 max 64",
    "option name Move Overhead type spin default 50 min 0 max 5000",
    "option name MultiPV type spin default 1 min 1 max 64",
    "option name UCI_LimitStrength type check default false",
    "option name UCI_Elo type spin default 1850 min 1350 max 1850",
    "uciok",
};

std::string transcriptof(const UciSession& s) { return "\n--- output:\n" + s.transcript(); }

// Sends position and go, and checks that exactly one legal bestmove comes.
std::vector<std::string> search(UciSession& s, const std::string& start,
                                const std::vector<std::string>& moves, const std::string& go) {
  // The argument start is either the word startpos or a bare FEN. The same string goes to the
  // program and to the referee's board below, so both set up one position.
  std::string command = start == "startpos" ? "position startpos" : "position fen " + start;
  if (!moves.empty()) {
    command += " moves";
    for (const std::string& m : moves) command += " " + m;
  }
  s.line(command);
  s.line(go);
  // The collected lines end with the bestmove line and keep everything before it. That is how
  // callers find notes and info lines in the returned vector.
  const std::vector<std::string> lines = s.untilbestmove();
  // A separate board follows the same moves, so legality is judged apart from the dialogue. The
  // checks are EXPECT, since the fatal ASSERT macros cannot be used in a function that returns a
  // value; a failure here is recorded and the caller goes on.
  UciBoard board;
  EXPECT_TRUE(board.setup(start, moves));
  EXPECT_TRUE(board.legal(bestmoveof(lines))) << go << transcriptof(s);
  if (!pondermoveof(lines).empty()) {
    // The ponder move is the reply to bestmove, so it can be legal only once bestmove has been
    // played. The copy leaves the board before the move as it was.
    UciBoard after = board;
    EXPECT_TRUE(after.play(bestmoveof(lines)));
    EXPECT_TRUE(after.legal(pondermoveof(lines))) << go << transcriptof(s);
  }
  // Nothing more: the next line answers isready.
  EXPECT_EQ(s.ready(), std::vector<std::string>{}) << go << transcriptof(s);
  return lines;
}

// Three ways of starting: a default session gives the identity alone, a session with no arguments
// first prints its console lines, and a session in -xboard mode refuses the word uci.
TEST(UciDialogue, HandshakeByOptionAndByTheFirstConsoleWord) {
  {
    UciSession s;
    EXPECT_EQ(s.handshake(), identity) << transcriptof(s);
    EXPECT_EQ(s.ready(), std::vector<std::string>{});
    s.line("quit");
    EXPECT_EQ(s.finish(), 0);
    EXPECT_EQ(s.nextline(1), std::nullopt) << "nothing after quit" << transcriptof(s);
  }
  {
    // An explicitly empty argument list is not the same as the default constructor. Here the
    // version line and "new game" come out before the identity block, so the expected list is
    // built from those two lines followed by identity.
    UciSession s(std::vector<std::string>{});
    std::vector<std::string> expected = {"Talvik Version 4.14", "new game"};
    expected.insert(expected.end(), identity.begin(), identity.end());
    EXPECT_EQ(s.handshake(), expected) << transcriptof(s);
    s.line("quit");
    EXPECT_EQ(s.finish(), 0);
  }
  {
    // There is no handshake here, because no uciok will come in this mode. The transcript is
    // searched only after finish, when the answer to uci must already have been written.
    UciSession s({"-xboard"});
    s.line("uci");
    s.line("quit");
    EXPECT_EQ(s.finish(), 0);
    EXPECT_NE(s.transcript().find("Error (unknown command): uci\n"), std::string::npos);
  }
}

// The order proves the point: depth 3 shows that the search is running, readyok must then come
// with no bestmove before it, and only stop brings the bestmove.
TEST(UciDialogue, IsreadyIsAnsweredWhileTheSearchGoesOn) {
  UciSession s;
  s.handshake();
  s.line("position startpos moves e2e4");
  s.line("go infinite");
  ASSERT_FALSE(s.until("info depth 3").empty()) << transcriptof(s);
  s.line("isready");
  const std::vector<std::string> lines = s.until("readyok");
  ASSERT_FALSE(lines.empty()) << transcriptof(s);
  // With a start position of 0, rfind can match at index 0 alone, so this asks whether the line
  // begins with bestmove.
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("bestmove", 0), std::string::npos) << l;
  s.line("stop");
  UciBoard board;
  board.setup("startpos", {"e2e4"});
  EXPECT_TRUE(board.legal(bestmoveof(s.untilbestmove()))) << transcriptof(s);
}

// Each move depends on the full effect of an earlier one. The double step e2e4 allows d4e3 en
// passant, and e8c8 takes the rook from a8 to d8, which empties a8 for a7a8q. If castling moved
// the king alone, the promotion would be refused.
TEST(UciDialogue, PositionPlaysCastlingEnPassantAndPromotion) {
  UciSession s;
  s.handshake();
  // Black in check from the new queen after the double step, the capture
  // en passant, castling on both wings and the promotion.
  const std::vector<std::string> lines =
      search(s, "r3k2r/P7/8/8/3p4/8/4P3/R3K2R w KQkq - 0 1",
             {"e2e4", "d4e3", "e1g1", "e8c8", "a7a8q"}, "go depth 3");
  // A refused move would leave a note and an earlier position, in which the bestmove might still
  // be legal. The empty list of notes is therefore what shows that all five moves were played.
  EXPECT_EQ(infolines(lines, "info string"), std::vector<std::string>{}) << transcriptof(s);
  // The other wings, and an under-promotion by capture.
  search(s, "rn2k2r/P7/8/8/3p4/8/4P3/R3K2R w KQkq - 0 1",
         {"e2e4", "d4e3", "e1c1", "e8g8", "a7b8r"}, "go depth 3");
  // Searches the whole transcript, so it covers both dialogues of this session.
  EXPECT_EQ(s.transcript().find("info string"), std::string::npos) << transcriptof(s);
}

// White is a queen ahead; the knights have gone out and back once, and Black
// can now bring the start position back a third time.
TEST(UciDialogue, TheSearchSeesTheRepetitionsOfTheGame) {
  // The start position has occurred at ply 0 and again at ply 4. After the seven moves Black is to
  // play, and f6g8 makes it the third time at ply 8. The search can know this only if the position
  // command hands the game's earlier positions on to it.
  UciSession s;
  s.handshake();
  const std::string fen = "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  const std::vector<std::string> moves = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"};
  const std::vector<std::string> drawn = search(s, fen, moves, "go depth 3");
  EXPECT_EQ(bestmoveof(drawn), "f6g8") << transcriptof(s);
  // The last info line holds the final score, and 0 centipawns is the draw by repetition. The
  // second search below has the same pieces and the counters 7 and 4 that these seven plies give,
  // but no earlier positions, so the draw is gone and the score must fall below -500.
  EXPECT_EQ(infofield(infolines(drawn).back(), "cp"), 0) << transcriptof(s);
  // The same position without its history is simply lost.
  const std::vector<std::string> lost =
      search(s, "rnb1kbnr/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 7 4", {}, "go depth 3");
  EXPECT_LT(infofield(infolines(lost).back(), "cp"), -500) << transcriptof(s);
}

// Mates are counted in moves, negative for the side mated (centipawns are
// compared with the X-/WinBoard thinking lines in uci_depth_test).
TEST(UciDialogue, MateScoresCountMoves) {
  UciSession s;
  s.handshake();
  struct Scored {
    const char* fen;
    const char* kind;
    long long low, high;
  };
  // Black mates with d8h4 in the first case, and White with a1a8 in the third. In the second Black
  // still has moves with the h-pawn, so it is not stalemate, but White mates next: -1 for the side
  // to move. With low equal to high, each score must be exact.
  const Scored cases[] = {
      {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "mate", 1, 1},
      {"k7/2Q4p/1K6/8/8/8/8/8 b - - 0 1", "mate", -1, -1},
      {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "mate", 1, 1},
  };
  for (const Scored& c : cases) {
    const std::vector<std::string> lines = search(s, c.fen, {}, "go depth 4");
    // Ends the test before back() is called on an empty vector, which would be undefined.
    ASSERT_FALSE(infolines(lines).empty()) << c.fen;
    const long long score = infofield(infolines(lines).back(), c.kind);
    EXPECT_GE(score, c.low) << c.fen << transcriptof(s);
    EXPECT_LE(score, c.high) << c.fen << transcriptof(s);
  }
}

// A bad move and a bad FEN are sent one after the other, and the go that follows shows which
// position survived both.
TEST(UciDialogue, ARefusedFenOrAnIllegalMoveKeepsTheLastValidPosition) {
  UciSession s;
  s.handshake();
  // The three moves before e1e3 are kept, while e1e3 and the b8c6 after it are dropped. The board
  // below is therefore set up after g1f3, with Black to move.
  s.line("position startpos moves e2e4 e7e5 g1f3 e1e3 b8c6");
  EXPECT_EQ(s.nextline(),
            "info string position: illegal move e1e3; the position before it is kept");
  s.line("position fen 8/8/8/8/8/8/8/8 w - - 0 1");
  EXPECT_EQ(s.nextline(),
            "info string position: FEN refused (White has no king): 8/8/8/8/8/8/8/8 w - - 0 1; "
            "position not changed");
  s.line("go depth 2");
  UciBoard board;
  board.setup("startpos", {"e2e4", "e7e5", "g1f3"});
  EXPECT_TRUE(board.legal(bestmoveof(s.untilbestmove()))) << transcriptof(s);
}

TEST(UciDialogue, EveryFormOfGoGetsOneLegalBestmove) {
  UciSession s;
  s.handshake();
  // Three plies leave Black to move, so btime is the clock of the side that searches. The second
  // form names btime before wtime, so the figures must be taken by name and not by place.
  const std::vector<std::string> moves = {"d2d4", "g8f6", "c2c4"};
  const char* forms[] = {
      "go wtime 3000 btime 3000 winc 100 binc 100",
      "go btime 2000 wtime 2000",
      "go wtime 4000 btime 4000 movestogo 3",
      "go movetime 300",
      "go depth 3",
      "go depth 1",
  };
  for (const char* go : forms) {
    const std::vector<std::string> lines = search(s, "startpos", moves, go);
    EXPECT_EQ(infolines(lines, "info string"), std::vector<std::string>{}) << go;
  }
  const std::vector<std::string> counted = search(s, "startpos", moves, "go nodes 20000");
  // The last info line gives the count, an iteration line or, for an
  // iteration cut without a bound, the progress line.
  const long long nodes = infofield(infolines(counted, "info").back(), "nodes");
  // The limit may be overshot, as a search need not stop on the exact node, but by less than half:
  // 20000 up to 29999 passes.
  EXPECT_GE(nodes, 20000) << transcriptof(s);
  EXPECT_LT(nodes, 30000) << transcriptof(s);
  // The moves of searchmoves run up to the next go keyword or to the end of the line. In the first
  // form the word depth ends the list, in the second the list comes last.
  for (const char* go : {"go searchmoves a7a6 h7h6 depth 3", "go depth 3 searchmoves h7h5"}) {
    const std::string best = bestmoveof(search(s, "startpos", moves, go));
    EXPECT_TRUE(best == "a7a6" || best == "h7h6" || best == "h7h5") << go << transcriptof(s);
  }
}

// Stop follows go without any wait, so the search may have finished no iteration yet, and a legal
// move must come all the same.
TEST(UciDialogue, StopAtOnceAndAPositionWithoutMoves) {
  UciSession s;
  s.handshake();
  s.line("position startpos");
  s.line("go infinite");
  s.line("stop");
  UciBoard board;
  board.setup("startpos", {});
  EXPECT_TRUE(board.legal(bestmoveof(s.untilbestmove()))) << transcriptof(s);
  EXPECT_EQ(s.ready(), std::vector<std::string>{});
  // Mated: no move to give.
  s.line("position startpos moves f2f3 e7e5 g2g4 d8h4");
  s.line("go wtime 1000 btime 1000");
  // The whole reply is compared: a depth 0 line with mate 0 and the null move 0000, with no search
  // lines before them. The dialogue is written out here because search() insists on a legal
  // bestmove.
  EXPECT_EQ(s.untilbestmove(),
            (std::vector<std::string>{"info depth 0 score mate 0", "bestmove 0000"}))
      << transcriptof(s);
}

// In ponder mode the last move of the position, g1f3, is the one expected from the opponent, so
// the program thinks as Black. Three endings are tried in one session: ponderhit alone, ponderhit
// with stop right behind it, and stop alone.
TEST(UciDialogue, PonderhitTurnsThePonderSearchIntoTheRealOne) {
  UciSession s;
  s.handshake();
  s.line("setoption name Ponder value true");
  const std::vector<std::string> moves = {"e2e4", "c7c5", "g1f3"};
  s.line("position startpos moves e2e4 c7c5 g1f3");
  s.line("go ponder wtime 2000 btime 2000 winc 20 binc 20");
  // Waiting for an iteration makes sure that ponderhit reaches a search already under way.
  ASSERT_FALSE(s.until("info depth 3").empty()) << transcriptof(s);
  s.line("ponderhit");
  // The clock now runs: the search ends by itself.
  const std::vector<std::string> lines = s.untilbestmove();
  UciBoard board;
  board.setup("startpos", moves);
  EXPECT_TRUE(board.legal(bestmoveof(lines))) << transcriptof(s);
  // Ponderhit, then stop at once: still one bestmove.
  s.line("go ponder wtime 60000 btime 60000");
  ASSERT_FALSE(s.until("info depth 2").empty()) << transcriptof(s);
  s.line("ponderhit");
  s.line("stop");
  EXPECT_TRUE(board.legal(bestmoveof(s.untilbestmove()))) << transcriptof(s);
  EXPECT_EQ(s.ready(), std::vector<std::string>{});
  // A ponder search the interface stops (its move was not the one expected).
  s.line("go ponder wtime 2000 btime 2000");
  ASSERT_FALSE(s.until("info depth 2").empty()) << transcriptof(s);
  s.line("stop");
  EXPECT_TRUE(board.legal(bestmoveof(s.untilbestmove()))) << transcriptof(s);
  EXPECT_EQ(s.ready(), std::vector<std::string>{});
}

TEST(UciDialogue, EveryOptionCanBeSet) {
  const std::filesystem::path book =
      std::filesystem::path(TALVIK_BINARY).parent_path() / "openings.dat";
  // The book lies beside the program's binary. Without it the book reply expected below could not
  // come, so the test stops here rather than fail later for a less clear reason.
  ASSERT_TRUE(std::filesystem::exists(book));
  UciSession s({"-uci"}, {book});
  s.handshake(true);
  s.line("setoption name Hash value 64");
  s.line("setoption name Clear Hash");
  s.line("setoption name Ponder value false");
  EXPECT_EQ(s.ready(), std::vector<std::string>{}) << transcriptof(s);
  // The book answers at once, without a search.
  std::vector<std::string> lines = search(s, "startpos", {}, "go wtime 60000 btime 60000");
  EXPECT_EQ(infolines(lines), std::vector<std::string>{}) << transcriptof(s);
  s.line("setoption name OwnBook value false");
  // The same position that the book has just answered now yields an info line, which shows that
  // OwnBook false took effect.
  lines = search(s, "startpos", {}, "go depth 2");
  EXPECT_EQ(infolines(lines).size(), 1u) << transcriptof(s);
  // The name is sent in lower case and still found, and the note spells it Hash. Out of range
  // values are moved to the nearer end, 0 to 1 and 100000 to 1024, and not refused.
  s.line("setoption name hash value 0");
  EXPECT_EQ(s.nextline(), "info string setoption: Hash 0 out of range 1..1024; set to 1");
  s.line("setoption name Hash value 100000");
  EXPECT_EQ(s.nextline(), "info string setoption: Hash 100000 out of range 1..1024; set to 1024");
  s.line("setoption name Hash value 12");
  EXPECT_EQ(s.ready(), std::vector<std::string>{}) << transcriptof(s);
  // Searches again after the table has gone through 1 MB and 1024 MB and back to 12 MB, so a
  // resize that left it unusable would show here.
  search(s, "startpos", {"e2e4"}, "go depth 3");
  s.line("setoption name Threads value 0");
  EXPECT_EQ(s.nextline(), "info string setoption: Threads 0 out of range 1..64; set to 1");
  s.line("setoption name Threads value 65");
  EXPECT_EQ(s.nextline(), "info string setoption: Threads 65 out of range 1..64; set to 64");
  s.line("setoption name Threads value four");
  EXPECT_EQ(s.nextline(), "info string setoption: Threads takes a number, not \"four\"");
  s.line("setoption name Threads value 3");
  EXPECT_EQ(s.ready(), std::vector<std::string>{}) << transcriptof(s);
  // With three threads there must still be one bestmove. A second one would turn up in the isready
  // check at the end of search().
  search(s, "startpos", {"d2d4"}, "go depth 4");
}

// Quit counts as a stop as well: the infinite search still owes its bestmove, and the exit code
// must be 0 after it.
TEST(UciDialogue, QuitDuringASearchEndsTheProgramAfterItsBestmove) {
  UciSession s;
  s.handshake();
  s.line("position startpos");
  s.line("go infinite");
  ASSERT_FALSE(s.until("info depth 2").empty());
  s.line("quit");
  EXPECT_FALSE(s.untilbestmove().empty()) << transcriptof(s);
  EXPECT_EQ(s.finish(), 0);
}

// Lines that wait behind a running search are answered in order: a quit
// behind them ends every search at once but comes last, so each go still
// gets its bestmove; a stop behind a waiting go is that go's own.
TEST(UciDialogue, LinesBeforeAQuitAreAnsweredInOrder) {
  UciSession s;
  s.handshake();
  s.line("position startpos");
  s.line("go infinite");
  ASSERT_FALSE(s.until("info depth 2").empty());
  // All lines go out together while the first search runs, so they have to wait their turn. The
  // first stop ends that search, the second ends the go infinite behind it, foo gets its note, and
  // go depth 3 gives the third bestmove before quit takes effect.
  s.sendraw("stop\nposition startpos moves e2e4\ngo infinite\nstop\nfoo\ngo depth 3\nquit\n");
  // The order of these four reads is the check itself: each one goes on where the last stopped, so
  // the note for foo must lie between the second and the third bestmove.
  const std::vector<std::string> first = s.untilbestmove();
  const std::vector<std::string> second = s.untilbestmove();
  const std::vector<std::string> note = s.until("info string");
  const std::vector<std::string> third = s.untilbestmove();
  EXPECT_EQ(s.finish(), 0) << transcriptof(s);
  ASSERT_FALSE(first.empty()) << transcriptof(s);
  ASSERT_FALSE(second.empty()) << transcriptof(s);
  ASSERT_FALSE(note.empty()) << transcriptof(s);
  EXPECT_EQ(note.back(), "info string unknown command: foo");
  ASSERT_FALSE(third.empty()) << transcriptof(s);
  UciBoard board;
  ASSERT_TRUE(board.setup("startpos", {"e2e4"}));
  // Both answers must be legal for Black after e2e4. A White move, from a search of the old start
  // position, would fail, so this also shows that the position line was carried out before the
  // later searches.
  EXPECT_TRUE(board.legal(bestmoveof(second))) << transcriptof(s);
  EXPECT_TRUE(board.legal(bestmoveof(third))) << transcriptof(s);
}

// Each wrong line, the note it gets, and then the program still answers.
struct BadLine {
  std::string line;
  std::string note;
};

TEST(UciBadInput, EveryWrongLineGetsANoteAndTheProgramGoesOn) {
  // All lines share one session, so a setting changed by one case stays for the next. The value
  // 9000 leaves Move Overhead at 5000 for the go lines further down. The FEN with the word extra
  // is refused although its first six fields are complete.
  const BadLine bad[] = {
      {"castle now", "info string unknown command: castle"},
      {"position", "info string position: startpos or fen expected; position not changed"},
      {"position e2e4", "info string position: startpos or fen expected; position not changed"},
      {"position fen x/y/z/1/2/3/4/5 q KQkqX e9 -7 zz",
       "info string position: FEN refused (White has no king): x/y/z/1/2/3/4/5 q KQkqX e9 -7 zz; "
       "position not changed"},
      {"position fen 8/8/8/8/8/8/8/K6k w - - 0 1 extra",
       "info string position: a FEN has six fields, this one more; position not changed"},
      {"position startpos e2e4",
       "info string position: moves expected instead of e2e4; the moves are left out"},
      {"setoption name Hash value lots",
       "info string setoption: Hash takes a number of MB, not \"lots\""},
      {"setoption name Contempt value 10", "info string setoption: unknown option \"Contempt\""},
      {"setoption name OwnBook value 1",
       "info string setoption: OwnBook takes true or false, not \"1\""},
      {"setoption Hash", "info string setoption: name expected"},
      {"setoption name Move Overhead value 9000",
       "info string setoption: Move Overhead 9000 out of range 0..5000; set to 5000"},
      {"setoption name Move Overhead value soon",
       "info string setoption: Move Overhead takes a number, not \"soon\""},
  };
  UciSession s;
  s.handshake();
  for (const BadLine& b : bad) {
    s.line(b.line);
    // The note must be the only line before readyok, so a wrong line that drew two notes, or none,
    // fails here.
    EXPECT_EQ(s.ready(), std::vector<std::string>{b.note}) << b.line << transcriptof(s);
  }
  // A number outside its range is moved to the nearest usable value and the search still runs: a
  // movetime of 0 becomes 1, depth 99 becomes 31, and a btime too long for 64 bits becomes the
  // largest signed value. A missing number or an unknown word is dropped, and the rest of the line
  // still counts.
  const BadLine badGo[] = {
      {"go wtime -5 btime -5", "info string go: wtime -5 out of range; taken as 0"},
      {"go movetime 0", "info string go: movetime 0 out of range; taken as 1"},
      {"go btime 99999999999999999999999 wtime 1000",
       "info string go: btime 99999999999999999999999 does not fit in 64 bits; taken as "
       "9223372036854775807"},
      {"go depth 99", "info string go: depth 99 out of range; taken as 31"},
      {"go depth", "info string go: depth needs a number; ignored"},
      {"go nodes 3000 sideways", "info string go: unknown word sideways; ignored"},
  };
  for (const BadLine& b : badGo) {
    std::vector<std::string> lines;
    // Depth 31 is too deep to wait for, and a go depth without its number has no limit at all.
    // search() would wait for a bestmove that does not come in time, so the note is read first and
    // stop is sent by hand.
    if (b.line == "go depth 99" || b.line == "go depth") {
      // Unbounded searches: stopped once the note has come.
      s.line("position startpos");
      s.line(b.line);
      EXPECT_EQ(s.nextline(), b.note) << transcriptof(s);
      s.line("stop");
      lines = s.untilbestmove();
      EXPECT_FALSE(lines.empty());
      EXPECT_EQ(s.ready(), std::vector<std::string>{});
    } else {
      lines = search(s, "startpos", {}, b.line);
      ASSERT_FALSE(lines.empty()) << b.line << transcriptof(s);
      // The note is written before the search's own lines, so it comes first. Where wtime and
      // btime are both bad, wtime stands first on the line and only its note is compared.
      EXPECT_EQ(lines.front(), b.note) << transcriptof(s);
    }
  }
}

// Numbers below the 64-bit range are clamped at the low end, as -5 is: a
// short search, not the longest one.
TEST(UciBadInput, NumbersBelowTheRangeGoToTheLowEnd) {
  // Twenty digits, below the lowest signed 64-bit value. The other number used here,
  // -9223372036854775808, is exactly that lowest value: it can still be read, so its note says
  // "out of range" and not "does not fit in 64 bits". The low end is 0 for a clock and 1 for
  // depth, movetime and nodes.
  const std::string huge = "-99999999999999999999";
  const BadLine badGo[] = {
      {"go wtime " + huge + " btime " + huge,
       "info string go: wtime " + huge + " does not fit in 64 bits; taken as 0"},
      {"go wtime -9223372036854775808 btime 1000",
       "info string go: wtime -9223372036854775808 out of range; taken as 0"},
      {"go depth " + huge,
       "info string go: depth " + huge + " does not fit in 64 bits; taken as 1"},
      {"go movetime " + huge,
       "info string go: movetime " + huge + " does not fit in 64 bits; taken as 1"},
      {"go nodes " + huge,
       "info string go: nodes " + huge + " does not fit in 64 bits; taken as 1"},
  };
  UciSession s;
  s.handshake();
  for (const BadLine& b : badGo) {
    const std::vector<std::string> lines = search(s, "startpos", {}, b.line);
    ASSERT_FALSE(lines.empty()) << b.line << transcriptof(s);
    EXPECT_EQ(lines.front(), b.note) << transcriptof(s);
  }
  // Options word this differently from go: both numbers get the same out of range note, with the
  // number repeated as it was typed.
  s.line("setoption name Hash value " + huge);
  EXPECT_EQ(s.ready(), std::vector<std::string>{"info string setoption: Hash " + huge +
                                                " out of range 1..1024; set to 1"});
  s.line("setoption name Hash value -9223372036854775808");
  EXPECT_EQ(s.ready(), std::vector<std::string>{"info string setoption: Hash "
                                                "-9223372036854775808 out of range 1..1024; set "
                                                "to 1"});
}

TEST(UciBadInput, TenThousandMovesAndAMegabyteLine) {
  UciSession s;
  s.handshake();
  // Knights out and back 2,500 times: far more than a game record holds.
  std::vector<std::string> moves;
  // 2,500 rounds of four moves and the final e2e4 make 10,001 moves. At five characters each, with
  // the 23 of "position startpos moves", the line has 50,028 characters and stays under the limit
  // of 65,535, so it must be played in full. The knights end at home, so the position is simply
  // the one after e2e4.
  for (int i = 0; i < 2500; i++) {
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) moves.push_back(m);
  }
  moves.push_back("e2e4");
  const std::vector<std::string> lines = search(s, "startpos", moves, "go depth 2");
  EXPECT_EQ(infolines(lines, "info string"), std::vector<std::string>{}) << transcriptof(s);
  std::string huge = "position startpos moves";
  while (huge.size() < 1000000) huge += " g1f3 g8f6 f3g1 f6g8";
  // The single expected note also shows that the long line is dropped whole. If its tail were read
  // as further commands, more notes would come before readyok.
  s.line(huge);
  EXPECT_EQ(s.ready(),
            std::vector<std::string>{"info string line longer than 65535 characters ignored"});
  // The position before the long line is still the game's.
  search(s, "startpos", moves, "go depth 2");
}

// A search that nothing but stop would end (go infinite, a plain go, go
// mate alone) ends at the end of input; the program then ends.
TEST(UciBadInput, EndOfInputDuringASearchEndsTheProgramAfterItsBestmove) {
  for (const char* go : {"go infinite", "go", "go mate 3"}) {
    UciSession s;
    s.handshake();
    // With the book on, a move from it could answer at once and leave no search for the end of
    // input to interrupt.
    s.line("setoption name OwnBook value false");
    s.line("position startpos moves e2e4 e7e5");
    s.line(go);
    ASSERT_FALSE(s.until("info depth 2").empty()) << go;
    // No quit has been sent, so the end of input alone must end the search and then the program,
    // with exit code 0.
    EXPECT_EQ(s.finish(), 0) << go;
    UciBoard board;
    board.setup("startpos", {"e2e4", "e7e5"});
    // Read after the program has ended: the bestmove written on the way out is still there to be
    // collected.
    EXPECT_TRUE(board.legal(bestmoveof(s.untilbestmove(5)))) << go << transcriptof(s);
  }
}

}  // namespace
}  // namespace talvik::test
