#include <gtest/gtest.h>

#include <string>

#include "commands/command_bodies.h"
#include "printer/spooler/send_to_target.h"
#include "printer/tspl/tspl.h"
#include "support/loopback_listener.h"
#include "tspl/program_text.h"

namespace zumeli::commands {
namespace {

using test::LoopbackListener;
using tspl::build_test_label;
using tspl::testing::as_text;

// The test label embeds the printer's "host:port" text, so the expected bytes are built from the
// same address string.
TEST(Sending, TestLabelReachesTcpPrinter) {
  LoopbackListener printer;
  ASSERT_NE(printer.port(), 0);
  const TcpTarget target{"127.0.0.1", printer.port()};
  const Status sent = test_print(target);
  ASSERT_TRUE(sent.ok()) << sent.error();
  EXPECT_EQ(printer.received(), as_text(build_test_label("127.0.0.1:" + std::to_string(printer.port()))));
}

TEST(Sending, ATestLabelThatThePrinterDroppedIsAFailedPrint) {
  test::ShortReadingListener printer(10);
  const std::string address = "127.0.0.1:" + std::to_string(printer.port());
  // The label's length is pinned at 452 bytes, so a change in its size shows up here rather than
  // as a puzzling send result.
  ASSERT_EQ(build_test_label(address).size(), 452u);
  const Status sent = test_print(TcpTarget{"127.0.0.1", printer.port()});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "The printer at " + address + " closed the connection before taking the whole label");
  // reset() counting one shows that the listener really cut the connection once, and that the
  // sender did not give up on its own.
  EXPECT_EQ(printer.reset(), 1);
}

// "FORMFEED" is 8 bytes and "\r\n" adds 2, which makes the 10 bytes named in the test.
TEST(Sending, FormFeedSendsExactlyTenBytesAndCloses) {
  LoopbackListener printer;
  ASSERT_NE(printer.port(), 0);
  const Status sent = feed_label(TcpTarget{"127.0.0.1", printer.port()});
  ASSERT_TRUE(sent.ok()) << sent.error();
  // received() returns only once the sender closed the connection.
  EXPECT_EQ(printer.received(), "FORMFEED\r\n");
}

TEST(Sending, RenderedDocumentReachesTcpPrinter) {
  LoopbackListener printer;
  ASSERT_NE(printer.port(), 0);
  const LabelDocument document{LabelSize{"s", 58, 40},
                               {LabelElement{"t", 1, 1, {}, TextElement{"Hi", "2", {}, {}, {}}}}};
  // The expected program is written from the same document and options, so this checks delivery
  // rather than rendering.
  const PrintOptions options{3, {}, {}, "cont", true};
  const Status sent = print_document(TcpTarget{"127.0.0.1", printer.port()}, document, options);
  ASSERT_TRUE(sent.ok()) << sent.error();
  EXPECT_EQ(printer.received(), as_text(tspl::write_document_program(document, options)));
}

TEST(Sending, ABarcodeOrQrCodeWithALineBreakIsRefusedBeforeAnythingIsSent) {
  LoopbackListener printer;
  const TcpTarget target{"127.0.0.1", printer.port()};
  struct Case {
    LabelElement element;
    const char* refusal;
  };
  const Case cases[] = {
      {LabelElement{"b", 1, 1, {}, BarcodeElement{"12\n\"\r\nCLS", "CODE128", {}, 10, {}}},
       "Barcode content must not contain line breaks"},
      {LabelElement{"b", 1, 1, {}, BarcodeElement{"12\r", "EAN13", {}, 10, {}}},
       "Barcode content must not contain line breaks"},
      {LabelElement{"q", 1, 1, {}, QrCodeElement{"https://a\nPRINT 1,99", 20, {}}},
       "QR code content must not contain line breaks"},
  };
  // Every case also carries a text element with "A\nB". That element is not refused, so each
  // refusal must come from the barcode or QR element alone.
  for (const Case& c : cases) {
    const LabelDocument document{LabelSize{"s", 58, 40},
                                 {LabelElement{"t", 1, 1, {}, TextElement{"A\nB", {}, {}, {}, {}}}, c.element}};
    const Status sent = print_document(target, document, std::nullopt);
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(sent.error(), c.refusal);
  }
  // Waiting 200 ms with no connection, and accepted() staying at zero, show that the refusal
  // happened before any socket opened.
  EXPECT_EQ(printer.next_connection(std::chrono::milliseconds(200)), std::nullopt) << "no connection was made";
  EXPECT_EQ(printer.accepted(), 0);
}

TEST(Sending, TransportFailureIsAnsweredUnchanged) {
  // A host name is no literal address, so the transport refuses it before any network use.
  const PrintTarget target = TcpTarget{"printer.invalid", 9100};
  // An empty payload gives the transport's plain error, which serves as the reference for each
  // command's answer.
  const Status expected = send_to_target(target, {});
  ASSERT_FALSE(expected.ok());
  for (const Status& answer : {test_print(target), feed_label(target),
                               print_document(target, LabelDocument{LabelSize{"s", 58, 40}, {}}, std::nullopt)}) {
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), expected.error());
  }
}

}  // namespace
}  // namespace zumeli::commands
