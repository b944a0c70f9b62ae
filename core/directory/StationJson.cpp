// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/StationJson.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "directory/StationListFile.h"
#include "texts/UserTexts.h"

namespace wt {

// Takes the text before the first comma (all of it when there is none) and trims spaces and tabs
// around it: " rock , pop" gives "rock", and a blank first part gives "".
std::string DirectoryStation::FirstTag() const {
    const std::string first = tags.substr(0, tags.find(','));
    const auto begin = first.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return first.substr(begin, first.find_last_not_of(" \t") - begin + 1);
}

namespace {

using nlohmann::json;

enum class Field { None, Uuid, Name, Url, UrlResolved, Tags, Country, CountryCode, Language, Codec, Bitrate, Hls, Votes, LastCheckOk };

// Linear, case-sensitive match over the thirteen known keys; any other key gives Field::None, and
// the values under it are then ignored.
Field FieldOf(const std::string& key) {
    static const std::pair<const char*, Field> kFields[] = {
        {"stationuuid", Field::Uuid}, {"name", Field::Name},       {"url", Field::Url},
        {"url_resolved", Field::UrlResolved}, {"tags", Field::Tags}, {"country", Field::Country},
        {"countrycode", Field::CountryCode}, {"language", Field::Language}, {"codec", Field::Codec},
        {"bitrate", Field::Bitrate}, {"hls", Field::Hls},          {"votes", Field::Votes},
        {"lastcheckok", Field::LastCheckOk},
    };
    for (const auto& [name, field] : kFields)
        if (key == name) return field;
    return Field::None;
}

// NaN and infinities become 0, and values beyond about ±9.2e18 saturate to the int64 limits so the
// cast stays defined; otherwise the value is truncated toward zero, so 128.9 gives 128.
std::int64_t Clamp(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Reads the stations straight from the parser's events: nothing but the stations is kept, so
// memory stays in proportion to the stations, and a hostile nesting costs neither stack nor
// memory (the parser itself does not recurse).
class StationReader : public nlohmann::json_sax<json> {
public:
    std::vector<DirectoryStation> stations;
    bool rootIsList = false;  // the root was a station array or an object holding one

    bool null() override { return true; }
    // Booleans count as 1 or 0; because no text goes with them, a boolean under a text field sets
    // that field to "".
    bool boolean(bool v) override { return Number(v ? 1 : 0); }
    // Integers also pass their decimal text, so a number under a text field such as "name" becomes
    // its digits.
    bool number_integer(number_integer_t v) override { return Number(v, std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        const auto max = static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
        // Unsigned values above the int64 maximum saturate, while the text keeps the full number.
        return Number(v > max ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(v), std::to_string(v));
    }
    // The float's text is not passed on, so a float under a text field sets it to "".
    bool number_float(number_float_t v, const string_t&) override { return Number(Clamp(v)); }
    bool string(string_t& v) override {
        if (AtListItem()) {  // a string inside a field's array: tags as ["rock", "pop"]
            std::string& joined = TextOf(listField_);
            if (!joined.empty()) joined += ',';
            joined += v;
            return true;
        }
        // Strings that are not directly under a station key are dropped, for example those inside
        // a nested object.
        if (!AtField()) return true;
        switch (field_) {
            // from_chars reads only the leading digits: "128" and "128k" give 128, while "" or "
            // 128" fail and give 0.
            case Field::Bitrate: current_.bitrate = Parse(v); break;
            case Field::Votes: current_.votes = Parse(v); break;
            // Only the exact strings "1" and "true" count as true.
            case Field::Hls: current_.hls = v == "1" || v == "true"; break;
            case Field::LastCheckOk: current_.lastCheckOk = v == "1" || v == "true"; break;
            case Field::None: break;
            default: TextOf(field_) = std::move(v);
        }
        return true;
    }
    bool binary(binary_t&) override { return true; }
    // Only an object that is an element of the station array starts a fresh station. For
    // "[{...}]", the "[" sets listDepth_ to 1, and the "{" at depth 1 sets stationDepth_ to 2,
    // where the station's keys sit.
    bool start_object(std::size_t) override {
        if (depth_ == 0) rootObject_ = true;
        if (depth_ == listDepth_) {  // a station
            current_ = DirectoryStation();
            stationDepth_ = depth_ + 1;
        }
        ++depth_;
        return true;
    }
    bool key(string_t& k) override {
        // Keys inside nested objects leave field_ as it is, but their values are deeper than
        // stationDepth_, so AtField rejects them.
        if (depth_ == stationDepth_) field_ = FieldOf(k);
        else if (depth_ == 1 && rootObject_) rootKeyIsStations_ = k == "stations";
        return true;
    }
    bool end_object() override {
        --depth_;
        // Closing the station object stores it even when it held no known field; resetting
        // stationDepth_ keeps values after it out of any station.
        if (depth_ + 1 == stationDepth_) {
            stations.push_back(std::move(current_));
            stationDepth_ = -1;
        }
        return true;
    }
    bool start_array(std::size_t) override {
        // The station array is either the root array or, for {"stations":[...]}, the array at
        // depth 1 under that key. Once the first one has ended, listDepth_ is -2, so a later
        // "stations" array is not read.
        if (depth_ == 0 || (depth_ == 1 && rootObject_ && rootKeyIsStations_ && listDepth_ == -1)) {
            listDepth_ = depth_ + 1;
            rootIsList = true;
        } else if (AtField()) {
            listField_ = field_;
            listItemDepth_ = depth_ + 1;
        }
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        if (depth_ + 1 == listItemDepth_) listItemDepth_ = -1;
        if (depth_ + 1 == listDepth_) listDepth_ = -2;  // the station array has ended
        return true;
    }
    // Returning false stops the parse, and sax_parse then returns false.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool AtField() const { return stationDepth_ >= 0 && depth_ == stationDepth_; }
    bool AtListItem() const { return listItemDepth_ >= 0 && depth_ == listItemDepth_ && listField_ != Field::None; }

    static std::int64_t Parse(const std::string& s) {
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() ? v : 0;
    }

    // The text field a key names; fields that are not text get a scratch string.
    std::string& TextOf(Field f) {
        switch (f) {
            case Field::Uuid: return current_.stationuuid;
            case Field::Name: return current_.name;
            case Field::Url: return current_.url;
            case Field::UrlResolved: return current_.urlResolved;
            case Field::Tags: return current_.tags;
            case Field::Country: return current_.country;
            case Field::CountryCode: return current_.countryCode;
            case Field::Language: return current_.language;
            case Field::Codec: return current_.codec;
            // Writes that go through here for non-text fields (for example a list under "bitrate")
            // land in scratch_, which is cleared on each call, so they are discarded.
            default: scratch_.clear(); return scratch_;
        }
    }

    bool Number(std::int64_t v, const std::string& asText = {}) {
        if (!AtField()) return true;
        switch (field_) {
            case Field::Bitrate: current_.bitrate = v; break;
            case Field::Votes: current_.votes = v; break;
            case Field::Hls: current_.hls = v != 0; break;
            case Field::LastCheckOk: current_.lastCheckOk = v != 0; break;
            case Field::None: break;
            default: TextOf(field_) = asText;
        }
        return true;
    }

    // The number of containers currently open; the depth fields below are compared against it.
    int depth_ = 0;
    bool rootObject_ = false;
    bool rootKeyIsStations_ = false;
    int listDepth_ = -1;       // depth of the station array's elements; -2 once it has ended
    int stationDepth_ = -1;    // depth of the current station's fields, -1 outside a station
    int listItemDepth_ = -1;   // depth of the elements of an array-valued field
    Field field_ = Field::None;
    Field listField_ = Field::None;
    DirectoryStation current_;
    std::string scratch_;
};

}  // namespace

// Text is decoded first so keys and values are UTF-8. Broken JSON (truncated, for instance) throws
// and loses any stations already read; valid JSON holding no station array throws
// kNotJsonStations; an empty array gives an empty list.
std::vector<DirectoryStation> ParseStationJson(std::string_view bytes) {
    const std::string text = StationListText(bytes);
    StationReader reader;
    if (!json::sax_parse(text, &reader)) throw DirectoryError(texts::kNotJson);
    if (!reader.rootIsList) throw DirectoryError(texts::kNotJsonStations);
    return std::move(reader.stations);
}

}  // namespace wt
