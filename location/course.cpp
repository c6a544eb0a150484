/*
 * Turns a course document into a Course and gathers what is wrong with it as lines of text, going
 * on after a fault so that one pass can name several. Course::read checks form and ranges first,
 * section by section, through one Reader that appends to the caller's list. Only when that adds no
 * problem does it measure distances and test the boundary, so the geometry works on finite
 * coordinates on the globe. Course::of reads once and keeps the outcome with the content, good or
 * bad, while registerCourseCheck runs the same read for its list of problems alone.
 */
#include "location/course.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "location/station_gps.h"
#include "platform/content/json_reader.h"
#include "platform/content/library.h"
#include "platform/engine/reflect.h"
#include "platform/util/picture_size.h"

namespace zt {
namespace {

std::string general(double v) {
    std::string s;
    fmt::appendGeneral(s, v);
    return s;
}

// True when the object's field holds exactly this integer (or this string).
bool holds(const nlohmann::json& o, const char* key, int want) {
    // The stored kind counts, not just the value: 3.0 and "3" both fail against 3. The comparison
    // runs in 64 bits, since 4294967297 cut to an int could pass for 1.
    auto it = o.find(key);
    return it != o.end() && it->is_number_integer() && it->get<long long>() == want;
}
bool holds(const nlohmann::json& o, const char* key, const std::string& want) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() && it->get<std::string>() == want;
}
// The result refers into `o` or to one shared null value, so it stays good as long as `o` does. A
// missing key thus reads as null, and callers need only their usual type test to refuse it.
const nlohmann::json& member(const nlohmann::json& o, const char* key) {
    static const nlohmann::json kNone;
    auto it = o.find(key);
    return it == o.end() ? kNone : *it;
}

// Borrows the file name and the problem list, so both must outlive it. Callers compare the list's
// size before and after a stretch of checks to learn whether that stretch was sound, which is why
// problems are only ever appended here.
struct Reader {
    const std::string& file;
    std::vector<std::string>& problems;

