// SPDX-License-Identifier: GPL-3.0-or-later
#include "wishes/DirectoryListing.h"

#include "platform/StringList.h"
#include "platform/TextEncoding.h"
#include "platform/XmlText.h"

namespace wt {

namespace {

// compare stops at the end of text, so a prefix that runs past the end does not match.
bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Returns null for any child the entry does not keep. The text of such a child is then never
// collected.
std::string* Field(ListingEntry& entry, std::string_view name) {
    if (name == "server_name") return &entry.serverName;
    if (name == "listen_url") return &entry.listenUrl;
    if (name == "server_type") return &entry.serverType;
    if (name == "genre") return &entry.genre;
    if (name == "current_song") return &entry.currentSong;
    if (name == "bitrate") return &entry.bitrate;
    return nullptr;
}

std::string Finish(const std::string& raw) { return DecodeText(Trim(raw)); }

}  // namespace

// Scans from tag to tag. depth counts the elements open inside the current entry. Only a direct
// child of the entry (depth 0 to 1) chooses the field. The text of elements nested deeper inside
// that child still joins the child's text.
std::vector<ListingEntry> ParseDirectoryListing(std::string_view xml) {
    std::vector<ListingEntry> entries;
    ListingEntry entry;
    bool inEntry = false;
    int depth = 0;                   // elements open inside the entry
    std::string* field = nullptr;    // the entry's field being read, when known
    bool inField = false;            // inside a child of the entry (known or not)
    std::string raw;                 // the field's text so far, references resolved
    std::size_t pos = 0;
    while (pos < xml.size()) {
        const std::size_t lt = xml.find('<', pos);
        // Text from pos up to the next '<', or to the end, is decoded and added only while a known
        // field is open.
        if (inField && field) raw += DecodeXmlText(xml.substr(pos, (lt == std::string_view::npos ? xml.size() : lt) - pos));
        if (lt == std::string_view::npos) break;
        if (StartsWith(xml, lt, "<!--")) {
            const std::size_t end = xml.find("-->", lt + 4);
            // An unterminated comment ends the scan. Any entry still open is then dropped.
            if (end == std::string_view::npos) break;
            pos = end + 3;
            continue;
        }
        if (StartsWith(xml, lt, "<![CDATA[")) {
            const std::size_t end = xml.find("]]>", lt + 9);
            if (end == std::string_view::npos) break;
            // CDATA is added as it stands, without reference decoding.
            if (inField && field) raw.append(xml.substr(lt + 9, end - lt - 9));
            pos = end + 3;
            continue;
        }
        const std::size_t gt = xml.find('>', lt + 1);
        if (gt == std::string_view::npos) break;
        pos = gt + 1;
        std::string_view tag = xml.substr(lt + 1, gt - lt - 1);
        // Processing instructions, declarations and an empty "<>" are skipped.
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        const bool closing = tag[0] == '/';
        const bool empty = !closing && tag.back() == '/';
        if (closing) tag.remove_prefix(1);
        // The name ends at the first blank or '/', so attributes never affect it.
        const std::string_view name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
        if (!inEntry) {
            // Outside an entry only an opening <entry> matters. <directory> and everything else
            // are passed over.
            if (!closing && !empty && name == "entry") {
                inEntry = true;
                entry = ListingEntry{};
                depth = 0;
            }
            continue;
        }
        if (closing) {
            if (depth == 0) {
                // The entry's own end (or a stray end tag, taken as the entry's end).
                entries.push_back(std::move(entry));
                inEntry = false;
            } else if (--depth == 0) {
                // A field that appears twice keeps its last value, because the second opening
                // clears raw and its close overwrites the member.
                if (field) *field = Finish(raw);
                field = nullptr;
                inField = false;
            }
            continue;
        }
        if (empty) continue;  // <current_song/>: the field stays empty
        // Only a direct child of the entry chooses the field; deeper elements just raise depth.
        if (depth++ == 0) {
            field = Field(entry, name);
            inField = true;
            raw.clear();
        }
    }
    // An entry still open when the text ends is not added. A listing cut short therefore keeps
    // only its complete entries.
    return entries;
}

}  // namespace wt
