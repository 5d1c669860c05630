#pragma once
// Loading pictures into the texture cache without stopping the frame loop:
// the file is decoded on a worker thread and the texture is made on the main
// thread. Decodings run one at a time, whoever asked (the picture decoders'
// first use is not safe to race). Two ways of delivery:
//   - addImageAsync: the caller is called back, one completion per frame, in
//     the order of the requests (a frame waits for the decoding of the oldest
//     request if it is not done yet), so runs are the same every time. A
//     request keeps its target alive until its call-back has run; a picture
//     that cannot be loaded calls back with null.
//   - preload: the picture goes into the cache in the first frame after its
//     decoding is done, never making a frame wait; nobody is called back
//     (the map's panels that will scroll in soon).
// The director's reset drops every request not yet delivered.

#include <deque>
#include <future>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace eng {

class Image;

class AsyncImageLoader {
public:
    static AsyncImageLoader& getInstance();

    void addImageAsync(const std::string& file, Ref* target, SEL_CallFuncO selector);
    // Nothing happens when the picture is cached or on its way already.
    void preload(const std::string& file);

    std::size_t pendingCount() const { return queue_.size() + preloads_.size(); }
    bool preloading() const { return !preloads_.empty(); }
    // Drops the preloads not yet delivered.
    void cancelPreloads();
    // Drops every request not yet delivered (their targets are released
    // without a call-back).
    void cancelAll();

private:
    struct Request;
    class Pump;
    AsyncImageLoader();
    ~AsyncImageLoader();
    void startPump();
    void tick(float dt);
    void deliverReadyPreloads();
    void deliverOldest();
    void stopPumpWhenIdle();

    std::deque<std::unique_ptr<Request>> queue_;     // addImageAsync, in order
    std::deque<std::unique_ptr<Request>> preloads_;  // preload, as they finish
    static const SEL_Schedule kTick;
    Pump* pump_ = nullptr;
};

}  // namespace eng