    void fault(const std::string& object, const std::string& field, const std::string& what) {
        problems.push_back(file + ": " + object + ": field '" + field + "': " + what);
    }
    // A finite number; false (with a fault) otherwise.
    bool number(const nlohmann::json& v, const std::string& object, const std::string& field, double& out) {
        // The comma files the fault and then yields false as the result. `out` is written before
        // the finite test below, so it means something only when true comes back.
        if (!v.is_number()) return fault(object, field, "must be a number"), false;
        out = v.get<double>();
        if (!std::isfinite(out)) return fault(object, field, "must be a finite number"), false;
        return true;
    }
    bool point(const nlohmann::json& lat, const nlohmann::json& lon, const std::string& object,
               const std::string& field, const std::string& latName, const std::string& lonName, TargetGPS& out) {
        // Both numbers are checked for kind before either is checked for range. A pair of two
        // strings files two faults, while [95, 200] files only the latitude's, as the first range
        // fault returns. The limits themselves, 90 and 180, are allowed.
        bool ok = number(lat, object, field + latName, out.targetLat);
        // The call stands to the left of && so that it runs even when the latitude has failed; the
        // other way round, a bad longitude would stay hidden until the latitude was mended.
        ok = number(lon, object, field + lonName, out.targetLon) && ok;
        if (!ok) return false;
        if (std::fabs(out.targetLat) > 90)
            return fault(object, field + latName,
                         "latitude " + general(out.targetLat) + " is off the globe (-90 ... 90)"),
                   false;
        if (std::fabs(out.targetLon) > 180)
            return fault(object, field + lonName,
                         "longitude " + general(out.targetLon) + " is off the globe (-180 ... 180)"),
                   false;
        // What an unset spot reads as: no park lies there (at sea off West Africa).
        if (out.targetLat == 0 && out.targetLon == 0)
            return fault(object, field.empty() ? latName : field,
                         "is at (0, 0), a point no park has: set where it truly is"),
                   false;
        return true;
    }
    // An absent limit succeeds and leaves `out` as it was. The number goes through a local first,
    // so a refused one does not overwrite the default.
    bool limit(const nlohmann::json& doc, const char* name, double& out) {
        auto it = doc.find(name);
        if (it == doc.end()) return true;  // the default
        double v = 0;
        if (!number(*it, "course", name, v)) return false;
        if (v <= 0) return fault("course", name, "must be more than 0 metres"), false;
        out = v;
        return true;
    }
};

std::string stationName(int n, const std::string& guidance) {
    return "station " + std::to_string(n) + (guidance.empty() ? "" : " (" + guidance + ")");
}

// Rounded for messages only; the checks compare the unrounded distance. A gap of 1500.3 against a
// limit of 1500 is therefore refused, though both read "1500 m".
std::string metres(double m) { return std::to_string(static_cast<long long>(std::lround(m))) + " m"; }

// A picture named by the content: a plain relative path inside the content folder, PNG or JPEG.
bool pictureName(const std::string& s) {
    if (s.empty() || s.size() > 200 || s.front() == '/') return false;
    // Backslashes, colons, spaces and percent signs fall out here along with other marks. The cast
    // matters: std::isalnum is undefined for a negative char, which a UTF-8 byte can be.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/'))
            return false;
    // Two dots are refused wherever they stand, which rules out climbing to a parent folder and
    // also a harmless "a..b.png".
    if (s.find("..") != std::string::npos || s.find("//") != std::string::npos) return false;
    auto ends = [&s](const char* e) {
        // The name must be longer than its ending, so ".png" alone is refused. Case counts:
        // "map.PNG" does not pass.
        const std::string x(e);
        return s.size() > x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
    };
    return ends(".png") || ends(".jpg") || ends(".jpeg");
}

// Metres east and north of `o` to `p`, flat over a park's few kilometres.
void flat(const TargetGPS& o, const TargetGPS& p, double& east, double& north) {
    // Longitude shrinks with the cosine of the latitude of `o`: 0.001 degree is about 111 m
    // northward, but at latitude 60 only about 56 m eastward.
    constexpr double kDeg = 3.14159265358979323846 / 180.0, kEarth = 6371008.8;
    north = (p.targetLat - o.targetLat) * kDeg * kEarth;
    east = (p.targetLon - o.targetLon) * kDeg * kEarth * std::cos(o.targetLat * kDeg);
}

// Whether `p` lies inside the polygon `ring` (its edges closing back to the first vertex), and
// how far it is from the nearest edge, in metres.
bool inside(const std::vector<TargetGPS>& ring, const TargetGPS& p, double& edgeMetres) {
    // Counts how often a ray from `p` toward the east crosses the outline; an odd number of
    // crossings means inside. An empty ring gives false and an infinite distance.
    bool in = false;
    edgeMetres = INFINITY;
    // `j` trails `i` by one and starts at the last vertex, so the first round handles the closing
    // edge.
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        double ax, ay, bx, by;
        flat(p, ring[i], ax, ay);
        flat(p, ring[j], bx, by);
        // The first test takes only edges with one end north of `p` and the other not, so a vertex
        // level with `p` is not counted twice and by - ay is never zero in the division. For an
        // edge from (10, -5) to (20, 5) the crossing lies at 10 + 5 * 10 / 10 = 15, east of `p`,
        // and `in` flips.
        if ((ay > 0) != (by > 0) && 0 < ax + (0 - ay) * (bx - ax) / (by - ay)) in = !in;
        // The distance from p (the origin) to the edge a-b.
        const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
        // `t` is how far along the edge the nearest point lies, held to 0 ... 1 so that it stays
        // between the ends. For a = (3, -4) and b = (3, 4) it is 32 / 64 = 0.5, the point (3, 0),
        // 3 m away. Two equal vertices give length 0 and fall back to `a`.
        const double t = len > 0 ? std::clamp(-(ax * dx + ay * dy) / len, 0.0, 1.0) : 0;
        edgeMetres = std::min(edgeMetres, std::hypot(ax + t * dx, ay + t * dy));
    }
    return in;
}

// A field the course does not have (a typo, most likely): each is named.
void unknownKeys(Reader& r, const nlohmann::json& o, const std::string& object,
                 std::initializer_list<const char*> known, const std::string& at = "") {
    // A value of the wrong kind passes silently here because the caller reports its shape itself;
    // a second fault would only repeat that.
    if (!o.is_object()) return;
    for (const auto& [key, value] : o.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) r.fault(object, at + key, "is no field of the course (docs/course.schema.json lists them)");
    }
}

// The mapping is built from just these two points, so the closer they lie, the more a small error
// in one of them grows toward the far side of the picture.
constexpr double kMinRefPixels = 20;  // the two reference points apart on the picture
constexpr double kMinRefMetres = 20;  // ... and on the ground

