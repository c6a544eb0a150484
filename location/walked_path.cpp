#include "location/walked_path.h"

#include "location/geodesy.h"

namespace zt {

void WalkedPath::add(double lat, double lon) {
    if (points_.capacity() < kMost + 1) points_.reserve(kMost + 1);
    if (!points_.empty() && geo::distance(points_.back().targetLat, points_.back().targetLon, lat, lon) < step_) return;
    points_.push_back({lat, lon});
    if (points_.size() <= kMost) return;
    // Full: keep every second point (the first included) and the newest, at twice the step.
    size_t kept = 0;
    for (size_t i = 0; i < points_.size(); i += 2) points_[kept++] = points_[i];
    if (points_.size() % 2 == 0) points_[kept++] = points_.back();
    points_.resize(kept);
    step_ *= 2;
}

void WalkedPath::clear() {
    points_.clear();
    step_ = kFirstStep;
}

}  // namespace zt
