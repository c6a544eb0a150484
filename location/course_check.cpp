/*
 * Replays a recorded walk against a course's points and words the result as a text report in
 * English or Korean. checkWalk lays out the points first, feeds the fixes in recorded order
 * through one filter, ties the sign marks to points and then sums up the misses, which depend on
 * the arrivals found before. courseCheckReport works from the finished CourseCheck alone, so that
 * result carries copies of the fixes and marks its points refer to by index. The small helpers
 * handle wording, column widths and number formats.
 */
#include "location/course_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "location/geodesy.h"

namespace zt {
namespace {

// Negative means the time is unknown and gives "-". Rounding to whole seconds comes before the
// split, so 59.6 gives "+1:00" and not "+0:60". Minutes run on past the hour: 3725 gives "+62:05".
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
        // The lead byte tells how many bytes the UTF-8 character takes, so the loop steps over
        // whole characters: "번" is three bytes and two columns, "·" is two bytes and one column.
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        cols += len == 3 && c >= 0xEA && c <= 0xED ? 2 : 1;  // U+A000 ... U+DFFF: Hangul syllables
        i += len;
    }
    // The comparison keeps the unsigned subtraction from wrapping round. Text wider than the
    // column stays whole and pushes the rest of its row to the right.
    const std::string fill(cols < width ? width - cols : 0, ' ');
    return right ? fill + text : text + fill;
}

// The number of decimals is chosen before rounding: 8.25 keeps one decimal, 340.4 gives "340 m",
// and 99.96 prints as "100.0 m".
std::string metres(double m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, m < 100 ? "%.1f m" : "%.0f m", m);
    return buf;
}

// The texts of the report, in English and in Korean.
struct Words {
    // This text and `dropped` are used as printf formats, so in both languages their placeholders
    // must agree in type and order with the arguments courseCheckReport passes.
    const char* fixes;  // "%zu fixes"
    const char* over;
    const char* radius;
    const char* dropped;  // "%zu dropped by the fix filter (...%s...%s)"
    const char *point, *closest, *at, *arrives, *accuracy, *never, *fromFar;
    const char *neverHead, *farHead, *marksHead, *none, *closestWord, *accuracyWord, *markFrom;
    const char *visitorsHead, *allReached;
};
// Filled by position, and every field is a plain string, so the compiler will not notice two
// swapped entries. A new field in Words needs its text at the same place in both tables.
constexpr Words kEnglish{
    "%zu fixes",
    " over ",
    "arrival radius",
    "the game's fix filter dropped %zu (accuracy worse than %s, or a jump faster than %.0f m/s not yet confirmed)",
    "point",
    "closest",
    "at",
    "arrives",
    "accuracy",
    "never",
    "  (from far away)",
    "never reached",
    "reached only from far away, the arriving fix less accurate than the radius",
    "sign marks",
    " none",
    "closest",
    "accuracy",
    "from",
    "what it means for visitors:",
    "  every point was reached: every visitor of the courses checked can arrive"};
constexpr Words kKorean{
    "위치 %zu개",
    " · ",
    "도착 반경",
    "게임의 위치 필터가 %zu개를 버렸습니다 (정확도가 %s보다 나쁘거나, 아직 확인되지 않은 %.0f m/s보다 빠른 이동)",
    "지점",
    "가장 가까이",
    "시각",
    "도착",
    "정확도",
    "못 함",
    "  (멀리서)",
    "한 번도 도착하지 못한 지점",
    "멀리서만 도착한 지점 (도착한 위치의 정확도가 반경보다 나쁨)",
    "표지판 표시",
    " 없음",
    "가장 가까이",
    "정확도",
    "에서",
    "관람객에게는:",
    "  모든 지점에 도착했습니다: 확인한 코스의 관람객은 모두 도착할 수 있습니다"};

// {1, 3} with "+" gives "1+3"; an empty list gives an empty string.
std::string joined(const std::vector<int>& courses, const char* between) {
    std::string out;
    for (int n : courses) out += (out.empty() ? "" : between) + std::to_string(n);
    return out;
}

// A nonzero mission number decides the wording, so station, mission, courses and index must be set
// before the call. The index counts from zero and is shown from one: index 1 prints as "#2".
std::string pointLabel(const PointCheck& p, ReportLanguage lang) {
    const bool ko = lang == ReportLanguage::Korean;
    if (p.mission) return (ko ? "미션 " : "mission ") + std::to_string(p.mission);
    if (ko)
        return std::to_string(p.station) + "번 " + p.animal + " " + joined(p.courses, "·") + "코스 #" +
               std::to_string(p.index + 1);
    return "station " + std::to_string(p.station) + " (" + p.animal + ") course " + joined(p.courses, "+") + " #" +
           std::to_string(p.index + 1);
}

