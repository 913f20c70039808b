#pragma once
// The object system. Classes are static records; objects live on the
// program heap and are named by integer handles into one object table. A
// message is sent by the text of its selector: the text is interned into a
// selector code, looked up in a 256-entry method cache and then along the
// superclass chain. Each class has a factory record answering class-level
// messages ("new", "read", ...). The root class Object supplies freeing,
// duplication, class queries, comparisons, error reporting and files.
//
// Arguments and results are pointer-sized words: pointers, handles and
// integers all travel as OdcArg / OdcReturnVal.
#include <cstdint>

typedef std::uint32_t OdcObject;  // handle; 0 never names an object
typedef std::intptr_t OdcArg;
typedef std::intptr_t OdcReturnVal;
typedef unsigned OdcScode;  // selector code; 0 means no selector
typedef unsigned OdcBool;

// A method: receiver handle, selector text, six word arguments.
typedef OdcReturnVal (*OdcMethod)(OdcObject self, const char* msg, OdcArg a1, OdcArg a2,
                                  OdcArg a3, OdcArg a4, OdcArg a5, OdcArg a6);

typedef struct _OdcSelEntry {
  const char* selector;
  OdcMethod method;
} OdcSelEntry;

typedef struct _OdcSelCompiledEntry {
  OdcScode scode;
  OdcMethod method;
} OdcSelCompiledEntry;

// A named instance item at a byte offset of an instance.
typedef struct _OdcItem {
  const char* name;
  int offset;
} OdcInstItem;

typedef struct _OdcCompInstItem {
  OdcScode scode;
  const OdcInstItem* desc;
} OdcCompInstItem;

// One class. A class record is itself an object whose class is its factory
// record; a factory's class is the factory of Object, whose class is null.
// Until the first message reaches the class, sel_table and inst_descr hold
// the source tables (OdcSelEntry[], OdcInstItem[]); afterwards their
// compiled forms (OdcSelCompiledEntry[], OdcCompInstItem[]), or null when
// empty.
typedef struct _OdcClassRec {
  struct _OdcClassRec* class_;      // the factory record
  struct _OdcClassRec* superclass;  // null for a root
  const char* name;
  unsigned instance_size;  // bytes of an instance
  const void* sel_table;
  unsigned sel_length;
  unsigned initialized;  // 0 until the first message reaches the class
  unsigned num_inst_items;
  const void* inst_descr;
} OdcClassRec;

// Every object begins with the address of its class record.
typedef struct _OdcObjectRec {
  OdcClassRec* class_;
} OdcObjectRec;

// The root class and its factory.
extern OdcClassRec OdcObjectClassRec;
extern OdcClassRec _OdcObjectClassRec;
extern OdcClassRec* OdcObjectClass;

// Sends msg to target. Handle 0, a freed handle or an object whose class
// was cleared answer 0. A selector beginning with "&" answers the address of
// an instance item: "&a.b" follows the handle held in item a of the
// receiver to item b of that object. A selector or item that no class of the
// chain knows is sent to "doesNotRecognize", which ends the program.
OdcReturnVal OdcSendMsg(OdcObject target, const char* msg, OdcArg a1 = 0, OdcArg a2 = 0,
                        OdcArg a3 = 0, OdcArg a4 = 0, OdcArg a5 = 0, OdcArg a6 = 0);
// As OdcSendMsg with the method search starting at class_->superclass; a
// method uses it with its own class to extend the inherited behaviour.
OdcReturnVal OdcSendSuper(OdcObject target, OdcClassRec* class_, const char* msg, OdcArg a1 = 0,
                          OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0, OdcArg a5 = 0);
// Sends msg to the class itself (through its factory), giving the class,
// its superclasses and their factories handles on first use.
OdcReturnVal OdcSendFactoryMsg(OdcClassRec* target, const char* msg, OdcArg a1 = 0,
                               OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0, OdcArg a5 = 0);

// A zeroed object of size bytes with a new handle; freeing releases both.
OdcObject OdcNewObject(unsigned size);
void OdcFreeObject(OdcObject handle);
// 1 and the handle of the slot that holds address, or 0.
int OdcGetObject(const void* address, OdcObject* handle);
// The object a handle names, or null for 0, a free or an unknown handle.
OdcObjectRec* OdcObjectAddress(OdcObject handle);

// Bound by classes to selectors their subclasses must define: sends
// "subclassResponsibility" to self with msg.
OdcReturnVal OdcSubclassResponsible(OdcObject self, const char* msg, OdcArg a1 = 0,
                                    OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0, OdcArg a5 = 0,
                                    OdcArg a6 = 0);

// Selector codes: interning (0 for a null text), lookup without interning,
// and the text of a code (null for 0 or a code not given out).
OdcScode OdcStringToScode(const char* text);
OdcScode OdcFetchScode(const char* text);
const char* OdcScodeToString(OdcScode code);

// Memory that lives to the end of the run, 8-byte aligned.
void* OdcPermAlloc(unsigned length);
void OdcByteCopy(const void* src, void* dst, unsigned len);

// Defines a method with the full signature; arguments a method does not use
// may stay unnamed in its body.
#define ODC_METHOD(fn)                                                                      \
  OdcReturnVal fn([[maybe_unused]] OdcObject self, [[maybe_unused]] const char* msg,        \
                  [[maybe_unused]] OdcArg a1, [[maybe_unused]] OdcArg a2,                   \
                  [[maybe_unused]] OdcArg a3, [[maybe_unused]] OdcArg a4,                   \
                  [[maybe_unused]] OdcArg a5, [[maybe_unused]] OdcArg a6)

// Word conversions for pointer arguments and results.
template <class T>
inline OdcArg OdcPtrArg(T* p) {
  return reinterpret_cast<OdcArg>(p);
}
template <class T>
inline T* OdcPtrResult(OdcReturnVal v) {
  return reinterpret_cast<T*>(v);
}
