#include "tools/wavetrap-rip/SongRuleFlags.h"

#include <cstdlib>
#include <string>

namespace wt::rip {

const char* const kSongRuleFlagsHelp =
    "  --partial apart|keep|delete    partial songs (joined mid-song, cut by a stop or an outage):\n"
    "                                 set apart in Incomplete/ (default), kept with the others, deleted\n"
    "  --repeated both|longer|skip    a song whose whole copy is in its folder: keep both (default),\n"
    "                                 keep the longer copy, skip it\n"
    "  --min-length SECONDS           whole songs shorter than this are not kept (default 0: any)\n"
    "  --boundary SECONDS             look this far around a title change for the gap between songs\n"
    "                                 (default 3, 0: cut where the title arrives, at most 10)\n"
    "  --ignore PATTERN               a title that names no song (ads, jingles; * for any text);\n"
    "                                 may be given again\n"
    "  --keep-station-titles          empty titles and the station's name start songs too\n";

namespace {
bool Number(const char* text, int maximum, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end || value < 0 || value > maximum) return false;
    out = static_cast<int>(value);
    return true;
}

template <typename Choice>
bool Choose(const std::string& text, const char* const (&names)[3], Choice& out) {
    for (int i = 0; i < 3; ++i)
        if (text == names[i]) {
            out = static_cast<Choice>(i);
            return true;
        }
    return false;
}
}  // namespace

bool ReadSongRuleFlag(int& i, int argc, char** argv, SongRules& rules, bool* bad) {
    const std::string flag = argv[i];
    static const char* const kPartial[3] = {"apart", "keep", "delete"};
    static const char* const kRepeated[3] = {"both", "longer", "skip"};
    if (flag == "--keep-station-titles") {
        rules.ignoreStationTitles = false;
        return true;
    }
    if (flag != "--partial" && flag != "--repeated" && flag != "--min-length" && flag != "--boundary" &&
        flag != "--ignore")
        return false;
    if (i + 1 >= argc) {
        *bad = true;
        return true;
    }
    const char* value = argv[++i];
    bool ok = true;
    if (flag == "--partial") ok = Choose(value, kPartial, rules.partial);
    else if (flag == "--repeated") ok = Choose(value, kRepeated, rules.repeated);
    else if (flag == "--min-length") ok = Number(value, SongRules::kMaxMinimumSeconds, rules.minimumSeconds);
    else if (flag == "--boundary") ok = Number(value, SongRules::kMaxBoundarySeconds, rules.boundarySeconds);
    else if (*value) rules.ignoredTitles.emplace_back(value);
    if (!ok) *bad = true;
    return true;
}

}  // namespace wt::rip
