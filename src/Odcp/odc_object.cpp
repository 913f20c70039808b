// The root class Object and its factory.
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string>

#include "Odcp/odcP.h"

// The text of a printf format, of any length.
static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Runs the format twice: the first pass with a null buffer only measures, the second writes. The
// first pass uses up ap, so the second needs its own va_copy. An empty result or a formatting
// error (n of 0 or below) gives an empty string.
static std::string format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string text(n > 0 ? std::size_t(n) : 0, '\0');
  // The size passed is one more than the text because vsnprintf counts the terminator: for "abc",
  // n is 3 and the limit 4.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, again);
  va_end(again);
  return text;
}

static OdcObjectRec* object_of(OdcObject self) { return OdcObjectAddress(self); }
// Needs a live handle, since the null that object_of gives for 0 or a freed one is dereferenced
// here.
static OdcClassRec* class_of(OdcObject self) { return object_of(self)->class_; }
// A null argument becomes "", so the %s formats below never receive a null pointer.
static const char* text_arg(OdcArg a) {
  const char* t = OdcPtrResult<const char>(a);
  return t ? t : "";
}

// A zeroed instance of class_ with its class set.
static OdcObject new_instance(OdcClassRec* class_) {
  unsigned size = class_->instance_size;
  // A class may declare less than the header needs; the class pointer stored below must still fit.
  if (size < sizeof(OdcObjectRec)) size = sizeof(OdcObjectRec);
  OdcObject handle = OdcNewObject(size);
  object_of(handle)->class_ = class_;
  return handle;
}

// The receiver gets a pointer into text, valid only until this send returns.
static OdcReturnVal send_error(OdcObject self, const std::string& text) {
  return OdcSendMsg(self, "error", OdcPtrArg(text.c_str()));
}

OdcReturnVal OdcSubclassResponsible(OdcObject self, const char* msg, OdcArg, OdcArg, OdcArg,
                                    OdcArg, OdcArg, OdcArg) {
  // One function serves many selectors because msg carries the selector that was sent, and it
  // becomes the name in the report.
  return OdcSendMsg(self, "subclassResponsibility", OdcPtrArg(msg));
}

// ------------------------------------------------------------ instances

static ODC_METHOD(object_free) {
  // The class is cleared while the object's memory still exists; after OdcFreeObject the handle no
  // longer leads to it.
  object_of(self)->class_ = nullptr;
  OdcFreeObject(self);
  return 0;
}

// The new object shares only the class; the receiver's other contents are not copied.
static ODC_METHOD(object_duplicate) { return new_instance(class_of(self)); }

static ODC_METHOD(object_class) { return OdcPtrArg(class_of(self)); }

static ODC_METHOD(object_name) { return OdcPtrArg(class_of(self)->name); }

static ODC_METHOD(object_size) { return 0; }

static ODC_METHOD(object_is_kind_of) {
  // The walk starts at the receiver's own class, so an object is a kind of its own class. a1 is a
  // class record's address, not a handle; null matches nothing.
  for (OdcClassRec* c = class_of(self); c; c = c->superclass)
    if (c == OdcPtrResult<OdcClassRec>(a1)) return 1;
  return 0;
}

static ODC_METHOD(object_is_member_of) { return class_of(self) == OdcPtrResult<OdcClassRec>(a1); }

static ODC_METHOD(object_responds_to) {
  // OdcFetchScode does not intern, so asking about unknown text adds no selector. A selector bound
  // to OdcSubclassResponsible counts as found: "hash" answers 1 even for a plain Object.
  return OdcFindMethod(class_of(self), OdcFetchScode(OdcPtrResult<const char>(a1))) != nullptr;
}

static ODC_METHOD(object_is_same) { return self == static_cast<OdcObject>(a1); }

// Sent as a message so that a subclass defining "isEqual" gets a matching "notEqual" with it.
static ODC_METHOD(object_not_equal) { return OdcSendMsg(self, "isEqual", a1) == 0; }

static ODC_METHOD(object_not_same) { return self != static_cast<OdcObject>(a1); }

static ODC_METHOD(object_error) { OdcFatal(text_arg(a1)); }

static ODC_METHOD(object_info) { return 0; }

static ODC_METHOD(object_subclass_responsibility) {
  return send_error(self, format("A subclass is responsible for implementing : %s", text_arg(a1)));
}

static ODC_METHOD(object_does_not_recognize) {
  // With class Object and selector "foo" the text reads: Objects do not know how to "foo".
  return send_error(self, format("%ss do not know how to \"%s\" \n", class_of(self)->name,
                                 text_arg(a1)));
}

static ODC_METHOD(object_not_implemented) {
  return send_error(self, format("%s is not implemented yet for class %s", text_arg(a1),
                                 class_of(self)->name));
}

static ODC_METHOD(object_create_file) {
  const char* name = OdcPtrResult<const char>(a1);
  // Mode "w+" creates the file or empties an existing one.
  return name ? OdcPtrArg(std::fopen(name, "w+")) : 0;
}

