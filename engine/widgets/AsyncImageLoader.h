#pragma once
// Loading pictures into the texture cache without stopping the frame loop:
// the file is decoded on a worker thread and the texture is made, and the
// caller called back, on the main thread. Completions come one per frame,
// in the order of the requests (a frame waits for the decoding of the
// oldest request if it is not done yet), so runs are the same every time.
// A request keeps its target alive until its call-back has run. A picture
// that cannot be loaded calls back with null.

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace eng {

class Texture2D;
class Image;

class AsyncImageLoader {
public:
    static AsyncImageLoader& getInstance();

    void addImageAsync(const std::string& file, Ref* target, SEL_CallFuncO selector);
    void addImageAsync(const std::string& file, std::function<void(Texture2D*)> done);

    std::size_t pendingCount() const { return queue_.size(); }
    // Drops every request not yet delivered (their targets are released
    // without a call-back); the director's reset calls for this in tests.
    void cancelAll();

private:
    struct Request;
    class Pump;
    AsyncImageLoader();
    ~AsyncImageLoader();
    void enqueue(std::unique_ptr<Request> request);
    void tick(float dt);

    std::deque<std::unique_ptr<Request>> queue_;
    static const SEL_Schedule kTick;
    Pump* pump_ = nullptr;
};

}  // namespace eng
