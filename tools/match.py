#!/usr/bin/env python3
"""Plays two UCI programs against each other and reports the score.

Each opening of the openings file is played twice, once with either program
as White; the games run under a clock (base + increment), several at once
with --concurrency. Every move is checked by `talvik-tools referee`, which
judges it with Talvik's own move generator and tells when the game ends by
the rules: mate, stalemate, threefold repetition, fifty moves, insufficient
material. A program loses on an illegal move, on time, or when it dies. The
report gives wins, draws and losses of the first program with the Elo
difference and its 95% margin.

Example (a calibration game set against Stockfish at a set strength):

  tools/match.py --first build/release/talvik --first-option UCI_LimitStrength=true \\
      --first-option UCI_Elo=1800 --second /usr/games/stockfish \\
      --second-option UCI_LimitStrength=true --second-option UCI_Elo=1800 \\
      --tc 10+0.1 --games 100 --concurrency 4
"""

import argparse
import math
import os
import queue
import shlex
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OPENINGS = os.path.join(HERE, "match-openings.txt")
# How long a program may take over the handshake, a readyok or the bestmove
# owed after a stop.
ANSWER_SECONDS = 30.0
# After the clock has run out, how long the runner waits for the bestmove
# that a stop asks for before it ends the program.
AFTER_STOP_SECONDS = 5.0
Z95 = 1.959964


class EngineFailure(Exception):
    """The program died, stopped answering or broke the protocol."""


