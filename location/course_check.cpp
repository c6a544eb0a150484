/*
 * Replays a recorded walk against the course. readGpx turns the trace text into fixes by plain
 * string search, without an XML parser; checkWalk finds for each selected target point and each
 * mission the closest fix and the first one inside the radius; courseCheckReport prints that as a
 * table and two summary lists. The report looks up fixes by index, so a check that has points
 * needs at least one fix, which readGpx ensures by refusing an empty trace.
 */
#include "location/course_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "location/geodesy.h"

namespace zt {
namespace {

// The value of attribute `name` in a start tag, or nothing.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    // Tries each place where the name occurs, since it may be part of a longer word: in xlat="1"
    // lat="35.1" the first "lat" follows an x, not white space, and is passed over.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool startsWord =
            at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' || tag[at - 1] == '\r');
        size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (!startsWord || p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return std::nullopt;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const size_t end = tag.find(tag[p], p + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(p + 1, end - p - 1));
    }
    return std::nullopt;
}

// The text of the first <name>…</name> inside `body` (any namespace prefix), or nothing.
std::optional<std::string> element(std::string_view body, std::string_view name) {
    for (size_t lt = body.find('<'); lt != std::string_view::npos; lt = body.find('<', lt + 1)) {
        size_t p = lt + 1;
        // Whichever of these characters comes first decides: in "<gpx:time>" it is the colon, so
        // the name starts after it; in "<time>10:00" the ">" comes first and the later colon is
        // ignored.
        const size_t colon = body.find_first_of(":> /", p);
        if (colon != std::string_view::npos && body[colon] == ':') p = colon + 1;
        if (body.substr(p, name.size()) != name) continue;
        const size_t close = p + name.size();
        // The name must be followed directly by ">", which keeps "<timeout>" from matching "time".
        if (close >= body.size() || body[close] != '>') continue;
        const size_t end = body.find("</", close);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(body.substr(close + 1, end - close - 1));
    }
    return std::nullopt;
}

// Accepts white space around the number but no other text. Empty text fails because strtod moves
// nowhere, and "nan" or "inf", which strtod does accept, fail the finite test.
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
    if (std::sscanf(t.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
    // Days since 1970-01-01 of the civil date (proleptic Gregorian).
    y -= mo <= 2;
    // Years run from March here, so the leap day comes last. For 2026-05-01: era 5, year 26 of the
    // era, day 61 of the year, day 9557 of the era, and 5 * 146097 + 9557 - 719468 = 20574 days.
    // The 399 makes the division round down for negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = era * 146097 + doe - 719468;
    double secs = static_cast<double>(days) * 86400.0 + h * 3600.0 + mi * 60.0 + s;
    // The date and time up to the seconds take 19 characters, so starting there keeps the date's
    // hyphens from being read as an offset.
    const size_t zone = t.find_first_of("+-", 19);
    if (zone != std::string::npos) {
        int zh = 0, zm = 0;
        // An offset of +09:00 takes 32400 seconds off, turning local 10:00 into 01:00 UTC; minutes
        // may be missing and then count as 0.
        if (std::sscanf(t.c_str() + zone + 1, "%d:%d", &zh, &zm) >= 1)
            secs -= (t[zone] == '+' ? 1 : -1) * (zh * 3600.0 + zm * 60.0);
    }
    return secs;
}

// 125 seconds give "+2:05". Minutes are not turned into hours, so 3725 gives "+62:05"; a negative
// value stands for no time.
std::string clock(double seconds) {
    if (seconds < 0) return "-";
    char buf[32];
    const long s = std::lround(seconds);
    std::snprintf(buf, sizeof buf, "+%ld:%02ld", s / 60, s % 60);
    return buf;
}

// `text` padded with spaces to `width` columns on the terminal (Hangul takes two).
std::string pad(const std::string& text, size_t width, bool right = false) {
    size_t cols = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length, so each step moves by a whole
        // character. "토끼" is six bytes but counts as four columns. Text already wide enough is
        // returned unshortened.
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        cols += len == 3 && c >= 0xEA && c <= 0xED ? 2 : 1;  // U+A000 ... U+DFFF: Hangul syllables
        i += len;
    }
    const std::string fill(cols < width ? width - cols : 0, ' ');
    return right ? fill + text : text + fill;
}

// One decimal below 100 m, none from there on: 12.34 gives "12.3 m", 250.4 gives "250 m".
std::string metres(double m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, m < 100 ? "%.1f m" : "%.0f m", m);
    return buf;
}

}  // namespace

