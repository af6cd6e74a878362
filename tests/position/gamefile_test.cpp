// Game files: the saved text byte for byte, round trips through save and
// load from every kind of start, PGN written by other programs, FEN files,
// the start-position comment and its limits, and the ply limit of a load.
// The games saved here are recorded by the front end's own recording, so a
// round trip compares the loader with the recorder.
#include "frontend/savedgame.h"
#include "position/gamefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board.h"
#include "frontend/record.h"

namespace talvik::test {
namespace {

// A stream holding the text, read from its start.
std::FILE* streamof(const std::string& content) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  return file;
}

// The rewind is needed: the writer has left the stream at its end, and C asks for a reposition
// between writing and reading. c is an int so that a byte 0xFF is not taken for EOF.
std::string streamtext(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) text += static_cast<char>(c);
  return text;
}

std::string savedtext(const Game& g) {
  std::FILE* file = std::tmpfile();
  EXPECT_EQ(writegame(file, &g), 1);
  const std::string text = streamtext(file);
  std::fclose(file);
  return text;
}

std::unique_ptr<Game> freshgame() { return std::make_unique<Game>(); }

i32 loadpgntext(const std::string& text, Game* g, i32* cut = nullptr) {
  std::FILE* file = streamof(text);
  i32 ignored = 0;
  const i32 outcome = readpgn(file, g, cut ? cut : &ignored);
  std::fclose(file);
  return outcome;
}

i32 loadfentext(const std::string& text, Game* g) {
  std::FILE* file = streamof(text);
  const i32 outcome = readfenfile(file, g);
  std::fclose(file);
  return outcome;
}

// The front end's game, set up from its start (the edited start when it has
// a side to move) and played through the given words as the command loop
// plays moves.
void recordgame(const std::vector<std::string>& words) {
  // All of this works on the global game, and the caller must have set editedStart first, since
  // the return to the start depends on it. A fromFile of -1 ends the record, so setting it in
  // entry 0 leaves no moves.
  returntogamestart();
  game.gamePlies = 0;
  game.gameRecord[0].fromFile = -1;
  for (const std::string& word : words) {
    // The list is made anew for each word because index points into the list of the position now
    // on the board. parsemove gives a negative index when no legal move fits; the failed assert
    // then leaves only this function, not the test.
    const i32 last = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
    const i32 index = parsemove(word.c_str(), game.sideToMove, &game.position, &game.legal, last);
    ASSERT_GE(index, 0) << word << " is not legal here";
    game.currentMove = game.legal[index];
    recordmove();
  }
}

void recordfromstandardstart(const std::vector<std::string>& words) {
  // An empty Position has no side to move, which stands for the standard start. Without this line
  // the edited start of an earlier test would stay, as game is shared.
  game.editedStart = Position{};
  recordgame(words);
}

void recordfromfen(const std::string& fen, const std::vector<std::string>& words) {
  const char* what = "";
  ASSERT_EQ(readfen(fen.c_str(), &game.editedStart, &what), 1) << what;
  recordgame(words);
}

// Gives coordinate form whatever the words were: a game recorded from "e4" reads "e2e4", which
// lets tests compare games entered in different notations.
std::vector<std::string> recordtexts(const Game& g) {
  std::vector<std::string> texts;
  for (i32 ply = 0; ply < g.gamePlies; ++ply) texts.push_back(text(g.gameRecord[ply]));
  return texts;
}

