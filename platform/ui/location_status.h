#pragma once
// The guidance's status line: a small text telling the player, in Korean, what is wrong with the
// position or the direction the screen shows, each frame from the devices' own state:
//   location refused (and how to allow it), the location service failing, waiting for the first
//   fix, poor accuracy (the accuracy the phone reported), no compass, no internet.
// While there is no usable position the objects in `whileNoPosition` (the distance) are hidden;
// while the needle cannot point (no position, or no compass) it is hidden and `needleNote` is
// shown in its place. The line's object is hidden when there is nothing to say.
//
// Put it after the guidance behaviour in the scene: it reads the same frame's state and only
// hides what the guidance does not show or hide itself.
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/reflect.h"

namespace zt {

class Text;

class LocationStatusLine : public Behaviour {
public:
    static constexpr const char* kTypeName = "LocationStatusLine";
    Ref<Text> line;
    std::vector<Ref<SceneObject>> whileNoPosition;
    Ref<SceneObject> needle;      // hidden while it cannot point (no position, or no compass)
    Ref<SceneObject> needleNote;  // shown instead; its first text says why
    float poorAccuracy = 20;      // metres: a reported accuracy worse than this is told
    bool needsCompass = true;     // a screen without a needle does not mention the compass

    // What the line says now (also the text it shows), and whether the position can be used.
    std::string status() const;
    bool hasPosition() const;
    bool needleCanPoint() const;

    void update() override;
    Outcome<> checkContent() const override;
    static void describe(ClassInfo<LocationStatusLine>& c);

    static constexpr const char* kRefused =
        "위치 권한이 꺼져 있어요. 주소창의 자물쇠(사이트 설정)에서 위치를 허용한 뒤 새로고침해 주세요.";
    static constexpr const char* kFailed = "위치를 찾을 수 없어요. 휴대폰의 위치(GPS)가 켜져 있는지 확인해 주세요.";
    static constexpr const char* kWaiting = "현재 위치를 찾는 중이에요. 잠시만 기다려 주세요…";
    static constexpr const char* kPoor =
        "위치가 정확하지 않아요 (오차 약 %d m). 하늘이 트인 곳에서 잠시 기다려 주세요.";
    static constexpr const char* kNoCompass = "이 기기에는 나침반이 없어 화살표가 방향을 가리킬 수 없어요.";
    static constexpr const char* kOffline = "인터넷에 연결되어 있지 않아요. 위치 안내는 계속할 수 있어요.";
    static constexpr const char* kNeedleNoCompass = "나침반이 없어 방향을 가리킬 수 없어요";
    static constexpr const char* kNeedleNoPosition = "위치를 알 수 없어 방향을 가리킬 수 없어요";

private:
    void compose(std::string& out) const;
    std::string scratch_;
};

}  // namespace zt
