/*
 * Takes a picture from file to texture in three steps: the bytes are read on the calling thread,
 * decoded in the background, and handed to the texture cache by a later deliverReady call.
 * pending_ links the steps: request appends an entry holding a future, and deliverReady erases it
 * once that future has a result. The full path serves as key throughout, so one picture asked for
 * under the same path is decoded once.
 */
#include "View/Map/MapPictureLoader.h"

#include <chrono>
#include <mutex>
#include <optional>

#include "engine/base/Background.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/TextureCache.h"

MapPictureLoader::~MapPictureLoader() {
    for (Pending& p : pending_)
        if (p.decoded.valid()) p.decoded.wait();
}

void MapPictureLoader::request(const std::string& file) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string key = files.fullPathForFilename(file);
    // An empty key means the search paths gave no such file.
    if (key.empty() || eng::TextureCache::getInstance().textureForKey(key)) return;
    for (const Pending& p : pending_)
        if (p.key == key) return;
    // The bytes are read here (the search paths are the main thread's);
    // only the decoding runs on the worker.
    std::optional<std::string> bytes = files.getFileData(file);
    if (!bytes) return;
    Pending pending;
    pending.key = key;
    pending.decoded = eng::runInBackground([data = std::move(*bytes)]() -> std::unique_ptr<eng::Image> {
        // Being static, the mutex is shared by all loaders, not just by the requests of one.
        static std::mutex oneAtATime;  // decodings of the map never compete with each other
        std::lock_guard<std::mutex> lock(oneAtATime);
        auto image = std::make_unique<eng::Image>();
        // A null image tells deliverReady that decoding failed; the entry is then dropped without
        // a texture.
        if (!image->initWithEncodedData(data.data(), data.size())) return nullptr;
        return image;
    });
    pending_.push_back(std::move(pending));
}

void MapPictureLoader::deliverReady() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A zero wait only polls, so an unfinished picture is left for a later call.
        if (it->decoded.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        std::unique_ptr<eng::Image> image = it->decoded.get();
        if (image) eng::TextureCache::getInstance().addImage(*image, it->key);
        // erase returns the next entry, so the iterator is not advanced here.
        it = pending_.erase(it);
    }
}
