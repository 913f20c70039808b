// The keypad.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "Xtk/FacButton.h"
#include "Xtk/FacField.h"
#include "Xtk/FacFormP.h"
#include "Xtk/FacKey.h"

namespace {

typedef struct {
  // Run by Accept, with a pointer to the entered number as call data.
  XtCallbackList callbacks;
} FacKeyPart;

// Part order must follow the class chain Core, Composite, Constraint, FacForm, FacKey, as the
// superclass code finds its fields by casting.
typedef struct _FacKeyRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  FacFormPart form;
  FacKeyPart key;
} FacKeyRec;
typedef FacKeyRec* FacKeyWidget;

typedef struct {
  int empty;
} FacKeyConstraintPart;

// The keypad adds no constraints of its own, but the form's part must come first: the form reads
// the cell positions of the field and buttons from it.
typedef struct _FacKeyConstraintRec {
  FacFormConstraintPart form;
  FacKeyConstraintPart key;
} FacKeyConstraintRec;

typedef struct _FacKeyClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  FacFormClassPart form_class;
  struct {
    int empty;
  } key_class;
} FacKeyClassRec;

// "facSpace" is stored in the form's field; listing it again here gives keypads their own default
// of 1.
XtResource resources[] = {
    {(String) "facSpace", (String) "FacSpace", (String)XtRInt, sizeof(int),
     XtOffsetOf(FacKeyRec, form.space), (String)XtRImmediate, (XtPointer)1},
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacKeyRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     XtOffsetOf(FacKeyRec, key.callbacks), (String)XtRCallback, nullptr},
};

struct ButtonData {
  const char* label;
  // Place within the button block, counted from 1; Initialize shifts the row to make room for the
  // entry field.
  int row, col;
  // What Code receives: a character to insert, or one of the commands '<' (delete), 'C' (clear)
  // and 'X' (accept).
  int code;
};

const ButtonData button_data[16] = {
    {"CLR", 1, 1, 'C'}, {" 7 ", 1, 2, '7'}, {" 8 ", 1, 3, '8'}, {" 9 ", 1, 4, '9'},
    {" E ", 2, 1, 'E'}, {" 4 ", 2, 2, '4'}, {" 5 ", 2, 3, '5'}, {" 6 ", 2, 4, '6'},
    {"<--", 3, 1, '<'}, {" 1 ", 3, 2, '1'}, {" 2 ", 3, 3, '2'}, {" 3 ", 3, 4, '3'},
    {" - ", 4, 1, '-'}, {" 0 ", 4, 2, '0'}, {" . ", 4, 3, '.'}, {"ENT", 4, 4, 'X'},
};

// The value handed to the callbacks; lives until the next accept.
float float_value;

// Relies on Initialize creating the entry field before the buttons, which makes it the first
// child. Null if the keypad has no children.
Widget Field(Widget keypad) {
  CompositeWidget c = (CompositeWidget)keypad;
  return c->composite.num_children > 0 ? c->composite.children[0] : nullptr;
}

// Without callbacks the field is not even read. The float handed out is one variable shared by all
// keypads, so a callback that needs the number later must copy it.
void Accept(Widget keypad) {
  if (XtHasCallbacks(keypad, XtNcallback) != XtCallbackHasSome) return;
  FacFloatFieldGetValue(Field(keypad), &float_value);
  XtCallCallbacks(keypad, XtNcallback, (XtPointer)&float_value);
}

// Common path for mouse and keyboard: ButtonCallback and InsertChar both end here, so a button and
// its key behave alike.
void Code(Widget keypad, int code) {
  Widget field = Field(keypad);
  switch (code) {
    case '<': FacFloatFieldDeleteChar(field); break;
    case 'X': Accept(keypad); break;
    case 'C': FacFieldSetText(field, ""); break;
    default: FacFloatFieldInsertChar(field, code); break;
  }
}

// The buttons are direct children of the keypad, so the parent is the widget Code expects.
void ButtonCallback(Widget button, XtPointer client, XtPointer) {
  Code(XtParent(button), (int)(long)client);
}

