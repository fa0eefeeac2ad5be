/*
 * Provides the page's "event" plugin. listen stores a page callback id under an event name and
 * returns a new listener id, and unlisten removes an entry by that id. emit and emit_to run one
 * settle script for each listener of the event. Every command first needs a valid event name.
 * emit_to answers null without delivering when its target names another window. Listener ids come
 * from one counter shared by all events, starting at 1.
 */
#include <cstdint>
#include <map>
#include <vector>

#include "shell/core_modules.h"
#include "shell/plugin_arguments.h"

namespace zumeli::shell {
namespace {

bool is_whole_number(const nlohmann::json& value) {
  // A signed integer counts only when it is not negative; floats and other types never count.
  return value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

bool is_event_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '/' || c == ':' || c == '_';
    if (!allowed) return false;
  }
  return true;
}

// Page listeners by event; each one is a callback id of the page's bridge.
class EventModule final : public Plugin {
 public:
  EventModule(ScriptRunner run_script, std::string window_label)
      : run_script_(std::move(run_script)), window_label_(std::move(window_label)) {}

  std::string_view name() const override { return "event"; }

  void handle(std::string_view command, Request request) override { request.respond(answer(command, request)); }

 private:
  struct Listener {
    std::uint64_t id;
    std::uint64_t handler;
  };

  Answer answer(std::string_view command, const Request& request) {
    auto event = text_argument(request, "event");
    if (!event) return Answer::failure(event.error());
    if (!is_event_name(*event)) {
      return Answer::failure("invalid event name " + *event +
                             ": only letters, digits, '-', '/', ':' and '_' are allowed");
    }
    if (command == "listen") {
      auto handler = member_argument(request, "handler");
      if (!handler) return Answer::failure(handler.error());
      // Negative and fractional handlers are refused because the handler is read back as an
      // unsigned 64-bit id.
      if (!is_whole_number(**handler)) return Answer::failure("the listener's handler must be a callback id");
      const std::uint64_t id = ++last_listener_id_;
      // Listening twice with the same handler adds two entries, each with its own id.
      listeners_[*event].push_back({id, (*handler)->get<std::uint64_t>()});
      return json_answer(id);
    }
    if (command == "unlisten") {
      auto event_id = member_argument(request, "eventId");
      if (!event_id) return Answer::failure(event_id.error());
      auto& listeners = listeners_[*event];
      // An eventId that is not a whole number matches no listener, and unlisten answers null
      // either way.
      std::erase_if(listeners, [&](const Listener& listener) {
        return is_whole_number(**event_id) && listener.id == (*event_id)->get<std::uint64_t>();
      });
      return json_answer(nullptr);
    }
    // The payload is read before the command name is checked, so an unknown command with a bad
    // payload reports the payload error.
    auto payload = optional_argument(request, "payload");
    if (!payload) return Answer::failure(payload.error());
    if (command == "emit_to") {
      auto target = member_argument(request, "target");
      if (!target) return Answer::failure(target.error());
      if (!targets_this_window(**target)) return json_answer(nullptr);
    } else if (command != "emit") {
      return Answer::failure("Command " + request.command + " is not available on this platform");
    }
    // A payload that was not given arrives at deliver as JSON null.
    deliver(*event, *payload != nullptr ? **payload : kNoPayload);
    return json_answer(nullptr);
  }

  // A target is a window label, or an object naming one under "label".
  bool targets_this_window(const nlohmann::json& target) const {
    if (target.is_string()) return target.get<std::string>() == window_label_;
    if (target.is_object() && target.contains("label") && target["label"].is_string()) {
      return target["label"].get<std::string>() == window_label_;
    }
    // A target of any other type, or an object without a string label, matches no window.
    return false;
  }

  void deliver(const std::string& event, const nlohmann::json& payload) {
    const auto found = listeners_.find(event);
    if (found == listeners_.end()) return;
    // The payload is written out once, not copied into a message tree per listener.
    const std::string payload_text = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string event_text = nlohmann::json(event).dump();
    for (const Listener& listener : found->second) {
      // Each listener gets its own settle call carrying its handler id and listener id. The script
      // first checks for the bridge object, so a page without it ignores the call.
      run_script_("window.__ZUMELI__ && window.__ZUMELI__.settle(" + std::to_string(listener.handler) +
                  ", {\"event\":" + event_text + ",\"id\":" + std::to_string(listener.id) +
                  ",\"payload\":" + payload_text + "});");
    }
  }

  // A static null gives deliver something to reference when no payload was sent.
  inline static const nlohmann::json kNoPayload = nullptr;
  ScriptRunner run_script_;
  std::string window_label_;
  std::uint64_t last_listener_id_ = 0;
  std::map<std::string, std::vector<Listener>> listeners_;
};

}  // namespace

std::unique_ptr<Plugin> make_event_module(ScriptRunner run_script, std::string window_label) {
  return std::make_unique<EventModule>(std::move(run_script), std::move(window_label));
}

}  // namespace zumeli::shell