Outcome<std::vector<WalkFix>> readGpx(std::string_view text) {
    std::vector<WalkFix> out;
    double first = -1;
    bool timed = true;
    size_t at = 0;
    while (true) {
        const size_t trk = text.find("<trkpt", at), wpt = text.find("<wpt", at);
        // npos is the largest size_t, so the minimum picks whichever tag comes next and is npos
        // only when neither is left.
        const size_t start = std::min(trk, wpt);
        if (start == std::string_view::npos) break;
        const bool isTrk = start == trk;
        const size_t close = text.find('>', start);
        if (close == std::string_view::npos) return fault("fix " + std::to_string(out.size() + 1) + ": unfinished tag");
        const std::string_view tag = text.substr(start, close - start);
        std::string_view body;
        at = close + 1;
        // A self-closing tag has no body, so such a fix gets neither time nor accuracy.
        if (tag.empty() || tag.back() != '/') {
            const std::string endTag = isTrk ? "</trkpt>" : "</wpt>";
            const size_t end = text.find(endTag, at);
            if (end == std::string_view::npos) return fault("fix " + std::to_string(out.size() + 1) + ": no " + endTag);
            body = text.substr(at, end - at);
            at = end + endTag.size();
        }
        WalkFix f;
        const auto lat = attribute(tag, "lat"), lon = attribute(tag, "lon");
        const std::string where = "fix " + std::to_string(out.size() + 1);
        if (!lat || !lon || !number(*lat, f.lat) || !number(*lon, f.lon))
            return fault(where + ": needs numeric lat and lon");
        if (std::fabs(f.lat) > 90 || std::fabs(f.lon) > 180) return fault(where + ": off the globe");
        // Accuracy is optional, but a value that is present must be a number and not negative.
        if (auto a = element(body, "accuracy")) {
            if (!number(*a, f.accuracy) || f.accuracy < 0) return fault(where + ": accuracy must be metres");
        }
        const auto t = element(body, "time");
        const auto secs = t ? isoSeconds(*t) : std::nullopt;
        if (!secs) timed = false;
        if (secs) {
            // The first time found becomes zero; later fixes hold seconds since then.
            if (first < 0) first = *secs;
            f.seconds = *secs - first;
        }
        out.push_back(f);
    }
    if (out.empty()) return fault("no <trkpt> or <wpt> fixes");
    // One fix without a readable time makes the whole trace untimed, and the report then shows fix
    // numbers instead of times.
    if (!timed)
        for (WalkFix& f : out) f.seconds = -1;
    return out;
}

