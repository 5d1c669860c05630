/*
 * Turns picture requests into a queue that a scheduler timer empties one entry per tick. Queuing a
 * request resolves its path, reads the bytes and hands them to a background decoder; the tick then
 * waits for the oldest result, puts the texture in the cache and calls back. The timer runs only
 * while there is work: enqueue starts it when needed, and the tick that empties the queue stops
 * it.
 */
#include "engine/widgets/AsyncImageLoader.h"

#include <mutex>

#include "engine/base/Background.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

struct AsyncImageLoader::Request {
    std::string file;
    std::string key;
    Ref* target = nullptr;  // retained until delivery
    SEL_CallFuncO selector = nullptr;
    std::function<void(Texture2D*)> done;
    std::future<std::unique_ptr<Image>> decoded;  // empty when the texture was cached already
    bool cached = false;

    // Balances the retain in addImageAsync. Having it in the destructor covers delivered and
    // cancelled requests alike.
    ~Request() {
        if (target) target->release();
    }
};

// The scheduler needs an engine object to call.
class AsyncImageLoader::Pump : public Ref {
public:
    explicit Pump(AsyncImageLoader& owner) : owner_(owner) {}
    void tick(float dt) { owner_.tick(dt); }

private:
    AsyncImageLoader& owner_;
};

const SEL_Schedule AsyncImageLoader::kTick = schedule_selector(AsyncImageLoader::Pump::tick);

AsyncImageLoader& AsyncImageLoader::getInstance() {
    static AsyncImageLoader instance;
    return instance;
}

AsyncImageLoader::AsyncImageLoader() : pump_(new Pump(*this)) {}

AsyncImageLoader::~AsyncImageLoader() {
    // Worker threads finish their decoding before the requests go.
    queue_.clear();
    pump_->release();
}

void AsyncImageLoader::addImageAsync(const std::string& file, Ref* target, SEL_CallFuncO selector) {
    auto request = std::make_unique<Request>();
    request->file = file;
    request->target = target;
    if (target) target->retain();
    request->selector = selector;
    enqueue(std::move(request));
}

void AsyncImageLoader::addImageAsync(const std::string& file, std::function<void(Texture2D*)> done) {
    auto request = std::make_unique<Request>();
    request->file = file;
    request->done = std::move(done);
    enqueue(std::move(request));
}

void AsyncImageLoader::enqueue(std::unique_ptr<Request> request) {
    FileUtils& files = FileUtils::getInstance();
    request->key = files.fullPathForFilename(request->file);
    // A picture already in the cache still goes through the queue, so its call-back keeps its
    // place in the order and does not run inside addImageAsync.
    if (TextureCache::getInstance().textureForKey(request->key)) {
        request->cached = true;
    } else {
        // Reading the bytes is quick and touches the shared search paths, so
        // it stays here; the decoding goes to a worker.
        std::optional<std::string> bytes = request->file.empty() ? std::nullopt : files.getFileData(request->file);
        // The bytes are moved into the task, which then needs neither the request nor the file
        // utilities. Missing bytes and a failed decoding both end as a null image.
        request->decoded = runInBackground([data = std::move(bytes)]() -> std::unique_ptr<Image> {
            if (!data) return nullptr;
            // One decoding at a time: the picture decoders' first use is not safe to race.
            static std::mutex decoding;
            std::lock_guard<std::mutex> lock(decoding);
            auto image = std::make_unique<Image>();
            if (!image->initWithEncodedData(data->data(), data->size())) return nullptr;
            return image;
        });
    }
    queue_.push_back(std::move(request));
    // Checked each time: a director reset drops every timer.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler->isScheduled(kTick, pump_)) scheduler->schedule(kTick, pump_, 0, false);
}

void AsyncImageLoader::tick(float) {
    if (queue_.empty()) {
        Director::getInstance()->getScheduler()->unschedule(kTick, pump_);
        return;
    }
    // Taken off the queue before any call-back runs, so a call-back may add requests or cancel all
    // of them without destroying this one. The local pointer keeps the target retained until the
    // tick returns.
    std::unique_ptr<Request> request = std::move(queue_.front());
    queue_.pop_front();
    // Looked up again because an earlier request may have made the texture meanwhile: if one file
    // is requested twice in a row, both are decoded, but the second finds the first's texture and
    // ignores its own image.
    Texture2D* texture = TextureCache::getInstance().textureForKey(request->key);
    if (!texture && request->decoded.valid()) {
        std::unique_ptr<Image> image = request->decoded.get();
        if (image) texture = TextureCache::getInstance().addImage(*image, request->key);
    }
    if (!texture) log("async loading: %s cannot be loaded", request->file.c_str());
    if (request->target && request->selector) (request->target->*request->selector)(texture);
    if (request->done) request->done(texture);
    // Tested after the call-backs, as they may have queued more work; the timer then has to stay.
    if (queue_.empty()) {
        Director::getInstance()->getScheduler()->unschedule(kTick, pump_);
    }
}

void AsyncImageLoader::cancelAll() {
    queue_.clear();
    Director::getInstance()->getScheduler()->unschedule(kTick, pump_);
}

}  // namespace eng
