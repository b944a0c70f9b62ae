// SPDX-License-Identifier: GPL-3.0-or-later
// Settings saved on a disk that fills up or loses its folder: the save fails with the
// system's reason, the file keeps its old values, and the store goes on once the disk heals.
#include <gtest/gtest.h>

#include <filesystem>

#include "FaultyFileSystem.h"
#include "settings/zIniData.h"

namespace wt {
namespace {

namespace fs = std::filesystem;
using test::FaultyFileSystem;

// Each test gets its own folder, named by process id and test name, which is emptied before and
// removed after the test.
struct SettingsFault : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("wt-settings-fault-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path = (dir / "cfg.dat").string();
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Gives the message of the exception the save throws, or "(saved)" if nothing was thrown, so an
// unexpected success shows up in the failed match.
std::string FailureOf(const std::function<void()>& save) {
    try {
        save();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(saved)";
}

TEST_F(SettingsFault, AFailedSaveSaysWhyAndKeepsTheOldValues) {
    struct Case {
        const char* name;
        std::function<void(FaultyFileSystem&, const std::string&)> fault;
        const char* reason;
    };
    const Case cases[] = {
        {"disk full in the copy", [](FaultyFileSystem& d, const std::string&) { d.FillAfter(100); }, "No space left on device"},
        {"disk full at once", [](FaultyFileSystem& d, const std::string&) { d.FillAfter(0); }, "No space left on device"},
        {"flush fails", [](FaultyFileSystem& d, const std::string&) { d.FailSyncs(); }, "Input/output error"},
        {"folder deleted", [](FaultyFileSystem& d, const std::string& f) { d.Vanish(f); }, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new file, so values from the previous case cannot hide a lost
        // write.
        fs::remove(path);
        FaultyFileSystem disk;
        {
            TzIniData store(disk, path, false);
            store.WriteString("WorkingPath", "/music/Wavetrap Music/");
            store.WriteInteger("RippedSongs", 7);
            // The fault comes only after the first values are saved, so they are the old values
            // that must survive.
            c.fault(disk, dir.string());
            const std::string failure = FailureOf([&] {
                store.WriteString("WorkingPath", std::string(5000, 'x'));
                store.WriteInteger("RippedSongs", 8);
            });
            EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
            // Besides the system's reason, the message must name the settings file.
            EXPECT_NE(failure.find(path), std::string::npos) << failure;
            // Once the disk has room again the same store saves.
            disk.Heal();
            // This write has to succeed after Heal, which shows the failed save did not leave the
            // store unusable.
            store.WriteInteger("RippedWishedSongs", 1);
        }
        // The file is read again through the real file system. It must still hold 7 and the old
        // path, not 8 or the 5000 x's.
        TzIniData again(path, true);
        EXPECT_EQ(again.ReadString("WorkingPath", ""), "/music/Wavetrap Music/");
        EXPECT_EQ(again.ReadInteger("RippedSongs", 0), 7);
        EXPECT_EQ(again.ReadInteger("RippedWishedSongs", 0), 1);
        // The folder's only entry is cfg.dat, so the failed save removed its working copy.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no copy left
    }
}

TEST_F(SettingsFault, ANewFileThatCannotBeMadeIsRefusedWithTheReason) {
    FaultyFileSystem disk;
    disk.Vanish(dir.string());
    // The failure comes from the constructor itself, since the folder is gone before the file is
    // first made.
    const std::string failure = FailureOf([&] { TzIniData store(disk, path, false); });
    EXPECT_EQ(failure, "Cannot create file \"" + path + "\". No such file or directory");
}

}  // namespace
}  // namespace wt