// The park map picture and its two reference points; false (with faults) when anything is wrong.
void readMap(Reader& r, const nlohmann::json& m, const std::string& contentDir, ParkMap& out, bool& ok) {
    const std::string object = "map";
    // Set before the first return, so a map that is no object leaves it false. It turns true only
    // at the end, when the whole section has added no fault, an unknown key included; `out` may be
    // partly filled even when it stays false.
    ok = false;
    if (!m.is_object()) return r.fault("course", "map", R"(must be {"picture", "size", "refs"})");
    const size_t before = r.problems.size();
    unknownKeys(r, m, object, {"picture", "size", "refs"});
    const nlohmann::json& pic = member(m, "picture");
    if (!pic.is_string() || !pictureName(pic.get<std::string>())) {
        r.fault(object, "picture", "must name a PNG or JPEG file in the content folder (e.g. \"park-map.png\")");
    } else {
        out.picture = pic.get<std::string>();
    }
    const nlohmann::json& size = member(m, "size");
    // The order of the tests matters: the array's length is settled before its elements are
    // touched, and their kind before their value. Values are read in 64 bits, so a huge one is
    // refused and not cut down to a size that fits.
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
        size[0].get<long long>() < 1 || size[1].get<long long>() < 1 || size[0].get<long long>() > 20000 ||
        size[1].get<long long>() > 20000) {
        r.fault(object, "size", "must be [width, height] in pixels, whole numbers 1 ... 20000");
    } else {
        out.width = size[0].get<int>();
        out.height = size[1].get<int>();
    }
    // An empty `contentDir` skips the file itself. Otherwise its measured size must equal the
    // declared one, because the reference points are checked against the declared width and
    // height. That comparison needs a width, so a refused size is not reported a second time.
    if (!out.picture.empty() && !contentDir.empty()) {
        int w = 0, h = 0;
        std::string err;
        auto head = content::readBytes(contentDir, out.picture, size_t{512} << 10, true);
        if (!head)
            r.fault(object, "picture", head.error());
        else if (!pictureSize(*head, w, h, err))
            r.fault(object, "picture", out.picture + ": " + err);
        else if (out.width && (w != out.width || h != out.height))
            r.fault(object, "size",
                    "is " + std::to_string(out.width) + " x " + std::to_string(out.height) + ", the picture " +
                        out.picture + " is " + std::to_string(w) + " x " + std::to_string(h));
    }
    const nlohmann::json& refs = member(m, "refs");
    if (!refs.is_array() || refs.size() != 2) {
        r.fault(object, "refs", R"(must be two reference points [{"x", "y", "lat", "lon"}, {...}])");
    } else {
        // Stays true only if both points pass; the distances between them are not worth measuring
        // otherwise. A bad first point does not end the loop, so the second is still checked.
        bool sound = true;
        for (size_t i = 0; i < 2; ++i) {
            const std::string at = "refs[" + std::to_string(i) + "]";
            const nlohmann::json& p = refs[i];
            MapReference& ref = out.refs[i];
            if (!p.is_object()) {
                r.fault(object, at, R"(must be {"x", "y", "lat", "lon"})");
                sound = false;
                continue;
            }
            TargetGPS t;
            // As in Reader::point, each further call comes before && so that x, y and the position
            // are all checked.
            bool ok1 = r.number(member(p, "x"), object, at + ".x", ref.x);
            ok1 = r.number(member(p, "y"), object, at + ".y", ref.y) && ok1;
            ok1 = r.point(member(p, "lat"), member(p, "lon"), object, at + ".", "lat", "lon", t) && ok1;
            ref.lat = t.targetLat, ref.lon = t.targetLon;
            // Both edges of the picture are allowed, so x may equal the width. The test waits for
            // sound numbers and a known width.
            if (ok1 && out.width && (ref.x < 0 || ref.x > out.width))
                ok1 = false, r.fault(object, at + ".x",
                                     general(ref.x) + " is off the picture (0 ... " + std::to_string(out.width) + ")");
            // After a fault in x, `ok1` is already false, so a point off the picture both ways is
            // reported for x alone.
            if (ok1 && out.height && (ref.y < 0 || ref.y > out.height))
                ok1 = false, r.fault(object, at + ".y",
                                     general(ref.y) + " is off the picture (0 ... " + std::to_string(out.height) + ")");
            sound = sound && ok1;
        }
        if (sound) {
            const MapReference &a = out.refs[0], &b = out.refs[1];
            // `px` is in pixels and `m2` in plain metres, not squared. Exactly the minimum passes:
            // points (0, 0) and (12, 16) are 20 px apart and are accepted. The mapping is asked
            // for only after both tests, and its own refusal is a fault too.
            const double px = std::hypot(b.x - a.x, b.y - a.y);
            const double m2 = geo::distance(a.lat, a.lon, b.lat, b.lon);
            if (px < kMinRefPixels)
                r.fault(object, "refs[1]",
                        "is " + std::to_string(static_cast<long long>(std::lround(px))) + " px" +
                            " from refs[0] on the picture; the two reference points lie at least " +
                            std::to_string(static_cast<int>(kMinRefPixels)) + " px apart");
            else if (m2 < kMinRefMetres)
                r.fault(object, "refs[1]",
                        "is " + metres(m2) + " from refs[0] on the ground; the two reference points lie at least " +
                            metres(kMinRefMetres) + " apart");
            else if (!PictureMapping::between(a, b, out.mapping))
                r.fault(object, "refs", "do not place the picture");
        }
    }
    ok = r.problems.size() == before;
}

