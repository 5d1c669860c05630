/*
 * Checks the analytics texts built by BiTexts and the product table behind payments. The BiTexts
 * helpers are plain functions from ids, counters or a tier to a string or a list of strings, so
 * the tests need no fixture and run in any order. PayProducts is looked up by a code held as text
 * and hands back a pointer that is null when nothing matches.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/host/BiTexts.h"
#include "services/host/PayProducts.h"

TEST(BiTextsTest, LevelTextsCarryLevelAndMap) {
    EXPECT_EQ(BiTexts::startQuedingGuanka("203", "7"), "start_queding_guanka,mission_id:203,map_id:7");
    EXPECT_EQ(BiTexts::startGuanka("101", "1"), "start_guanka,mission_id:101,map_id:1");
    EXPECT_EQ(BiTexts::tongguanRenshu("305", "20"), "tongguan_renshu,mission_id:305,map_id:20");
    EXPECT_EQ(BiTexts::shibaiZongcishu("102", "2"), "shibai_zongcishu,mission_id:102,map_id:2");
}

TEST(BiTextsTest, MissionResultListsEveryCounterInOrder) {
    // The counters get twelve different values, so two fields swapped in the text, such as use_key
    // and use_eye, would make the comparison fail.
    MissionResultCounters c;
    c.use_money = 1;
    c.use_key = 2;
    c.use_eye = 3;
    c.use_time = 4;
    c.use_broom = 5;
    c.use_lei = 6;
    c.use_bomb = 7;
    c.get_money = 880;
    c.get_key = 9;
    c.get_life = 10;
    c.get_bomb = 11;
    c.get_lei = 12;
    EXPECT_EQ(BiTexts::missionResult("104", "4", c),
              "mission_result,mission_id:104,map_id:4,use_money:1,use_key:2,use_eye:3,use_time:4,"
              "use_broom:5,use_lei:6,use_bomb:7,get_money:880,get_key:9,get_life:10,get_bomb:11,"
              "get_lei:12");
}

TEST(BiTextsTest, EarlyLevelTextsSkipLevel106) {
    // The number in the prefix is not the last digit of the level: 107 gives "guanka6_" because
    // 106 has no text. Levels outside this group, and the empty string, have none either.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"101", "guanka1_"}, {"102", "guanka2_"}, {"103", "guanka3_"}, {"104", "guanka4_"},
        {"105", "guanka5_"}, {"107", "guanka6_"}, {"106", ""},         {"108", ""},
        {"201", ""},         {"", ""},
    };
    for (const auto& [level, prefix] : cases) {
        // A level without a prefix yields an empty text, not a bare "xiayiguan,".
        EXPECT_EQ(BiTexts::guankaXiayiguan(level), prefix.empty() ? "" : prefix + "xiayiguan,")
            << level;
        EXPECT_EQ(BiTexts::guankaZailai(level), prefix.empty() ? "" : prefix + "zailai,") << level;
    }
}

TEST(BiTextsTest, ShopTiersNameTheirMoney) {
    EXPECT_EQ(BiTexts::shopTierClick(1), "1D_PN_Click,");
    EXPECT_EQ(BiTexts::shopTierClick(5), "5D_PN_Click,");
    using Texts = std::vector<std::string>;
    // A paid pack is two texts: the tier, then the amount and the count.
    const std::vector<std::pair<int, Texts>> pays = {
        {1, {"1D_PN,", "do_pay,money:6,times:3"}},  {2, {"2D_PN,", "do_pay,money:20,times:3"}},
        {3, {"3D_PN,", "do_pay,money:35,times:3"}}, {4, {"4D_PN,", "do_pay,money:86,times:3"}},
        {5, {"5D_PN,", "do_pay,money:175,times:3"}},
    };
    for (const auto& [tier, texts] : pays) EXPECT_EQ(BiTexts::shopTierPaid(tier, 3), texts);
    EXPECT_EQ(BiTexts::shopTierPaid(2, 11), (Texts{"2D_PN,", "do_pay,money:20,times:11"}));
    // Tiers run from 1 to 5. These are the neighbours just outside and a negative one; they give
    // an empty text or an empty list.
    for (int bad : {0, 6, -1}) {
        EXPECT_EQ(BiTexts::shopTierClick(bad), "");
        EXPECT_TRUE(BiTexts::shopTierPaid(bad, 1).empty());
    }
    EXPECT_EQ(BiTexts::buyLn(), (Texts{"buy_LN,", "do_pay,money:6"}));
}

TEST(PayProductsTest, CodesMatchTheHostTable) {
    const PayProduct* gold = PayProducts::byCode("0");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->kind, "1");
    EXPECT_EQ(gold->price, "6");
    EXPECT_EQ(gold->gold, 2700);
    const PayProduct* big = PayProducts::byCode("4");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->kind, "2");
    EXPECT_EQ(big->price, "128");
    EXPECT_EQ(big->gold, 78888);
    // Callers have to test the pointer, since an unlisted code is answered with null.
    EXPECT_EQ(PayProducts::byCode("6"), nullptr);
}
