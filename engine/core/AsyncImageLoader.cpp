#include "engine/core/AsyncImageLoader.h"

#include <chrono>
#include <mutex>
#include <optional>

#include "engine/base/Background.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

namespace {

// Reading the bytes is quick and touches the shared search paths, so it
// stays on the main thread; the decoding goes to a worker, one at a time
// across the process (in the browser, at once: it has no workers).
std::future<std::unique_ptr<Image>> decodeOnWorker(std::optional<std::string> bytes) {
    return runInBackground([data = std::move(bytes)]() -> std::unique_ptr<Image> {
        if (!data) return nullptr;
        static std::mutex decoding;
        std::lock_guard<std::mutex> lock(decoding);
        auto image = std::make_unique<Image>();
        if (!image->initWithEncodedData(data->data(), data->size())) return nullptr;
        return image;
    });
}

}  // namespace

struct AsyncImageLoader::Request {
    std::string file;
    std::string key;
    RefPtr<Ref> target;  // kept alive until delivery
    SEL_CallFuncO selector = nullptr;
    std::future<std::unique_ptr<Image>> decoded;  // empty when the texture was cached already

    // The texture, made from the decoding when the cache does not have it yet.
    Texture2D* texture() {
        Texture2D* cached = TextureCache::getInstance().textureForKey(key);
        if (cached || !decoded.valid()) return cached;
        std::unique_ptr<Image> image = decoded.get();
        return image ? TextureCache::getInstance().addImage(*image, key) : nullptr;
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
    preloads_.clear();
    pump_->release();
}

void AsyncImageLoader::addImageAsync(const std::string& file, Ref* target, SEL_CallFuncO selector) {
    auto request = std::make_unique<Request>();
    FileUtils& files = FileUtils::getInstance();
    request->file = file;
    request->key = files.fullPathForFilename(file);
    request->target.reset(target);
    request->selector = selector;
    if (!TextureCache::getInstance().textureForKey(request->key))
        request->decoded = decodeOnWorker(file.empty() ? std::nullopt : files.getFileData(file));
    queue_.push_back(std::move(request));
    startPump();
}

void AsyncImageLoader::preload(const std::string& file) {
    FileUtils& files = FileUtils::getInstance();
    const std::string key = files.fullPathForFilename(file);
    if (key.empty() || TextureCache::getInstance().textureForKey(key)) return;
    for (const auto& pending : preloads_)
        if (pending->key == key) return;
    std::optional<std::string> bytes = files.getFileData(file);
    if (!bytes) return;
    auto request = std::make_unique<Request>();
    request->file = file;
    request->key = key;
    request->decoded = decodeOnWorker(std::move(bytes));
    preloads_.push_back(std::move(request));
    startPump();
}

void AsyncImageLoader::startPump() {
    // Checked each time: a director reset drops every timer.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler->isScheduled(kTick, pump_)) scheduler->schedule(kTick, pump_, 0, false);
}

void AsyncImageLoader::tick(float) {
    deliverReadyPreloads();
    deliverOldest();
    stopPumpWhenIdle();
}

void AsyncImageLoader::deliverReadyPreloads() {
    for (auto it = preloads_.begin(); it != preloads_.end();) {
        if ((*it)->decoded.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        (*it)->texture();
        it = preloads_.erase(it);
    }
}

void AsyncImageLoader::deliverOldest() {
    if (queue_.empty()) return;
    std::unique_ptr<Request> request = std::move(queue_.front());
    queue_.pop_front();
    Texture2D* texture = request->texture();
    if (!texture) log("async loading: %s cannot be loaded", request->file.c_str());
    if (request->target && request->selector) (request->target.get()->*request->selector)(texture);
}

void AsyncImageLoader::stopPumpWhenIdle() {
    if (queue_.empty() && preloads_.empty()) Director::getInstance()->getScheduler()->unschedule(kTick, pump_);
}

void AsyncImageLoader::cancelPreloads() {
    preloads_.clear();
    stopPumpWhenIdle();
}

void AsyncImageLoader::cancelAll() {
    queue_.clear();
    preloads_.clear();
    Director::getInstance()->getScheduler()->unschedule(kTick, pump_);
}

}  // namespace eng