// Points laid flat in metres around a first one (east, north): over a park, a few kilometres,
// this is the ground's own geometry to well under a centimetre.
struct Flat {
    double x = 0, y = 0;
};
// Does the same projection as flat() above, with the cosine worked out once for many points.
// Results can be compared only when they come from the same Flattener, since its origin sets both
// the zero point and the east scale.
struct Flattener {
    double lat0, lon0, kx;
    explicit Flattener(const TargetGPS& o)
        : lat0(o.targetLat), lon0(o.targetLon), kx(std::cos(o.targetLat * 3.14159265358979323846 / 180)) {}
    Flat operator()(const TargetGPS& p) const {
        constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180;
        return {(p.targetLon - lon0) * kx * kMetresPerDegree, (p.targetLat - lat0) * kMetresPerDegree};
    }
};
// Positive when the way from `o` over `a` to `b` turns left, negative when it turns right, 0 when
// the three lie in line. For (0, 0), (1, 0), (1, 1) it is 1 * 1 - 0 * 1 = 1, a left turn.
double cross(const Flat& o, const Flat& a, const Flat& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
// Left squared because it serves only to rank distances, and the order is the same without the
// root.
double flatSq(const Flat& a, const Flat& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The indexes of the points on the convex hull of `p` (a point farthest from any other is one).
std::vector<size_t> hull(const std::vector<Flat>& p) {
    std::vector<size_t> order(p.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The two sweeps below rely on this order, west to east and then south to north; it makes the
    // first and last entries sure corners of the hull.
    std::sort(order.begin(), order.end(),
              [&p](size_t a, size_t b) { return p[a].x < p[b].x || (p[a].x == p[b].x && p[a].y < p[b].y); });
    // Fewer than three points cannot enclose anything, so each is kept.
    if (order.size() < 3) return order;
    // Room for both sweeps, as a point can be entered once in each.
    std::vector<size_t> h(2 * order.size());
    size_t k = 0;
    // The lower chain, west to east. A point that makes a right turn or lies in line is dropped
    // again, so only true corners remain.
    for (size_t i : order) {
        while (k >= 2 && cross(p[h[k - 2]], p[h[k - 1]], p[i]) <= 0) --k;
        h[k++] = i;
    }
    // The upper chain runs back from the last point but one. `lower` stops it from removing
    // anything of the finished lower chain. With the corners of a square and its centre, the first
    // sweep leaves three corners and this one adds the fourth, dropping the centre.
    for (size_t n = order.size() - 1, lower = k + 1; n-- > 0;) {
        size_t i = order[n];
        while (k >= lower && cross(p[h[k - 2]], p[h[k - 1]], p[i]) <= 0) --k;
        h[k++] = i;
    }
    // The second sweep ends on the point the first one began with, so the last entry is a repeat
    // and is cut off.
    h.resize(k - 1);
    return h;
}

// A station's points lie within `limit` of each other. The first pair in list order that does
// not is reported: the first point with a partner beyond the limit (its farthest partner is on
// the hull), then its first such partner.
void spread(Reader& r, const StationCourse& s, double limit) {
    // Remembers where a point stood in the document, for the message. The pointer refers into the
    // station's own lists, which must not change while `all` is in use.
    struct At {
        size_t list, index;
        const TargetGPS* p;
    };
    std::vector<At> all;
    for (size_t a = 0; a < s.lists.size(); ++a)
        for (size_t i = 0; i < s.lists[a].points.size(); ++i) all.push_back({a, i, &s.lists[a].points[i]});
    if (all.size() < 2) return;
    // From here on `flat` means this object and hides the function of that name.
    const Flattener flat(*all[0].p);
    std::vector<Flat> f;
    f.reserve(all.size());
    for (const At& at : all) f.push_back(flat(*at.p));
    const std::vector<size_t> edge = hull(f);
    auto metresApart = [&](size_t k, size_t m) {
        return geo::distance(all[k].p->targetLat, all[k].p->targetLon, all[m].p->targetLat, all[m].p->targetLon);
    };
    // Each point is measured against the hull only, which keeps a long list from costing a
    // comparison of each pair. The flat distance picks the farthest partner; the verdict uses
    // geo::distance.
    for (size_t k = 0; k < all.size(); ++k) {
        size_t far = k;
        for (size_t m : edge)
            if (flatSq(f[k], f[m]) > flatSq(f[k], f[far])) far = m;
        // `far` is still `k` when the points all coincide. A distance of exactly `limit` is
        // allowed.
        if (far == k || metresApart(k, far) <= limit) continue;
        // Starting after `k` is enough: had an earlier point been too far from this one, the outer
        // loop would have reported it already. With points at 0, 200 and 400 m in a row and a
        // limit of 300, the first point skips the second and is reported with the third.
        for (size_t m = k + 1; m < all.size(); ++m) {
            const double d = metresApart(k, m);
            if (d <= limit) continue;
            r.fault(stationName(s.station, s.guidance),
                    "lists[" + std::to_string(all[m].list) + "].points[" + std::to_string(all[m].index) + "]",
                    "is " + metres(d) + " from lists[" + std::to_string(all[k].list) + "].points[" +
                        std::to_string(all[k].index) + "]; a station's points lie within " + metres(limit) +
                        " of each other (maxStationSpreadMetres)");
            return;
        }
    }
}

// No two stations on one point: the points go into a grid of cells as wide as the gap, and each
// is compared only with the points of other stations in its own and the neighbouring cells.
// The pairs found are reported in station, list and point order.
void apart(Reader& r, const Course& c) {
    // `flatIndex` counts a station's points straight through its lists, so one number is enough to
    // sort by document order.
    struct At {
        size_t station, list, index, flatIndex;
        const TargetGPS* p;
    };
    std::vector<At> all;
    for (size_t s = 0; s < c.stations.size(); ++s)
        for (size_t a = 0, n = 0; a < c.stations[s].lists.size(); ++a)
            for (size_t i = 0; i < c.stations[s].lists[a].points.size(); ++i, ++n)
                all.push_back({s, a, i, n, &c.stations[s].lists[a].points[i]});
    if (all.size() < 2) return;
    const Flattener flat(*all[0].p);
    // The extra hundredth makes up for the small difference between flat and true distance. Two
    // points nearer than the gap then lie at most one cell apart each way, which the search of
    // neighbouring cells depends on.
    const double cell = c.minPointGapMetres * 1.01;
    std::map<std::pair<long long, long long>, std::vector<size_t>> grid;
    auto cellOf = [&](const Flat& f) {
        // std::floor rounds down below zero as well: -0.5 goes to cell -1, where a bare cast would
        // put it in cell 0 with 0.5.
        return std::pair<long long, long long>{static_cast<long long>(std::floor(f.x / cell)),
                                               static_cast<long long>(std::floor(f.y / cell))};
    };
    for (size_t k = 0; k < all.size(); ++k) grid[cellOf(flat(*all[k].p))].push_back(k);
    struct Close {
        size_t first, second;  // `first` of the earlier station
        double metres;
    };
    std::vector<Close> found;
    // Bounds the report when many points coincide. The count is looked at only between points, so
    // the last one searched may carry the list past 100.
    constexpr size_t kMostReported = 100;
    for (size_t k = 0; k < all.size() && found.size() < kMostReported; ++k) {
        const auto [cx, cy] = cellOf(flat(*all[k].p));
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto it = grid.find({cx + dx, cy + dy});
                if (it == grid.end()) continue;
                for (size_t m : it->second) {
                    // Looking only at later stations finds a pair once, from its earlier station,
                    // and leaves points of one station free to lie close together.
                    if (all[m].station <= all[k].station) continue;
                    const TargetGPS &p = *all[k].p, &q = *all[m].p;
                    const double d = geo::distance(p.targetLat, p.targetLon, q.targetLat, q.targetLon);
                    if (d < c.minPointGapMetres) found.push_back({k, m, d});
                }
            }
    }
    // The grid yields partners cell by cell, so the pairs are put in order: earlier station, later
    // station, then the point within each.
    std::sort(found.begin(), found.end(), [&all](const Close& a, const Close& b) {
        auto key = [&all](const Close& x) {
            return std::tuple(all[x.first].station, all[x.second].station, all[x.first].flatIndex,
                              all[x.second].flatIndex);
        };
        return key(a) < key(b);
    });
    // The fault is filed against the later station and names the earlier one as the place already
    // taken.
    for (const Close& f : found) {
        const At &p = all[f.first], &q = all[f.second];
        const StationCourse &s = c.stations[p.station], &t = c.stations[q.station];
        r.fault(stationName(t.station, t.guidance),
                "lists[" + std::to_string(q.list) + "].points[" + std::to_string(q.index) + "]",
                "is on the same point as " + stationName(s.station, s.guidance) + " lists[" + std::to_string(p.list) +
                    "].points[" + std::to_string(p.index) + "] (" + metres(f.metres) + " apart; minPointGapMetres " +
                    metres(c.minPointGapMetres) + ")");
    }
}

}  // namespace

// The first list naming the course wins, and null means none does. The pointer refers into this
// station, so it lasts only while `lists` is left unchanged.
const CourseList* StationCourse::listFor(int course) const {
    for (const CourseList& l : lists)
        for (int c : l.courses)
            if (c == course) return &l;
    return nullptr;
}

// An exact match on the class name, null when there is none. As with listFor, the pointer lives no
// longer than the course it came from.
const StationCourse* Course::station(std::string_view guidance) const {
    for (const StationCourse& s : stations)
        if (s.guidance == guidance) return &s;
    return nullptr;
}

bool Course::read(const nlohmann::json& doc, const std::string& file, Course& out, std::vector<std::string>& problems,
                  const std::string& contentDir) {
    // The list may already hold problems from elsewhere, so success means that it has not grown,
    // not that it is empty.
    const size_t before = problems.size();
    Reader r{file, problems};
    // Clears whatever the caller passed in. After a false return `out` may hold the parts that
    // could be read, so it should be used only on true.
    out = Course{};
    if (!doc.is_object()) {
        problems.push_back(file + ": a course file must hold a JSON object");
        return false;
    }
    unknownKeys(r, doc, "course",
                {"comment", "maxStationSpreadMetres", "minPointGapMetres", "stations", "missions", "boundary", "map",
                 "guidanceMap"});
    // The results can be ignored here, because a refused limit has added its fault and the size
    // test further down sees it.
    r.limit(doc, "maxStationSpreadMetres", out.maxStationSpreadMetres);
    r.limit(doc, "minPointGapMetres", out.minPointGapMetres);

    // Stations: one entry per guidance class, in course order.
    auto st = doc.find("stations");
    if (st == doc.end() || !st->is_array()) {
        r.fault("course", "stations", "must be a list of the " + std::to_string(kStations) + " stations");
    } else {
        // A wrong count is a fault of its own, yet the stations that are there are still read. The
        // loop's second bound keeps `i` within the game's table, however many the document lists.
        if (st->size() != static_cast<size_t>(kStations))
            r.fault("course", "stations",
                    "lists " + std::to_string(st->size()) + " stations, the game has " + std::to_string(kStations));
        for (size_t i = 0; i < st->size() && i < static_cast<size_t>(kStations); ++i) {
            const nlohmann::json& s = (*st)[i];
            const StationGpsMember& member = kStationGps[i];
            StationCourse sc;
            sc.station = static_cast<int>(i) + 1;
            // The name comes from the game's table and not from the document, so messages and
            // later lookups use the right class even where the document's entry is wrong.
            sc.guidance = member.className;
            const std::string object = stationName(sc.station, sc.guidance);
            if (!s.is_object()) {
                r.fault(object, "stations[" + std::to_string(i) + "]", "must be an object");
                continue;
            }
            unknownKeys(r, s, object, {"station", "animal", "guidance", "lists", "comment"});
            if (!holds(s, "station", sc.station))
                r.fault(object, "station",
                        "must be " + std::to_string(sc.station) + " (stations are listed in course order)");
            if (!holds(s, "guidance", sc.guidance))
                r.fault(object, "guidance", std::string("must be \"") + member.className + "\"");
            if (!s.contains("animal") || !s["animal"].is_string() || s["animal"].get<std::string>().empty()) {
                r.fault(object, "animal", "must name the station's animal (its sign and the course check show it)");
            } else {
                sc.animal = s["animal"].get<std::string>();
                // Only stations already taken in are compared, so a shared animal is reported at
                // the later one. The match is on exact text, capitals included.
                for (const StationCourse& earlier : out.stations)
                    if (earlier.animal == sc.animal)
                        r.fault(object, "animal",
                                "\"" + sc.animal + "\" is the animal of " +
                                    stationName(earlier.station, earlier.guidance) +
                                    " too: each station's sign names its own");
            }
            auto lists = s.find("lists");
            if (lists == s.end() || !lists->is_array() || lists->empty()) {
                r.fault(object, "lists", "must be a list of {\"courses\": [...], \"points\": [[lat, lon], ...]}");
                // Kept without lists so that its animal still counts when later stations are
                // compared.
                out.stations.push_back(std::move(sc));
                continue;
            }
            // Indexed by course number, so slot 0 stays unused.
            int served[kCourses + 1] = {};
            for (size_t k = 0; k < lists->size(); ++k) {
                const std::string at = "lists[" + std::to_string(k) + "]";
                const nlohmann::json& l = (*lists)[k];
                CourseList cl;
                unknownKeys(r, l, object, {"courses", "points"}, at + ".");
                if (!l.is_object() || !l.contains("courses") || !l["courses"].is_array() || l["courses"].empty()) {
                    r.fault(object, at + ".courses", "must list the courses (1 ... 3) this list serves");
                } else {
                    for (size_t c = 0; c < l["courses"].size(); ++c) {
                        const nlohmann::json& v = l["courses"][c];
                        const std::string f = at + ".courses[" + std::to_string(c) + "]";
                        if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > kCourses) {
                            r.fault(object, f, "must be a course number 1 ... 3");
                            continue;
                        }
                        const int course = v.get<int>();
                        // Reads the count and then raises it: the first list to name a course sees
                        // 0, the next sees 1 and is reported. Naming a course twice in one list is
                        // caught the same way.
                        if (served[course]++)
                            r.fault(object, f, "course " + std::to_string(course) + " has a list already");
                        cl.courses.push_back(course);
                    }
                }
                if (!l.is_object() || !l.contains("points") || !l["points"].is_array() || l["points"].empty()) {
                    r.fault(object, at + ".points", "must be a list of at least one [lat, lon]");
                } else if (l["points"].size() > kMaxPointsPerList) {
                    r.fault(object, at + ".points",
                            "holds " + std::to_string(l["points"].size()) + " points, more than the " +
                                std::to_string(kMaxPointsPerList) + " a list may hold");
                } else {
                    for (size_t p = 0; p < l["points"].size(); ++p) {
                        const nlohmann::json& v = l["points"][p];
                        const std::string f = at + ".points[" + std::to_string(p) + "]";
                        TargetGPS t;
                        if (!v.is_array() || v.size() != 2) {
                            r.fault(object, f, "must be [lat, lon]");
                            continue;
                        }
                        // A refused point is left out, which shifts those after it. The later
                        // checks name points by their index in `cl.points`, and that agrees with
                        // the document only because they run after a pass without faults.
                        if (r.point(v[0], v[1], object, f, "[0]", "[1]", t)) cl.points.push_back(t);
                    }
                }
                sc.lists.push_back(std::move(cl));
            }
            // Lists serving [1] and [3] leave course 2 at zero, and it is named here.
            for (int c = 1; c <= kCourses; ++c)
                if (!served[c]) r.fault(object, "lists", "no list serves course " + std::to_string(c));
            out.stations.push_back(std::move(sc));
        }
    }

    // Missions: one spot each, in order.
    auto ms = doc.find("missions");
    if (ms == doc.end() || !ms->is_array()) {
        r.fault("course", "missions", "must be a list of the " + std::to_string(kMissions) + " mission spots");
    } else {
        if (ms->size() != static_cast<size_t>(kMissions))
            r.fault("course", "missions",
                    "lists " + std::to_string(ms->size()) + " missions, the game has " + std::to_string(kMissions));
        for (size_t i = 0; i < ms->size() && i < static_cast<size_t>(kMissions); ++i) {
            const nlohmann::json& m = (*ms)[i];
            const std::string object = "mission " + std::to_string(i + 1);
            TargetGPS t;
            if (!m.is_object()) {
                r.fault(object, "missions[" + std::to_string(i) + "]", "must be {\"mission\", \"lat\", \"lon\"}");
            } else {
                unknownKeys(r, m, object, {"mission", "lat", "lon"});
                if (!holds(m, "mission", static_cast<int>(i) + 1))
                    r.fault(object, "mission", "must be " + std::to_string(i + 1) + " (missions are listed in order)");
                r.point(member(m, "lat"), member(m, "lon"), object, "", "lat", "lon", t);
            }
            // Added even when the entry was refused, so a mission's place in the vector stays its
            // number less one.
            out.missions.push_back(t);
        }
    }

    // The park's boundary: every point must lie inside it.
    auto bd = doc.find("boundary");
    if (bd == doc.end() || !bd->is_array() || bd->size() < 3) {
        r.fault("course", "boundary",
                "must outline the park: at least three [lat, lon] corners (the editor draws it over the park map)");
    } else {
        for (size_t i = 0; i < bd->size(); ++i) {
            const nlohmann::json& v = (*bd)[i];
            const std::string f = "boundary[" + std::to_string(i) + "]";
            TargetGPS t;
            if (!v.is_array() || v.size() != 2)
                r.fault("course", f, "must be [lat, lon]");
            else if (r.point(v[0], v[1], "course", f, "[0]", "[1]", t))
                out.boundary.push_back(t);
        }
    }

    // The park map picture, and the small map on the guidance screens that needs it.
    if (auto m = doc.find("map"); m != doc.end()) readMap(r, *m, contentDir, out.map, out.hasMap);
    // The single = further down is meant: it stores the switch and then tests it, so a map is
    // asked for only when the switch is on. The document is asked, not `hasMap`, so a map that is
    // present but faulty is not also called missing.
    if (auto g = doc.find("guidanceMap"); g != doc.end()) {
        if (!g->is_boolean())
            r.fault("course", "guidanceMap", "must be true or false");
        else if ((out.guidanceMap = g->get<bool>()) && !doc.contains("map"))
            r.fault("course", "map",
                    R"(guidanceMap is on, but no park map picture is set ("map": {"picture", "size", "refs"}))");
    }
    // The gate between form and geometry. Past it, the points are finite and on the globe, indexes
    // match the document, and the boundary has at least three corners.
    if (problems.size() != before) return false;

    // Distances, once every number is sound: in time near linear in the number of points.
    for (const StationCourse& s : out.stations) spread(r, s, out.maxStationSpreadMetres);
    apart(r, out);
    // Comparing each pair is cheap here, as the number of missions is fixed by the game. Missions
    // are measured against each other only, not against station points.
    for (size_t i = 0; i < out.missions.size(); ++i)
        for (size_t j = i + 1; j < out.missions.size(); ++j) {
            const TargetGPS& p = out.missions[i];
            const TargetGPS& q = out.missions[j];
            const double d = geo::distance(p.targetLat, p.targetLon, q.targetLat, q.targetLon);
            if (d < out.minPointGapMetres)
                r.fault("mission " + std::to_string(j + 1), "lat",
                        "is on the same spot as mission " + std::to_string(i + 1) + " (" + metres(d) +
                            " apart; minPointGapMetres " + metres(out.minPointGapMetres) + ")");
        }
    // Inside the park, after the distances.
    auto outside = [&](const TargetGPS& p, const std::string& object, const std::string& field) {
        // Filled by inside() with the distance to the nearest edge, which for a point outside
        // tells how far it has strayed.
        double beyond = 0;
        if (!inside(out.boundary, p, beyond))
            r.fault(object, field, "is outside the park's boundary (" + metres(beyond) + " beyond it)");
    };
    for (const StationCourse& s : out.stations)
        for (size_t a = 0; a < s.lists.size(); ++a)
            for (size_t i = 0; i < s.lists[a].points.size(); ++i)
                outside(s.lists[a].points[i], stationName(s.station, s.guidance),
                        "lists[" + std::to_string(a) + "].points[" + std::to_string(i) + "]");
    for (size_t i = 0; i < out.missions.size(); ++i)
        outside(out.missions[i], "mission " + std::to_string(i + 1), "lat");

    return problems.size() == before;
}

