// The commands on the run's private CUPS scheduler with this process in a
// language that the CUPS tools translate into, as on a German or Japanese
// desktop. CTest runs them under de_DE.UTF-8 and ja_JP.UTF-8, from locales it
// generates into the build tree (tests/CMakeLists.txt); its plain run of this
// folder leaves them out.

#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/command_bodies.h"
#include "support/cups_test_queues.h"
#include "support/loopback_listener.h"

namespace zumeli::commands {
namespace {

using nlohmann::json;

struct ToolLanguage {
  std::string_view code;          // how the locale's name begins
  std::string_view printer_line;  // how `lpstat -p` begins a queue's line in it
};
constexpr ToolLanguage kToolLanguages[] = {{"de_", "Drucker "}, {"ja_", "\u30D7\u30EA\u30F3\u30BF\u30FC "}};

// The locale of this process's messages, as the C library picks it.
std::string messages_locale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

const json* device_named(const json& devices, const std::string& name) {
  for (const json& device : devices) {
    if (device["name"] == name) return &device;
  }
  return nullptr;
}

class InTheUsersLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::test_cups_socket().empty())
      GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
    ASSERT_TRUE(test::cups_scheduler_running());
    const std::string locale = messages_locale();
    for (const ToolLanguage& language : kToolLanguages) {
      if (locale.starts_with(language.code)) language_ = &language;
    }
    ASSERT_NE(language_, nullptr) << "the messages' locale is " << locale
                                  << ": run under de_DE.UTF-8 or ja_JP.UTF-8, as ctest does";
    // The locale exists here, as on the user's machine: the build tree's, through LOCPATH.
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr) << locale << " is not installed where LOCPATH points";
    std::setlocale(LC_ALL, "C");
    queues_.emplace();
  }

  // Without this, the test would prove nothing: `lpstat` answers in the run's language here.
  void expect_tools_translate(const std::string& queue) {
    const std::string listing = test::shell_output("lpstat -p " + queue);
    EXPECT_TRUE(listing.starts_with(std::string(language_->printer_line) + queue + " ")) << listing;
  }

  const ToolLanguage* language_ = nullptr;
  std::optional<test::CupsTestQueues> queues_;
};

TEST_F(InTheUsersLanguage, DiscoveryListsEveryQueueWithItsJobs) {
  const std::string label = queues_->add("Label_Q");
  const std::string etiquette = queues_->add("\u00C9tiquette_Label");
  queues_->stop_with_message(label, "printer door open");
  queues_->submit_job(label);
  queues_->submit_job(label);
  expect_tools_translate(label);

  const json devices = json::parse(list_printer_devices());
  const json* label_device = device_named(devices, label);
  ASSERT_NE(label_device, nullptr) << devices.dump();
  EXPECT_EQ((*label_device)["jobCount"], 2);
  EXPECT_EQ((*label_device)["status"], "stuck");
  EXPECT_EQ((*label_device)["isLikelyPrinter"], true);
  const json* etiquette_device = device_named(devices, etiquette);
  ASSERT_NE(etiquette_device, nullptr) << devices.dump();
  EXPECT_EQ((*etiquette_device)["isLikelyPrinter"], true);
  EXPECT_EQ(device_named(devices, "door"), nullptr) << "the state message was read as a queue";
  EXPECT_EQ(json::parse(get_printer_queue(label)).size(), 2u);
}

TEST_F(InTheUsersLanguage, AutoDetectionPicksTheLabelQueueAndClearsIt) {
  const std::string label = queues_->add("Label_Q", true);
  queues_->make_default(label);
  queues_->submit_job(label);
  queues_->submit_job(label);
  expect_tools_translate(label);

  const Result<std::string> chosen = auto_detect_printer();
  ASSERT_TRUE(chosen.ok()) << chosen.error();
  EXPECT_EQ(json::parse(*chosen)["name"], label) << *chosen;
  EXPECT_EQ(get_printer_queue(label), "[]");
  EXPECT_EQ(test::shell_output("lpstat -o " + label), "") << "the jobs wait still";
}

TEST_F(InTheUsersLanguage, PrintsToAQueueNamedOutsideAscii) {
  test::LoopbackListener printer;
  const std::string etiquette = queues_->add("\u00C9tiquette", false, printer.port());
  expect_tools_translate(etiquette);

  ASSERT_NE(device_named(json::parse(list_printer_devices()), etiquette), nullptr);
  const std::vector<std::uint8_t> label{'S', 'I', 'Z', 'E', ' ', '5', '8', ' ', 'm', 'm', '\r', '\n'};
  const Status printed = print_raw(SpoolerTarget{etiquette}, label);
  ASSERT_TRUE(printed.ok()) << printed.error();
  // The scheduler delivers in the background, usually within a second.
  EXPECT_EQ(printer.next_connection(std::chrono::milliseconds(20000)), std::string(label.begin(), label.end()));
}

TEST_F(InTheUsersLanguage, QuotesTheToolsComplaintsInOneLanguage) {
  const std::string missing = queues_->prefix() + "Nowhere";
  expect_tools_translate(queues_->add("Label_Q"));

  const Status printed = print_raw(SpoolerTarget{missing}, {'x'});
  ASSERT_FALSE(printed.ok());
  EXPECT_EQ(printed.error(), "CUPS lp failed: lp: Error - The printer or class does not exist.\n");
  const Status cleared = clear_printer_jobs(missing);
  ASSERT_FALSE(cleared.ok());
  EXPECT_EQ(cleared.error(), "CUPS cancel returned error: cancel: Error - unknown destination \"" + missing + "\".\n");
}

}  // namespace
}  // namespace zumeli::commands
