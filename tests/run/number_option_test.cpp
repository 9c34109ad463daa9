#include "run/pause_option.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned kUntouched = 12345;

TEST(ParsePauseMs, TakesWholeMillisecondsUpToTheLimit) {
    const struct {
        const char* text;
        unsigned pauseMs;
    } kGood[] = {{"0", 0}, {"200", 200}, {"60000", 60000}, {"007", 7}};
    for (const auto& good : kGood) {
        unsigned pauseMs = kUntouched;
        std::string error;
        EXPECT_TRUE(ParsePauseMs(good.text, &pauseMs, &error)) << good.text;
        EXPECT_EQ(pauseMs, good.pauseMs) << good.text;
        EXPECT_EQ(error, "");
    }
}

// Every refusal says the same, whichever front-end asks.
TEST(ParsePauseMs, RefusesEverythingElseInOneMessage) {
    const char* const kBad[] = {nullptr, "",    "-1", "60001",
                                "abc",   "1.5", "1x", "99999999999999999999999"};
    for (const char* text : kBad) {
        SCOPED_TRACE(text != nullptr ? text : "(no value)");
        unsigned pauseMs = kUntouched;
        std::string error;
        EXPECT_FALSE(ParsePauseMs(text, &pauseMs, &error));
        EXPECT_EQ(pauseMs, kUntouched);
        EXPECT_EQ(error, "--pause wants milliseconds from 0 to 60000");
        EXPECT_FALSE(ParsePauseMs(text, &pauseMs));  // the message is optional
    }
}

}  // namespace
