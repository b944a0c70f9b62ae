// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcecastServer.h"

#include "net/PercentEncoding.h"

#include <curl/curl.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace wt::test {

namespace {

// Written into the generated configuration and used in every source and admin URL, so the two
// sides always agree.
const char kSourcePassword[] = "wt-source";
const char kAdminPassword[] = "wt-admin";

// Splits PATH at each ':' and checks each folder for an executable program. Because the loop runs
// while start <= size, a trailing empty entry is tried too: "/usr/bin:" checks
// "/usr/bin/icecast2", then "/icecast2".
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all(path);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string candidate = all.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A port that was free a moment ago: bind to port 0 and read back what the kernel chose.
int FreePort() {
    // Returns 0 when the socket cannot be made or bound. The socket is closed before returning, so
    // the port is only known to have been free at that moment.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    close(fd);
    return port;
}

// In the child, stdout and stderr go to the log, and close_range then closes every other
// descriptor, the log's own included, after dup2 has copied it. execvp searches PATH. If it fails,
// the child leaves at once with 127 through _exit, which skips the parent's exit handlers. The
// parent gets the child's pid, or -1 when fork fails.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logFile) {
    pid_t pid = fork();
    if (pid == 0) {
        FILE* log = std::fopen(logFile.c_str(), "w");
        if (log) {
            dup2(fileno(log), 1);
            dup2(fileno(log), 2);
        }
        // The server and its sources die with the test, and hold none of its descriptors: a
        // lock the test runs under (flock on a build lock) is not kept by a server left over.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close_range(3, ~0U, 0);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Asks with SIGTERM and polls for up to 100 x 20 ms = 2 s, then sends SIGKILL and waits. Every
// path reaps the child, and pid is set to -1, so calling again does nothing.
void KillProcess(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) { pid = -1; return; }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Accepts and drops each chunk; returning size * n tells curl all of it was taken.
std::size_t Discard(char*, std::size_t size, std::size_t n, void*) { return size * n; }

// GET with a short time-out; returns the HTTP status or 0.
long HttpGetStatus(const std::string& url, const char* userpwd, std::string* body) {
    CURL* curl = curl_easy_init();
    if (!curl) return 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 3000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (userpwd) curl_easy_setopt(curl, CURLOPT_USERPWD, userpwd);
    if (body) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION,
                         +[](char* data, std::size_t size, std::size_t n, void* out) {
                             static_cast<std::string*>(out)->append(data, size * n);
                             return size * n;
                         });
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    } else {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    }
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return status;
}

}  // namespace

IcecastServer::~IcecastServer() { Stop(); }

bool IcecastServer::Available() { return OnPath("icecast2") && OnPath("ffmpeg"); }

// Check tools, make a private folder, write the configuration, then Launch. The source limit is
// the fixed mounts plus 8, leaving room for mounts added later. Only the fixed mounts are declared
// in the configuration.
bool IcecastServer::Start(int timeoutMs) {
    if (!Available()) {
        error_ = "icecast2 or ffmpeg not installed";
        return false;
    }
    char templ[] = "/tmp/wt-icecast-XXXXXX";
    if (!mkdtemp(templ)) {
        error_ = "cannot create a temporary folder";
        return false;
    }
    folder_ = templ;
    // Icecast drops root privileges to the user below, which must be able to write its logs.
    chmod(folder_.c_str(), 0777);
    port_ = FreePort();
    std::ofstream config(folder_ + "/icecast.xml");
    config << "<icecast>\n"
              "<limits><clients>400</clients><sources>" << mounts_ + 8 << "</sources><source-timeout>10</source-timeout>"
              "<burst-size>65536</burst-size></limits>\n"
              "<authentication><source-password>" << kSourcePassword << "</source-password>"
              "<admin-user>admin</admin-user><admin-password>" << kAdminPassword << "</admin-password>"
              "</authentication>\n"
              "<hostname>127.0.0.1</hostname>\n"
              "<listen-socket><port>" << port_ << "</port><bind-address>127.0.0.1</bind-address></listen-socket>\n"
              "<fileserve>1</fileserve>\n";
    for (int i = 0; i < mounts_; ++i) config << "<mount><mount-name>" << MountName(i) << "</mount-name></mount>\n";
    config <<
              "<paths><basedir>/usr/share/icecast2</basedir><logdir>" << folder_ << "</logdir>"
              "<webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot>"
              "<pidfile>" << folder_ << "/icecast.pid</pidfile></paths>\n"
              "<logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>2</loglevel></logging>\n"
              "<security><chroot>0</chroot>";
    // The owner change is written only when running as root, switching to nobody and nogroup.
    if (geteuid() == 0) config << "<changeowner><user>nobody</user><group>nogroup</group></changeowner>";
    config << "</security>\n</icecast>\n";
    config.close();
    return Launch(timeoutMs);
}

