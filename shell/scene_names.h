#pragma once
// Scenes the game's code loads by name (others are loaded by the scenes' own flowcharts).
namespace zt::scenes {

inline constexpr int kTitleIndex = 0;  // the first scene of the scene list
inline constexpr const char* kModeSelect = "02.Mode_Select";
inline constexpr const char* kArTest = "ARTestScene";
inline constexpr const char* kCourseSelect = "03.Course_Select";
inline constexpr const char* kStageMap = "04.Stage_AR";
inline constexpr const char* kQr = "QRScene";
inline constexpr const char* kMissionMode = "Mission Mode";
inline constexpr const char* kLocation = "05.GPS";  // the location display, from the map
inline constexpr const char* kOxQuiz = "06.OX_Quiz";

}  // namespace zt::scenes