static ODC_METHOD(object_open_file) {
  const char* name = OdcPtrResult<const char>(a1);
  // Mode "r+" fails when the file does not exist, and the answer is then 0.
  FILE* f = name ? std::fopen(name, "r+") : nullptr;
  if (f) std::rewind(f);
  return OdcPtrArg(f);
}

static ODC_METHOD(object_close_file) {
  if (FILE* f = OdcPtrResult<FILE>(a1)) std::fclose(f);
  return self;
}

static ODC_METHOD(object_write) { return 1; }

static ODC_METHOD(object_write_to_file) {
  // Each step is a message to self, so a subclass supplies "writeTo" and may replace the opening
  // and closing. The receiver is answered even when the file could not be opened.
  OdcReturnVal stream = OdcSendMsg(self, "createFile", a1);
  if (stream) {
    OdcSendMsg(self, "writeTo", stream);
    OdcSendMsg(self, "closeFile", stream);
  } else {
    std::printf("Error opening and writing to file %s \n", text_arg(a1));
    std::fflush(stdout);
  }
  return self;
}

static const OdcSelEntry object_selectors[] = {
    {"free", object_free},
    {"duplicate", object_duplicate},
    {"class", object_class},
    {"name", object_name},
    {"size", object_size},
    {"isKindOf", object_is_kind_of},
    {"isMemberOf", object_is_member_of},
    {"respondsTo", object_responds_to},
    {"hash", OdcSubclassResponsible},
    {"isEqual", OdcSubclassResponsible},
    {"compare", OdcSubclassResponsible},
    {"isSame", object_is_same},
    {"notEqual", object_not_equal},
    {"notSame", object_not_same},
    {"error", object_error},
    {"info", object_info},
    {"subclassResponsibility", object_subclass_responsibility},
    {"doesNotRecognize", object_does_not_recognize},
    {"notImplemented", object_not_implemented},
    {"createFile", object_create_file},
    {"openFile", object_open_file},
    {"closeFile", object_close_file},
    {"write", object_write},
    {"writeToFile", object_write_to_file},
    {"writeTo", OdcSubclassResponsible},
};

// Offset 0 is the class_ member that begins every object.
static const OdcInstItem object_items[] = {{"classPointer", 0}};

// ---------------------------------------------------------------- factory
// The receiver of a factory message is the class record itself.

static OdcClassRec* receiving_class(OdcObject self) {
  // A class record begins with its factory pointer, just as an object begins with its class, so
  // the address behind the handle can be cast back to the full record.
  return reinterpret_cast<OdcClassRec*>(object_of(self));
}

// The class comes from the receiver, so a subclass whose factory inherits this method still gets
// instances of its own class and size.
static ODC_METHOD(factory_new) { return new_instance(receiving_class(self)); }

// Hides the "free" inherited from Object, which would clear the class pointer of a static record
// and release it.
static ODC_METHOD(factory_free) { return 0; }

static ODC_METHOD(factory_read) {
  OdcObject handle = new_instance(receiving_class(self));
  // a3 optionally points to a success flag; null skips it.
  if (int* ok = OdcPtrResult<int>(a3)) *ok = 1;
  return handle;
}

static ODC_METHOD(factory_read_from_file) {
  OdcReturnVal stream = OdcSendMsg(self, "openFile", a1);
  if (!stream) {
    std::printf("Cannot open and read from file %s \n", text_arg(a1));
    std::fflush(stdout);
    return 0;
  }
  // The stream stays open until "readFrom" has answered, and its result is kept across the close.
  OdcReturnVal result = OdcSendMsg(self, "readFrom", stream);
  OdcSendMsg(self, "closeFile", stream);
  return result;
}

static const OdcSelEntry factory_selectors[] = {
    {"new", factory_new},
    {"free", factory_free},
    {"read", factory_read},
    {"readFromFile", factory_read_from_file},
    {"readFrom", OdcSubclassResponsible},
    {"createFile", object_create_file},
    {"openFile", object_open_file},
    {"closeFile", object_close_file},
};

// The 0 between the two counts is initialized, which must start at 0 so that the first message
// compiles the source tables. Both counts come from std::size and follow the tables when entries
// are added.
OdcClassRec OdcObjectClassRec = {
    &_OdcObjectClassRec, nullptr, "Object", sizeof(OdcObjectRec), object_selectors,
    unsigned(std::size(object_selectors)), 0, unsigned(std::size(object_items)), object_items};

// Its superclass, Object, is linked by the first message.
OdcClassRec _OdcObjectClassRec = {nullptr, nullptr, "Object Factory", sizeof(OdcObjectRec),
                                  factory_selectors, unsigned(std::size(factory_selectors)),
                                  0, 0, nullptr};

OdcClassRec* OdcObjectClass = &OdcObjectClassRec;
