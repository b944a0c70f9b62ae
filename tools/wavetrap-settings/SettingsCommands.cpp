// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsCommands.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/StringList.h"
#include "settings/SettingNames.h"
#include "settings/zIniData.h"

namespace wt::tool {

namespace {

// Written to out for --help and to err after every usage error.
constexpr const char* kUsage =
    "usage: wavetrap-settings [FILE] COMMAND\n"
    "       wavetrap-settings --help\n"
    "FILE is the settings file; without it the tool works on the program's own: cfg.dat in\n"
    "$XDG_CONFIG_HOME/wavetrap/ (~/.config/wavetrap/), or beside the program in portable mode\n"
    "(its folder holds cfg.dat or a file named portable). Name a file that is called like a\n"
    "command with a path (./list).\n"
    "commands:\n"
    "  list                    every record: name, kind, form, stored size, value; a record\n"
    "                          whose name is not known shows its key (8 hex digits)\n"
    "  get NAME                the value as text, nothing added\n"
    "  set-text NAME VALUE     store a text (an empty text removes the setting)\n"
    "  set-int NAME N          store an integer\n"
    "  set-bool NAME true|false\n"
    "  delete NAME             remove a setting\n";

// A first argument found here means FILE was left out, so the default file is put in front; that
// is why a file named like a command needs a path.
const std::set<std::string> kCommands = {"list", "get", "set-text", "set-int", "set-bool", "delete"};

// Caught at the end of RunSettingsCommand, which prints the message (if any) and then the usage,
// and exits with 2; an empty message prints only the usage.
struct UsageError {
    std::string message;
};

// One line per value: CR, LF, backslash and other control bytes are escaped.
std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c == 0x7F) {
            // The escape is a backslash, 'x', two hex digits and the terminating NUL, five bytes;
            // byte 0x07 becomes "\x07".
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// from_chars must take the whole text and fit an int32_t, so "12a", "" and "3000000000" are
// refused, as is "+5", since from_chars takes no plus sign.
std::int32_t ParseInt(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) throw UsageError{"not a 32-bit integer: " + text};
    return value;
}

// Only the exact lowercase words are accepted; "True" or "1" is a usage error.
bool ParseBool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw UsageError{"expected true or false: " + text};
}

// The store keeps keys, not names: the names known are the program's settings and the
// favourite groups the Favorites setting lists.
std::map<std::int32_t, std::string> KnownNames(TzIniData& store) {
    // Names are indexed by key because records carry only keys.
    std::map<std::int32_t, std::string> names;
    for (const setting::SettingInfo& row : setting::kTable) names[TzIniData::KeyOf(row.name)] = row.name;
    // emplace keeps an existing entry, so when a group's key equals a setting's key, the setting's
    // name is the one shown.
    for (const std::string& group : SplitLines(store.ReadString(setting::kFavorites, "")))
        if (!group.empty()) names.emplace(TzIniData::KeyOf(group), group);
    return names;
}

void List(TzIniData& store, std::ostream& out) {
    const std::map<std::int32_t, std::string> names = KnownNames(store);
    for (const IniEntry& e : store.Records()) {
        if (const auto known = names.find(e.key); known != names.end()) {
            out << Escaped(known->second);
        } else {
            // Eight hex digits plus NUL; a negative key shows as its unsigned form, so -1 prints
            // FFFFFFFF.
            char key[9];
            std::snprintf(key, sizeof key, "%08X", static_cast<unsigned>(e.key));
            out << key;
        }
        // Integers carry their value in the record itself, so their stored size prints as 0.
        if (e.IsInteger()) {
            out << " integer inline 0 " << e.value << '\n';
        } else {
            // For text, a negative value marks compressed storage and its magnitude is the stored
            // size: -120 prints "compressed 120". The value is widened to long long before
            // negating.
            const long long size = e.value < 0 ? -static_cast<long long>(e.value) : e.value;
            out << " text " << (e.value < 0 ? "compressed " : "raw ") << size << ' '
                << Escaped(store.RecordText(e)) << '\n';
        }
    }
}

}  // namespace

// Args become FILE, COMMAND, ARGS; need(n) demands exactly n arguments after COMMAND.
int RunSettingsCommand(std::vector<std::string> args, const std::string& defaultFile, std::ostream& out,
                       std::ostream& err) {
    try {
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            out << kUsage;
            return 0;
        }
        const bool usedDefault = !args.empty() && kCommands.count(args[0]);
        // "get Volume" becomes [defaultFile, "get", "Volume"]; "my.dat get Volume" is left as
        // given.
        if (usedDefault) args.insert(args.begin(), defaultFile);
        // An empty line or a lone FILE gives only the usage text.
        if (args.size() < 2) throw UsageError{};
        // The file is named relative to the working folder, not the program's folder.
        const std::string file = std::filesystem::absolute(args[0]).string();
        const std::string& command = args[1];
        // "set-int X" has three arguments where need(2) wants four, giving "set-int takes 2
        // argument(s)".
        const auto need = [&](std::size_t count) {
            if (args.size() != count + 2) throw UsageError{command + " takes " + std::to_string(count) + " argument(s)"};
        };
        const bool reading = command == "list" || command == "get";
        // Reading commands on a missing file exit 1; writing commands go on.
        if (reading && !Exists(RealFileSystem(), file)) {
            err << "No settings file " << file << '\n';
            return 1;
        }
        // The user's own file may be written before the program has ever run.
        if (usedDefault && !reading) CreateUserFolder(std::filesystem::path(file).parent_path().string());
        if (command == "list") {
            need(0);
            TzIniData store(file, true);
            List(store, out);
        } else if (command == "get") {
            need(1);
            TzIniData store(file, true);
            // Checked first, so a missing setting exits 1 instead of printing the empty default.
            if (!store.ValueExists(args[2])) {
                err << "No setting named " << args[2] << '\n';
                return 1;
            }
            out << store.ReadString(args[2], "");
        } else if (command == "set-text") {
            need(2);
            TzIniData store(file, false);
            store.WriteString(args[2], args[3]);
        } else if (command == "set-int") {
            need(2);
            // The value is parsed before the store is opened, so a bad number is a usage error
            // without the store being opened.
            const std::int32_t value = ParseInt(args[3]);
            TzIniData store(file, false);
            store.WriteInteger(args[2], value);
        } else if (command == "set-bool") {
            need(2);
            const bool value = ParseBool(args[3]);
            TzIniData store(file, false);
            store.WriteBool(args[2], value);
        } else if (command == "delete") {
            need(1);
            TzIniData store(file, false);
            if (!store.DeleteValue(args[2])) {
                err << "No setting named " << args[2] << '\n';
                return 1;
            }
        } else {
            // Reached when FILE is given and followed by a word that is not a command.
            throw UsageError{"unknown command: " + command};
        }
        out.flush();
        return 0;
    } catch (const UsageError& e) {
        if (!e.message.empty()) err << e.message << '\n';
        err << kUsage;
        return 2;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
}

}  // namespace wt::tool
