/*
 * Drives timed sequences by resuming their coroutine frames and keeping one heap entry for each.
 * start and startChild go through launch, which runs the sequence to its first wait; resumeDue and
 * resumeEndOfFrame then carry it on as waits end. Stopping only marks an entry and its children.
 * The frames are destroyed and the list compacted in collect, which does nothing while busy_ shows
 * a resume or sweep in progress, so a sequence may start or stop others, or itself, while it runs.
 */
#include "engine/core/sequence_runner.h"

#include <algorithm>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/component.h"

namespace engine {

SequenceRunner::~SequenceRunner() { stopEverything(); }

std::unique_ptr<SequenceRunner::Entry> SequenceRunner::newEntry() {
    if (spareEntries_.empty()) return std::make_unique<Entry>();
    std::unique_ptr<Entry> entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    return entry;
}

// The frame must already be destroyed: the reset below drops the raw handle without freeing what
// it points to.
void SequenceRunner::recycle(std::unique_ptr<Entry> entry) {
    std::string name = std::move(entry->name);  // its buffer serves the next name
    name.clear();
    *entry = Entry{};
    entry->name = std::move(name);
    spareEntries_.push_back(std::move(entry));
}

SequenceId SequenceRunner::start(Component* owner, Sequence sequence, std::string_view name) {
    auto entry = newEntry();
    entry->owner = owner;
    entry->ownerRef = owner;
    entry->name.assign(name);
    return launch(std::move(entry), std::move(sequence));
}

SequenceId SequenceRunner::startChild(SequenceId parent, Sequence sequence) {
    const Entry* p = find(parent);
    auto entry = newEntry();
    entry->parent = parent;
    // Read through p before launch, while the parent's entry is known to be in place. An unknown
    // parent leaves the child without an owner.
    entry->owner = p ? p->owner : nullptr;
    entry->ownerRef = p ? p->ownerRef : Ref<Component>();
    return launch(std::move(entry), std::move(sequence));
}

SequenceId SequenceRunner::launch(std::unique_ptr<Entry> entry, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return 0;
    entry->id = nextId_++;
    entry->handle = h;
    // Set before the first resume, because awaiting a child reads both from the promise.
    h.promise().runner = this;
    h.promise().id = entry->id;
    // Entries live on the heap, so this reference holds even when the sequence starts others and
    // entries_ grows.
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    resume(ref);
    // Taken before collect, which may recycle the entry. The 0 also tells a waiting parent to
    // carry on without suspending.
    const SequenceId id = ref.stopped ? 0 : ref.id;
    collect();
    return id;
}

void SequenceRunner::resume(Entry& entry) {
    if (entry.stopped || entry.running) return;
    entry.running = true;
    // Holds off collect, so a sequence that stops itself does not have its frame destroyed while
    // it is executing.
    ++busy_;
    entry.handle.resume();
    --busy_;
    entry.running = false;
    if (entry.handle.done())
        markStopped(entry);
    else if (!entry.stopped)
        noteWaitStart(entry);
}

void SequenceRunner::noteWaitStart(Entry& entry) {
    entry.waitStartGame = clock_.time();
    entry.waitStartReal = clock_.realTime();
    entry.waitFrame = clock_.frameCount();
}

bool SequenceRunner::isDue(const Entry& e) const {
    if (e.stopped || e.running) return false;
    const SequenceWait& wait = e.handle.promise().wait;
    // Timed waits need a later frame too, so a wait of 0 seconds still lasts until the next one. A
    // wait of 0.5 begun at time 2.0 is due in the first later frame whose time is at least 2.5.
    const bool laterFrame = clock_.frameCount() > e.waitFrame;
    if (auto w = std::get_if<wait::GameSeconds>(&wait)) return laterFrame && clock_.time() - e.waitStartGame >= w->seconds;
    if (auto w = std::get_if<wait::RealSeconds>(&wait))
        return laterFrame && clock_.realTime() - e.waitStartReal >= w->seconds;
    if (std::holds_alternative<wait::NextFrame>(wait)) return laterFrame;
    if (std::holds_alternative<wait::EndOfFrame>(wait)) return false;
    // An empty condition counts as met; a real one is called only from the next frame on.
    if (auto w = std::get_if<wait::Until>(&wait)) return laterFrame && (!w->condition || w->condition());
    // Needs no later frame. A child has a higher id and so stands after its parent in the list;
    // when it ends during a resumeDue pass, the parent finds out on the next call.
    if (auto child = std::get_if<SequenceId>(&wait)) return !isRunning(*child);
    return true;
}

void SequenceRunner::resumeDue() {
    ++busy_;
    // Sequences started during this pass wait for the next frame; children they wait on may
    // finish during the pass, so parents are checked again after them.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        // A set owner with an empty ref means the owner is gone. Sequences started without an
        // owner pass this test and keep running.
        if (!e.ownerRef && e.owner) markStopped(e);
        if (isDue(e)) resume(e);
    }
    --busy_;
    collect();
}

void SequenceRunner::resumeEndOfFrame() {
    ++busy_;
    // The ids are gathered first, so a sequence that waits for the end of the frame again during
    // this pass is not resumed twice. Looking each id up again skips those stopped meanwhile.
    endOfFrameWaiting_.clear();
    for (const auto& e : entries_)
        if (!e->stopped && std::holds_alternative<wait::EndOfFrame>(e->handle.promise().wait))
            endOfFrameWaiting_.push_back(e->id);
    for (SequenceId id : endOfFrameWaiting_)
        if (Entry* e = find(id); e && !e->stopped) resume(*e);
    --busy_;
    collect();
}

void SequenceRunner::markStopped(Entry& entry) {
    if (entry.stopped) return;
    entry.stopped = true;
    // A sequence's children end with it.
    for (auto& e : entries_)
        if (e->parent == entry.id) markStopped(*e);
}

void SequenceRunner::stop(SequenceId id) {
    if (Entry* e = find(id)) markStopped(*e);
    collect();
}

void SequenceRunner::stop(const Component* owner, std::string_view name) {
    for (auto& e : entries_)
        if (e->owner == owner && e->parent == 0 && e->name == name) markStopped(*e);
    collect();
}

void SequenceRunner::stopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) markStopped(*e);
    collect();
}

void SequenceRunner::stopEverything() {
    for (auto& e : entries_) markStopped(*e);
    collect();
}

bool SequenceRunner::isRunning(SequenceId id) const {
    const Entry* e = find(id);
    return e && !e->stopped;
}

std::size_t SequenceRunner::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

SequenceRunner::Entry* SequenceRunner::find(SequenceId id) {
    return const_cast<Entry*>(std::as_const(*this).find(id));
}

// Entries are added with rising ids and removed in place, so they stay sorted by id: a parent
// checking its child every frame does not walk every sequence in the world.
const SequenceRunner::Entry* SequenceRunner::find(SequenceId id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const std::unique_ptr<Entry>& e, SequenceId wanted) { return e->id < wanted; });
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

void SequenceRunner::collect() {
    if (busy_ > 0) return;
    for (auto& e : entries_)
        if (e->stopped && !e->running && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    // Swapping keeps the id order that find relies on: with 1, 2, 3 and 2 stopped, its emptied
    // slot trades places with 3 and the resize cuts it off.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->stopped && !entries_[i]->running)
            recycle(std::move(entries_[i]));
        else
            entries_[kept++].swap(entries_[i]);
    }
    entries_.resize(kept);
}

}  // namespace engine
