/*
 * Tests device discovery, which merges CUPS queues read from lpstat with serial ports from a
 * walker function into one ranked list of devices. Queue tests script lpstat through CupsToolStubs
 * and check parsing, recommendation, category, stuck-job detail and which tools ran. Serial tests
 * pass fixed port lists or a fixture sysfs tree as the walker. The real-scheduler tests are
 * skipped without a scheduler and check the same behaviour against live queues.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/answer_json.h"
#include "printer/spooler/discovery.h"
#include "spooler/cups_tool_stubs.h"
#include "support/cups_test_queues.h"

namespace zumeli {
namespace {

using platform::SerialPortClass;
using platform::SerialPortEntry;

// The walker keeps its own copy of the list, so it stays valid after the argument is gone.
platform::SerialPortWalker ports_walker(std::vector<SerialPortEntry> ports) {
  return [ports] { return Result<std::vector<SerialPortEntry>>(ports); };
}
// Used wherever a test is about queues only.
const platform::SerialPortWalker kNoPorts = ports_walker({});

using commands::write_devices_json;

std::vector<std::string> names(const std::vector<PrinterDevice>& devices) {
  std::vector<std::string> result;
  for (const PrinterDevice& device : devices) result.push_back(device.name);
  return result;
}

const PrinterDevice* find_named(const std::vector<PrinterDevice>& devices, const std::string& name) {
  const auto found = std::find_if(devices.begin(), devices.end(),
                                  [&](const PrinterDevice& d) { return d.name == name; });
  return found == devices.end() ? nullptr : &*found;
}

// Stubs that list `queues` (one "printer" line each) with `default_line` as the -d answer.
void list_queues(const test::CupsToolStubs& stubs, const std::vector<std::string>& queues,
                 const std::string& default_line) {
  std::string lines;
  for (const std::string& queue : queues) lines += "printer " + queue + " is idle.  enabled since Mon\n";
  stubs.answer("lpstat", {"-p"}, lines);
  // An empty default_line makes lpstat -d print nothing, so there is no default.
  stubs.answer("lpstat", {"-d"}, default_line);
}

TEST(DiscoverQueues, ReadsTheToolsOutputAndRunsThemInOrder) {
  test::CupsToolStubs stubs;
  // The tab, blanks and CR LF around the name are trimmed, leaving Zebra_ZD420.
  stubs.answer("lpstat", {"-d"}, "system default destination:\t Zebra_ZD420 \r\n");
  // Only lines that begin with lowercase "printer " at the first column name a queue. The
  // capitalised line and those indented by tab, blank or ideographic space are skipped, so two
  // queues result.
  stubs.answer("lpstat", {"-p"},
               "printer Zebra_ZD420 is idle.  enabled since Mon\r\n"
               "\tDescription: printer Fake\n"
               "\tprinter door open\n"
               "\n"
               "Printer Capital_Label disabled\n"
               "printer HP_LaserJet disabled since Mon \n"
               " printer cover open\n"
               "\u3000printer out of paper\n",
               "lpstat: noise\n", 1);
  // Capturing standard error shows that the tools' complaints and nonzero status neither reach the
  // user nor stop parsing.
  testing::internal::CaptureStderr();
  const std::vector<PrinterDevice> devices = discover_devices(kNoPorts);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the tools' complaints are dropped";

  // lpstat -o runs once per queue in listing order, after -d and -p.
  EXPECT_EQ(stubs.calls(), "lpstat -d\nlpstat -p\nlpstat -o Zebra_ZD420\nlpstat -o HP_LaserJet\n");
  ASSERT_EQ(devices.size(), 2u);
  // The default keyword queue comes first with id spooler- plus its name, zero jobs, category
  // thermal, status ready and the recommended flag.
  EXPECT_EQ(
      write_devices_json({devices[0]}),
      R"j([{"id":"spooler-Zebra_ZD420","name":"Zebra_ZD420","detail":"System Port (CUPS USB / Network) )j"
      "\u2022"
      R"j( Direct Driver","deviceType":"spooler","isLikelyPrinter":true,"portName":"CUPS USB / Network",)j"
      R"j("printerName":"Zebra_ZD420","jobCount":0,"isRecommended":true,"category":"thermal","status":"ready"}])j");
  EXPECT_EQ(devices[1].name, "HP_LaserJet");
  EXPECT_FALSE(devices[1].is_recommended);
}

TEST(DiscoverQueues, RecommendsTheDefaultKeywordQueueElseTheFirstKeywordQueue) {
  struct Case {
    const char* what;
    std::vector<std::string> queues;
    std::string default_line;
    const char* recommended;  // nullptr: none
  };
  // The default wins only if it is a keyword queue. Otherwise the first keyword queue in listing
  // order is recommended, and with no keyword queue there is no recommendation.
  const Case cases[] = {
      {"default keyword queue wins", {"Dymo_A", "Zebra_B"}, "system default destination: Zebra_B", "Zebra_B"},
      {"no default: first keyword queue", {"Office", "Dymo_A", "Zebra_B"}, "no system default destination", "Dymo_A"},
      {"default without keyword", {"Dymo_A", "Office"}, "system default destination: Office", "Dymo_A"},
      {"no keyword queue, not even the default", {"Office_Printer", "HP"}, "system default destination: HP", nullptr},
      {"a system queue can be recommended",
       {"Epson_X", "Brother_MFC_Fax"},
       "system default destination: Brother_MFC_Fax",
       "Brother_MFC_Fax"},
  };
  for (const Case& discovery : cases) {
    SCOPED_TRACE(discovery.what);
    test::CupsToolStubs stubs;
    list_queues(stubs, discovery.queues, discovery.default_line);
    const std::vector<PrinterDevice> devices = discover_devices(kNoPorts);
    ASSERT_EQ(devices.size(), discovery.queues.size());
    // Every device is checked, so at most the named one carries the flag.
    for (const PrinterDevice& device : devices) {
      EXPECT_EQ(device.is_recommended, discovery.recommended != nullptr && device.name == discovery.recommended)
          << device.name;
    }
  }
}

TEST(DiscoverQueues, DescribesSystemQueuesAndStuckQueues) {
  test::CupsToolStubs stubs;
  // The empty default line leaves no default, so recommendation falls to the first keyword queue.
  list_queues(stubs, {"Brother_MFC_Fax", "Save_as_pdf", "Office_Printer", "Busy_PDF"}, "");
  // Four lines, one of them blank. The blank line is not counted as a job, so Busy_PDF has three.
  stubs.answer("lpstat", {"-o", "Busy_PDF"}, "Busy_PDF-1 a\nBusy_PDF-2 a\n\nBusy_PDF-3 a\n");
  const std::vector<PrinterDevice> devices = discover_devices(kNoPorts);

  struct Expected {
    const char* name;
    bool likely;
    DeviceCategory category;
    DeviceStatus status;
    std::uint32_t jobs;
    const char* detail;
  };
  // A queue with waiting jobs is stuck, and its detail gives the job count in place of the
  // system-printer or driver note.
  const Expected expected[] = {
      {"Brother_MFC_Fax", false, DeviceCategory::system, DeviceStatus::ready, 0,
       "Virtual System Document Printer (CUPS USB / Network)"},
      {"Save_as_pdf", false, DeviceCategory::thermal, DeviceStatus::ready, 0,
       "System Port (CUPS USB / Network) \u2022 Direct Driver"},
      {"Office_Printer", false, DeviceCategory::thermal, DeviceStatus::ready, 0,
       "System Port (CUPS USB / Network) \u2022 Direct Driver"},
      {"Busy_PDF", false, DeviceCategory::system, DeviceStatus::stuck, 3,
       "Port: CUPS USB / Network \u2022 \u26A0\uFE0F 3 stuck job(s) in queue (Click Clear Queue)"},
  };
  for (const Expected& queue : expected) {
    SCOPED_TRACE(queue.name);
    const PrinterDevice* device = find_named(devices, queue.name);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->is_likely_printer, queue.likely);
    EXPECT_EQ(device->category, queue.category);
    EXPECT_EQ(device->status, queue.status);
    EXPECT_EQ(device->job_count, queue.jobs);
    EXPECT_EQ(device->detail, queue.detail);
  }
  // "Brother" makes it the first keyword queue, though it is a system queue.
  EXPECT_TRUE(find_named(devices, "Brother_MFC_Fax")->is_recommended);
}

TEST(DiscoverQueues, AQueueLineNamingAnOptionListsNoJobs) {
  test::CupsToolStubs stubs;
  // A queue line may name "-a". It still becomes a device, but no lpstat -o runs for it, so its
  // job count stays 0 despite the scripted answer.
  list_queues(stubs, {"-a", "Zebra"}, "no system default destination\n");
  stubs.answer("lpstat", {"-o", "-a"}, "Other-1 root 10\n");
  const std::vector<PrinterDevice> devices = discover_devices(kNoPorts);
  EXPECT_EQ(stubs.calls(), "lpstat -d\nlpstat -p\nlpstat -o Zebra\n");
  ASSERT_EQ(devices.size(), 2u);
  // Zebra ranks ahead of it, which puts the dash-named queue second.
  EXPECT_EQ(devices[1].name, "-a");
  EXPECT_EQ(devices[1].job_count, 0u);
}

TEST(DiscoverQueues, MissingLpstatGivesNoQueues) {
  test::CupsToolStubs stubs;
  stubs.remove("lpstat");
  // With no ports either, the result is empty.
  EXPECT_TRUE(discover_devices(kNoPorts).empty());
}

TEST(DiscoverSerialPorts, DescribesEachPortClass) {
  test::CupsToolStubs no_queues;
  // Each record gives path, class, manufacturer and product. An empty manufacturer counts as none,
  // so ttyUSB3's detail is just its product.
  const std::vector<PrinterDevice> devices = discover_devices(ports_walker({
      {"/dev/ttyUSB0", SerialPortClass::usb, "FTDI", "USB Serial"},
      {"/dev/ttyUSB1", SerialPortClass::usb, "ACME", std::nullopt},
      {"/dev/ttyUSB2", SerialPortClass::usb, std::nullopt, std::nullopt},
      {"/dev/ttyUSB3", SerialPortClass::usb, "", "Gadget"},
      {"/dev/ttyACM0", SerialPortClass::usb, std::nullopt, "Thermal Receipt Printer"},
      {"/dev/cu.Bluetooth-Incoming-Port", SerialPortClass::bluetooth, std::nullopt, std::nullopt},
      {"/dev/rfcomm-Printer001", SerialPortClass::bluetooth, std::nullopt, std::nullopt},
      {"/dev/ttyS0", SerialPortClass::plain, std::nullopt, std::nullopt},
  }));
  struct Expected {
    const char* name;
    const char* detail;
    bool likely;
  };
  // Likely ports rank first; the "Incoming" port gives no record.
  const Expected expected[] = {
      {"/dev/ttyACM0 (usb)", "Thermal Receipt Printer", true},
      {"/dev/rfcomm-Printer001 (Bluetooth Wireless)", "Bluetooth SPP Link", true},
      {"/dev/ttyUSB0 (usb)", "USB Serial (FTDI)", false},
      {"/dev/ttyUSB1 (usb)", "USB Device (ACME)", false},
      {"/dev/ttyUSB2 (usb)", "USB Device", false},
      {"/dev/ttyUSB3 (usb)", "Gadget", false},
      {"/dev/ttyS0 (serial)", "PCI Serial Port", false},
  };
  ASSERT_EQ(devices.size(), std::size(expected));
  for (std::size_t index = 0; index < devices.size(); ++index) {
    SCOPED_TRACE(expected[index].name);
    EXPECT_EQ(devices[index].name, expected[index].name);
    EXPECT_EQ(devices[index].detail, expected[index].detail);
    EXPECT_EQ(devices[index].is_likely_printer, expected[index].likely);
    // Here each likely port is also recommended, so more than one serial device can carry the
    // flag.
    EXPECT_EQ(devices[index].is_recommended, expected[index].likely);
    EXPECT_EQ(devices[index].category, expected[index].likely ? DeviceCategory::thermal : DeviceCategory::other);
  }
  // Serial records have id serial- plus the path and the bare path as portName, with null printer
  // name and job count.
  EXPECT_EQ(write_devices_json({devices[2]}),
            R"j([{"id":"serial-/dev/ttyUSB0","name":"/dev/ttyUSB0 (usb)","detail":"USB Serial (FTDI)",)j"
            R"j("deviceType":"serial","isLikelyPrinter":false,"portName":"/dev/ttyUSB0","printerName":null,)j"
            R"j("jobCount":null,"isRecommended":false,"category":"other","status":"ready"}])j");
}

TEST(DiscoverSerialPorts, WalksAFixtureSysfsTree) {
  test::CupsToolStubs no_queues;
  // The fixture is found in the source tree named by ZUMELI_SOURCE_DIR, or relative to the working
  // directory when that is unset.
  const char* source = std::getenv("ZUMELI_SOURCE_DIR");
  const std::filesystem::path tree = std::filesystem::path(source ? source : ".") / "tests/fixtures/sysfs/mixed";
  const std::vector<PrinterDevice> devices = discover_devices([&] { return platform::walk_sysfs_serial_ports(tree); });
  // Checks both which ports the walk finds in the fixture and the order they come out in.
  EXPECT_EQ(names(devices),
            (std::vector<std::string>{"/dev/ttyUSB1 (usb)", "/dev/rfcomm0 (Bluetooth Wireless)", "/dev/ttyACM0 (usb)",
                                      "/dev/ttyS2 (serial)", "/dev/ttyS10 (serial)", "/dev/ttyUSB0 (usb)"}));
}

TEST(DiscoverSerialPorts, AFailedWalkListsNoPortAndWarnsOnce) {
  test::CupsToolStubs stubs;
  list_queues(stubs, {"Zebra_A"}, "");
  const char* source = std::getenv("ZUMELI_SOURCE_DIR");
  const std::filesystem::path tree = std::filesystem::path(source ? source : ".") /
                                     "tests/fixtures/sysfs/dangling-link";
  testing::internal::CaptureStderr();
  // The walk fails on a link that cannot be resolved; discovery then lists no port but keeps the
  // queues.
  const std::vector<PrinterDevice> devices = discover_devices([&] { return platform::walk_sysfs_serial_ports(tree); });
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_EQ(names(devices), std::vector<std::string>{"Zebra_A"});
  // One warning line on standard error, naming the unresolved path and the OS cause.
  EXPECT_EQ(warning, "Warning: failed to enumerate serial ports: cannot resolve " +
                         (tree / "class/tty/ttyUSB0").string() + ": No such file or directory (os error 2)\n");
}

TEST(DeviceRanking, RanksTheExampleDiscovery) {
  test::CupsToolStubs stubs;
  list_queues(stubs, {"HP_LaserJet", "Zebra_ZD420"}, "system default destination: Zebra_ZD420");
  const std::vector<PrinterDevice> devices = discover_devices(ports_walker({
      {"/dev/cu.debug-console", SerialPortClass::plain, std::nullopt, std::nullopt},
      {"/dev/tty.debug-console", SerialPortClass::plain, std::nullopt, std::nullopt},
      {"/dev/cu.usbserial-A10", SerialPortClass::usb, std::nullopt, "Thermal Receipt Printer"},
      {"/dev/tty.usbserial-A10", SerialPortClass::usb, std::nullopt, "Thermal Receipt Printer"},
  }));
  // The recommended default queue comes first and the two likely USB ports follow in their given
  // order. The other queue and the plain ports come last.
  EXPECT_EQ(names(devices), (std::vector<std::string>{
                                "Zebra_ZD420", "/dev/cu.usbserial-A10 (usb)", "/dev/tty.usbserial-A10 (usb)",
                                "HP_LaserJet", "/dev/cu.debug-console (serial)", "/dev/tty.debug-console (serial)"}));
}

TEST(IsLikelyPrinter, LowerCasesWithTheFullUnicodeMapping) {
  // Matching ignores case: "ZEBRA" and "BlueTooth" count, "HP LaserJet" does not.
  EXPECT_TRUE(is_likely_printer("ZEBRA ZD420"));
  EXPECT_TRUE(is_likely_printer("My BlueTooth thing"));
  EXPECT_FALSE(is_likely_printer("HP LaserJet"));
  // Capital I with dot lower-cases to "i" and a combining dot, so this is no "print".
  EXPECT_FALSE(is_likely_printer("PR\u0130NTER"));
}

TEST(DiscoverOnRealScheduler, DescribesAndRanksRealQueues) {
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  const std::string zebra = queues.add("Zebra_Test");
  const std::string office = queues.add("Office");
  const std::string pdf = queues.add("Save_PDF");
  const std::string held = queues.add("Held_Label", true);
  queues.make_default(zebra);
  queues.submit_job(held);
  queues.submit_job(held);

  // The scheduler may hold other queues, so only those under this run's prefix are checked.
  std::vector<PrinterDevice> ours;
  for (PrinterDevice& device : discover_devices(kNoPorts)) {
    if (device.name.starts_with(queues.prefix())) ours.push_back(std::move(device));
  }
  // The default Zebra queue leads, the held queue with two waiting jobs comes next, and the other
  // two follow.
  ASSERT_EQ(names(ours), (std::vector<std::string>{zebra, held, office, pdf}));
  EXPECT_TRUE(ours[0].is_recommended);
  EXPECT_TRUE(ours[0].is_likely_printer);
  // Two submitted jobs left waiting make the held queue stuck with a count of 2.
  EXPECT_EQ(ours[1].status, DeviceStatus::stuck);
  EXPECT_EQ(ours[1].job_count, 2u);
  EXPECT_EQ(ours[1].detail, "Port: CUPS USB / Network \u2022 \u26A0\uFE0F 2 stuck job(s) in queue (Click Clear Queue)");
  EXPECT_FALSE(ours[1].is_recommended);
  EXPECT_EQ(ours[2].category, DeviceCategory::thermal);
  EXPECT_FALSE(ours[2].is_likely_printer);
  EXPECT_EQ(ours[3].category, DeviceCategory::system);
  EXPECT_EQ(ours[3].detail, "Virtual System Document Printer (CUPS USB / Network)");
}

TEST(DiscoverOnRealScheduler, AQueuesStateMessageNamesNoQueue) {
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  const std::string label = queues.add("Door_Label");
  // Stops the queue with a message that lpstat prints on an indented line. If indentation were
  // ignored, that line would read as a queue named door.
  queues.stop_with_message(label, "printer door open");
  // The scheduler shows the message on an indented line under the queue's own.
  ASSERT_THAT(test::shell_output("LC_ALL=C lpstat -p " + label), testing::HasSubstr("\n\tprinter door open\n"));

  const std::vector<PrinterDevice> devices = discover_devices(kNoPorts);
  EXPECT_NE(find_named(devices, label), nullptr);
  EXPECT_EQ(find_named(devices, "door"), nullptr) << "the state message was read as a queue";
}

}  // namespace
}  // namespace zumeli
