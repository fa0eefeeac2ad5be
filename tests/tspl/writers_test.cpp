/*
 * Checks the low-level TSPL writers: millimetre-to-dot conversion, and the single command line
 * each writer appends, including how QR options are clamped and how quotes are escaped.
 */
#include <gtest/gtest.h>

#include <limits>

#include "printer/tspl/tspl.h"
#include "program_text.h"

namespace zumeli::tspl {
namespace {

using testing::as_text;

TEST(MmToDots, RoundsHalvesAwayFromZeroAndSaturates) {
  struct Case {
    double millimetres;
    std::uint32_t dots;
  };
  // The cases imply 8 dots per millimetre. 0.0625 mm is 0.5 dots and rounds up to 1, and
  // 536870911.875 mm is exactly 4294967295 dots. 536870912 mm would be 2^32 dots, so it saturates.
  // Negatives and NaN give 0.
  for (const Case& c : {Case{0.0625, 1}, Case{2.6, 21}, Case{0.06, 0}, Case{5, 40}, Case{-0.0625, 0}, Case{-100, 0},
                        Case{536870911.875, 4294967295u}, Case{536870912, 4294967295u}, Case{1e300, 4294967295u},
                        Case{std::numeric_limits<double>::quiet_NaN(), 0},
                        Case{std::numeric_limits<double>::infinity(), 4294967295u}}) {
    EXPECT_EQ(mm_to_dots(c.millimetres), c.dots) << c.millimetres;
  }
}

TEST(Writers, EachAppendsOneCommandLine) {
  // The buffer starts with a line, so the result shows that each writer appends after existing
  // bytes instead of replacing them.
  Program out = {'X', '\r', '\n'};
  tspl_box(out, 1, 2, 3, 4, 5);
  tspl_text_line(out, 68, '2', "Status");
  tspl_bar(out, 32, 58, 400, 2);
  tspl_barcode(out, 32, 124, "128", 50, 1, 0, "ZUMELI-OK");
  tspl_qrcode(out, 330, 120, "Q", 4, 90, "https://x");
  EXPECT_EQ(as_text(out),
            "X\r\n"
            "BOX 1,2,3,4,5\r\n"
            "TEXT 32,68,\"2\",0,1,1,\"Status\"\r\n"
            "BAR 32,58,400,2\r\n"
            "BARCODE 32,124,\"128\",50,1,0,2,4,\"ZUMELI-OK\"\r\n"
            "QRCODE 330,120,Q,4,A,90,\"https://x\"\r\n");
}

TEST(Writers, QrCellAndLevelRules) {
  struct Case {
    const char* level;
    std::uint32_t cell;
    const char* line;
  };
  // The cell size is clamped to 1 through 10, and any level other than a single uppercase L, M, Q
  // or H falls back to M.
  for (const Case& c : {Case{"H", 0, "QRCODE 0,0,H,1,A,0,\"d\"\r\n"}, Case{"L", 1, "QRCODE 0,0,L,1,A,0,\"d\"\r\n"},
                        Case{"M", 10, "QRCODE 0,0,M,10,A,0,\"d\"\r\n"}, Case{"Q", 12, "QRCODE 0,0,Q,10,A,0,\"d\"\r\n"},
                        Case{"h", 5, "QRCODE 0,0,M,5,A,0,\"d\"\r\n"}, Case{"", 5, "QRCODE 0,0,M,5,A,0,\"d\"\r\n"},
                        Case{"HQ", 5, "QRCODE 0,0,M,5,A,0,\"d\"\r\n"}}) {
    Program out;
    tspl_qrcode(out, 0, 0, c.level, c.cell, 0, "d");
    EXPECT_EQ(as_text(out), c.line) << c.level << " " << c.cell;
  }
}

TEST(Writers, QuotesInContentsAreEscapedAndNothingElse) {
  Program out;
  tspl_text_line(out, 0, '1', "a\"b\\c\r\xE2\x82\xAC\"");
  tspl_barcode(out, 0, 0, "39", 20, 0, 0, "\"\"");
  EXPECT_EQ(as_text(out),
            "TEXT 32,0,\"1\",0,1,1,\"a\\[\"]b\\c\r\xE2\x82\xAC\\[\"]\"\r\n"
            "BARCODE 0,0,\"39\",20,0,0,2,4,\"\\[\"]\\[\"]\"\r\n");
}

}  // namespace
}  // namespace zumeli::tspl
