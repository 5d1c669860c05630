/*
 * Turns the text of a timed script into a sorted list of commands, then plays that list as
 * touches, keys, wheel steps, sensor readings, screenshots and clock changes while run time
 * passes. parseScript() checks each line in full, so the player can trust names and ranges and
 * does not test them again. ScriptPlayer::advance() is meant to be called once per frame with a
 * growing time: it first moves the drags in progress, then runs the commands that have come due.
 * Taps and drags outlast their command, so they wait in drags_ until a later frame lifts the
 * touch.
 */
#include "engine/backend/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace eng {

namespace {

// The whole word must be a number: strtod stops at the first character it cannot use, so "12px"
// leaves end on 'p' and is refused. isfinite() turns away "inf", "nan" and values too big for a
// double. A leading '+' is accepted, which the clock command relies on.
bool toNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// A script plays a run of at most a day: later times would never come in a
// headless run, and coordinates, drags and clock moves stay in ranges that
// every later conversion can hold.
constexpr double kMaxTime = 86400;
constexpr double kMaxCoordinate = 1.0e6;
constexpr double kMaxClockSeconds = 1.0e10;

// Accepts whole numbers from 0 to 1000, so "3.0" gives 3 while "2.5" and "-1" fail. The range is
// tested before the cast, because casting a double that does not fit an int is undefined. out is
// left alone on failure.
bool toInt(const std::string& word, int& out) {
    double d;
    if (!toNumber(word, d) || d != std::floor(d) || d < 0 || d > 1000) return false;
    out = static_cast<int>(d);
    return true;
}

// Returns the text behind the first occurrence of after, without blanks at either end but with
// inner spacing kept, which splitting into words would lose. The '\r' of a CRLF line end is
// dropped too.
std::string restOfLine(const std::string& line, const std::string& after) {
    std::size_t pos = line.find(after);
    if (pos == std::string::npos) return std::string();
    pos += after.size();
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    std::string rest = line.substr(pos);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    return rest;
}

}  // namespace