// Everything a loaded game must agree on with the game that was saved.
void expectsamegame(const Game& loaded, const Game& saved) {
  ASSERT_EQ(loaded.gamePlies, saved.gamePlies);
  EXPECT_EQ(recordtexts(loaded), recordtexts(saved));
  for (i32 ply = 0; ply < saved.gamePlies; ++ply) {
    EXPECT_EQ(loaded.gameRecord[ply], saved.gameRecord[ply]) << ply;
  }
  EXPECT_EQ(loaded.gameRecord[loaded.gamePlies].fromFile, -1);
  EXPECT_EQ(loaded.editedStart.sidetomove(), saved.editedStart.sidetomove());
  // Without a side to move the rest of editedStart is not used as a start, so its other slots may
  // differ.
  if (saved.editedStart.sidetomove() != 0) {
    EXPECT_EQ(loaded.editedStart, saved.editedStart);
  }
  EXPECT_EQ(loaded.position, saved.position);
  EXPECT_EQ(loaded.sideToMove, saved.sideToMove);
  EXPECT_EQ(loaded.history.halfmoveClock, saved.history.halfmoveClock);
  ASSERT_EQ(loaded.history.keyHistoryCount, saved.history.keyHistoryCount);
  // The bound is <= because the keys number one more than the plies: index 0 holds the start's key
  // and index k the key after k plies.
  for (i32 k = 0; k <= saved.history.keyHistoryCount; ++k) {
    EXPECT_EQ(loaded.history.keyHistory[k], saved.history.keyHistory[k]) << k;
  }
  EXPECT_EQ(loaded.key, saved.key);
  const char* what = "";
  // The piece lists, the map and the material are not compared with the saved game; positionok
  // tests the loaded ones against the loaded position.
  EXPECT_EQ(positionok(&loaded.position, &loaded.lists, &loaded.map, &loaded.key, &loaded.material,
                       &what),
            1)
      << what;
}

TEST(SaveGame, TheExampleGameByteForByte) {
  recordfromstandardstart({"e4", "e5", "Nf3"});
  EXPECT_EQ(savedtext(game),
            "[Event \"Talvik game\"]\n"
            "  1. e2e4  e7e5  \n"
            "  2. g1f3  *\n");
}

TEST(SaveGame, AnEmptyGameAndAnEvenOne) {
  recordfromstandardstart({});
  EXPECT_EQ(savedtext(game), "[Event \"Talvik game\"]\n*\n");
  recordfromstandardstart({"d4", "d5"});
  EXPECT_EQ(savedtext(game), "[Event \"Talvik game\"]\n  1. d2d4  d7d5  \n*\n");
}

TEST(SaveGame, EditedStartWithBlackToMoveAndAPromotion) {
  // Numbering counts ply 0 as White's first move whoever moved first; a
  // promotion's text has no blank of its own.
  recordfromfen("8/P3k3/8/8/8/8/8/4K3 b - -", {"Kd7", "a8=Q", "Kc7"});
  EXPECT_EQ(savedtext(game),
            "[Event \"Talvik game\"]\n"
            "{ Talvik edited position: $E\n"
            " 0  0  0  0  0  0  0  0 -1 \n"
            " 1  0  0  0 -6  0  0  0  0 \n"
            " 0  0  0  0  0  0  0  0  0 \n"
            " 0  0  0  0  0  0  0  0  0 \n"
            " 0  0  0  0  0  0  0  0  6 \n"
            " 0  0  0  0  0  0  0  0  4 \n"
            " 0  0  0  0  0  0  0  0  0 \n"
            " 0  0  0  0  6  0  0  0  4 \n"
            "}\n"
            "  1. e7d7  a7a8q \n"
            "  2. d7c7  *\n");
}

TEST(SaveGame, TheSlotsOfEachRankLine) {
  // Rank 8 ends with the side to move, 7 the en-passant slot, 6 and 5 the
  // castling rights, 4..1 the kings' ranks and files.
  recordfromfen("r3k2r/pppq1ppp/8/8/3pP3/8/PPP2PPP/R3K2R b Kq e3", {});
  // The rights Kq differ between the sides and give 2 and 1, so swapped castling slots would show.
  std::istringstream lines(savedtext(game));
  std::string line;
  std::vector<std::string> lastNumbers;
  while (std::getline(lines, line)) {
    // Nine numbers of three characters make 27, and the ninth starts at 24. The length picks out
    // the board lines: the tag line has 21 characters and the line with $E has 28.
    if (line.size() == 27) lastNumbers.push_back(line.substr(24, 3));
  }
  EXPECT_EQ(lastNumbers,
            (std::vector<std::string>{"-1 ", " 5 ", " 2 ", " 1 ", " 7 ", " 4 ", " 0 ", " 4 "}));
}

