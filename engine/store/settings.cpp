/*
 * Keeps a plain pointer to the installed store, which the caller owns and must keep alive. Nested
 * UseSettingsStore objects must end in reverse order, as each restores what it found.
 */
#include "engine/store/settings.h"

namespace engine {
namespace {

SettingsStore*& current() {
    static SettingsStore* store = nullptr;
    return store;
}

SettingsStore& fallback() {
    static SettingsStore store = SettingsStore::inMemory();
    return store;
}

}  // namespace

SettingsStore& settings() { return current() ? *current() : fallback(); }

UseSettingsStore::UseSettingsStore(SettingsStore& store) : previous_(current()) { current() = &store; }

UseSettingsStore::~UseSettingsStore() { current() = previous_; }

}  // namespace engine
