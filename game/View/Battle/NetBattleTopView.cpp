/*
 * Lays out the battle's top bar and keeps both find counts on it. init() places everything from
 * the right edge leftwards and starts the clock last. After that the owner calls in the player's
 * own finds, while the opponent's arrive as events: the count changes at once, and a delayed
 * action then updates the label and checks for the end. The stopped flag is shared by all count
 * methods, so once the battle is over, late events and pending actions do nothing.
 */
#include "View/Battle/NetBattleTopView.h"

#include <string>

#include "battle/NetBattleData.h"
#include "View/Battle/NetBattleTimeView.h"
#include "View/FindCore/FindThingsTtfView.h"
#include "View/FindCore/RoundEffectFile.h"
#include "services/events/ComEventDispacher.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/widgets/LabelTTF.h"
#include "round/NormalFind.h"

namespace {
const char* const COUNT_FONT = "fonts/cartoon.ttf";
constexpr float COUNT_FONT_SIZE = 24;
constexpr float OPPONENT_COUNT_DELAY = 0.2f;
constexpr int BAR_EFFECT_Z = 10;

// A missing picture still gives the layout a node to stand on.
eng::Sprite* picture(const char* file) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    return sprite ? sprite : eng::Sprite::create();
}

std::string countText(int count) { return std::to_string(count) + "/" + std::to_string(NetBattleData::FINDS_TO_WIN); }

// At most eight characters (UTF-8 sequences kept whole), then "…".
std::string shortName(const std::string& name) {
    constexpr int kMost = 8;
    int characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is C3 A9, of
        // which only C3 counts.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // At the ninth character i stands on its first byte, so the cut falls between characters:
        // "ABCDEFGHIJ" becomes "ABCDEFGH…", while a name of exactly eight is returned whole.
        if (++characters > kMost) return name.substr(0, i) + "…";
    }
    return name;
}
}  // namespace

// init() builds the opponent's head first, so the labels are read backwards to give the player's
// name before the opponent's. The names come back as shown, already shortened.
std::vector<std::string> NetBattleTopView::getNames() const {
    std::vector<std::string> names;
    for (auto it = nameLabels.rbegin(); it != nameLabels.rend(); ++it) names.push_back((*it)->getString());
    return names;
}

NetBattleTopView* NetBattleTopView::create(NormalFind* round) {
    return eng::createChecked<NetBattleTopView>(round);
}

NetBattleTopView::NetBattleTopView(NormalFind* theRound) : round(theRound) {
    subscription = EventSubscription(this, {
        {EVENT_ENEMY_FOUND, callfunc_selector(NetBattleTopView::EnemyScorePlus)},
        {EVENT_ENEMY_WRONG, callfunc_selector(NetBattleTopView::EnemyScoreWrong)},
        {EVENT_BATTLE_LEFT_TIME, callfunc_selector(NetBattleTopView::getLeftTimeToJNI)},
    });
}

NetBattleTopView::~NetBattleTopView() {
    // The frame cache is shared and outlives this bar, so the sheet's frames are dropped here by
    // hand.
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("sbResources/duizhanshi/shixulie.plist");
}