class Engine:
    """One UCI program on pipes, its lines read by a thread of its own."""

    def __init__(self, command, options, name_hint):
        self.command = command
        self.options = options
        self.name = name_hint
        self.process = None
        self.lines = None
        self.start()

    def start(self):
        self.process = subprocess.Popen(
            shlex.split(self.command), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        reader = threading.Thread(target=self.read, args=(self.process, self.lines), daemon=True)
        reader.start()
        self.send("uci")
        for line in self.until("uciok", ANSWER_SECONDS):
            if line.startswith("id name "):
                self.name = line[len("id name "):].strip()
        for name, value in self.options:
            self.send("setoption name %s value %s" % (name, value))
        self.ready()

    @staticmethod
    def read(process, lines):
        for line in process.stdout:
            lines.put(line.rstrip("\r\n"))
        lines.put(None)

    def send(self, text):
        try:
            self.process.stdin.write(text + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError) as error:
            raise EngineFailure("%s: cannot write (%s)" % (self.name, error)) from error

    def next(self, seconds):
        """The next line, or None when none comes within seconds."""
        try:
            line = self.lines.get(timeout=max(seconds, 0.0))
        except queue.Empty:
            return None
        if line is None:
            raise EngineFailure("%s ended" % self.name)
        return line

    def until(self, prefix, seconds):
        deadline = time.monotonic() + seconds
        found = []
        while True:
            line = self.next(deadline - time.monotonic())
            if line is None:
                raise EngineFailure("%s: no %s within %.0f s" % (self.name, prefix, seconds))
            found.append(line)
            if line.split()[:1] == [prefix]:
                return found

    def ready(self):
        self.send("isready")
        self.until("readyok", ANSWER_SECONDS)

    def newgame(self):
        self.send("ucinewgame")
        self.ready()

    def close(self):
        if self.process is None:
            return
        try:
            self.send("quit")
            self.process.wait(timeout=ANSWER_SECONDS)
        except (EngineFailure, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        self.process = None

    def restart(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()
            self.process = None
        self.start()


class Referee:
    """talvik-tools referee: legality and the end of the game by the rules."""

    def __init__(self, binary):
        self.process = subprocess.Popen([binary, "referee"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)

    def ask(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().split()
        if not answer:
            raise RuntimeError("the referee ended")
        return answer

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            pass
        self.process.wait()


def readopenings(path):
    """Each line as (start, moves): start is "startpos" or "fen F"."""
    openings = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            if "/" in text:
                fen, _, moves = text.partition(" moves ")
                openings.append(("fen " + fen.strip(), moves.split(), number))
            else:
                openings.append(("startpos", text.split(), number))
    if not openings:
        sys.exit("match.py: no openings in %s" % path)
    return openings


def readclock(text):
    base, _, increment = text.partition("+")
    try:
        return int(round(float(base) * 1000)), int(round(float(increment or 0) * 1000))
    except ValueError:
        sys.exit("match.py: a time control is BASE+INCREMENT in seconds, not %s" % text)


def readoption(text):
    name, equals, value = text.partition("=")
    if not equals:
        sys.exit("match.py: an option is NAME=VALUE, not %s" % text)
    return name.strip(), value.strip()


RESULT_TEXT = {1: "1-0", 0: "0-1", None: "1/2-1/2"}


def playgame(engines, referee, opening, clock, margin_ms):
    """engines: (white, black). Returns (winner, reason, sans, plies); winner
    1 White, 0 Black, None a draw."""
    start, opening_moves, _ = opening
    answer = referee.ask(" ".join(["start", start] + (["moves"] + opening_moves
                                                       if opening_moves else [])))
    if answer[0] != "ok":
        raise RuntimeError("opening %s: %s" % (" ".join(opening_moves), " ".join(answer)))
    state, sans = answer[1], answer[2:]
    played = list(opening_moves)
    for engine in engines:
        engine.newgame()
    base, increment = clock
    remaining = [base, base]  # by side: 0 Black, 1 White
    side = 1 if (start == "startpos" or start.split()[2] == "w") else 0
    side = side if len(opening_moves) % 2 == 0 else 1 - side
    game_plies = 0
    while state == "none":
        engine = engines[0] if side == 1 else engines[1]
        position = "position %s%s" % (start, " moves " + " ".join(played) if played else "")
        engine.send(position)
        go = "go wtime %d btime %d winc %d binc %d" % (remaining[1], remaining[0], increment,
                                                       increment)
        started = time.monotonic()
        engine.send(go)
        allowed = (remaining[side] + margin_ms) / 1000.0
        move = None
        try:
            while move is None:
                line = engine.next(allowed - (time.monotonic() - started))
                if line is None:
                    break
                words = line.split()
                if words[:1] == ["bestmove"] and len(words) >= 2:
                    move = words[1]
        except EngineFailure as failure:
            engine.restart()
            return 1 - side, str(failure), sans, game_plies
        spent = int(round((time.monotonic() - started) * 1000))
        if move is None or spent > remaining[side] + margin_ms:
            if move is None:
                engine.send("stop")
                try:
                    engine.until("bestmove", AFTER_STOP_SECONDS)
                except EngineFailure:
                    engine.restart()
            return 1 - side, "%s lost on time" % engine.name, sans, game_plies
        remaining[side] += increment - spent
        answer = referee.ask("move " + move)
        if answer[0] != "legal":
            return 1 - side, "%s played the illegal move %s" % (engine.name, move), sans, \
                game_plies
        sans.append(answer[1])
        state = answer[2]
        played.append(move)
        game_plies += 1
        side = 1 - side
    if state == "checkmate":
        return 1 - side, "checkmate", sans, game_plies
    reasons = {"stalemate": "stalemate", "repetition": "threefold repetition",
               "fifty": "fifty-move rule", "material": "insufficient material"}
    return None, reasons.get(state, state), sans, game_plies


def elo(score):
    return -400.0 * math.log10(1.0 / score - 1.0)


def elosummary(wins, draws, losses):
    """The Elo difference of the score and its 95% margin, as text."""
    games = wins + draws + losses
    if games == 0:
        return "no games"
    score = (wins + 0.5 * draws) / games
    variance = (wins * (1 - score) ** 2 + draws * (0.5 - score) ** 2 +
                losses * score ** 2) / games
    spread = Z95 * math.sqrt(variance / games)
    if score <= 0.0 or score >= 1.0:
        return "%sinf (every game %s)" % ("+" if score >= 1 else "-",
                                           "won" if score >= 1 else "lost")
    low = max(score - spread, 1e-9)
    high = min(score + spread, 1 - 1e-9)
    return "%+.1f +/- %.1f (95%%)" % (elo(score) + 0.0, (elo(high) - elo(low)) / 2)


def pgntext(event, number, white, black, opening, result, reason, sans):
    start = opening[0]
    lines = ['[Event "%s"]' % event, '[Round "%d"]' % number, '[White "%s"]' % white,
             '[Black "%s"]' % black, '[Result "%s"]' % result, '[Termination "%s"]' % reason]
    if start != "startpos":
        lines += ['[SetUp "1"]', '[FEN "%s"]' % start[len("fen "):]]
    side_white = start == "startpos" or start.split()[2] == "w"
    text = []
    ply = 0 if side_white else 1
    for san in sans:
        if ply % 2 == 0:
            text.append("%d." % (ply // 2 + 1))
        elif not text:
            text.append("%d..." % (ply // 2 + 1))
        text.append(san)
        ply += 1
    text.append(result)
    body, line = [], ""
    for word in text:
        if len(line) + len(word) + 1 > 79:
            body.append(line)
            line = word
        else:
            line = word if not line else line + " " + word
    body.append(line)
    return "\n".join(lines) + "\n\n" + "\n".join(body) + "\n\n"


class Match:
    def __init__(self, args):
        self.args = args
        self.openings = readopenings(args.openings)
        self.clock = readclock(args.tc)
        count = args.games if args.games > 0 else 2 * len(self.openings)
        # Game g plays opening g // 2, the first program White in even games.
        self.schedule = queue.Queue()
        for number in range(count):
            self.schedule.put(number)
        self.count = count
        self.lock = threading.Lock()
        self.wins = self.draws = self.losses = 0
        self.reasons = {}
        self.names = [args.first, args.second]
        self.failed = None
        self.pgn = open(args.pgn, "w", encoding="utf-8") if args.pgn else None
        self.done = 0

    def worker(self):
        started = []
        try:
            started.append(Engine(self.args.first, self.args.first_option, "first"))
            started.append(Engine(self.args.second, self.args.second_option, "second"))
            referee = Referee(self.args.referee)
        except (EngineFailure, OSError) as failure:
            with self.lock:
                self.failed = str(failure)
            for engine in started:
                engine.close()
            return
        first, second = started
        with self.lock:
            self.names = [first.name, second.name]
        try:
            while self.failed is None:
                try:
                    number = self.schedule.get_nowait()
                except queue.Empty:
                    break
                opening = self.openings[(number // 2) % len(self.openings)]
                first_white = number % 2 == 0
                engines = (first, second) if first_white else (second, first)
                try:
                    winner, reason, sans, plies = playgame(engines, referee, opening,
                                                           self.clock, self.args.margin)
                except EngineFailure as failure:
                    # A failure between games (a handshake, a readyok) is the
                    # program's loss too.
                    culprit = first if str(failure).startswith(first.name) else second
                    winner = 0 if (culprit is first) == first_white else 1
                    reason, sans, plies = str(failure), [], 0
                    culprit.restart()
                self.record(number, opening, first_white, winner, reason, sans, plies,
                            engines)
        except RuntimeError as failure:
            with self.lock:
                self.failed = str(failure)
        finally:
            first.close()
            second.close()
            referee.close()

    def record(self, number, opening, first_white, winner, reason, sans, plies, engines):
        if winner is None:
            points = 0.5
        else:
            points = 1.0 if (winner == 1) == first_white else 0.0
        with self.lock:
            if points == 1.0:
                self.wins += 1
            elif points == 0.0:
                self.losses += 1
            else:
                self.draws += 1
            self.reasons[reason] = self.reasons.get(reason, 0) + 1
            self.done += 1
            result = RESULT_TEXT[winner]
            if not self.args.quiet:
                print("game %d/%d (openings line %d): %s - %s %s, %s, %d plies; "
                      "score %d-%d-%d" % (
                    self.done, self.count, opening[2], engines[0].name, engines[1].name, result,
                    reason, plies, self.wins, self.losses, self.draws), flush=True)
            if self.pgn:
                self.pgn.write(pgntext("match", number + 1, engines[0].name, engines[1].name,
                                       opening, result, reason, sans))
                self.pgn.flush()

    def run(self):
        started = time.monotonic()
        workers = [threading.Thread(target=self.worker)
                   for _ in range(max(1, min(self.args.concurrency, self.count)))]
        for w in workers:
            w.start()
        for w in workers:
            w.join()
        if self.pgn:
            self.pgn.close()
        if self.failed is not None:
            print("match stopped: %s" % self.failed, flush=True)
        games = self.wins + self.draws + self.losses
        score = (self.wins + 0.5 * self.draws) / games if games else 0.0
        print("%s vs %s at %s: %d games in %.0f s" % (
            self.names[0], self.names[1], self.args.tc, games, time.monotonic() - started))
        print("wins %d, draws %d, losses %d; score %.1f%%" % (
            self.wins, self.draws, self.losses, 100 * score))
        print("elo difference %s" % elosummary(self.wins, self.draws, self.losses))
        print("ended by: %s" % ", ".join("%s %d" % (k, v) for k, v in
                                         sorted(self.reasons.items()) if v))
        return 0 if self.failed is None and games == self.count else 1


def main():
    parser = argparse.ArgumentParser(
        description="Plays two UCI programs against each other from a file of openings.",
        formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__)
    parser.add_argument("--first", required=True, help="command of the first program")
    parser.add_argument("--second", required=True, help="command of the second program")
    parser.add_argument("--first-option", action="append", default=[], type=readoption,
                        metavar="NAME=VALUE", help="a UCI option of the first program")
    parser.add_argument("--second-option", action="append", default=[], type=readoption,
                        metavar="NAME=VALUE", help="a UCI option of the second program")
    parser.add_argument("--openings", default=DEFAULT_OPENINGS,
                        help="file of openings (default %(default)s)")
    parser.add_argument("--games", type=int, default=0,
                        help="games to play (default: each opening with both colours)")
    parser.add_argument("--tc", default="10+0.1", help="BASE+INCREMENT in seconds")
    parser.add_argument("--margin", type=int, default=0,
                        help="milliseconds a move may run past the clock (default 0)")
    parser.add_argument("--concurrency", type=int, default=1, help="games played at once")
    parser.add_argument("--referee", default=None,
                        help="talvik-tools binary (default: beside the first program, else PATH)")
    parser.add_argument("--pgn", help="writes the games to this file")
    parser.add_argument("--quiet", action="store_true", help="only the summary")
    args = parser.parse_args()
    if args.referee is None:
        beside = os.path.join(os.path.dirname(shlex.split(args.first)[0]), "talvik-tools")
        args.referee = beside if os.path.exists(beside) else "talvik-tools"
    return Match(args).run()


if __name__ == "__main__":
    sys.exit(main())
