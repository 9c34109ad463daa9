/*
 * Checks ParseNumberOption on two options, kPauseOption and kJobsOption. Text inside an option's
 * bounds, leading zeros included, must be accepted and stored with no message. Anything else must
 * be refused with that option's one message and leave the output as it was: no text, empty text, a
 * sign, a fraction, trailing letters, a value out of range, or digits too many to fit.
 */
#include "run/number_option.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Written into the output before each call. A refusal that stored something, or an acceptance that
// stored nothing, then shows up as a mismatch.
constexpr unsigned kUntouched = 12345;

TEST(ParseNumberOption, TakesWholeNumbersWithinTheOptionsBounds) {
    const struct {
        const NumberOption& option;
        const char* text;
        unsigned value;
    } kGood[] = {{kPauseOption, "0", 0},         {kPauseOption, "200", 200},
                 {kPauseOption, "60000", 60000}, {kPauseOption, "007", 7},
                 {kJobsOption, "1", 1},          {kJobsOption, "1024", 1024}};
    for (const auto& good : kGood) {
        unsigned value = kUntouched;
        std::string error;
        // Streaming the text labels which row failed, since every row reports from this same line.
        EXPECT_TRUE(ParseNumberOption(good.option, good.text, &value, &error)) << good.text;
        EXPECT_EQ(value, good.value) << good.text;
        EXPECT_EQ(error, "");
    }
}

// Every refusal says the same, whichever front-end asks.
TEST(ParseNumberOption, RefusesEverythingElseInOneMessage) {
    const struct {
        const NumberOption& option;
        const char* text;
        const char* error;
    } kBad[] = {
        {kPauseOption, nullptr, "--pause wants milliseconds from 0 to 60000"},
        {kPauseOption, "", "--pause wants milliseconds from 0 to 60000, not ''"},
        {kPauseOption, "-1", "--pause wants milliseconds from 0 to 60000, not '-1'"},
        {kPauseOption, "60001", "--pause wants milliseconds from 0 to 60000, not '60001'"},
        {kPauseOption, "abc", "--pause wants milliseconds from 0 to 60000, not 'abc'"},
        {kPauseOption, "1.5", "--pause wants milliseconds from 0 to 60000, not '1.5'"},
        {kPauseOption, "1x", "--pause wants milliseconds from 0 to 60000, not '1x'"},
        {kPauseOption, "99999999999999999999999",
         "--pause wants milliseconds from 0 to 60000, not '99999999999999999999999'"},
        {kJobsOption, "0", "--jobs wants a number from 1 to 1024, not '0'"},
        {kJobsOption, "1025", "--jobs wants a number from 1 to 1024, not '1025'"},
        {kJobsOption, "many", "--jobs wants a number from 1 to 1024, not 'many'"},
    };
    for (const auto& bad : kBad) {
        // A null text cannot be streamed into the trace, so that row is labelled by hand.
        SCOPED_TRACE(bad.text != nullptr ? bad.text : "(no value)");
        unsigned value = kUntouched;
        std::string error;
        EXPECT_FALSE(ParseNumberOption(bad.option, bad.text, &value, &error));
        // A refusal must not leave a partial number behind; for example, "1x" must not leave 1 in
        // the output.
        EXPECT_EQ(value, kUntouched);
        EXPECT_EQ(error, bad.error);
        // Called a second time with no message, so refusing must not depend on having somewhere to
        // write it.
        EXPECT_FALSE(ParseNumberOption(bad.option, bad.text, &value));  // the message is optional
    }
}

}  // namespace
