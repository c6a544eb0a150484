#include "location/picture_mapping.h"

#include <cmath>

namespace zt {
namespace {

// Metres per degree of latitude on a sphere of the Earth's mean radius; over a park the flat
// frame is good to well under a metre.
constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;

}  // namespace

bool PictureMapping::between(const MapReference& a, const MapReference& b, PictureMapping& out) {
    PictureMapping m;
    m.a_ = a;
    m.cosLat_ = std::cos(a.lat * 3.14159265358979323846 / 180.0);
    // Ground offset of b from a, east and south (so that it turns the way picture y grows).
    const double ge = (b.lon - a.lon) * kMetresPerDegree * m.cosLat_, gs = (a.lat - b.lat) * kMetresPerDegree;
    const double px = b.x - a.x, py = b.y - a.y;
    const double pl = px * px + py * py;
    if (!(pl > 0) || !(ge * ge + gs * gs > 0) || !(m.cosLat_ > 0)) return false;
    // ground = (re + i im) * picture, both as complex numbers.
    m.re_ = (ge * px + gs * py) / pl;
    m.im_ = (gs * px - ge * py) / pl;
    if (!std::isfinite(m.re_) || !std::isfinite(m.im_)) return false;
    out = m;
    return true;
}

PicturePoint PictureMapping::toPicture(double lat, double lon) const {
    const double ge = (lon - a_.lon) * kMetresPerDegree * cosLat_, gs = (a_.lat - lat) * kMetresPerDegree;
    const double d = re_ * re_ + im_ * im_;
    // picture = ground / (re + i im)
    return {a_.x + (ge * re_ + gs * im_) / d, a_.y + (gs * re_ - ge * im_) / d};
}

void PictureMapping::toGlobe(double x, double y, double& lat, double& lon) const {
    const double px = x - a_.x, py = y - a_.y;
    const double ge = re_ * px - im_ * py, gs = im_ * px + re_ * py;
    lat = a_.lat - gs / kMetresPerDegree;
    lon = a_.lon + ge / (kMetresPerDegree * cosLat_);
}

double PictureMapping::metresPerPixel() const { return std::hypot(re_, im_); }

}  // namespace zt
