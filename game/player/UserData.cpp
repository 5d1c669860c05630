/*
 * Keeps the player record in memory and writes its attributes through to eng::Settings. Integers
 * pass through readNumber() and storeNumber(), which unscramble and scramble their decimal text,
 * while texts are stored as they are; the two kinds have separate caches, so a key has to stay
 * with one kind. Gains and losses go through addAttrValue(), which applies the caps, starts the
 * life countdown and tells the listeners. Reading the lives with getAttrValue() first credits
 * those that have come due. onPass() moves the player along the levels, and reload() swaps in a
 * freshly loaded record.
 */
#include "player/UserData.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "services/events/ComEventDispacher.h"
#include "services/host/HostBridge.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/T_String.h"
#include "data/Theme.h"
#include "engine/base/Settings.h"
#include "player/PlayerClock.h"
#include "player/T_Simple_Encode.h"

const std::string UserData::GOLD = "gold";
const std::string UserData::KEY = "key";
const std::string UserData::LIFE = "life";
const std::string UserData::ATOM = "atom";
const std::string UserData::LEIFENG = "leifeng";
const std::string UserData::EMPTY = "empty";
const std::string UserData::KEY_LOSS_PASS = "logpass";
const std::string UserData::KEY_DATA_STARS = "data_stars";
const std::string UserData::KEY_AT_ID = "AtId";

const int UserData::FIRST_RUN_GOLD = 1000;
const int UserData::FIRST_RUN_LIFE = 8;
const int UserData::FIRST_RUN_KEY = 3;
const int UserData::FIRST_RUN_ATOM = 2;
const int UserData::FIRST_RUN_LEIFENG = 2;

bool UserData::is_atom = false;
std::string UserData::myselfTouXiang;
std::string UserData::enemyTouXiang;

std::unique_ptr<UserData> UserData::s_instance;

namespace {
const char* const NEXT_LIFE = "nextAddLifeTime";
const int SECONDS_PER_LIFE = 900;
const int ITEM_CAP = 99;

// Records replaced by resetdata stay alive: a screen may still hold the
// pointer it had, and it must not dangle.
std::vector<std::unique_ptr<UserData>>& retired() {
    static std::vector<std::unique_ptr<UserData>> list;
    return list;
}
}  // namespace

UserData* UserData::sharedUserData() {
    if (!s_instance) {
        s_instance.reset(new UserData());
        s_instance->load();
    }
    return s_instance.get();
}

UserData* UserData::reload() {
    // Moving the old record out leaves s_instance null, which is what makes sharedUserData() build
    // and load a new one.
    if (s_instance) retired().push_back(std::move(s_instance));
    return sharedUserData();
}

void UserData::releaseRetired() { retired().clear(); }

void UserData::backUpNow() { eng::Settings::getInstance().backUpNow(); }

UserData::UserData() = default;

void UserData::load() {
    eng::Settings& settings = eng::Settings::getInstance();
    atId = settings.getStringForKey(KEY_AT_ID);
    if (atId.empty()) atId = "101";

    passLog = settings.getStringForKey(KEY_LOSS_PASS);
    // recordPass() ends each id with a comma, as in "101,102,", so an empty piece after the last
    // comma must not enter the set.
    for (const std::string& id : T_String::split(passLog, ','))
        if (!id.empty()) passed.insert(id);

    // An attribute without stored text reads as 0, so a fresh store lands here. The flag shares
    // one WriteStep with the starting amounts: were it committed alone, the player would be left
    // without them for good.
    if (getAttrValue("init_data") == 0) {
        WriteStep firstRun;
        setAttrValue(GOLD, FIRST_RUN_GOLD);
        setAttrValue(LIFE, FIRST_RUN_LIFE);
        setAttrValue(KEY, FIRST_RUN_KEY);
        setAttrValue(ATOM, FIRST_RUN_ATOM);
        setAttrValue(LEIFENG, FIRST_RUN_LEIFENG);
        setAttrValue("init_data", 1);
    }
    stars = T_String::string2map_int(getAttr_V(KEY_DATA_STARS));
}

// ---------------------------------------------------------------------------
// Integers

