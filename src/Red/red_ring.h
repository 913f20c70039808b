#pragma once
// Circular doubly linked rings through a pair of member links.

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
