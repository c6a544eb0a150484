#pragma once
// Station route guidance: before a station's stage opens, the player walks to it. On its first
// frame the guidance picks a random target point of the chosen course's list; every frame it
// shows the distance and the target's coordinates, eases the compass needle towards the target
// and, within the proximity radius, shows the search button and raises the alarm and vibration
// every `resetTime` seconds of continued presence.
//
// One implementation, `StationGps`; the seven station classes are thin members that differ only
// in their entries of `kStationGps` (`OffGps`, field order). The target
// lists are the park's course (content/course.json, location/course.h), read at start.
#include <array>
#include <string>
#include <vector>

#include "location/gps_calc.h"
#include "platform/engine/engine.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"

namespace zt {

struct StationGpsMember {
    const char* className;
    int station;           // 1 ... 7, in course order
    bool hasOffGps;        // RabbitGps has none
    bool latLonAfterCalc;  // PandaGps declares lat and lon directly after gpsCalc
};

// Station 1 ... 7: RabbitGps, PandaGps, ElephantGps, TigerGps, GorillaGps, GiraffeGps, AligatorGps.
extern const std::array<StationGpsMember, 7> kStationGps;
const StationGpsMember* findStationGps(std::string_view className);

class StationGps : public Behaviour {
public:
    // It walks the player to a spot and sounds the alarm there: the screen stays awake.
    bool keepsScreenAwake() const override { return true; }
    Ref<Text> meterText;
    Ref<SceneObject> compass;
    Ref<SceneObject> serachBtn;
    Ref<SceneObject> serachText;
    Ref<AudioSource> alarm;
    float playTime = 0;
    float resetTime = 0;
    Ref<Text> lat;
    Ref<Text> lon;

    // The needle closes this share of the remaining turn per second.
    static constexpr float kNeedleRate = 2.0f;
    static constexpr const char* kMetres = " 미터";
    // The searching text's line while location is off or has failed (the status line says why).
    static constexpr const char* kNoLocation = "위치를 켜면 다시 안내해 드릴게요.";

    void start() override;
    void update() override { UpdateGps(); }
    void UpdateGps();
    void OffGps();
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<StationGps>& c);

    const StationGpsMember& member() const { return member_; }
    TargetGPS target() const { return {targetLat, targetLon}; }
    // A fresh copy of target list n (1 ... 3, the one course flag numN picks; the file's course
    // Course::courseOfList(n)) of the course read at start: each read of a list property builds
    // a new one.
    std::vector<TargetGPS> targetList(int list) const;

protected:
    explicit StationGps(const StationGpsMember& member) : member_(member) {}

private:
    float AngleFromCoordinate(float lat1, float long1, float lat2, float long2) const {
        return geo::AngleFromCoordinate(lat1, long1, lat2, long2);
    }
    const StationGpsMember& member_;
    std::vector<TargetGPS> lists_[3];  // target list 1, 2, 3, from the content's course
    Ref<GpsCalc> gpsCalc;
    double targetLat = 0;
    double targetLon = 0;
    Ref<Text> searchLine_;  // the searching text's own text, and the scene's words in it
    std::string searching_;
};

class RabbitGps : public StationGps {
public:
    RabbitGps() : StationGps(kStationGps[0]) {}
    std::vector<TargetGPS> TargetList1() const { return targetList(1); }
    std::vector<TargetGPS> TargetList2() const { return targetList(2); }
    std::vector<TargetGPS> TargetList3() const { return targetList(3); }
};

class PandaGps : public StationGps {
public:
    PandaGps() : StationGps(kStationGps[1]) {}
    std::vector<TargetGPS> TargetList1() const { return targetList(1); }
    std::vector<TargetGPS> TargetList2() const { return targetList(2); }
    std::vector<TargetGPS> TargetList3() const { return targetList(3); }
};

class ElephantGps : public StationGps {
public:
    ElephantGps() : StationGps(kStationGps[2]) {}
    std::vector<TargetGPS> targetList1() const { return targetList(1); }
    std::vector<TargetGPS> targetList2() const { return targetList(2); }
    std::vector<TargetGPS> targetList3() const { return targetList(3); }
};

class TigerGps : public StationGps {
public:
    TigerGps() : StationGps(kStationGps[3]) {}
    std::vector<TargetGPS> targetList1() const { return targetList(1); }
    std::vector<TargetGPS> targetList2() const { return targetList(2); }
    std::vector<TargetGPS> targetList3() const { return targetList(3); }
};

class GorillaGps : public StationGps {
public:
    GorillaGps() : StationGps(kStationGps[4]) {}
    std::vector<TargetGPS> targetList1() const { return targetList(1); }
    std::vector<TargetGPS> targetList2() const { return targetList(2); }
    std::vector<TargetGPS> targetList3() const { return targetList(3); }
};

class GiraffeGps : public StationGps {
public:
    GiraffeGps() : StationGps(kStationGps[5]) {}
    std::vector<TargetGPS> targetList1() const { return targetList(1); }
    std::vector<TargetGPS> targetList2() const { return targetList(2); }
    std::vector<TargetGPS> targetList3() const { return targetList(3); }
};

class AligatorGps : public StationGps {
public:
    AligatorGps() : StationGps(kStationGps[6]) {}
    std::vector<TargetGPS> targetList1() const { return targetList(1); }
    std::vector<TargetGPS> targetList2() const { return targetList(2); }
    std::vector<TargetGPS> targetList3() const { return targetList(3); }
};

}  // namespace zt
