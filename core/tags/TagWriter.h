// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a song's tags into its closed file, by its extension: an ID3v2.4 tag in front of an
// MP3 or AAC (ADTS) file, our fields added to the comment packet of an Ogg Vorbis (.ogg) or
// Opus (.opus) file (fields the stream's comments hold already, its own ARTIST and TITLE
// among them, are kept as they are). The audio after the tag stays byte for byte what was
// received. The file is rewritten crash-safe (a copy beside it renamed over it), so a failure
// leaves the untagged file as it was.
#include "platform/FileSystem.h"
#include "tags/SongTags.h"

#include <string>

namespace wt {

// False when the file could not be read, parsed or rewritten (it then stays untagged), or
// when its extension is none of the above; *why then gets the reason, for the user.
bool WriteSongTags(FileSystem& files, const std::string& path, const SongTags& tags, std::string* why = nullptr);

// The ID3v2.4 tag of these fields, ready to go in front of the audio.
std::string RenderId3v2(const SongTags& tags);
// The file's bytes with our fields added to its first comment packet; "" when the bytes are
// not an Ogg Vorbis or Opus stream TagLib can read.
std::string WithOggComments(const std::string& bytes, bool opus, const SongTags& tags);

}  // namespace wt