CourseCheck checkWalk(const Course& course, const std::vector<WalkFix>& fixes, double radius, int onlyCourse) {
    CourseCheck c;
    c.radius = radius;
    c.fixes = fixes;
    // The position as the game holds it: the location service's single precision, widened.
    std::vector<TargetGPS> seen;
    seen.reserve(fixes.size());
    // Near longitude 129 a float moves in steps of about 0.000015 degrees, over a metre at
    // latitude 35, so full doubles could give a different arrival than the game.
    for (const WalkFix& f : fixes) seen.push_back({static_cast<float>(f.lat), static_cast<float>(f.lon)});
    auto measure = [&](PointCheck p) {
        p.closest = INFINITY;
        for (size_t i = 0; i < fixes.size(); ++i) {
            // Target first, device second, as the guidance measures.
            const double d = geo::distance(p.point.targetLat, p.point.targetLon, seen[i].targetLat, seen[i].targetLon);
            // Strictly less, so of equally close fixes the earliest is kept.
            if (d < p.closest) p.closest = d, p.closestFix = i;
            // Only the first fix within the radius is recorded, the radius itself included; the
            // loop goes on because a closer fix may follow.
            if (!p.arrivalFix && d <= radius) p.arrivalFix = i, p.arrivalAccuracy = fixes[i].accuracy;
        }
        c.points.push_back(std::move(p));
    };
    for (const StationCourse& s : course.stations)
        for (const CourseList& l : s.lists) {
            // An onlyCourse of 0 keeps all lists. Missions are measured below whatever the choice.
            if (onlyCourse && std::find(l.courses.begin(), l.courses.end(), onlyCourse) == l.courses.end()) continue;
            for (size_t i = 0; i < l.points.size(); ++i) {
                std::string courses;
                // Courses sharing a list are joined, e.g. "1+2", so each point gets one row rather
                // than one per course.
                for (int n : l.courses) courses += (courses.empty() ? "" : "+") + std::to_string(n);
                PointCheck p;
                p.label = "station " + std::to_string(s.station) + " (" + s.animal + ") course " + courses + " #" +
                          std::to_string(i + 1);
                p.station = s.station;
                p.point = l.points[i];
                measure(std::move(p));
            }
        }
    for (size_t m = 0; m < course.missions.size(); ++m) {
        PointCheck p;
        p.label = "mission " + std::to_string(m + 1);
        p.mission = static_cast<int>(m) + 1;
        p.point = course.missions[m];
        measure(std::move(p));
    }
    return c;
}

std::string courseCheckReport(const CourseCheck& c, const std::string& traceName) {
    std::string out;
    char line[256];
    const double span = c.fixes.empty() ? -1 : c.fixes.back().seconds;
    // An untimed trace has a span of -1 and drops the "over" part; substr(1) removes the plus sign
    // from clock. A long trace name is cut at the buffer size.
    std::snprintf(line, sizeof line, "course-check: %s: %zu fixes%s%s, arrival radius %s\n\n", traceName.c_str(),
                  c.fixes.size(), span >= 0 ? " over " : "", span >= 0 ? clock(span).substr(1).c_str() : "",
                  metres(c.radius).c_str());
    out += line;
    auto row = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                  const std::string& e) {
        return pad(a, 34) + pad(b, 10, true) + pad(c, 9, true) + pad(d, 10, true) + pad(e, 10, true);
    };
    out += row("point", "closest", "at", "arrives", "accuracy") + "\n";
    // Pointers into c.points, valid because the check is not changed while the report is built.
    std::vector<const PointCheck*> never, far;
    int group = -1;
    for (const PointCheck& p : c.points) {
        // Entries with station 0 share group 100, so a blank line separates them from the numbered
        // stations.
        const int g = p.station ? p.station : 100;
        if (g != group) out += "\n", group = g;
        const WalkFix& cf = c.fixes[p.closestFix];
        std::string arrives = "never", acc = "-";
        if (p.arrivalFix) {
            const WalkFix& af = c.fixes[*p.arrivalFix];
            // Fixes are numbered from 1 in the report, as in readGpx's faults, while the stored
            // index starts at 0.
            arrives = af.seconds >= 0 ? clock(af.seconds) : "fix " + std::to_string(*p.arrivalFix + 1);
            if (af.accuracy >= 0) acc = metres(af.accuracy);
        }
        out += row(p.label, metres(p.closest),
                   cf.seconds >= 0 ? clock(cf.seconds) : "fix " + std::to_string(p.closestFix + 1), arrives, acc) +
               (p.reachedFromFar(c.radius) ? "  (from far away)" : "") + "\n";
        if (!p.reached()) never.push_back(&p);
        if (p.reachedFromFar(c.radius)) far.push_back(&p);
    }
    out += "\nnever reached (" + std::to_string(never.size()) + "):";
    for (auto* p : never) out += "\n  " + p->label + ", closest " + metres(p->closest);
    if (never.empty()) out += " none";
    out += "\nreached only from far away, the arriving fix less accurate than the radius (" +
           std::to_string(far.size()) + "):";
    for (auto* p : far) out += "\n  " + p->label + ", accuracy " + metres(p->arrivalAccuracy);
    if (far.empty()) out += " none";
    out += "\n";
    return out;
}

}  // namespace zt
