// The desktop player: the game in a window (the mouse is the finger) or
// headless, with the desktop host behind the game's host calls.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "View/FindCore/FindScene.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "services/host/HostBridge.h"
#include "services/texts/LangFactory.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/MiniGame/RewardGameTrialScene.h"
#include "desktop/ContentFolder.h"
#include "desktop/DesktopApp.h"
#include "desktop/LaunchChecks.h"
#include "engine/backend/Runner.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace {
// --level ID: straight into the round of that level, for trying levels.
class LevelApp : public DesktopApp {
public:
    LevelApp(PayPolicy payPolicy, bool headless, std::string levelId)
        : DesktopApp(payPolicy, headless), levelId_(std::move(levelId)) {}

    // The base launch has to succeed first; only then is the level looked up. Returning false
    // makes the runner log that the game did not start, tear down and end with status 1.
    bool applicationDidFinishLaunching() override {
        if (!DesktopApp::applicationDidFinishLaunching()) return false;
        FindScene* round = FindScene::sceneForLevel(levelId_);
        if (!round) {
            std::fprintf(stderr, "sharpeyes: there is no level \"%s\"\n", levelId_.c_str());
            return false;
        }
        eng::Director::getInstance()->replaceScene(round);
        return true;
    }

private:
    std::string levelId_;
};

// --versus: asks for an opponent once the game is up, as the start menu's
// versus button does.
class VersusApp : public DesktopApp {
public:
    // This is also the app of a plain start: with versus false it adds nothing to what DesktopApp
    // does.
    VersusApp(PayPolicy payPolicy, bool headless, bool versus) : DesktopApp(payPolicy, headless), versus_(versus) {}

    bool applicationDidFinishLaunching() override {
        if (!DesktopApp::applicationDidFinishLaunching()) return false;
        if (versus_) {
            // Once the start menu is up, as if its versus button were pressed
            // (the host's box closes with the scene it stands on).
            auto* scheduler = eng::Director::getInstance()->getScheduler();
            starter_ = new VersusStarter();
            // The timer keeps polling every 0.2 s rather than firing once, because the start menu
            // may not be the running scene yet. If the menu appears after 0.5 s, the ticks before
            // that do nothing and the next one asks for the opponent.
            scheduler->schedule(schedule_selector(VersusStarter::start), starter_, 0.2f, false);
        }
        return true;
    }
    // The timer is removed before the reference from `new` is given up, so the scheduler is not
    // left calling an object that is gone. main() destroys the app after the run, so on the
    // desktop this happens after the director was reset. Without --versus, or after a failed
    // launch, starter_ is null and nothing is done.
    ~VersusApp() override {
        if (starter_) {
            eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(starter_);
            starter_->release();
        }
    }

private:
    class VersusStarter : public eng::Ref {
    public:
        void start(float) {
            // The timer is not stopped after it has done its work; later ticks end here, so one
            // run asks for an opponent at most once.
            if (started_) return;
            // dynamic_cast gives null for a null scene as well as for one of another type, so
            // ticks before the first scene or during another one just wait for the next.
            if (!dynamic_cast<StartMenuScene*>(eng::Director::getInstance()->getRunningScene())) return;
            // Set before the call, so a tick arriving while the call is still busy could not ask a
            // second time.
            started_ = true;
            battleClientStartGameCenterActivity();
        }

    private:
        bool started_ = false;
    };
    bool versus_;
    VersusStarter* starter_ = nullptr;
};
// --minigame NAME [--level ID]: one reward game for a gift level, for trying them.
class MiniGameApp : public DesktopApp {
public:
    MiniGameApp(PayPolicy payPolicy, bool headless, RewardGameKind kind, std::string levelId)
        : DesktopApp(payPolicy, headless), kind_(kind), levelId_(std::move(levelId)) {}

