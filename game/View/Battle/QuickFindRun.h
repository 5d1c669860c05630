#pragma once
// The run of quick finds that sends the opponent a stool: three finds within
// five seconds, counted from the first of them. A slower find starts no new
// run of its own; a wrong tap breaks the run.

#include <cstdint>
#include <vector>

class QuickFindRun {
public:
    static constexpr std::int32_t WINDOW_SECONDS = 5;

    // A find at `now` (seconds of the wall clock); true when it completes a run.
    bool recordFind(std::int32_t now);
    void clear() { finds.clear(); }
    const std::vector<std::int32_t>& getFinds() const { return finds; }

private:
    std::vector<std::int32_t> finds;  // at most two
};
