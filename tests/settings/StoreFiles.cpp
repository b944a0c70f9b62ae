// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFiles.h"

#include <cstring>

#include "TestFiles.h"
#include "platform/ByteOrder.h"

namespace wt::test {

namespace {
// Builds the 64-bit pattern from two 32-bit halves read with ReadLE32, the half at p as the low
// bits and the half at p + 4 as the high bits, then copies the bits into a double with memcpy so
// the value is taken bit for bit rather than converted as an integer.
double GetDouble(const std::uint8_t* p) {
    const std::uint64_t bits = ReadLE32(p) | (static_cast<std::uint64_t>(ReadLE32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
// Mirror of GetDouble: copies the double's bits into an integer, then writes the low 32 bits at p
// and the high 32 bits at p + 4.
void PutDouble(std::uint8_t* p, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteLE32(p, static_cast<std::uint32_t>(bits));
    WriteLE32(p + 4, static_cast<std::uint32_t>(bits >> 32));
}
// Reads unsigned and casts, so a stored field with its top bit set comes back negative, as the
// size field of a compressed value and a key such as that of "Favorites" must.
std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(ReadLE32(p)); }
}  // namespace

// The byte count is the absolute value of the third field, since a raw value stores its length
// there and a compressed one its negated length; a value of -7 at offset 40 gives bytes 40 to 46.
std::vector<std::uint8_t> ParsedStore::Stored(const IniEntry& e) const {
    const std::size_t n = static_cast<std::size_t>(e.value < 0 ? -e.value : e.value);
    return {bytes.begin() + e.dataOffset, bytes.begin() + e.dataOffset + static_cast<std::ptrdiff_t>(n)};
}

// Expects a file holding at least the 40-byte header and the whole table it declares. Header
// fields are read at fixed offsets, then recordCount entries of 12 bytes each from tableOffset.
ParsedStore ParseStore(const std::string& path) {
    ParsedStore s;
    s.bytes = ReadFileBytes(path);
    const std::uint8_t* b = s.bytes.data();
    s.creationTime = GetDouble(b + 8);
    s.tableOffset = I32(b + 16);
    s.recordCount = I32(b + 20);
    s.lastChange = GetDouble(b + 24);
    s.counter = I32(b + 32);
    s.reserved = I32(b + 36);
    for (std::int32_t i = 0; i < s.recordCount; ++i) {
        // Entry i begins 12 * i bytes into the table: with tableOffset 52, entry 1 is at 64.
        const std::uint8_t* e = b + s.tableOffset + 12 * i;
        s.entries.push_back(IniEntry{I32(e), I32(e + 4), I32(e + 8)});
    }
    return s;
}

// Lays out header, then every record's stored bytes in the given order, then the table last.
// lastChange equals creationTime, and counter and reserved stay zero.
void MakeStoreFile(const std::string& path, double creationTime, const std::vector<RawRecord>& records) {
    std::vector<std::uint8_t> bytes(40, 0);
    // Only five signature bytes are copied; bytes 5 to 7 stay zero from the vector's initial fill.
    std::memcpy(bytes.data(), "TzID\x1A", 5);
    PutDouble(bytes.data() + 8, creationTime);
    PutDouble(bytes.data() + 24, creationTime);
    std::vector<IniEntry> entries;
    for (const auto& r : records) {
        // An empty byte list gets offset 0, the mark of an integer record. Otherwise the bytes go
        // at the current end, so the first data record starts at 40.
        const auto offset = r.stored.empty() ? 0 : static_cast<std::int32_t>(bytes.size());
        bytes.insert(bytes.end(), r.stored.begin(), r.stored.end());
        entries.push_back(IniEntry{r.key, offset, r.value});
    }
    // Written only after all data is appended, so the table begins right after the last value: two
    // 2-byte values give tableOffset 44 and a 68-byte file.
    WriteLE32(bytes.data() + 16, static_cast<std::uint32_t>(bytes.size()));
    WriteLE32(bytes.data() + 20, static_cast<std::uint32_t>(entries.size()));
    for (const auto& e : entries) {
        std::uint8_t raw[12];
        WriteLE32(raw, static_cast<std::uint32_t>(e.key));
        WriteLE32(raw + 4, static_cast<std::uint32_t>(e.dataOffset));
        WriteLE32(raw + 8, static_cast<std::uint32_t>(e.value));
        bytes.insert(bytes.end(), raw, raw + 12);
    }
    WriteFileBytes(path, bytes);
}

}  // namespace wt::test
