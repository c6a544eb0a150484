#pragma once
// The path walked this visit, for the guidance's small map: the fixes, kept a step apart, in a
// bounded store. When it is full every second point goes and the step doubles, so a long walk
// keeps its whole shape at a coarser grain and the memory never grows past kMost points.
#include <cstddef>
#include <vector>

#include "location/gps_calc.h"

namespace zt {

class WalkedPath {
public:
    static constexpr size_t kMost = 96;
    static constexpr double kFirstStep = 4;  // metres between two kept points, at first

    // A fix; kept when it lies a step or more from the last one kept.
    void add(double lat, double lon);
    const std::vector<TargetGPS>& points() const { return points_; }
    double step() const { return step_; }
    void clear();

private:
    std::vector<TargetGPS> points_;
    double step_ = kFirstStep;
};

}  // namespace zt
