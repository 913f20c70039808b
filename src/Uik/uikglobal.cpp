/*
 * Starts the hook record with callable functions, so reporting needs no null check.
 */
#include "Uik/uikglobal.h"

void UikNoError(const char*) {}
void UikNoMessage(int, const char*) {}

UikGlobalStuff uikglobal = {UikNoError, UikNoMessage, nullptr, nullptr, 0};
