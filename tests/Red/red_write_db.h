#pragma once
// The topology section of the current database (and the attribute blocks
// after it) as written, for comparing a model before and after an edit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Att/att.h"
#include "Red/red.h"

// The section (and the attribute blocks after it) as written.
inline std::string write_db(int ascii, bool with_atts = true) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* fp = open_memstream(&buf, &len);
  att_mark();
  EXPECT_EQ(red_mem_write(fp, ascii), 1);
  if (with_atts) {
    EXPECT_EQ(att_write(fp, ascii), 1);
  }
  std::fclose(fp);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

