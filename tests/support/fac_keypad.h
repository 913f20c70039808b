#pragma once
// The parts of a FacKey keypad for GUI tests: its entry field, the text in
// it and its buttons by label.
#include <X11/IntrinsicP.h>

#include <string>

#include <gtest/gtest.h>

#include "Xtk/FacField.h"

namespace kt {

inline Widget keypad_field(Widget keypad) {
  return ((CompositeWidget)keypad)->composite.children[0];
}

inline std::string keypad_text(Widget keypad) {
  const char* t = FacFieldGetText(keypad_field(keypad));
  return t ? t : "";
}

// The button with the label (labels hold blanks, which name look-ups split).
inline Widget keypad_button(Widget keypad, const char* label) {
  CompositePart& c = ((CompositeWidget)keypad)->composite;
  for (Cardinal i = 1; i < c.num_children; ++i)
    if (std::string(XtName(c.children[i])) == label) return c.children[i];
  ADD_FAILURE() << "no button " << label;
  return keypad;
}

}  // namespace kt