// Reuses folder_, port_ and the configuration from Start, so it only works after Kill; Stop and a
// failed Launch remove the folder.
bool IcecastServer::Restart(int timeoutMs) { return Launch(timeoutMs); }

// Sources go first and the server last: Ogg sources, added ffmpeg mounts, the fixed mounts' ffmpeg
// processes, then icecast2. The folder stays for Restart.
void IcecastServer::Kill() {
    for (auto& source : oggSources_) source->Stop();
    oggSources_.clear();
    for (auto& pid : extraPids_) KillProcess(pid);
    extraPids_.clear();
    for (pid_t& pid : ffmpegPids_) KillProcess(pid);
    ffmpegPids_.clear();
    KillProcess(icecastPid_);
}

// Polls the status page every 50 ms until it answers 200, then starts one ffmpeg source per fixed
// mount. If the deadline passes first, Stop kills the server and deletes the folder.
bool IcecastServer::Launch(int timeoutMs) {
    icecastPid_ = Spawn({"icecast2", "-c", folder_ + "/icecast.xml"}, folder_ + "/icecast.out");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (HttpGetStatus("http://127.0.0.1:" + std::to_string(port_) + "/status-json.xsl", nullptr, nullptr) != 200) {
        if (std::chrono::steady_clock::now() > deadline) {
            error_ = "icecast2 did not start";
            Stop();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int i = 0; i < mounts_; ++i) {
        std::string target = "icecast://source:" + std::string(kSourcePassword) + "@127.0.0.1:" +
                             std::to_string(port_) + MountName(i);
        // Noise, so that no two frames of the stream are alike and doubled audio shows; no tag or
        // Xing frame, which a live source would not send either.
        ffmpegPids_.push_back(Spawn({"ffmpeg", "-hide_banner", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                                     "anoisesrc=color=pink:amplitude=0.3:sample_rate=44100", "-c:a", "libmp3lame",
                                     "-b:a", "128k", "-write_xing", "0", "-id3v2_version", "0", "-content_type",
                                     "audio/mpeg", "-f", "mp3", target},
                                    folder_ + "/ffmpeg" + std::to_string(i + 1) + ".out"));
    }
    // The mounts get whatever time is left before the deadline, but never less than 1000 ms. With
    // a 5000 ms time-out and the server up after 4500 ms, they get 1000 ms, not 500.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!WaitForMount(static_cast<int>(std::max<long long>(left.count(), 1000)))) {
        error_ = "the ffmpeg source did not reach icecast2";
        Stop();
        return false;
    }
    return true;
}

// Polls the status JSON every 100 ms, looking for the mount name followed by a quote, as at the
// end of a JSON string. An empty mount means all fixed mounts must appear. A failed poll leaves
// the body empty, which counts as not found.
bool IcecastServer::WaitForMount(int timeoutMs, const std::string& mount) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string body;
        HttpGetStatus("http://127.0.0.1:" + std::to_string(port_) + "/status-json.xsl", nullptr, &body);
        bool all = true;
        if (!mount.empty()) all = body.find(mount + "\"") != std::string::npos;
        for (int i = 0; mount.empty() && i < mounts_; ++i) all = all && body.find(MountName(i) + "\"") != std::string::npos;
        if (all) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// After the first call there is nothing left to kill and folder_ is empty, so a second call, as
// from the destructor, does nothing more.
void IcecastServer::Stop() {
    Kill();
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        folder_.clear();
    }
}

// Mount 0 (or below) is /stream.mp3, mount 1 is /stream2.mp3, mount 2 is /stream3.mp3.
std::string IcecastServer::MountName(int mount) const {
    return mount <= 0 ? "/stream.mp3" : "/stream" + std::to_string(mount + 1) + ".mp3";
}

std::string IcecastServer::StreamUrl(int mount) const { return MountUrl(MountName(mount)); }

std::string IcecastServer::MountUrl(const std::string& mount) const {
    return "http://127.0.0.1:" + std::to_string(port_) + mount;
}

// A mount not declared in the configuration, fed by its own ffmpeg. All AAC mounts write the same
// log file, so each new one replaces the last's log. On a time-out, the process is still kept in
// extraPids_ until Kill.
bool IcecastServer::AddAacMount(const std::string& mount, int timeoutMs) {
    const std::string target = "icecast://source:" + std::string(kSourcePassword) + "@127.0.0.1:" +
                               std::to_string(port_) + mount;
    extraPids_.push_back(Spawn({"ffmpeg", "-hide_banner", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                                "anoisesrc=color=pink:amplitude=0.3:sample_rate=44100", "-c:a", "aac", "-b:a", "96k",
                                "-content_type", "audio/aac", "-f", "adts", target},
                               folder_ + "/ffmpeg-aac.out"));
    if (WaitForMount(timeoutMs, mount)) return true;
    error_ = "the AAC source did not reach icecast2";
    return false;
}

