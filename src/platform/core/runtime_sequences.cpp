// Timed sequences: started at once up to their first wait, resumed by the frame loop.
#include "platform/core/runtime.hpp"

#include <algorithm>

#include "platform/core/runtime_private.hpp"

namespace bayline {

// ---------------------------------------------------------------- sequences

SequenceHandle Runtime::startSequence(Component& owner, std::string name, Sequence sequence) {
    // No entry is made for an invalid sequence; the caller gets a default handle.
    if (!sequence.valid()) return {};
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = nextSequenceId_++;
    entry->name = std::move(name);
    entry->owner.reset(&owner);
    entry->sequence = std::move(sequence);
    // Must precede the first resume, as the code it runs may need the clock for its first wait.
    entry->sequence.handle().promise().clock = &time_;
    // Refers to the entry, not to its slot in the vector: the sequence may start others, and the
    // vector may then move its pointers while the entry stays where it is.
    SequenceEntry& e = *entry;
    sequences_.push_back(std::move(entry));
    // Runs at once up to its first wait, as the game expects of a started sequence.
    e.running = true;
    e.sequence.handle().resume();
    e.running = false;
    if (e.sequence.handle().done()) e.finished = true;
    return {e.id};
}

// Stopping only marks the entry. Its coroutine frame stays until a later erase, so a sequence can
// stop itself from its own code.
void Runtime::stopSequences(const Component& owner, std::string_view name) {
    for (auto& e : sequences_)
        if (e->owner.get() == &owner && e->name == name) e->finished = true;
}

void Runtime::stopSequence(SequenceHandle handle) {
    for (auto& e : sequences_)
        if (e->id == handle.id) e->finished = true;
}

void Runtime::stopAllSequences(const Component& owner) {
    for (auto& e : sequences_)
        if (e->owner.get() == &owner) e->finished = true;
}

// True for a waiting sequence as well; a handle whose entry has been erased gives false, like a
// finished one.
bool Runtime::sequenceRunning(SequenceHandle handle) const {
    for (const auto& e : sequences_)
        if (e->id == handle.id) return !e->finished;
    return false;
}

std::size_t Runtime::sequenceCount() const {
    return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](const auto& e) { return !e->finished; }));
}

void Runtime::resumeSequences(bool endOfFramePhase) {
    // Resume from a snapshot: resumed code may start or stop sequences.
    std::vector<SequenceEntry*> due;
    for (auto& e : sequences_) {
        if (e->finished || e->running) continue;
        // A sequence whose owner is gone ends here without being resumed.
        if (!e->owner) {
            e->finished = true;
            continue;
        }
        const WaitState& w = e->sequence.handle().promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::EndOfFrame:
                // With a deadline of 0 the end of the same frame will do; otherwise sinceFrame 7
                // is ready at the end of frame 8.
                ready = endOfFramePhase && (w.deadline == 0.0 || w.sinceFrame < time_.frameCount);
                break;
            case WaitKind::Seconds:
                // A deadline of 2.0 counts as reached at 1.9999995, within kTimeEpsilon, but never
                // in the frame the wait began.
                ready = !endOfFramePhase && w.sinceFrame < time_.frameCount && time_.time + kTimeEpsilon >= w.deadline;
                break;
            case WaitKind::RealSeconds:
                ready = !endOfFramePhase && w.sinceFrame < time_.frameCount && time_.unscaledTime + kTimeEpsilon >= w.deadline;
                break;
            case WaitKind::NextFrame: ready = !endOfFramePhase && w.sinceFrame < time_.frameCount; break;
            case WaitKind::Until: ready = !endOfFramePhase && w.until && w.until(); break;
            case WaitKind::None: ready = !endOfFramePhase; break;
        }
        if (ready) due.push_back(e.get());
    }
    for (SequenceEntry* e : due) {
        // A sequence resumed earlier in this loop may have stopped this one or destroyed its
        // owner.
        if (e->finished || !e->owner) continue;
        e->running = true;
        e->sequence.handle().resume();
        e->running = false;
        if (e->sequence.handle().done()) e->finished = true;
    }
    std::erase_if(sequences_, [](const auto& e) { return e->finished && !e->running; });
}

}  // namespace bayline
