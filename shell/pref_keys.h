#pragma once
// Every preference-store key the game's code reads or writes. Progress flags hold the string
// "True"; first-time notices the integer 1; a missing key means not done.
#include <string_view>

#include "platform/services/prefs.h"

namespace zt::keys {

inline constexpr const char* kTrue = "True";

// Station clear flags, in station order (1 Rabbit ... 7 Alligator); the giraffe is an extra.
inline constexpr const char* kRabbitClear = "Rabbit Clear";
inline constexpr const char* kPandaClear = "Panda Clear";
inline constexpr const char* kElephantClear = "Elephant Clear";
inline constexpr const char* kTigerClear = "Tiger Clear";
inline constexpr const char* kGorillaClear = "Gorilla Clear";
inline constexpr const char* kSeagulClear = "Seagul Clear";
inline constexpr const char* kAlligatorClear = "Alligator Clear";
inline constexpr const char* kGiraffeClear = "Giraffe Clear";
inline constexpr const char* kStationClear[7] = {kRabbitClear,  kPandaClear,  kElephantClear, kTigerClear,
                                                 kGorillaClear, kSeagulClear, kAlligatorClear};

inline constexpr const char* kRabbitOxClear = "Rabbit OX Clear";  // holds "true", lower case
inline constexpr const char* kPandaGame1 = "Panda_Game1";
inline constexpr const char* kPandaGame2 = "Panda_Game2";
inline constexpr const char* kPandaGame3 = "Panda_Game3";

inline constexpr const char* kArTest = "ARTest";       // string "True"
inline constexpr const char* kArWarning = "ARWaring";  // int 1
inline constexpr const char* kWarning = "waring";      // int 1

// Where a visitor is on the station course, so a reload or a kill brings them back there
// (shell/course_place.h): the course chosen (int 1 ... 3, the course flag num1 ... num3), the
// scene they were in, the step reached inside it (a station's name for it, such as "Puzzle Clear"),
// the time played on the course so far (float seconds) and whether its finale was reached ("True").
inline constexpr const char* kCourse = "Course";
inline constexpr const char* kPlace = "Place";
inline constexpr const char* kPlaceStep = "Place Step";
inline constexpr const char* kCourseTime = "Course Time";
inline constexpr const char* kCourseFinale = "Course Finale";

// Mission Mode's run.
inline constexpr const char* kScore = "score";                        // int
inline constexpr const char* kEndMinute = "endMinute";                // float
inline constexpr const char* kEndTime = "endTime";                    // float
inline constexpr const char* kMissionModeClear = "MissionModeClear";  // int 1
// "Mission N" (drawn) and "Mission N Start" (in progress), N = 1 ... 8.
inline constexpr const char* kMissionDrawn[8] = {"Mission 1", "Mission 2", "Mission 3", "Mission 4",
                                                 "Mission 5", "Mission 6", "Mission 7", "Mission 8"};
inline constexpr const char* kMissionStarted[8] = {"Mission 1 Start", "Mission 2 Start", "Mission 3 Start",
                                                   "Mission 4 Start", "Mission 5 Start", "Mission 6 Start",
                                                   "Mission 7 Start", "Mission 8 Start"};
// Added later; a run saved before them reads as none lost and no game won.
inline constexpr const char* kHeartsLost = "heartsLost";  // int: hearts lost and not yet recovered
// "Mission N Won" (int 1): mission N's game is won and its quiz is next (cleared with its "Start").
inline constexpr const char* kMissionWon[8] = {"Mission 1 Won", "Mission 2 Won", "Mission 3 Won", "Mission 4 Won",
                                               "Mission 5 Won", "Mission 6 Won", "Mission 7 Won", "Mission 8 Won"};

}  // namespace zt::keys

namespace zt {
// A progress flag is done when it holds exactly "True".
inline bool isTrue(const PrefStore& prefs, std::string_view key) { return prefs.getString(key) == keys::kTrue; }
}  // namespace zt
