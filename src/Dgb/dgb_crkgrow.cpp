// The crack-growth dialogs.
#include "Dgb/dgb_crkgrow.h"

namespace {

int shown[DGB_CRK_KINDS] = {};

// The scripted answer of the next dialog of one kind.
template <typename Rec>
struct Answer {
  bool set = false;
  int accept = 0;
  bool has_values = false;
  Rec values{};
  Rec last{};
};

Answer<DgbCrkModel> model_answer;
Answer<DgbCrkExtPOW> pow_answer;
Answer<DgbCrkExtK1c> k1c_answer;
Answer<DgbCrkExtKEff> keff_answer;
Answer<DgbPoly> poly_answer;
Answer<DgbCrkFile> file_answer;

template <typename Rec>
void set_answer(Answer<Rec>& a, int accept, const Rec* values) {
  a.set = true;
  a.accept = accept;
  a.has_values = values != nullptr;
  if (values) a.values = *values;
}

// Shows rec; a set answer decides, otherwise the record is accepted as
// shown.
template <typename Rec>
int run(Answer<Rec>& a, int kind, Rec* rec) {
  ++shown[kind];
  a.last = *rec;
  if (!a.set) return 1;
  a.set = false;
  if (!a.accept) return 0;
  if (a.has_values) *rec = a.values;
  return 1;
}

}  // namespace

int DgbBlockingCrkModel(DgbCrkModel* rec) { return run(model_answer, DGB_CRK_MODEL, rec); }
int DgbBlockingCrkExtPOW(DgbCrkExtPOW* rec) { return run(pow_answer, DGB_CRK_EXT_POW, rec); }
int DgbBlockingCrkExtK1c(DgbCrkExtK1c* rec) { return run(k1c_answer, DGB_CRK_EXT_K1C, rec); }
int DgbBlockingCrkExtKEff(DgbCrkExtKEff* rec) { return run(keff_answer, DGB_CRK_EXT_KEFF, rec); }
int DgbBlockingCrkFile(DgbCrkFile* rec) {
  int ok = run(file_answer, DGB_CRK_FILE, rec);
  rec->file_name[DGB_CRKFILE_NAME - 1] = '\0';
  return ok;
}

int DgbBlockingPoly(DgbPoly* rec) {
  const DgbUserPoly pieces = rec->user_poly;
  const int ok = run(poly_answer, DGB_CRK_POLY, rec);
  rec->user_poly = pieces;
  return ok;
}

void DgbSetCrkModelAnswer(int accept, const DgbCrkModel* answer) {
  set_answer(model_answer, accept, answer);
}
void DgbSetCrkExtPOWAnswer(int accept, const DgbCrkExtPOW* answer) {
  set_answer(pow_answer, accept, answer);
}
void DgbSetCrkExtK1cAnswer(int accept, const DgbCrkExtK1c* answer) {
  set_answer(k1c_answer, accept, answer);
}
void DgbSetCrkExtKEffAnswer(int accept, const DgbCrkExtKEff* answer) {
  set_answer(keff_answer, accept, answer);
}
void DgbSetPolyAnswer(int accept, const DgbPoly* answer) { set_answer(poly_answer, accept, answer); }
void DgbSetCrkFileAnswer(int accept, const DgbCrkFile* answer) {
  set_answer(file_answer, accept, answer);
}
int DgbCrkGrowCount(int kind) { return kind >= 0 && kind < DGB_CRK_KINDS ? shown[kind] : 0; }
const DgbCrkModel* DgbCrkModelShown() { return &model_answer.last; }
const DgbPoly* DgbPolyShown() { return &poly_answer.last; }
const DgbCrkFile* DgbCrkFileShown() { return &file_answer.last; }
