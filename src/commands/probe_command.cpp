/*
 * Probes a print target without printing and answers with the JSON of a ProbeResult. The entry
 * point dispatches on the target's kind: a spooler queue is judged by listing its jobs, a serial
 * port by opening it, and a TCP printer by connecting within a time limit. Unreachable targets
 * still yield a ProbeResult with reachable false and an error text.
 */
#include <chrono>
#include <optional>
#include <string>

#include "commands/answer_json.h"
#include "commands/command_bodies.h"
#include "commands/probe_result.h"
#include "platform/serial_port.h"
#include "platform/tcp.h"
#include "printer/spooler/cups_queue.h"
#include "printer/spooler/serial_target.h"

namespace zumeli::commands {

namespace {

// Bounds the TCP connect; the stop token is handed to the same call.
constexpr std::chrono::milliseconds kConnectLimit{2000};
// The probe neither reads nor writes; the limit only bounds the port's set-up.
constexpr std::chrono::milliseconds kPortTimeout{1000};

ProbeResult probe_queue(const SpoolerTarget& target, const std::stop_token& stop) {
  // A queue CUPS does not know, or CUPS not running, is no ready queue.
  const Result<std::vector<QueueJob>> jobs = list_queue_jobs_or_failure(target.printer_name, stop);
  if (!jobs) return {false, 0, "Spooler queue unavailable", jobs.error()};
  // A queue that holds jobs still counts as reachable, with the count in job_count and a hint in
  // the error field; e.g. 3 jobs give "Online with 3 pending/stuck print job(s)".
  const auto count = static_cast<std::uint32_t>(jobs->size());
  if (count == 0) return {true, 0, "Spooler Ready (0 queued jobs)", std::nullopt};
  const std::string n = std::to_string(count);
  return {true, count, "Online with " + n + " pending/stuck print job(s)",
          "Queue has " + n + " job(s) waiting. Click 'Clear Queue' if printing is blocked."};
}

Result<ProbeResult> probe_network_printer(const TcpTarget& target, const std::stop_token& stop) {
  const std::string address_text = platform::socket_address_text(target.ip, target.port);
  const Result<platform::SocketAddress> address = platform::SocketAddress::parse(address_text);
  // Unlike a failed connect, a text that does not parse as an address ends the probe with an error
  // instead of a ProbeResult.
  if (!address) return make_error("Invalid address: " + address.error());
  const Result<platform::TcpConnection> connection = address->connect(kConnectLimit, stop);
  if (!connection) return ProbeResult{false, 0, "TCP Connection Failed", connection.error()};
  return ProbeResult{true, 0, "TCP Printer connected at " + address_text, std::nullopt};
}

ProbeResult probe_serial_port(const SerialTarget& target) {
  const std::string path = serial_port_path(target);
  const std::uint32_t baud = serial_baud_rate(target);
  Result<platform::SerialPort> port = platform::SerialPort::open(path, baud, kPortTimeout);
  if (!port) {
    return {false, 0, "Bluetooth / Serial device offline",
            "Cannot open port '" + path + "': " + port.error() + ". Make sure the printer is turned on and paired."};
  }
  // Many adapters only wake the printer once the modem lines are up; a pty refuses them.
  const Status dtr = port->set_dtr(true);
  const Status rts = port->set_rts(true);
  (void)dtr;
  (void)rts;
  return {true, 0, "Port " + target.port_name + " is OPEN & ready (Baud: " + std::to_string(baud) + ")", std::nullopt};
}

}  // namespace

Result<std::string> probe_printer_connection(const PrintTarget& target, std::stop_token stop) {
  if (const auto* queue = std::get_if<SpoolerTarget>(&target)) {
    return write_probe_result_json(probe_queue(*queue, stop));
  }
  if (const auto* serial = std::get_if<SerialTarget>(&target)) {
    return write_probe_result_json(probe_serial_port(*serial));
  }
  // Any target that is neither spooler nor serial is read as TCP; std::get throws
  // std::bad_variant_access if the variant holds some other kind.
  Result<ProbeResult> network = probe_network_printer(std::get<TcpTarget>(target), stop);
  if (!network) return std::move(network).take_error();
  return write_probe_result_json(*network);
}

}  // namespace zumeli::commands
