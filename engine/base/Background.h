#pragma once
// Work that runs beside the frame loop: on a worker thread on the desktop;
// in the browser, which has no threads without special page headers, at once
// on the calling thread, handing back a future that is already ready. Callers
// treat both alike (they poll or get() the future).

#include <future>
#include <type_traits>
#include <utility>

namespace eng {

template <class Work>
auto runInBackground(Work&& work) -> std::future<std::invoke_result_t<Work>> {
#ifdef __EMSCRIPTEN__
    std::promise<std::invoke_result_t<Work>> done;
    done.set_value(std::forward<Work>(work)());
    return done.get_future();
#else
    return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

}  // namespace eng
