// The frame loop's own cost: a frame of N components through the runtime (start checks,
// physics-step and per-frame callbacks, sequence phases) against the same virtual calls
// made directly over a plain vector, in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/runtime.hpp"

namespace {

class Spinner : public bayline::Component {
public:
    void fixedUpdate(float dt) override { angle += dt; }
    void update() override { angle += 0.5f; }
    void lateUpdate() override { angle *= 0.999f; }
    float angle = 0.0f;
};

void BM_RuntimeFrame(benchmark::State& state) {
    bayline::Runtime runtime(bayline::RuntimeSettings{});
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto& parent = runtime.createObject("Parent");
        runtime.createObject("Child", &parent).addComponent<Spinner>();
    }
    runtime.frame(1.0f / 60);
    for (auto _ : state) runtime.frame(0.02f);   // one physics step per frame, like the baseline
    state.SetItemsProcessed(state.iterations() * objects);
}

void BM_DirectCalls(benchmark::State& state) {
    bayline::Runtime runtime(bayline::RuntimeSettings{});
    std::vector<bayline::Component*> components;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto& parent = runtime.createObject("Parent");
        components.push_back(&runtime.createObject("Child", &parent).addComponent<Spinner>());
    }
    for (auto _ : state) {
        for (auto* c : components) c->fixedUpdate(0.02f);
        for (auto* c : components) c->update();
        for (auto* c : components) c->lateUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

}  // namespace

BENCHMARK(BM_RuntimeFrame)->Arg(100)->Arg(1000)->Arg(5000);
BENCHMARK(BM_DirectCalls)->Arg(100)->Arg(1000)->Arg(5000);
BENCHMARK_MAIN();
