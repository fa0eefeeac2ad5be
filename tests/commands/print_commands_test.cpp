// print_raw and print_document end to end, against a TCP listener on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/command_handler.h"

namespace zumeli {
namespace {

using nlohmann::json;

// Listens on 127.0.0.1 at a free port. The handler's connect completes in the
// backlog, so the bytes can be collected after the command has returned.
class LoopbackListener {
 public:
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
    }
    port_ = ntohs(address.sin_port);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  ~LoopbackListener() { ::close(fd_); }

  json target() const { return {{"type", "tcp"}, {"ip", "127.0.0.1"}, {"port", port_}}; }

  // Everything one connection sent up to its close; waits at most 5 s for each step.
  std::string received() const {
    std::string bytes;
    if (!readable(fd_)) return "<no connection>";
    const int connection = ::accept(fd_, nullptr, nullptr);
    if (connection < 0) return "<no connection>";
    char buffer[4096];
    for (int reads = 0; reads < 10000 && readable(connection); ++reads) {
      const ssize_t count = ::read(connection, buffer, sizeof buffer);
      if (count <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(connection);
    return bytes;
  }

 private:
  static bool readable(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    return ::poll(&waiting, 1, 5000) == 1;
  }

  int fd_ = -1;
  std::uint16_t port_ = 0;
};

Answer handle(const std::string& command, json arguments) {
  std::vector<Answer> answers;
  const bool handled =
      command_handler(Request{command, std::move(arguments), [&](Answer answer) { answers.push_back(answer); }, nullptr});
  EXPECT_TRUE(handled);
  EXPECT_EQ(answers.size(), 1u);
  return answers.empty() ? Answer{} : answers.front();
}

TEST(PrintRaw, SendsTheBytesUnchangedAndAnswersNull) {
  LoopbackListener printer;
  const Answer answer = handle("print_raw", {{"target", printer.target()}, {"data", {27, 64, 0, 255}}});
  EXPECT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(answer.body, "null");
  EXPECT_EQ(printer.received(), std::string("\x1b@\x00\xff", 4));
}

TEST(PrintRaw, OpensAndClosesTheTargetForNoBytes) {
  LoopbackListener printer;
  const Answer answer = handle("print_raw", {{"target", printer.target()}, {"data", json::array()}});
  EXPECT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(answer.body, "null");
  EXPECT_EQ(printer.received(), "");
}

TEST(PrintRaw, AnswersTheTransportsErrorText) {
  const Answer answer = handle(
      "print_raw", {{"target", {{"type", "tcp"}, {"ip", "printer.local"}, {"port", 9100}}}, {"data", {1}}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.body, "Invalid address printer.local:9100: invalid socket address syntax");
}

TEST(PrintDocument, SendsTheDocumentsProgram) {
  LoopbackListener printer;
  json arguments = json::parse(R"({"document":{"size":{"name":"58 x 40","width":58,"height":40},
      "elements":[{"type":"text","id":"t","x":5,"y":3,"fontSize":"3","content":"Hello"}]},"options":{"copies":2}})");
  arguments["target"] = printer.target();
  const Answer answer = handle("print_document", arguments);
  EXPECT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(answer.body, "null");
  EXPECT_EQ(printer.received(),
            "SIZE 58 mm,40 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\n"
            "TEXT 40,24,\"3\",0,1,1,\"Hello\"\r\nPRINT 1,2\r\n");
}

}  // namespace
}  // namespace zumeli
