#pragma once
// What the game knows about an online battle: the two players (ids and
// pictures from the host, finds counted, time left at the end), who made the
// last find, and the score report sent to the host when the battle ends.
// Plain data: the battle screen and the host entries both use it.

#include <memory>
#include <string>

class NetBattlePlayerInfo {
public:
    std::string uid;
    int time = 0;
    std::string avatarUrl;

    void addScore();
    void subScore();  // never below 0
    int getScore() const { return score_; }
    void setScore(int n);
    // The guard check: a score changed behind the player's back (memory
    // tampering) is put back from its scrambled shadow; a correct score is
    // never changed.
    void restoreScore();

private:
    static constexpr unsigned SHADOW_KEY = 0x6C3A91E5u;
    void remember() { shadow_ = static_cast<unsigned>(score_) ^ SHADOW_KEY; }

    int score_ = 0;
    unsigned shadow_ = SHADOW_KEY;
};

class NetBattleData {
public:
    // The battle level asks for this many finds in all.
    static constexpr int FINDS_TO_WIN = 9;

    static NetBattleData* sharedNetBattleData();

    // A new match: fresh players, the local one with its battle id.
    void initMyAndEnemyInfo(const std::string& myId);
    void setMyAndEnemyInfo(const std::string& myAvatar, const std::string& enemyId, const std::string& enemyAvatar);
    void setIFindRightLast(bool foundLastFind) { foundLast = foundLastFind; }
    // "{'data':[me,enemy]}", each "{'rk_uid':…,'find_num':…,'time':…,'result':…}";
    // an id's quotes, backslashes and control characters are backslash-escaped.
    std::string getBattleScoreJsonData() const;

    NetBattlePlayerInfo* me() const { return me_.get(); }
    NetBattlePlayerInfo* enemy() const { return enemy_.get(); }
    bool foundLast = false;

private:
    NetBattleData();
    std::unique_ptr<NetBattlePlayerInfo> me_;
    std::unique_ptr<NetBattlePlayerInfo> enemy_;
};

// The battle's messages to the host.
void netBattleFindSomething();
void netBattleFindSomethingWrong();
void netBattleSentDaBian();
void netBattleLeftTime(int seconds);
void netBattleTimeOver();
void netBattleLose();
