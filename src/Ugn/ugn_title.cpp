// Titles of result windows and the check that a window still shows the
// current analysis. (This file needs the program state and the response
// codes; programs that call these functions link both.)
#include <cstdint>
#include <cstring>
#include <string>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/resp_codes.h"
#include "Ugn/ugn_collect.h"

namespace {

std::string tit_str;

// The analysis results file name (the program state keeps at most 79
// characters).
std::string AnalFileName() {
  char name[80] = {};
  gbl_kalvcurr(GET_ANAL_FILENAME, (intptr_t)name, 0);
  name[79] = '\0';
  return name;
}

}  // namespace

const char* ugn_TitleString(const char* begin_title, int resp_code) {
  int type = -1;
  gbl_kalvcurr(GET_ANALTYPE, (intptr_t)&type, 0);
  const char* tag = type == 0   ? "  [BEM: "
                    : type == 1 ? "  [FEM: "
                    : type == 2 ? "  [STAGS: "
                    : type == 4 ? "  [ABAQUS: "
                                : "  [???: ";
  tit_str = begin_title ? begin_title : "";
  tit_str += "   ";
  tit_str += pos_RespString(resp_code, 0);
  tit_str += tag;
  tit_str += AnalFileName();
  tit_str += "]";
  return tit_str.c_str();
}

int ugn_ReOK(const char* file_name) {
  int type = -1;
  gbl_kalvcurr(GET_ANALTYPE, (intptr_t)&type, 0);
  if (type == -1 || !file_name) return 0;
  return AnalFileName() == file_name ? 1 : 0;
}
