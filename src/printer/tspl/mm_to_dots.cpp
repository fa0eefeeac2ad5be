/*
 * Converts millimetres to printer dots at 8 per millimetre, rounding to the nearest dot and
 * clamping into the uint32 range.
 */
#include <cmath>
#include <limits>

#include "printer/tspl/tspl.h"

namespace zumeli::tspl {

std::uint32_t mm_to_dots(double millimetres) {
  constexpr double kDotsPerMillimetre = 8.0;
  constexpr double kMaxDots = std::numeric_limits<std::uint32_t>::max();
  // Example: 2.5 mm gives 20 dots, and 0.0625 mm gives round(0.5) = 1.
  const double dots = std::round(millimetres * kDotsPerMillimetre);  // halves away from zero
  if (!(dots > 0.0)) {
    return 0;  // negative, zero and not-a-number
  }
  if (dots >= kMaxDots) {
    return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(dots);
}

}  // namespace zumeli::tspl
