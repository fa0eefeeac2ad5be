/*
 * Both commands discover devices through the system serial port walker. Listing writes out every
 * device found. Auto-detection passes the devices and the same stop token to choose_printer, then
 * writes out the choice or passes its error on.
 */
#include "commands/answer_json.h"
#include "commands/command_bodies.h"
#include "platform/serial_port_walk.h"
#include "printer/spooler/discovery.h"
#include "printer/spooler/printer_choice.h"

namespace zumeli::commands {

std::string list_printer_devices(std::stop_token stop) {
  return write_devices_json(discover_devices(platform::system_serial_port_walker(), std::move(stop)));
}

Result<std::string> auto_detect_printer(std::stop_token stop) {
  Result<PrinterChoice> choice = choose_printer(discover_devices(platform::system_serial_port_walker(), stop), stop);
  if (!choice) return std::move(choice).take_error();
  return write_choice_json(*choice);
}

}  // namespace zumeli::commands
