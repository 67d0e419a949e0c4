#pragma once
// Owns every running timed sequence and resumes each when its wait is over.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/sequence.h"

namespace engine {

class Component;
class Clock;

class SequenceRunner {
public:
    explicit SequenceRunner(const Clock& clock) : clock_(clock) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence at once up to its first wait. Returns 0 when it finished right away.
    SequenceId start(Component* owner, Sequence sequence, std::string_view name = {});
    // Starts a sequence awaited by another; it shares the parent's owner and ends with it.
    SequenceId startChild(SequenceId parent, Sequence sequence);
    void stop(SequenceId id);
    void stop(const Component* owner, std::string_view name);
    void stopAll(const Component* owner);
    void stopEverything();
    bool isRunning(SequenceId id) const;
    std::size_t count() const;

    // Resumes the sequences whose waits are over (all but end-of-frame waits).
    void resumeDue();
    // Resumes the sequences waiting for the end of the frame.
    void resumeEndOfFrame();

private:
    struct Entry {
        SequenceId id = 0;
        SequenceId parent = 0;
        Component* owner = nullptr;
        Ref<Component> ownerRef;
        std::string name;
        Sequence::Handle handle;
        double waitStartGame = 0;
        double waitStartReal = 0;
        std::uint64_t waitFrame = 0;
        bool stopped = false;
        bool running = false;
    };

    std::unique_ptr<Entry> newEntry();
    void recycle(std::unique_ptr<Entry> entry);
    Entry* find(SequenceId id);
    const Entry* find(SequenceId id) const;
    SequenceId launch(std::unique_ptr<Entry> entry, Sequence sequence);
    void resume(Entry& entry);
    void markStopped(Entry& entry);
    void noteWaitStart(Entry& entry);
    bool isDue(const Entry& entry) const;
    void collect();

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    // Entries of ended sequences, kept for the next start so a sequence a shot costs no heap.
    std::vector<std::unique_ptr<Entry>> spareEntries_;
    std::vector<SequenceId> endOfFrameWaiting_;  // reused by each resumeEndOfFrame
    SequenceId nextId_ = 1;
    int busy_ = 0;  // resumes or sweeps in progress; entries are compacted only when idle
};

}  // namespace engine
