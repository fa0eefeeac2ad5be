#include "shell/core_modules.h"
#include "shell/plugin_arguments.h"

namespace zumeli::shell {
namespace {

class AppModule final : public Plugin {
 public:
  std::string_view name() const override { return "app"; }
  void attach(const Context& context) override { identity_ = context.identity; }

  void handle(std::string_view command, Request request) override {
    if (command == "version") return request.respond(json_answer(identity_.version));
    if (command == "name") return request.respond(json_answer(identity_.product_name));
    if (command == "shell_version") return request.respond(json_answer(std::string(kShellVersion)));
    if (command == "identifier") return request.respond(json_answer(identity_.identifier));
    // Run straight from its build or install folder: no package format to name.
    if (command == "bundle_type") return request.respond(json_answer(nullptr));
    // This shell keeps exactly one window.
    if (command == "supports_multiple_windows") return request.respond(json_answer(false));
    // The desktop raises no application-level events, so listeners only need accepting.
    if (command == "register_listener" || command == "remove_listener") {
      auto event = text_argument(request, "event");
      if (!event) return request.respond(Answer::failure(event.error()));
      return request.respond(json_answer(nullptr));
    }
    request.respond(Answer::failure("Command " + request.command + " is not available on this platform"));
  }

 private:
  Identity identity_;
};

}  // namespace

std::unique_ptr<Plugin> make_app_module() { return std::make_unique<AppModule>(); }

}  // namespace zumeli::shell