    bool applicationDidFinishLaunching() override {
        if (!DesktopApp::applicationDidFinishLaunching()) return false;
        // An empty id means that --level was not given. The default is looked up here and not in
        // the constructor, so it is asked for after the base launch; a failure message below then
        // names the level that was really tried.
        if (levelId_.empty()) levelId_ = RewardGameTrialScene::firstGiftLevel();
        RewardGameTrialScene* trial = RewardGameTrialScene::create(kind_, levelId_);
        if (!trial) {
            std::fprintf(stderr, "sharpeyes: there is no level \"%s\"\n", levelId_.c_str());
            return false;
        }
        eng::Director::getInstance()->replaceScene(trial);
        return true;
    }

private:
    RewardGameKind kind_;
    std::string levelId_;
};

// --map: straight onto the world map for the current player record.
class MapApp : public DesktopApp {
public:
    using DesktopApp::DesktopApp;

    bool applicationDidFinishLaunching() override {
        if (!DesktopApp::applicationDidFinishLaunching()) return false;
        MapBackGroundScene* map = MapBackGroundScene::scene();
        if (!map) {
            std::fprintf(stderr, "sharpeyes: the world map could not be built\n");
            return false;
        }
        eng::Director::getInstance()->replaceScene(map);
        return true;
    }
};
}  // namespace

