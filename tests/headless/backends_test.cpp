// Tests for the headless host's real backends. Network traffic stays on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "hosts/headless/curl_http.h"
#include "hosts/headless/sqlite_prefs.h"
#include "hosts/headless/system_opener.h"
#include "platform/services/location.h"
#include "platform/services/opener.h"
#include "platform/sim/memory_prefs.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the headless host's validators, preference stores, HTTP client and address opener against
// real files, child processes and loopback sockets. Most tests walk a table of inputs. Store tests
// pass the same entries through put() and then expectStored() or expectAbsent(). HTTP tests drive
// the client from the test thread with poll() while TestServer answers on its own thread, and
// eventually() bridges the gap between the two. Each test that needs files makes its own TempDir
// before the objects that use it, so those objects are gone when the directory is deleted.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zt_backends_XXXXXX").string();
        // mkdtemp() replaces the trailing X's in place, so it needs a writable buffer. The path is
        // stored only once the directory exists.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps remove_all() from throwing out of a destructor. A cleanup
        // failure is dropped and does not fail the test.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Waits for a condition that depends on another process or thread; the bound only keeps a
// broken backend from hanging the run.
template <class Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = 5s) {
    // The condition is tested before the clock, so one that already holds returns without
    // sleeping, and it runs at least once whatever the limit. A steady clock keeps changes to the
    // system time from stretching or cutting the wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Validation

TEST(WebAddress, AcceptsOnlyAbsoluteHttpWithHost) {
    const std::string base = "https://example.com/";
    // The base is 20 characters, so 2028 letters bring the address to exactly 2048, the longest
    // accepted. The table then adds one more letter to show that 2049 is refused.
    const std::string longest = base + std::string(2048 - base.size(), 'a');
    const struct {
        std::string url;
        bool ok;
    } cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1#frag", true},
        {"HTTP://EXAMPLE.COM/", true},
        {"HtTpS://a.b:8080/x", true},
        {"http://user:pw@host/", false},  // a user or password is never sent along
        {"http://[::1]:8080/", true},
        {"http://127.0.0.1", true},
        {longest, true},
        {longest + "a", false},
        {"", false},
        {"http://", false},
        {"https://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"http://host:port/", false},
        {"http://[::1/", false},
        {"http:example.com", false},
        {"//example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"rabbit1", false},
        {" http://example.com", false},
        {"http://exa mple.com/", false},
        {"http://example.com/a b", false},
        {"http://example.com/\n", false},
        {"http://example.com/\r\nX-Injected: 1", false},
        {"http://example.com/\t", false},
        {"http://example.com/\x7f", false},
        {std::string("http://example.com/\0x", 21), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWebAddress(c.url), c.ok) << '"' << c.url << '"';
}

TEST(LocationFix, OnlyFiniteCoordinatesOnTheGlobe) {
    // Every ordered comparison with NaN is false, so a check that only asks whether a value is out
    // of range would let it pass. NaN is tried in both positions, and the exact limits of 90 and
    // 180 count as valid.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double lat, lon;
        bool ok;
    } cases[] = {
        {0, 0, true},        {51.5, -0.12, true},  {90, 180, true},      {-90, -180, true},
        {90.0001, 0, false}, {-90.0001, 0, false}, {0, 180.0001, false}, {0, -180.0001, false},
        {nan, 0, false},     {0, nan, false},      {inf, 0, false},      {0, -inf, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidFix(c.lat, c.lon), c.ok) << c.lat << ", " << c.lon;
}

// ---------------------------------------------------------------------------------------------
// Preference stores

using Stored = std::variant<std::string, int32_t, float>;
// The alternative held by the variant is the type the entry is written as, and decides which
// getter must return the value.
struct Entry {
    std::string key;
    Stored value;
};

// "empty" and "zero" hold what a missing key reads as, so only hasKey() can tell them apart from
// absence. "numeric text" holds "42" as a string and must still give 0 from getInt(). The keys
// with quotes and SQL text would break a store that pasted keys into its statements.
const std::vector<Entry>& sampleEntries() {
    static const std::vector<Entry> entries = {
        {"name", std::string("Zoë \"quoted\" \\ text")},
        {"nul", std::string("a\0b", 3)},
        {"empty", std::string()},
        {"numeric text", std::string("42")},
        {"min", INT32_MIN},
        {"max", INT32_MAX},
        {"zero", 0},
        {"volume", 0.1f},
        {"tiny", 1e-38f},
        {"negative", -3.5f},
        {"", std::string("empty key")},
        {"'; DROP TABLE kv; --", std::string("x'); DELETE FROM kv; --")},
        {"it's \"both\"", 7},
    };
    return entries;
}

// A variant holds one alternative at a time, so just one of the three setters runs.
void put(PrefStore& store, const Entry& e) {
    if (auto* s = std::get_if<std::string>(&e.value)) store.setString(e.key, *s);
    if (auto* i = std::get_if<int32_t>(&e.value)) store.setInt(e.key, *i);
    if (auto* f = std::get_if<float>(&e.value)) store.setFloat(e.key, *f);
}

// Each entry reads back as its own type and as ""/0 through the other two getters.
void expectStored(const PrefStore& store, const Entry& e) {
    SCOPED_TRACE("key '" + e.key + "'");
    EXPECT_TRUE(store.hasKey(e.key));
    const auto* s = std::get_if<std::string>(&e.value);
    const auto* i = std::get_if<int32_t>(&e.value);
    const auto* f = std::get_if<float>(&e.value);
    // For "numeric text" this expects "42" here, then 0 and 0.0f below, so a store that converts
    // between types fails.
    EXPECT_EQ(store.getString(e.key), s ? *s : std::string());
    EXPECT_EQ(store.getInt(e.key), i ? *i : 0);
    EXPECT_EQ(store.getFloat(e.key), f ? *f : 0.0f);
}

// The getters alone cannot prove absence, since a stored "" or 0 reads the same; hasKey() settles
// it.
void expectAbsent(const PrefStore& store, const std::string& key) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_FALSE(store.hasKey(key));
    EXPECT_EQ(store.getString(key), "");
    EXPECT_EQ(store.getInt(key), 0);
    EXPECT_EQ(store.getFloat(key), 0.0f);
}

// EXPECT is used because the ASSERT macros need a function that returns void. A failed open is
// therefore recorded and handed back as a null pointer, and a successful one must also leave the
// error text empty.
std::unique_ptr<SqlitePrefs> openOrFail(const std::string& path) {
    auto prefs = SqlitePrefs::open(path);
    EXPECT_TRUE(prefs) << prefs.error();
    EXPECT_EQ(prefs.error(), "");
    return prefs ? std::move(*prefs) : nullptr;
}

// Both factories share one signature so that the fixture can build either store; this one has no
// use for the directory.
struct InMemory {
    static std::unique_ptr<PrefStore> make(const TempDir&) { return std::make_unique<MemoryPrefs>(); }
};
// The file does not exist yet, so opening it also has to create the store.
struct OnDisk {
    static std::unique_ptr<PrefStore> make(const TempDir& dir) { return openOrFail(dir.file("prefs.db")); }
};

template <class Store>
class PrefStoreTest : public ::testing::Test {
protected:
    // The order of these members matters: the store's initialiser uses the directory, and
    // destruction in reverse order closes the store before its files are removed.
    TempDir dir;
    std::unique_ptr<PrefStore> store = Store::make(dir);
};
using Stores = ::testing::Types<InMemory, OnDisk>;
// Each TYPED_TEST below runs once per listed store, which holds the in-memory and on-disk versions
// to the same behaviour.
TYPED_TEST_SUITE(PrefStoreTest, Stores);

TYPED_TEST(PrefStoreTest, TypedRoundTripsAndMissingKeys) {
    PrefStore& store = *this->store;
    expectAbsent(store, "never written");
    // All entries are written before the first is read, so a key that overwrites or hides another
    // one shows up in the second loop.
    for (const auto& e : sampleEntries()) put(store, e);
    for (const auto& e : sampleEntries()) expectStored(store, e);

    // Rewriting a key with another type replaces it rather than adding a second value.
    const Entry retyped{"max", std::string("now text")};
    // "max" held INT32_MAX until now. expectStored() also checks that getInt() has gone back to 0,
    // so a leftover integer would be caught.
    put(store, retyped);
    expectStored(store, retyped);

    // Deleting one key must leave its neighbours alone; the first entry, "name", stands for them.
    store.deleteKey("volume");
    expectAbsent(store, "volume");
    expectStored(store, sampleEntries().front());
    store.deleteAll();
    for (const auto& e : sampleEntries()) expectAbsent(store, e.key);
}

// Each inner block ends by destroying the store, so the next open can only see what reached the
// file. The first reopen proves the values and the single deletion, and the last proves
// deleteAll().
TEST(SqlitePrefs, ValuesAndDeletionsSurviveReopen) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        auto prefs = openOrFail(path);
        for (const auto& e : sampleEntries()) put(*prefs, e);
        prefs->deleteKey("zero");
        // put() returns nothing, so a failed write has to be looked for here.
        EXPECT_EQ(prefs->lastWriteError(), "");
    }
    {
        auto prefs = openOrFail(path);
        for (const auto& e : sampleEntries())
            if (e.key != "zero") expectStored(*prefs, e);
        expectAbsent(*prefs, "zero");
        prefs->deleteAll();
    }
    auto prefs = openOrFail(path);
    for (const auto& e : sampleEntries()) expectAbsent(*prefs, e.key);
}

