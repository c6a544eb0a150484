/*
 * Turns the XML text of a recorded walk into fixes and sign marks with times counted from the
 * first fix. Expat calls the reader's start, chars and end handlers as it goes through the text;
 * they gather one point at a time, and the closing tag of that point checks it and adds it to the
 * walk. Absolute times are kept in lists beside the walk, index for index, and become relative
 * only after the whole text is read. The first broken point stops the parser, and its reason takes
 * precedence over any XML error.
 */
#include "tools/gpx_reader.h"

#include <expat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace zt {
namespace {

// Text left after the number makes it fail, apart from trailing white space: "35.1 " passes,
// "35.1N" does not. Infinity and NaN, which strtod accepts, are refused at the end.
bool number(const std::string& text, double& out) {
    const char* s = text.c_str();
    char* end = nullptr;
    out = std::strtod(s, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\r' || *end == '\t')) ++end;
    return end != s && end && *end == '\0' && std::isfinite(out);
}

// Seconds since 1970 of an ISO time "2026-05-01T10:00:00Z" (fractions and a zone offset allowed).
std::optional<double> isoSeconds(const std::string& t) {
    int y, mo, d, h, mi;
    double s;
    // All six fields must be read, so a date without a time gives no value. The seconds are read
    // as a double, which takes in fractions.
    if (std::sscanf(t.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
    // Days since 1970-01-01 of the civil date (proleptic Gregorian).
    y -= mo <= 2;
    // Years are counted from March, so a leap day falls at the end of its year. For 2026-05-01 the
    // era is 5, the year of the era 26, the day of the year 61 and the day of the era 9557, which
    // gives 730485 + 9557 - 719468 = 20574 days.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = era * 146097 + doe - 719468;
    double secs = static_cast<double>(days) * 86400.0 + h * 3600.0 + mi * 60.0 + s;
    // The search starts after the 19 characters of "2026-05-01T10:00:00", or the hyphens of the
    // date would be taken for an offset.
    const size_t zone = t.find_first_of("+-", 19);
    if (zone != std::string::npos) {
        int zh = 0, zm = 0;
        if (std::sscanf(t.c_str() + zone + 1, "%d:%d", &zh, &zm) >= 1)
            secs -= (t[zone] == '+' ? 1 : -1) * (zh * 3600.0 + zm * 60.0);
    }
    return secs;
}

// The local part of an expat name "URI\x01local" (or the name itself without a namespace).
constexpr char kSep = '\x01';
// The view points into the parser's own name, so it must not be kept beyond the handler call.
std::string_view local(const XML_Char* name) {
    std::string_view n(name);
    const size_t at = n.rfind(kSep);
    return at == std::string_view::npos ? n : n.substr(at + 1);
}

// One <trkpt> or <wpt> while it is read.
struct Open {
    bool waypoint = false;
    std::string lat, lon;
    bool hasLat = false, hasLon = false;
    std::string time, accuracy, type, name;
    bool hasAccuracy = false;
    int depth = 0;  // of the point's element
};

struct Reader {
    XML_Parser parser = nullptr;
    Walk walk;
    std::vector<double> fixTimes, markTimes;  // absolute seconds, NaN without a time
    std::optional<Open> point;
    // Points into the open point, or is null when text is to be ignored. It must be cleared before
    // the point is reset.
    std::string* text = nullptr;  // the child element's text being gathered
    int depth = 0;
    std::string error;

    // Keeps the first reason only, and stops the parser for good rather than pausing it.
    void fail(std::string why) {
        if (error.empty()) error = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }

    void start(const XML_Char* name, const XML_Char** attrs) {
        ++depth;
        const std::string_view n = local(name);
        // While a point is open, another such tag inside it is treated as an ordinary child.
        if (!point && (n == "trkpt" || n == "wpt")) {
            Open p;
            p.waypoint = n == "wpt";
            p.depth = depth;
            // Expat gives names and values in turn, ended by a null name, hence the steps of 2.
            for (size_t i = 0; attrs[i]; i += 2) {
                const std::string_view a = local(attrs[i]);
                if (a == "lat") p.lat = attrs[i + 1], p.hasLat = true;
                if (a == "lon") p.lon = attrs[i + 1], p.hasLon = true;
            }
            point = std::move(p);
            return;
        }
        if (!point) return;
        // An unknown child sets the target to null, so its text is not mixed into a known field.
        text = n == "time" ? &point->time : n == "type" ? &point->type : n == "name" ? &point->name : nullptr;
        if (n == "accuracy") text = &point->accuracy, point->hasAccuracy = true;
        if (text) text->clear();
    }

    void chars(const XML_Char* s, int len) {
        // Expat may deliver one text in several pieces, so it is appended rather than assigned.
        if (text) text->append(s, static_cast<size_t>(len));
    }

    void end() {
        text = nullptr;
        // The depth tells the point's own closing tag from those of its children, so it is
        // compared before it is lowered.
        if (point && depth == point->depth) finish();
        --depth;
    }

    static std::string trimmed(const std::string& s) {
        const size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }

    void finish() {
        Open p = std::move(*point);
        point.reset();
        // A <wpt> of any other type goes on as a fix.
        const bool mark = p.waypoint && trimmed(p.type) == "sign";
        const std::string where = mark ? "sign mark " + std::to_string(walk.marks.size() + 1)
                                       : "fix " + std::to_string(walk.fixes.size() + 1);
        double lat = 0, lon = 0;
        if (!p.hasLat || !p.hasLon || !number(p.lat, lat) || !number(p.lon, lon))
            return fail(where + ": needs numeric lat and lon");
        if (std::fabs(lat) > 90 || std::fabs(lon) > 180) return fail(where + ": off the globe");
        const std::optional<double> secs = p.time.empty() ? std::nullopt : isoSeconds(trimmed(p.time));
        if (mark) {
            walk.marks.push_back({lat, lon, -1, trimmed(p.name)});
            // NaN holds the place of a missing time, so both lists keep the same length.
            markTimes.push_back(secs ? *secs : NAN);
            return;
        }
        WalkFix f;
        f.lat = lat, f.lon = lon;
        // An accuracy element that is present but empty is an error; one that is absent leaves the
        // field's default.
        if (p.hasAccuracy && (!number(p.accuracy, f.accuracy) || f.accuracy < 0))
            return fail(where + ": accuracy must be metres");
        walk.fixes.push_back(f);
        fixTimes.push_back(secs ? *secs : NAN);
    }
};

}  // namespace

Outcome<Walk> readGpx(std::string_view text) {
    Reader r;
    r.parser = XML_ParserCreateNS(nullptr, kSep);
    if (!r.parser) return fault("no memory for the XML parser");
    XML_SetUserData(r.parser, &r);
    XML_SetElementHandler(
        r.parser, [](void* u, const XML_Char* n, const XML_Char** a) { static_cast<Reader*>(u)->start(n, a); },
        [](void* u, const XML_Char*) { static_cast<Reader*>(u)->end(); });
    XML_SetCharacterDataHandler(r.parser,
                                [](void* u, const XML_Char* s, int len) { static_cast<Reader*>(u)->chars(s, len); });
    if (text.size() > static_cast<size_t>(INT32_MAX)) return fault("too large for a walk");
    const bool parsed = XML_Parse(r.parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
    std::string xmlError;
    // Stopping the parser also makes XML_Parse fail, so the XML message is built only when no
    // point gave a reason. It must be built before the parser is freed. Expat counts columns from
    // 0, hence the added 1.
    if (!parsed && r.error.empty()) {
        xmlError = "line " + std::to_string(XML_GetCurrentLineNumber(r.parser)) + ", column " +
                   std::to_string(XML_GetCurrentColumnNumber(r.parser) + 1) + ": not well-formed XML (" +
                   XML_ErrorString(XML_GetErrorCode(r.parser)) + ")";
    }
    XML_ParserFree(r.parser);
    if (!r.error.empty()) return fault(r.error);
    if (!xmlError.empty()) return fault(xmlError);
    Walk& w = r.walk;
    // Marks alone are not enough; this also makes the front() below valid.
    if (w.fixes.empty()) return fault("no <trkpt> or <wpt> fixes");
    // Times since the first fix, when every fix has one; else the walk has no clock.
    bool timed = true;
    for (double t : r.fixTimes) timed = timed && std::isfinite(t);
    if (timed) {
        // With a first fix at 10:00:05, a mark at 10:01:05 gets 60. A mark without a time gets -1.
        const double first = r.fixTimes.front();
        for (size_t i = 0; i < w.fixes.size(); ++i) w.fixes[i].seconds = r.fixTimes[i] - first;
        for (size_t i = 0; i < w.marks.size(); ++i)
            w.marks[i].seconds = std::isfinite(r.markTimes[i]) ? r.markTimes[i] - first : -1;
    }
    // The name is a reference to a member, so without the move the walk would be copied.
    return std::move(w);
}

}  // namespace zt