// "about half", "all", "about 30%": the share of a course's visitors a list's misses leave out
// (in Korean with its particle: "절반쯤은", "약 30%는").
std::string share(size_t never, size_t points, ReportLanguage lang) {
    const bool ko = lang == ReportLanguage::Korean;
    // Settles the all-missed case before the division, which also keeps zero points from dividing
    // by zero. The Korean word means "nobody" and relies on the negative verb missLine puts after
    // it.
    if (never >= points) return ko ? "아무도" : "all";
    const double f = static_cast<double>(never) / static_cast<double>(points);
    struct Word {
        double at;
        const char *en, *ko;
    };
    static const Word words[] = {{1 / 4.0, "about a quarter", "4분의 1쯤은"},
                                 {1 / 3.0, "about a third", "3분의 1쯤은"},
                                 {1 / 2.0, "about half", "절반쯤은"},
                                 {2 / 3.0, "about two thirds", "3분의 2쯤은"},
                                 {3 / 4.0, "about three quarters", "4분의 3쯤은"}};
    // The fractions lie more than 0.06 apart, so at most one matches and their order does not
    // matter. 4 of 15 is 0.267, "about a quarter"; 2 of 7 is 0.286, too far from both a quarter
    // and a third, and becomes "about 29%".
    for (const Word& w : words)
        if (std::fabs(f - w.at) < 0.03) return ko ? w.ko : w.en;
    char buf[32];
    std::snprintf(buf, sizeof buf, ko ? "약 %.0f%%는" : "about %.0f%%", f * 100);
    return buf;
}

std::string missLine(const Miss& m, ReportLanguage lang) {
    const bool ko = lang == ReportLanguage::Korean;
    if (m.mission) {
        if (ko)
            return "  미션 " + std::to_string(m.mission) +
                   " 장소에 한 번도 도착하지 못했습니다: 미션 모드 관람객은 이곳에 도착할 수 없습니다";
        return "  mission " + std::to_string(m.mission) +
               "'s spot is never reached: no Mission Mode player could arrive there";
    }
    const std::string n = std::to_string(m.never), of = std::to_string(m.points), who = share(m.never, m.points, lang);
    if (ko) {
        const std::string courses = joined(m.courses, "·") + "코스";
        // The particle after "관람객" changes with the share: "관람객은 아무도" when the whole list was
        // missed, "관람객의 절반쯤은" when part of it was.
        return "  " + std::to_string(m.station) + "번 " + m.animal + ", " + courses + ": 지점 " + of + "곳 중 " + n +
               "곳에 한 번도 도착하지 못했습니다: " + courses + (m.never >= m.points ? " 관람객은 " : " 관람객의 ") +
               who + " 도착할 수 없습니다 (게임은 지점 하나를 무작위로 고릅니다)";
    }
    // One course reads "course 1's visitors", several read "the visitors of courses 1 and 3".
    const bool one = m.courses.size() == 1;
    const std::string courses = one ? "course " + joined(m.courses, "") : "courses " + joined(m.courses, " and ");
    return "  " + n + " of " + of + " " + m.animal + " points (station " + std::to_string(m.station) + ", " + courses +
           ") " + (m.never == 1 ? "is" : "are") + " never reached: " + who + " of " +
           (one ? courses + "'s visitors" : "the visitors of " + courses) +
           " could not arrive (the game aims each at one of the points, at random)";
}

}  // namespace