// Every write the child was told had returned must be there after it is killed mid-run.
TEST(SqlitePrefs, AcknowledgedWritesSurviveSigkill) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    // The pipe carries one index per completed write from the child to the parent, which gives the
    // parent a record that outlives the child.
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        // The store is opened after fork() because an SQLite connection must not be carried across
        // one. The child leaves through _exit() so that it does not run the parent's destructors,
        // which would delete the shared directory, or the test framework's own shutdown.
        auto opened = SqlitePrefs::open(path);
        if (!opened) _exit(2);
        auto& prefs = *opened;
        // The count is far beyond the 300 writes the parent waits for, so the child should still
        // be writing when the signal arrives.
        for (int32_t i = 0; i < 10'000'000; ++i) {
            // The order is the point of the test: write, check for an error, then acknowledge. An
            // index sent any earlier would promise a write that might not have finished.
            prefs->setInt("k" + std::to_string(i), i);
            if (!prefs->lastWriteError().empty()) _exit(3);
            if (::write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(0);
    }
    // The parent must drop its copy of the write end. While any copy is open, read() cannot report
    // end of file, and the loop below would hang after the child dies.
    close(acks[1]);
    std::vector<int32_t> acknowledged;
    int32_t index = 0;
    bool killed = false;
    // Ack writes are smaller than PIPE_BUF, so each read gets a whole index.
    while (read(acks[0], &index, sizeof index) == sizeof index) {
        acknowledged.push_back(index);
        // Reading goes on after the kill, because acknowledgements already in the pipe count as
        // well. The list can therefore grow past 300, and the loop ends when the pipe is empty and
        // closed.
        if (!killed && acknowledged.size() == 300) killed = kill(child, SIGKILL) == 0;
    }
    close(acks[0]);
    int status = 0;
    // Waiting for the child guarantees that it and its file locks are gone before the store is
    // reopened. The status check rejects a child that left by itself through one of the _exit()
    // codes.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(acknowledged.size(), 300u);

    auto prefs = openOrFail(path);
    ASSERT_TRUE(prefs);
    // Only acknowledged indexes are checked. A write cut off between its completion and its
    // acknowledgement may be present or not.
    for (int32_t i : acknowledged) {
        ASSERT_TRUE(prefs->hasKey("k" + std::to_string(i))) << "acknowledged write " << i << " lost";
        EXPECT_EQ(prefs->getInt("k" + std::to_string(i)), i);
    }
}

