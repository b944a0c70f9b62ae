// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a process: a second instance, a machine without a display.
#include "ProgramRun.h"
#include "SingleInstance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Creates a unique folder under /tmp for each test and removes it, with everything in it, when the
// test ends.
struct TempFolder {
    fs::path path;
    TempFolder() {
        char pattern[] = "/tmp/wt-app-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() { fs::remove_all(path); }
};

TEST(SingleInstance, OnlyOneHolderAtATime) {
    TempFolder temp;
    std::string lock = (temp.path / "WavetrapMutex.lock").string();
    {
        // The lock is held as long as first is alive. A second holder of the same file is refused,
        // even within one process.
        wt::app::SingleInstance first(lock);
        ASSERT_TRUE(first.Acquire());
        wt::app::SingleInstance second(lock);
        EXPECT_FALSE(second.Acquire());
        EXPECT_FALSE(second.Held());
    }
    // Both objects from the block above have been destroyed, so the lock file can be taken again.
    wt::app::SingleInstance later(lock);  // the first has ended
    EXPECT_TRUE(later.Acquire());
}


TEST(SingleInstance, LockFileLivesInTheRuntimeFolder) {
    // A trailing slash on the runtime folder gives the same path, with no doubled separator.
    EXPECT_EQ(wt::app::SingleInstance::LockFilePath("/run/user/4242"), "/run/user/4242/WavetrapMutex.lock");
    EXPECT_EQ(wt::app::SingleInstance::LockFilePath("/run/user/4242/"), "/run/user/4242/WavetrapMutex.lock");
}

TEST(Program, SecondInstanceEndsSilentlyAtOnce) {
    TempFolder temp;
    // The lock is taken at the path the program derives from XDG_RUNTIME_DIR, so the started
    // program finds another instance already holding it.
    wt::app::SingleInstance running((temp.path / "WavetrapMutex.lock").string());
    ASSERT_TRUE(running.Acquire());
    auto result = wt::test::RunProgram(WAVETRAP_PROGRAM,
                                       {{"XDG_RUNTIME_DIR", temp.path.string()},
                                        {"HOME", temp.path.string()},
                                        {"QT_QPA_PLATFORM", "offscreen"}},
                                       10000);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
}

// The child gets only PATH, HOME and XDG_RUNTIME_DIR, so it has no display variable and no
// QT_QPA_PLATFORM.
TEST(Program, WithoutADisplayItSaysSoInsteadOfCrashing) {
    TempFolder temp;
    auto result = wt::test::RunProgram(WAVETRAP_PROGRAM,
                                       {{"XDG_RUNTIME_DIR", temp.path.string()}, {"HOME", temp.path.string()}},
                                       10000);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 1);
    // The program's message names the missing display and also the offscreen setting as a way
    // around it.
    EXPECT_NE(result.output.find("no graphical display"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("QT_QPA_PLATFORM=offscreen"), std::string::npos);
}

}  // namespace
