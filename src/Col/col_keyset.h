#pragma once
// A set of pointers kept in one open-addressed table (linear probing), for
// the collectors' "is this entity collected already" test: adding an entity
// costs no allocation of its own, and the table is reused when the
// collection starts over.
#include <cstddef>
#include <cstdint>
#include <vector>

template <class K>
class ColKeySet {
 public:
  bool contains(K k) const {
    if (k == nullptr) return has_null_;
    if (slots_.empty()) return false;
    for (size_t i = home(k);; i = (i + 1) & mask()) {
      if (slots_[i] == k) return true;
      if (slots_[i] == nullptr) return false;
    }
  }

  // Asks for the cache line where a search for k starts, for a caller that
  // knows its next keys ahead (a large table is mostly out of cache).
  void prefetch(K k) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[home(k)]);
  }

  // Adds k; false when it was there already.
  bool insert(K k) {
    if (k == nullptr) {
      const bool added = !has_null_;
      has_null_ = true;
      return added;
    }
    if (2 * (count_ + 1) > slots_.size()) rehash(2 * (count_ + 1));
    size_t i = home(k);
    for (; slots_[i] != nullptr; i = (i + 1) & mask())
      if (slots_[i] == k) return false;
    slots_[i] = k;
    ++count_;
    return true;
  }

  // Removes k; false when it was not there.
  bool erase(K k) {
    if (k == nullptr) {
      const bool had = has_null_;
      has_null_ = false;
      return had;
    }
    if (slots_.empty()) return false;
    size_t i = home(k);
    for (; slots_[i] != k; i = (i + 1) & mask())
      if (slots_[i] == nullptr) return false;
    // Close the gap: a later key of the run moves back into it unless its
    // home lies after the gap (cyclically), where a search would not pass it.
    for (size_t j = i;;) {
      j = (j + 1) & mask();
      if (slots_[j] == nullptr) break;
      const size_t h = home(slots_[j]);
      const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
      if (!stays) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = nullptr;
    --count_;
    return true;
  }

  // Room for n keys without growing.
  void reserve(size_t n) {
    if (2 * n > slots_.size()) rehash(2 * n);
  }

  // Empties the set, keeping its room. An empty set's slots are all free
  // already (erase frees the slot it empties), so only a set holding keys
  // is swept.
  void clear() {
    if (count_ != 0) slots_.assign(slots_.size(), nullptr);
    count_ = 0;
    has_null_ = false;
  }

  size_t size() const { return count_ + (has_null_ ? 1 : 0); }

  // Keys the set holds without growing.
  size_t room() const { return slots_.size() / 2; }

 private:
  size_t mask() const { return slots_.size() - 1; }

  size_t home(K k) const {
    // Fibonacci hashing: the high bits of the product spread the aligned
    // addresses of neighbouring entities over the table.
    const uint64_t x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(k));
    return static_cast<size_t>((x * 0x9E3779B97F4A7C15ull) >> (64 - bits_)) & mask();
  }

  // A table of at least min_slots slots (a power of two, 16 or more), with
  // every key placed anew.
  void rehash(size_t min_slots) {
    size_t n = 16;
    int bits = 4;
    while (n < min_slots) {
      n *= 2;
      ++bits;
    }
    std::vector<K> old;
    old.swap(slots_);
    slots_.assign(n, nullptr);
    bits_ = bits;
    for (K k : old)
      if (k != nullptr) {
        size_t i = home(k);
        while (slots_[i] != nullptr) i = (i + 1) & mask();
        slots_[i] = k;
      }
  }

  std::vector<K> slots_;
  size_t count_ = 0;  // keys in slots_
  int bits_ = 0;      // log2 of the slot count
  bool has_null_ = false;
};
