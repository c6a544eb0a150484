// Server addresses in settings: the game accepts exactly the addresses the site build lets into
// the page's security policy (the same table drives tests/web/settings.test.mjs).
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/services/opener.h"

namespace zt {
namespace {

TEST(SettingAddresses, TheGameJudgesEachRowAsTheSiteBuildDoes) {
    std::ifstream in(std::string(ZT_CONTENT_DIR) + "/../tests/tables/setting_addresses.json");
    ASSERT_TRUE(in);
    auto table = nlohmann::json::parse(in);
    ASSERT_FALSE(table["rows"].empty());
    for (const auto& row : table["rows"])
        EXPECT_EQ(isWebAddress(row["value"].get<std::string>()), row["address"].get<bool>()) << row["value"];
}

}  // namespace
}  // namespace zt