struct RoundTripCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  const char* fen;  // null: the standard start
  bool throughFenFile;
  std::vector<std::string> moves;
};

class SaveLoadRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(SaveLoadRoundTrip, LoadingTheSavedGameGivesTheSameGame) {
  const RoundTripCase& c = GetParam();
  if (c.fen == nullptr) {
    recordfromstandardstart(c.moves);
  } else if (c.throughFenFile) {
    std::unique_ptr<Game> fromFile = freshgame();
    ASSERT_EQ(loadfentext(std::string(c.fen) + "\n", fromFile.get()), loadDone);
    game.editedStart = fromFile->editedStart;
    recordgame(c.moves);
  } else {
    recordfromfen(c.fen, c.moves);
  }
  // A failed assert in recordgame returns only from there, so without this a half-played game
  // would be saved and compared as if it were complete.
  ASSERT_FALSE(HasFatalFailure());
  std::unique_ptr<Game> loaded = freshgame();
  ASSERT_EQ(loadpgntext(savedtext(game), loaded.get()), loadDone);
  expectsamegame(*loaded, game);
  // And saving the loaded game writes the same file again.
  EXPECT_EQ(savedtext(*loaded), savedtext(game));
}

// The standard game holds the special moves: en passant with exf6, promotion by capture with
// gxh8=N, and castling to both sides. In the second case the first move is itself en passant, so
// it is legal only if the saved comment keeps that slot. The last case has no plies and tests the
// start alone.
INSTANTIATE_TEST_SUITE_P(
    Starts, SaveLoadRoundTrip,
    testing::Values(RoundTripCase{"StandardStart",
                                  nullptr,
                                  false,
                                  {"e4", "d5", "e5", "f5", "exf6", "Nc6", "fxg7", "Be6", "gxh8=N",
                                   "Qd7", "Nf3", "O-O-O", "Bb5", "a6", "O-O", "axb5"}},
                    RoundTripCase{"EditedBlackToMoveWithEnPassant",
                                  "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b Kq e3",
                                  false,
                                  {"dxe3", "fxe3", "e5", "Nf3", "Nc6", "Bc4", "Bb4", "O-O"}},
                    RoundTripCase{"LoadedFen",
                                  "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                                  true,
                                  {"O-O", "O-O-O", "Rad1", "Rhe8"}},
                    RoundTripCase{"LoadedFenNoMoves", "4k3/8/8/8/8/8/8/4K2R b K -", true, {}}),
    [](const testing::TestParamInfo<RoundTripCase>& info) {
      return std::string(info.param.name);
    });

struct PgnCase {
  const char* name;
  const char* text;
  std::vector<std::string> moves;
};

class ForeignPgn : public testing::TestWithParam<PgnCase> {};

TEST_P(ForeignPgn, LoadsTheMovesItNames) {
  const PgnCase& c = GetParam();
  std::unique_ptr<Game> g = freshgame();
  ASSERT_EQ(loadpgntext(c.text, g.get()), loadDone);
  EXPECT_EQ(recordtexts(*g), c.moves);
  EXPECT_EQ(g->gameRecord[g->gamePlies].fromFile, -1);
  EXPECT_EQ(g->editedStart.sidetomove(), 0);
  EXPECT_EQ(g->history.keyHistoryCount, g->gamePlies);
}

