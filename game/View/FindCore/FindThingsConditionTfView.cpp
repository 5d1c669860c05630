/*
 * Holds one condition as a type name with a count and, for one type, a seconds value, and branches
 * on that type to decide what a report or a tick means. check takes the reported events and
 * onSecond runs the countdowns; both change the numbers and then redraw them through refresh. A
 * failure goes out through fail, which dispatches the round-lost event at most once per view. The
 * marker node defined first blinks while a timed condition is in its warning range.
 */
#include "View/FindCore/FindThingsConditionTfView.h"

#include "app/AudioHelper.h"
#include "services/events/ComEventDispacher.h"
#include "services/texts/LangFactory.h"
#include "data/T_String.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "round/NormalFind.h"
#include "app/SoundEffects.h"

// These three are written by the constructor and read back in check when a countdown restarts, so
// they hold the values of the condition of that type created last.
int g_FindThingInSecondBase = 0;
int g_FindRightTimesInSecondBase = 0;
int g_FindRightTimesInSecondTimeBase = 0;
float g_fontSize = 22;

namespace {
constexpr float BLINK_STEP = 0.16f;
// conditionBg.png leaves its first 22 points clear (room for a number round's
// equation); the marker and the texts start where the pill does.
constexpr float PILL_LEFT = 22;
constexpr float TEXT_INSET = 8;
const eng::Color3B TEXT_COLOUR(102, 0, 0);
const eng::Color3B NUMBER_COLOUR(255, 0, 0);
}  // namespace

// ---- warning blink ----------------------------------------------------------

FindThingsConditionLeftTimeEffect* FindThingsConditionLeftTimeEffect::create() {
    return eng::createChecked<FindThingsConditionLeftTimeEffect>();
}

bool FindThingsConditionLeftTimeEffect::init() {
    if (!eng::Node::init()) return false;
    marker = eng::Sprite::create("FindCore/dangerous.png");
    if (marker) {
        // The anchor lies almost at the left edge, so the marker extends to the right from the
        // effect's own position.
        marker->setAnchorPoint(eng::Vec2(0.05f, 0.5f));
        marker->setVisible(false);
        addChild(marker);
    }
    return true;
}

void FindThingsConditionLeftTimeEffect::beep() { AudioHelper::playEffect(SoundEffects::TIME_WARNING, false); }

void FindThingsConditionLeftTimeEffect::blink() {
    if (!marker) return;
    // Drops a blink still in progress, so calls a second apart never leave two sequences switching
    // the same marker.
    marker->stopAllActions();
    std::vector<eng::FiniteTimeAction*> steps;
    // Three flashes of 2 * 0.16 seconds take 0.96 seconds, which fits between two ticks of the
    // round. The first flash is silent; the second and third beep.
    for (int i = 0; i < 3; ++i) {
        steps.push_back(eng::Show::create());
        if (i > 0) steps.push_back(eng::CallFunc::create(this, callfunc_selector(FindThingsConditionLeftTimeEffect::beep)));
        steps.push_back(eng::DelayTime::create(BLINK_STEP));
        steps.push_back(eng::Hide::create());
        steps.push_back(eng::DelayTime::create(BLINK_STEP));
    }
    marker->runAction(eng::Sequence::create(steps));
}

// ---- condition view ---------------------------------------------------------

FindThingsConditionTfView* FindThingsConditionTfView::create(const FindCondition& condition, NormalFind* round) {
    return eng::createChecked<FindThingsConditionTfView>(condition, round);
}

FindThingsConditionTfView::FindThingsConditionTfView(const FindCondition& condition, NormalFind* r)
    : type(condition.name), round(r) {
    count = condition.num;
    // The meaning of count depends on the type: here it is the seconds allowed for the next find,
    // while in the branch below it is the number of finds wanted and num2 gives the seconds for
    // them.
    if (type == GuanKa::CONDITION_RIGHT_IN_SECONDS) {
        g_FindThingInSecondBase = count;
    } else if (type == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) {
        seconds = condition.num2;
        g_FindRightTimesInSecondBase = count;
        g_FindRightTimesInSecondTimeBase = seconds;
    }
    subscription = EventSubscription(this, {{EVENT_SECURITY_MISS_CLOSED, callfunc_selector(FindThingsConditionTfView::onSecurityMiss)}});
}

FindThingsConditionTfView::~FindThingsConditionTfView() {
}

bool FindThingsConditionTfView::init() {
    if (!eng::Node::init()) return false;
    if (eng::Sprite* bg = eng::Sprite::create("FindCore/conditionBg.png")) {
        bg->setAnchorPoint(eng::Vec2(0, 0.5f));
        addChild(bg, -1);
    }
    warning = FindThingsConditionLeftTimeEffect::create();
    warning->setPosition(PILL_LEFT, 0);
    addChild(warning, 10);
    auto makeLabel = [this](const std::string& font, float size, const eng::Color3B& colour) {
        eng::LabelTTF* label = eng::LabelTTF::create("", font, size);
        if (label) {
            label->setAnchorPoint(eng::Vec2(0, 0.5f));
            label->setColor(colour);
            addChild(label);
        }
        return label;
    };
    textLabel = makeLabel("fonts/cartoon.ttf", g_fontSize, TEXT_COLOUR);
    countLabel = makeLabel("fonts/kivu_number.ttf", 15, NUMBER_COLOUR);
    tailLabel = makeLabel("fonts/cartoon.ttf", g_fontSize, TEXT_COLOUR);
    refresh();
    return true;
}

