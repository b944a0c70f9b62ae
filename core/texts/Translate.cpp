// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/Translate.h"

#include <libintl.h>
#include <locale.h>
#include <unistd.h>

#include <string>
#include <sys/stat.h>

namespace wt::texts {

namespace {

constexpr const char* kDomain = "wavetrap";

// The folder holding <language>/LC_MESSAGES/wavetrap.mo, found from the program's own place.
std::string CatalogueFolder() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    std::string folder(buffer, static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    struct stat info {};
    if (stat((folder + "locale").c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return folder + "locale";
    return folder + "../share/locale";
}

// The user's message language. Only the texts' look-ups use it (through the calling thread's
// locale), so the program's own locale, its number formats and the C library's messages are
// left as they are. Null when the environment names a locale this system lacks: English then.
locale_t UserLocale() {
    static const locale_t user = [] {
        const locale_t found = newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(nullptr));
        if (found == static_cast<locale_t>(nullptr)) return found;
        const std::string folder = CatalogueFolder();
        bindtextdomain(kDomain, folder.c_str());
        bind_textdomain_codeset(kDomain, "UTF-8");
        return found;
    }();
    return user;
}

// Runs a look-up under the user's message language.
template <typename LookUp>
const char* InUserLanguage(LookUp lookUp, const char* english) {
    const locale_t user = UserLocale();
    if (user == static_cast<locale_t>(nullptr)) return english;
    const locale_t previous = uselocale(user);
    const char* text = lookUp();
    uselocale(previous);
    return text;
}

}  // namespace

const char* Tr(const char* msgid) {
    return InUserLanguage([msgid] { return dgettext(kDomain, msgid); }, msgid);
}

const char* TrN(const char* singular, const char* plural, unsigned long long n) {
    const unsigned long count = static_cast<unsigned long>(n);
    return InUserLanguage([=] { return dngettext(kDomain, singular, plural, count); }, n == 1 ? singular : plural);
}

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> values) {
    std::string text;
    text.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size()) {
                text += (values.begin() + index)->Text();
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

}  // namespace wt::texts