// In the case with variations the brackets nest two deep and a ')' stands in a comment. Counting
// that one would end the outer variation after Nf6, and its Nc6 would be read as White's fourth
// move, which is not legal. "new" drops the moves before it, but only once moves are being read; a
// "*" or the next tag ends the game.
INSTANTIATE_TEST_SUITE_P(
    Scores, ForeignPgn,
    testing::Values(
        PgnCase{"ResultWordSkipped", "1. e4 e5 2. Nf3 Nc6 1-0", {"e2e4", "e7e5", "g1f3", "b8c6"}},
        PgnCase{"TagsCommentsAndResult",
                "[Event \"Club game\"]\r\n[Site \"Tallinn\"]\r\n[Result \"1/2-1/2\"]\r\n\r\n"
                "1. d4 {a quiet start} Nf6 2. c4 e6 3. Nc3 Bb4 $1 4. Qc2 O-O 1/2-1/2\r\n",
                {"d2d4", "g8f6", "c2c4", "e7e6", "b1c3", "f8b4", "d1c2", "e8g8"}},
        PgnCase{"BlackMoveNumbers",
                "1. e4 1... c5 2. Nf3 2... d6 *",
                {"e2e4", "c7c5", "g1f3", "d7d6"}},
        PgnCase{"CoordinateForms", "1. e2-e4 e7e5 2. g1f3 *", {"e2e4", "e7e5", "g1f3"}},
        PgnCase{"GluedToTheNumbers",
                "1.e4 e5 2.Nf3 d6 3.d4 3...exd4 *",
                {"e2e4", "e7e5", "g1f3", "d7d6", "d2d4", "e5d4"}},
        // 8. O-O gives check along the open f-file.
        PgnCase{"CastlingWithCheck",
                "1. f4 e5 2. fxe5 f6 3. exf6 Kf7 4. fxg7 Kf6 5. Nh3 Kf5 6. g3 Kf6 7. Bg2 Kf7 "
                "8. O-O+ Ke6 9. d4 *",
                {"f2f4", "e7e5", "f4e5", "f7f6", "e5f6", "e8f7", "f6g7", "f7f6", "g1h3", "f6f5",
                 "g2g3", "f5f6", "f1g2", "f6f7", "e1g1", "f7e6", "d2d4"}},
        PgnCase{"CastlingWithZerosAndMarks",
                "1. e4! e5?! 2. Nf3!! Nc6?? 3. Bc4!? Bc5 4. 0-0 Nf6 5. d4 exd4 6. e5 d5 "
                "7. exd6e.p. O-O# *",
                {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "e1g1", "g8f6", "d2d4", "e5d4",
                 "e4e5", "d7d5", "e5d6", "e8g8"}},
        // Words in comments, variations, escape lines and tag values are no
        // moves, and a '[' in a comment does not end the game.
        PgnCase{"CommentsVariationsAndAnnotations",
                "% 1. d4\n[Event \"1. Bundesliga [2012]\"]\n[Annotator \"a \\\" 1. c4\"]\n"
                "{Moves in a comment: 1. d4 d5} 1.e4 {[%clk 0:05:00]} e5 2. Nf3 d6 $1 "
                "3. d4 Bg4 $6 (3... exd4 4. Qxd4 (4. Nxd4 {a ) in it} Nf6) Nc6) "
                "4. dxe5 Bxf3 ; 5. Qb3\n5. Qxf3 {and} dxe5 1-0",
                {"e2e4", "e7e5", "g1f3", "d7d6", "d2d4", "c8g4", "d4e5", "g4f3", "d1f3", "d6e5"}},
        PgnCase{"StarIsAnEmptyGame", "[Event \"x\"] * 1. e4 e5", {}},
        PgnCase{"NoMovesAtAll", "[Event \"x\"]\n[White \"nobody\"]\n", {}},
        PgnCase{"EmptyFile", "", {}},
        PgnCase{
            "SectionEndsAtTheNextTag", "1. e4 e5\n[Event \"second\"]\n1. d4 d5", {"e2e4", "e7e5"}},
        PgnCase{"NewStartsOver", "1. e4 e5 new [Event \"again\"] 1. c4 c5 *", {"c2c4", "c7c5"}},
        PgnCase{"NewIsOnlyReadAmongTheMoves", "new 1. f4 *", {"f2f4"}}),
    [](const testing::TestParamInfo<PgnCase>& info) { return std::string(info.param.name); });