CourseCheck checkWalk(const Course& course, const Walk& walk, double radius, int onlyCourse,
                      FixFilterSettings filterSettings) {
    CourseCheck c;
    c.radius = radius;
    c.filter = filterSettings;
    c.fixes = walk.fixes;
    c.marks = walk.marks;
    for (const StationCourse& s : course.stations) {
        for (size_t li = 0; li < s.lists.size(); ++li) {
            const CourseList& l = s.lists[li];
            // A list that also serves other courses is kept whole, and its label still names them
            // all. Zero for `onlyCourse` switches the test off.
            if (onlyCourse && std::find(l.courses.begin(), l.courses.end(), onlyCourse) == l.courses.end()) continue;
            for (size_t i = 0; i < l.points.size(); ++i) {
                PointCheck p;
                p.station = s.station;
                p.animal = s.animal;
                p.courses = l.courses;
                p.list = li;
                p.index = i;
                p.point = l.points[i];
                p.label = pointLabel(p, ReportLanguage::English);
                c.points.push_back(std::move(p));
            }
        }
    }
    for (size_t m = 0; m < course.missions.size(); ++m) {
        PointCheck p;
        p.mission = static_cast<int>(m) + 1;
        p.point = course.missions[m];
        p.label = pointLabel(p, ReportLanguage::English);
        c.points.push_back(std::move(p));
    }
    // Any finite distance beats infinity, so a value still infinite after the replay marks a point
    // that was never measured; the report tests for that.
    for (PointCheck& p : c.points) p.closest = INFINITY;

    // The walk as the game sees it: each fix offered to its filter; a fix the filter takes moves
    // the estimate, which the game holds in the location service's single precision. A track
    // without times is taken as a fix a second.
    FixFilter filter(filterSettings);
    for (size_t i = 0; i < walk.fixes.size(); ++i) {
        const WalkFix& f = walk.fixes[i];
        // An unstated accuracy goes to the filter as 0, while the copy in the result keeps its
        // negative value and the report can still show it as unknown.
        const RawFix raw{f.lat, f.lon, f.accuracy < 0 ? 0 : f.accuracy,
                         f.seconds >= 0 ? f.seconds : static_cast<double>(i)};
        // The filter carries its state from fix to fix, so the fixes must be offered once each and
        // in order, and its estimate read after this call.
        const FixFilter::Verdict v = filter.offer(raw);
        if (v != FixFilter::Verdict::Accepted && v != FixFilter::Verdict::Smoothed &&
            v != FixFilter::Verdict::Confirmed) {
            ++c.dropped;
            continue;
        }
        // Single precision is coarse enough to matter near the radius: at longitude 129
        // neighbouring floats are about 0.000015 degrees apart, some 1.4 m on the ground at
        // latitude 35.
        const double lat = static_cast<float>(filter.latitude()), lon = static_cast<float>(filter.longitude());
        for (PointCheck& p : c.points) {
            // Target first, device second, as the guidance measures.
            const double d = geo::distance(p.point.targetLat, p.point.targetLon, lat, lon);
            // The strict comparison keeps the earliest fix when two come equally close. The index
            // counts all recorded fixes, dropped ones included.
            if (d < p.closest) p.closest = d, p.closestFix = i;
            // The first arrival stands even if a more accurate fix follows. With a radius of 10,
            // an arriving fix of accuracy 25 counts as from far away; an unstated accuracy is
            // negative and never does.
            if (!p.arrivalFix && d <= radius) p.arrivalFix = i, p.arrivalAccuracy = f.accuracy;
        }
    }

    // Each sign mark beside the course point nearest to it.
    for (size_t k = 0; k < walk.marks.size() && !c.points.empty(); ++k) {
        const SignMark& m = walk.marks[k];
        // This pointer stays valid because no point is added to the vector after the course has
        // been laid out.
        PointCheck* best = &c.points.front();
        double bestD = INFINITY;
        for (PointCheck& p : c.points) {
            // Measured from the mark's own recorded position, not from the filter's estimate.
            const double d = geo::distance(p.point.targetLat, p.point.targetLon, m.lat, m.lon);
            if (d < bestD) bestD = d, best = &p;
        }
        best->marks.push_back({k, bestD});
    }

    // Misses, list by list (the points of one list are together, in order; a mission is a list
    // of its own).
    for (size_t i = 0; i < c.points.size();) {
        const PointCheck& first = c.points[i];
        Miss m;
        m.station = first.station;
        m.mission = first.mission;
        m.animal = first.animal;
        m.courses = first.courses;
        size_t j = i;
        // Starts at the group's own first point, so the outer loop always moves on. Missions share
        // station 0 and list 0, and the mission number alone keeps them apart.
        for (; j < c.points.size() && c.points[j].station == first.station && c.points[j].mission == first.mission &&
               c.points[j].list == first.list;
             ++j) {
            m.points++;
            m.never += c.points[j].reached() ? 0 : 1;
        }
        // A list of four points with one unreached gives never 1 of 4; a fully reached list leaves
        // no entry.
        if (m.never) c.misses.push_back(std::move(m));
        i = j;
    }
    return c;
}

