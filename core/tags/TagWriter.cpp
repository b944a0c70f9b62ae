// SPDX-License-Identifier: GPL-3.0-or-later
#include "tags/TagWriter.h"

#include "texts/UserTexts.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/opusfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace wt {

namespace {
// The plain text fields, by their ID3v2 frame and their Vorbis comment name. The comment and
// the track number have forms of their own.
struct TextField {
    // frame is the ID3v2 frame id, comment the Vorbis comment name, and value a member pointer to
    // the SongTags string the row reads.
    const char* frame;
    const char* comment;
    std::string SongTags::*value;
};
constexpr TextField kTextFields[] = {
    {"TIT2", "TITLE", &SongTags::title}, {"TPE1", "ARTIST", &SongTags::artist}, {"TALB", "ALBUM", &SongTags::album},
    {"TCON", "GENRE", &SongTags::genre}, {"TDRC", "DATE", &SongTags::date},
};

// SongTags texts are UTF-8, so they are converted as UTF-8 rather than as Latin-1.
TagLib::String Utf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

void AddTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const std::string& value) {
    // An empty value adds no frame.
    if (value.empty()) return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
    frame->setText(Utf8(value));
    tag.addFrame(frame);  // the tag owns it
}

bool EndsWith(const std::string& text, const char* end) {
    // Case-sensitive: "song.MP3" does not match ".mp3".
    const std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Adds the field unless the stream's comments have one of that name.
void AddMissing(TagLib::Ogg::XiphComment& comment, const char* name, const std::string& value) {
    if (value.empty() || comment.contains(name)) return;
    // replace=false only appends; the contains() check above already keeps out a name that is
    // present.
    comment.addField(name, Utf8(value), false);
}

template <typename OggFile>
std::string Commented(const std::string& bytes, const SongTags& tags) {
    // The file is parsed and saved in memory on a copy of the bytes, so the caller's string is
    // untouched.
    TagLib::ByteVectorStream stream(TagLib::ByteVector(bytes.data(), static_cast<unsigned int>(bytes.size())));
    // false: audio properties are not read, only the tag.
    OggFile file(&stream, false);
    // Bytes TagLib cannot read, or no comment packet, give "", which WriteSongTags reports as
    // unreadable.
    if (!file.isValid() || !file.tag()) return {};
    TagLib::Ogg::XiphComment& comment = *file.tag();
    for (const TextField& field : kTextFields) AddMissing(comment, field.comment, tags.*field.value);
    AddMissing(comment, "COMMENT", tags.comment);
    if (tags.track > 0) AddMissing(comment, "TRACKNUMBER", std::to_string(tags.track));
    if (!file.save()) return {};
    // save() rewrote the stream's buffer, whose whole content is now the tagged file.
    const TagLib::ByteVector& out = *stream.data();
    return std::string(out.data(), out.size());
}
}  // namespace

std::string RenderId3v2(const SongTags& tags) {
    TagLib::ID3v2::Tag tag;
    // Text frames go in table order, then TRCK, then the comment frame.
    for (const TextField& field : kTextFields) AddTextFrame(tag, field.frame, tags.*field.value);
    if (tags.track > 0) AddTextFrame(tag, "TRCK", std::to_string(tags.track));
    if (!tags.comment.empty()) {
        auto* comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF8);
        // The comment frame has language "eng" and no description.
        comment->setLanguage("eng");
        comment->setText(Utf8(tags.comment));
        tag.addFrame(comment);
    }
    // Rendered as ID3v2.4 with its header, ready to be put in front of the audio bytes.
    const TagLib::ByteVector rendered = tag.render(TagLib::ID3v2::v4);
    return std::string(rendered.data(), rendered.size());
}

std::string WithOggComments(const std::string& bytes, bool opus, const SongTags& tags) {
    return opus ? Commented<TagLib::Ogg::Opus::File>(bytes, tags) : Commented<TagLib::Ogg::Vorbis::File>(bytes, tags);
}

bool WriteSongTags(FileSystem& files, const std::string& path, const SongTags& tags, std::string* why) {
    // Every failure returns false and, when the caller passed `why`, sets it to the reason for the
    // user.
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // .mp3 and .aac take an ID3v2 tag in front; .opus and .ogg go through the comment packet.
    const bool id3 = EndsWith(path, ".mp3") || EndsWith(path, ".aac");
    const bool opus = EndsWith(path, ".opus");
    if (!id3 && !opus && !EndsWith(path, ".ogg")) return fail(texts::kTagUnknownKind);
    std::string bytes;
    if (const FileResult read = ReadWholeFile(files, path, &bytes); !read.ok())
        return fail(texts::TagFileUnreadable(read.Reason()));
    // An empty file has nothing to tag and is refused before any parsing.
    if (bytes.empty()) return fail(texts::kTagEmptyFile);
    // For ID3 the tag simply precedes the unchanged bytes, so only the Ogg path can come back
    // empty.
    const std::string tagged = id3 ? RenderId3v2(tags) + bytes : WithOggComments(bytes, opus, tags);
    if (tagged.empty()) return fail(texts::kTagUnreadableOgg);
    if (const FileResult written = WriteWholeFile(files, path, tagged); !written.ok())
        return fail(texts::TagFileUnwritable(written.Reason()));
    return true;
}

}  // namespace wt
