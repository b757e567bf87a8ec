// A stand-in for a 32-bit host of module version 64, of which no real one can be had. Every JavaScript
// value is a text in it. Linked into a program, it serves the addons that the program loads.
#pragma once

extern "C" {

// Runs the registration function of the addon that was loaded last, and answers its module name.
const char* host_attach();

// Calls a method of that addon with two arguments, null meaning none. Answers null if there is no such
// method.
const char* host_call(const char* method, const char* first = nullptr, const char* second = nullptr);
}
