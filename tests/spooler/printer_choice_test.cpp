#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printer/spooler/printer_choice.h"
#include "spooler/cups_tool_stubs.h"

namespace zumeli {
namespace {

PrinterDevice queue(const std::string& name, bool likely, bool recommended,
                    DeviceCategory category = DeviceCategory::thermal) {
  return PrinterDevice{"spooler-" + name,    name, "", DeviceType::spooler, likely,
                       "CUPS USB / Network", name, 2u, recommended,         category,
                       DeviceStatus::stuck};
}

PrinterDevice port(const std::string& path, bool likely) {
  return PrinterDevice{"serial-" + path,
                       path + " (usb)",
                       "",
                       DeviceType::serial,
                       likely,
                       path,
                       std::nullopt,
                       std::nullopt,
                       likely,
                       likely ? DeviceCategory::thermal : DeviceCategory::other,
                       DeviceStatus::ready};
}

TEST(ChoosePrinter, FollowsTheFourRulesAndCancelsOnlyForQueues) {
  struct Case {
    const char* what;
    std::vector<PrinterDevice> ranked;
    const char* chosen;
    const char* cancelled;  // the stub's calls
  };
  PrinterDevice nameless = queue("Label_Q", true, true);
  nameless.printer_name.reset();
  const Case cases[] = {
      {"rule 1: recommended likely queue",
       {port("/dev/rfcomm0", true), queue("Zebra", true, true)},
       "Zebra",
       "cancel -a Zebra\n"},
      {"rule 1 without printerName uses the name", {nameless}, "Label_Q", "cancel -a Label_Q\n"},
      {"rule 2: recommended likely port",
       {queue("Dymo", true, false), port("/dev/ttyUSB0", true)},
       "/dev/ttyUSB0 (usb)",
       ""},
      {"rule 3: likely thermal queue",
       {port("/dev/ttyS0", false), queue("Dymo", true, false)},
       "Dymo",
       "cancel -a Dymo\n"},
      {"rule 4: the first device",
       {queue("My_PDF", false, false, DeviceCategory::system), port("/dev/ttyS0", false)},
       "My_PDF",
       ""},
  };
  for (const Case& choice : cases) {
    SCOPED_TRACE(choice.what);
    test::CupsToolStubs stubs;
    const Result<PrinterDevice> chosen = choose_printer(choice.ranked);
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(chosen->name, choice.chosen);
    EXPECT_EQ(stubs.calls(), choice.cancelled);
  }
}

TEST(ChoosePrinter, AFailedCancellationChangesNothing) {
  test::CupsToolStubs stubs;
  stubs.answer("cancel", {"-a", "Zebra"}, "", "cancel: Error - no\n", 1);
  const Result<PrinterDevice> chosen = choose_printer({queue("Zebra", true, true)});
  ASSERT_TRUE(chosen.ok());
  EXPECT_EQ(chosen->job_count, 2u);
  EXPECT_EQ(chosen->status, DeviceStatus::stuck);

  stubs.remove("cancel");
  EXPECT_TRUE(choose_printer({queue("Zebra", true, true)}).ok());
}

TEST(ChoosePrinter, NothingFoundIsTheOnlyFailure) {
  const Result<PrinterDevice> chosen = choose_printer({});
  ASSERT_FALSE(chosen.ok());
  EXPECT_EQ(chosen.error(), "No printer found. Please connect USB cable or turn on Bluetooth.");
}

}  // namespace
}  // namespace zumeli
