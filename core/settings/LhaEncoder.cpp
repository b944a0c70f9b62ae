// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LhaEncoder.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "settings/HuffmanCode.h"

namespace wt::lha {

namespace {
// Loops because one Read may return fewer bytes than asked; it stops early only when Read returns
// 0, so a total below count means the input has ended.
std::int64_t ReadFully(ByteStream& source, std::uint8_t* buffer, int count) {
    std::int64_t total = 0;
    while (total < count) {
        const std::size_t n = source.Read(buffer + total, static_cast<std::size_t>(count - total));
        if (n == 0) break;
        total += static_cast<std::int64_t>(n);
    }
    return total;
}
}  // namespace

// Example: if only symbols 0 to 99 have nonzero lengths, this returns 100, and that count is what
// gets written.
int Encoder::SentLiteralLengths() const {
    int n = kNC;
    while (n > 0 && literalLengths_[n - 1] == 0) --n;  // trailing zero lengths are not sent
    return n;
}

// Turns the literal/length code lengths into code-length symbols: 1 or 2 zeros as that many
// symbol 0; 3 to 18 zeros as symbol 1 with 4 bits; exactly 19 as symbol 0 then symbol 1 with
// 15; 20 or more as symbol 2 with 9 bits; a length L as symbol L + 2.
template <class Emit>
void Encoder::WalkLiteralLengths(Emit emit) const {
    const int n = SentLiteralLengths();
    int i = 0;
    while (i < n) {
        const int k = literalLengths_[i++];
        if (k != 0) {
            emit(static_cast<unsigned>(k + 2), 0, 0u);
            continue;
        }
        int run = 1;
        while (i < n && literalLengths_[i] == 0) { ++i; ++run; }
        if (run <= 2) {
            for (int r = 0; r < run; ++r) emit(0u, 0, 0u);
        } else if (run <= 18) {
            emit(1u, 4, static_cast<unsigned>(run - 3));
        } else if (run == 19) {
            emit(0u, 0, 0u);
            emit(1u, 4, 15u);
        } else {
            // run - 20 fits in kCBits (9) bits, so one symbol covers runs of up to 531 zeros,
            // which is more than kNC, so any run is covered.
            emit(2u, kCBits, static_cast<unsigned>(run - 20));
        }
    }
}

// remainder_ drops before pos_ moves so that it keeps counting the bytes from pos_ to the end of
// the input.
void Encoder::Advance(bool search, int goodLength) {
    --remainder_;
    ++pos_;
    if (pos_ == 2 * kDicSize) {
        // The window slides when pos_ reaches 2 * kDicSize: the upper half and the kMaxMatch
        // lookahead move down by kDicSize, the top kDicSize bytes are refilled, and base_ rises by
        // the same amount, so the finder's absolute positions stay valid.
        std::memmove(text_, text_ + kDicSize, kDicSize + kMaxMatch);
        remainder_ += ReadFully(source_, text_ + kDicSize + kMaxMatch, kDicSize);
        base_ += kDicSize;
        pos_ = kDicSize;
    }
    // This length is clamped to the bytes left and to at least 0, so near the end of the input no
    // match can run past it; below kThreshold, Insert only records the position.
    const int maxLength = static_cast<int>(std::min<std::int64_t>(kMaxMatch, std::max<std::int64_t>(remainder_, 0)));
    match_ = finder_.Insert(text_, base_, base_ + pos_, maxLength, search, goodLength);
}

void Encoder::Run() {
    // With base_ = -kDicSize, window index kDicSize is absolute position 0, so the first half of
    // the window starts out as an empty dictionary.
    remainder_ = ReadFully(source_, text_ + kDicSize, kDicSize + kMaxMatch);
    match_ = finder_.Insert(text_, base_, base_ + pos_, static_cast<int>(std::min<std::int64_t>(kMaxMatch, remainder_)),
                            true);
    while (remainder_ > 0) {
        const MatchFinder::Match last = match_;
        Advance(true, last.length);
        // One-step lazy parse: the match found at the previous byte is dropped when the match at
        // the next byte is longer. Example: lengths 5 then 7 give a literal, and the length-7
        // match is weighed on the next pass.
        if (match_.length > last.length || last.length < kThreshold) {
            Output(text_[pos_ - 1], 0);
        } else {
            const std::int32_t start = base_ + pos_ - 1;
            // The length maps to symbol length + 253, so 3 gives 256 and 256 gives 509 (kNC - 1).
            // The offset is the distance minus 1: a match at 990 for a start of 1000 gives 9.
            Output(static_cast<unsigned>(last.length + (256 - kThreshold)),
                   static_cast<unsigned>(start - last.position - 1) & (kDicSize - 1));
            // The match began at pos_ - 1, so length - 1 more steps leave pos_ just past it. Only
            // the last step searches, because its match_ becomes the next pass's last.
            for (int i = last.length - 1; i > 0; --i) Advance(i == 1, 0);
        }
    }
    SendBlock();
}

void Encoder::Output(unsigned symbol, unsigned offset) {
    // A new flag byte opens every 8 items. flagMask_ starts at 0, so the first call opens one. The
    // bit for the first item of a group is 0x80.
    flagMask_ >>= 1;
    if (flagMask_ == 0) {
        flagMask_ = 0x80;
        // Space is checked only when a group opens: 8 items of at most 3 bytes each need 24 bytes.
        if (blockPos_ >= kBlockBufferSize - 24) {
            SendBlock();
            blockPos_ = 0;
        }
        flagPos_ = blockPos_++;
        block_[flagPos_] = 0;
    }
    // For a match this stores symbol - 256, since the cast drops the high bits; SendBlock adds the
    // 256 back.
    block_[blockPos_++] = static_cast<std::uint8_t>(symbol);
    literalFreq_[symbol]++;
    if (symbol >= 256) {
        block_[flagPos_] = static_cast<std::uint8_t>(block_[flagPos_] | flagMask_);
        block_[blockPos_++] = static_cast<std::uint8_t>(offset >> 8);
        block_[blockPos_++] = static_cast<std::uint8_t>(offset);
        offsetFreq_[OffsetClass(offset)]++;
    }
}

void Encoder::CountCodeLengthFreq() {
    std::fill(std::begin(lengthFreq_), std::end(lengthFreq_), 0);
    WalkLiteralLengths([this](unsigned symbol, int, unsigned) { lengthFreq_[symbol]++; });
}

void Encoder::WriteShortLengths(int symbols, int countBits, int zeroCountAfter) {
    int n = symbols;
    while (n > 0 && shortLengths_[n - 1] == 0) --n;
    bits_.PutBits(countBits, static_cast<unsigned>(n));
    int i = 0;
    while (i < n) {
        const int k = shortLengths_[i++];
        if (k <= 6) bits_.PutBits(3, static_cast<unsigned>(k));
        else bits_.PutBits(k - 3, (1u << (k - 3)) - 2);
        if (i == zeroCountAfter) {
            while (i < 6 && shortLengths_[i] == 0) ++i;
            // Example: if symbols 3, 4 and 5 all have zero length, i reaches 6 and 3 is written.
            bits_.PutBits(2, static_cast<unsigned>(i - 3) & 3u);
        }
    }
}

void Encoder::WriteLiteralLengths() {
    bits_.PutBits(kCBits, static_cast<unsigned>(SentLiteralLengths()));
    WalkLiteralLengths([this](unsigned symbol, int extraBits, unsigned extra) {
        PutCode(shortLengths_, shortCodes_, symbol);
        bits_.PutBits(extraBits, extra);
    });
}

void Encoder::SendBlock() {
    std::uint32_t items = 0;
    const int root = MakeHuffmanCode(kNC, literalFreq_, literalLengths_, literalCodes_, items);
    bits_.PutBits(16, items);
    // If root is below kNC, it is written as the single literal/length value, after zero counts
    // for both the code-length code and the literal code.
    if (root >= kNC) {
        CountCodeLengthFreq();
        std::uint32_t unused = 0;
        const int lengthRoot = MakeHuffmanCode(kNT, lengthFreq_, shortLengths_, shortCodes_, unused);
        if (lengthRoot >= kNT) {
            // Argument 3 places a 2-bit zero-run count after the third code-length length.
            WriteShortLengths(kNT, kTBits, 3);
        } else {
            bits_.PutBits(kTBits, 0);
            bits_.PutBits(kTBits, static_cast<unsigned>(lengthRoot));
        }
        WriteLiteralLengths();
    } else {
        bits_.PutBits(kTBits, 0);
        bits_.PutBits(kTBits, 0);
        bits_.PutBits(kCBits, 0);
        bits_.PutBits(kCBits, static_cast<unsigned>(root));
    }

    std::uint32_t unused = 0;
    // The offset code reuses shortLengths_ and shortCodes_. This is only valid because
    // WriteLiteralLengths has already finished using the code-length code.
    const int offsetRoot = MakeHuffmanCode(kNP, offsetFreq_, shortLengths_, shortCodes_, unused);
    if (offsetRoot >= kNP) {
        WriteShortLengths(kNP, kPBits, -1);
    } else {
        bits_.PutBits(kPBits, 0);
        bits_.PutBits(kPBits, static_cast<unsigned>(offsetRoot));
    }

    int at = 0;
    unsigned flags = 0;
    for (std::uint32_t i = 0; i < items; ++i) {
        // Flags shift left, so bit 0x80 always tests the current item, in the order Output set
        // them.
        if (i % 8 == 0) flags = block_[at++];
        else flags <<= 1;
        if (flags & 0x80) {
            PutCode(literalLengths_, literalCodes_, block_[at++] + 256u);
            const unsigned offset = (static_cast<unsigned>(block_[at]) << 8) | block_[at + 1];
            at += 2;
            const int k = OffsetClass(offset);
            PutCode(shortLengths_, shortCodes_, static_cast<unsigned>(k));
            // The offset is sent as its class code, then its low k - 1 bits, with the top bit
            // implied. Example: 9 (1001) is sent as class 4, then 001.
            if (k > 1) bits_.PutBits(k - 1, offset & ((1u << (k - 1)) - 1u));
        } else {
            PutCode(literalLengths_, literalCodes_, block_[at++]);
        }
    }
    // The frequencies are cleared so that the next block's codes count only that block's items.
    std::fill(std::begin(literalFreq_), std::end(literalFreq_), 0);
    std::fill(std::begin(offsetFreq_), std::end(offsetFreq_), 0);
}

}  // namespace wt::lha
