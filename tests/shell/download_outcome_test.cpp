/*
 * Checks the script that tells the page how a download ended. The script dispatches a
 * "zumeli-download" event whose `detail` is a JSON object. The test cuts that object out of the
 * fixed opening and closing text and parses it, so every field must come back as it was sent. The
 * fields are the address, the file name, its folder and whether the file was saved, plus a cause
 * when it was not.
 */
#include "shell/download_outcome.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zumeli {
namespace {

// The page reads the detail back as it was sent, whatever the file's name holds.
TEST(DownloadOutcome, TellsThePageTheFileAndWhyItWasNotSaved) {
  const auto detail_of = [](const shell::DownloadOutcome& outcome) {
    const std::string script = shell::download_outcome_script(outcome);
    const std::string opening = R"(window.dispatchEvent(new CustomEvent("zumeli-download", { detail: )";
    const std::string closing = " }));";
    EXPECT_TRUE(script.starts_with(opening) && script.ends_with(closing)) << script;
    // The length between the fixed opening and closing is the JSON object alone; any break in
    // quoting would make this parse fail or differ.
    return nlohmann::json::parse(script.substr(opening.size(), script.size() - opening.size() - closing.size()));
  };
  // Quotes, a backslash, an apostrophe, a newline, markup and U+2028 all have to come back
  // unchanged.
  const std::string hostile = "a\"b\\c'd\n<b>\u2028 (1).json";
  EXPECT_EQ(detail_of({"blob:zumeli://localhost/1", "/home/u/Downloads/" + hostile, std::nullopt}),
            (nlohmann::json{{"address", "blob:zumeli://localhost/1"},
                            {"fileName", hostile},
                            {"folder", "/home/u/Downloads"},
                            {"saved", true}}));
  // The byte 0xFF is not valid UTF-8 and comes back as U+FFFD, whose UTF-8 form is EF BF BD;
  // "cause" is present only when the file was not saved.
  EXPECT_EQ(detail_of({"blob:zumeli://localhost/2", "/full/x\xFF.json", "No space left on device (os error 28)"}),
            (nlohmann::json{{"address", "blob:zumeli://localhost/2"},
                            {"fileName", "x\xEF\xBF\xBD.json"},
                            {"folder", "/full"},
                            {"saved", false},
                            {"cause", "No space left on device (os error 28)"}}));
}

}  // namespace
}  // namespace zumeli
