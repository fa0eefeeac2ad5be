#include "app/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/generate_context.h"
#include "commands/command_handler.h"
#include "platform/os_error.h"
#include "shell/core_modules.h"
#include "shell/shell.h"

namespace zumeli {
namespace {

constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

[[noreturn]] void fail_start_up(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

// The application could not be built (its data folder cannot be made, say):
// the user is told in a window too, and the process ends with a failure status.
[[noreturn]] void refuse_start(const std::string& product_name, const std::string& message) {
  std::fprintf(stderr, "error while running the application: %s\n", message.c_str());
  shell::show_start_up_failure(product_name, message);
  std::exit(EXIT_FAILURE);
}

struct ContextHandOver {
  std::optional<Result<shell::Context>> context;
};

void* context_thread_main(void* hand_over) {
  // Named from inside: a name set by the creator could come after the thread has ended.
  pthread_setname_np(pthread_self(), "make-context");
  static_cast<ContextHandOver*>(hand_over)->context.emplace(generate_context());
  return nullptr;
}

// The context is one large value; building it on a thread of a known stack
// size keeps its stack need independent of the main thread's.
shell::Context build_context_on_own_thread() {
  pthread_attr_t attributes;
  if (const int error = pthread_attr_init(&attributes)) {
    fail_start_up("unable to create thread with 8MiB stack: " + platform::os_error_text(error));
  }
  if (const int error = pthread_attr_setstacksize(&attributes, kContextThreadStack)) {
    fail_start_up("unable to create thread with 8MiB stack: " + platform::os_error_text(error));
  }
  ContextHandOver hand_over;
  pthread_t thread{};
  const int created = pthread_create(&thread, &attributes, context_thread_main, &hand_over);
  pthread_attr_destroy(&attributes);
  if (created != 0) fail_start_up("unable to create thread with 8MiB stack: " + platform::os_error_text(created));
  if (const int error = pthread_join(thread, nullptr)) {
    fail_start_up("failed to join the context thread: " + platform::os_error_text(error));
  }
  if (!hand_over.context || !*hand_over.context) {
    fail_start_up("failed to build the application context: " +
                  (hand_over.context ? hand_over.context->error() : std::string("no result")));
  }
  return std::move(*hand_over.context).value();
}

// The desktop's token for this launch, Wayland's name first. Read before GTK starts, which takes
// DESKTOP_STARTUP_ID out of the environment.
std::string activation_token() {
  for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    if (const char* token = std::getenv(name); token != nullptr && *token != '\0') return token;
  }
  return {};
}

shell::LaunchOptions launch_options(const CommandLine& line) {
  shell::LaunchOptions options;
#ifdef ZUMELI_DEVELOPER_TOOLS
  options.developer_tools = true;
#endif
  options.automation = line.automation;
  options.activation_token = activation_token();
  return options;
}

}  // namespace

void run(std::span<char*> arguments) {
  const CommandLine line = read_command_line(arguments);
  if (line.answer) {
    std::fputs(line.answer->c_str(), stdout);
    std::exit(std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
  }
  auto builder = shell::AppBuilder::create();
  if (!builder) fail_start_up("failed to start the application: " + builder.error());
  if (Status registered = builder->register_plugin(shell::make_store_plugin()); !registered) {
    fail_start_up("failed to register a plug-in: " + registered.error());
  }
  if (Status registered = builder->register_plugin(shell::make_opener_plugin()); !registered) {
    fail_start_up("failed to register a plug-in: " + registered.error());
  }
  builder->set_command_handler(command_handler);

  shell::Context context = build_context_on_own_thread();
  const std::string product_name = context.identity.product_name;
  auto application = std::move(*builder).build(std::move(context), launch_options(line));
  if (!application) refuse_start(product_name, application.error());
  std::exit((*application)->run());
}

}  // namespace zumeli
