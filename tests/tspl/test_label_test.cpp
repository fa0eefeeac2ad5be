/*
 * Checks the built-in test label line by line: seventeen CR LF lines, with the target description
 * in the eleventh. The description is cut to at most 24 bytes without splitting a multibyte
 * sequence. Its quotes are escaped and its line breaks turned into blanks, so no description can
 * add or break a line. The form feed program is checked as one fixed line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/product.h"
#include "printer/tspl/tspl.h"
#include "program_text.h"

namespace zumeli::tspl {
namespace {

using testing::as_text;
using testing::crlf_joined;
using testing::crlf_lines;

// Index 10 is the "Target:" TEXT line; at() throws on a shorter program, so the test fails instead
// of reading past the end.
std::string target_line(const Program& label) { return crlf_lines(label).at(10); }

TEST(TestLabel, TheSeventeenLines) {
  EXPECT_EQ(as_text(build_test_label("192.168.1.50:9100")),
            crlf_joined({"SIZE 58 mm,40 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "DENSITY 10", "SPEED 3",
                         "CLS", "BOX 16,16,448,304,3", "TEXT 32,28,\"3\",0,1,1,\"ZUMELI PRINT DESKTOP\"",
                         "BAR 32,58,400,2", "TEXT 32,68,\"2\",0,1,1,\"Target: 192.168.1.50:9100\"",
                         "TEXT 32,92,\"2\",0,1,1,\"Status: CONNECTED / READY\"",
                         "BARCODE 32,124,\"128\",50,1,0,2,4,\"ZUMELI-OK\"",
                         "QRCODE 330,120,M,4,A,0,\"" + std::string(kProductWebAddress) + "\"", "BAR 32,240,400,2",
                         "TEXT 32,252,\"1\",0,1,1,\"Hardware verified via TSPL driver\"", "PRINT 1,1"}));
}

TEST(TestLabel, WebAddressIsASecureAddress) { EXPECT_EQ(kProductWebAddress.substr(0, 8), "https://"); }

TEST(TestLabel, DescriptionByTargetKind) {
  EXPECT_EQ(test_label_description(TcpTarget{"192.168.1.50", 9100}), "192.168.1.50:9100");
  // The TCP form is host, colon, port with no brackets, so an IPv6 host reads as "::1:0".
  EXPECT_EQ(test_label_description(TcpTarget{"::1", 0}), "::1:0");
  EXPECT_EQ(test_label_description(SpoolerTarget{"Label_Queue"}), "Label_Queue");
  // A serial target shows its device path whole, blank included, and not its speed.
  EXPECT_EQ(test_label_description(SerialTarget{"/dev/ttyUSB0 extra", 9600u}), "/dev/ttyUSB0 extra");
}

TEST(TestLabel, TargetLineCutsDescriptionAtCharacterBoundary) {
  const std::string x24(24, 'q');
  struct Case {
    const char* name;
    std::string description;
    std::string printed;
  };
  // Each case is cut at 24 bytes. With 22 'a', a 3-byte sequence would reach byte 25, so it is
  // dropped whole. With 21 'a', the same sequence ends exactly on byte 24 and stays.
  const std::vector<Case> cases = {
      {"24 ASCII bytes whole", x24, x24},
      {"30 ASCII bytes lose 6", x24 + "abcdef", x24},
      {"3-byte char on bytes 23 to 25", std::string(22, 'a') + "\xE2\x82\xAC" + "b", std::string(22, 'a')},
      {"3-byte char ending on byte 24", std::string(21, 'a') + "\xE2\x82\xAC" + "b",
       std::string(21, 'a') + "\xE2\x82\xAC"},
      {"4-byte char crossing", std::string(23, 'a') + "\xF0\x9F\x98\x80", std::string(23, 'a')},
      {"serial port with a blank", "/dev/tty.usbserial-1410 (printer)", "/dev/tty.usbserial-1410 "},
      // Not UTF-8: a lead byte stays with the continuation bytes that follow it.
      {"truncated sequence kept whole", std::string(22, 'a') + "\xE2\x82" + "b", std::string(22, 'a') + "\xE2\x82"},
      {"truncated sequence not split", std::string(23, 'a') + "\xE2\x82" + "b", std::string(23, 'a')},
      {"stray continuation bytes count alone", std::string(22, 'a') + "\x82\x82\x82",
       std::string(22, 'a') + "\x82\x82"},
      {"invalid byte counts alone", std::string(23, 'a') + "\xFF\xFF", std::string(23, 'a') + "\xFF"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(target_line(build_test_label(c.description)), "TEXT 32,68,\"2\",0,1,1,\"Target: " + c.printed + "\"")
        << c.name;
  }
}

TEST(TestLabel, QuoteInQueueNameIsEscapedAndLineKeepsItsFields) {
  const Program label = build_test_label(test_label_description(SpoolerTarget{"Zebra \"Front\""}));
  // The quote is written as \["], the same escape the writers use, and the count of 17 lines shows
  // nothing escaped the string.
  EXPECT_EQ(target_line(label), "TEXT 32,68,\"2\",0,1,1,\"Target: Zebra \\[\"]Front\\[\"]\"");
  EXPECT_EQ(crlf_lines(label).size(), 17u);
}

TEST(TestLabel, LineBreaksInTheDescriptionBecomeBlanks) {
  struct Case {
    const char* name;
    std::string description;
    std::string printed;
  };
  // CR LF counts as one break and LF CR as two. In the last case, 20 'q' plus two blanks make 22
  // bytes, which leaves room for only "ab".
  const std::vector<Case> cases = {
      {"CR before a command", "Q\rPRINT 1,999", "Q PRINT 1,999"},
      {"CR LF is one break", "Q\r\nPRINT 1,999", "Q PRINT 1,999"},
      {"LF", "Q\nCLS", "Q CLS"},
      {"LF CR is two", "Q\n\rCLS", "Q  CLS"},
      {"final break", "Q\n", "Q "},
      // The cut counts the blanks, so a long name is cut after them.
      {"breaks before the cut", std::string(20, 'q') + "\r\n\r\nabcdef", std::string(20, 'q') + "  ab"},
  };
  for (const Case& c : cases) {
    const Program label = build_test_label(c.description);
    EXPECT_EQ(target_line(label), "TEXT 32,68,\"2\",0,1,1,\"Target: " + c.printed + "\"") << c.name;
    EXPECT_EQ(crlf_lines(label).size(), 17u) << c.name;
  }
}

TEST(FormFeed, TenBytes) { EXPECT_EQ(as_text(form_feed_program()), "FORMFEED\r\n"); }

}  // namespace
}  // namespace zumeli::tspl
