// The random-number generator, the Zobrist key tables and the key of a
// position computed from scratch.
#include "position/keys.h"

namespace talvik {

namespace {

// randomSeed[i]: the state words copied in on the first draw.
constexpr u32 randomSeed[randomStateWords] = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92,  // 0..4
    0xC1E618AC, 0xD003926A, 0x171FA3B3, 0x9AD12101, 0x762172C1,  // 5..9
    0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1, 0x0D6332FA,  // 10..14
    0x56BA8FBE, 0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92,  // 15..19
    0xC07C0978, 0x0700C5BD, 0x31A43513, 0x74EBA4AA, 0x4EC55DB5,  // 20..24
    0x2C91C2E9, 0x208771F6, 0x304EE204, 0x1E004673, 0xF3AC22F9,  // 25..29
    0xA8561FEB, 0xDED13435, 0xD03E7513, 0xDAE66BC2, 0x01C20BE1,  // 30..34
    0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270,  // 35..39
    0xB04F4481, 0xF31B8AD7, 0x86DD7A46, 0x03E72091, 0x96A22589,  // 40..44
    0x74DCB7D4, 0x12D0FC03, 0x474A16E8, 0x2FF5717C, 0x54BDED92,  // 45..49
    0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15,  // 50..54
};

// Set once the tables hold their draws: a second initkeys (each test
// program's set-up calls it) must not draw again and shift the generator.
bool keysFilled = false;

// A table entry takes two draws: the first is its high word.
HashKey drawkey() {
  HashKey key;
  key.high = nextrandom();
  key.low = nextrandom();
  return key;
}

}  // namespace

RandomGenerator randomGenerator;

HashKey zobristPiece[pieceKeyCount][8][8];
HashKey zobristEnPassant[enPassantKeyCount];
HashKey zobristCastle[castleKeyRows][castleKeyValues];
HashKey pieceSquareKey[codeRows][64];
HashKey enPassantKey[2 * enPassantKeyOffset + 1];
HashKey castleKey[castleKeyRows][castleKeyEntries];

u32 nextrandom() {
  RandomGenerator& g = randomGenerator;
  if (g.randomUnseeded) {
    g.randomUnseeded = 0;
    for (i32 i = 0; i < randomStateWords; ++i) g.randomState[i] = randomSeed[i];
    g.j = randomStartJ;
    g.k = randomStartK;
  }
  const u32 r = g.randomState[g.j] + g.randomState[g.k];
  if (--g.j < 0) g.j = randomStateWords - 1;
  g.randomState[g.k] = r;
  if (--g.k < 0) g.k = randomStateWords - 1;
  return r;
}

void initkeys() {
  if (keysFilled) return;
  keysFilled = true;
  for (auto& byFile : zobristPiece)
    for (auto& byRank : byFile)
      for (HashKey& key : byRank) key = drawkey();
  for (HashKey& key : zobristEnPassant) key = drawkey();
  // Value by value, White before Black.
  for (i32 value = 0; value < castleKeyValues; ++value)
    for (i32 row = 0; row < castleKeyRows; ++row) zobristCastle[row][value] = drawkey();
  // The readers' layouts of the same draws.
  for (i32 code = -king; code <= king; ++code)
    for (i32 sq = 0; sq < 64; ++sq)
      pieceSquareKey[code + codeRowOffset][sq] =
          code == 0 ? HashKey{0, 0} : zobristPiece[pieceindex(code)][sq / 8][sq % 8];
  for (i32 slot = -maxEnPassant; slot <= maxEnPassant; ++slot)
    enPassantKey[slot + enPassantKeyOffset] =
        slot == 0 ? HashKey{0, 0} : zobristEnPassant[enpassantindex(slot)];
  for (i32 row = 0; row < castleKeyRows; ++row) {
    castleKey[row][0] = HashKey{0, 0};
    for (i32 value = 1; value < castleKeyEntries; ++value)
      castleKey[row][value] = zobristCastle[row][value - 1];
  }
}

HashKey computekey(const Position* pos) {
  HashKey key{0, 0};
  for (i32 file = 0; file < 8; ++file)
    for (i32 rank = 0; rank < 8; ++rank) {
      const i32 code = pos->at(file, rank);
      if (code != 0) key ^= piecekey(code, file, rank);
    }
  if (pos->enpassant() != 0) key ^= zobristEnPassant[enpassantindex(pos->enpassant())];
  if ((*pos)[slotWhiteCastle] != 0) key ^= zobristCastle[0][(*pos)[slotWhiteCastle] - 1];
  if ((*pos)[slotBlackCastle] != 0) key ^= zobristCastle[1][(*pos)[slotBlackCastle] - 1];
  return key;
}

}  // namespace talvik
