#pragma once
// Parent queries: from an entity of the SDM, SRG, SDV or MSH level up the
// hierarchy to the entity it lies on at a chosen level (GEO 0, SDM 1,
// SRG 2, SDV 3; any other value climbs to GEO), following the changes of
// kind on the way (an edge of a lower level may come from a face or a
// region above).
#include "Red/red.h"

typedef struct _sasTopEntity {
  union {
    Vertex* v;
    Edge* e;
    Face* f;
    Region* r;
  } top;
  Desc_type type;  // REGION, FACE, EDGE or VERTEX
} sasTopEntity;

// Each fills *top; an up link of a kind the level does not allow prints
// "\nERROR: upptr. not set correctly in <function>\n" under the
// console-echo rule and leaves *top as it was.
void sas_GetSdmRegionParentEntity(Region* r, int parent, sasTopEntity* top);
void sas_GetSrgRegionParentEntity(Region* r, int parent, sasTopEntity* top);
void sas_GetSdvRegionParentEntity(Region* r, int parent, sasTopEntity* top);
void sas_GetMshRegionParentEntity(Region* r, int parent, sasTopEntity* top);
void sas_GetSdmFaceParentEntity(Face* f, int parent, sasTopEntity* top);
void sas_GetSrgFaceParentEntity(Face* f, int parent, sasTopEntity* top);
void sas_GetSdvFaceParentEntity(Face* f, int parent, sasTopEntity* top);
void sas_GetMshFaceParentEntity(Face* f, int parent, sasTopEntity* top);
void sas_GetSdmEdgeParentEntity(Edge* e, int parent, sasTopEntity* top);
void sas_GetSrgEdgeParentEntity(Edge* e, int parent, sasTopEntity* top);
void sas_GetSdvEdgeParentEntity(Edge* e, int parent, sasTopEntity* top);
void sas_GetMshEdgeParentEntity(Edge* e, int parent, sasTopEntity* top);
void sas_GetSdmVtParentEntity(Vertex* v, int parent, sasTopEntity* top);
void sas_GetSrgVtParentEntity(Vertex* v, int parent, sasTopEntity* top);
void sas_GetSdvVtParentEntity(Vertex* v, int parent, sasTopEntity* top);
void sas_GetMshVtParentEntity(Vertex* v, int parent, sasTopEntity* top);
