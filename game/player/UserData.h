#pragma once
// The player record: gold, keys, lives, items, passed levels and stars, the
// figure's position and one-time flags, kept in the engine's settings.
// Integers are stored scrambled; every write reaches the store at once.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "data/PointF.h"
#include "engine/base/Settings.h"
#include "player/PaidGoods.h"

class UserData {
public:
    static UserData* sharedUserData();
    // The record if it has been loaded this run, else null (nothing read or
    // asked of it yet).
    static UserData* loadedUserData() { return s_instance.get(); }

    static const std::string GOLD;     // "gold"
    static const std::string KEY;      // "key"
    static const std::string LIFE;     // "life"
    static const std::string ATOM;     // "atom"
    static const std::string LEIFENG;  // "leifeng"
    static const std::string EMPTY;    // "empty"
    static const std::string KEY_LOSS_PASS;   // "logpass"
    static const std::string KEY_DATA_STARS;  // "data_stars"
    static const std::string KEY_AT_ID;       // "AtId"

    // What a fresh record starts with.
    static const int FIRST_RUN_GOLD;
    static const int FIRST_RUN_LIFE;
    static const int FIRST_RUN_KEY;
    static const int FIRST_RUN_ATOM;
    static const int FIRST_RUN_LEIFENG;

    static bool is_atom;  // the atom bomb was chosen for the coming round
    static std::string myselfTouXiang;
    static std::string enemyTouXiang;

    // --- integer attributes ---------------------------------------------------
    int getAttrValue(const std::string& name);
    int setAttrValue(const std::string& name, int value);
    // Adds delta within the attribute's cap and at least 0; returns what was
    // really added and tells the listeners of gold, keys and lives.
    int addAttrValue(const std::string& name, int delta);
    void save(const std::string& name, long long value);
    void save(const std::string& name, const std::string& text);

    // --- text attributes -------------------------------------------------------
    std::string getAttr_V(const std::string& name);
    std::string setAttr_V(const std::string& name, const std::string& text);

    // The last addAttrValue was cut short by a cap.
    bool is_Full() const { return full; }

    // --- progress --------------------------------------------------------------
    bool isPassed(const std::string& id) const { return passed.count(id) > 0; }
    void onPass(const std::string& id);
    int getGuankaStar(const std::string& id) const;  // -1 when none
    void setAtStars(const std::string& id, int stars);
    const std::map<std::string, int>& getStars();
    const std::string& getAtId() const { return atId; }
    const std::string& getPassLog() const { return passLog; }

    // --- lives -----------------------------------------------------------------
    int get_max_life() const { return 8; }
    // Epoch seconds, 0 when no life is on its way; 64-bit past January 2038.
    long long getNextAddLifeTime();
    void setNextAddLifeTime(long long t);

    // True exactly once per installation.
    bool is_Newer();

    // Where the figure stands in the map container.
    PointF get_At_Point();

    void addgold_on_shensu(int n) { goldOnShensu = n; }
    int getgold_on_shensu();

    // Start over: the host clears the app's data and a fresh record is built.
    void resetdata();
    // Drops the in-memory record and reads it again from the settings.
    static UserData* reload();
    // Frees the records reload() kept alive; only for programs that reload
    // again and again and hold no pointer to an old record (fuzzing, soaks).
    static void releaseRetired();

    // Groups the writes of one step (a round's set-up, a win) into one
    // commit: all of them reach the disk, or none. Scoped; nests.
    using WriteStep = eng::Settings::Transaction;

    // Copies the record to its backup now. Called at the safe points (a
    // level passed, a purchase granted), so a damaged store loses at most
    // what happened since.
    static void backUpNow();

    // The purchase the player is paying the host for; the host's
    // confirmation hands it over (Java_com_tavor_org_KIVU_paySucess).
    PaidGoods& paidGoods() { return paidGoods_; }

    std::string atId;
    int comboCount = 0;
    int speedGrade = 0;

private:
    UserData();
    void load();
    // Integers are kept as scrambled decimal text, wide enough for a time
    // after 2038; the counters read them as int.
    long long readNumber(const std::string& name);
    int readInt(const std::string& name) { return static_cast<int>(readNumber(name)); }
    void storeNumber(const std::string& name, long long value);
    void regenerateLives();
    void recordPass(const std::string& id);
    int capFor(const std::string& name) const;

    static std::unique_ptr<UserData> s_instance;

    std::map<std::string, long long> intCache_;
    std::map<std::string, std::string> textCache_;
    std::map<std::string, std::string> storedForm_;
    std::map<std::string, int> stars;
    std::string passLog;
    std::set<std::string> passed;
    bool full = false;
    int goldOnShensu = 0;
    PaidGoods paidGoods_;
};