Outcome<Course> Course::of(const ContentLibrary& content) {
    auto doc = content.document(kDocument);
    if (!doc) return doc.fault();
    // Read and checked once per loaded content, then kept with the document: every guidance
    // scene's start asks for it.
    using Kept = Outcome<Course>;
    // The cast does not check the type, so whatever is kept under this document's name must be a
    // `Kept`; change the type here and in keepDerived together. A copy is returned, and a failed
    // read is kept too, so asking again gives the same fault without reading anew.
    if (auto made = content.derived(kDocument)) return *std::static_pointer_cast<const Kept>(made);
    std::vector<std::string> problems;
    Course out;
    // `problems` starts empty and read() returns false only after adding to it, so front() exists.
    // The condition is finished before either branch runs, so `out` is filled by the time it is
    // moved from.
    auto kept = std::make_shared<const Kept>(
        read((*doc)->data, (*doc)->file, out, problems) ? Kept(std::move(out)) : Kept(fault(problems.front())));
    content.keepDerived(kDocument, kept);
    return *kept;
}

void registerCourseCheck(ClassRegistry& r) {
    r.addDataCheck(Course::kDocument, [](const nlohmann::json* doc, const std::string& file, const std::string& dir,
                                         std::vector<std::string>& problems) {
        // A null document is reported here, since read() takes a reference and could not tell.
        if (!doc) {
            problems.push_back(file + ": field 'data': names no course (\"course\": \"course.json\")");
            return;
        }
        // The course itself is thrown away, and so is the result of read(): what counts is what
        // has been added to `problems`. Passing `dir` on lets the map's picture be opened and
        // measured.
        Course c;
        Course::read(*doc, file, c, problems, dir);
    });
}

}  // namespace zt
