// lo(ad), sa(ve) and edi(t) end to end: the real program with scripted
// input in a scratch folder, its whole output and the files it leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "expected_text.h"
#include "frontend/run_program.h"

namespace talvik::test {
namespace {

const std::string savePrompt = "save to file: \n";
const std::string loadPrompt = "open file: \n";
const std::string editedNote =
    "this game starts with an edited position and is readable with Talvik only,\n"
    "to be readable with X-/WinBoard, use edit/save position from X-/WinBoard\n";

// The input is read word by word, so blanks and line ends both separate commands from their
// answers. Each entry of files is a name and its content, there for the program to open by that
// name.
ProgramRun runwith(const std::string& input,
                   std::vector<std::pair<std::string, std::string>> files = {},
                   std::vector<std::string> arguments = {}) {
  ProgramOptions options;
  options.input = input;
  options.files = std::move(files);
  options.arguments = std::move(arguments);
  return runprogram(options);
}

// A missing file is recorded with ADD_FAILURE because the fatal assertions of GoogleTest need a
// function returning void. The caller therefore goes on with an empty string, and its own
// comparison may fail as well.
std::string fileafter(const ProgramRun& run, const std::string& name) {
  for (const auto& [file, content] : run.filesAfter) {
    if (file == name) return content;
  }
  ADD_FAILURE() << name << " was not written";
  return std::string();
}

// Records no failure itself, unlike fileafter, so the caller decides what a missing file means.
bool written(const ProgramRun& run, const std::string& name) {
  for (const auto& entry : run.filesAfter) {
    if (entry.first == name) return true;
  }
  return false;
}

// A PGN score of coordinate moves, numbered with blanks.
std::string pgnof(const std::string& line, const std::string& end = "*") {
  std::istringstream words(line);
  std::string text = "[Event \"test\"]\n";
  std::string word;
  int ply = 0;
  while (words >> word) {
    // Only White's plies get a number: plies 0, 1 and 2 give "1. e2e4 e7e5 2. g1f3 ".
    if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
    text += word + " ";
    ply++;
  }
  return text + end + "\n";
}

// Rank 8 comes first and Black's pieces are in lower case; this is the board after 1. e4 e5 2. Nf3
// Nc6.
const std::vector<std::string> afterNc6 = {
    "r-bqkbnr", "pppp-ppp", "--n-----", "----p---", "----P---", "-----N--", "PPPP-PPP", "RNBQKB-R",
};

// The st keeps the program from answering, so all three moves come from the input. The score ends
// on a White move, and the file has the closing * where Black's second move would stand.
TEST(Save, TheExampleGame) {
  const ProgramRun run = runwith("st e4 e5 Nf3 sa game.pgn quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines("e2e4 e7e5 g1f3") + savePrompt +
                            "game \"game.pgn\" saved\n" + exiting);
  EXPECT_EQ(fileafter(run, "game.pgn"),
            "[Event \"Talvik game\"]\n  1. e2e4  e7e5  \n  2. g1f3  *\n");
}

TEST(Save, QuietInXBoardMode) {
  const ProgramRun run = runwith("force\nd2d4\nsave game.pgn\nquit\n", {}, {"-xboard"});
  EXPECT_EQ(run.output, bannertext() + "  1. d2d4 \n\ngame \"game.pgn\" saved\n" + exiting);
  EXPECT_EQ(fileafter(run, "game.pgn"), "[Event \"Talvik game\"]\n  1. d2d4  *\n");
}

// The two names fail at different stages: the missing folder makes fopen fail, while /dev/full
// opens normally and refuses the data. A save that looked only at the opening would report the
// second one as saved. Neither error stops the program, which reads on to quit and exits with 0.
TEST(Save, FailuresAreReportedNotSaved) {
  const ProgramRun run = runwith("st e4 sa no-such-folder/game.pgn sa /dev/full quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines("e2e4") + savePrompt +
                            "Error (fopen(\"no-such-folder/game.pgn\", \"wt\")): save\n" +
                            savePrompt + "Error (fwrite(\"/dev/full\")): save\n" + exiting);
  EXPECT_EQ(run.exitStatus, 0);
}

// A save that cannot be written whole (past a file-size limit, as on a full
// disk) leaves the old file as it was and nothing else behind, and the
// program goes on with its game, whether or not the system's signal at the
// limit would end it.
TEST(Save, AWriteThatFailsHalfWayLeavesTheOldFileAndTheGame) {
  for (const bool signal : {false, true}) {
    ProgramOptions options;
    options.input = "st e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 sa game.pgn O-O quit\n";
    options.files = {{"game.pgn", "old game\n"}};
    options.fileSizeLimit = 40;  // the tag line and part of the first move line
    options.fileSizeSignal = signal;
    const ProgramRun run = runprogram(options);
    EXPECT_EQ(run.signalNumber, 0) << signal;
    EXPECT_EQ(run.output, bannertext() + stopMessage +
                              movelines("e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6") + savePrompt +
                              "Error (fwrite(\"game.pgn\")): save\n" + movelines("e1g1", 8) +
                              exiting)
        << signal;
    const std::vector<std::pair<std::string, std::string>> files = {{"game.pgn", "old game\n"}};
    EXPECT_EQ(run.filesAfter, files) << signal;
  }
}

// What a save does to the file it saves over: a link stays a link to the
// saved game, the permissions stay, and a named pipe nobody reads is refused
// at once instead of waited on.
struct SavedOver {
  const char* name;
  std::function<void(const std::filesystem::path&)> prepare;
  std::string note;  // after the prompt
  std::function<void(const std::filesystem::path&)> check;
};

TEST(Save, WhatTheSaveDoesToTheFileItReplaces) {
  namespace fs = std::filesystem;
  const std::string game = "[Event \"Talvik game\"]\n  1. e2e4  *\n";
  const std::string saved = "game \"g.pgn\" saved\n";
  const SavedOver cases[] = {
      {"a link",
       [](const fs::path& folder) {
         fs::create_directory(folder / "games");
         std::ofstream(folder / "games" / "real.pgn") << "old\n";
         fs::create_symlink("games/real.pgn", folder / "g.pgn");
       },
       saved,
       [&](const fs::path& folder) {
         EXPECT_TRUE(fs::is_symlink(folder / "g.pgn"));
         EXPECT_EQ(readwholefile(folder / "games" / "real.pgn"), game);
         EXPECT_EQ(std::distance(fs::directory_iterator(folder / "games"), {}), 1);
       }},
      {"a private file",
       [](const fs::path& folder) {
         std::ofstream(folder / "g.pgn") << "old\n";
         fs::permissions(folder / "g.pgn", fs::perms::owner_read | fs::perms::owner_write);
       },
       saved,
       [&](const fs::path& folder) {
         EXPECT_EQ(readwholefile(folder / "g.pgn"), game);
         EXPECT_EQ(fs::status(folder / "g.pgn").permissions(),
                   fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"a pipe without a reader",
       [](const fs::path& folder) { ASSERT_EQ(mkfifo((folder / "g.pgn").c_str(), 0600), 0); },
       "Error (fopen(\"g.pgn\", \"wt\")): save\n",
       [](const fs::path& folder) { EXPECT_TRUE(fs::is_fifo(folder / "g.pgn")); }},
  };
  for (const SavedOver& c : cases) {
    ProgramOptions options;
    options.input = "st e4 sa g.pgn quit\n";
    options.prepare = c.prepare;
    options.keepFolder = true;
    options.timeoutSeconds = 20;
    const ProgramRun run = runprogram(options);
    EXPECT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(run.output,
              bannertext() + stopMessage + movelines("e2e4") + savePrompt + c.note + exiting)
        << c.name;
    c.check(run.folder);
    // Nothing is left beside the file.
    for (const auto& entry : fs::directory_iterator(run.folder)) {
      const std::string file = entry.path().filename().string();
      EXPECT_TRUE(file == "g.pgn" || file == "games" || file == ".talvik-input") << file;
    }
    fs::remove_all(run.folder);
  }
}

// Of the 70 characters 49 are kept, and the other 21 are dropped rather than read as the next
// word; otherwise an unknown command would be reported before quit.
TEST(Save, ANameLongerThanTheWordBufferIsCut) {
  const std::string name(70, 'n');
  const std::string cut(49, 'n');
  const ProgramRun run = runwith("sa " + name + " quit\n");
  EXPECT_EQ(run.output, bannertext() + savePrompt + "game \"" + cut + "\" saved\n" + exiting);
  EXPECT_TRUE(written(run, cut));
}

// The prompt is already out when the input ends; the program then leaves as it does after quit,
// without an error line.
TEST(Save, TheEndOfInputInsteadOfAName) {
  const ProgramRun run = runwith("sa");
  EXPECT_EQ(run.output, bannertext() + savePrompt + exiting);
  EXPECT_EQ(run.exitStatus, 0);
}

// Tags, the comment in braces and the result must all be passed over, and the short forms e4 and
// Nf3 resolved to coordinate moves. The last move is Black's second, hence "2. ... b8c6".
TEST(Load, AScoreFromAnotherProgram) {
  const ProgramRun run = runwith(
      "lo game.pgn quit\n",
      {{"game.pgn", "[Event \"Club\"]\n[Result \"1-0\"]\n\n1. e4 e5 {open} 2. Nf3 Nc6 1-0\n"}});
  EXPECT_EQ(run.output, bannertext() + loadPrompt + diagram(afterNc6) +
                            "  2. ... b8c6  is the last move\nWhite to move\n" +
                            "game \"game.pgn\" loaded\n" + exiting);
}

// A position without moves prints no last-move line, only the side to move. The in between the two
// loads flips the board, and the flip outlasts the next load, so the second diagram is drawn with
// -1.
TEST(Load, AFenFileIsTheStartOfAGame) {
  const ProgramRun run =
      runwith("lo start.fen in lo e3.fen quit\n",
              {{"start.fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"},
               {"e3.fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n"}});
  const std::vector<std::string> afterE4 = {
      "rnbqkbnr", "pppppppp", "--------", "--------",
      "----P---", "--------", "PPPP-PPP", "RNBQKBNR",
  };
  EXPECT_EQ(run.output, bannertext() + loadPrompt + diagram(startRanks) + "White to move\n" +
                            "game \"start.fen\" loaded\n" + flipView + loadPrompt +
                            diagram(afterE4, -1) + "Black to move\n" + "game \"e3.fen\" loaded\n" +
                            exiting);
}

TEST(Load, TheLoadedGameGoesOnAndTakesBack) {
  // After a load nobody is played by the program; p goes back one ply,
  // replaying from the loaded start.
  const ProgramRun run =
      runwith("lo e3.fen d5 exd6 p quit\n", {{"e3.fen", "4k3/3p4/8/4P3/8/8/8/4K3 b - -\n"}});
  // The board after d7d5 alone: taking back the en passant capture has to return the White pawn to
  // e5 and the captured one to d5. Black moves first here, yet that ply is numbered "1." and
  // White's reply "1. ...", since numbering counts plies from the loaded start and not colours.
  const std::vector<std::string> afterD5 = {
      "----k---", "--------", "--------", "---pP---",
      "--------", "--------", "--------", "----K---",
  };
  EXPECT_NE(run.output.find("  1. d7d5 \n  1. ... e5d6 \n"), std::string::npos) << run.output;
  EXPECT_TRUE(run.output.ends_with(diagram(afterD5) + "  1. d7d5  is the last move\n" +
                                   "White to move\n" + exiting))
      << run.output;
}

// The score has neither a result nor a final line end, so the end of the file must close the last
// move. In this mode the prompt and the diagram are left out.
TEST(Load, QuietInXBoardMode) {
  const ProgramRun run = runwith("load game.pgn\nquit\n", {{"game.pgn", "1. e4 e5"}}, {"-xboard"});
  EXPECT_EQ(run.output, bannertext() + "\ngame \"game.pgn\" loaded\n" + exiting);
}

TEST(Load, AFileThatCannotBeOpened) {
  // The game is as it was: e4 is still White's first move.
  const ProgramRun run = runwith("st lo missing.pgn lo missing.fen e4 quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + loadPrompt +
                            "Error (fopen(\"missing.pgn\", \"rt\")): load\n" + loadPrompt +
                            "Error (fopen(\"missing.fen\", \"rt\")): load\n" + movelines("e2e4") +
                            exiting);
}

// A refused position is reported and the game in progress goes on: e4 is
// still on the board, Black answers, and the save holds both moves.
TEST(Load, InvalidPositionsLeaveTheGameAsItWas) {
  for (const auto& [name, content] : std::vector<std::pair<std::string, std::string>>{
           {"kings.fen", "4k3/8/8/8/8/8/8/3KK3 w - -\n"},
           {"pawn.fen", "rnbqkbnP/pppppppp/8/8/8/8/PPPPPPP1/RNBQKBNR w KQkq -\n"},
           {"check.fen", "4k3/8/8/8/8/8/8/4K2r b - -\n"},
           {"slots.pgn",
            "{ Talvik edited position: $E\n"
            "-4 -2 -3 -5 -6 -3 -2 -4 -1\n-1 -1 -1 -1 -1 -1 -1 -1 99\n"
            " 0 0 0 0 0 0 0 0 3\n 0 0 0 0 0 0 0 0 3\n 0 0 0 0 0 0 0 0 7\n"
            " 0 0 0 0 0 0 0 0 4\n 1 1 1 1 1 1 1 1 0\n 4 2 3 5 6 3 2 4 4\n}\n*\n"},
           {"short.pgn", "{ Talvik edited position: $E\n-4 -2 -3\n"},
       }) {
    const ProgramRun run = runwith("st e4 lo " + name + " e5 sa g.pgn quit\n", {{name, content}});
    EXPECT_EQ(run.output, bannertext() + stopMessage + movelines("e2e4") + loadPrompt +
                              "Error (invalid position): load\n" + movelines("e7e5", 1) +
                              savePrompt + "game \"g.pgn\" saved\n" + exiting)
        << name;
    EXPECT_EQ(run.exitStatus, 0) << name;
    EXPECT_EQ(fileafter(run, "g.pgn"), "[Event \"Talvik game\"]\n  1. e2e4  e7e5  \n*\n") << name;
  }
}

// Standard PGN as most files write it loads; a game with a move that cannot
// be played is refused with the move's number and text, and the game in
// progress (here the one loaded first) goes on.
TEST(Load, AGameThatCannotBeReadWholeLeavesTheGameAsItWas) {
  const ProgramRun run = runwith("st lo glued.pgn lo bad.pgn sa g.pgn quit\n",
                                 {{"glued.pgn", "[Event \"x\"]\n1.e4 e5 2.Nf3 d6\n"},
                                  {"bad.pgn", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O-O Nf6 *\n"}});
  EXPECT_NE(run.output.find("  2. ... d7d6  is the last move"), std::string::npos) << run.output;
  EXPECT_NE(
      run.output.find(loadPrompt +
                      "Error (move 4. O-O-O cannot be played, the game is not loaded): load\n" +
                      savePrompt),
      std::string::npos)
      << run.output;
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(fileafter(run, "g.pgn"),
            "[Event \"Talvik game\"]\n  1. e2e4  e7e5  \n  2. g1f3  d7d6  \n*\n");
}

// A game the program has announced as ended is saved with that result.
TEST(Save, TheAnnouncedResultEndsTheFile) {
  struct ResultCase {
    const char* moves;
    const char* announced;
    const char* lastLine;
  };
  constexpr ResultCase cases[] = {
      {"f3 e5 g4 Qh4", "0-1 {Black mates}\n", "  2. g2g4  d8h4  \n0-1\n"},
      {"e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7", "1-0 {White mates}\n", "  4. h5f7  1-0\n"},
      {"Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8", "1/2-1/2 {Draw by repetition}\n",
       "  4. f3g1  f6g8  \n1/2-1/2\n"},
      {"e4 e5", "", "  1. e2e4  e7e5  \n*\n"},
  };
  for (const ResultCase& c : cases) {
    const ProgramRun run = runwith(std::string("st ") + c.moves + " sa g.pgn quit\n");
    EXPECT_NE(run.output.find(std::string(c.announced) + savePrompt), std::string::npos)
        << c.moves << run.output;
    EXPECT_TRUE(fileafter(run, "g.pgn").ends_with(c.lastLine)) << fileafter(run, "g.pgn");
  }
}

std::vector<std::string> fullrecordplies() {
  std::istringstream words(fullRecordLine);
  std::vector<std::string> plies;
  for (std::string word; words >> word;) plies.push_back(word);
  return plies;
}

// The five-character text of a coordinate move.
std::string fivecharacters(const std::string& move) {
  // Promotions already have five characters; "e2e4" becomes "e2e4 " so that the columns line up.
  return move.size() == 4 ? move + " " : move;
}

TEST(Load, AGameLongerThanTheRecordStopsAtItsLimit) {
  // fullRecordLine has 406 plies: 405 are loaded; the 406th, played, fills
  // the record and the front end starts a new game.
  const std::vector<std::string> plies = fullrecordplies();
  // Has to be fatal, because plies[404] and plies[405] are read below.
  ASSERT_EQ(plies.size(), 406u);
  const ProgramRun run =
      runwith("lo long.pgn " + plies[405] + " quit\n", {{"long.pgn", pgnof(fullRecordLine)}});
  const std::string cutLine = "Error (game longer than 405 plies, the rest is left out): load\n";
  ASSERT_TRUE(run.output.starts_with(bannertext() + loadPrompt + cutLine)) << run.output;
  // Index 404 is the 405th ply: 404 / 2 + 1 = 203 and 404 is even, so it is White's move 203.
  // Index 405 is Black's answer, printed as "203. ...". The second banner is that of the new game.
  EXPECT_TRUE(run.output.ends_with(
      "203. " + fivecharacters(plies[404]) + " is the last move\n" +
      "Black to move\ngame \"long.pgn\" loaded\n" + "203. ... " + fivecharacters(plies[405]) +
      "\n" + "406 plies played, memory overflow!\n" + bannertext() + exiting))
      << run.output.substr(run.output.size() - 400);
}

TEST(Load, SaveAndLoadBackALongGame) {
  const std::vector<std::string> plies = fullrecordplies();
  std::string first405;
  // Exactly the 405 plies that fit, so nothing is cut on loading and the last saved move is
  // White's 203rd.
  for (size_t i = 0; i < 405; i++) first405 += plies[i] + " ";
  const ProgramRun run =
      runwith("lo long.pgn sa again.pgn quit\n", {{"long.pgn", pgnof(first405)}});
  const std::string saved = fileafter(run, "again.pgn");
  EXPECT_TRUE(saved.ends_with("203. " + fivecharacters(plies[404]) + " *\n")) << saved;
  // The saved file loads as the same game: saving it again gives the same text.
  const ProgramRun second = runwith("lo again.pgn sa third.pgn quit\n", {{"again.pgn", saved}});
  EXPECT_EQ(fileafter(second, "third.pgn"), saved);
}

TEST(Edit, RowZeroAndTheStartPositionAgain) {
  // In the answers to edi, 0 leaves the rows as they are, 3 and 3 answer the castling prompts and
  // 1 gives White the move, although Black was to move after e4.
  const ProgramRun run = runwith("st e4 edi 0 3 3 1 sa e.pgn quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines("e2e4") +
                            diagram({"rnbqkbnr", "pppppppp", "--------", "--------", "----P---",
                                     "--------", "PPPP-PPP", "RNBQKBNR"}) +
                            rowPrompt + castlePrompts + "done\n" + savePrompt + editedNote +
                            "game \"e.pgn\" saved\n" + exiting);
  // The game record was emptied; the edited start is saved in the comment.
  EXPECT_EQ(fileafter(run, "e.pgn"),
            "[Event \"Talvik game\"]\n"
            "{ Talvik edited position: $E\n"
            "-4 -2 -3 -5 -6 -3 -2 -4  1 \n"
            "-1 -1 -1 -1 -1 -1 -1 -1  0 \n"
            " 0  0  0  0  0  0  0  0  3 \n"
            " 0  0  0  0  0  0  0  0  3 \n"
            " 0  0  0  0  1  0  0  0  7 \n"
            " 0  0  0  0  0  0  0  0  4 \n"
            " 1  1  1  1  0  1  1  1  0 \n"
            " 4  2  3  5  6  3  2  4  4 \n"
            "}\n"
            "*\n");
}

TEST(Edit, TheProgramStopsWhenItWouldBeToMove) {
  // The program plays Black after a new game; Black to move after the edit.
  const ProgramRun run = runwith("edi 0 3 3 -1 quit\n");
  // The stopMessage comes after "done" without any st in the input, so the edit itself brings it
  // about.
  EXPECT_EQ(run.output, bannertext() + diagram(startRanks) + rowPrompt + castlePrompts + "done\n" +
                            stopMessage + exiting);
}

TEST(Edit, TheRookLeavesH1AndTheRightGoesWithIt) {
  // Row 1 is entered as 4 2 3 5 6 3 2 0, which empties h1, and the next 0 ends the rows. The
  // castling answers are still 3 and 3, but with the rook gone one of them is saved as 2.
  const ProgramRun run = runwith("edi 1 4 2 3 5 6 3 2 0 0 3 3 1 sa e.pgn quit\n");
  const std::vector<std::string> withoutH1 = {
      "rnbqkbnr", "pppppppp", "--------", "--------",
      "--------", "--------", "PPPPPPPP", "RNBQKBN-",
  };
  EXPECT_EQ(run.output, bannertext() + diagram(startRanks) + rowPrompt + valuesPrompt +
                            diagram(withoutH1) + rowPrompt + castlePrompts + "done\n" +
                            savePrompt + editedNote + "game \"e.pgn\" saved\n" + exiting);
  EXPECT_NE(fileafter(run, "e.pgn").find(" 0  0  0  0  0  0  0  0  2 \n"), std::string::npos);
}

TEST(Edit, TheEnPassantSlotLivesOnlyWithItsPawn) {
  // After 1. e4 a6 2. e5 d5 White may take en passant; an edit that keeps
  // the pawns keeps the right, one that takes the d5 pawn away drops it.
  const ProgramRun kept = runwith("st e4 a6 e5 d5 edi 0 3 3 1 exd6 quit\n");
  EXPECT_TRUE(kept.output.ends_with("done\n  1. e5d6 \n" + exiting)) << kept.output;
  // Row 5 is entered again with only the pawn on e5. Without the right, exd6 matches no legal move
  // and is reported as an unknown command.
  const ProgramRun dropped =
      runwith("st e4 a6 e5 d5 edi 5 0 0 0 0 1 0 0 0 0 3 3 1 exd6 sa e.pgn quit\n");
  EXPECT_TRUE(dropped.output.ends_with("done\nError (unknown command): exd6\n" + savePrompt +
                                       editedNote + "game \"e.pgn\" saved\n" + exiting))
      << dropped.output;
  EXPECT_NE(fileafter(dropped, "e.pgn").find("\n 0 -1 -1  0 -1 -1 -1 -1  0 \n"),
            std::string::npos);
  // The slot of White's double step, Black to move, with the pawn taken off
  // (the slot is the last number of the rank 7 line).
  const ProgramRun removed = runwith("st e4 edi 4 0 0 0 0 0 0 0 0 0 3 3 -1 sa e.pgn quit\n");
  EXPECT_EQ(removed.exitStatus, 0);
  EXPECT_NE(fileafter(removed, "e.pgn").find("\n-1 -1 -1 -1 -1 -1 -1 -1  0 \n"), std::string::npos)
      << fileafter(removed, "e.pgn");
}

// A refused position is reported and the game goes on as it was before the
// edit: Black's e5 answers White's e4.
TEST(Edit, InvalidPositionsLeaveTheGameAsItWas) {
  for (const std::string answers : {
           "1 4 2 3 5 6 6 2 4 0 3 3 1",         // a second White king on f1
           "8 -4 -2 -3 -5 -6 -3 -2 1 0 3 3 1",  // a White pawn on h8
           "2 1 1 1 1 -5 1 1 1 0 3 3 -1",       // Black to move, White's king in check
       }) {
    const ProgramRun run = runwith("st e4 edi " + answers + " e5 sa g.pgn quit\n");
    EXPECT_TRUE(run.output.ends_with(castlePrompts + "Error (invalid position): edit\n" +
                                     movelines("e7e5", 1) + savePrompt + "game \"g.pgn\" saved\n" +
                                     exiting))
        << answers << run.output;
    EXPECT_EQ(run.exitStatus, 0) << answers;
    EXPECT_EQ(fileafter(run, "g.pgn"), "[Event \"Talvik game\"]\n  1. e2e4  e7e5  \n*\n")
        << answers;
  }
  // The interface's words, two White kings, after the program's reply to e4.
  const ProgramRun words =
      runwith("e2e4\nedit\n#\nKe1\nKe2\nc\nKe8\n.\nsave g.pgn\nquit\n", {}, {"-xboard", "-nobk"});
  EXPECT_NE(words.output.find("Error (invalid position): edit\n\ngame \"g.pgn\" saved\n"),
            std::string::npos)
      << words.output;
  EXPECT_EQ(words.exitStatus, 0);
  EXPECT_TRUE(fileafter(words, "g.pgn").starts_with("[Event \"Talvik game\"]\n  1. e2e4  "));
}

// Here # clears the board, a letter with a square places a piece, c changes to the other colour
// and the dot ends the edit. The king placed after c is therefore saved as -6. With no rooks on
// the board both castling slots are 0.
TEST(Edit, TheInterfaceWords) {
  const ProgramRun run =
      runwith("edit\n#\nKe1\nPe2\nc\nKe8\n.\nsave e.pgn\ngo\nquit\n", {}, {"-xboard"});
  // Only the beginning is compared, because the output of the search started by go is not fixed.
  EXPECT_TRUE(run.output.starts_with(bannertext() + "\ngame \"e.pgn\" saved\n")) << run.output;
  EXPECT_EQ(fileafter(run, "e.pgn"),
            "[Event \"Talvik game\"]\n"
            "{ Talvik edited position: $E\n"
            " 0  0  0  0 -6  0  0  0  1 \n"
            " 0  0  0  0  0  0  0  0  0 \n"
            " 0  0  0  0  0  0  0  0  0 \n"
            " 0  0  0  0  0  0  0  0  0 \n"
            " 0  0  0  0  0  0  0  0  7 \n"
            " 0  0  0  0  0  0  0  0  4 \n"
            " 0  0  0  0  1  0  0  0  0 \n"
            " 0  0  0  0  6  0  0  0  4 \n"
            "}\n"
            "*\n");
  // go: the program moves for White in the edited position.
  EXPECT_NE(run.output.find("My move is: "), std::string::npos);
}

TEST(Edit, AnEditedGameSavedAndLoadedBack) {
  // With Black to move after the edit the program stops, so e5 is Black's move from the input and
  // gets no answer. Loading must set up the position from the comment first: e7e5 is not legal in
  // the usual start position, where White moves.
  const ProgramRun run = runwith("edi 0 3 3 -1 e5 sa g.pgn new lo g.pgn quit\n");
  const std::vector<std::string> afterE5 = {
      "rnbqkbnr", "pppp-ppp", "--------", "----p---",
      "--------", "--------", "PPPPPPPP", "RNBQKBNR",
  };
  EXPECT_TRUE(run.output.ends_with(bannertext() + loadPrompt + diagram(afterE5) +
                                   "  1. e7e5  is the last move\nWhite to move\n" +
                                   "game \"g.pgn\" loaded\n" + exiting))
      << run.output;
  EXPECT_TRUE(fileafter(run, "g.pgn")
                  .starts_with("[Event \"Talvik game\"]\n{ Talvik edited position: $E\n-4 "));
  EXPECT_TRUE(fileafter(run, "g.pgn").ends_with("}\n  1. e7e5  *\n"));
}

}  // namespace
}  // namespace talvik::test
