/*
 * Delivers a finished job's bytes over one of three transports: a raw CUPS queue through `lp`, a
 * TCP socket, or a serial port. send_to_target dispatches on the target's variant alternative and
 * gives the chosen sender a view of the bytes it owns. lp_run_limit scales the `lp` time budget
 * with the job's size. Each sender turns platform failures into a Status whose text names the step
 * that failed. The serial sender paces its writes with fixed pauses.
 */
#include "printer/spooler/send_to_target.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/serial_port.h"
#include "platform/tcp.h"
#include "platform/utf8_lossy.h"
#include "printer/spooler/cups_tool.h"
#include "printer/spooler/serial_target.h"

namespace zumeli {
namespace {

using std::chrono::milliseconds;

// Bounds only the connect step; the sending that follows is bounded by the stall limit and
// kTcpTakeLimit.
constexpr milliseconds kTcpConnectLimit{5000};
constexpr milliseconds kSerialIoTimeout{8000};
constexpr milliseconds kSerialDrainLimit{8000};
// Bytes written between kAfterChunk pauses. A 1000-byte label goes out as seven 128-byte chunks
// and one of 104 bytes, with eight pauses (160 ms).
constexpr std::size_t kSerialChunkSize = 128;
// The port runs without flow control: these pauses keep a slow printer's buffer from overflowing.
constexpr milliseconds kAfterModemLines{50};
constexpr milliseconds kAfterChunk{20};
constexpr milliseconds kAfterDrain{100};

// Sleeps the whole time, resuming after a signal with what is left.
void pause_for(milliseconds duration) {
  // Splits the milliseconds into seconds and nanoseconds: 2500 ms gives {2, 500000000}.
  timespec remaining{static_cast<time_t>(duration.count() / 1000),
                     static_cast<long>(duration.count() % 1000) * 1000000};
  // nanosleep writes the unslept time back into `remaining`, so a retry after EINTR sleeps only
  // the rest. Any other error ends the pause early.
  while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

Status send_to_spooler(const SpoolerTarget& target, std::span<const std::uint8_t> bytes, milliseconds run_limit,
                       const std::stop_token& stop) {
  // The raw option passes the bytes to the printer unfiltered; they are written to the tool's
  // input, and the run is bounded by run_limit and `stop`.
  const platform::RunOutcome run = run_cups_tool(
      "lp", {"-d", target.printer_name, "-o", "raw", "-t", "Zumeli Label Print"}, bytes, run_limit, stop);
  if (!run.ok()) {
    switch (run.failure->stage) {
      case platform::RunStage::start: return make_error("Failed to spawn CUPS lp command: " + run.failure->cause);
      case platform::RunStage::write_input: return make_error("Failed to write data to CUPS lp: " + run.failure->cause);
      case platform::RunStage::wait: return make_error("CUPS lp execution error: " + run.failure->cause);
    }
  }
  // The tool ran but exited with failure; its standard error, decoded lossily as UTF-8, becomes
  // the message.
  if (!run.result.exited_with_success) {
    return make_error("CUPS lp failed: " + platform::decode_utf8_lossy(run.result.standard_error));
  }
  return {};
}

Status send_to_tcp(const TcpTarget& target, std::span<const std::uint8_t> bytes, milliseconds stall_limit,
                   const std::stop_token& stop) {
  // The address is built as text and parsed back, so a malformed ip or port fails here with that
  // text in the message.
  const std::string address_text = platform::socket_address_text(target.ip, target.port);
  const Result<platform::SocketAddress> address = platform::SocketAddress::parse(address_text);
  if (!address.ok()) return make_error("Invalid address " + address_text + ": " + address.error());
  Result<platform::TcpConnection> connection = address->connect(kTcpConnectLimit, stop);
  if (!connection.ok()) {
    return make_error("Failed to connect to printer at " + address_text + ": " + connection.error());
  }
  // stall_limit bounds how long no byte moves, not the whole transfer.
  if (Status sent = connection->send_all(bytes, stall_limit, stop); !sent.ok()) {
    return make_error("Failed to send data: " + sent.error());
  }
  // The last write only filled the local buffer: the printer's close tells whether it took the label.
  const Result<platform::PeerEnd> end = connection->finish_sending(kTcpTakeLimit, stop);
  if (!end.ok()) return make_error("Failed to send data: " + end.error());
  // Only a reset fails the print; any other PeerEnd that finish_sending returns counts as
  // delivered.
  if (*end == platform::PeerEnd::reset) {
    return make_error("The printer at " + address_text + " closed the connection before taking the whole label");
  }
  return {};
}

Status send_to_serial(const SerialTarget& target, std::span<const std::uint8_t> bytes, const std::stop_token& stop) {
  const std::string port_name = serial_port_path(target);
  const std::uint32_t baud_rate = serial_baud_rate(target);
  // kSerialIoTimeout is handed to the port when it opens; the chunk writes below pass no limit of
  // their own.
  Result<platform::SerialPort> port = platform::SerialPort::open(port_name, baud_rate, kSerialIoTimeout);
  if (!port.ok()) {
    return make_error("Failed to open port '" + port_name + "' at " + std::to_string(baud_rate) +
                      " baud: " + port.error() + ". Make sure the printer is turned ON and within Bluetooth range.");
  }
  // Not every port has modem lines (a pseudo-terminal, some adapters); printing goes on without them.
  (void)port->set_dtr(true);
  (void)port->set_rts(true);
  // Lets the device react to the raised lines before any data arrives.
  pause_for(kAfterModemLines);

  while (!bytes.empty()) {
    // The last chunk is whatever remains, which may be shorter than kSerialChunkSize; the loop
    // ends once the span is empty.
    const std::span<const std::uint8_t> chunk = bytes.first(std::min(kSerialChunkSize, bytes.size()));
    if (Status written = port->write_all(chunk, stop); !written.ok()) {
      return make_error("Failed to send data to '" + port_name + "': " + written.error() +
                        ". Check printer power and Bluetooth connection.");
    }
    bytes = bytes.subspan(chunk.size());
    pause_for(kAfterChunk);
  }
  // Bounded by kSerialDrainLimit. A failure here is reported even though every chunk was already
  // written.
  if (Status drained = port->drain(kSerialDrainLimit, stop); !drained.ok()) {
    return make_error("Failed to flush port '" + port_name + "': " + drained.error());
  }
  pause_for(kAfterDrain);
  return {};
}

}  // namespace

milliseconds lp_run_limit(std::size_t bytes, milliseconds per_share) {
  // Ceiling division with a floor of one share. 0 bytes and exactly 16 MiB each give 1 share; 16
  // MiB plus one byte gives 2, so the default limit becomes 120 s.
  const std::size_t shares = bytes <= kLpRunLimitBytes ? 1 : (bytes + kLpRunLimitBytes - 1) / kLpRunLimitBytes;
  return per_share * static_cast<milliseconds::rep>(shares);
}

Status send_to_target(const PrintTarget& target, std::vector<std::uint8_t> bytes, std::stop_token stop,
                      const TransportLimits& limits) {
  // The view refers to `bytes`, which this call owns, so it stays valid for the whole synchronous
  // visit.
  const std::span<const std::uint8_t> view(bytes);
  return std::visit(
      [&](const auto& kind) -> Status {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, SpoolerTarget>) {
          // Only the spooler path scales its limit with the size. TCP takes the fixed stall limit,
          // and serial takes nothing from `limits`.
          return send_to_spooler(kind, view, lp_run_limit(view.size(), limits.lp_run), stop);
        } else if constexpr (std::is_same_v<Kind, TcpTarget>) {
          return send_to_tcp(kind, view, limits.tcp_stall, stop);
        } else {
          // Any alternative that is neither a spooler nor a TCP target is sent as serial.
          return send_to_serial(kind, view, stop);
        }
      },
      target);
}

}  // namespace zumeli
