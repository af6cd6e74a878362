// Perft to depth 3 from every position of the two EPD files: the totals
// were counted by the move generator before its speed work, and every
// change to generation or to make and unmake must keep them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board.h"
#include "position/perft.h"

namespace talvik::test {
namespace {

constexpr i32 epdPerftDepth = 3;

// Leaves at depth 3, one per line of bratko-kopec.epd, in file order.
constexpr std::uint64_t bratkoKopecLeaves[] = {
    63179, 26013, 29458, 38063, 84506, 9223,  36334, 2708,  46431, 49867, 42669, 54263,
    44374, 36445, 61960, 35378, 28163, 64104, 48696, 45762, 62363, 43562, 53308, 48022,
};

// Leaves at depth 3, one per line of wac.epd, in file order.
constexpr std::uint64_t wacLeaves[] = {
    109684, 3587,  73374,  53839, 29743,  1867,  24285,  36726, 55363, 65915, 49802,  24494,
    52666,  67039, 8851,   46564, 61453,  2335,  58230,  41756, 69971, 49617, 77371,  80294,
    5267,   56584, 72484,  69183, 81710,  64525, 29521,  35618, 39983, 58918, 67958,  38294,
    40345,  35142, 65102,  34931, 5036,   58687, 51405,  87380, 40690, 62221, 85793,  60080,
    20179,  30313, 31414,  54627, 21623,  57210, 79083,  49451, 59954, 19321, 63476,  49730,
    29599,  35122, 101958, 21003, 36803,  41475, 42260,  25154, 45566, 62257, 63105,  41903,
    63662,  44381, 91963,  73699, 72231,  95190, 68647,  45813, 55222, 91267, 103978, 112113,
    66189,  4197,  7449,   42240, 68626,  45401, 45022,  76674, 37383, 7182,  4525,   46341,
    30180,  65322, 45140,  878,   13270,  47261, 46922,  86600, 86398, 81855, 9188,   64778,
    70568,  52142, 9191,   71753, 4011,   66395, 36538,  70578, 43302, 77846, 65776,  55805,
    18424,  66433, 39003,  23343, 58427,  31359, 37611,  55402, 94563, 33556, 79276,  34236,
    57203,  59390, 50840,  47256, 96003,  53262, 83863,  59993, 8770,  49104, 39229,  41351,
    57226,  1658,  77991,  65711, 26846,  89498, 25527,  52438, 44828, 50182, 57104,  45920,
    57451,  63914, 49453,  63587, 87586,  73145, 37930,  16866, 31860, 37569, 24946,  50927,
    49043,  29196, 85707,  55971, 111992, 57227, 61024,  63358, 76973, 70018, 66004,  52998,
    28791,  95411, 49517,  56763, 29894,  42739, 41418,  91918, 9890,  30019, 50688,  59643,
    67665,  54897, 75960,  72449, 21910,  60328, 118382, 70764, 65258, 25236, 60947,  48766,
    80830,  42552, 67477,  49819, 66480,  38736, 41055,  51082, 43842, 84127, 83528,  72315,
    77760,  59242, 31529,  98887, 24103,  85721, 88423,  54036, 45999, 86164, 77490,  105302,
    2786,   5145,  71146,  46854, 39542,  48779, 46842,  36479, 62076, 38961, 13454,  57351,
    63780,  54520, 50079,  75814, 62930,  31689, 22413,  36741, 65039, 35927, 33611,  71678,
    30834,  64152, 43410,  57157, 59666,  17391, 65366,  64298, 47596, 60879, 71314,  117114,
    64171,  92827, 77945,  69090, 74245,  79844, 12832,  28626, 95822, 42521, 71591,  108754,
    87708,  30840, 87426,  37968, 20778,  34875, 50890,  60629, 18000, 67067, 40565,  40537,
    54467,  58870, 22153,  47526, 74069,  25634, 49518,  66770, 34464, 39506, 33763,
};

template <std::size_t n>
void expectleaves(const char* file, const std::uint64_t (&expected)[n]) {
  const std::vector<std::string> fens = epdpositions(std::string(TALVIK_TEST_DATA) + "/" + file);
  ASSERT_EQ(fens.size(), n) << file;
  for (std::size_t i = 0; i < n; ++i) {
    Board b = boardfromfen(fens[i]);
    EXPECT_EQ(perftleaves(&b.pos, &b.lists, &b.map, &b.key, &b.material, b.side, epdPerftDepth),
              expected[i])
        << file << " line " << i + 1 << ": " << fens[i];
  }
}

TEST(EpdPerft, BratkoKopecTotalsStay) { expectleaves("bratko-kopec.epd", bratkoKopecLeaves); }

// About 16 million leaves: too slow for every run in a debug build.
TEST(EpdPerftLong, WinAtChessTotalsStay) { expectleaves("wac.epd", wacLeaves); }

}  // namespace
}  // namespace talvik::test
