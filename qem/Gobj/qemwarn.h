#pragma once
// The modeller's warnings (a face an import left out, a solid that does not
// close): each is echoed on the console and, when the hook is set, also
// handed to it without its line end; the program shows them in its message
// list while a command that may warn runs.
extern void (*qem_warning_hook)(const char* text);
void qem_warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