// Works from the key symbol, so main and keypad digits are both recognised; the text in buf is not
// used. Shift is ignored silently because it arrives as a key press of its own; other unknown keys
// ring the bell.
void InsertChar(Widget w, XEvent* ev, String*, Cardinal*) {
  if (!ev || ev->type != KeyPress) return;
  char buf[3];
  KeySym sym = NoSymbol;
  XLookupString(&ev->xkey, buf, sizeof buf, &sym, nullptr);
  // Digit symbols are consecutive, so a difference gives the digit: XK_KP_7 - XK_KP_0 is 7, and
  // adding '0' makes the character '7'.
  if (sym == XK_Return || sym == XK_KP_Enter) Code(w, 'X');
  else if (sym >= XK_0 && sym <= XK_9) Code(w, (int)(sym - XK_0) + '0');
  else if (sym >= XK_KP_0 && sym <= XK_KP_9) Code(w, (int)(sym - XK_KP_0) + '0');
  else if (sym == XK_period || sym == XK_KP_Decimal) Code(w, '.');
  else if (sym == XK_minus || sym == XK_KP_Subtract) Code(w, '-');
  else if (sym == XK_e || sym == XK_E) Code(w, 'E');
  else if (sym == XK_BackSpace || sym == XK_Delete) Code(w, '<');
  else if (sym == XK_Shift_L || sym == XK_Shift_R) return;
  else XBell(XtDisplay(w), 0);
}

// The class's translation table binds this name to key events.
XtActionsRec actions[] = {{(String) "insertChar", InsertChar}};

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  // Must be created before the buttons, since Field takes the first child. It fills row 1 across
  // all four columns.
  XtVaCreateManagedWidget("", facFloatFieldWidgetClass, nw, "facJustify", 2, "facFormX", 1,
                          "facFormY", 1, "facFormWidth", 4, "facFormHeight", 1, nullptr);
  for (const ButtonData& b : button_data) {
    // Button rows start under the field: " 7 " has row 1 and column 2 and goes to form cell X 2, Y
    // 2.
    Widget bw = XtVaCreateManagedWidget(b.label, facButtonWidgetClass, nw, "facFormX", b.col,
                                        "facFormY", b.row + 1, "facFormWidth", 1,
                                        "facFormHeight", 1, nullptr);
    XtAddCallback(bw, XtNcallback, ButtonCallback, (XtPointer)(long)b.code);
  }
}

void Destroy(Widget w) { XtRemoveAllCallbacks(w, XtNcallback); }

Boolean SetValues(Widget, Widget, Widget, ArgList, Cardinal*) { return False; }

// Needs a window, so an unrealized keypad declines the focus. True tells Xt it was taken, after
// which typed keys reach InsertChar.
Boolean AcceptFocus(Widget w, Time*) {
  if (!XtIsRealized(w)) return False;
  XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToNone, CurrentTime);
  return True;
}

// Layout, child handling and geometry are inherited from the form; the class itself adds the key
// binding, the focus handling and the children made in Initialize. The constraint size must cover
// the whole FacKeyConstraintRec, because Xt allocates that much for each child.
FacKeyClassRec facKeyClassRec = {
    {
        /* superclass */ (WidgetClass)&facFormClassRec,
        /* class_name */ (String) "FacKey",
        /* widget_size */ sizeof(FacKeyRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ actions,
        /* num_actions */ XtNumber(actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ Destroy,
        /* resize */ XtInheritResize,
        /* expose */ nullptr,
        /* set_values */ SetValues,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ AcceptFocus,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ (String) "<Key>:             insertChar()",
        /* query_geometry */ nullptr,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {XtInheritGeometryManager, XtInheritChangeManaged, XtInheritInsertChild,
     XtInheritDeleteChild, nullptr},
    {nullptr, 0, sizeof(FacKeyConstraintRec), nullptr, nullptr, nullptr, nullptr},
    {0},
    {0},
};

}  // namespace

WidgetClass facKeyWidgetClass = (WidgetClass)&facKeyClassRec;

// Empties the entry without running the accept callbacks. A keypad without a field is left alone,
// and the result is 1 either way.
int FacKeyClear(Widget keypad) {
  Widget field = Field(keypad);
  if (field) FacFieldSetText(field, "");
  return 1;
}
