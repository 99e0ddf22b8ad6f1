// farray: the one table type of the model.
//
// A table of rank R with a lower bound and an extent per index, indexed as the
// design indexes it (1-based, or 0-based where a table starts at 0). Storage is
// row-major with the first index slowest, so that every table whose first index
// is the pile group keeps one group's data contiguous for the thread that owns
// it. Storage comes from calloc: the pages are zero and are only touched when a
// value is written, so the large fixed-extent catalogue costs almost nothing
// until it is used.
//
// With KARVO_BOUNDS_CHECK defined (the test build) every index is checked; a
// violation reports the table and the index on stderr and aborts the test
// program. The library build carries no check.
#pragma once

#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace karvo {

// The thread sanitizer's calloc clears every byte it hands out, which would
// touch the whole catalogue at each allocation (seconds and gigabytes per
// run); under it the tables come from mmap, whose pages are zero until
// written, as calloc's large blocks are elsewhere.
#if defined(__SANITIZE_THREAD__)
#define KARVO_TABLES_FROM_MMAP 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KARVO_TABLES_FROM_MMAP 1
#endif
#endif

// Zero-filled storage of n elements of the given size, or nullptr.
inline void* zeroed_storage(std::size_t n, std::size_t elem) {
#ifdef KARVO_TABLES_FROM_MMAP
  void* p = ::mmap(nullptr, n * elem, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
#else
  return std::calloc(n, elem);
#endif
}
inline void release_storage(void* p, std::size_t n, std::size_t elem) {
#ifdef KARVO_TABLES_FROM_MMAP
  if (p != nullptr) ::munmap(p, n * elem);
#else
  (void)n;
  (void)elem;
  std::free(p);
#endif
}

// Allocation hook for fault injection in the tests: when set to N > 0 the Nth
// table allocation from now fails as if memory were exhausted. A pause, when
// set, is called at every table allocation (a test holds a run there).
struct alloc_fault {
  static inline long countdown = 0;
  static inline void (*pause)() = nullptr;
  // true when this allocation must fail
  static bool fire() {
    if (pause != nullptr) pause();
    if (countdown <= 0) return false;
    return --countdown == 0;
  }
  // Runs take() with the hook set aside and returns its result: for tables
  // held outside the run's catalogue (the caches of one analysis), which do
  // not count in its allocations nor in its fault injection.
  template <class F>
  static bool set_aside(F take) {
    const long c = countdown;
    void (*p)() = pause;
    countdown = 0;
    pause = nullptr;
    const bool ok = take();
    countdown = c;
    pause = p;
    return ok;
  }
};

template <class T, int R>
class farray {
 public:
  farray() = default;
  // Bounds given as (lower, extent) pairs, e.g. farray<double,2>("PRES", {1,2501},{1,207}).
  template <class... P>
  explicit farray(const char* name, P... dims) : name_(name) { set_bounds(dims...); }

  farray(const farray&) = delete;
  farray& operator=(const farray&) = delete;
  farray(farray&& o) noexcept { swap(o); }
  farray& operator=(farray&& o) noexcept {
    if (this != &o) { release(); swap(o); }
    return *this;
  }
  ~farray() { release(); }

  // Names the table and declares its bounds without allocating (for tables
  // allocated per run).
  template <class... P>
  void declare(const char* name, P... dims) {
    name_ = name;
    set_bounds(dims...);
  }
  template <class... P>
  void set_bounds(P... dims) {
    static_assert(sizeof...(P) == R, "one (lower, extent) pair per index");
    std::array<std::pair<int, int>, R> d{dims...};
    size_ = 1;
    for (int i = 0; i < R; ++i) {
      lo_[i] = d[i].first;
      ext_[i] = d[i].second;
      size_ *= static_cast<std::size_t>(ext_[i]);
    }
    stride_[R - 1] = 1;
    for (int i = R - 2; i >= 0; --i) stride_[i] = stride_[i + 1] * static_cast<std::size_t>(ext_[i + 1]);
  }

  // Zero-filled storage for the whole table. Returns false when memory cannot
  // be had (or the fault hook fires); the table then stays unallocated.
  bool allocate() {
    if (p_) return true;
    if (alloc_fault::fire()) return false;
    held_ = size_ ? size_ : 1;
    p_ = static_cast<T*>(zeroed_storage(held_, sizeof(T)));
    return p_ != nullptr;
  }
  void release() {
    release_storage(p_, held_, sizeof(T));
    p_ = nullptr;
  }
  bool allocated() const { return p_ != nullptr; }

  // Writes zeros over the whole table (touches every page: use for small tables).
  void zero() {
    if (p_) std::memset(static_cast<void*>(p_), 0, size_ * sizeof(T));
  }
  void fill(const T& v) {
    for (std::size_t i = 0; i < size_; ++i) p_[i] = v;
  }

  template <class... I>
  T& operator()(I... idx) {
    return p_[offset(idx...)];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    return p_[offset(idx...)];
  }

  int lower(int dim) const { return lo_[dim]; }
  int upper(int dim) const { return lo_[dim] + ext_[dim] - 1; }
  int extent(int dim) const { return ext_[dim]; }
  std::size_t size() const { return size_; }
  const char* name() const { return name_; }
  T* data() { return p_; }
  const T* data() const { return p_; }

 private:
  template <class... I>
  std::size_t offset(I... idx) const {
    static_assert(sizeof...(I) == R, "one index per dimension");
    const int ix[R] = {static_cast<int>(idx)...};
    std::size_t off = 0;
    for (int i = 0; i < R; ++i) {
#ifdef KARVO_BOUNDS_CHECK
      if (!p_ || ix[i] < lo_[i] || ix[i] >= lo_[i] + ext_[i]) bounds_fault(i, ix[i]);
#endif
      off += static_cast<std::size_t>(ix[i] - lo_[i]) * stride_[i];
    }
    return off;
  }
  [[noreturn]] void bounds_fault(int dim, int index) const {
    std::fprintf(stderr, "table %s: index %d = %d outside %d..%d%s\n", name_ ? name_ : "?", dim + 1,
                 index, lo_[dim], lo_[dim] + ext_[dim] - 1, p_ ? "" : " (not allocated)");
    std::abort();
  }
  void swap(farray& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(name_, o.name_);
    std::swap(size_, o.size_);
    std::swap(held_, o.held_);
    std::swap(lo_, o.lo_);
    std::swap(ext_, o.ext_);
    std::swap(stride_, o.stride_);
  }

  T* p_ = nullptr;
  const char* name_ = nullptr;
  std::size_t size_ = 0;
  std::size_t held_ = 0;  // elements of the storage held (size_, at least 1)
  std::array<int, R> lo_{};
  std::array<int, R> ext_{};
  std::array<std::size_t, R> stride_{};
};

// A fixed table of the model: allocated (zeroed) when the model area is built,
// kept for the life of the library.
template <class T, int R>
class ftable : public farray<T, R> {
 public:
  template <class... P>
  explicit ftable(const char* name, P... dims) : farray<T, R>(name, dims...) {
    if (!this->allocate()) throw std::bad_alloc();
  }
};

// Text of fixed length, as the design's CHARACTER*n values: always n
// characters, blank-padded.
template <int N>
struct ftext {
  char c[N];
  ftext() { std::memset(c, ' ', N); }
  void set(const char* s, std::size_t len) {
    std::size_t n = len < std::size_t(N) ? len : std::size_t(N);
    std::memcpy(c, s, n);
    std::memset(c + n, ' ', N - n);
  }
  void set(const char* s) { set(s, std::strlen(s)); }
  std::size_t length() const { return N; }
  // Position after the last non-blank character (0 when blank).
  std::size_t trimmed_length() const {
    std::size_t n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return n;
  }
};

}  // namespace karvo