// Each song lasts 6 s: 5.5 s of tone, then 0.5 s of silence. The frequency is 300 + 200 * (song
// number mod 4), so songs cycle through 300, 500, 700 and 900 Hz. Example: at t = 13, floor(13 /
// 6) = 2 gives 700 Hz, and mod(13, 6) = 1 < 5.5 means the tone is playing.
bool IcecastServer::AddToneMount(const std::string& mount, int timeoutMs) {
    const std::string target = "icecast://source:" + std::string(kSourcePassword) + "@127.0.0.1:" +
                               std::to_string(port_) + mount;
    // The song's tone while mod(t, 6) < 5.5, then silence; the frequency steps with each song.
    const std::string tones = "aevalsrc=exprs='if(lt(mod(t,6),5.5),0.5*sin(2*PI*(300+200*mod(floor(t/6),4))*t),0)'"
                              ":s=44100";
    extraPids_.push_back(Spawn({"ffmpeg", "-hide_banner", "-loglevel", "error", "-re", "-f", "lavfi", "-i", tones,
                                "-c:a", "libmp3lame", "-b:a", "128k", "-content_type", "audio/mpeg", "-f", "mp3", target},
                               folder_ + "/ffmpeg-tones.out"));
    if (WaitForMount(timeoutMs, mount)) return true;
    error_ = "the tone source did not reach icecast2";
    return false;
}

// Each source gets a subfolder numbered by how many sources were kept, so a failed attempt's
// number is used again next time. On failure, error_ is set and nullptr returned. The returned
// pointer is owned here and lives until Kill or Stop clears oggSources_.
OggSource* IcecastServer::AddOggMount(const std::string& mount, const std::string& codec, std::vector<OggSong> songs,
                                      int timeoutMs) {
    const std::string folder = folder_ + "/ogg" + std::to_string(oggSources_.size());
    std::filesystem::create_directories(folder);
    auto source = std::make_unique<OggSource>(folder, codec, std::move(songs));
    if (!source->Prepare(error_) || !source->Start(port_, mount, kSourcePassword, error_)) return nullptr;
    if (!WaitForMount(timeoutMs, mount)) {
        error_ = "the Ogg source did not reach icecast2";
        return nullptr;
    }
    oggSources_.push_back(std::move(source));
    return oggSources_.back().get();
}

bool IcecastServer::SetTitle(const std::string& title, int mount) { return SetTitle(title, MountName(mount)); }

// Uses Icecast's admin updinfo request with the title percent-encoded; the mount goes in as is.
// Success needs status 200 and "<return>1</return>" in the reply.
bool IcecastServer::SetTitle(const std::string& title, const std::string& mount) {
    std::string userpwd = std::string("admin:") + kAdminPassword;
    std::string body;
    long status = HttpGetStatus("http://127.0.0.1:" + std::to_string(port_) +
                                    "/admin/metadata?mount=" + mount + "&mode=updinfo&song=" + net::PercentEncode(title),
                                userpwd.c_str(), &body);
    return status == 200 && body.find("<return>1</return>") != std::string::npos;
}

}  // namespace wt::test

namespace wt::test {

// Lists the mount's clients through the admin interface and asks to kill each one. The count
// covers only the kill requests answered with 200. If the listing fails, no IDs are found and 0 is
// returned.
int IcecastServer::DropListeners(const std::string& mount) {
    std::string userpwd = std::string("admin:") + kAdminPassword;
    std::string base = "http://127.0.0.1:" + std::to_string(port_) + "/admin/";
    std::string list;
    HttpGetStatus(base + "listclients?mount=" + mount, userpwd.c_str(), &list);
    int dropped = 0;
    // Each ID is the text between "<ID>" and the next '<'; the next search starts one byte past
    // the current match.
    for (std::size_t at = list.find("<ID>"); at != std::string::npos; at = list.find("<ID>", at + 1)) {
        std::size_t start = at + 4;
        std::string id = list.substr(start, list.find('<', start) - start);
        std::string body;
        if (HttpGetStatus(base + "killclient?mount=" + mount + "&id=" + id, userpwd.c_str(), &body) == 200) ++dropped;
    }
    return dropped;
}

}  // namespace wt::test

namespace wt::test {

// Counts access log lines containing text. Once Stop has deleted the folder, the log cannot be
// opened and the count is 0.
int IcecastServer::Requests(const std::string& text) const {
    std::ifstream log(folder_ + "/access.log");
    int count = 0;
    for (std::string line; std::getline(log, line);)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

}  // namespace wt::test