// A word in the form of a move that names no legal move stops the reading:
// the game cannot be read whole, and the stop says where. Other words that
// are no moves are still passed over.
TEST(LoadPgn, StopsWhereAMoveCannotBePlayed) {
  struct StopCase {
    const char* text;
    // Plies played before the stop, which is also the index of the move that failed: Ke3 as
    // White's second move gives 2.
    i32 ply;
    const char* word;
  };
  constexpr StopCase cases[] = {
      {"1. e4 e5 2. Ke3 Nc6 *", 2, "Ke3"},
      {"1. e4 e5 2. Nf3 Nf3 3. d4 *", 3, "Nf3"},
      {"1.e4 e5 2.Nf3 Nc6 3.O-O+ *", 4, "3.O-O+"},
      {"1. e4 e5 2. e2e4 *", 2, "e2e4"},
      {"1. d4 d5 2. Bb5+ a6 *", 2, "Bb5+"},
      {"[Event \"x\"] 1. e4 c5 2. Nf3 d6 3. d8=Q *", 4, "d8=Q"},
  };
  for (const StopCase& c : cases) {
    std::unique_ptr<Game> g = freshgame();
    std::FILE* file = streamof(c.text);
    i32 cut = 0;
    // Start values that no expected stop has, so a readpgn that leaves stop alone fails the checks
    // below.
    PgnStop stop = {-1, {}};
    EXPECT_EQ(readpgn(file, g.get(), &cut, &stop), loadStopped) << c.text;
    std::fclose(file);
    EXPECT_EQ(stop.ply, c.ply) << c.text;
    EXPECT_EQ(std::string(stop.word), c.word) << c.text;
  }
  std::unique_ptr<Game> g = freshgame();
  ASSERT_EQ(loadpgntext("1. e4 xyz e5 = 2. Nf3 -- +- Nc6 *", g.get()), loadDone);
  EXPECT_EQ(recordtexts(*g), (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "b8c6"}));
}

TEST(LoadPgn, NewAfterAnEditedGameStartsFromTheStandardPosition) {
  recordfromfen("4k3/8/8/8/8/8/8/4K2R w K -", {"Rh7"});
  std::unique_ptr<Game> g = freshgame();
  std::string text = savedtext(game);
  // The "*" would end the reading before "new" is reached.
  text.resize(text.size() - 2);  // without its end line "*"
  ASSERT_EQ(loadpgntext(text + " new 1. e4 *", g.get()), loadDone);
  EXPECT_EQ(g->editedStart.sidetomove(), 0);
  EXPECT_EQ(recordtexts(*g), std::vector<std::string>{"e2e4"});
}