// Stops at the first bad line. Each line is split into words, checked for its verb's exact word
// count and ranges, and stored with its line number for later messages.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Empties the list as well, so a caller cannot play the first half of a broken script. It
    // returns false so that each check can end with "return fail(...)".
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        out.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so that messages match what an editor shows.
        ++number;
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // Only a '#' that starts the first word makes a comment. In "at 1 quit # done" the extra
        // words make the quit line an error.
        if (words.empty() || words[0][0] == '#') continue;
        if (words[0] != "at" || words.size() < 3) return fail("expected \"at TIME COMMAND ...\"");
        ScriptCommand c;
        c.line = number;
        if (!toNumber(words[1], c.at) || c.at < 0) return fail("\"" + words[1] + "\" is not a time in seconds");
        if (c.at > kMaxTime) return fail("time " + words[1] + " is beyond a day (86400 s)");
        const std::string& verb = words[2];
        std::vector<double> n;
        // Reads exactly count numbers from word index from into n, and fails if the line has more
        // or fewer words. Callers may index n only after it returned true.
        auto numbers = [&](std::size_t from, std::size_t count) {
            n.clear();
            if (words.size() != from + count) return false;
            for (std::size_t i = from; i < from + count; ++i) {
                double v;
                if (!toNumber(words[i], v) || std::fabs(v) > kMaxCoordinate) return false;
                n.push_back(v);
            }
            return true;
        };
        if (verb == "tap") {
            if (!numbers(3, 2)) return fail("tap takes X Y");
            c.kind = ScriptCommand::Kind::Tap;
            c.x = static_cast<float>(n[0]);
            c.y = static_cast<float>(n[1]);
        } else if (verb == "drag") {
            // The two forms are told apart by word count: 8 words with a time, 7 without. A bad
            // fifth number is still refused, since 8 words do not fit the second form either.
            bool withTime = numbers(3, 5);
            if (!withTime && !numbers(3, 4)) return fail("drag takes X1 Y1 X2 Y2 [SECONDS]");
            c.kind = ScriptCommand::Kind::Drag;
            c.x = static_cast<float>(n[0]);
            c.y = static_cast<float>(n[1]);
            c.x2 = static_cast<float>(n[2]);
            c.y2 = static_cast<float>(n[3]);
            c.duration = withTime ? n[4] : 0.3;
            if (c.duration < 0) return fail("a drag cannot take negative time");
            if (c.duration > kMaxTime) return fail("a drag cannot take more than a day");
        } else if (verb == "down" || verb == "move" || verb == "up") {
            // The word count is tested first, so words[3] exists when toInt() reads it.
            if (words.size() != 6 || !toInt(words[3], c.touchId) || !numbers(4, 2)) {
                return fail(verb + " takes TOUCH-ID X Y (id 0..1000)");
            }
            c.kind = verb == "down" ? ScriptCommand::Kind::Down
                     : verb == "move" ? ScriptCommand::Kind::Move
                                      : ScriptCommand::Kind::Up;
            c.x = static_cast<float>(n[0]);
            c.y = static_cast<float>(n[1]);
        } else if (verb == "key") {
            static const char* const keys[] = {"back", "menu",  "space",    "left",  "right",   "up",        "down",
                                               "pageup", "pagedown", "tab", "backtab", "enter", "fullscreen"};
            bool known = false;
            for (const char* k : keys) known = known || (words.size() == 4 && words[3] == k);
            if (!known)
                return fail(
                    "key takes back, menu, space, left, right, up, down, pageup, pagedown, tab, backtab, enter or "
                    "fullscreen");
            c.kind = ScriptCommand::Kind::Key;
            c.text = words[3];
        } else if (verb == "wheel") {
            if (!numbers(3, 3)) return fail("wheel takes X Y STEPS (positive: away from you)");
            c.kind = ScriptCommand::Kind::Wheel;
            c.x = static_cast<float>(n[0]);
            c.y = static_cast<float>(n[1]);
            // The signed step count travels in duration; run() hands it on as the wheel amount.
            c.duration = n[2];
        } else if (verb == "accel") {
            if (!numbers(3, 3)) return fail("accel takes X Y Z (in g)");
            c.kind = ScriptCommand::Kind::Accel;
            c.ax = n[0];
            c.ay = n[1];
            c.az = n[2];
        } else if (verb == "shot") {
            if (words.size() != 4) return fail("shot takes one FILE name (no spaces)");
            c.kind = ScriptCommand::Kind::Shot;
            c.text = words[3];
        } else if (verb == "log") {
            c.kind = ScriptCommand::Kind::Log;
            // The search finds the verb itself, because "at" and a valid time cannot contain
            // "log". A log line without text is allowed and gives an empty string.
            c.text = restOfLine(line, "log");
        } else if (verb == "clock") {
            // "clock +3600" moves the wall clock on; "clock 1700000000" pins it.
            double v;
            // Read with toNumber() and not numbers(), whose limit of 1e6 would refuse an epoch
            // time such as 1700000000.
            if (words.size() != 4 || !toNumber(words[3], v)) return fail("clock takes +SECONDS or EPOCH-SECONDS");
            if (std::fabs(v) > kMaxClockSeconds || (words[3][0] != '+' && v < 0))
                return fail("clock " + words[3] + " is out of range (0 to 1e10 seconds)");
            c.kind = ScriptCommand::Kind::Clock;
            // The word is kept beside its value because the '+' is lost in the number: run() needs
            // it to tell "+3600" (move on) from "3600" (pin).
            c.text = words[3];
            c.duration = v;
        } else if (verb == "background" || verb == "foreground") {
            if (words.size() != 3) return fail(verb + " takes nothing");
            c.kind = verb == "background" ? ScriptCommand::Kind::Background : ScriptCommand::Kind::Foreground;
        } else if (verb == "quit") {
            if (words.size() != 3) return fail("quit takes nothing");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        out.push_back(c);
    }
    // Lines may stand in any order in the script. A stable sort keeps file order for equal times,
    // so a "down" written before a "move" at the same second still comes first.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return true;
}

// The commands must be sorted by time, as parseScript() leaves them: advance() stops at the first
// one that is not yet due and would hold back earlier ones behind it.
ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, ShotFunction shoot)
    : commands_(std::move(commands)), shoot_(std::move(shoot)) {}

// Drags are stepped before new commands run, so a touch that ends in this frame is lifted before
// another one goes down. A long frame catches up by running several commands in one call. After a
// quit, the remaining commands and open drags are left as they are.
bool ScriptPlayer::advance(double now) {
    if (quit_) return false;
    stepDrags(now);
    // A small tolerance: "at 1" is due on the frame where 60 steps of 1/60 s end.
    while (next_ < commands_.size() && commands_[next_].at <= now + 1e-6) {
        const ScriptCommand& c = commands_[next_++];
        run(c, now);
        if (quit_) return false;
    }
    return true;
}