std::string courseCheckReport(const CourseCheck& c, const std::string& traceName, ReportLanguage lang) {
    const Words& w = lang == ReportLanguage::Korean ? kKorean : kEnglish;
    std::string out;
    char line[512];
    // The last fix's time stands for the length of the walk. Without fixes or times it is
    // negative, and the heading leaves the duration out.
    const double span = c.fixes.empty() ? -1 : c.fixes.back().seconds;
    char count[64];
    std::snprintf(count, sizeof count, w.fixes, c.fixes.size());
    std::snprintf(line, sizeof line, "course-check: %s: %s%s%s, %s %s\n", traceName.c_str(), count,
                  span >= 0 ? w.over : "", span >= 0 ? clock(span).substr(1).c_str() : "", w.radius,
                  metres(c.radius).c_str());
    out += line;
    if (c.dropped) {
        std::snprintf(line, sizeof line, w.dropped, c.dropped, metres(c.filter.maxAccuracy).c_str(), c.filter.maxSpeed);
        out += std::string(line) + "\n";
    }
    out += "\n";
    // The heading and the point rows share these widths, so the columns line up. Inside, `c` is
    // the third cell, not the check.
    auto row = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                  const std::string& e) {
        return pad(a, 34) + pad(b, 12, true) + pad(c, 9, true) + pad(d, 10, true) + pad(e, 10, true);
    };
    auto markText = [&](const MarkNear& m) {
        const SignMark& s = c.marks[m.mark];
        std::string name = s.name.empty() ? "#" + std::to_string(m.mark + 1) : s.name;
        if (s.seconds >= 0) name += " (" + clock(s.seconds) + ")";
        return name + ": " + metres(m.metres);
    };
    auto label = [&](const PointCheck& p) { return pointLabel(p, lang); };
    out += row(w.point, w.closest, w.at, w.arrives, w.accuracy) + "\n";
    std::vector<const PointCheck*> never, far;
    int group = -1;
    for (const PointCheck& p : c.points) {
        // Missions have station 0 and share the group 100, apart from the stations' numbers, so
        // they form one block. The starting -1 matches no group, which puts a blank line before
        // the first block too.
        const int g = p.station ? p.station : 100;
        if (g != group) out += "\n", group = g;
        std::string closest = "-", at = "-", arrives = w.never, acc = "-";
        // closestFix is 0 until something was measured, so it may be used as an index only when
        // the distance is finite; the walk may have no fixes at all.
        if (std::isfinite(p.closest)) {
            const WalkFix& cf = c.fixes[p.closestFix];
            closest = metres(p.closest);
            at = cf.seconds >= 0 ? clock(cf.seconds) : "fix " + std::to_string(p.closestFix + 1);
        }
        if (p.arrivalFix) {
            const WalkFix& af = c.fixes[*p.arrivalFix];
            // Without times the fix's place in the track stands in, counted from one.
            arrives = af.seconds >= 0 ? clock(af.seconds) : "fix " + std::to_string(*p.arrivalFix + 1);
            if (af.accuracy >= 0) acc = metres(af.accuracy);
        }
        std::string marks;
        for (const MarkNear& m : p.marks) marks += "  [" + markText(m) + "]";
        out += row(label(p), closest, at, arrives, acc) + (p.reachedFromFar(c.radius) ? w.fromFar : "") + marks + "\n";
        // A point lands in at most one of the two lists, since reachedFromFar requires an arrival.
        if (!p.reached()) never.push_back(&p);
        if (p.reachedFromFar(c.radius)) far.push_back(&p);
    }
    out += std::string("\n") + w.neverHead + " (" + std::to_string(never.size()) + "):";
    for (const PointCheck* p : never)
        out += "\n  " + label(*p) + ", " + w.closestWord + " " + (std::isfinite(p->closest) ? metres(p->closest) : "-");
    if (never.empty()) out += w.none;
    out += std::string("\n") + w.farHead + " (" + std::to_string(far.size()) + "):";
    for (const PointCheck* p : far)
        out += "\n  " + label(*p) + ", " + w.accuracyWord + " " + metres(p->arrivalAccuracy);
    if (far.empty()) out += w.none;
    if (!c.marks.empty()) {
        // The marks come out in the order of the points they belong to, not in the order they were
        // recorded.
        out += std::string("\n") + w.marksHead + " (" + std::to_string(c.marks.size()) + "):";
        for (const PointCheck& p : c.points)
            for (const MarkNear& m : p.marks)
                out += "\n  " + markText(m) +
                       (lang == ReportLanguage::Korean ? " · " + label(p) + w.markFrom : " from " + label(p));
    }
    out += std::string("\n\n") + w.visitorsHead;
    if (c.misses.empty()) out += std::string("\n") + w.allReached;
    for (const Miss& m : c.misses) out += "\n" + missLine(m, lang);
    out += "\n";
    return out;
}

}  // namespace zt
