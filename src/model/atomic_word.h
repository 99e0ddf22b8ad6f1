// atomic_word: a word of the model that several worker threads may store into
// at once (the same value from each writer). Loads and stores are relaxed
// atomics, so there is no data race and no ordering cost; the code reads and
// assigns it like a plain value.
#pragma once

#include <atomic>

namespace karvo {

template <class T>
class atomic_word {
 public:
  atomic_word(T v = T()) : v_(v) {}
  atomic_word(const atomic_word& o) : v_(o.load()) {}
  atomic_word& operator=(const atomic_word& o) { store(o.load()); return *this; }
  atomic_word& operator=(T v) { store(v); return *this; }
  operator T() const { return load(); }
  T load() const { return v_.load(std::memory_order_relaxed); }
  void store(T v) { v_.store(v, std::memory_order_relaxed); }
  // Sets the given bits of an integer word and keeps the others (flags that
  // several threads raise during one loop); returns the word before.
  T set_bits(T bits) { return v_.fetch_or(bits, std::memory_order_relaxed); }
  // Adds v (counts that several threads raise during one loop); returns the
  // word before.
  T add(T v) { return v_.fetch_add(v, std::memory_order_relaxed); }
  // Keeps the least positive value stored (0: none yet): the first pile
  // group, in group order, that raised a mark during one loop, whatever the
  // order the threads ran in.
  void least(T v) {
    T cur = v_.load(std::memory_order_relaxed);
    while ((cur == T() || v < cur) && !v_.compare_exchange_weak(cur, v, std::memory_order_relaxed)) {
    }
  }

 private:
  std::atomic<T> v_;
};

}  // namespace karvo
