#include "shell/core_modules.h"

namespace zumeli::shell {
namespace {

// Registered so the page's store calls are refused by the grants, not by a
// missing plug-in; nothing in the application opens a store.
class StorePlugin final : public Plugin {
 public:
  std::string_view name() const override { return "store"; }
  void handle(std::string_view, Request request) override {
    request.respond(Answer::failure("Command " + request.command + " is not available on this platform"));
  }
};

}  // namespace

std::unique_ptr<Plugin> make_store_plugin() { return std::make_unique<StorePlugin>(); }

}  // namespace zumeli::shell
