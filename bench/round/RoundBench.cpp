// How long building a round's board and resolving one tap take, and how both
// grow with the number of pictures a level asks for (22, 44, 88, 176: one to
// eight screens). The hand-made levels 301-304 have those widths; the widest
// level of the shipped content is measured too when the content is there.
//
// A tap is what the screen does for one find: pick a wanted picture (the
// eye's lookup), checkYourFind, then read the change reports.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "round/NormalFind.h"

namespace {

// Catalogues are process-wide: switch them when a benchmark wants the other
// content folder.
void useContent(std::string const& dir) {
    static std::string current;
    if (current == dir) return;
    current = dir;
    eng::FileUtils::getInstance().setContentRoot(dir);
    GuanKa::purge();
    Item::purge();
    GuanKa::init_from_db();
}

GuanKa* widestShippedLevel() {
    GuanKa* widest = nullptr;
    for (auto const& [id, level] : GuanKa::dicGuanKa)
        if (level && !level->is_anjianmode() && !level->is_numbermode() && !level->is_giftmode() &&
            (widest == nullptr || level->wujiannumber > widest->wujiannumber))
            widest = level.get();
    return widest;
}

GuanKa* levelFor(benchmark::State& state, bool shipped) {
    if (shipped) {
        useContent(SHIPPED_CONTENT_DIR);
        GuanKa* level = widestShippedLevel();
        if (level) state.SetLabel("shipped level " + level->id + ", " + std::to_string(level->wujiannumber) + " pictures");
        return level;
    }
    useContent(ROUND_FIXTURES_DIR);
    static char const* const byWidth[] = {"301", "302", "303", "304"};
    GuanKa* level = GuanKa::getone(byWidth[state.range(0)]);
    if (level) state.SetLabel(std::to_string(level->wujiannumber) + " pictures");
    return level;
}

void buildBoard(benchmark::State& state, bool shipped) {
    GuanKa* level = levelFor(state, shipped);
    if (level == nullptr) {
        state.SkipWithError("level not found");
        return;
    }
    srand48(1);
    long pictures = 0;
    for (auto _ : state) {
        NormalFind round(level);
        pictures = static_cast<long>(round.nodes[0].size());
        benchmark::DoNotOptimize(round.finding);
    }
    state.counters["pictures"] = static_cast<double>(pictures);
}

void tapTargets(benchmark::State& state, bool shipped) {
    GuanKa* level = levelFor(state, shipped);
    if (level == nullptr) {
        state.SkipWithError("level not found");
        return;
    }
    srand48(2);
    auto round = std::make_unique<NormalFind>(level);
    long taps = 0;
    for (auto _ : state) {
        FindNode* target = round->getOneTarget();
        // Keep the round from ending (and rebuild a board that ran dry)
        // outside the measured time.
        if (target == nullptr || round->foundCount >= level->targettotal - 3) {
            state.PauseTiming();
            if (target == nullptr) round = std::make_unique<NormalFind>(level);
            round->foundCount = 0;
            state.ResumeTiming();
            continue;
        }
        const int offset = std::max(0, target->x - 400);
        benchmark::DoNotOptimize(round->checkYourFind(0, target->id, offset));
        benchmark::DoNotOptimize(round->get_Affect_FindNodes());
        benchmark::DoNotOptimize(round->getYourTarget());
        benchmark::DoNotOptimize(round->get_newfind());
        ++taps;
    }
    state.counters["taps"] = static_cast<double>(taps);
}

// Filling the board and choosing the first targets alone, without the
// attempt record that every new round writes to the player's settings.
void fillBoard(benchmark::State& state, bool shipped) {
    GuanKa* level = levelFor(state, shipped);
    if (level == nullptr) {
        state.SkipWithError("level not found");
        return;
    }
    srand48(3);
    NormalFind round(level);
    for (auto _ : state) {
        round.nodes.clear();
        round.catyNodes.clear();
        round.mustCatys.clear();
        round.preloadImages.clear();
        round.newFindSlots.clear();
        for (FindingOne& slot : round.finding) slot = FindingOne{};
        round.themeMustLeft = level->theme_product_parameter;
        round.birth();
        benchmark::DoNotOptimize(round.finding);
    }
    state.counters["pictures"] = static_cast<double>(round.nodes[0].size());
}

// The heaviest single tap: fire burns and replaces everything in its area.
void fireTap(benchmark::State& state, bool shipped) {
    GuanKa* level = levelFor(state, shipped);
    if (level == nullptr) {
        state.SkipWithError("level not found");
        return;
    }
    srand48(4);
    NormalFind round(level);
    FindNode* fire = &round.nodes[0].begin()->second;
    const int offset = static_cast<int>(round.width / 2 - 400);
    for (auto _ : state) {
        round.oh_Fire(fire, offset);
        benchmark::DoNotOptimize(round.get_Affect_FindNodes());
        benchmark::DoNotOptimize(round.getYourTarget());
    }
}

void BM_BuildBoard(benchmark::State& state) { buildBoard(state, false); }
void BM_FillBoard(benchmark::State& state) { fillBoard(state, false); }
void BM_FireTap(benchmark::State& state) { fireTap(state, false); }
void BM_TapTarget(benchmark::State& state) { tapTargets(state, false); }
void BM_BuildBoard_Shipped(benchmark::State& state) { buildBoard(state, true); }
void BM_TapTarget_Shipped(benchmark::State& state) { tapTargets(state, true); }

BENCHMARK(BM_BuildBoard)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillBoard)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapTarget)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FireTap)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    eng::setLogSink([](std::string const&) {});
    char pattern[] = "/tmp/bench-round-XXXXXX";
    std::string scratch = mkdtemp(pattern) ? pattern : "/tmp";
    eng::FileUtils::getInstance().setWritablePath(scratch + "/");
    eng::Settings::getInstance().open(scratch + "/settings.sqlite");
    if (std::filesystem::exists(std::filesystem::path(SHIPPED_CONTENT_DIR) / "db" / "guanka.table")) {
        benchmark::RegisterBenchmark("BM_BuildBoard_Shipped", BM_BuildBoard_Shipped)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_FillBoard_Shipped", [](benchmark::State& state) { fillBoard(state, true); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_TapTarget_Shipped", BM_TapTarget_Shipped)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_FireTap_Shipped", [](benchmark::State& state) { fireTap(state, true); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    eng::Settings::getInstance().close();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
