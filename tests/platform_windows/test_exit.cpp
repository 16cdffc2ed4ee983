/*
 * Checks both outcomes of ExitProcess: with an ExitRecorder in place it hands over the code and
 * returns, otherwise it ends the process.
 */
#include <cstdio>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "Windows.h"

TEST(ExitProcess, HookGetsTheCodeAndReturns) {
    ExitRecorder exits;
    ExitProcess(3);
    ExitProcess(0);
    EXPECT_EQ(exits.codes, (std::vector<unsigned>{3, 0}));
}

TEST(ExitProcessDeathTest, EndsWithTheCodeAfterNormalExitProcessing) {
    // This style starts the test program afresh for the child, which avoids forking with threads
    // running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Buffered output still pending must come out: the process ends by std::exit.
    EXPECT_EXIT(
        {
            static char buffer[256];
            std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
            std::fputs("pending output", stderr);
            ExitProcess(7);
        },
        ::testing::ExitedWithCode(7), "pending output");
}
