// The reader's table of entity parsers, transforms and releases.
#include "qem/Iges/igesparse.h"

// The reader's parsers by entity type. Types not listed here are reported
// as unhandled and skipped.
const HandlerTblRec int_handler_tbl[] = {
    {100, IgesCircArcHandler, IgesCircArcTrans, nullptr},
    {102, IgesCompCrvHandler, nullptr, IgesCompCrvFree},
    {108, IgesPlaneHandler, nullptr, nullptr},
    {110, IgesLineHandler, nullptr, nullptr},
    {116, IgesPointHandler, nullptr, nullptr},
    {120, IgesSurfRevHandler, IgesSurfRevTrans, nullptr},
    {124, IgesTransMatrixHandler, nullptr, nullptr},
    {126, IgesBSplCrvHandler, nullptr, IgesBSplCrvFree},
    {142, IgesCrvOnParamSurfHandler, nullptr, nullptr},
    {144, IgesTrimParamSurfHandler, nullptr, IgesTrimParamSurfFree},
    {112, IgesParamSplCrvHandler, nullptr, IgesParamSplCrvFree},
    {114, IgesParamSplSurfHandler, nullptr, IgesParamSplSurfFree},
    {128, IgesBSplSurfHandler, nullptr, IgesBSplSurfFree},
    {502, IgesVertexHandler, nullptr, IgesVertexFree},
    {504, IgesEdgeHandler, nullptr, IgesEdgeFree},
    {508, IgesLoopHandler, nullptr, IgesLoopFree},
    {510, IgesFaceHandler, nullptr, IgesFaceFree},
    {514, IgesShellHandler, nullptr, IgesShellFree},
    {186, IgesMsboHandler, nullptr, IgesMsboFree},
    {322, IgesAttTblHandler, nullptr, IgesAttTblFree},
};
const int int_handler_tbl_size = sizeof int_handler_tbl / sizeof int_handler_tbl[0];

