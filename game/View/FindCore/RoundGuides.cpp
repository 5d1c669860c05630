/*
 * Lays guide layers over a running round and records in the user data which ones were shown, so
 * that a guide survives as "seen" across rounds. attach must come first, because the other methods
 * work through the pointers it stores. Two of the three entry points call holdRound before adding
 * their layer, while the picker guide does not.
 */
#include "View/FindCore/RoundGuides.h"

#include <algorithm>
#include <cstdlib>

#include "View/FindCore/Effect/DaojuLayer.h"
#include "View/FindCore/Effect/YinDaoLayer.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "View/FindCore/FindToolBarView.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "player/UserData.h"
#include "round/NormalFind.h"
#include "round/SpecialItems.h"

namespace {
constexpr int GUIDE_Z = 100;
constexpr int PICKER_GUIDE_Z = 1000;
const std::string FIRST_FIND_GUIDE_KEY = "HASFIRSTDAOJUYINDAO";

bool hasFirstFindGuide(const std::string& id) {
    return id == SpecialItems::CLOCK || id == SpecialItems::GOLD || id == SpecialItems::ATOM ||
           id == SpecialItems::LEI_FENG || id == SpecialItems::CHEST;
}
}  // namespace

RoundGuides* RoundGuides::create() {
    return eng::createChecked<RoundGuides>();
}

void RoundGuides::attach(eng::Node* screen_, FindThingsWorld* board_, FindToolBarView* toolBar_,
                         const NormalFind* round_, std::function<void()> holdRound_) {
    screen = screen_;
    board = board_;
    toolBar = toolBar_;
    round = round_;
    holdRound = std::move(holdRound_);
}

void RoundGuides::checkFirstDaoju(const std::string& levelId) {
    // Cheap exits come first, since this runs after touches; one shown guide ends the search for
    // this object's life.
    if (firstFindGuideShown || levelId == "101" || !board || !round) return;
    const float screenWidth = eng::Director::getInstance()->getWinSize().width;
    // Clamps the board's x to the range the round's width allows: with a screen of 800 and a round
    // of 1600, an x of -900 becomes -800 and an x of 20 becomes 0.
    float scroll = std::max(std::min(board->getPositionX(), 0.0f), screenWidth - round->width);
    for (eng::Ref* r : *board->getThingsArr()) {
        auto* view = static_cast<FindThingsNode*>(r);
        FindNode* node = view->get_FindNode();
        if (!view->isVisible() || !node || !node->item) continue;
        const std::string& itemId = node->item->getid();
        if (!hasFirstFindGuide(itemId)) continue;
        float x = view->getPositionX() + scroll;
        float y = view->getPositionY() + board->getPositionY();
        // A picture too near the side edges or too low is passed over without being marked, so it
        // can still get its guide after the board has scrolled.
        if (x < 100 || x > screenWidth - 100 || y <= 140) continue;
        UserData* user = UserData::sharedUserData();
        if (user->getAttrValue(FIRST_FIND_GUIDE_KEY + itemId) != 0) return;
        // The item id is appended to the key, which gives one flag per kind; the bare key belongs
        // to daojuYinDaoTips.
        user->setAttrValue(FIRST_FIND_GUIDE_KEY + itemId, 1);
        firstFindGuideShown = true;
        if (holdRound) holdRound();
        // The hole fits the picture: by its height for most, its width for
        // the wide Lei Feng, chest and atom pictures.
        eng::Sprite* sprite = view->getSprite();
        // 60 stands in for both measures when the view has no sprite.
        float h = sprite ? sprite->getContentSize().height : 60;
        float w = sprite ? sprite->getContentSize().width : 60;
        // A picture 100 high gives 100 * 1.2 / 188 * 1.2, about 0.77.
        float scale = (h * 1.2f / 188) * 1.2f;
        if (itemId == SpecialItems::LEI_FENG || itemId == SpecialItems::CHEST) scale = (w * 0.8f / 188) * 1.2f;
        if (itemId == SpecialItems::ATOM) scale = (w * 1.3f / 188) * 1.2f;
        YinDaoLayer* guide = YinDaoLayer::create();
        guide->pauseAtPosition(eng::Vec2(x, y), scale, std::atoi(itemId.c_str()));
        screen->addChild(guide, GUIDE_Z);
        return;
    }
}

void RoundGuides::daojuYinDaoTips(const GuanKa& level) {
    if (level.is_Line()) return;
    UserData* user = UserData::sharedUserData();
    if (user->getAttrValue(FIRST_FIND_GUIDE_KEY) != 0) return;
    screen->addChild(DaojuLayer::create(), PICKER_GUIDE_Z);
    user->setAttrValue(FIRST_FIND_GUIDE_KEY, 1);
}

// Maps the name to a button number and its position; an unknown name returns before the round is
// held.
void RoundGuides::jihuodaoju(const std::string& which) {
    int n = 0;
    eng::Vec2 point;
    if (which == "HUOYAN") {
        if (round->isSecurityMode()) return;  // security rounds have no eye
        n = 1;
        point = toolBar->getOneItemPos();
    } else if (which == "ADDTIME") {
        n = 2;
        point = toolBar->getTwoItemPos();
    } else if (which == "SAOBA") {
        n = 3;
        point = toolBar->getThreeItemPos();
    } else {
        return;
    }
    YinDaoLayer* guide = YinDaoLayer::create();
    guide->setPosition(0, 0);
    guide->jihuoAtPosition(point, 0.4f, n);
    toolBar->actionJiHuo(n);
    if (holdRound) holdRound();
    screen->addChild(guide, GUIDE_Z);
}
