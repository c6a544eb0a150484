#include "platform/content/json_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/content/handed_files.h"
#include "platform/util/cut.h"

namespace zt::content {
namespace {

using json = nlohmann::json;

// Reads the text once, building the document while it checks depth and duplicate keys, with the
// place of a fault ("objects[2].children[0].name") and, when known, the object's name. (The
// parser itself refuses a number beyond double range.)
class Reader final : public nlohmann::json_sax<json> {
public:
    explicit Reader(json& root) : root_(root) {}
    std::string error;

    bool null() override { return value(nullptr); }
    bool boolean(bool b) override { return value(b); }
    bool number_integer(number_integer_t n) override { return value(n); }
    bool number_unsigned(number_unsigned_t n) override { return value(n); }
    bool number_float(number_float_t n, const string_t& text) override {
        // A number too small for a double reads as 0: the text meant something else.
        if (n == 0 && text.find_first_of("123456789") < text.find_first_of("eE"))
            return fail("the number " + cutText(text, 40) + " is too small for a double (it would read as 0)");
        return value(n);
    }
    bool string(string_t& s) override {
        if (nameKey_) frames_.back().name = s;
        return value(s);
    }
    bool binary(binary_t& b) override { return value(json::binary(b)); }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& k) override {
        Frame& f = frames_.back();
        f.at = k;
        if (f.node->contains(k)) return fail("key '" + cutText(k) + "' appears twice in one object");
        nameKey_ = k == "name";
        slot_ = &(*f.node)[k];
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string what = ex.what();
        // The parser's message quotes the offending token whole; keep its head.
        error = "not valid JSON (" + cutText(what, 200) + ")";
        return false;
    }

private:
    struct Frame {
        json* node = nullptr;
        bool object = false;
        size_t index = 0;
        std::string at;    // the current key, or the index of an array
        std::string name;  // an object's "name", once read
    };

    // Where the next value goes: the top, the array's end or the key just read.
    json* place() {
        if (frames_.empty()) return &root_;
        Frame& f = frames_.back();
        if (f.object) return slot_;
        f.node->push_back(nullptr);
        return &f.node->back();
    }
    // A value is complete: an array counts it.
    bool done() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
        nameKey_ = false;
        return true;
    }
    template <class V>
    bool value(V&& v) {
        *place() = json(std::forward<V>(v));
        return done();
    }
    bool open(bool object) {
        if (static_cast<int>(frames_.size()) >= kMaxDepth)
            return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // The index a fault inside the new value names is the one it takes.
        if (!frames_.empty() && !frames_.back().object) frames_.back().at = std::to_string(frames_.back().index);
        json* node = place();
        *node = object ? json::object() : json::array();
        frames_.emplace_back();
        frames_.back().node = node;
        frames_.back().object = object;
        nameKey_ = false;
        return true;
    }
    bool close() {
        frames_.pop_back();
        return done();
    }
    bool fail(const std::string& msg) {
        std::string where, object;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (!f.name.empty()) object += (object.empty() ? "" : "/") + cutText(f.name, 40);
            if (i + 1 == frames_.size() && f.object) break;  // the key at fault is in the message
            if (f.object)
                where += (where.empty() ? "" : ".") + cutText(f.at, 40);
            else
                where += "[" + std::to_string(f.index) + "]";
        }
        error.clear();
        if (!object.empty()) error += "object '" + cutText(object, 160) + "': ";
        if (!where.empty()) error += "at " + cutText(where, 160) + ": ";
        error += msg;
        return false;
    }

    json& root_;  // the document built
    std::vector<Frame> frames_;
    json* slot_ = nullptr;
    bool nameKey_ = false;  // the value coming is an object's "name"
};

}  // namespace

Outcome<json> parse(std::string_view text, const std::string& shown) {
    if (text.size() > kMaxBytes) return fault(shown + ": larger than " + std::to_string(kMaxBytes) + " bytes");
    // The parser takes a NUL for the end of the text: what followed would pass unread.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos)
        return fault(shown + ": a NUL byte at byte " + std::to_string(nul + 1) + "; content files are text");
    json out;
    Reader read(out);
    if (!json::sax_parse(text.begin(), text.end(), &read))
        return fault(shown + ": " + (read.error.empty() ? std::string("not valid JSON") : read.error));
    return out;
}

Outcome<json> readFile(const std::string& dir, const std::string& rel) {
    auto text = readBytes(dir, rel, kMaxBytes, false);
    if (!text) return text.fault();
    return parse(*text, rel);
}

Outcome<std::string> readBytes(const std::string& dir, const std::string& rel, size_t most, bool prefix) {
    if (Handed h = handed(dir, rel); h.folder) {
        if (!h.file) return fault(rel + ": cannot be read");
        const std::string& text = *h.file;
        if (!prefix && text.size() > most) return fault(rel + ": larger than " + std::to_string(most) + " bytes");
        return prefix ? text.substr(0, most) : text;
    }
    const std::string path = dir + "/" + rel;
    char realDir[PATH_MAX], realFile[PATH_MAX];
    if (!::realpath(dir.c_str(), realDir)) return fault(rel + ": the content folder cannot be read");
    if (!::realpath(path.c_str(), realFile)) return fault(rel + ": cannot be read");
    std::string base = realDir, real = realFile;
    if (real.compare(0, base.size() + 1, base + "/") != 0) return fault(rel + ": leads outside the content folder");
    // Opened without waiting, so that a pipe or a device never holds the loader up.
    int fd = ::open(realFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fault(rel + ": cannot be read");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fault(rel + ": not a regular file");
    }
    if (!prefix && static_cast<unsigned long long>(st.st_size) > most) {
        ::close(fd);
        return fault(rel + ": larger than " + std::to_string(most) + " bytes");
    }
    std::string text;
    text.resize(prefix ? std::min(static_cast<size_t>(st.st_size), most) : static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            ::close(fd);
            return fault(rel + ": cannot be read");
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

}  // namespace zt::content
