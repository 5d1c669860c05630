/*
 * Lays out the pictures of a round and, in a security round, runs the belt. A normal board is
 * placed once, with a label beyond either end. A security round keeps two bags: securityMove
 * shifts the bags and the belt pictures, checkMisses looks for contraband that got away, and when
 * the front bag has passed the screen it is dropped and makeNextPage appends another. Pause,
 * resume and loss arrive as events. The global g_bool, cleared in init and set on a loss, keeps
 * the belt from moving.
 */
#include "View/FindCore/FindThingsWorld.h"

#include "View/FindCore/FindPopIn.h"
#include "View/FindCore/FindThingSecurityMissPanel.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsSecurityWorld.h"
#include "services/events/ComEventDispacher.h"
#include "services/texts/LangFactory.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "round/NormalFind.h"

float g_speedBase = 2.0f;
bool g_bool = false;

namespace {
constexpr float POP_IN_DELAY = 5.2f;
constexpr float GUIDE_POP_IN_DELAY = 0.5f;
constexpr float BELT_START_DELAY = 4.5f;
// The two belt pictures overlap by two points: butted edge to edge at fractional
// positions their soft edges would leave a bright seam where they meet.
constexpr float BELT_OVERLAP = 2.0f;
constexpr float BAG_Y = 55;
constexpr float BOARD_Y_OFFSET = 85;
}  // namespace

FindThingsWorld* FindThingsWorld::create(NormalFind* round, bool guideMode) {
    return eng::createChecked<FindThingsWorld>(round, guideMode);
}

FindThingsWorld::FindThingsWorld(NormalFind* r, bool guide) : round(r), guideMode(guide) {
    pictures = eng::Array::create();
    pictures->retain();
    subscription = EventSubscription(this, {{EVENT_ROUND_LOST, callfunc_selector(FindThingsWorld::gameOver)}});
    // A normal board has no belt to stop, so it does not listen for pause and resume.
    if (round && round->isSecurityMode()) {
        subscription.add(EVENT_ROUND_RESUME, callfunc_selector(FindThingsWorld::resume));
        subscription.add(EVENT_ROUND_PAUSE, callfunc_selector(FindThingsWorld::pause));
    }
}

FindThingsWorld::~FindThingsWorld() {
    subscription.cancel();  // before the pictures stop
    for (eng::Ref* r : *pictures) static_cast<FindThingsNode*>(r)->stopAllActions();
    pictures->release();
}

bool FindThingsWorld::init() {
    if (!eng::Layer::init() || !round) return false;
    screenSize = eng::Director::getInstance()->getWinSize();
    // Being global, this may still be true from an earlier round, and startBelt() would then do
    // nothing.
    g_bool = false;
    if (round->isSecurityMode()) {
        initSecurityFind();
    } else {
        initNormalFind();
    }
    return true;
}

float FindThingsWorld::getPicturesWidth() const {
    return round->isSecurityMode() ? round->width : round->width + NormalFind::PICTURE_X_SHIFT;
}

void FindThingsWorld::initNormalFind() {
    setPosition(0, BOARD_LIFT);
    std::string pushText = LangFactory::sharedLangFactory()->getTest("pushkelo");
    const eng::Color3B labelColour(224, 188, 156);
    eng::LabelTTF* left = eng::LabelTTF::create(pushText, "fonts/cartoon.ttf", 50);
    eng::LabelTTF* right = eng::LabelTTF::create(pushText, "fonts/cartoon.ttf", 50);
    if (left && right) {
        for (eng::LabelTTF* label : {left, right}) {
            label->setColor(labelColour);
            label->setAnchorPoint(eng::Vec2(0, 0));
        }
        const eng::Size& size = left->getContentSize();
        float y = screenSize.height / 2 - size.height;
        // With labels 100 wide and pictures reaching to 1500, the left label covers -100 to 0 and
        // the right one 1500 to 1600, which gives a leftLimit of 100 and a fullWidth of 1600.
        left->setPosition(-size.width, y);
        // After the last column's pictures, not over them.
        right->setPosition(getPicturesWidth(), y);
        addChild(left);
        addChild(right);
        leftLimit = size.width;
        fullWidth = right->getPositionX() + right->getContentSize().width;
    } else {
        fullWidth = getPicturesWidth();
    }

    float delay = guideMode ? GUIDE_POP_IN_DELAY : POP_IN_DELAY;
    for (auto& [id, picture] : round->getNodes(0)) {
        FindThingsNode* view = FindThingsNode::create();
        // The view gets the address of the element inside the round's own map, so the round must
        // outlive the board. A dead picture is hidden below, not skipped, so the array covers the
        // whole layer.
        view->setData(&picture, true, 0, "");
        view->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        view->setPosition(static_cast<float>(picture.x), static_cast<float>(picture.y) + BOARD_Y_OFFSET);
        view->setScale(0);
        if (!picture.alive) view->setVisible(false);
        view->runAction(createPopInAction(delay));
        addChild(view);
        pictures->addObject(view);
    }
}

void FindThingsWorld::initSecurityFind() {
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* belt = eng::Sprite::create("FindCore/backGrounds/chuansong.png");
        if (!belt) break;
        belt->setAnchorPoint(eng::Vec2(0, 0));
        beltWidth = belt->getContentSize().width;
        // The second picture lies to the left of the first: the belt runs to the right, so new
        // belt has to enter from the left.
        belt->setPosition(i == 0 ? 0 : -(beltWidth - BELT_OVERLAP), 0);
        addChild(belt, -1);
        belts.push_back(belt);
    }
    page = 0;
    FindThingsSecurityWorld* first = FindThingsSecurityWorld::create(round->getNodes(0));
    first->setPosition(-screenSize.width, BAG_Y);
    addChild(first);
    bags.push_back(first);
    makeNextPage();
    scheduleOnce(schedule_selector(FindThingsWorld::startBelt), BELT_START_DELAY);
}

