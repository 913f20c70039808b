#pragma once
// Circular doubly linked rings through a pair of member links.
#include <vector>

// Puts x in front of the ring's head and makes it the head; an empty ring
// becomes a ring of x alone.
template <class T>
void red_ring_push(T*& head, T* x, T* T::*next, T* T::*last) {
  if (head == nullptr) {
    x->*next = x;
    x->*last = x;
  } else {
    x->*next = head;
    x->*last = head->*last;
    (head->*last)->*next = x;
    head->*last = x;
  }
  head = x;
}

// Takes x out of its ring; a head on x moves to its successor, or becomes
// null when x was alone.
template <class T>
void red_ring_unlink(T*& head, T* x, T* T::*next, T* T::*last) {
  if (head == x) head = (x->*next == x) ? nullptr : x->*next;
  (x->*last)->*next = x->*next;
  (x->*next)->*last = x->*last;
  x->*next = x->*last = nullptr;
}

// Appends ring b (head hb) after the last member of ring a (head ha); the
// head of a stays, or becomes hb when a is empty.
template <class T>
void red_ring_append(T*& ha, T* hb, T* T::*next, T* T::*last) {
  if (hb == nullptr) return;
  if (ha == nullptr) {
    ha = hb;
    return;
  }
  T* la = ha->*last;
  T* lb = hb->*last;
  la->*next = hb;
  hb->*last = la;
  lb->*next = ha;
  ha->*last = lb;
}

// Puts x in front of the head, the head staying where it is.
template <class T>
void red_ring_add_last(T*& head, T* x, T* T::*next, T* T::*last) {
  T* h = head;
  red_ring_push(head, x, next, last);
  if (h != nullptr) head = h;
}

// The entities of a ring, in list order from its head (empty for a null
// head).
template <class T>
std::vector<T*> red_ring_list(T* head, T* T::*next) {
  std::vector<T*> out;
  for (T* x = head; x != nullptr;) {
    out.push_back(x);
    x = x->*next;
    if (x == head) break;
  }
  return out;
}

// The same list, the ring walked from its head forwards and from its last
// member backwards at once: the two chains of loads are independent, so a
// long ring whose members are not in cache is read in about half the time.
template <class T>
std::vector<T*> red_ring_list(T* head, T* T::*next, T* T::*last) {
  std::vector<T*> out;
  if (head == nullptr) return out;
  out.push_back(head);
  std::vector<T*> back;  // from the last member backwards
  T* f = head;           // the forward walk's newest member
  T* b = head->*last;    // the next member of the backward walk
  while (b != head) {
    back.push_back(b);
    T* after = f->*next;
    T* before = b->*last;
    if (after == b) break;
    out.push_back(after);
    if (before == after) break;
    f = after;
    b = before;
  }
  out.insert(out.end(), back.rbegin(), back.rend());
  return out;
}
