// The keyed slot table section, binary or ASCII (bit 0), of plain integer
// records or of named records (bit 1); a table read is walked, changed and
// written back.
#include "Att/tbl.h"
#include "fuzz_input.h"
#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int ascii = kf::form_ascii(data, size);
  const bool named = kf::form_variant(data, size);
  const AttItemDesc* desc = named ? kf::table_named_desc : kf::table_item_desc;
  const int record = named ? sizeof(kf::TableNamed) : sizeof(kf::TableItem);
  tblHandle table = nullptr;
  tblINIT(&table, record, 4);
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  if (tblREAD(fp, table, ascii, desc)) {
    tblPtr entry;
    tblKey key, first = -1;
    for (tblBoolean more = tblFIRST(table, &entry, &key); more; more = tblNEXT(table, &entry, &key))
      if (first < 0) first = key;
    if (first >= 0) tblDELETE(table, first);
    // A full table grows by the growth step the file gave, which may ask
    // for gigabytes (up to 4 GB pass the reader): not tried here.
    if (table->first_free_slot < 0 && table->alloc_size > 4096) {
      std::fclose(fp);
      tblFREE(&table);
      return 0;
    }
    const unsigned char blank[sizeof(kf::TableItem) + sizeof(kf::TableNamed)] = {};
    tblADD(table, blank, &key);
    FILE* out = kf::open_sink();
    tblWRITE(out, table, ascii, desc);
    std::fclose(out);
  }
  std::fclose(fp);
  tblFREE(&table);
  return 0;
}
