#pragma once
// Where a park map picture lies on the ground: two reference points, each a picture pixel and
// the place it shows, fix a similarity (scale, turn, shift) between the picture's pixels
// (x right, y down) and a flat north-up frame in metres around the first point. The desk's
// course editor places its picture with it (through the web host's bridge) and the guidance's
// small map draws with it: one placement for both.
namespace zt {

struct MapReference {
    double x = 0, y = 0;      // picture pixels
    double lat = 0, lon = 0;  // degrees
};

struct PicturePoint {
    double x = 0, y = 0;
};

class PictureMapping {
public:
    // False when the two points are one on the picture or one on the ground.
    static bool between(const MapReference& a, const MapReference& b, PictureMapping& out);

    PicturePoint toPicture(double lat, double lon) const;
    void toGlobe(double x, double y, double& lat, double& lon) const;
    // Ground metres one picture pixel spans.
    double metresPerPixel() const;

private:
    MapReference a_;
    double cosLat_ = 1;
    double re_ = 1, im_ = 0;  // metres per pixel as a complex ratio (scale and turn)
};

}  // namespace zt
