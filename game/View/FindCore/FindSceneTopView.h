#pragma once
// The top bar of the round: what is left to find, the targets, the clock,
// the level's extra conditions, and the round's timing rules: the combo and
// speed grading of finds, the per-condition countdowns and the idle hint.

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "services/events/ComEventDispacher.h"

class FindTfNumView;
class FindThingTimeViewNode;
class FindThingsConditionTfView;
class FindThingsTtfView;
class GuanKa;
class NormalFind;

namespace eng {
class LabelTTF;
class Menu;
class Sprite;
}

class FindSceneTopView : public eng::Node {
public:
    static constexpr int PAUSE_MENU_TAG = 111;

    static FindSceneTopView* create(NormalFind* round);
    explicit FindSceneTopView(NormalFind* round);
    ~FindSceneTopView() override;
    bool init() override;

    void setPause();
    void setResume();
    void setStop();

    void addTime(int seconds);
    int getLeftTime() const;
    eng::Vec2 getTimerItemPoint() const;
    void updateLeftThingsNum();
    void updateFindingThings(bool leiFeng, bool final);

    // Grades a counted find; returns the gold bonus.
    int checkLianji();
    // A wrong tap: the next find earns no speed bonus.
    void onFindError() { errorSinceFind = true; }
    void checkCondition(const std::string& type, bool ok);
    bool check_Have_Use_Daoju() const;
    void getConditionInfo(GuanKa* guanka, std::vector<bool>* flags) const;
    bool getIsMainConditionFaile() const;
    bool getConditionIsShowTimeWarning() const;
    std::string getMainConditionDesc() const;

    // Event 0 and the idle timer.
    void checkConditionTime();
    void updateJihuo(float dt);
    void findPauseCallback(eng::Ref* sender);

    FindThingTimeViewNode* getTimeView() const { return timeView; }
    const std::vector<FindThingsTtfView*>& getSlotViews() const { return slotViews; }
    const std::vector<FindThingsConditionTfView*>& getConditionViews() const { return conditionViews; }
    FindTfNumView* getNumberView() const { return numberView; }
    std::string getLeftText() const;
    int getSecondsSinceFind() const { return secondsSinceFind; }
    int getSecondsIdle() const { return secondsIdle; }
    bool isPauseEnabled() const;

private:
    FindThingTimeViewNode* timeView = nullptr;
    std::vector<eng::Node*> popInNodes;
    eng::Sprite* background = nullptr;
    eng::Menu* pauseMenu = nullptr;
    eng::Size screenSize;
    eng::Sprite* clockIcon = nullptr;
    eng::LabelTTF* leftLabel = nullptr;
    NormalFind* round;
    std::vector<FindThingsTtfView*> slotViews;
    std::vector<FindThingsConditionTfView*> conditionViews;
    FindTfNumView* numberView = nullptr;
    std::string leftText;
    eng::Sprite* mirror = nullptr;
    int secondsSinceFind = 0;
    int secondsIdle = 0;
    bool errorSinceFind = false;
    EventSubscription subscription;  // last: removed before the other members go
};