void ScriptPlayer::run(const ScriptCommand& c, double now) {
    Director* d = Director::getInstance();
    // Commands keep design points; the conversion happens only when a touch or wheel event is
    // sent.
    auto view = [d](float x, float y) { return d->convertToUI(Vec2(x, y)); };
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Tap:
            // Down now, up on the next frame.
            d->touchDown(0, view(c.x, c.y));
            // A tap is stored as a drag of zero length and zero time, so stepDrags() lifts it. The
            // lambda is called on the spot and yields a changed copy. touchId is still the default
            // 0, matching the touch put down above.
            drags_.push_back(ActiveDrag{[&] {
                                            ScriptCommand up = c;
                                            up.kind = K::Drag;
                                            up.x2 = c.x;
                                            up.y2 = c.y;
                                            up.duration = 0;
                                            return up;
                                        }(),
                                        now});
            break;
        case K::Drag:
            d->touchDown(c.touchId, view(c.x, c.y));
            // Timed from the frame that really started it, not from c.at, so a late frame does not
            // shorten the drag.
            drags_.push_back(ActiveDrag{c, now});
            break;
        case K::Down: d->touchDown(c.touchId, view(c.x, c.y)); break;
        case K::Move: d->touchMove(c.touchId, view(c.x, c.y)); break;
        case K::Up: d->touchUp(c.touchId, view(c.x, c.y)); break;
        case K::Key:
            if (c.text == "fullscreen") {
                if (fullscreenToggle_) fullscreenToggle_();
            } else if (c.text == "back" || c.text == "menu" || c.text == "space") {
                d->keyPressed(c.text == "back" ? KeypadKey::Back : c.text == "menu" ? KeypadKey::Menu : KeypadKey::Skip);
            } else {
                // Enter is the fallback for whatever name is left. A key added to the parser's
                // list needs its own case here, or it will act as Enter.
                d->navigationKeyPressed(c.text == "left"       ? NavigationKey::Left
                                        : c.text == "right"    ? NavigationKey::Right
                                        : c.text == "up"       ? NavigationKey::Up
                                        : c.text == "down"     ? NavigationKey::Down
                                        : c.text == "pageup"   ? NavigationKey::PageUp
                                        : c.text == "pagedown" ? NavigationKey::PageDown
                                        : c.text == "tab"      ? NavigationKey::Tab
                                        : c.text == "backtab"  ? NavigationKey::BackTab
                                                               : NavigationKey::Enter);
            }
            break;
        case K::Wheel: d->wheelScrolled(view(c.x, c.y), static_cast<float>(c.duration)); break;
        case K::Accel: d->accelerate(c.ax, c.ay, c.az); break;
        case K::Shot: {
            std::string error;
            if (!shoot_ || !shoot_(c.text, error)) {
                // A failed shot is recorded and the script plays on.
                problems_.push_back("line " + std::to_string(c.line) + ": shot " + c.text + " failed: " + error);
                log("script: %s", problems_.back().c_str());
            }
            break;
        }
        case K::Log: log("script: %s", c.text.c_str()); break;
        case K::Clock:
            if (!c.text.empty() && c.text[0] == '+') {
                Clock::advance(c.duration);
            } else {
                Clock::pin(c.duration);
            }
            break;
        case K::Background:
        case K::Foreground:
            if (lifecycle_) lifecycle_(c.kind == K::Background);
            break;
        case K::Quit: quit_ = true; break;
    }
}

// Moves each open drag to its place at time now and lifts those that have ended. For a drag from
// 600,200 to 100,200 over 0.4 s begun at 3, now = 3.1 gives t = 0.25 and x = 600 - 500 * 0.25 =
// 475.
void ScriptPlayer::stepDrags(double now) {
    Director* d = Director::getInstance();
    for (auto it = drags_.begin(); it != drags_.end();) {
        const ScriptCommand& c = it->command;
        // A duration of 0 counts as complete, which avoids dividing by zero; such a drag jumps to
        // its end on the next frame.
        double t = c.duration > 0 ? (now - it->started) / c.duration : 1.0;
        if (now <= it->started) {  // started this very frame: wait for the next
            ++it;
            continue;
        }
        // A frame that comes after the end would otherwise carry the touch past x2, y2.
        t = std::clamp(t, 0.0, 1.0);
        Vec2 p(static_cast<float>(c.x + (c.x2 - c.x) * t), static_cast<float>(c.y + (c.y2 - c.y) * t));
        Vec2 v = d->convertToUI(p);
        // The small margin lets a drag end on its intended frame when rounding leaves t just below
        // 1.
        if (t >= 1.0 - 1e-9) {
            bool tap = c.x == c.x2 && c.y == c.y2;
            if (!tap) d->touchMove(c.touchId, v);  // a tap lifts without moving
            d->touchUp(c.touchId, v);
            // erase() returns the following element, so it is not advanced again here. c refers
            // into the erased entry and must not be used after this.
            it = drags_.erase(it);
        } else {
            d->touchMove(c.touchId, v);
            ++it;
        }
    }
}

}  // namespace eng
