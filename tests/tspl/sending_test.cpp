/*
 * Sends programs over loopback TCP to a listener that keeps one connection, and compares the bytes
 * it got with the program the same builder writes offline. The last test points every sending
 * entry at a host name the transport refuses, and requires each to hand back the transport's error
 * text unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "printer/spooler/send_to_target.h"
#include "printer/tspl/tspl.h"
#include "program_text.h"
#include "support/loopback_listener.h"

namespace zumeli::tspl {
namespace {

using testing::as_text;
using test::LoopbackListener;

TEST(Sending, TestLabelReachesTcpPrinter) {
  LoopbackListener printer;
  // A zero port means the listener could not be set up, so the test stops before sending anywhere.
  ASSERT_NE(printer.port(), 0);
  const TcpTarget target{"127.0.0.1", printer.port()};
  const Status sent = send_test_label(target);
  ASSERT_TRUE(sent.ok()) << sent.error();
  EXPECT_EQ(printer.received(), as_text(build_test_label("127.0.0.1:" + std::to_string(printer.port()))));
}

TEST(Sending, FormFeedSendsExactlyTenBytesAndCloses) {
  LoopbackListener printer;
  ASSERT_NE(printer.port(), 0);
  const Status sent = send_form_feed(TcpTarget{"127.0.0.1", printer.port()});
  ASSERT_TRUE(sent.ok()) << sent.error();
  // received() returns only once the sender closed the connection.
  EXPECT_EQ(printer.received(), "FORMFEED\r\n");
}

TEST(Sending, RenderedDocumentReachesTcpPrinter) {
  LoopbackListener printer;
  ASSERT_NE(printer.port(), 0);
  const LabelDocument document{LabelSize{"s", 58, 40}, {LabelElement{"t", 1, 1, {}, TextElement{"Hi", "2", {}, {}, {}}}}};
  const PrintOptions options{3, {}, {}, "cont", true};
  const Status sent = render_document(TcpTarget{"127.0.0.1", printer.port()}, document, options);
  ASSERT_TRUE(sent.ok()) << sent.error();
  EXPECT_EQ(printer.received(), as_text(write_document_program(document, options)));
}

TEST(Sending, TransportFailureIsAnsweredUnchanged) {
  // A host name is no literal address, so the transport refuses it before any network use.
  const PrintTarget target = TcpTarget{"printer.invalid", 9100};
  // Sending an empty program yields the reference error that each wrapper below must repeat word
  // for word.
  const Status expected = send_to_target(target, {});
  ASSERT_FALSE(expected.ok());
  for (const Status& answer : {send_test_label(target), send_form_feed(target),
                               render_document(target, LabelDocument{LabelSize{"s", 58, 40}, {}}, std::nullopt)}) {
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), expected.error());
  }
}

}  // namespace
}  // namespace zumeli::tspl