TEST(SqlitePrefs, UnusableFilesAreReportedNotOpened) {
    TempDir dir;
    const std::string damaged = dir.file("damaged.db");
    {
        // 200 values of 100 bytes make at least 20000 bytes of content, enough to reach past the
        // region overwritten below, which ends at byte 16384. The block closes the store before
        // the file is damaged.
        auto prefs = openOrFail(damaged);
        for (int i = 0; i < 200; ++i) prefs->setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    {
        // Scribble over the table pages but keep the header, so only the content is wrong.
        std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        const std::string junk(std::size_t{3} * 4096, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // This file has no SQLite header at all, while the next one has the correct 16 bytes, final
    // NUL included, followed by junk. Both must fail, so a check of the header alone would not be
    // enough.
    std::ofstream(dir.file("text.db")) << std::string(4096, 'g') << "this is not a database\n";
    std::ofstream(dir.file("header.db"), std::ios::binary)
        << std::string("SQLite format 3\0", 16) << std::string(8192, '\x7f');
    fs::create_directory(dir.file("directory.db"));

    // The last name lies under directories that do not exist, so the file cannot be created
    // either.
    for (const char* name : {"damaged.db", "text.db", "header.db", "directory.db", "missing/dir/prefs.db"}) {
        SCOPED_TRACE(name);
        auto opened = SqlitePrefs::open(dir.file(name));
        EXPECT_FALSE(opened);
        EXPECT_NE(opened.error().find("cannot open prefs store"), std::string::npos) << opened.error();
    }
}

// ---------------------------------------------------------------------------------------------
// HTTP

constexpr std::size_t kCap = std::size_t{64} * 1024;  // the client's default reply cap

// A one-thread HTTP/1.1 server on loopback. Replies depend on the path; "/slow" is held
// unanswered until release().
class TestServer {
public:
    TestServer() {
        // Keep any proxy configured in the environment out of loopback traffic.
        setenv("no_proxy", "127.0.0.1", 1);
        // Both spellings are set because curl accepts either one. This happens before the server
        // thread starts, as changing the environment is not thread-safe.
        setenv("NO_PROXY", "127.0.0.1", 1);
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed port asks the kernel for any free one, so parallel runs do not collide.
        // getsockname() then writes the chosen port back into the same structure.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("test server cannot listen");
        port_ = ntohs(addr.sin_port);
        // The thread starts last because run() uses the listener at once.
        thread_ = std::thread([this] { run(); });
    }
    ~TestServer() {
        // The thread must be joined before the sockets are closed: until then it may still be
        // polling the listener or changing held_, which has no lock.
        stop_ = true;
        thread_.join();
        for (int fd : held_) close(fd);
        close(listener_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // This counts requests ever held and does not go down after a release.
    std::size_t heldCount() const { return heldCount_; }
    void release() { release_ = true; }
    // The recorded request whose request line starts with `start`, or "".
    std::string request(const std::string& start) const {
        std::lock_guard lock(mutex_);
        for (const auto& r : requests_)
            if (r.rfind(start, 0) == 0) return r;
        return {};
    }

private:
    // `extra` must be made of whole header lines, each ending in CRLF. Without a length, the
    // client learns where the body ends only when the connection closes.
    static void reply(int fd, int status, const std::string& body, const std::string& extra = "",
                      bool withLength = true) {
        std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra;
        if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        const std::string all = head + "\r\n" + body;
        // send() may take only part of the data, so the loop continues from what was sent.
        // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE would end
        // the test process.
        for (std::size_t sent = 0; sent < all.size();) {
            const ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;  // the client gave up, as it should on an oversize reply
            sent += static_cast<std::size_t>(n);
        }
    }

    static std::string readRequest(int fd) {
        // One thread serves all clients, so a silent connection may hold it for only two seconds
        // per read. Whatever has arrived by then is returned.
        timeval timeout{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string data;
        // The target size is unknown until the blank line is seen, and npos keeps the loop reading
        // until then. If the headers end at offset 100 and announce 12 bytes of body, it becomes
        // 100 + 4 + 12 = 116.
        std::size_t needed = std::string::npos;
        char buf[4096];
        while (data.size() < needed) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            data.append(buf, static_cast<std::size_t>(n));
            const auto end = data.find("\r\n\r\n");
            if (end != std::string::npos && needed == std::string::npos) {
                std::string lower = data.substr(0, end);
                // Header names are case-insensitive, so the search runs on a lower-case copy. The
                // cast matters because tolower() is undefined for negative char values.
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const auto at = lower.find("\r\ncontent-length:");
                needed = end + 4 + (at == std::string::npos ? 0 : std::stoul(lower.substr(at + 17)));
            }
        }
        return data;
    }

    // Takes over the descriptor: it is either closed at the end or moved to held_.
    void handle(int fd) {
        const std::string req = readRequest(fd);
        {
            std::lock_guard lock(mutex_);
            // The request is recorded before any reply goes out, so a test that has its reply can
            // already find the request.
            requests_.push_back(req);
        }
        const auto first = req.find(' ');
        // The path lies between the first two spaces: in "GET /hello HTTP/1.1" they are at 3 and
        // 10, giving 6 characters from offset 4. For an empty request the npos arithmetic wraps
        // round to an empty path, which ends in the 404 branch.
        const std::string path = req.substr(first + 1, req.find(' ', first + 1) - first - 1);
        if (path == "/slow") {
            held_.push_back(fd);
            ++heldCount_;
            return;
        }
        if (path == "/hello")
            reply(fd, 200, "hello body");
        else if (path == "/post")
            reply(fd, 200, "posted");
        else if (path == "/exact")
            reply(fd, 200, std::string(kCap, 'x'));
        else if (path == "/big")
            reply(fd, 200, std::string(kCap + 1, 'x'));
        else if (path == "/bigstream")
            reply(fd, 200, std::string(kCap + 1, 'x'), "", false);
        else if (path == "/tofile")
            reply(fd, 302, "", "Location: file:///etc/passwd\r\n");
        else if (path.rfind("/redirect/", 0) == 0) {
            // The number is the count of redirects still to come: "/redirect/3" leads through 2
            // and 1 to 0, which answers 200 after three hops.
            const int hops = std::stoi(path.substr(10));
            if (hops == 0)
                reply(fd, 200, "landed");
            else
                reply(fd, 302, "", "Location: /redirect/" + std::to_string(hops - 1) + "\r\n");
        } else
            reply(fd, 404, "not here");
        close(fd);
    }

    void run() {
        while (!stop_) {
            // exchange() reads and clears the flag in one step, so each release() is acted on once
            // and later requests to "/slow" are held again.
            if (release_.exchange(false)) {
                for (int fd : held_) {
                    reply(fd, 200, "released");
                    close(fd);
                }
                // The descriptors are closed by now; clearing the list keeps the destructor from
                // closing them a second time.
                held_.clear();
            }
            pollfd p{listener_, POLLIN, 0};
            // The 10 ms limit bounds how long an idle server takes to notice stop_ or release_.
            if (::poll(&p, 1, 10) != 1) continue;
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) handle(fd);
        }
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false}, release_{false};
    std::atomic<std::size_t> heldCount_{0};
    std::vector<int> held_;  // server thread only
    // Mutable so that request(), which is const, can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

void pollUntilDone(CurlHttp& http, const std::vector<std::shared_ptr<HttpRequest>>& requests) {
    const bool finished = eventually(
        [&] {
            http.poll();
            for (const auto& r : requests)
                if (!r->isDone()) return false;
            return true;
        },
        20s);
    ASSERT_TRUE(finished) << "requests still pending";
}

TEST(CurlHttp, RepliesAndFailures) {
    TestServer server;
    // A bound socket that never listens: connecting to it is refused, and no one else can take the port.
    const int closedPort = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(closedPort, reinterpret_cast<sockaddr*>(&addr), len), 0);
    ASSERT_EQ(getsockname(closedPort, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

    // The status is checked on failures too. An oversize reply keeps its 200, and "/redirect/4"
    // stops at 302 because a fourth hop is one too many. The text "onnect" matches messages with
    // either "connect" or "Connect".
    const struct Case {
        std::string url;
        HttpMethod method;
        bool error;
        long status;
        std::string bodyOrError;  // the whole body on success, text the error must contain on failure
        std::string sentRequest;  // when set, the server must have received a request like this
    } cases[] = {
        {server.url("/hello"), HttpMethod::Get, false, 200, "hello body", "GET /hello HTTP/1.1\r\n"},
        {server.url("/post"), HttpMethod::PostEmptyForm, false, 200, "posted",
         "Content-Type: multipart/form-data; boundary="},
        {server.url("/missing"), HttpMethod::Get, false, 404, "not here", ""},
        {server.url("/exact"), HttpMethod::Get, false, 200, std::string(kCap, 'x'), ""},
        {server.url("/big"), HttpMethod::Get, true, 200, "reply too large", ""},
        {server.url("/bigstream"), HttpMethod::Get, true, 200, "reply too large", ""},
        {server.url("/redirect/3"), HttpMethod::Get, false, 200, "landed", ""},
        {server.url("/redirect/4"), HttpMethod::Get, true, 302, "redirect", ""},
        {server.url("/tofile"), HttpMethod::Get, true, 302, "file", ""},
        {server.url("/slow"), HttpMethod::Get, true, 0, "timed out", ""},
        {refusedUrl, HttpMethod::Get, true, 0, "onnect", ""},
        {"file:///etc/passwd", HttpMethod::Get, true, 0, "not a web address", ""},
        {"ftp://127.0.0.1/", HttpMethod::PostEmptyForm, true, 0, "not a web address", ""},
    };

    // Short limits make the "/slow" case time out well within the 20 seconds that pollUntilDone()
    // allows.
    CurlHttp http(1s, 1s);
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const auto& c : cases) {
        // Requests are kept in table order, so requests[i] belongs to cases[i] even though they
        // finish in another order.
        requests.push_back(http.send(c.method, c.url));
        // Refused addresses complete inside send(); everything else waits for poll().
        EXPECT_EQ(requests.back()->isDone(), !isWebAddress(c.url)) << c.url;
    }
    pollUntilDone(http, requests);

    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Case& c = cases[i];
        const HttpResult& r = requests[i]->result;
        SCOPED_TRACE(c.url);
        EXPECT_EQ(r.error, c.error) << r.errorText;
        EXPECT_EQ(r.status, c.status);
        if (c.error) {
            EXPECT_NE(r.errorText.find(c.bodyOrError), std::string::npos) << r.errorText;
            // A failed request must not expose a partial body, even when data arrived before the
            // failure, as with "/big".
            EXPECT_EQ(r.body, "");
        } else {
            // Compared without printing: a mismatched 64 KiB body would bury the failure.
            EXPECT_TRUE(r.body == c.bodyOrError) << r.body.size() << " bytes: " << r.body.substr(0, 60);
        }
        if (!c.sentRequest.empty()) {
            const std::string path = c.url.substr(c.url.find('/', 7));
            const char* verb = c.method == HttpMethod::Get ? "GET " : "POST ";
            // The space after the path makes the match exact; without it "/big" would also match
            // "/bigstream".
            EXPECT_NE(server.request(verb + path + " ").find(c.sentRequest), std::string::npos);
        }
    }
    // The socket stays bound until here so that the port remains refused for the whole test.
    close(closedPort);
}

TEST(CurlHttp, PollReturnsWhileTheServerHoldsTheReply) {
    TestServer server;
    CurlHttp http;
    const auto request = http.send(HttpMethod::Get, server.url("/slow"));
    // Each poll() must come back for this loop to see the server holding the request at all.
    ASSERT_TRUE(eventually([&] {
        http.poll();
        return server.heldCount() == 1;
    }));
    // Calls while the reply is held: a poll that waited on the socket would sit in some of them
    // until its wait ran out (curl's own short timers end only the first waits early); one that
    // does not wait takes microseconds each time.
    auto slowest = std::chrono::steady_clock::duration::zero();
    for (int i = 0; i < 5; ++i) {
        const auto before = std::chrono::steady_clock::now();
        http.poll();
        slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
    }
    // The longest single call is judged, not the sum, so one blocking poll() is enough to fail.
    EXPECT_LT(slowest, 250ms);
    EXPECT_FALSE(request->isDone());
    server.release();
    pollUntilDone(http, {request});
    EXPECT_FALSE(request->result.error) << request->result.errorText;
    EXPECT_EQ(request->result.body, "released");
}

TEST(CurlHttp, DestroyingTheClientEndsPendingRequests) {
    TestServer server;
    auto http = std::make_unique<CurlHttp>();
    const auto request = http->send(HttpMethod::PostEmptyForm, server.url("/slow"));
    // Waiting until the server holds the request makes sure that the client is destroyed with a
    // transfer under way, not one that has yet to start.
    ASSERT_TRUE(eventually([&] {
        http->poll();
        return server.heldCount() == 1;
    }));
    http.reset();
    // The test shares ownership of the request, so it can be read after the client is gone.
    // Someone waiting on it must see it finished with an error, not pending for ever.
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->result.error);
}

// ---------------------------------------------------------------------------------------------
// Opening addresses

// A stand-in opener that writes its argv, one per line, and renames the file into place so
// the test never reads half of it.
std::string writeRecorder(const TempDir& dir) {
    std::string script = dir.file("recorder");
    // The temporary stream closes at the end of this statement. The script is then complete and no
    // longer open for writing, which matters because Linux refuses to execute a file that is.
    std::ofstream(script) << "#!/bin/sh\n"
                             "out=$(dirname \"$0\")/argv\n"
                             "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                             "mv \"$out.tmp\" \"$out\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(SystemOpener, PassesTheAddressAsOneLiteralArgument) {
    TempDir dir;
    const std::string script = writeRecorder(dir);
    const std::string marker = dir.file("shell-ran");
    // ${IFS} stands in for a space, which isWebAddress() would refuse. These addresses therefore
    // pass validation and reach the program, where a shell would expand them and create the marker
    // file.
    const std::string urls[] = {
        "https://example.com/",
        "HTTPS://Example.com/a%20b?q=1&r=2#frag",
        // Each of these would run a command if a shell ever saw the address.
        "https://example.com/;touch${IFS}" + marker,
        "https://example.com/?x=$(touch${IFS}" + marker + ")&y=`touch${IFS}" + marker + "`",
        "http://example.com/'\"|touch${IFS}" + marker + "&*?<>",
    };
    SystemOpener opener(script);
    const std::string argvFile = dir.file("argv");
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        // Removing the previous record means that the file's return can only come from this
        // address.
        fs::remove(argvFile);
        ASSERT_TRUE(opener.open(url));
        ASSERT_TRUE(eventually([&] { return fs::exists(argvFile); }));
        // The script records its own path first, so exactly two lines show that the address
        // arrived whole and as a single argument.
        EXPECT_EQ(lines(argvFile), (std::vector<std::string>{script, url}));
    }
    EXPECT_FALSE(fs::exists(marker));
    // Finished openers are collected, not left as zombies.
    EXPECT_TRUE(eventually([&] {
        opener.reap();
        return opener.runningOpeners() == 0;
    }));
}

TEST(SystemOpener, RefusesWhatItMustNotOpen) {
    TempDir dir;
    SystemOpener opener(writeRecorder(dir));
    // These must be turned down before a process is started, which is why the running count is
    // checked along with the return value.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "https://exa mple.com/"}) {
        EXPECT_FALSE(opener.open(url)) << url;
        EXPECT_EQ(opener.runningOpeners(), 0u) << "spawned for " << url;
    }
    // Here the address is fine but the program does not exist. The failed start must be reported
    // by open() itself.
    SystemOpener missing(dir.file("no-such-program"));
    EXPECT_FALSE(missing.open("https://example.com/"));
}

}  // namespace
}  // namespace zt
