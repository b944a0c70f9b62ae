// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/IcyParser.h"

#include "platform/StringList.h"

#include <algorithm>

namespace wt {

// left_ starts at metaInt, so the first metadata block is expected after metaInt audio bytes.
IcyDemuxer::IcyDemuxer(std::size_t metaInt, AudioSink audio, MetaSink meta)
    : metaInt_(metaInt), audio_(std::move(audio)), meta_(std::move(meta)), left_(metaInt) {}

void IcyDemuxer::Feed(const char* data, std::size_t size) {
    if (metaInt_ == 0) {
        if (size) audio_(data, size);
        return;
    }
    // Each pass consumes at least one byte, since left_ is never 0 in the Audio or Meta state.
    while (size > 0) {
        switch (state_) {
            case State::Audio: {
                std::size_t n = std::min(left_, size);
                audio_(data, n);
                data += n;
                size -= n;
                left_ -= n;
                if (left_ == 0) state_ = State::Length;
                break;
            }
            case State::Length:
                // The length byte counts 16-byte units, so a block holds 0 to 4080 bytes. A 0
                // means there is no block, and a new audio run starts at once.
                left_ = static_cast<unsigned char>(*data) * 16u;
                ++data;
                --size;
                metaText_.clear();
                if (left_ == 0) {
                    state_ = State::Audio;
                    left_ = metaInt_;
                } else {
                    state_ = State::Meta;
                }
                break;
            case State::Meta: {
                std::size_t n = std::min(left_, size);
                metaText_.append(data, n);
                data += n;
                size -= n;
                left_ -= n;
                if (left_ == 0) {
                    // The block is padded with zeros after the text.
                    std::size_t end = metaText_.find('\0');
                    if (end != std::string::npos) metaText_.resize(end);
                    // A block of only padding trims to nothing and is not reported.
                    if (!metaText_.empty()) meta_(metaText_);
                    state_ = State::Audio;
                    left_ = metaInt_;
                }
                break;
            }
        }
    }
}

// With "StreamTitle='A;B';StreamUrl='';" the first "';" follows A;B, so the title is A;B. A field
// with nothing after the '=' gives an empty title, not none.
std::optional<std::string> ExtractStreamTitle(std::string_view metadata) {
    constexpr std::string_view kField = "StreamTitle=";
    std::size_t p = metadata.find(kField);
    if (p == std::string_view::npos) return std::nullopt;
    std::string_view rest = metadata.substr(p + kField.size());
    if (rest.empty()) return std::string();
    char quote = rest.front();
    if (quote != '\'' && quote != '"') {
        // An unquoted value runs to the next ';'.
        return std::string(rest.substr(0, rest.find(';')));
    }
    rest.remove_prefix(1);
    std::string closing = std::string(1, quote) + ";";
    std::size_t end = rest.find(closing);
    if (end == std::string_view::npos) {
        // No "';": the value runs to the last quote, or to the end of the text.
        end = rest.rfind(quote);
        if (end == std::string_view::npos) end = rest.size();
    }
    return std::string(rest.substr(0, end));
}

// A line for another header returns current unchanged, so the caller can pass every header line
// through in turn and keep the last value.
std::size_t ParseMetaInt(std::string_view headerLine, std::size_t current) {
    constexpr std::string_view kName = "icy-metaint:";
    if (headerLine.size() < kName.size() || !EqualsIgnoreCase(headerLine.substr(0, kName.size()), kName))
        return current;
    std::size_t value = 0;
    bool digits = false;
    // Blanks before the digits are skipped, and the number ends at the first blank or other
    // non-digit. So "icy-metaint: 16000\r\n" gives 16000, and a line with no digits gives 0.
    for (char c : headerLine.substr(kName.size())) {
        if (c == ' ' || c == '\t') {
            if (digits) break;
            continue;
        }
        if (c < '0' || c > '9') break;
        digits = true;
        value = value * 10 + static_cast<std::size_t>(c - '0');
        // Checking after every digit stops the value before it could overflow.
        if (value > (1u << 24)) return 0;  // absurd interval: treat the stream as plain audio
    }
    return digits ? value : 0;
}

}  // namespace wt
