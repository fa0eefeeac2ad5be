/*
 * Runs the discovery and queue commands against a test CUPS scheduler, and skips when none is
 * running. CupsTestQueues adds named queues, sets a default and submits jobs, and the tests read
 * the commands' JSON or status answers. auto_detect_printer picks the default queue and cancels
 * its jobs, while reporting the job count it saw before cancelling.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/command_bodies.h"
#include "support/cups_test_queues.h"

namespace zumeli::commands {
namespace {

TEST(DiscoveryCommands, ListAndAutoDetectAgainstTheRealScheduler) {
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  // add returns the full queue name, which may differ from the name passed in (see queues.prefix),
  // so every later call uses the returned name.
  const std::string office = queues.add("Office");
  const std::string zebra = queues.add("Zebra_Held", true);
  queues.make_default(zebra);
  queues.submit_job(zebra);
  queues.submit_job(zebra);

  const nlohmann::json listed = nlohmann::json::parse(list_printer_devices());
  ASSERT_TRUE(listed.is_array());
  ASSERT_FALSE(listed.empty());
  // The recommended likely queue ranks first on any machine: it is the only recommended queue.
  EXPECT_EQ(listed[0]["name"], zebra);
  // Every device record carries exactly eleven fields, whatever the queue.
  for (const nlohmann::json& device : listed) EXPECT_EQ(device.size(), 11u) << device.dump();

  const Result<std::string> chosen = auto_detect_printer();
  ASSERT_TRUE(chosen.ok()) << chosen.error();
  const nlohmann::json device = nlohmann::json::parse(*chosen);
  EXPECT_EQ(device["name"], zebra);
  EXPECT_EQ(device["jobCount"], 2) << "the answer is not refreshed after cancelling";
  EXPECT_EQ(device["status"], "stuck");
  // The jobCount of 2 was read before the cancel. The listing taken afterwards is empty, so the
  // cancel happened during auto-detection.
  EXPECT_EQ(get_printer_queue(zebra), "[]") << "the picked queue's jobs were cancelled";
}

TEST(QueueCommands, ListAndClearARealQueue) {
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  const std::string held = queues.add("Held", true);
  queues.submit_job(held);

  const std::string listed = get_printer_queue(held);
  EXPECT_TRUE(listed.starts_with("[{\"id\":1,\"document_name\":\"Job " + held + "-")) << listed;
  EXPECT_TRUE(listed.ends_with("\",\"status\":\"Queued in CUPS\",\"pages\":1}]")) << listed;
  EXPECT_TRUE(clear_printer_jobs(held).ok());
  EXPECT_EQ(get_printer_queue(held), "[]");
  // A queue that was never added answers an empty list, not a failure.
  EXPECT_EQ(get_printer_queue(queues.prefix() + "Never_Added"), "[]");
}

TEST(QueueCommands, AnOptionLikeQueueNameTouchesNoRealQueue) {
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  const std::string held = queues.add("Held", true);
  queues.submit_job(held);

  // Names starting with a dash must reach cancel as a destination, never as an option. Each is
  // answered with an unknown-destination error, and the held job in the real queue remains.
  for (const std::string name : {"-a", "-h127.0.0.1:631", "-E"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(get_printer_queue(name), "[]");
    const Status cleared = clear_printer_jobs(name);
    ASSERT_FALSE(cleared.ok());
    EXPECT_EQ(cleared.error(), "CUPS cancel returned error: cancel: Error - unknown destination \"" + name + "\".\n");
  }
  EXPECT_NE(get_printer_queue(held), "[]") << "the held job is still there";
}

}  // namespace
}  // namespace zumeli::commands