long long UserData::readNumber(const std::string& name) {
    // Only the first read of a name touches the store; later ones are answered from the cache,
    // which save() keeps current. Text that does not start with a number gives 0.
    auto cached = intCache_.find(name);
    if (cached != intCache_.end()) return cached->second;
    std::string stored = eng::Settings::getInstance().getStringForKey(name);
    storedForm_[name] = stored;
    T_Simple_Encode::decode(stored);
    const long long value = std::atoll(stored.c_str());
    intCache_[name] = value;
    return value;
}

int UserData::getAttrValue(const std::string& name) {
    readInt(name);
    if (name == LIFE) regenerateLives();
    // Taken from the cache again because regenerateLives() may just have raised the lives.
    return static_cast<int>(intCache_[name]);
}

int UserData::setAttrValue(const std::string& name, int value) {
    save(name, value);
    return value;
}

void UserData::save(const std::string& name, long long value) {
    intCache_[name] = value;
    storeNumber(name, value);
}

void UserData::storeNumber(const std::string& name, long long value) {
    std::string stored = T_Simple_Encode::encoded(std::to_string(value));
    storedForm_[name] = stored;
    eng::Settings& settings = eng::Settings::getInstance();
    settings.setStringForKey(name, stored);
    settings.flush();
}

// Names without a cap of their own get INT_MAX, which also keeps the sum in addAttrValue() within
// an int.
int UserData::capFor(const std::string& name) const {
    if (name == GOLD) return Config::shared()->get_I("max_gold");
    if (name == KEY || name == ATOM || name == LEIFENG) return ITEM_CAP;
    if (name == LIFE) return get_max_life();
    return INT_MAX;
}

int UserData::addAttrValue(const std::string& name, int delta) {
    // Uses readInt() rather than getAttrValue(), which for the lives would start
    // regenerateLives(), itself a caller of this method.
    const int before = readInt(name);
    full = false;
    // Added in 64 bits so that the sum cannot overflow before it is clamped. With 6 lives and a
    // delta of 5, next goes from 11 to the cap of 8, 2 is returned and is_Full() turns true.
    long long next = static_cast<long long>(before) + delta;
    if (next < 0) next = 0;
    const int cap = capFor(name);
    if (next > cap) next = cap;
    save(name, next);

    // Only the first lost life starts the countdown. Losing another while one is running leaves
    // the pending time alone, so the next life is not put off.
    if (name == LIFE && delta < 0 && getNextAddLifeTime() < 1)
        setNextAddLifeTime(PlayerClock::now() + SECONDS_PER_LIFE);

    // The listeners are told after save(), so one that reads the attribute gets the new amount.
    ComEventDispacher* events = ComEventDispacher::getInstance();
    if (name == GOLD) events->dispachEvent(EVENT_GOLD_CHANGED);
    if (name == KEY) events->dispachEvent(EVENT_KEY_CHANGED);
    if (name == LIFE) events->dispachEvent(EVENT_LIFE_CHANGED);

    const long long added = next - before;
    if (added < delta) full = true;
    return static_cast<int>(added);
}

// ---------------------------------------------------------------------------
// Texts

void UserData::save(const std::string& name, const std::string& text) {
    textCache_[name] = text;
    eng::Settings& settings = eng::Settings::getInstance();
    settings.setStringForKey(name, text);
    settings.flush();
}

std::string UserData::getAttr_V(const std::string& name) {
    auto cached = textCache_.find(name);
    if (cached != textCache_.end()) return cached->second;
    std::string text = eng::Settings::getInstance().getStringForKey(name);
    textCache_[name] = text;
    return text;
}

std::string UserData::setAttr_V(const std::string& name, const std::string& text) {
    save(name, text);
    return text;
}

// ---------------------------------------------------------------------------
// Lives

long long UserData::getNextAddLifeTime() { return readNumber(NEXT_LIFE); }

void UserData::setNextAddLifeTime(long long t) {
    if (readNumber(NEXT_LIFE) == t) return;  // unchanged: spare the store a write
    save(NEXT_LIFE, t);
}

