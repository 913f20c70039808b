#pragma once
// Resource sets shared by the dialogs' item tables.
#include <X11/Intrinsic.h>

#include "Xtk/FacButton.h"
#include "Xtk/FacField.h"
#include "Xtk/FacSpreadSheet.h"

// Centred title text.
inline Arg dgb_title_args[] = {{(String) "facJustify", 2}};
// Right-justified label.
inline Arg dgb_label_args[] = {{(String) "facJustify", 1}};
// Display-only caption field.
inline Arg dgb_caption_args[] = {
    {(String) "facJustify", 2}, {(String) "facRelief", 2}, {(String) "facEditable", 0}};
// Editable fields of 5 and 10 characters.
inline Arg dgb_field5_args[] = {
    {(String) "facEditable", 1}, {(String) "facJustify", 1}, {(String) "facInitialSize", 5}};
inline Arg dgb_field10_args[] = {
    {(String) "facEditable", 1}, {(String) "facJustify", 1}, {(String) "facInitialSize", 10}};