// Reads the command line in stages, each of which can end the program before the game is touched:
// parsing, help, launchProblem(), then the values of the single options. Help ends with status 0
// and a refused command line with 2; otherwise the status is that of the run.
int main(int argc, char** argv) {
    eng::RunOptions options;
    // Set before parsing, so that --content replaces it. parseRunOptions() checks whichever folder
    // is left in the end against requiredContent.
    options.contentDir =
        contentBesideProgram(runningProgramPath(argc > 0 ? argv[0] : nullptr), SHARPEYES_CONTENT_FROM_PROGRAM);
    // What the game reads before its first screen; a folder without these
    // is not the game's content.
    options.requiredContent = {"db/guanka.table", "db/item.table", "db/theme.table", "ini/config_all.kv",
                               "ini/lang.zh.kv"};
    // Each entry is the option's name, its value as shown in the help, and the help text. The
    // parser and the usage text read this same list, so an entry added here is accepted and listed
    // at once. An empty value text makes the option a plain flag that refuses a value.
    options.extraOptions.push_back(
        {"--pay", "approve|decline|never|ask",
         "answer payments without asking (headless default: decline; window default: ask)"});
    options.extraOptions.push_back({"--level", "ID", "start straight into the round of level ID"});
    options.extraOptions.push_back({"--relay", "URL[,URL...]",
                                    "the battle relay's nodes (default: the relay settings file, else nats://127.0.0.1:4222)"});
    options.extraOptions.push_back({"--relay-settings", "FILE",
                                    "this player's relay settings (default: relay.conf in the data folder)"});
    options.extraOptions.push_back({"--practice", "easy|normal|hard", "how good the practice opponent is (default normal)"});
    options.extraOptions.push_back({"--versus", "", "look for an opponent once the start menu is up, as its versus button does"});
    options.extraOptions.push_back(
        {"--minigame", "egg|shake|scratch|ball", "open that reward game (for the gift level --level ID)"});
    options.extraOptions.push_back({"--seed", "N", "deal every board from seed N (the same N deals the same boards)"});
    options.extraOptions.push_back({"--map", "", "start straight on the world map of the current player"});
    options.extraOptions.push_back(
        {"--lang", "zh|en", "show the game in Chinese or English this run (default: the player's choice, else the "
                            "system's)"});

    std::string error;
    if (!eng::parseRunOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n\n%s", options.programName.c_str(), error.c_str(),
                     eng::usageText(options).c_str());
        return 2;
    }
    // Parsing stops at --help before the content folder is checked, so the help can be shown even
    // where the game's content is not found.
    if (options.help) {
        std::fputs(eng::usageText(options).c_str(), stdout);
        return 0;
    }

    if (const std::string problem = launchProblem(options); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", options.programName.c_str(), problem.c_str());
        return 2;
    }

    // Nobody can answer a question in a headless run, so the default depends on the mode. --pay
    // replaces either default: with "--headless --pay approve" the policy ends up as the parsed
    // "approve".
    PayPolicy payPolicy = options.headless ? PayPolicy::Decline : PayPolicy::Ask;
    if (auto given = options.extras.find("--pay"); given != options.extras.end()) {
        std::optional<PayPolicy> parsed = parsePayPolicy(given->second);
        if (!parsed) {
            std::fprintf(stderr, "%s: --pay takes approve, decline, never or ask, not \"%s\"\n",
                         options.programName.c_str(), given->second.c_str());
            return 2;
        }
        payPolicy = *parsed;
    }

    // A field whose option is absent keeps the default of BattleDeskOptions; nothing is written to
    // it below.
    BattleDeskOptions battle;
    if (auto relay = options.extras.find("--relay"); relay != options.extras.end()) {
        battle.relayServers = battle::splitServerList(relay->second);
    }
    if (auto settings = options.extras.find("--relay-settings"); settings != options.extras.end()) {
        battle.settingsPath = settings->second;
    }
    if (auto practice = options.extras.find("--practice"); practice != options.extras.end()) {
        std::optional<battle::Difficulty> parsed = battle::parseDifficulty(practice->second);
        if (!parsed) {
            std::fprintf(stderr, "%s: --practice takes easy, normal or hard, not \"%s\"\n", options.programName.c_str(),
                         practice->second.c_str());
            return 2;
        }
        battle.practice = *parsed;
    }
    const bool versus = options.extras.count("--versus") > 0;

    // The optional keeps "no seed given" apart from seed 0: the test before pinLaunchSeed() asks
    // whether there is a value, not whether it is non-zero.
    std::optional<long> seed;
    if (auto given = options.extras.find("--seed"); given != options.extras.end()) seed = parseSeed(given->second);

    // Stays empty without --lang, and setLanguage() is called with the empty string in that case
    // too.
    std::string language;
    if (auto given = options.extras.find("--lang"); given != options.extras.end()) {
        if (!LangFactory::isLanguage(given->second)) {
            std::fprintf(stderr, "%s: --lang takes zh or en, not \"%s\"\n", options.programName.c_str(),
                         given->second.c_str());
            return 2;
        }
        language = given->second;
    }

    const bool toMap = options.extras.count("--map") > 0;

    std::unique_ptr<DesktopApp> app;
    // The order of the tests decides which app runs: --map, then --minigame, then --level, then
    // the plain start. So "--minigame egg --level X" opens the reward game for X and not the round
    // of X, and the versus flag reaches the last branch alone.
    if (toMap) {
        app = std::make_unique<MapApp>(payPolicy, options.headless);
    } else if (auto game = options.extras.find("--minigame"); game != options.extras.end()) {
        std::optional<RewardGameKind> kind = rewardGameNamed(game->second);
        if (!kind) {
            std::fprintf(stderr, "%s: --minigame takes egg, shake, scratch or ball, not \"%s\"\n",
                         options.programName.c_str(), game->second.c_str());
            return 2;
        }
        auto level = options.extras.find("--level");
        // The empty string makes MiniGameApp choose the first gift level once the game is
        // launched.
        app = std::make_unique<MiniGameApp>(payPolicy, options.headless, *kind,
                                            level != options.extras.end() ? level->second : "");
    } else if (auto level = options.extras.find("--level"); level != options.extras.end()) {
        app = std::make_unique<LevelApp>(payPolicy, options.headless, level->second);
    } else {
        app = std::make_unique<VersusApp>(payPolicy, options.headless, versus);
    }
    // These settings must be in place before runApplication(), which launches the app and, in a
    // window or headless run on the desktop, returns when the run is over.
    app->setBattleOptions(battle);
    app->setLanguage(language);
    if (seed) app->pinLaunchSeed(*seed);
    return eng::runApplication(*app, options);
}