bool NetBattleTopView::init() {
    // The round is needed further down, where each target view reads its slot from it; without one
    // the bar is not built.
    if (!eng::Node::init() || !round) return false;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    bar = picture("FindCore/NetBattleTopBar.png");
    bar->setAnchorPoint(eng::Vec2(0.5f, 1));
    bar->setPosition(win.width / 2, win.height);
    addChild(bar);
    eng::Size barSize = bar->getContentSize();

    // From the right edge leftwards: the opponent, its count, VS, the
    // player's count, the player.
    float frameWidth = picture("FindCore/headBorder.png")->getContentSize().width;
    // Positions are in the bar's own coordinates. The bar is centred on the window, so the
    // window's right edge lies at half of both widths: a bar of 800 in a window of 640 puts it at
    // 720, and a frame 100 wide then starts at 720 - 120 = 600.
    float enemyX = barSize.width / 2 + win.width / 2 - 1.2f * frameWidth;
    NetBattleData* players = NetBattleData::sharedNetBattleData();
    enemyHead = addHead(enemyX, players->enemy()->uid);
    float labelFrameWidth = picture("FindCore/Battle/battleLabelBorder.png")->getContentSize().width;
    float enemyLabelX = enemyX - 1.1f * labelFrameWidth;
    enemyLabel = addCountLabel(enemyLabelX);
    // The opponent's first finds may arrive while this screen is still
    // loading; the battle data has counted them.
    enemyCount = NetBattleData::sharedNetBattleData()->enemy()->getScore();
    enemyLabel->setString(countText(enemyCount));
    // The delay also gives the owner time to set its finished handler, which cannot be there yet
    // while init() runs.
    if (enemyCount >= NetBattleData::FINDS_TO_WIN) {
        // All nine came before the screen: the battle ends as soon as it shows.
        runAction(eng::Sequence::create(eng::DelayTime::create(OPPONENT_COUNT_DELAY),
                                        eng::CallFunc::create(this, callfunc_selector(NetBattleTopView::UpdateEnemyScore)),
                                        nullptr));
    }
    eng::Sprite* vs = picture("FindCore/Battle/VS.png");
    float vsX = enemyLabelX - 1.1f * vs->getContentSize().width;
    vs->setAnchorPoint(eng::Vec2(0, 0.5f));
    vs->setPosition(vsX, barSize.height / 2);
    bar->addChild(vs);
    float myLabelX = vsX - 1.1f * labelFrameWidth;
    myLabel = addCountLabel(myLabelX);
    float myX = myLabelX - 1.1f * frameWidth;
    addHead(myX, players->me()->uid);

    // The window's left edge in bar coordinates; it is negative when the bar is narrower than the
    // window.
    float leftEdge = (barSize.width - win.width) / 2;
    // The slots share the space between a margin of 15 and the player's picture. With leftEdge 80
    // and myX 395 the step is (395 - 15 - 80) / 3 = 100, and the columns start at 95, 195 and 295.
    // The divisor is written out, so it has to follow SLOT_COUNT.
    int step = static_cast<int>((myX - 15 - leftEdge) / 3);
    int firstX = static_cast<int>(leftEdge + 15);
    for (int i = 0; i < NormalFind::SLOT_COUNT; ++i) {
        FindThingsTtfView* view = FindThingsTtfView::create();
        view->setAnchorPoint(eng::Vec2(0, 0));
        view->setPosition(static_cast<float>(firstX + i * step), barSize.height / 2);
        view->setColumnWidth(static_cast<float>(step));
        view->update(round->finding[i], false);
        bar->addChild(view);
        targetViews.push_back(view);
    }

    clock = NetBattleTimeView::create();
    clock->setAnchorPoint(eng::Vec2(0, 0));
    clock->setPosition(0, 0);
    bar->addChild(clock);
    return true;
}

// A picture frame holding the player picture; both players show the
// placeholder (the host's picture addresses are never loaded).
eng::Sprite* NetBattleTopView::addHead(float x, const std::string& name) {
    eng::Sprite* frame = picture("FindCore/headBorder.png");
    frame->setAnchorPoint(eng::Vec2(0, 0.5f));
    frame->setPosition(x, bar->getContentSize().height / 2);
    bar->addChild(frame);
    eng::Sprite* face = picture("FindCore/Battle/mytouxiang.png");
    eng::Size frameSize = frame->getContentSize();
    float faceWidth = face->getContentSize().width;
    face->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Scales the face to nine tenths of the frame's width, keeping its proportions: a face of 180
    // in a frame of 100 gets 0.5. The check avoids dividing by zero for a picture without a width.
    if (faceWidth > 0) face->setScale(0.9f * frameSize.width / faceWidth);
    face->setPosition(frameSize.width / 2, frameSize.height / 2);
    frame->addChild(face);
    // The name in white on a dark band across the frame's foot; a long id
    // is cut to what the band holds.
    eng::LayerColor* band = eng::LayerColor::create(eng::Color4B(40, 24, 12, 200), frameSize.width + 16, 18);
    band->setPosition(-8, 0);
    frame->addChild(band, 1);
    eng::LabelTTF* label = eng::LabelTTF::create(shortName(name), COUNT_FONT, 14);
    label->setColor(eng::Color3B(255, 255, 255));
    label->setPosition(frameSize.width / 2, 9);
    frame->addChild(label, 2);
    nameLabels.push_back(label);
    return frame;
}

eng::LabelTTF* NetBattleTopView::addCountLabel(float x) {
    eng::Sprite* frame = picture("FindCore/Battle/battleLabelBorder.png");
    frame->setAnchorPoint(eng::Vec2(0, 0.5f));
    frame->setPosition(x, bar->getContentSize().height / 2);
    bar->addChild(frame);
    eng::LabelTTF* label = eng::LabelTTF::create(countText(0), COUNT_FONT, COUNT_FONT_SIZE);
    label->setColor(eng::Color3B(255, 0, 0));
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    eng::Size frameSize = frame->getContentSize();
    label->setPosition(frameSize.width / 2, frameSize.height / 2);
    frame->addChild(label);
    return label;
}

