#include "View/Dialog/ResultDialogParts.h"

#include <map>

#include "app/host/HostBridge.h"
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
    return w / 2 - barWidth / 2;
}

std::string missionResultText(const GuanKa& level, const std::vector<int>& counts, int useKey, int extraGold) {
    auto count = [&counts](std::size_t i) { return i < counts.size() ? counts[i] : 0; };
    std::string text = "mission_result,mission_id:" + level.id + ",map_id:" + level.indexNumber;
    text += ",use_money:" + std::to_string(count(0));
    text += ",use_key:" + std::to_string(useKey);
    text += ",use_eye:" + std::to_string(count(1));
    text += ",use_time:" + std::to_string(count(2));
    text += ",use_broom:" + std::to_string(count(3));
    text += ",use_lei:" + std::to_string(count(4));
    text += ",use_bomb:" + std::to_string(count(5));
    text += ",get_money:" + std::to_string(count(6) + extraGold);
    text += ",get_key:" + std::to_string(count(7));
    text += ",get_life:" + std::to_string(count(8));
    text += ",get_bomb:" + std::to_string(count(9));
    text += ",get_lei:" + std::to_string(count(10));
    return text;
}

void applyFirstTimeFlag(const std::string& levelId, bool next) {
    // Level 106 has none; 107 reports as the sixth level.
    static const std::map<std::string, std::string> reported = {{"101", "1"}, {"102", "2"}, {"103", "3"},
                                                                {"104", "4"}, {"105", "5"}, {"107", "6"}};
    const auto it = reported.find(levelId);
    if (it == reported.end()) return;
    const std::string flag = (next ? "next_" : "again_") + levelId;
    UserData* user = UserData::sharedUserData();
    if (user->getAttrValue(flag) != 0) return;
    user->setAttrValue(flag, 1);
    sendBiData("guanka" + it->second + (next ? "_xiayiguan," : "_zailai,"));
}

}  // namespace ResultDialogParts
