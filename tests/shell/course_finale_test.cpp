// The finale's time, as a visitor reads it: whole minutes (a minute at the least), hours past an hour.
#include <gtest/gtest.h>

#include "shell/course_finale.h"

namespace zt {
namespace {

TEST(CourseFinale, SaysTheCoursesTimeInHoursAndMinutes) {
    const std::pair<double, const char*> cases[] = {
        {0, "1분"},      {20, "1분"},     {89, "1분"},         {91, "2분"},
        {3599, "1시간"}, {3600, "1시간"}, {3900, "1시간 5분"}, {2 * 3600 + 59 * 60, "2시간 59분"},
        {-5, "1분"},
    };
    for (auto [seconds, said] : cases) EXPECT_EQ(CourseFinale::timeSaid(seconds), said) << seconds;
}

}  // namespace
}  // namespace zt
