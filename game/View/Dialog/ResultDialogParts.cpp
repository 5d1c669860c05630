/*
 * Supplies the pass and fail dialogs with their shared data and with the reports they send about a
 * round. The functions keep no state of their own; the one lasting effect is a flag in the
 * player's record, which makes a button's first use on an early level count once.
 */
#include "View/Dialog/ResultDialogParts.h"

#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "data/GuanKa.h"
#include "engine/core/Director.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "player/UserData.h"

namespace ResultDialogParts {

const std::vector<Girl>& passGirls() {
    static const std::vector<Girl> girls = {{"sisterScissorhands", true}, {"sisterSmile", true},
                                            {"sisterVictort", false},     {"sisterScissorhands2", false},
                                            {"sisterSmile2", false},      {"sisterVictort2", true}};
    return girls;
}

const std::vector<Girl>& faultGirls() {
    static const std::vector<Girl> girls = {
        {"SisterCry", true}, {"SisterSad", false}, {"SisterCry2", false}, {"SisterSad2", true}};
    return girls;
}

std::string girlFile(const std::string& name) { return "Scenebook/Retgirl/" + name + ".sbi"; }

float girlX() {
    const float w = eng::Director::getInstance()->getWinSize().width;
    eng::Texture2D* bar = eng::TextureCache::getInstance().addImage("FindCore/topBackGround.png");
    const float barWidth = bar ? bar->getContentSize().width : 0;
    // Half the window minus half the bar: a window of 800 and a bar of 600 give 400 - 300 = 100.
    // When the picture cannot be loaded the bar counts as 0 wide and the result is the window's
    // middle.
    return w / 2 - barWidth / 2;
}

std::string missionResultText(const GuanKa& level, const std::vector<int>& counts, int useKey, int extraGold) {
    // The position in the list decides the meaning, so callers must keep the order used below. A
    // list of seven entries ending in 200, with 50 extra gold, reports 250 gold got and 0 for the
    // four counts after it.
    auto count = [&counts](std::size_t i) { return i < counts.size() ? counts[i] : 0; };
    MissionResultCounters c;
    c.use_money = count(0);
    c.use_key = useKey;
    c.use_eye = count(1);
    c.use_time = count(2);
    c.use_broom = count(3);
    c.use_lei = count(4);
    c.use_bomb = count(5);
    c.get_money = count(6) + extraGold;
    c.get_key = count(7);
    c.get_life = count(8);
    c.get_bomb = count(9);
    c.get_lei = count(10);
    return BiTexts::missionResult(level.id, level.indexNumber, c);
}

void applyFirstTimeFlag(const std::string& levelId, bool next) {
    // Only the six early levels have a flag (106 has none; 107 reports as the sixth).
    if (BiTexts::earlyLevelIndex(levelId) == 0) return;
    const std::string flag = (next ? "next_" : "again_") + levelId;
    UserData* user = UserData::sharedUserData();
    // The flag is stored per button and level, for example "next_107" and "again_107", so the two
    // buttons report independently. It is set before the event is sent, and a later press ends
    // here.
    if (user->getAttrValue(flag) != 0) return;
    user->setAttrValue(flag, 1);
    sendBiData(next ? BiTexts::guankaXiayiguan(levelId) : BiTexts::guankaZailai(levelId));
}

}  // namespace ResultDialogParts