// A long game of knight journeys: 4 plies bring both knights home again.
std::string knightshuffle(i32 plies, const std::string& end = "*\n") {
  // The journey has no captures or pawn moves, so the halfmove clock equals the plies, and the
  // start position comes back every 4 plies. ply % 4 picks the word and ply / 2 + 1 the move
  // number: ply 6 writes "4. Ng1".
  const char* cycle[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
  std::string text;
  for (i32 ply = 0; ply < plies; ++ply) {
    if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
    text += std::string(cycle[ply % 4]) + " ";
  }
  return text + end;
}

TEST(LoadPgn, StopsAtThePlyLimit) {
  struct LimitCase {
    i32 plies;
    i32 loaded;
    i32 cut;
  };
  // A game of exactly 405 plies loads whole and is not cut; the 406th ply is the first to be
  // dropped.
  constexpr LimitCase cases[] = {{404, 404, 0}, {405, 405, 0}, {406, 405, 1}, {1000, 405, 1}};
  for (const LimitCase& c : cases) {
    std::unique_ptr<Game> g = freshgame();
    // -1 is neither answer, so readpgn must write the 0 as well as the 1.
    i32 cut = -1;
    ASSERT_EQ(loadpgntext(knightshuffle(c.plies), g.get(), &cut), loadDone) << c.plies;
    EXPECT_EQ(g->gamePlies, c.loaded) << c.plies;
    EXPECT_EQ(cut, c.cut) << c.plies;
    EXPECT_EQ(g->gameRecord[g->gamePlies].fromFile, -1) << c.plies;
    EXPECT_EQ(g->history.keyHistoryCount, g->gamePlies) << c.plies;
    EXPECT_EQ(g->history.halfmoveClock, c.loaded) << c.plies;
  }
}

TEST(LoadPgn, TheCutOfOneGameIsForgottenByTheNext) {
  std::unique_ptr<Game> g = freshgame();
  i32 cut = -1;
  // The first game runs 95 plies past the limit, so it is cut, yet the reader has to go on through
  // the surplus to find "new".
  ASSERT_EQ(loadpgntext(knightshuffle(500, "") + " new 1. e4", g.get(), &cut), loadDone);
  EXPECT_EQ(cut, 0);
  EXPECT_EQ(g->gamePlies, 1);
}

TEST(LoadFen, TheStartPosition) {
  std::unique_ptr<Game> g = freshgame();
  ASSERT_EQ(loadfentext(std::string(startFen) + "\n", g.get()), loadDone);
  Position start;
  initboard(&start);
  HashKey key;
  PieceList lists;
  SquareIndexMap map;
  Material material;
  // The expected position and key are built from initboard, without the FEN reader, so the
  // comparison rests on a second way to the same position.
  setposition(&key, &start, &lists, &map, &material);
  EXPECT_EQ(g->position, start);
  EXPECT_EQ(g->sideToMove, white);
  EXPECT_EQ(g->position[slotWhiteCastle], 3);
  EXPECT_EQ(g->position[slotBlackCastle], 3);
  EXPECT_EQ(g->gamePlies, 0);
  EXPECT_EQ(g->gameRecord[0].fromFile, -1);
  EXPECT_EQ(g->history.keyHistory[0], key);
  EXPECT_EQ(g->history.keyHistoryCount, 0);
  EXPECT_EQ(g->history.halfmoveClock, 0);
  // A loaded position is a start of its own, saved with the comment.
  EXPECT_EQ(g->editedStart, start);
}

TEST(LoadFen, EnPassantFieldWithBlackToMove) {
  std::unique_ptr<Game> g = freshgame();
  ASSERT_EQ(loadfentext("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", g.get()),
            loadDone);
  // The slot holds the pawn's file plus one, 4 + 1 for the e-file, so that 0 can mean no en
  // passant. It is positive for a White pawn and negative for a Black one.
  EXPECT_EQ(g->position.enpassant(), 5);
  EXPECT_EQ(g->sideToMove, black);
}

TEST(LoadFen, BlankLinesBeforeTheFenAndOnlyTheFirstLineCounts) {
  std::unique_ptr<Game> g = freshgame();
  ASSERT_EQ(
      loadfentext("\n  \r\n4k3/8/8/8/8/8/8/4K3 b - -\nrnbqkbnr/8/8/8/8/8/8/4K3 w - -\n", g.get()),
      loadDone);
  EXPECT_EQ(g->sideToMove, black);
  EXPECT_EQ(g->position.at(0, 7), 0);
}

TEST(LoadFen, InvalidPositionsAreRejected) {
  // An empty text is invalid here, while the same text read as PGN is a game without moves. In the
  // two check cases it is the side not on move that stands in check.
  for (const char* fen : {
           "rnbqkbnP/pppppppp/8/8/8/8/PPPPPPP1/RNBQKBNR w KQkq -",  // White pawn on rank 8
           "4k3/8/8/8/8/8/8/3KK3 w - -",                            // two White kings
           "4k3/8/8/8/8/8/8/8 w - -",                               // no White king
           "4k3/8/8/8/8/8/8/4K2r b - -",   // White in check, Black to move
           "4k3/4R3/8/8/8/8/8/4K3 w - -",  // Black in check, White to move
           "4k3/8/8/8/8/8/8/4K3 b - e3",   // no pawn behind e3
           "",                             // nothing at all
           "\x01\x02\xff binary",
       }) {
    std::unique_ptr<Game> g = freshgame();
    EXPECT_EQ(loadfentext(fen, g.get()), loadInvalid) << fen;
  }
}

TEST(GameFileName, FenByWhatFollowsTheFirstDot) {
  struct NameCase {
    const char* name;
    bool fen;
  };
  // The text after the first dot only has to begin with fen in small letters: "game.fenx" and
  // "a.fen.pgn" count, "my.game.fen" does not because "game" follows its first dot.
  constexpr NameCase cases[] = {
      {"game.fen", true},     {"game.fenx", true}, {"a.fen.pgn", true},
      {"game.pgn", false},    {"game.FEN", false}, {"fen", false},
      {"my.game.fen", false}, {"game.", false},    {".fen", true},
  };
  for (const NameCase& c : cases) EXPECT_EQ(isfenname(c.name), c.fen) << c.name;
}

// A start-position comment of the given 72 numbers (rank 8 first, each
// rank's squares and then slot 64 + rank), then "}" and the moves.
std::string startcomment(const Position& p, const std::string& moves = "*") {
  std::string text = "{ Talvik edited position: $E\n";
  for (i32 rank = 7; rank >= 0; --rank) {
    for (i32 file = 0; file < 8; ++file) text += std::to_string(p.at(file, rank)) + " ";
    // Slot 64 + 7 is the side to move, so it ends the first line; slot 64, White's king file, ends
    // the last. Numbers stand one blank apart here, not in the saver's columns, so the reader must
    // go by words.
    text += std::to_string(p[slotWhiteKingFile + rank]) + "\n";
  }
  return text + "}\n" + moves + "\n";
}

Position startwithblacktomove() {
  Position p;
  initboard(&p);
  p.sidetomove() = black;
  return p;
}

TEST(StartComment, ReadsWhatTheSaverWrites) {
  std::unique_ptr<Game> g = freshgame();
  // e5 is a legal first move only for Black, so the load would stop if the side to move were lost.
  ASSERT_EQ(loadpgntext(startcomment(startwithblacktomove(), "1. e5"), g.get()), loadDone);
  EXPECT_EQ(g->editedStart.sidetomove(), black);
  EXPECT_EQ(recordtexts(*g), std::vector<std::string>{"e7e5"});
}

TEST(StartComment, KingSlotsAreTakenFromTheBoard) {
  Position p = startwithblacktomove();
  p.kingfile(white) = 0;
  p.kingrank(black) = 3;
  std::unique_ptr<Game> g = freshgame();
  ASSERT_EQ(loadpgntext(startcomment(p), g.get()), loadDone);
  EXPECT_EQ(g->position.kingfile(white), 4);
  EXPECT_EQ(g->position.kingrank(black), 7);
}

struct SlotCase {
  const char* name;
  i32 slot;
  i32 value;
};

class StartCommentOutOfRange : public testing::TestWithParam<SlotCase> {};

// Values the records cannot hold, or an en-passant slot naming a pawn that
// is not there, never reach setposition: the file is an invalid position.
TEST_P(StartCommentOutOfRange, IsAnInvalidPosition) {
  const SlotCase& c = GetParam();
  Position p = startwithblacktomove();
  // Squares and slots share one index, 0 to 63 for squares and from 64 for slots, so one
  // assignment serves for both kinds of case.
  p[c.slot] = c.value;
  std::unique_ptr<Game> g = freshgame();
  EXPECT_EQ(loadpgntext(startcomment(p), g.get()), loadInvalid);
}

// En passant 5 claims a White pawn just moved to e4, which is empty in the standard setup; -5
// would be a Black pawn, though Black is the side to move.
INSTANTIATE_TEST_SUITE_P(Slots, StartCommentOutOfRange,
                         testing::Values(SlotCase{"WhiteCastleFour", slotWhiteCastle, 4},
                                         SlotCase{"BlackCastleNegative", slotBlackCastle, -1},
                                         SlotCase{"EnPassantNine", slotEnPassant, 9},
                                         SlotCase{"EnPassantMinusNine", slotEnPassant, -9},
                                         SlotCase{"EnPassantWithoutItsPawn", slotEnPassant, 5},
                                         SlotCase{"EnPassantOfTheSideToMove", slotEnPassant, -5},
                                         SlotCase{"SideZero", slotSideToMove, 0},
                                         SlotCase{"SideTwo", slotSideToMove, 2},
                                         SlotCase{"PieceCodeSeven", square(3, 3), 7},
                                         SlotCase{"PieceCodeMinusSeven", square(3, 4), -7},
                                         SlotCase{"HugeValue", square(0, 0), 2147483647},
                                         SlotCase{"HugeCastling", slotWhiteCastle, -2147483647}),
                         [](const testing::TestParamInfo<SlotCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(StartComment, CastlingWithoutItsRookIsDroppedAsTheFenReaderDropsIt) {
  Position p = startwithblacktomove();
  p.at(7, 0) = 0;  // h1 empty, White's value 3 read
  p.at(0, 7) = 0;  // a8 empty, Black's value 3 read
  std::unique_ptr<Game> g = freshgame();
  ASSERT_EQ(loadpgntext(startcomment(p), g.get()), loadDone);
  // Each side keeps the right whose rook is still there: 3 loses the king side for White and the
  // queen side for Black.
  EXPECT_EQ(g->position.castling(white), castleQueenSide);
  EXPECT_EQ(g->position.castling(black), castleKingSide);
  // The start kept for saving is corrected too, so a later save does not write the dropped right
  // again.
  EXPECT_EQ(g->editedStart.castling(white), castleQueenSide);
}

TEST(StartComment, NumbersBeyondAnyRangeAndBrokenComments) {
  const std::string good = startcomment(startwithblacktomove());
  // body begins with the line end after $E and then "-4 -2 -3", so substr(3) drops the first
  // number and substr(9) the first three. In those texts the numbers that follow are still good,
  // and the broken word alone decides.
  const std::string body = good.substr(good.find("$E") + 2);
  for (const std::string& text : {
           "$E 99999999999999999999999999 " + body.substr(3),  // a number that fits no slot
           "$E 4294967297 " + body.substr(3),                  // wraps to 1 if narrowed
           std::string("$E -4 -2 -3"),                         // ends early
           "$E -4 -2 -3 x " + body.substr(9),                  // not a number
           "$E - -2" + body.substr(5),                         // a sign alone
       }) {
    std::unique_ptr<Game> g = freshgame();
    EXPECT_EQ(loadpgntext(text, g.get()), loadInvalid) << text.substr(0, 40);
  }
}

TEST(SaveFile, CannotBeOpened) {
  recordfromstandardstart({"e4"});
  testing::internal::CaptureStdout();
  EXPECT_EQ(savegame("/nonexistent-folder/game.pgn", &game, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error (fopen(\"/nonexistent-folder/game.pgn\", \"wt\")): save\n");
}

TEST(SaveFile, AFullDiskIsAnError) {
  recordfromstandardstart({"e4", "e5"});
  testing::internal::CaptureStdout();
  // On Linux /dev/full opens normally and refuses the data. A text this short may sit in the
  // stream's buffer until it is flushed, so savegame must see a failure that comes that late.
  EXPECT_EQ(savegame("/dev/full", &game, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error (fwrite(\"/dev/full\")): save\n");
}

TEST(SaveFile, TheNoteAboutEditedStartsUnlessQuiet) {
  recordfromfen("4k3/8/8/8/8/8/8/4K3 w - -", {});
  const std::string note =
      "this game starts with an edited position and is readable with Talvik only,\n"
      "to be readable with X-/WinBoard, use edit/save position from X-/WinBoard\n";
  for (const i32 quiet : {0, 1}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(savegame("/dev/null", &game, quiet), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), quiet ? "" : note);
  }
}

TEST(LoadFile, CannotBeOpenedLeavesTheGameAlone) {
  recordfromstandardstart({"e4"});
  testing::internal::CaptureStdout();
  // game holds one recorded ply beforehand, so gamePlies still being 1 shows that a failed open
  // does not reset it.
  EXPECT_EQ(loadgame("/nonexistent-folder/game.fen", &game), loadNotOpened);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error (fopen(\"/nonexistent-folder/game.fen\", \"rt\")): load\n");
  EXPECT_EQ(game.gamePlies, 1);
}

}  // namespace
}  // namespace talvik::test
