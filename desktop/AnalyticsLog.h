#pragma once
// The desktop host's analytics backend: every scene start and every analytics
// text becomes one JSON line in a file of the data folder.

#include <chrono>
#include <functional>
#include <string>

class AnalyticsLog {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit AnalyticsLog(std::string path, Clock clock = std::chrono::system_clock::now);

    // {"time": ..., "kind": "scene", "scene": sceneName, "text": sceneName}
    void sceneStarted(const std::string& sceneName);
    // {"time": ..., "kind": "event", "scene": <current scene>, "text": text}
    void event(const std::string& text);
    // Removes the file; the next line starts a new one.
    void clear();

    const std::string& path() const { return path_; }
    const std::string& currentScene() const { return scene_; }

private:
    void append(const char* kind, const std::string& text);

    std::string path_;
    Clock clock_;
    std::string scene_;
};