void FindThingsWorld::startBelt(float) {
    if (g_bool) return;
    schedule(schedule_selector(FindThingsWorld::securityMove), 1.0f / 60);
}

bool FindThingsWorld::isBeltMoving() const { return isScheduled(schedule_selector(FindThingsWorld::securityMove)); }

void FindThingsWorld::makeNextPage() {
    page += 1;
    FindThingsSecurityWorld* bag = FindThingsSecurityWorld::create(round->getNodes(page));
    float firstX = bags.empty() ? -screenSize.width : bags.front()->getPositionX();
    // On a screen 1000 wide the first bag starts at -1000 and the second at -2200. When the front
    // bag passes 1000, the one behind it is near -200, so the next starts near -1400.
    bag->setPosition(firstX - 1.2f * screenSize.width, BAG_Y);
    addChild(bag);
    bags.push_back(bag);
    // bags holds two here, one from before and the one just added, and the merged array covers
    // both. It is retained before the old array is released, and getThingsArr() returns a
    // different array from then on.
    eng::Array* merged = mergeCCarray(bags[0]->getThingsArr(), bags.size() > 1 ? bags[1]->getThingsArr() : nullptr);
    merged->retain();
    pictures->release();
    pictures = merged;
}

void FindThingsWorld::securityMove(float) {
    if (g_bool || bags.empty()) return;
    // The step goes by ticks, not by elapsed time: at a move speed of 1.5 it is 3 points a tick. A
    // round without a guanka moves at speed 1.
    float step = g_speedBase * (round->guanka ? round->guanka->moveSpeed : 1.0f);
    for (FindThingsSecurityWorld* bag : bags) bag->setPositionX(bag->getPositionX() + step);
    for (std::size_t i = 0; i < belts.size(); ++i) {
        eng::Sprite* belt = belts[i];
        belt->setPositionX(belt->getPositionX() + step);
        if (belt->getPositionX() >= beltWidth) {
            eng::Sprite* other = belts[1 - i];
            // For a belt 1000 wide the pictures stand 998 apart. When one reaches 1000 the other
            // is at 2, so the first goes back to 2 - 998 = -996.
            belt->setPositionX(other->getPositionX() - (beltWidth - BELT_OVERLAP));
        }
    }
    // This must come before the front bag is dropped, since it reads that bag's pictures.
    checkMisses();
    if (!bags.empty() && bags.front()->getPositionX() > screenSize.width) {
        FindThingsSecurityWorld* gone = bags.front();
        bags.erase(bags.begin());
        gone->removeFromParent();
        makeNextPage();
    }
}

void FindThingsWorld::checkMisses() {
    if (!isBeltMoving()) return;
    for (eng::Ref* r : *bags.front()->getThingsArr()) {
        auto* view = static_cast<FindThingsNode*>(r);
        if (!view->isContraband || view->found || !view->isVisible()) continue;
        // Half the sprite's width is added so that the whole picture is off the screen: a sprite
        // 80 wide on a screen 1000 wide counts as missed beyond 1040.
        float half = view->getSprite() ? view->getSprite()->getContentSize().width / 2 : 0;
        eng::Vec2 world = view->getParent()->convertToWorldSpace(view->getPosition());
        if (world.x <= screenSize.width + half) continue;
        // Marked before the pause goes out, so the same picture is not reported again once the
        // belt resumes.
        view->found = true;
        unschedule(schedule_selector(FindThingsWorld::securityMove));
        ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_PAUSE);
        FindNode* missed = view->get_FindNode();
        if (FindThingSecurityMissPanel* panel = FindThingSecurityMissPanel::create(missed ? missed->item : nullptr)) {
            panel->setPosition(0, 0);
            addChild(panel, 1000);
        }
        return;  // one miss at a time: the belt waits for the panel
    }
}

void FindThingsWorld::pause() {
    g_bool = false;
    for (FindThingsSecurityWorld* bag : bags) bag->setVisible(false);
    unschedule(schedule_selector(FindThingsWorld::securityMove));
    // A pause within the start delay drops what is left of that delay; resume() then runs the belt
    // at once.
    unschedule(schedule_selector(FindThingsWorld::startBelt));
}

void FindThingsWorld::gameOver() {
    g_bool = true;
    for (FindThingsSecurityWorld* bag : bags) bag->setVisible(false);
    unschedule(schedule_selector(FindThingsWorld::securityMove));
    unschedule(schedule_selector(FindThingsWorld::startBelt));
}

void FindThingsWorld::resume() {
    for (FindThingsSecurityWorld* bag : bags) bag->setVisible(true);
    if (!g_bool && round && round->isSecurityMode()) {
        schedule(schedule_selector(FindThingsWorld::securityMove), 1.0f / 60);
    }
}

FindThingsNode* FindThingsWorld::viewForId(int id) const {
    // Searches the current array, so in a security round a picture whose bag has left the belt is
    // not found.
    for (eng::Ref* r : *pictures) {
        auto* view = static_cast<FindThingsNode*>(r);
        if (view->getFindItemId() == id) return view;
    }
    return nullptr;
}

eng::Array* FindThingsWorld::mergeCCarray(eng::Array* a, eng::Array* b) {
    eng::Array* merged = eng::Array::create();
    if (a) merged->addObjectsFromArray(a);
    if (b) merged->addObjectsFromArray(b);
    return merged;
}
