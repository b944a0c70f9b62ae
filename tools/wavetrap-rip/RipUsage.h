// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The usage of wavetrap-rip, all three modes: printed whole by --help (on stdout) and after a
// usage error (on stderr).
namespace wt::rip {

// The tool's own name pattern: a folder per station, each file named after the whole title.
inline constexpr const char* kStationFolders = "%station%/";

// One literal made of adjacent pieces, each ending in a newline, so a single fputs prints it all.
// The song flags and their value words (apart, keep, delete; both, longer, skip) are the ones
// ReadSongRuleFlag accepts, in the same order as its tables. The limits named here are checked
// against SongRules' maxima, so changes belong in both places.
inline constexpr const char* kUsage =
    "usage: wavetrap-rip [--seconds N] [song flags] --out DIR URL [URL ...]\n"
    "       wavetrap-rip --wish TEXT [--wish TEXT ...] [--wishes-from FILE] [--watch URL ...] [--yp URL]\n"
    "                    [--status URL ...] [--status-every S] [--yp-every S] [song flags] --out DIR [--seconds N]\n"
    "       wavetrap-rip --schedule [--settings FILE] [--seconds N]\n"
    "       wavetrap-rip --history [N]\n"
    "       wavetrap-rip --help\n"
    "Rips stations without the window, printing a line for each status, song and failure.\n"
    "  URL ...              rip every station address, each into a folder of DIR named after the\n"
    "                       station (its icy-name, else its host)\n"
    "  --out DIR            the folder to record into\n"
    "  --seconds N          stop after N seconds (else at Ctrl-C)\n"
    "Every song recorded is a row of the history of recordings (history.db in the user's data folder).\n"
    "  --history [N]        print the last N rows of the history (default 20), newest first\n"
    "Wish mode: record the songs that contain a wish, into DIR/Wish List/.\n"
    "  --wish TEXT          a wish (part of a title or an artist)\n"
    "  --wishes-from FILE   the wishes of a settings file (cfg.dat), with its wish settings\n"
    "  --watch URL          a station kept connected: a wished song it plays is recorded whole,\n"
    "                       from its first second (each song is held in the cache until it ends)\n"
    "  --yp URL             the directory listing to look for wished songs in\n"
    "  --status URL         a station address whose server's status pages are looked at\n"
    "  --status-every S     look at the status pages every S seconds\n"
    "  --yp-every S         read the directory listing every S seconds\n"
    "Song flags: what a rip keeps of the songs it hears (the window's Recording Options).\n"
    "  --partial apart|keep|delete    partial songs (joined mid-song, cut by a stop or an outage):\n"
    "                                 set apart in Incomplete/ (default), kept with the others, deleted\n"
    "  --repeated both|longer|skip    a song whose whole copy is in its folder: keep both (default),\n"
    "                                 keep the longer copy, skip it\n"
    "  --min-length SECONDS           whole songs shorter than this are not kept (default 0: any)\n"
    "  --boundary SECONDS             look this far around a title change for the gap between songs\n"
    "                                 (default 3, 0: cut where the title arrives, at most 10)\n"
    "  --ignore PATTERN               a title that names no song (ads, jingles; * for any text);\n"
    "                                 may be given again\n"
    "  --keep-station-titles          empty titles and the station's name start songs too\n"
    "  --no-tags                      no tags: each file is the bare stream\n"
    "  --names PATTERN                where each song's file goes in DIR:\n"
    "                                 %artist% %title% %station% %genre% %date% %time% %n%,\n"
    "                                 '/' between folders (default: %station%/, the whole title\n"
    "                                 in the station's folder)\n"
    "Schedule mode: run the scheduled recordings made in the window (song flags from the settings).\n"
    "  --schedule           run them until interrupted (or for N seconds)\n"
    "  --settings FILE      the settings file that holds them (the user's cfg.dat by default)\n"
    "  --help, -h           print this text\n"
    "Exit status: 0 when every rip delivered audio and none ended on a failure, 1 when a station\n"
    "never delivered audio, a rip ended on a failure (a \"failed\" line names it) or the settings\n"
    "file cannot be read, 2 for a usage error.\n";

}  // namespace wt::rip
