/*
 * Records and optionally replaces the messages sent to a crack object by swapping its class for a
 * subclass made at run time. A listed message reaches spy_method, which logs it and then answers
 * from the test's table or forwards it to the object's own class. The log, the answers and both
 * classes sit in one map keyed by the object, so crk_unspy_all must run to put the classes back
 * before the entries go.
 */
#include "Gbl/gbl_crk_spy.h"

#include <deque>
#include <memory>

namespace kt {

namespace {

struct Spied {
  OdcClassRec* own = nullptr;
  std::unique_ptr<OdcClassRec> spy;
  CrkSpy record;
};

std::map<OdcObject, Spied>& spied() {
  static std::map<OdcObject, Spied> s;
  return s;
}

ODC_METHOD(spy_method) {
  auto it = spied().find(self);
  const CrkArgs args{a1, a2, a3, a4, a5};
  if (it == spied().end()) return 0;
  CrkSpy& s = it->second.record;
  // Logged before the answer is looked up, so an answer function already sees the current message
  // in calls.
  s.calls.emplace_back(msg, args);
  auto answer = s.answers.find(msg);
  if (answer != s.answers.end()) return answer->second(args);
  // The search starts above the spy class; an ordinary send would come straight back here.
  return OdcSendSuper(self, it->second.spy.get(), msg, a1, a2, a3, a4, a5);
}

// Messages not listed here go to the object's own class unrecorded.
const OdcSelEntry spy_selectors[] = {
    {"getNumFronts", spy_method},     {"sifsAvail", spy_method},
    {"extAvail", spy_method},         {"returnSifs", spy_method},
    {"getExtDir", spy_method},        {"getTipEdge", spy_method},
    {"getTipVertex", spy_method},     {"setSifs", spy_method},
    {"getSifsAuto", spy_method},      {"getSifs", spy_method},
    {"setTipVertex", spy_method},     {"getSIFHistory", spy_method},
    {"setExtFrtPts", spy_method},     {"setNumSubdvPts", spy_method},
    {"setNewFrtPts", spy_method},     {"getNumSubdvPts", spy_method},
    {"fillFrontLists", spy_method},   {"displaySifs", spy_method},
    {"getFrontFromEdge", spy_method}, {"showNewFront", spy_method},
    {"growCrack", spy_method},        {"getSubdvPts", spy_method},
    {"getNewFrtPts", spy_method},     {"typeOf", spy_method},
    {"setSifsAtNodes", spy_method},
    // Shell cracks.
    {"computeKMCC", spy_method},      {"computeTdsp", spy_method},
    {"computeTdspGN", spy_method},    {"computeTint_PF", spy_method},
    {"computeTintGN_PF", spy_method}, {"computeTint_BR", spy_method},
    {"computeTintGN_BR", spy_method},
};

}  // namespace

int CrkSpy::count(const std::string& msg) const {
  int n = 0;
  for (const auto& c : calls) n += c.first == msg;
  return n;
}

// The result points into calls and may dangle once another message is recorded.
const CrkArgs* CrkSpy::last(const std::string& msg) const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->first == msg) return &it->second;
  return nullptr;
}

CrkSpy& crk_spy(OdcObject crk) {
  Spied& s = spied()[crk];
  // A second call for the same object keeps its record and does not stack another spy.
  if (!s.spy) {
    OdcObjectRec* obj = OdcObjectAddress(crk);
    s.own = obj->class_;
    s.spy = std::make_unique<OdcClassRec>();
    *s.spy = OdcClassRec{s.own->class_, s.own, "CrkSpy", s.own->instance_size,
                         spy_selectors, sizeof spy_selectors / sizeof spy_selectors[0],
                         0, 0, nullptr};
    obj->class_ = s.spy.get();
  }
  return s.record;
}

void crk_unspy_all() {
  for (auto& [crk, s] : spied())
    if (OdcObjectRec* obj = OdcObjectAddress(crk))
      if (obj->class_ == s.spy.get()) obj->class_ = s.own;
  // The spy classes stay alive: a freed object may still name them.
  static std::deque<std::unique_ptr<OdcClassRec>> kept;
  // Must come before the clear, which would otherwise destroy the classes.
  for (auto& [crk, s] : spied()) kept.push_back(std::move(s.spy));
  spied().clear();
}

}  // namespace kt