void FindThingsConditionTfView::refresh() {
    // All three labels are needed for the layout below, so if one could not be created the texts
    // stay unset while the counting goes on.
    if (!textLabel || !countLabel || !tailLabel) return;
    LangFactory* lang = LangFactory::sharedLangFactory();
    int shownCount = count < 0 ? 0 : count;
    if (type == GuanKa::CONDITION_RIGHT_IN_SECONDS) {
        bool numberMode = round && round->isNumberMode();
        textLabel->setString(lang->getTest(numberMode ? "findthings_numbermode" : "findthings") + ":");
        countLabel->setString(T_String::itoa(shownCount));
        tailLabel->setString(lang->getTest("second"));
    } else if (type == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) {
        textLabel->setString(T_String::itoa(seconds < 0 ? 0 : seconds) + lang->getTest("findInSecond"));
        countLabel->setString(T_String::itoa(shownCount));
        tailLabel->setString(lang->getTest("ge"));
    } else if (type == GuanKa::CONDITION_USE_DAOJU) {
        textLabel->setString(lang->getTest("useprop"));
        countLabel->setString(T_String::itoa(shownCount));
        tailLabel->setString("");
    } else {
        textLabel->setString(lang->getTest("findwrtong"));
        countLabel->setString(T_String::itoa(shownCount));
        tailLabel->setString("");
    }
    // The labels are placed one after another by their measured widths with a gap of 2, so this
    // has to run after each text change: going from 10 to 9 moves the tail to the left.
    float x = PILL_LEFT + TEXT_INSET;
    for (eng::LabelTTF* label : {textLabel, countLabel, tailLabel}) {
        label->setPosition(x, 0);
        x += label->getContentSize().width + 2;
    }
}

void FindThingsConditionTfView::fail() {
    // The count can reach its limit again after the first report, for example through another
    // wrong tap; the flag keeps the round from being lost twice.
    if (failReported) return;
    failReported = true;
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_LOST);
}

void FindThingsConditionTfView::check(bool ok) {
    // Each type listens to one side of `ok`: the error limit counts only failures, the two timed
    // types react only to successes, and the item condition ignores the flag and counts every
    // call.
    if (type == GuanKa::CONDITION_ERROR_LESS) {
        if (ok) return;
        count -= 1;
        refresh();
        if (count <= 0) fail();
    } else if (type == GuanKa::CONDITION_RIGHT_IN_SECONDS) {
        if (!ok) return;
        count = g_FindThingInSecondBase;
        refresh();
    } else if (type == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) {
        if (!ok) return;
        // One find may be credited as several through leiFengCount; at 0 or without a round it
        // counts as one.
        int credited = round && round->leiFengCount > 0 ? round->leiFengCount : 1;
        count -= credited;
        // Enough finds start a fresh period with the full count and time. The surplus is not
        // carried over: with 1 still wanted and 2 credited, count becomes -1 and returns to the
        // base.
        if (count < 1) {
            count = g_FindRightTimesInSecondBase;
            seconds = g_FindRightTimesInSecondTimeBase;
        }
        refresh();
    } else if (type == GuanKa::CONDITION_USE_DAOJU) {
        if (count > 0) count -= 1;
        refresh();
    }
}

void FindThingsConditionTfView::onSecond() {
    if (failReported) return;
    if (type == GuanKa::CONDITION_RIGHT_IN_SECONDS) {
        count -= 1;
        refresh();
        // The test is below 0, not at 0, so the player still has the second in which 0 is shown.
        // Starting from 10, the tenth tick shows 0 and the eleventh fails unless a find resets the
        // count in between.
        if (count < 0) {
            count = 0;
            refresh();
            fail();
            return;
        }
    } else if (type == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) {
        seconds -= 1;
        refresh();
        if (seconds < 0) {
            seconds = 0;
            refresh();
            fail();
            return;
        }
    } else {
        return;
    }
    // Reached only by a timed condition that has not just failed, so the marker blinks anew on
    // every tick within the warning range.
    if (isWarning() && warning) warning->blink();
}

void FindThingsConditionTfView::onSecurityMiss() {
    count -= 1;
    refresh();
    if (count == 0) fail();
}

bool FindThingsConditionTfView::isFailed() const {
    if (type == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) return seconds <= 0;
    // An item condition works the other way round from the rest: its count is what remains to be
    // used, so it is unmet while anything is left.
    if (type == GuanKa::CONDITION_USE_DAOJU) return count > 0;
    return count <= 0;
}

bool FindThingsConditionTfView::isWarning() const {
    // Strict limits: the blink starts at 4 for this type and at 9 seconds for the next.
    if (type == GuanKa::CONDITION_RIGHT_IN_SECONDS) return count < 5;
    if (type == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) return seconds < 10;
    return false;
}

bool FindThingsConditionTfView::canPause() const {
    // False for the last moments of a countdown: 3 still allows a pause, 2 does not. Conditions
    // without a countdown do not restrict it.
    if (type == GuanKa::CONDITION_RIGHT_IN_SECONDS) return count >= 3;
    if (type == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) return seconds >= 3;
    return true;
}