// One life every 900 seconds while below the maximum, counted from the
// pending time, also across the time the game was closed.
void UserData::regenerateLives() {
    const int max = get_max_life();
    const int lives = readInt(LIFE);
    // With the lives full no countdown may run; a stale time left here would credit a life at once
    // after the next loss.
    if (lives >= max) {
        setNextAddLifeTime(0);
        return;
    }
    const long long pending = getNextAddLifeTime();
    const long long now = PlayerClock::now();
    if (pending <= 0) {
        setNextAddLifeTime(now + SECONDS_PER_LIFE);
        return;
    }
    if (now < pending) return;
    // The pending life counts as one, plus one for each full 900 seconds since. With pending 1000
    // and now 2900 that is 1900 / 900 + 1 = 3 lives, and the next is due at 1000 + 2700 = 3700.
    const long long arrived = (now - pending) / SECONDS_PER_LIFE + 1;
    if (lives + arrived < max)
        setNextAddLifeTime(pending + SECONDS_PER_LIFE * arrived);
    else
        setNextAddLifeTime(0);
    // The pending time is moved on before this call, because a listener that reads the lives comes
    // back into regenerateLives() and must not credit the same lives twice. Limiting arrived to
    // max keeps the cast in range after a very long absence.
    addAttrValue(LIFE, static_cast<int>(arrived > max ? max : arrived));
}

// ---------------------------------------------------------------------------
// Progress

void UserData::onPass(const std::string& id) {
    // A level already in the set changes nothing, so a replay neither lengthens the log nor moves
    // the player.
    if (isPassed(id)) return;
    {
        // The inner braces end the step before backUpNow() runs, so the backup is taken from the
        // committed pass.
        WriteStep step;
        recordPass(id);
    }
    backUpNow();  // a safe point: the level is won and written
}

void UserData::recordPass(const std::string& id) {
    passed.insert(id);
    passLog += id + ",";
    save(KEY_LOSS_PASS, passLog);

    // Passing a level other than the current one is logged but does not advance the player.
    if (id != atId) return;
    GuanKa* level = GuanKa::getone(id);
    const std::string next = level ? level->nextid : std::string();
    if (next.empty()) return;

    atId = next;
    save(KEY_AT_ID, atId);
    GuanKa* nextLevel = GuanKa::getone(next);
    const std::string nextTheme = nextLevel ? nextLevel->theme : std::string();
    // level cannot be null here: without it next would have been empty and the method would have
    // returned.
    if (nextTheme != level->theme) Item::merge_Item(nextTheme);

    setAttrValue("lastday", 0);
    setAttrValue("lasttimes", 0);
}

int UserData::getGuankaStar(const std::string& id) const {
    auto it = stars.find(id);
    return it == stars.end() ? -1 : it->second;
}

void UserData::setAtStars(const std::string& id, int count) {
    auto it = stars.find(id);
    const int stored = it == stars.end() ? 0 : it->second;
    // Only a better result is kept. A count of 0 for a level without stars is not stored either,
    // so getGuankaStar() goes on returning -1 for it.
    if (stored >= count) return;
    stars[id] = count;
    save(KEY_DATA_STARS, T_String::map2string_int(stars));
}

const std::map<std::string, int>& UserData::getStars() { return stars; }

bool UserData::is_Newer() {
    if (getAttrValue("newer") > 0) return false;
    setAttrValue("newer", 1);
    return true;
}

// Hands the amount out once: reading it sets it back to 0.
int UserData::getgold_on_shensu() {
    const int gold = goldOnShensu;
    goldOnShensu = 0;
    return gold;
}

PointF UserData::get_At_Point() {
    GuanKa* level = GuanKa::getone(atId);
    if (!level) return {};
    Theme* theme = Theme::getone(level->theme);

    std::string station = level->id;
    // All traffic levels of a theme share the marker of its first stop.
    if (level->is_traffic()) {
        const std::vector<std::string> stops = GuanKa::get_traffics(level->theme);
        if (!stops.empty()) station = stops.front();
    } else if (theme && theme->is_inbigmap()) {
        station = theme->getid();  // the theme's marker stands for its levels
    }

    const GuanKa::MapPointArray* points = GuanKa::get_mapCCPoints(level->theme);
    if (!points) return {};
    // The marker's x is shifted by the x of the theme's background point; y is used as it stands.
    const float offsetX = theme ? theme->get_bgCCPoint().x : 0.0f;
    for (const auto& point : *points)
        if (point->getid() == station) return PointF(point->getPosition().x + offsetX, point->getPosition().y);
    return {};
}

void UserData::resetdata() {
    cleanApplicationData();
    // This record is not used again; the new one reads the emptied store and
    // writes the first-run amounts.
    reload();
}
