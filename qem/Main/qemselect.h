#pragma once
// The modeller's selection buffer: the objects picked in one model's
// window, in the order of selection, with their counts by kind
// (QemClassify; objects of kind 0 are in no counter). It holds handles
// only; the objects belong to their model.
//
// This is the buffer's bookkeeping, what the model needs to hand objects to
// the selection (merging points selects the curves it moved). The highlight
// drawn for the selection lives with the program's windows; the panel that
// shows the counters is reached through qem_select_changed.
#include "Odcp/odc.h"

typedef struct _SelectInfoRec {
  int num_alloced;   // capacity of selected; 10 at first, grows by 10
  int num_selected;
  OdcObject* selected;
  int select_model;  // slot of the model the selection belongs to; -1 at first
  int num_point, num_curve, num_surface, num_group;
  int segment;       // display segment of the highlight, -1 when none
} SelectInfoRec, *SelectInfo;

// The program's selection buffer, made at start-up; 0 until then (adding
// to a null buffer does nothing).
extern SelectInfo select_info;

// Called with the four counters after every change of them (the program
// sets it to its collection panel); null: nothing is called.
extern void (*qem_select_changed)(int points, int curves, int patches, int groups);

// A new empty buffer: capacity 10, select_model -1, counters 0, segment -1.
SelectInfo QemSelectInit();
// Appends the object (growing by 10 when full) and counts it by kind; no
// test for objects already selected.
void QemSelectAdd(SelectInfo info, OdcObject obj);
// As QemSelectAdd unless the object is already selected.
void QemSelectAddOnlyOnce(SelectInfo info, OdcObject obj);
// Toggles the object: a selected object is removed (later entries move down
// one place, keeping their order), any other one added as by QemSelectAdd.
void QemSelectAddExclusive(SelectInfo info, OdcObject obj);
// No object selected, counters 0; the model, segment and array stay.
void QemSelectClear(SelectInfo info);
// The buffer's own array (valid until the buffer changes) and its count.
int QemSelectGet(SelectInfo info, OdcObject** list);
void QemSelectGetNumbers(SelectInfo info, int* points, int* curves, int* patches, int* groups);
// Makes the slot the selection's model; a different slot clears the
// buffer first. Answers the slot.
int QemSelectSetModel(SelectInfo info, int slot);
int QemSelectGetModel(SelectInfo info);
// Frees a buffer made by QemSelectInit (not the objects).
void QemSelectFree(SelectInfo info);