// ---- the counts --------------------------------------------------------------------

void NetBattleTopView::myScorePlus() {
    // Only counts and shows; unlike UpdateEnemyScore() it does not compare the count with
    // FINDS_TO_WIN.
    if (stopped) return;
    ++myCount;
    myLabel->setString(countText(myCount));
}

void NetBattleTopView::myScoreWrong() {
    // The count does not go below zero, so a wrong tap before the first find costs nothing.
    if (stopped || myCount <= 0) return;
    --myCount;
    myLabel->setString(countText(myCount));
}

void NetBattleTopView::EnemyScorePlus() {
    if (stopped) return;
    eng::log("battle add other score");
    ++enemyCount;
    // The delayed call takes no number but reads enemyCount when it runs. Two finds within the
    // delay, from 3 to 5, therefore show 5 at the first update, and the second writes the same
    // text again.
    runAction(eng::Sequence::create(eng::DelayTime::create(OPPONENT_COUNT_DELAY),
                                    eng::CallFunc::create(this, callfunc_selector(NetBattleTopView::UpdateEnemyScore)),
                                    nullptr));
}

void NetBattleTopView::EnemyScoreWrong() {
    if (stopped || enemyCount <= 0) return;
    --enemyCount;
    runAction(eng::Sequence::create(eng::DelayTime::create(OPPONENT_COUNT_DELAY),
                                    eng::CallFunc::create(this, callfunc_selector(NetBattleTopView::UpdateEnemyScore)),
                                    nullptr));
}

void NetBattleTopView::UpdateEnemyScore() {
    if (stopped) return;
    enemyLabel->setString(countText(enemyCount));
    if (enemyCount < NetBattleData::FINDS_TO_WIN) return;
    // Two quick finds can both be on their way here: the battle ends once.
    stopBattle();
    // Runs last, after the counts and clock are stopped, so the handler finds the battle settled
    // and nothing here touches the bar after it.
    if (opponentFinished) opponentFinished();
}

void NetBattleTopView::stopBattle() {
    stopped = true;
    if (clock) clock->stop();
}

void NetBattleTopView::updateFindingThings() {
    // The slot is compared by index; when it matches none of them, all views update without the
    // effect.
    int leiFengSlot = round->get_Mr_Lei_Got();
    for (std::size_t i = 0; i < targetViews.size(); ++i) {
        targetViews[i]->setVisible(true);
        targetViews[i]->update(round->finding[i], static_cast<int>(i) == leiFengSlot);
    }
}

// Needs a bar whose init() has succeeded, since the clock is built there.
void NetBattleTopView::checkLianji() { clock->checkLianji(); }

int NetBattleTopView::getLeftTime() const { return clock ? clock->getLeftTime() : 0; }

void NetBattleTopView::getLeftTimeToJNI() { netBattleLeftTime(getLeftTime()); }

// ---- the stools on the bar -------------------------------------------------------------

void NetBattleTopView::showIPushGlue() {
    eng::Node* effect = createPassingRoundEffect("Scenebook/netBattle/shixulie.sbi");
    if (!effect) return;
    effect->setAnchorPoint(eng::Vec2(0, 0.5f));
    effect->setPosition(0, -415);
    // The new effect is created before the old one is removed, so if it cannot be created the
    // running one stays. Removing by tag keeps a second stool from stacking on the first.
    bar->removeChildByTag(SENT_STOOL_TAG);
    bar->addChild(effect, BAR_EFFECT_Z, SENT_STOOL_TAG);
}

void NetBattleTopView::showEnemyPushGlue() {
    eng::Node* effect =
        createRoundEffect("Scenebook/netBattle/shixulie2.sbi", this, callfunc_selector(NetBattleTopView::EnemyGlueOver));
    if (!effect) return;
    effect->setAnchorPoint(eng::Vec2(0, 0.5f));
    effect->setPosition(-50, -415);
    bar->removeChildByTag(RECEIVED_STOOL_TAG);
    bar->addChild(effect, BAR_EFFECT_Z, RECEIVED_STOOL_TAG);
}

void NetBattleTopView::EnemyGlueOver() {
    // Looked up by tag instead of through a kept pointer, so the call does nothing if the effect
    // has already gone.
    if (eng::Node* effect = bar->getChildByTag(RECEIVED_STOOL_TAG)) {
        effect->stopAllActions();
        effect->removeFromParent();
    }
}
