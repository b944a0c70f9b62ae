// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's files live: the XDG folders of the user, or the program's own folder in
// portable mode; and setting damaged files aside.
#include "platform/ProgramFolder.h"
#include "platform/SetAside.h"

#include <gtest/gtest.h>

#include "FaultyFileSystem.h"
#include "TempFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace wt {
namespace {

namespace fs = std::filesystem;

// Each test's scratch folder. temp is declared before path so that it already exists when path is
// initialised from temp.Path(); swapping the two members would read a folder not yet made.
struct TempDir {
    testing::TempFolder temp;
    fs::path path{temp.Path()};
    std::string Sub(const std::string& name) const {
        fs::create_directories(path / name);
        // create_directories does nothing for a folder that already exists, so asking for one
        // twice is harmless. The trailing slash matches the form the resolver returns folders in,
        // and file names are appended straight to it.
        return (path / name).string() + "/";
    }
};

TEST(ProgramFolders, UserFoldersFromTheEnvironment) {
    TempDir temp;
    // A real but empty folder: it has no marker file and no share folder beside it holding the
    // help page, so it counts as installed and share falls back to it.
    const std::string exe = temp.Sub("bin");
    struct Case {
        FolderEnvironment env;
        ProgramFolders expected;
    };
    // An environment lists home, then the config, data and cache homes, then the runtime folder.
    // An expected set lists config, data, cache, runtime, share and portable. The second case
    // shows that the runtime folder gets no program subfolder and that a trailing slash in the
    // input ("/d/") is not doubled.
    const Case cases[] = {
        // Unset variables: the defaults below HOME; without a runtime folder the lock is cached.
        {{"/home/u", "", "", "", ""},
         {"/home/u/.config/wavetrap/", "/home/u/.local/share/wavetrap/", "/home/u/.cache/wavetrap/",
          "/home/u/.cache/wavetrap/", exe, false}},
        {{"/home/u", "/c", "/d/", "/k", "/run/user/7"},
         {"/c/wavetrap/", "/d/wavetrap/", "/k/wavetrap/", "/run/user/7/", exe, false}},
        // Relative values are invalid by the XDG rules and ignored.
        {{"/home/u/", "rel", "rel", "rel", "rel"},
         {"/home/u/.config/wavetrap/", "/home/u/.local/share/wavetrap/", "/home/u/.cache/wavetrap/",
          "/home/u/.cache/wavetrap/", exe, false}},
    };
    // share equals exe in every case, because that folder holds no help page.
    for (const Case& c : cases) {
        const ProgramFolders f = ResolveProgramFolders(exe, c.env);
        EXPECT_EQ(f.config, c.expected.config);
        EXPECT_EQ(f.data, c.expected.data);
        EXPECT_EQ(f.cache, c.expected.cache);
        EXPECT_EQ(f.runtime, c.expected.runtime);
        EXPECT_EQ(f.share, c.expected.share);
        EXPECT_FALSE(f.portable);
    }
}

// Either marker alone turns on portable mode. Each marker gets a fresh folder so that the other
// marker's file cannot carry over.
TEST(ProgramFolders, PortableWhenTheProgramFolderSaysSoAndIsWritable) {
    const FolderEnvironment env{"/home/u", "", "", "", "/run/user/7"};
    for (const char* marker : {"cfg.dat", "portable"}) {
        TempDir temp;
        const std::string exe = temp.Sub("bin");
        // An empty file: only its presence counts.
        std::ofstream(exe + marker) << "";
        const ProgramFolders f = ResolveProgramFolders(exe, env);
        EXPECT_TRUE(f.portable) << marker;
        // The runtime folder is also the program's folder, although the environment names one.
        for (const std::string& folder : {f.config, f.data, f.cache, f.runtime, f.share}) EXPECT_EQ(folder, exe);
    }
}

// share is looked for as ../share/wavetrap/ next to the program folder. It is taken only once it
// holds Help.html.
TEST(ProgramFolders, InstalledDataFolderHoldsTheHelpPage) {
    TempDir temp;
    const std::string exe = temp.Sub("usr/bin");
    const std::string share = temp.Sub("usr/share/wavetrap");
    const FolderEnvironment env{"/home/u", "", "", "", ""};
    EXPECT_EQ(ResolveProgramFolders(exe, env).share, exe);  // a build tree
    std::ofstream(share + "Help.html") << "<html></html>";
    EXPECT_EQ(ResolveProgramFolders(exe, env).share, share);
}

TEST(ProgramFolders, CreatesMissingFoldersForTheUserAlone) {
    TempDir temp;
    const std::string home = temp.Sub("home");
    // HOME points into the scratch folder, so real folders get created and their modes can be
    // checked.
    const ProgramFolders f = ResolveProgramFolders(temp.Sub("bin"), {home, "", "", "", ""});
    CreateProgramFolders(f);
    // home + ".local/" is an intermediate folder on the way to the data folder. It must be
    // owner-only too, not just the last level.
    for (const std::string& folder : {f.config, f.data, f.cache, home + ".local/"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        // Only the permission bits are compared. 0700 gives the owner everything and group and
        // others nothing.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    CreateProgramFolders(f);  // existing folders are fine
    std::ofstream(temp.path / "file") << "x";
    ProgramFolders blocked = f;
    // A config folder placed beneath a regular file cannot be created. The failure must surface as
    // std::runtime_error.
    blocked.config = (temp.path / "file" / "wavetrap/").string();
    EXPECT_THROW(CreateProgramFolders(blocked), std::runtime_error);
}

TEST(ProgramFolders, FolderChooserStartsInTheMusicFolder) {
    TempDir temp;
    const std::string home = temp.Sub("home");
    const std::string config = temp.Sub("config");
    // user-dirs.dirs is read directly from the config home, not from a program subfolder.
    const FolderEnvironment env{home, config, "", "", ""};
    EXPECT_EQ(UserMusicFolder(env), home);  // no user-dirs.dirs
    // Sub creates each expected folder while the table is built, all but Missing. A value is used
    // only if it is absolute after $HOME expansion and exists; otherwise HOME is returned.
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {"XDG_MUSIC_DIR=\"$HOME/Musik\"", temp.Sub("home/Musik")},
        {"XDG_MUSIC_DIR=\"" + temp.Sub("elsewhere") + "\"", temp.Sub("elsewhere")},
        {"XDG_MUSIC_DIR=\"$HOME/Missing\"", home},  // a folder that does not exist
        {"XDG_MUSIC_DIR=\"relative\"", home},
    };
    for (const auto& c : cases) {
        // The file is truncated and rewritten on every pass. The comment line and the other key
        // around the music entry must be passed over.
        std::ofstream(config + "user-dirs.dirs") << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                 << c.line << "\n";
        EXPECT_EQ(UserMusicFolder(env), c.expected) << c.line;
    }
}

// The stamp comes from local time. mktime counts tm_year from 1900 and tm_mon from zero, so the
// suffix shows tm_mon + 1. tm_isdst = -1 leaves summer time to the library. The name takes the
// form .damaged-year-month-day-hhmmss.
TEST(SetAside, NamesCarryTheDateAndNeverReplaceAnotherFile) {
    TempDir temp;
    const std::string file = (temp.path / "data.db").string();
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 10;
    when.tm_hour = 13;
    when.tm_min = 5;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    const std::time_t now = std::mktime(&when);
    std::ofstream(file) << "first";
    // A copy leaves the original in place and takes the plain stamped name.
    const std::string copy = CopyAside(file, now);
    EXPECT_EQ(copy, file + ".damaged-2026-12-10-130509");
    EXPECT_TRUE(fs::exists(file));
    // Same second again: the copy holds the stamped name, so -2 is appended. The move removes the
    // original and keeps its content.
    const std::string moved = MoveAside(file, now);
    EXPECT_EQ(moved, file + ".damaged-2026-12-10-130509-2");
    EXPECT_FALSE(fs::exists(file));
    std::ifstream in(moved);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "first");
    EXPECT_THROW(MoveAside(file, now), std::runtime_error);  // nothing there any more

    // A dangling link takes its name too: nothing is written through it.
    fs::create_symlink(temp.path / "elsewhere", file + ".damaged-2026-12-10-130509-3");
    // The -3 name is a symlink to a target that does not exist. fs::exists would say false for it,
    // yet the name counts as taken, so the move goes to -4.
    std::ofstream(file) << "second";
    EXPECT_EQ(MoveAside(file, now), file + ".damaged-2026-12-10-130509-4");
    // Copying a file that was already set aside stacks a second stamp onto its whole name.
    EXPECT_EQ(CopyAside(file + ".damaged-2026-12-10-130509-4", now),
              file + ".damaged-2026-12-10-130509-4.damaged-2026-12-10-130509");
    // Nothing was created at the link's target, so no write went through the link.
    EXPECT_FALSE(fs::exists(temp.path / "elsewhere"));
}

// FaultyFileSystem lets the copy write 1000 of the 5000 bytes and then report a full disk.
TEST(SetAside, ACopyThatDoesNotFitLeavesNoHalfCopyAndSaysWhy) {
    testing::TempFolder dir;
    const std::string file = dir.File("data.db");
    std::ofstream(file) << std::string(5000, 'x');
    test::FaultyFileSystem disk;
    disk.FillAfter(1000);
    try {
        // The copy must throw, and its message must carry the system's text for the error.
        CopyAside(file, 0, disk);
        ADD_FAILURE() << "copied";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    // Only one entry is left, the original: the half-written copy was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace wt
