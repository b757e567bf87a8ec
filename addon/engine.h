// The host's JavaScript engine behind plain C functions. The two sides are built for different C++ ABIs,
// so only plain types cross, and no exception does. Addons use addon.h.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// The arguments and the answer of a method call in progress.
struct EngineCall;

// A JavaScript value, valid until the method returns.
struct EngineValue;

struct EngineMethod {
  const char* name;
  void (*function)(const EngineCall& call);
};

// Hands the module record to the host. The arguments last as long as the process.
void engine_register(const char* name, const char* source_file, const EngineMethod* methods, size_t count);

EngineValue* engine_argument(const EngineCall& call, int index);
void engine_answer(const EngineCall& call, EngineValue* value);

// Where JavaScript throws in one of these, the exception ends here: a conversion then gives null, 0 or NaN,
// and a look-up gives undefined.
char* engine_to_text(EngineValue* value);  // UTF-8, for the caller to free().
uint32_t engine_to_uint32(EngineValue* value);
double engine_to_number(EngineValue* value);
EngineValue* engine_property(EngineValue* object, const char* name);
EngineValue* engine_element(EngineValue* array, uint32_t index);

bool engine_is_object(EngineValue* value);
bool engine_is_array(EngineValue* value);
uint32_t engine_length(EngineValue* array);

EngineValue* engine_new_integer(int32_t number);
EngineValue* engine_new_text(const char* text);  // Undefined if the host cannot make it.
EngineValue* engine_new_object();
EngineValue* engine_new_array(int32_t length);

// These run no JavaScript, not even a setter on a prototype.
void engine_set_property(EngineValue* object, const char* name, EngineValue* value);
void engine_set_element(EngineValue* array, uint32_t index, EngineValue* value);
}
