#pragma once
// The model's share of its files, answered by QemObject:
//   "script" (FILE*)  "configure version 300", the name-generation lines
//       that differ from a new model's, then every item's "script"; the
//       model, or 0 when the stream reports a write error
//   "scriptPts" (FILE*)  "scriptPts" of the points directly in the model
//   "printFSYSFile" (FILE*, int type 0 solid 1 thin shell)  the
//       boundary-surface file: tolerance line, exterior then interior
//       patches, "END   -1"; the model, or 0 on a write error
//   "xDR_Write" (Qem_ClassDesc_*)  fills the binary model description,
//       version 300, loose items with group -1
//   "xDR_Read" (Qem_ClassDesc_*)  builds the items of a decoded
//       description; every group directly in the model
#include "Odcp/odc.h"

enum { qem_version = 300 };

OdcReturnVal qem_model_script(OdcObject self, const char*, OdcArg a1, OdcArg, OdcArg, OdcArg,
                              OdcArg, OdcArg);
OdcReturnVal qem_model_script_pts(OdcObject self, const char*, OdcArg a1, OdcArg, OdcArg, OdcArg,
                                  OdcArg, OdcArg);
OdcReturnVal qem_model_print_fsys_file(OdcObject self, const char*, OdcArg a1, OdcArg a2, OdcArg,
                                       OdcArg, OdcArg, OdcArg);
OdcReturnVal qem_model_xdr_write(OdcObject self, const char*, OdcArg a1, OdcArg, OdcArg, OdcArg,
                                 OdcArg, OdcArg);
OdcReturnVal qem_model_xdr_read(OdcObject self, const char*, OdcArg a1, OdcArg, OdcArg, OdcArg,
                                OdcArg, OdcArg);
