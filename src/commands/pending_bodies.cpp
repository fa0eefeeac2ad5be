// Placeholders for the command bodies that are not written yet; each real body
// replaces its line here with a file of its own.
#include "commands/command_bodies.h"

namespace zumeli::commands {

namespace {
Error not_built() { return make_error("not built yet"); }
}  // namespace

Status test_print(const PrintTarget&) { return not_built(); }
Status feed_label(const PrintTarget&) { return not_built(); }
Status clear_printer_jobs(const std::string&) { return not_built(); }
std::string get_printer_queue(const std::string&) { return "[]"; }
Result<std::string> probe_printer_connection(const PrintTarget&) { return not_built(); }
std::string list_printer_devices() { return "[]"; }
Result<std::string> auto_detect_printer() { return not_built(); }
Status install_printer_driver(const AppHandle&) { return not_built(); }
Status open_bluetooth_settings() { return not_built(); }

}  // namespace zumeli::commands
