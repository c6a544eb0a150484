#pragma once
// The codes Mission Mode reads from the QR posters at its spots: each mission's code, mission 5's
// three steps in order (its spot, the start line, the finish) and the code that revives a player
// without hearts. Compared exactly, case and all.
namespace zt::mission_codes {

inline constexpr int kMissions = 8;
inline constexpr const char* kMission[kMissions] = {"Mission1", "Mission2", "Mission3", "Mission4",
                                                    "Mission5", "Mission6", "Mission7", "Mission8"};
inline constexpr const char* kMission5Steps[3] = {"Mission5", "M5Play", "M5Clear"};
inline constexpr const char* kRecovery = "Recovery";

}  // namespace zt::mission_codes
