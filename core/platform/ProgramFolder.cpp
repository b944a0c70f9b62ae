// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "texts/UserTexts.h"

namespace wt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "wavetrap/";
constexpr const char* kHelpPage = "Help.html";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An XDG variable counts only when it holds an absolute path; otherwise home + fallback.
std::string BaseFolder(const std::string& value, const std::string& home, const char* fallback) {
    // A value that is not absolute, such as a relative "cfg", is ignored rather than resolved
    // against the working folder; an absolute one wins as is. For example, XDG_CONFIG_HOME="/x"
    // gives "/x/", while unset with home "/home/u" gives "/home/u/.config/".
    if (!value.empty() && value.front() == '/') return WithTrailingSlash(value);
    return WithTrailingSlash(home) + fallback;
}

// Lets the code below pass fs::path values. It goes through RealFileSystem, so a name that cannot
// be looked at counts as missing.
bool Exists(const fs::path& path) { return wt::Exists(RealFileSystem(), path.string()); }

}  // namespace

std::string ExecutableFolder() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc the link cannot be read, and "./" makes every folder relative to the working
    // folder.
    if (ec) return "./";
    return WithTrailingSlash(exe.parent_path().string());
}

ProgramFolders ProgramFolders::AllIn(const std::string& folder) {
    const std::string f = WithTrailingSlash(folder);
    // The portable flag is set here only; the XDG route below leaves it false.
    return ProgramFolders{f, f, f, f, f, true};
}

FolderEnvironment FolderEnvironment::FromProcess() {
    return FolderEnvironment{Env("HOME"), Env("XDG_CONFIG_HOME"), Env("XDG_DATA_HOME"),
                             Env("XDG_CACHE_HOME"), Env("XDG_RUNTIME_DIR")};
}

ProgramFolders ResolveProgramFolders(const std::string& exeFolder, const FolderEnvironment& env) {
    const std::string exe = WithTrailingSlash(exeFolder);
    const bool marked = Exists(fs::path(exe) / "cfg.dat") || Exists(fs::path(exe) / "portable");
    // A marked folder that is not writable falls through to the XDG folders, so a read-only
    // install never tries to write beside itself.
    if (marked && ::access(exe.c_str(), W_OK) == 0) return ProgramFolders::AllIn(exe);

    ProgramFolders folders;
    // An empty HOME becomes "/", giving for example "/.config/wavetrap/" when XDG_CONFIG_HOME is
    // unset too.
    const std::string home = env.home.empty() ? "/" : env.home;
    folders.config = BaseFolder(env.xdgConfigHome, home, ".config/") + kAppFolder;
    folders.data = BaseFolder(env.xdgDataHome, home, ".local/share/") + kAppFolder;
    folders.cache = BaseFolder(env.xdgCacheHome, home, ".cache/") + kAppFolder;
    // Without a runtime folder the lock stays in the user's own cache folder: a shared
    // temporary folder would let another user hold or redirect it.
    folders.runtime = !env.xdgRuntimeDir.empty() && env.xdgRuntimeDir.front() == '/'
                          ? WithTrailingSlash(env.xdgRuntimeDir)
                          : folders.cache;
    // exe ends in '/', so the first parent_path only drops that slash and the second goes up one
    // level: "/usr/bin/" gives "/usr/share/wavetrap".
    const fs::path installed = fs::path(exe).parent_path().parent_path() / "share" / "wavetrap";
    folders.share = Exists(installed / kHelpPage)
                        ? WithTrailingSlash(fs::weakly_canonical(installed).string())
                        : exe;
    return folders;
}

std::string UserMusicFolder(const FolderEnvironment& env) {
    const std::string home = WithTrailingSlash(env.home.empty() ? "/" : env.home);
    std::string dirs;  // a missing or unreadable list leaves the home folder
    if (!ReadWholeFile(RealFileSystem(), BaseFolder(env.xdgConfigHome, home, ".config/") + "user-dirs.dirs", &dirs).ok())
        return home;
    // Lines of the form XDG_MUSIC_DIR="$HOME/Music" or XDG_MUSIC_DIR="/absolute/path".
    const std::string key = "XDG_MUSIC_DIR=\"";
    for (const std::string& line : SplitLines(dirs)) {
        // Only lines that begin exactly with the key count; indented lines and comment lines are
        // skipped.
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::size_t end = line.find('"', key.size());
        // The first matching line decides: an unclosed quote or an unusable value ends the search
        // with the home folder, and later lines are not read.
        if (end == std::string::npos) break;
        std::string value = line.substr(key.size(), end - key.size());
        // home ends in '/', so "$HOME/Music" becomes home + "Music", and a bare "$HOME" becomes
        // home itself.
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
        if (!value.empty() && value.front() == '/' && IsFolder(RealFileSystem(), value)) return WithTrailingSlash(value);
        break;
    }
    return home;
}

void CreateUserFolder(const std::string& folder) {
    // Each missing part is made 0700, parents included: these folders are the user's alone.
    const FileResult made = RealFileSystem().CreateFolders(folder, 0700);
    if (!made.ok()) throw std::runtime_error(texts::FileFailure(texts::kCannotCreateFolder, folder, made.Reason()));
}

void CreateProgramFolders(const ProgramFolders& folders) {
    // share is left out because it is read-only. In portable mode all four are the same folder,
    // which CreateFolders accepts once it exists.
    for (const std::string* folder : {&folders.config, &folders.data, &folders.cache, &folders.runtime})
        CreateUserFolder(*folder);
}

}  // namespace wt
