// The occupied squares of a board as 64 bits, bit i for board index i, read
// from the board itself (nothing is kept beside it).
#pragma once

#include <cstdint>

#include "position/position.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvik {

inline std::uint64_t occupancy(const Position* pos) {
  std::uint64_t occupied = 0;
#if defined(__SSE2__)
  // Sixteen squares at a time: the codes (-6..6, and the exchange's markers)
  // packed to bytes with saturation, which keeps zero and non-zero apart.
  const __m128i zero = _mm_setzero_si128();
  for (i32 block = 0; block < 4; ++block) {
    const i32* at = pos->slot + 16 * block;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 12));
    const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
    const auto empty = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    occupied |= static_cast<std::uint64_t>(~empty & 0xffffu) << (16 * block);
  }
#else
  for (i32 i = 0; i < 64; ++i)
    if (pos->slot[i] != 0) occupied |= std::uint64_t{1} << i;
#endif
  return occupied;
}

}  // namespace talvik
