#pragma once
// Decodes pictures the map will need soon on a worker thread and hands them
// to the texture cache on the main thread once they are done, without ever
// making a frame wait for a decoding (a panel scrolling in then finds its
// pictures ready).

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Image;
}

class MapPictureLoader {
public:
    MapPictureLoader() = default;
    MapPictureLoader(const MapPictureLoader&) = delete;
    MapPictureLoader& operator=(const MapPictureLoader&) = delete;
    // Waits for the decodings under way (each is short).
    ~MapPictureLoader();

    // Starts decoding `file` unless it is cached or on its way already.
    void request(const std::string& file);
    // Puts every finished picture into the texture cache; call once a frame.
    void deliverReady();
    bool idle() const { return pending_.empty(); }

private:
    struct Pending {
        std::string key;
        std::future<std::unique_ptr<eng::Image>> decoded;
    };
    std::vector<Pending> pending_;
};
